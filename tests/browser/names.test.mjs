// Names that look like markup, like addresses with a scheme or are not UTF-8, and folders whose
// address keeps parentheses and quotes or looks like a picture type, in one engine.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';

import { browserForTests, engineName, join, makePage, makePicture, mkdirSync, renameSync, sleep } from './harness.mjs';

const { page, folder } = browserForTests();

test('every name shows exactly as caption, alt text and suggestion, and its picture loads', async () => {
  // Names a browser would read as character references or markup, and names it already shows as
  // they are, which the page must keep byte for byte.
  const escaped = ['a&not.jpg', 'x&amp;y.png', 'q&#65;.jpg', '&copy 2024.jpg', '&ampersand.jpg', '1&lt2.jpg',
    'x<span>y.jpg', 'say "hi".png'];
  const bare = ['a&b.svg', 'R&D.jpg', 'AT&T.jpg', 'Tom & Jerry.jpg', '&Amp.png', '1>0.png', 'a&#b.jpg', 'a&#xyz.png'];
  // Names that begin like an address with a scheme became absolute addresses: the picture never
  // loaded, the page asked the network, and the failures raised the missing-pictures alert.
  const schemes = ['http:example.com.jpg', 'javascript:x.jpg', 'C:drive.jpg', 'mailto:me.png'];
  const all = [...escaped, ...bare, ...schemes];
  const dir = folder();
  for (const name of all) makePicture(dir, name);
  const address = makePage(dir);
  await page.open(address);

  const shown = await page.run(() =>
    [...document.querySelectorAll('figure')].map((figure) => {
      const [img, caption] = figure.children;
      return { alt: img.alt, caption: caption.textContent, markup: caption.childElementCount, loaded: img.naturalWidth > 0, file: img.src.startsWith('file:') };
    }),
  );
  const suggestions = await page.run(() => [...document.querySelectorAll('#suchliste option')].map((o) => o.value));
  for (const name of all) {
    const entry = shown.find((s) => s.alt === name);
    assert.deepEqual(entry, { alt: name, caption: name, markup: 0, loaded: true, file: true }, name);
    assert.ok(suggestions.includes(name), name);
  }
  assert.equal(shown.length, all.length);
  await sleep(300);
  assert.deepEqual(await page.alerts(), []);
  assert.deepEqual(await page.errors(), []);

  const source = readFileSync(fileURLToPath(address), 'utf8');
  for (const name of bare) assert.ok(source.includes(`alt="${name}">\r\n  <figcaption>${name}</figcaption>`), name);
});

test('the zoom layer shows the picture in a folder whose address keeps ( ) \' and "', async () => {
  const parent = folder();
  for (const folderName of ['Fotos (2024)', `Peter's "beste" Bilder`]) {
    const dir = join(parent, folderName);
    mkdirSync(dir);
    makePicture(dir, 'rot.jpg', { thumbnail: true });
    const address = makePage(dir);
    await page.open(address);
    await page.click('img.bild');
    const image = await page.run(() => getComputedStyle(document.getElementById('zoom_innen')).backgroundImage);
    assert.equal(image, `url("${new URL('rot.jpg', address).href}")`, folderName);
  }
});

test('Shift+Enter copies the path of a name that is not UTF-8, its other bytes decoded', async () => {
  // Latin-1 é (E9) alone is no UTF-8; the ü after it is. decodeURIComponent threw on the whole path.
  const dir = join(folder(), 'Ferien ü');
  mkdirSync(dir);
  const name = Buffer.concat([Buffer.from('caf'), Buffer.from([0xe9]), Buffer.from(' \u00FC.jpg')]);
  renameSync(makePicture(dir, 'made.jpg'), Buffer.concat([Buffer.from(`${dir}/`), name]));
  // WebKitGTK reads a file address as UTF-8 and cannot open this file at all; there the picture
  // stays empty and the page rightly reports it missing. The path is copied all the same.
  const webkit = engineName === 'webkit';
  await page.open(makePage(dir), { allLoad: !webkit });
  if (webkit) await page.waitFor(() => errorCount === 1);
  await page.press('Shift+Enter');
  const path = `${dir.slice(1).replaceAll('/', '\\')}\\caf%E9 \u00FC.jpg`;
  const alerts = await page.alerts(webkit ? 2 : 1);
  assert.deepEqual(alerts.filter((text) => text.startsWith('\u{1F4CB}')), [`\u{1F4CB}\n${path}`], alerts.join(' | '));
  assert.equal(alerts.length, webkit ? 2 : 1, alerts.join(' | '));
  assert.deepEqual(await page.errors(), []);
});

test('only the picture\'s own extension keeps it from its thumbnail: folders and names that contain .svg or .ico', async () => {
  const parent = folder();
  const cases = [
    ['Logos.svg.d', 'a.jpg', true],
    ['.icons', 'b.png', true],
    ['plain', 'logo.svg.jpg', true],
    ['plain', 'x.ico.webp', true],
    ['plain', 'Bild.SVG', false],
    ['plain', 'Symbol.ICO', false],
  ];
  for (const [sub, name] of cases) {
    mkdirSync(join(parent, sub), { recursive: true });
    makePicture(join(parent, sub), name, { thumbnail: true });
  }
  for (const sub of new Set(cases.map(([sub]) => sub))) {
    await page.open(makePage(join(parent, sub)));
    const shown = Object.fromEntries(await page.run(() => [...document.images].map((img) => [img.alt, img.src.split('/').pop()])));
    for (const [where, name, thumbnail] of cases.filter(([s]) => s === sub)) {
      const expected = thumbnail ? encodeURIComponent(name).replace(/\.(?=[^.]*$)/, '_t.') : encodeURIComponent(name);
      assert.equal(shown[name], expected, `${where}/${name}`);
    }
  }
  // An SVG, also in capitals, stands on grey in the zoom layer.
  await page.click('img[alt="Bild.SVG"]');
  assert.equal(await page.run(() => document.getElementById('zoom_innen').style.backgroundColor), 'rgb(136, 136, 136)');
});
