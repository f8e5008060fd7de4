// Measures the gallery page in Chromium, Firefox and WebKitGTK (each in a real window on its own
// virtual display, tests/browser/engines.mjs) at 1,000 and 10,000 pictures, each against the same
// page with the earlier selection blink (which recoloured the root element on every tick) as the
// reference measured in the same run. With PHOTOS=N it also opens a folder of N camera-sized photos
// without thumbnails, with those the Linux program makes and, where TAVO_EXE names Tavo.exe (and
// TAVO_WINE_HOME the home of its Wine prefix), with those Tavo.exe makes under Wine. With VIDEOS=N
// it measures each page of COUNT pictures and N videos (one short H.264 clip with its poster, linked
// under every name) against the page of COUNT + N pictures, and checks that no video element exists
// before a video's zoom layer opens.
//
// Usage: node bench/page_speed.mjs TAVO_BINARY [COUNT...|none]   (bench/page_speed.sh builds and runs it)
import { execFileSync } from 'node:child_process';
import {
  copyFileSync, existsSync, linkSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync, writeFileSync,
} from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { engineNames, launchEngine } from '../tests/browser/engines.mjs';
import { cameraPhotos, photoCount } from '../tests/browser/photos.mjs';
import {
  best, firstScreenShown, idleSeconds, idleShare, keyRuns, mb, measure, mib, ms, pct, processTree, pss, ratio,
} from './page_measures.mjs';

const [tavo, ...countArgs] = process.argv.slice(2);
if (!tavo) throw new Error('usage: node bench/page_speed.mjs TAVO_BINARY [COUNT...|none]');
// "none" measures no page of small pictures, only the photo folder.
const counts = countArgs.length ? countArgs.filter((arg) => arg !== 'none').map(Number) : [1000, 10000];
const engines = (process.env.ENGINES ?? engineNames.join(',')).split(',');
const rounds = Number(process.env.ROUNDS ?? 2);

// The blink as it was: it set --color on the root element every 155 ms, selection or not.
const rootBlink = [
  'var flashState=0;',
  'function flashSelection(){',
  '  if (flashState==0) {',
  '    document.documentElement.style.setProperty("--color","#ff0");',
  '    flashState=1;',
  '  } else {',
  '    document.documentElement.style.setProperty("--color","transparent");',
  '    flashState=0;',
  '  }',
  '}',
].join('\r\n');

function withRootBlink(page) {
  const start = page.indexOf('var flashState=0,');
  const end = page.indexOf('\r\n}\r\n', page.indexOf('function flashSelection(){', start)) + 3;
  if (start < 0 || end < 3) throw new Error('the page has no selection blink to replace');
  return page.slice(0, start) + rootBlink + page.slice(end);
}

const name = (i) => `Bild ${String(i).padStart(6, '0')}.jpg`;
const videoName = (i) => `Clip ${String(i).padStart(6, '0')}.mp4`;
// A video's poster as the thumbnail run names it: "_t" before the extension and ".jpg" after.
const posterName = (video) => video.replace(/\.mp4$/, '_t.mp4.jpg');
const videos = Number(process.env.VIDEOS ?? 0);
const makePage = (folder) =>
  execFileSync(tavo, [folder], { stdio: 'ignore', env: { ...process.env, SOURCE_DATE_EPOCH: '0', LANG: 'C.UTF-8' } });

// One small JPEG hard-linked under every name, the page made by the program, and the reference page.
function makeFolder(work, count) {
  const folder = join(work, `pictures-${count}`);
  mkdirSync(folder);
  let model = join(work, `model-${count}.jpg`);
  execFileSync('/usr/bin/convert', ['-size', '32x24', 'gradient:steelblue-khaki', model]);
  // A file system allows some tens of thousands of links to one file (ext4: 65,000).
  for (let i = 1; i <= count; i++) {
    if (i % 60000 === 0) copyFileSync(model, (model = join(work, `model-${count}-${i}.jpg`)));
    linkSync(model, join(folder, name(i)));
  }
  makePage(folder);
  const page = join(folder, '!pictures.html');
  const reference = join(folder, 'reference.html');
  writeFileSync(reference, withRootBlink(readFileSync(page, 'latin1')), 'latin1');
  return {
    label: count.toLocaleString('en'), fixed: pathToFileURL(page).href, reference: pathToFileURL(reference).href,
    bytes: readFileSync(page).length, last: name(count), lastReference: name(count),
  };
}

// A page of `count` pictures and `clips` videos, each video one short H.264 clip and its poster
// linked under its name; its reference is the page of count + clips pictures.
function makeMediaFolder(work, count, clips) {
  const reference = makeFolder(work, count + clips);
  const folder = join(work, `media-${count}-${clips}`);
  mkdirSync(folder);
  const model = join(work, `model-media-${count}.jpg`);
  execFileSync('/usr/bin/convert', ['-size', '32x24', 'gradient:steelblue-khaki', model]);
  const clip = join(work, 'model-clip.mp4');
  const ffmpeg = (...args) => execFileSync('ffmpeg', ['-loglevel', 'error', '-y', ...args], { stdio: 'ignore' });
  ffmpeg('-f', 'lavfi', '-i', 'testsrc=size=640x360:rate=25:duration=3', '-c:v', 'libx264', '-pix_fmt', 'yuv420p', clip);
  const poster = join(work, 'model-poster.jpg');
  ffmpeg('-ss', '1', '-i', clip, '-frames:v', '1', '-vf', 'scale=-2:192', poster);
  for (let i = 1; i <= count; i++) linkSync(model, join(folder, name(i)));
  for (let i = 1; i <= clips; i++) {
    linkSync(clip, join(folder, videoName(i)));
    linkSync(poster, join(folder, posterName(videoName(i))));
  }
  makePage(folder);
  const page = join(folder, '!pictures.html');
  return {
    label: `${count.toLocaleString('en')} + ${clips} videos`, fixed: pathToFileURL(page).href, reference: reference.fixed,
    bytes: readFileSync(page).length, last: videoName(clips), lastReference: name(count + clips), firstVideo: videoName(1),
  };
}

const photoName = (i) => `photo-${String(i % photoCount).padStart(2, '0')}.jpg`;
const thumbnailName = (picture) => picture.replace(/\.jpg$/, '_t.jpg');
const withoutDisplay = () => {
  const { DISPLAY, WAYLAND_DISPLAY, ...env } = process.env;
  return env;
};

// The test photos hard-linked into a folder of the photo cache with the thumbnails that `make`
// writes beside them; made once, and again when the program that makes them is newer.
function photosWithThumbnails(photos, label, program, make) {
  const folder = join(photos, label);
  const done = join(folder, 'complete');
  if (existsSync(done) && statSync(done).mtimeMs > statSync(program).mtimeMs) return folder;
  rmSync(folder, { recursive: true, force: true });
  mkdirSync(folder);
  for (let i = 0; i < photoCount; i++) linkSync(join(photos, photoName(i)), join(folder, photoName(i)));
  process.stderr.write(`making the ${label} thumbnails of the test photos\n`);
  make(folder);
  const missing = Array.from({ length: photoCount }, (_, i) => thumbnailName(photoName(i)))
    .filter((thumbnail) => !existsSync(join(folder, thumbnail)));
  if (missing.length) throw new Error(`${label}: no ${missing.join(', ')}`);
  writeFileSync(done, '');
  return folder;
}
// Thumbnails of the test photos by `tavo --thumbnails` and, under Wine, by `Tavo.exe --thumbnails`
// (without a display, so that its notice box cannot wait for a click), each with the size of all.
function thumbnailSources(photos) {
  const sources = {
    linux: photosWithThumbnails(photos, 'linux-made', tavo, (folder) =>
      execFileSync(tavo, ['--thumbnails', folder], { stdio: 'ignore', env: withoutDisplay() })),
  };
  const exe = process.env.TAVO_EXE;
  if (exe) {
    sources.windows = photosWithThumbnails(photos, 'windows-made', exe, (folder) =>
      execFileSync('/usr/lib/wine/wine64', [exe, '--thumbnails', `Z:${folder.replaceAll('/', '\\')}`], {
        stdio: 'ignore',
        env: { ...withoutDisplay(), HOME: process.env.TAVO_WINE_HOME },
      }));
  }
  return Object.fromEntries(
    Object.entries(sources).map(([maker, folder]) => {
      let bytes = 0;
      for (let i = 0; i < photoCount; i++) bytes += statSync(join(folder, thumbnailName(photoName(i)))).size;
      return [maker, { folder, bytes }];
    }),
  );
}

// A folder of camera-sized photos (hard links to the 40 test photos), without thumbnails or with
// those of the given source folder: the time from opening until every picture of the first screen
// shows, and the memory then held. Each opening in a fresh browser.
function photoFolder(photos, entries, source) {
  const folder = mkdtempSync(join(photos, 'bench-'));
  for (let i = 0; i < entries; i++) {
    const entry = join(folder, `Foto ${String(i).padStart(4, '0')}.jpg`);
    linkSync(join(photos, photoName(i)), entry);
    if (source) linkSync(join(source, thumbnailName(photoName(i))), thumbnailName(entry));
  }
  makePage(folder);
  return folder;
}
async function measurePhotos(engine, folder) {
  const start = Date.now();
  await engine.page.open(pathToFileURL(join(folder, '!pictures.html')).href, { allLoad: false });
  await engine.page.waitFor(firstScreenShown, null, 600_000);
  return { settled: Date.now() - start, memory: pss(processTree(engine.processRoots)) };
}

const work = mkdtempSync(join(tmpdir(), 'tavo-page-speed-'));
const rows = [];
const photoRows = [];
const blanks = [];
const versions = new Set();
const loadBefore = loadavg();
let photos, sources;
try {
  const folders = counts.map((count) => (videos ? makeMediaFolder(work, count, videos) : makeFolder(work, count)));
  if (process.env.PHOTOS) {
    photos = await cameraPhotos();
    sources = thumbnailSources(photos);
  }
  for (const engineName of engines) {
    // A fresh browser for each page and round, so that neither page inherits the other's memory.
    const fresh = async (task) => {
      const engine = await launchEngine(engineName, { width: 1280, height: 800 });
      try {
        const version = await engine.version();
        versions.add(version);
        return { version, ...(await task(engine)) };
      } finally {
        await engine.close();
      }
    };
    // What the browser itself costs while idle, on a page with nothing in it.
    const blank = await fresh(async (engine) => {
      await engine.page.open('data:text/html,<span id=menge>0</span>', { allLoad: false });
      return { idle: await idleShare(engine) };
    });
    blanks.push({ engine: engineName, idle: blank.idle });
    for (const { label, fixed, reference, bytes, last, lastReference, firstVideo } of folders) {
      const refs = [];
      const nows = [];
      // The two pages take turns, so that a slow moment of the machine does not favour either.
      for (let round = 0; round < rounds; round++) {
        refs.push(await fresh((engine) => measure(engine, reference, { lastName: lastReference, afterKeys: name(keyRuns + 1) })));
        nows.push(await fresh((engine) => measure(engine, fixed, { lastName: last, afterKeys: name(keyRuns + 1), firstVideo })));
      }
      const version = nows[0].version;
      const strip = (results) => best(results.map(({ version, ...measures }) => measures));
      rows.push({ engine: engineName, version, label, bytes, now: strip(nows), ref: strip(refs) });
      process.stderr.write(`${engineName}: ${label} measured\n`);
    }
    if (process.env.PHOTOS) {
      const measured = {};
      for (const [maker, source] of [['without', null], ...Object.entries(sources).map(([m, { folder }]) => [m, folder])]) {
        const folder = photoFolder(photos, Number(process.env.PHOTOS), source);
        try {
          measured[maker] = await fresh((engine) => measurePhotos(engine, folder));
        } finally {
          rmSync(folder, { recursive: true, force: true });
        }
      }
      photoRows.push({ engine: engineName, ...measured });
      process.stderr.write(`${engineName}: photos measured\n`);
    }
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}

const metrics = [
  ['load handler done', 'load', ms],
  ['first screen settled (from the driver)', 'settled', ms],
  ['browser memory (PSS)', 'memory', mib],
  [`CPU, idle ${idleSeconds} s`, 'idle', pct],
  ['one ArrowRight', 'key', ms],
  ['search for the last name', 'search', ms],
];
console.log(`${[...versions].join(', ')}; 1280 x 800 windows on Xvfb` + (rows.length ? `; best of ${rounds} rounds; ` +
  `per round the median of ${keyRuns} ArrowRight presses and one search (key event to the next frame); ` +
  'CPU and memory of the browser\'s processes and the display server; reference: ' +
  (videos ? `the page of as many pictures, no video; no video element before a video's zoom layer opened` : 'the same page with the root-element blink') : ''));
console.log(`CPU of each browser idle on a blank page: ${blanks.map(({ engine, idle }) => `${engine} ${pct(idle)}`).join(', ')}`);
const load = (averages) => averages.map((v) => v.toFixed(2)).join(' ');
console.log(`Load average (1, 5, 15 min) before and after: ${load(loadBefore)} / ${load(loadavg())}`);
if (rows.length) {
  console.log();
  console.log('| Engine | Pictures (page) | Measure | Page | Reference | Page / reference |');
  console.log('|---|---:|---|---:|---:|---:|');
  for (const { engine, label: entries, bytes, now, ref } of rows) {
    for (const [label, key, format] of metrics) {
      console.log(`| ${engine} | ${entries} (${mb(bytes)}) | ${label} | ${format(now[key])} | ${format(ref[key])} | ${ratio(now[key], ref[key])} |`);
    }
  }
}
if (photoRows.length) {
  const kb = (v) => `${Math.round(v / 1000).toLocaleString('en')} kB`;
  const windows = 'windows' in sources;
  console.log();
  console.log(`Folder of ${process.env.PHOTOS} camera-sized photos (4000 x 3000), each opening once in a fresh browser, without thumbnails, with those of ` +
    `tavo --thumbnails${windows ? ' and with those of Tavo.exe --thumbnails under Wine' : ''}; the ${photoCount} ` +
    `thumbnails take ${kb(sources.linux.bytes)} from tavo${windows ? `, ${kb(sources.windows.bytes)} from Tavo.exe` : ''}:`);
  console.log();
  console.log(`| Engine | Measure | Without thumbnails | With thumbnails | With / without |${windows ? ' Windows-made thumbnails | Windows-made / without |' : ''}`);
  console.log(`|---|---|---:|---:|---:|${windows ? '---:|---:|' : ''}`);
  for (const { engine, without, linux, windows: exe } of photoRows) {
    for (const [label, key, format] of [['first screen settled', 'settled', ms], ['browser memory (PSS)', 'memory', mib]]) {
      const exeCells = exe ? ` ${format(exe[key])} | ${ratio(exe[key], without[key])} |` : '';
      console.log(`| ${engine} | ${label} | ${format(without[key])} | ${format(linux[key])} | ${ratio(linux[key], without[key])} |${exeCells}`);
    }
  }
}
