// The folders' page in one engine, over a small tree of real gallery pages: counts, groups, covers,
// awkward names reached by click and Enter, arrows, search and Escape; and lazy covers at 5,000 folders.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { linkSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { before, describe, test } from 'node:test';

import { browserForTests, engineName, join, makeCopies, makePage, makePicture, mkdirSync, renameSync } from './harness.mjs';

const writer = process.env.TAVO_FOLDERS_PAGE_WRITER;
if (!writer) throw new Error('TAVO_FOLDERS_PAGE_WRITER must name the tests\' writer of the folders\' page (CTest sets it)');

// Writes top's folders' page from entries [path, pictures, cover] (path a string or a Buffer of the
// names' bytes) and returns its address. The run over a tree will write it; until then a small
// program of the tests calls the same writer.
function makeFoldersPage(top, topName, entries) {
  const lines = [Buffer.from(topName), ...entries.map(([path, pictures, cover]) => Buffer.concat([Buffer.from(`${pictures}\t${cover}\t`), Buffer.from(path)]))];
  const page = join(top, '!folders.html');
  execFileSync(writer, [page], { input: Buffer.concat(lines.flatMap((line) => [line, Buffer.from('\n')])) });
  return pathToFileURL(page).href;
}

const ready = () => document.readyState !== 'loading' && window.search instanceof HTMLInputElement;

// A file address's path as the bytes it names: each %XX one byte, every other character its UTF-8.
const pathBytes = (address) => {
  const parts = new URL(address).pathname.split(/(%[0-9A-Fa-f]{2})/);
  return Buffer.concat(parts.map((part) => (part.startsWith('%') ? Buffer.from([parseInt(part.slice(1), 16)]) : Buffer.from(part))));
};

// The window is as wide as four cards, so that the ten cards of "Many" stand in rows of 4, 4 and 2.
const { page, folder } = browserForTests({ width: 760, height: 700 });

const latin1 = Buffer.from([0x43, 0x61, 0x66, 0xe9]); // "Caf" and a Latin-1 é: no UTF-8
const awkward = ['#1', '100%', 'a&amp;b', 'say "hi"', "Peter's (2024)", 'Caf\u00e9 \u00fc', '<b>x'];
const many = Array.from({ length: 10 }, (_, i) => `n${String(i + 1).padStart(2, '0')}`);

const activeName = () =>
  page.run(() => (document.activeElement.classList.contains('folder') ? document.activeElement.querySelector('.name').textContent : document.activeElement.id));
const shown = () =>
  page.run(() => ({
    folders: [...document.querySelectorAll('.folder')].filter((a) => a.offsetParent).map((a) => a.querySelector('.name').textContent),
    headings: [...document.querySelectorAll('h2')].filter((h) => h.offsetParent).map((h) => h.textContent),
    none: !!document.getElementById('none').offsetParent,
  }));

describe('a small tree of gallery pages', () => {
  let top, address;
  const entries = [];
  before(() => {
    top = join(folder(), 'Fotos');
    mkdirSync(top);
    // Each folder gets a real gallery page; pictures with a "_t." thumbnail are 4 pixels wide, others 8.
    const make = (path, pictures, options = {}) => {
      const dir = join(top, path);
      mkdirSync(dir, { recursive: true });
      for (const name of pictures) makePicture(dir, name, options);
      makePage(dir);
      entries.push([path, pictures.length, pictures[0]]);
      return dir;
    };
    make('', ['Strand.jpg', 'Zelt.jpg'], { thumbnail: true });
    const copies = (path) => {
      const dir = join(top, path);
      mkdirSync(dir, { recursive: true });
      makeCopies(dir, ['p.jpg']);
      makePage(dir);
      entries.push([path, 1, 'p.jpg']);
      return dir;
    };
    for (const name of awkward.slice(0, 3)) copies(name);
    make('2024/Italy & Rome', ['Rom.jpg']);
    make('2024/Italy & Rome/Day <2>', ['Logo.svg'], { color: 'teal' });
    make('2024/Spain', ['Beach.png'], { thumbnail: true });
    // A folder named with bytes that are not UTF-8: made under another name, its page made there.
    renameSync(copies('latin'), Buffer.concat([Buffer.from(`${top}/`), latin1]));
    entries[entries.length - 1][0] = latin1;
    for (const name of many) copies(`Many/${name}`);
    for (const name of awkward.slice(3)) copies(name);
    address = makeFoldersPage(top, 'Fotos', entries);
  });

  test('shows the counts, one heading for each parent folder, and covers that fall back to the picture', async () => {
    await page.open(address, { allLoad: false, ready });
    assert.equal(await page.run(() => document.querySelector('h1').textContent.trim()), `${entries.length} folders, ${entries.length + 1} pictures`);
    const { folders, headings } = await shown();
    assert.deepEqual(headings, ['Fotos', '2024', '2024 / Italy & Rome', 'Many']);
    assert.deepEqual(folders, ['Fotos', ...awkward.slice(0, 3), 'Caf\ufffd', ...awkward.slice(3), 'Italy & Rome', 'Spain', 'Day <2>', ...many]);
    assert.equal(await activeName(), 'Fotos');

    // Each cover is scrolled to (they load lazily) and read once it has loaded: the thumbnail where
    // there is one, else the picture; a drawing never asks for a thumbnail.
    // WebKit gives a drawing the width it is shown at, so a drawing's width is not compared.
    const covers = { Fotos: ['Strand_t.jpg', 4], '#1': ['p.jpg', 8], 'Italy & Rome': ['Rom.jpg', 8], 'Day <2>': ['Logo.svg', null], Spain: ['Beach_t.png', 4] };
    for (const [name, [file, width]] of Object.entries(covers)) {
      await page.run((n) => {
        window.cover = [...document.querySelectorAll('.folder')].find((a) => a.querySelector('.name').textContent === n).querySelector('img');
        window.cover.scrollIntoView();
      }, name);
      await page.waitFor((f) => cover.complete && cover.naturalWidth > 0 && decodeURIComponent(cover.src.split('/').pop()) === f, file, 30_000);
      const seen = await page.run((w) => [decodeURIComponent(cover.src.split('/').pop()), w && cover.naturalWidth], width);
      assert.deepEqual(seen, [file, width], name);
    }
    assert.deepEqual(await page.alerts(), []);
    assert.deepEqual(await page.errors(), []);
  });

  test('a click and Enter on each awkward name open its gallery page', async () => {
    // WebKitGTK reads a file address as UTF-8 and cannot open a folder whose name is not.
    const names = [...awkward, ...(engineName === 'webkit' ? [] : ['Caf\ufffd'])];
    for (const name of names) {
      for (const how of ['click', 'Enter']) {
        await page.open(address, { allLoad: false, ready });
        await page.run((n) => {
          const link = [...document.querySelectorAll('.folder')].find((a) => a.querySelector('.name').textContent === n);
          link.id = 'target';
          link.scrollIntoView();
        }, name);
        if (how === 'click') await page.click('#target .name', { opens: true });
        else {
          await page.focus('#target');
          await page.press('Enter', { opens: true });
        }
        await page.waitFor(() => location.href.endsWith('/!pictures.html') && document.getElementById('menge')?.textContent === '1', null, 30_000);
        const reached = pathBytes(await page.run(() => location.href));
        const folderBytes = name === 'Caf\ufffd' ? Buffer.concat([Buffer.from(`${top}/`), latin1]) : Buffer.from(join(top, name));
        assert.deepEqual(reached, Buffer.concat([folderBytes, Buffer.from('/!pictures.html')]), `${how} on ${name}`);
      }
    }
  });

  test('arrows move between the folders in rows, Home and End to the ends, Up from the top row to the search box', async () => {
    await page.open(address, { allLoad: false, ready });
    const steps = [
      ['ArrowRight', '#1'], ['ArrowLeft', 'Fotos'], ['ArrowUp', 'search'], ['ArrowDown', 'Fotos'],
      ['End', 'n10'], ['ArrowUp', 'n06'], ['ArrowLeft', 'n05'], ['ArrowUp', 'n01'],
      // From a group's first row up into the last row of the group before, and back.
      ['ArrowUp', 'Day <2>'], ['ArrowDown', 'n01'], ['ArrowDown', 'n05'], ['ArrowDown', 'n09'], ['ArrowDown', 'n09'],
      ['ArrowLeft', 'n08'], ['ArrowRight', 'n09'], ['Home', 'Fotos'],
    ];
    for (const [key, expected] of steps) {
      await page.press(key);
      assert.equal(await activeName(), expected, `${key} to ${expected}`);
    }
    assert.deepEqual(await page.errors(), []);
  });

  test('typing narrows the folders by name and path, case aside, and Escape shows all again', async () => {
    await page.open(address, { allLoad: false, ready });
    const all = await shown();
    // Typed on a folder, the text goes into the search box.
    await page.type('ITAL');
    assert.equal(await activeName(), 'search');
    assert.deepEqual(await shown(), { folders: ['Italy & Rome', 'Day <2>'], headings: ['2024', '2024 / Italy & Rome'], none: false });
    await page.press('Escape');
    assert.equal(await page.run(() => search.value), '');
    assert.deepEqual(await shown(), all);

    // A path as the heading shows it or with bare slashes; Down goes to the first folder shown.
    for (const text of ['2024 / spain', '2024/Spain']) {
      await page.type(text);
      assert.deepEqual((await shown()).folders, ['Spain'], text);
      await page.press('Escape');
    }
    await page.type('n0');
    assert.deepEqual((await shown()).folders, many.slice(0, 9));
    await page.press('ArrowDown');
    await page.press('End');
    assert.equal(await activeName(), 'n09');
    // Escape on a folder clears the search as well, and the folder keeps the focus.
    await page.press('Escape');
    assert.deepEqual(await shown(), all);
    assert.equal(await activeName(), 'n09');

    await page.focus('#search');
    await page.type('nothing like it');
    assert.deepEqual(await shown(), { folders: [], headings: [], none: true });
    await page.press('Escape');
    assert.deepEqual(await shown(), all);
    assert.deepEqual(await page.errors(), []);

    if (process.env.TAVO_SCREENSHOT_DIR) await page.screenshot(join(process.env.TAVO_SCREENSHOT_DIR, `folders-${engineName}.png`));
  });
});

test('at 5,000 folders only the covers near the window load, and End brings the last', async () => {
  const top = folder();
  const model = join(top, 'model.jpg');
  execFileSync('/usr/bin/convert', ['-size', '8x6', 'xc:steelblue', model]);
  const entries = [];
  for (let year = 0; year < 50; year++) {
    for (let event = 1; event <= 100; event++) {
      const path = `${2000 + year}/Event ${String(event).padStart(3, '0')}`;
      mkdirSync(join(top, path), { recursive: true });
      linkSync(model, join(top, path, 'IMG_0001.jpg'));
      linkSync(model, join(top, path, 'IMG_0001_t.jpg'));
      entries.push([path, 24, 'IMG_0001.jpg']);
    }
  }
  const address = makeFoldersPage(top, 'Archiv', entries);
  await page.open(address, { allLoad: false, ready });
  assert.equal(await page.run(() => document.querySelector('h1').textContent.trim()), '5,000 folders, 120,000 pictures');
  // The covers of the first screen load; those far below do not.
  await page.waitFor(
    () => [...document.querySelectorAll('.cover')].filter((img) => img.getBoundingClientRect().top < innerHeight).every((img) => img.complete && img.naturalWidth > 0),
    null,
    60_000,
  );
  const loaded = await page.run(() => [...document.querySelectorAll('.cover')].filter((img) => img.complete && img.naturalWidth > 0).length);
  assert.ok(loaded > 0 && loaded < 1000, `${loaded} of 5,000 covers loaded at the start`);
  await page.press('End');
  await page.waitFor(() => document.activeElement.querySelector('.name')?.textContent === 'Event 100', null, 30_000);
  await page.waitFor(() => {
    const last = document.activeElement.querySelector('img');
    return last.complete && last.naturalWidth > 0;
  }, null, 60_000);
  assert.deepEqual(await page.errors(), []);
});
