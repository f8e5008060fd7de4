// Measures the page made by date of a phone's roll (photos with thumbnails, HEIC photos with their
// stand-ins and videos with their posters, over 300 days) in Chromium, Firefox and WebKitGTK, each in a
// real window on its own virtual display (tests/browser/engines.mjs), side by side with the gallery
// page that tavo makes of the same folder in name order, measured in the same run as the reference.
// Each item is a hard link to one small file of its kind, so the pages' own work is what is measured.
//
// Usage: node bench/timeline_page.mjs TAVO_BINARY TIMELINE_PAGE_WRITER [COUNT]   (bench/timeline_page.sh builds and runs it)
import { execFileSync } from 'node:child_process';
import { linkSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { engineNames, launchEngine } from '../tests/browser/engines.mjs';
import { best, idleSeconds, idleShare, keyRuns, mb, measure, mib, ms, pct, processTree, pss, ratio } from './page_measures.mjs';

const [tavo, writer, countArg] = process.argv.slice(2);
if (!tavo || !writer) throw new Error('usage: node bench/timeline_page.mjs TAVO_BINARY TIMELINE_PAGE_WRITER [COUNT]');
const count = Number(countArg ?? 30000);
const dayCount = 300;
const engines = (process.env.ENGINES ?? engineNames.join(',')).split(',');
const rounds = Number(process.env.ROUNDS ?? 1);

// The k-th item of a day: every tenth a HEIC, every twentieth a video, the others JPEG photos.
const kindOf = (k) => (k % 10 === 3 ? 'HEIC' : k % 20 === 7 ? 'MP4' : 'JPG');
const nameOf = (n, kind) => `IMG_${String(n).padStart(5, '0')}.${kind}`;
const standIn = (name, marker) => name.replace(/\.(?=[^.]*$)/, `${marker}.`) + '.jpg';

function makeRoll(work) {
  const folder = join(work, 'roll');
  mkdirSync(folder);
  const model = (file) => join(work, file);
  const convert = (...args) => execFileSync('/usr/bin/convert', args);
  convert('-size', '96x72', 'gradient:steelblue-khaki', model('photo.jpg'));
  convert('-size', '32x24', 'gradient:steelblue-khaki', model('photo_t.jpg'));
  convert('-size', '48x36', 'gradient:orange-khaki', model('heic_t.jpg'));
  convert('-size', '320x240', 'gradient:orange-khaki', model('heic_w.jpg'));
  convert('-size', '48x27', 'gradient:teal-khaki', model('poster.jpg'));
  writeFileSync(model('photo.heic'), 'never loaded by the pages');
  execFileSync('ffmpeg', ['-loglevel', 'error', '-y', '-f', 'lavfi', '-i', 'testsrc=size=320x180:rate=25:duration=2', '-c:v', 'libx264',
    '-pix_fmt', 'yuv420p', model('clip.mp4')], { stdio: 'ignore' });
  const links = { JPG: [['photo.jpg', ''], ['photo_t.jpg', '_t']], HEIC: [['photo.heic', ''], ['heic_t.jpg', '_t'], ['heic_w.jpg', '_w']], MP4: [['clip.mp4', ''], ['poster.jpg', '_t']] };
  const list = [];
  const names = [];
  const perDay = Math.ceil(count / dayCount);
  for (let n = 1; n <= count; n++) {
    const day = Math.floor((n - 1) / perDay);
    const k = (n - 1) % perDay;
    const kind = kindOf(k);
    const name = nameOf(n, kind);
    for (const [file, marker] of links[kind]) {
      const linkName = marker === '' ? name : kind === 'JPG' ? name.replace(/\.JPG$/, `${marker}.JPG`) : standIn(name, marker);
      linkSync(model(file), join(folder, linkName));
    }
    const minutes = 8 * 60 + k * 5;
    list.push(`${20000 + day}\t${String(Math.floor(minutes / 60)).padStart(2, '0')}${String(minutes % 60).padStart(2, '0')}\t${name}\n`);
    names.push(name);
  }
  execFileSync(tavo, [folder], { stdio: 'ignore', env: { ...process.env, SOURCE_DATE_EPOCH: '0', LANG: 'C.UTF-8' } });
  execFileSync(writer, [join(folder, 'by-date.html')], { input: list.join('') });
  // The gallery page lists the pictures first, then the phone's files, each group in name order.
  const byName = [...names.filter((n) => n.endsWith('.JPG')).sort(), ...names.filter((n) => !n.endsWith('.JPG')).sort()];
  const page = (file, order, settledIdle = null) => ({
    address: pathToFileURL(join(folder, file)).href, bytes: readFileSync(join(folder, file)).length,
    options: { lastName: order.at(-1), afterKeys: order[keyRuns], settledIdle },
  });
  // The page by date fills its list of suggestions in slices after the first screen; its idle is
  // measured once the list is full.
  return { byDate: page('by-date.html', names, () => window.suchlisteVoll === true), byName: page('!pictures.html', byName) };
}

const work = mkdtempSync(join(tmpdir(), 'tavo-timeline-page-'));
const rows = [];
const blanks = [];
const versions = new Set();
const loadBefore = loadavg();
let sizes;
try {
  const pages = makeRoll(work);
  for (const engineName of engines) {
    // A fresh browser for each page and round, so that neither page inherits the other's memory.
    const fresh = async (task) => {
      const engine = await launchEngine(engineName, { width: 1280, height: 800 });
      try {
        versions.add(await engine.version());
        return await task(engine);
      } finally {
        await engine.close();
      }
    };
    // A blank page tells the engine's own idle and how long the driver takes to open any page: its
    // round trips are part of the first screen measured from the driver.
    blanks.push({
      engine: engineName,
      ...(await fresh(async (engine) => {
        const start = Date.now();
        await engine.page.open('data:text/html,<span id=menge>0</span>', { allLoad: false });
        return { open: Date.now() - start, idle: await idleShare(engine) };
      })),
    });
    const byDate = [];
    const byName = [];
    // The two pages take turns, so that a slow moment of the machine does not favour either.
    for (let round = 0; round < rounds; round++) {
      byDate.push(await fresh((engine) => measure(engine, pages.byDate.address, pages.byDate.options)));
      byName.push(await fresh((engine) => measure(engine, pages.byName.address, pages.byName.options)));
    }
    rows.push({ engine: engineName, byDate: best(byDate), byName: best(byName) });
    process.stderr.write(`${engineName}: measured\n`);
  }
  sizes = { byDate: pages.byDate.bytes, byName: pages.byName.bytes };
} finally {
  rmSync(work, { recursive: true, force: true });
}

const metrics = [
  ['load handler done', 'load', ms, ''],
  ['first screen settled (from the driver)', 'settled', ms, '< 1 s'],
  ['browser memory (PSS)', 'memory', mib, ''],
  [`CPU, idle ${idleSeconds} s`, 'idle', pct, '< 2 %'],
  ['one ArrowRight', 'key', ms, '< 100 ms'],
  ['search for the last name', 'search', ms, '< 300 ms'],
];
console.log(`${[...versions].join(', ')}; 1280 x 800 windows on Xvfb; ${count.toLocaleString('en')} items over ${dayCount} days ` +
  `(page by date ${mb(sizes.byDate)}, by name ${mb(sizes.byName)}); best of ${rounds} round(s); per round the median of ${keyRuns} ` +
  'ArrowRight presses and one search (key event to the next frame); CPU and memory of the browser\'s processes and the display server');
console.log(`Each browser on a blank page: CPU idle ${blanks.map(({ engine, idle }) => `${engine} ${pct(idle)}`).join(', ')}; ` +
  `opened by the driver in ${blanks.map(({ engine, open }) => `${engine} ${ms(open)}`).join(', ')}`);
const load = (averages) => averages.map((v) => v.toFixed(2)).join(' ');
console.log(`Load average (1, 5, 15 min) before and after: ${load(loadBefore)} / ${load(loadavg())}`);
console.log();
console.log('| Engine | Measure | Goal | By date | By name | By date / by name |');
console.log('|---|---|---|---:|---:|---:|');
for (const { engine, byDate, byName } of rows) {
  for (const [label, key, format, goal] of metrics)
    console.log(`| ${engine} | ${label} | ${goal} | ${format(byDate[key])} | ${format(byName[key])} | ${ratio(byDate[key], byName[key])} |`);
}
