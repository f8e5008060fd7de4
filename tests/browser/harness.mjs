// Shared helpers of the browser tests: tiny pictures, a page made by the Linux program, and the engine.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, renameSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { after, before } from 'node:test';

import { engineNames, launchEngine } from './engines.mjs';

const tavo = process.env.TAVO_BIN;
if (!tavo) throw new Error('TAVO_BIN must name the Linux program (CTest sets it)');

export function tempFolder(prefix = 'tavo-browser-') {
  return mkdtempSync(join(tmpdir(), prefix));
}

// ImageMagick's own program, by its full path, so that no wrapper of the same name comes first on PATH.
const convert = '/usr/bin/convert';

const svg = (color) =>
  `<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6"><rect width="8" height="6" fill="${color}"/></svg>\n`;

// Writes one picture of 8 x 6 pixels in one colour; its type follows the name's extension.
// A thumbnail is 4 x 3 pixels, so a test can tell by the width which of the two a browser shows.
export function makePicture(folder, name, { color = 'red', thumbnail = false } = {}) {
  const file = join(folder, name);
  const write = (to, size) =>
    extension(name) === 'svg' ? writeFileSync(to, svg(color)) : execFileSync(convert, ['-size', size, `xc:${color}`, `${extension(name)}:${to}`]);
  write(file, '8x6');
  if (thumbnail) write(thumbnailName(file), '4x3');
  return file;
}

// Fills a folder with copies of one small JPEG under each name, which is quicker than a converter call each.
export function makeCopies(folder, names) {
  const model = join(folder, '.model.jpg');
  execFileSync(convert, ['-size', '8x6', 'xc:steelblue', model]);
  for (const name of names) copyFileSync(model, join(folder, name));
  rmSync(model);
}

const extension = (name) => {
  const ext = name.slice(name.lastIndexOf('.') + 1).toLowerCase();
  return { jpeg: 'jpg', jfif: 'jpg' }[ext] ?? ext;
};
const thumbnailName = (file) => file.replace(/\.(?=[^.]*$)/, '_t.');

// Runs the Linux program on the folder and returns the page's address. With as, the page is
// renamed, so that pages in both languages can stand in one folder.
export function makePage(folder, { german = false, as = null } = {}) {
  const env = { ...process.env, SOURCE_DATE_EPOCH: '1709647620', LANG: german ? 'de_DE.UTF-8' : 'C.UTF-8' };
  delete env.LC_ALL;
  delete env.LC_MESSAGES;
  execFileSync(tavo, [folder], { env, stdio: 'ignore' });
  let page = join(folder, '!pictures.html');
  if (as) renameSync(page, (page = join(folder, as)));
  return pathToFileURL(page).href;
}

// The engine a test file runs in: CTest runs every file once per engine, named by TAVO_ENGINE.
export const engineName = process.env.TAVO_ENGINE ?? 'chromium';
if (!engineNames.includes(engineName)) throw new Error(`TAVO_ENGINE must be one of ${engineNames.join(', ')}`);

// One browser window for a test file; close() ends the browser and its display.
export const launch = (size) => launchEngine(engineName, size);

// The browser window of a test file, opened before its first test and closed after its last, and
// folder(), which makes a temporary folder that goes with the window. page stands for the window's
// page from the first test on.
export function browserForTests(size) {
  let browser;
  const folders = [];
  before(async () => {
    browser = await launch(size);
  });
  after(async () => {
    await browser?.close();
    folders.forEach(removeFolder);
  });
  return {
    page: new Proxy({}, { get: (_, key) => browser.page[key] }),
    folder() {
      const made = tempFolder();
      folders.push(made);
      return made;
    },
  };
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export function removeFolder(folder) {
  rmSync(folder, { recursive: true, force: true });
}

export { mkdirSync, join, renameSync };
