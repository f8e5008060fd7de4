// Measures the gallery page in headless Chromium at 1,000, 10,000 and 100,000 pictures, each
// against the same page with the earlier selection blink (which recoloured the root element on
// every tick) as the reference measured in the same run.
//
// Usage: node bench/page_speed.mjs TAVO_BINARY [COUNT...]   (bench/page_speed.sh builds and runs it)
import { execFileSync } from 'node:child_process';
import { copyFileSync, linkSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const require = createRequire(new URL('../tests/browser/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const [tavo, ...countArgs] = process.argv.slice(2);
if (!tavo) throw new Error('usage: node bench/page_speed.mjs TAVO_BINARY [COUNT...]');
const counts = countArgs.length ? countArgs.map(Number) : [1000, 10000, 100000];
const idleSeconds = 5;
const keyRuns = 5;
// Three rounds a size, one at the largest, where one round takes minutes.
const roundsFor = (count) => Number(process.env.ROUNDS ?? (count > 10000 ? 1 : 3));

const flags = [
  '--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
  '--disable-component-update', '--disable-sync',
];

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

// One small JPEG hard-linked under every name, the page made by the program, and the reference page.
function makeFolder(work, count) {
  const folder = join(work, `pictures-${count}`);
  mkdirSync(folder);
  let model = join(work, `model-${count}.jpg`);
  execFileSync('/usr/bin/convert', ['-size', '32x24', 'gradient:steelblue-khaki', model]);
  // A file system allows some tens of thousands of links to one file (ext4: 65,000), so every
  // 60,000 names get a fresh copy of the picture to link to.
  for (let i = 1; i <= count; i++) {
    if (i % 60000 === 0) copyFileSync(model, (model = join(work, `model-${count}-${i}.jpg`)));
    linkSync(model, join(folder, name(i)));
  }
  execFileSync(tavo, [folder], { stdio: 'ignore', env: { ...process.env, SOURCE_DATE_EPOCH: '0', LANG: 'C.UTF-8' } });
  const page = join(folder, '!pictures.html');
  const reference = join(folder, 'reference.html');
  writeFileSync(reference, withRootBlink(readFileSync(page, 'latin1')), 'latin1');
  return { folder, fixed: pathToFileURL(page).href, reference: pathToFileURL(reference).href, bytes: readFileSync(page).length };
}

// Chromium runs a few renderer processes; the page's is the one whose CPU time grows while the
// page spins for a moment.
async function pageRenderer(cdp, page) {
  const cpuTimes = async () =>
    new Map((await cdp.send('SystemInfo.getProcessInfo')).processInfo.filter((p) => p.type === 'renderer').map((p) => [p.id, p.cpuTime]));
  const before = await cpuTimes();
  await page.evaluate(() => {
    for (const end = performance.now() + 300; performance.now() < end; );
  });
  const after = await cpuTimes();
  const [pid] = [...after].sort(([a, ta], [b, tb]) => tb - (before.get(b) ?? 0) - (ta - (before.get(a) ?? 0)))[0];
  return {
    cpu: async () => (await cpuTimes()).get(pid),
    // Proportional set size: the page's own memory plus its share of what it shares with other processes.
    pss: () => Number(/Pss:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))[1]) * 1024,
  };
}

const nextFrame = (page) => page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
// The smallest value of every measure over the rounds: noise only ever adds.
const best = (results) =>
  Object.fromEntries(Object.keys(results[0]).map((k) => [k, typeof results[0][k] === 'number' ? Math.min(...results.map((r) => r[k])) : results[0][k]]));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function measure(address, lastName) {
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: flags });
  try {
    const cdp = await browser.newBrowserCDPSession();
    const page = await browser.newPage({ viewport: { width: 1280, height: 800 } });
    page.on('dialog', (dialog) => dialog.accept());
    await page.goto(address, { timeout: 600_000 });
    await page.waitForFunction(() => document.getElementById('menge').textContent !== '', null, { timeout: 600_000 });
    const load = await page.evaluate(() => performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd);
    const renderer = await pageRenderer(cdp, page);
    await page.waitForTimeout(1000); // the visible thumbnails' loads and their fallbacks

    const before = await renderer.cpu();
    await page.waitForTimeout(idleSeconds * 1000);
    const idle = ((await renderer.cpu()) - before) / idleSeconds;
    const pss = renderer.pss();

    const keys = [];
    for (let i = 0; i < keyRuns; i++) {
      const start = performance.now();
      await page.keyboard.press('ArrowRight');
      await nextFrame(page);
      keys.push(performance.now() - start);
    }
    if ((await page.evaluate(() => document.activeElement.alt)) !== name(keyRuns + 1)) throw new Error('ArrowRight went astray');

    await page.fill('#search', lastName);
    await page.focus('#search');
    const start = performance.now();
    await page.keyboard.press('Enter');
    await nextFrame(page);
    const search = performance.now() - start;
    if ((await page.evaluate(() => document.activeElement.alt)) !== lastName) throw new Error('the search missed');

    return { load, pss, idle, key: median(keys), search, version: browser.version() };
  } finally {
    await browser.close();
  }
}

const work = mkdtempSync(join(tmpdir(), 'tavo-page-speed-'));
const rows = [];
try {
  for (const count of counts) {
    const { folder, fixed, reference, bytes } = makeFolder(work, count);
    // The two pages take turns, so that a slow moment of the machine does not favour either.
    const refs = [];
    const nows = [];
    for (let round = 0; round < roundsFor(count); round++) {
      refs.push(await measure(reference, name(count)));
      nows.push(await measure(fixed, name(count)));
    }
    rows.push({ count, bytes, rounds: roundsFor(count), now: best(nows), ref: best(refs) });
    rmSync(folder, { recursive: true });
    process.stderr.write(`${count} pictures measured\n`);
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}

const ms = (v) => `${Math.round(v).toLocaleString('en')} ms`;
const mib = (v) => `${Math.round(v / 2 ** 20)} MiB`;
const mb = (v) => `${(v / 1e6).toFixed(1)} MB`;
const pct = (v) => `${(v * 100).toFixed(1)} %`;
const ratio = (a, b) => (b > 0 ? `${(a / b).toFixed(b >= 0.001 ? 2 : 3)}` : '–');
const metrics = [
  ['load handler done', 'load', ms],
  ['renderer memory (PSS)', 'pss', mib],
  [`renderer CPU, idle ${idleSeconds} s`, 'idle', pct],
  ['one ArrowRight', 'key', ms],
  ['search for the last name', 'search', ms],
];
console.log(`Chromium ${rows[0].now.version}; per round ${keyRuns} key presses (median) and one search; best of each measure over the rounds; ` +
  'reference: the same page with the root-element blink');
console.log();
console.log('| Pictures (page size, rounds) | Measure | Page | Reference | Page / reference |');
console.log('|---:|---|---:|---:|---:|');
for (const { count, bytes, rounds, now, ref } of rows) {
  for (const [label, key, format] of metrics) {
    console.log(`| ${count.toLocaleString('en')} (${mb(bytes)}, ${rounds}) | ${label} | ${format(now[key])} | ${format(ref[key])} | ${ratio(now[key], ref[key])} |`);
  }
}
