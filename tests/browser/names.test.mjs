// Names that look like markup, and folders whose address keeps parentheses and quotes, in Chromium.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';

import { join, launch, makePage, makePicture, mkdirSync, openPage, removeFolder, tempFolder } from './harness.mjs';

let browser;
const folders = [];
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
  folders.forEach(removeFolder);
});

test('every name shows exactly as caption, alt text and suggestion, and its picture loads', async () => {
  // Names a browser would read as character references or markup, and names it already shows as
  // they are, which the page must keep byte for byte.
  const escaped = ['a&not.jpg', 'x&amp;y.png', 'q&#65;.jpg', '&copy 2024.jpg', '&ampersand.jpg', '1&lt2.jpg',
    'x<span>y.jpg', 'say "hi".png'];
  const bare = ['a&b.svg', 'R&D.jpg', 'AT&T.jpg', 'Tom & Jerry.jpg', '&Amp.png', '1>0.png', 'a&#b.jpg', 'a&#xyz.png'];
  const dir = tempFolder();
  folders.push(dir);
  for (const name of [...escaped, ...bare]) makePicture(dir, name);
  const address = makePage(dir);
  const { page, alerts, errors } = await openPage(browser.context, address);

  const shown = await page.$$eval('figure', (figures) =>
    figures.map((figure) => {
      const [img, caption] = figure.children;
      return { alt: img.alt, caption: caption.textContent, markup: caption.childElementCount, loaded: img.naturalWidth > 0 };
    }),
  );
  const suggestions = await page.$$eval('#suchliste option', (options) => options.map((o) => o.value));
  for (const name of [...escaped, ...bare]) {
    const entry = shown.find((s) => s.alt === name);
    assert.deepEqual(entry, { alt: name, caption: name, markup: 0, loaded: true }, name);
    assert.ok(suggestions.includes(name), name);
  }
  assert.equal(shown.length, escaped.length + bare.length);
  assert.deepEqual(alerts, []);
  assert.deepEqual(errors, []);

  const source = readFileSync(fileURLToPath(address), 'utf8');
  for (const name of bare) assert.ok(source.includes(`alt="${name}">\r\n  <figcaption>${name}</figcaption>`), name);
  await page.close();
});

test('the zoom layer shows the picture in a folder whose address keeps ( ) \' and "', async () => {
  const parent = tempFolder();
  folders.push(parent);
  for (const folderName of ['Fotos (2024)', `Peter's "beste" Bilder`]) {
    const dir = join(parent, folderName);
    mkdirSync(dir);
    makePicture(dir, 'rot.jpg', { thumbnail: true });
    const address = makePage(dir);
    const { page } = await openPage(browser.context, address);
    await page.click('img.bild');
    const image = await page.evaluate(() => getComputedStyle(document.getElementById('zoom_innen')).backgroundImage);
    assert.equal(image, `url("${new URL('rot.jpg', address).href}")`, folderName);
    await page.close();
  }
});
