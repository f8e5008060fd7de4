// Measures how fast the folders' page shows its first screen, at 5,000 folders (50 parent folders of
// 100) by default, against the gallery page of as many pictures as the reference measured in the same
// run; both with thumbnails, each opening in a fresh browser in a real window on its own virtual
// display (tests/browser/engines.mjs). The first screen counts from the request to open the page
// until every cover (or picture) inside the window has loaded.
//
// Usage: node bench/folders_page_speed.mjs TAVO_BINARY FOLDERS_PAGE_WRITER [COUNT]
//   (bench/folders_page_speed.sh builds both and runs it)
import { execFileSync } from 'node:child_process';
import { linkSync, mkdirSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

import { launchEngine } from '../tests/browser/engines.mjs';

const [tavo, writer, countArg] = process.argv.slice(2);
if (!tavo || !writer) throw new Error('usage: node bench/folders_page_speed.mjs TAVO_BINARY FOLDERS_PAGE_WRITER [COUNT]');
const count = Number(countArg ?? 5000);
const engines = (process.env.ENGINES ?? 'chromium').split(',');
const rounds = Number(process.env.ROUNDS ?? 3);
const perParent = 100;

function model(work, name) {
  const file = join(work, name);
  execFileSync('/usr/bin/convert', ['-size', '192x144', 'gradient:steelblue-khaki', file]);
  return file;
}

// count folders below parents of 100, each with a picture and its thumbnail (hard links), and the
// folders' page over them.
function makeTree(work) {
  const top = join(work, 'Archiv');
  const picture = model(work, 'folder-model.jpg');
  const thumbnail = model(work, 'folder-model_t.jpg');
  const lines = ['Archiv'];
  for (let i = 0; i < count; i++) {
    const path = `${2000 + Math.floor(i / perParent)}/Event ${String((i % perParent) + 1).padStart(3, '0')}`;
    mkdirSync(join(top, path), { recursive: true });
    linkSync(picture, join(top, path, 'IMG_0001.jpg'));
    linkSync(thumbnail, join(top, path, 'IMG_0001_t.jpg'));
    lines.push(`24\tIMG_0001.jpg\t${path}`);
  }
  const page = join(top, '!folders.html');
  execFileSync(writer, [page], { input: lines.join('\n') + '\n' });
  return { address: pathToFileURL(page).href, bytes: statSync(page).size };
}

// One folder of count pictures with thumbnails, and its gallery page made by the program.
function makeGallery(work) {
  const folder = join(work, 'Bilder');
  mkdirSync(folder);
  const picture = model(work, 'gallery-model.jpg');
  const thumbnail = model(work, 'gallery-model_t.jpg');
  for (let i = 1; i <= count; i++) {
    const name = `Bild ${String(i).padStart(6, '0')}`;
    linkSync(picture, join(folder, `${name}.jpg`));
    linkSync(thumbnail, join(folder, `${name}_t.jpg`));
  }
  execFileSync(tavo, [folder], { stdio: 'ignore', env: { ...process.env, SOURCE_DATE_EPOCH: '0', LANG: 'C.UTF-8' } });
  const page = join(folder, '!pictures.html');
  return { address: pathToFileURL(page).href, bytes: readFileSync(page).length };
}

const foldersReady = () => document.readyState !== 'loading' && window.search instanceof HTMLInputElement;
const galleryReady = () => !!document.getElementById('menge')?.textContent;

async function firstScreen(engineName, address, ready) {
  const engine = await launchEngine(engineName, { width: 1280, height: 800 });
  try {
    const { page } = engine;
    const start = Date.now();
    await page.open(address, { allLoad: false, ready });
    await page.waitFor(
      () =>
        [...document.images]
          .filter((img) => img.getBoundingClientRect().top < innerHeight)
          .every((img) => img.complete && img.naturalWidth > 0),
      null,
      600_000,
    );
    const shown = Date.now() - start;
    const { loaded, parsed } = await page.run(() => ({
      loaded: document.images.length ? [...document.images].filter((img) => img.complete && img.naturalWidth > 0).length : 0,
      parsed: performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd,
    }));
    return { shown, parsed, loaded, version: await engine.version() };
  } finally {
    await engine.close();
  }
}

const work = mkdtempSync(join(tmpdir(), 'tavo-folders-speed-'));
const loadBefore = loadavg();
const rows = [];
const versions = new Set();
try {
  const folders = makeTree(work);
  const gallery = makeGallery(work);
  for (const engineName of engines) {
    const page = [];
    const reference = [];
    // The two pages take turns, so that a slow moment of the machine does not favour either.
    for (let round = 0; round < rounds; round++) {
      reference.push(await firstScreen(engineName, gallery.address, galleryReady));
      page.push(await firstScreen(engineName, folders.address, foldersReady));
    }
    page.concat(reference).forEach(({ version }) => versions.add(version));
    rows.push({ engine: engineName, page, reference });
    process.stderr.write(`${engineName} measured\n`);
  }
  const ms = (v) => `${Math.round(v).toLocaleString('en')} ms`;
  const mb = (v) => `${(v / 1e6).toFixed(1)} MB`;
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  console.log(`${[...versions].join(', ')}; 1280 x 800 windows on Xvfb; median of ${rounds} rounds, each in a fresh browser`);
  console.log(`Load average (1, 5, 15 min) before and after: ${loadBefore.map((v) => v.toFixed(2)).join(' ')} / ${loadavg().map((v) => v.toFixed(2)).join(' ')}`);
  console.log();
  console.log(`| Engine | Measure | Folders' page, ${count.toLocaleString('en')} folders (${mb(folders.bytes)}) | Gallery page, ${count.toLocaleString('en')} pictures (${mb(gallery.bytes)}) | Folders / gallery |`);
  console.log('|---|---|---:|---:|---:|');
  for (const { engine, page, reference } of rows) {
    for (const [label, key, format] of [['first screen shown', 'shown', ms], ['parsed (DOMContentLoaded done)', 'parsed', ms], ['images loaded by then', 'loaded', String]]) {
      const a = median(page.map((r) => r[key]));
      const b = median(reference.map((r) => r[key]));
      console.log(`| ${engine} | ${label} | ${format(a)} | ${format(b)} | ${(a / b).toFixed(2)} |`);
    }
  }
} finally {
  rmSync(work, { recursive: true, force: true });
}
