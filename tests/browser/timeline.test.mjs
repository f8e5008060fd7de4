// The page made by date in one engine: day headings, days built near the window and dropped when
// far, keys across days and over the whole roll, search and suggestions for every name, the zoom
// layer with the date and time taken, Shift+Enter far from the first screen, odd names, German.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, writeFileSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { before, describe, test } from 'node:test';

import { browserForTests, engineName, join, makeCopies } from './harness.mjs';

const writer = process.env.TAVO_TIMELINE_PAGE_WRITER;
if (!writer) throw new Error('TAVO_TIMELINE_PAGE_WRITER must name the tests\' page writer (CTest sets it)');

const { page, folder } = browserForTests();

const activeName = () => page.run(() => (document.activeElement.tagName === 'IMG' ? document.activeElement.alt : document.activeElement.id));
const zoomLayer = () =>
  page.run(() => {
    const line = document.querySelector('#zoom .zeitpunkt');
    const inner = document.getElementById('zoom_innen');
    return {
      open: document.getElementById('zoom').style.display === 'block',
      title: inner.title,
      image: inner.style.backgroundImage,
      video: inner.querySelector('video')?.src ?? null,
      when: line && [line.firstChild.textContent, line.lastChild.textContent],
    };
  });
const screenshot = async (name) => {
  if (!process.env.TAVO_SCREENSHOT_DIR) return;
  await page.waitFor(() => document.getAnimations().every((a) => a.playState !== 'running'), null, 30_000);
  await page.run(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve(true)))));
  await page.screenshot(join(process.env.TAVO_SCREENSHOT_DIR, `timeline-${name}-${engineName}.png`));
};
// Waits until the page has built and dropped what the last move asked for.
const settled = () => page.run(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve, 0)))));

// The roll: 40 days from Saturday, 14 June 2025 with 30 entries each (a HEIC with its stand-ins and a
// video on the first day), then two undated entries with odd names, one of them not UTF-8.
const firstDay = 20253;
const days = 40;
const perDay = 30;
const plain = (n) => `IMG_${String(n).padStart(4, '0')}.JPG`;
const oddNames = ['<!--<script>.jpg', 'a"b\'c\\.jpg'];
const notUtf8 = Buffer.concat([Buffer.from('Caf'), Buffer.from([0xe9]), Buffer.from('.jpg')]);
const entries = [];
for (let d = 0; d < days; d++) {
  for (let k = 0; k < perDay; k++) {
    const n = d * perDay + k + 1;
    const name = d === 0 && k === 1 ? 'IMG_0002.HEIC' : d === 0 && k === 2 ? 'IMG_0003.mp4' : plain(n);
    entries.push({ day: firstDay + d, time: `${String(8 + Math.floor(k / 6)).padStart(2, '0')}${String((k % 6) * 10).padStart(2, '0')}`, name });
  }
}
const undated = [...oddNames, 'Caf\uFFFD.jpg'];
const names = [...entries.map((e) => e.name), ...undated];
const last = names.length - 1;

const writePage = (dir, file, german = false) => {
  const lines = [
    ...entries.map((e) => Buffer.from(`${e.day}\t${e.time}\t${e.name}\n`)),
    ...oddNames.map((n) => Buffer.from(`-\t-\t${n}\n`)),
    Buffer.concat([Buffer.from('-\t-\t'), notUtf8, Buffer.from('\n')]),
  ];
  execFileSync(writer, [join(dir, file), ...(german ? ['--german'] : [])], { input: Buffer.concat(lines) });
  return pathToFileURL(join(dir, file)).href;
};

describe('a roll of 40 days made into a page by date', () => {
  let dir, address;
  const open = (to) => page.open(to, { allLoad: false, ready: () => document.querySelectorAll('#rolle img').length > 0 });

  before(async () => {
    dir = folder();
    makeCopies(dir, entries.map((e) => e.name).filter((n) => n.endsWith('.JPG')).concat(oddNames));
    copyFileSync(join(dir, plain(1)), Buffer.concat([Buffer.from(`${dir}/`), notUtf8]));
    // A HEIC's stand-ins and a video's poster are JPEGs; the HEIC itself is never loaded by the page.
    execFileSync('/usr/bin/convert', ['-size', '64x48', 'xc:orange', join(dir, 'IMG_0002_t.HEIC.jpg')]);
    execFileSync('/usr/bin/convert', ['-size', '320x240', 'xc:orange', join(dir, 'IMG_0002_w.HEIC.jpg')]);
    writeFileSync(join(dir, 'IMG_0002.HEIC'), 'not shown');
    execFileSync('ffmpeg', ['-loglevel', 'error', '-y', '-f', 'lavfi', '-i', 'testsrc=size=320x240:rate=25:duration=2', '-c:v', 'libx264',
      '-pix_fmt', 'yuv420p', join(dir, 'IMG_0003.mp4')], { stdio: 'ignore' });
    execFileSync('/usr/bin/convert', ['-size', '64x48', 'xc:teal', join(dir, 'IMG_0003_t.mp4.jpg')]);
    writePage(dir, 'seite.html', true);
    address = writePage(dir, 'timeline.html');
    await open(address);
  });

  test('heads each day with its date and count, builds only the days near the window, focuses the first entry', async () => {
    const headings = await page.run(() => [...document.querySelectorAll('#rolle h2')].map((h) => [h.firstChild.data, h.lastChild.textContent]));
    assert.equal(headings.length, days + 1);
    assert.deepEqual(headings.slice(0, 3), [['Saturday, 14 June 2025', '30'], ['Sunday, 15 June 2025', '30'], ['Monday, 16 June 2025', '30']]);
    assert.deepEqual(headings.at(-2), ['Wednesday, 23 July 2025', '30']);
    assert.deepEqual(headings.at(-1), ['No date', '3']);
    assert.equal(await page.run(() => document.getElementById('menge').textContent), String(names.length));
    const built = await page.run(() => document.querySelectorAll('#rolle img').length);
    assert.ok(built >= perDay && built < names.length / 2, `${built} figures built`);
    assert.equal(await activeName(), names[0]);
    await page.waitFor(() => document.querySelector('#rolle img').complete);
    assert.deepEqual(await page.alerts(), []);
    assert.deepEqual(await page.errors(), []);
    await screenshot('grid');
  });

  test('the arrows go on across days, PageDown and PageUp by ten, End and Home to the ends of the whole roll', async () => {
    await page.run(() => bildVon(29).focus());
    const visited = [];
    for (const key of ['ArrowRight', 'ArrowLeft', 'ArrowRight', 'PageDown', 'PageUp', 'End', 'ArrowLeft', 'ArrowRight', 'ArrowRight', 'Home']) {
      await page.press(key);
      visited.push(await activeName());
    }
    assert.deepEqual(visited, [names[30], names[29], names[30], names[40], names[30], names[last], names[last - 1], names[last], names[last], names[0]]);
  });

  test('days far from the window are dropped and built again when they come near', async () => {
    await page.press('End');
    await settled();
    await page.waitFor(() => document.querySelector('#rolle .block').childElementCount === 0);
    const near = await page.run(() => {
      const r = document.activeElement.getBoundingClientRect();
      return r.top >= 0 && r.bottom <= innerHeight;
    });
    assert.ok(near, 'the last entry is in the window');
    await page.press('Home');
    await page.waitFor(() => document.querySelector('#rolle .block').childElementCount === 30);
    assert.equal(await activeName(), names[0]);
    // Scrolled through, every block holds its place: the headings stand where they stood.
    const tops = () => page.run(() => [...document.querySelectorAll('#rolle h2')].map((h) => Math.round(h.getBoundingClientRect().top + scrollY)));
    const before = await tops();
    for (const fraction of [0.3, 0.6, 1, 0]) {
      await page.run((f) => scrollTo(0, f * document.documentElement.scrollHeight), fraction);
      await settled();
      await settled();
    }
    const after = await tops();
    assert.ok(after.every((top, i) => Math.abs(top - before[i]) <= 1), `${before} became ${after}`);
  });

  test('the search finds the last name and every name is suggested, odd ones as they are', async () => {
    await page.waitFor((count) => document.querySelectorAll('#suchliste option').length === count, names.length);
    // The page benchmark waits for this sign before it measures the idle page.
    assert.equal(await page.run(() => suchlisteVoll), true);
    assert.deepEqual(await page.run(() => [...document.querySelectorAll('#suchliste option')].map((o) => o.value)), names);
    await page.fill('#search', '');
    await page.click('#search');
    await page.type('Caf');
    await page.press('Enter');
    assert.deepEqual([await activeName(), await page.run(() => String(window.getSelection()))], [names[last], 'Caf']);
    // The block that holds the focus is never dropped, so the undated entries at the end stand built.
    const captions = await page.run(() => [...document.querySelectorAll('#rolle figcaption')].slice(-3).map((c) => c.textContent));
    assert.deepEqual(captions, undated);
    await page.fill('#search', 'IMG_1200');
    await page.focus('#search');
    await page.press('Enter');
    assert.equal(await activeName(), 'IMG_1200.JPG');
  });

  test('the zoom layer shows the date and time taken beside the name, and goes on across days', async () => {
    await page.run(() => bildVon(29).focus());
    await page.press('Enter');
    assert.deepEqual((await zoomLayer()).when, [names[29], 'Saturday, 14 June 2025, 12:50']);
    await page.press('ArrowRight');
    const next = await zoomLayer();
    assert.deepEqual([next.open, next.title, next.when], [true, names[30], [names[30], 'Sunday, 15 June 2025, 08:00']]);
    await screenshot('zoom');
    await page.press('End');
    assert.deepEqual((await zoomLayer()).when, [names[last], 'No date']);
    await page.press('Escape');
    assert.equal((await zoomLayer()).open, false);
    assert.equal(await activeName(), 'search');
  });

  test('a HEIC shows its display copy and a video plays from its file, as on the gallery page', async () => {
    await page.run(() => bildVon(1).focus());
    await page.press('Enter');
    const heic = await zoomLayer();
    assert.equal(heic.image, `url("${new URL('IMG_0002_w.HEIC.jpg', address).href}"), url("${new URL('IMG_0002_t.HEIC.jpg', address).href}")`);
    await page.press('ArrowRight');
    assert.equal((await zoomLayer()).video, new URL('IMG_0003.mp4', address).href);
    assert.equal(await page.run(() => document.querySelector('#rolle figure:nth-child(3) .badge').textContent), '\u25B6\uFE0E');
    await page.press('Escape');
  });

  test('Shift+Enter copies the path of an entry far down the roll', async () => {
    await page.run(() => bildVon(0).focus());
    await page.press('End');
    await page.press('ArrowLeft');
    await page.press('ArrowLeft');
    // The copied path is the picture's own once its missing thumbnail was given up.
    await page.waitFor(() => document.activeElement.complete && !document.activeElement.src.includes('_t.'));
    await page.press('Shift+Enter');
    assert.deepEqual(await page.alerts(1), [`\u{1F4CB}\n${join(dir, oddNames[0]).slice(1).replaceAll('/', '\\')}`]);
  });

  test('speaks German on a page made in German', async () => {
    await open(new URL('seite.html', address).href);
    const headings = await page.run(() => [...document.querySelectorAll('#rolle h2')].map((h) => h.firstChild.data));
    assert.deepEqual([headings[0], headings[17], headings.at(-1)], ['Samstag, 14. Juni 2025', 'Dienstag, 1. Juli 2025', 'Ohne Datum']);
    await page.press('Enter');
    assert.deepEqual((await zoomLayer()).when, [names[0], 'Samstag, 14. Juni 2025, 08:00']);
    await page.press('Escape');
    assert.equal(await page.run(() => document.title), 'Bilder');
  });
});
