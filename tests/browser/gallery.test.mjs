// The gallery page in Chromium: count, thumbnails, zoom layer, keys, search, copy path, languages.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { join, launch, makeCopies, makePage, makePicture, openPage, removeFolder, tempFolder } from './harness.mjs';

let browser;
const folders = [];
const folder = () => {
  const made = tempFolder();
  folders.push(made);
  return made;
};

before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
  folders.forEach(removeFolder);
});

// What the page shows, read in the browser.
const activeName = (page) =>
  page.evaluate(() => (document.activeElement.tagName === 'IMG' ? document.activeElement.alt : document.activeElement.id));
const zoomLayer = (page) =>
  page.evaluate(() => {
    const inner = document.getElementById('zoom_innen');
    return {
      open: document.getElementById('zoom').style.display === 'block',
      image: inner.style.backgroundImage,
      title: inner.title,
      color: inner.style.backgroundColor,
    };
  });
const focusPicture = (page, name) => page.focus(`img[alt="${name}"]`);
const closeZoom = (page) => page.evaluate(() => zeig_zu());

// Records each change of the picture area's background colour, to see the black flash and its end.
const watchFlash = (page) =>
  page.evaluate(() => {
    const inner = document.getElementById('zoom_innen');
    window.flashes = [];
    let last = inner.style.backgroundColor;
    new MutationObserver(() => {
      if (inner.style.backgroundColor === last) return;
      last = inner.style.backgroundColor;
      window.flashes.push({ color: last, at: performance.now() });
    }).observe(inner, { attributes: true, attributeFilter: ['style'] });
  });
// The black flashes recorded so far, each with how long it lasted.
const flashesSeen = async (page) => {
  await page.waitForTimeout(200);
  return page.evaluate(() => {
    const seen = window.flashes.splice(0);
    return seen.flatMap((change, i) =>
      change.color === 'black' && seen[i + 1] ? [Math.round(seen[i + 1].at - change.at)] : [],
    );
  });
};

describe('a folder with pictures of every type', () => {
  let dir, address, page, alerts, errors;
  // In page order: the picture types in their fixed order, names ordered within a type.
  const pictures = [
    ['Alter Hafen.jpg', { thumbnail: true }],
    ['Mein Urlaub ü.jpg', {}],
    ['Hafen.jpeg', { thumbnail: true }],
    ['Abend.jfif', {}],
    ['Logo.svg', { color: 'teal' }],
    ['Blume.png', { thumbnail: true }],
    ['Ampel.gif', {}],
    ['Straße.webp', { thumbnail: true }],
    ['Icon.ico', {}],
  ];
  const names = pictures.map(([name]) => name);
  const addressOf = (name) => new URL(encodeURIComponent(name), address).href;

  before(async () => {
    dir = folder();
    for (const [name, options] of pictures) makePicture(dir, name, options);
    makePage(dir, { german: true, as: 'seite.html' });
    address = makePage(dir);
    ({ page, alerts, errors } = await openPage(browser.context, address));
  });

  test('counts the pictures and shows thumbnails where they exist, else the full picture, without an alert', async () => {
    assert.equal(await page.textContent('h1'), ' 9 Images');
    const shown = await page.$$eval('img.bild', (imgs) =>
      imgs.map((img) => ({ name: img.alt, src: img.src, width: img.naturalWidth, title: img.title })),
    );
    assert.deepEqual(
      shown.map(({ name }) => name),
      names,
    );
    const thumbnails = ['Alter Hafen.jpg', 'Hafen.jpeg', 'Blume.png', 'Straße.webp'];
    for (const { name, src, width } of shown) {
      const expected = thumbnails.includes(name) ? addressOf(name).replace(/\.(?=[^.]*$)/, '_t.') : addressOf(name);
      assert.equal(src, expected, name);
      assert.equal(width, thumbnails.includes(name) ? 4 : 8, name);
    }
    assert.equal(shown[2].title, '\n\n#3\n\u21E8 Zoom\u2026');
    assert.deepEqual(alerts, []);
    assert.deepEqual(errors, []);
  });

  test('opens the zoom layer by click and by Enter on the full picture, captioned, grey behind SVG', async () => {
    await page.click('img[alt="Alter Hafen.jpg"]');
    assert.deepEqual(await zoomLayer(page), {
      open: true,
      image: `url("${addressOf('Alter Hafen.jpg')}")`,
      title: 'Alter Hafen.jpg',
      color: '',
    });
    await page.click('#zoom_innen');
    assert.equal((await zoomLayer(page)).open, false);

    await focusPicture(page, 'Straße.webp');
    await page.keyboard.press('Enter');
    assert.deepEqual(await zoomLayer(page), {
      open: true,
      image: `url("${addressOf('Straße.webp')}")`,
      title: 'Straße.webp',
      color: '',
    });
    await focusPicture(page, 'Logo.svg');
    await page.keyboard.press('Enter');
    assert.equal((await zoomLayer(page)).color, 'rgb(136, 136, 136)');
    await page.click('#zoom a.zu');
    assert.equal((await zoomLayer(page)).open, false);
  });

  test('moves by arrow keys and the layer controls, and flashes black for about 111 ms at either end', async () => {
    await watchFlash(page);
    await focusPicture(page, names[0]);
    await page.keyboard.press('ArrowRight');
    assert.equal(await activeName(page), names[1]);
    await page.keyboard.press('ArrowLeft');
    await page.keyboard.press('ArrowLeft');
    assert.equal(await activeName(page), names[0]);
    const whileClosed = await flashesSeen(page);

    await page.keyboard.press('Enter');
    await page.keyboard.press('ArrowLeft');
    const atStartByKey = await flashesSeen(page);
    await page.keyboard.press('ArrowRight');
    assert.equal(await activeName(page), names[1]);
    assert.equal((await zoomLayer(page)).title, names[1]);
    await page.click('#zRechts');
    assert.equal((await zoomLayer(page)).title, names[2]);
    await page.click('#zLinks');
    await page.click('#zLinks');
    assert.equal((await zoomLayer(page)).title, names[0]);
    assert.equal(await activeName(page), names[0]);
    await page.click('#zLinks');
    const atStartByControl = await flashesSeen(page);

    await focusPicture(page, names.at(-1));
    await page.keyboard.press('Enter');
    await page.keyboard.press('ArrowRight');
    const atEndByKey = await flashesSeen(page);
    await page.click('#zRechts');
    const atEndByControl = await flashesSeen(page);
    const last = { open: true, image: `url("${addressOf('Icon.ico')}")`, title: 'Icon.ico', color: '' };
    assert.deepEqual(await zoomLayer(page), last);

    const flashes = [whileClosed, atStartByKey, atStartByControl, atEndByKey, atEndByControl];
    assert.deepEqual(flashes.map((f) => f.length), [1, 1, 1, 1, 1]);
    for (const [lasted] of flashes) assert.ok(lasted >= 100 && lasted < 400, `${lasted} ms`);
    await closeZoom(page);
  });

  test('Escape and Tab on a picture go to the emptied search box, Alt+F from anywhere', async () => {
    for (const key of ['Escape', 'Tab', 'Shift+Tab']) {
      await page.fill('#search', 'old text');
      await focusPicture(page, names[3]);
      await page.keyboard.press(key);
      assert.equal(await activeName(page), 'search', key);
      assert.equal(await page.inputValue('#search'), '', key);
    }

    await focusPicture(page, names[3]);
    await page.keyboard.press('Enter');
    await page.keyboard.press('Control+Alt+KeyF');
    assert.equal((await zoomLayer(page)).open, true, 'Ctrl+Alt+F, as AltGr+F, is left alone');
    await page.keyboard.press('Alt+KeyF');
    assert.equal((await zoomLayer(page)).open, false);
    assert.equal(await activeName(page), 'search');
  });

  test('Shift+Enter and Ctrl+Enter show the path of the picture shown, decoded, with backslashes', async () => {
    const windowsPath = (name) => `\u{1F4CB}\n${join(dir, name).slice(1).replaceAll('/', '\\')}`;
    await focusPicture(page, 'Mein Urlaub ü.jpg');
    await page.keyboard.press('Shift+Enter');
    await focusPicture(page, 'Alter Hafen.jpg');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Control+Enter');
    assert.deepEqual(alerts.splice(0), [windowsPath('Mein Urlaub ü.jpg'), windowsPath('Alter Hafen_t.jpg')]);
    assert.equal((await zoomLayer(page)).open, false);
    assert.equal(await activeName(page), 'Alter Hafen.jpg');
  });

  test('search finds caption text in any case, focuses its picture, moves on and wraps around', async () => {
    const found = async () => [await activeName(page), await page.evaluate(() => String(window.getSelection()))];
    await page.click('#search');
    await page.keyboard.type('hAFEn');
    await page.keyboard.press('Enter');
    const seen = [await found()];
    for (let i = 0; i < 3; i++) {
      await page.click('button[type="submit"]');
      seen.push(await found());
    }
    // On its way round, Chromium's find also stops once at the search box's own text.
    assert.deepEqual(seen, [
      ['Alter Hafen.jpg', 'Hafen'],
      ['Hafen.jpeg', 'Hafen'],
      ['search', 'hAFEn'],
      ['Alter Hafen.jpg', 'Hafen'],
    ]);
  });

  test('the selection blinks yellow where it is, and nothing is touched while there is none', async () => {
    // Every style change in the document over a few blink ticks, and what a selection shows meanwhile.
    const watchStyles = (ms) =>
      page.evaluate(async (ms) => {
        const changes = [];
        const observer = new MutationObserver((records) => {
          for (const r of records) changes.push([r.target.tagName, r.target.style.getPropertyValue('--color')]);
        });
        observer.observe(document.documentElement, { attributes: true, attributeFilter: ['style'], subtree: true });
        const shown = new Set();
        const caption = document.querySelector('figcaption');
        for (const end = performance.now() + ms; performance.now() < end; ) {
          shown.add(getComputedStyle(caption, '::selection').backgroundColor);
          await new Promise((resolve) => setTimeout(resolve, 20));
        }
        observer.disconnect();
        return { changes, shown: [...shown].sort() };
      }, ms);

    await page.evaluate(() => window.getSelection().removeAllRanges());
    await page.waitForTimeout(200);
    assert.deepEqual((await watchStyles(500)).changes, []);
    assert.equal(await page.evaluate(() => document.documentElement.style.cssText), '');

    await page.fill('#search', 'alter');
    await page.click('button[type="submit"]');
    const selected = await watchStyles(500);
    assert.ok(selected.changes.length >= 3, JSON.stringify(selected.changes));
    assert.deepEqual([...new Set(selected.changes.map(([tag]) => tag))], ['FIGCAPTION']);
    assert.deepEqual(selected.shown, ['rgb(255, 255, 0)', 'rgba(0, 0, 0, 0)']);

    await page.evaluate(() => window.getSelection().removeAllRanges());
    await page.waitForTimeout(200);
    assert.deepEqual((await watchStyles(500)).changes, []);
    assert.equal(await page.evaluate(() => document.querySelector('figcaption').style.cssText), '');
  });

  test('the suggestion list offers every caption', async () => {
    const options = await page.$$eval('#suchliste option', (all) => all.map((o) => [o.value, o.textContent]));
    assert.deepEqual(
      options,
      names.map((name) => [name, name]),
    );
  });

  test('speaks English, and German on a page made in German', async () => {
    const texts = (p) =>
      p.evaluate(() => [document.title, document.querySelector('h1').textContent, document.getElementById('search').placeholder]);
    assert.deepEqual(await texts(page), ['Images', ' 9 Images', 'Search \u2026']);
    const german = await openPage(browser.context, new URL('seite.html', address).href);
    assert.deepEqual(await texts(german.page), ['Bilder', ' 9 Bilder', 'Suchen \u2026']);
    await german.page.close();
  });
});

describe('25 pictures', () => {
  let page;
  const names = Array.from({ length: 25 }, (_, i) => `p${String(i + 1).padStart(2, '0')}.jpg`);

  before(async () => {
    const dir = folder();
    makeCopies(dir, names);
    ({ page } = await openPage(browser.context, makePage(dir)));
    await page.setViewportSize({ width: 500, height: 300 });
  });

  test('PageDown and PageUp jump by ten and stop at the ends; Home and End go to the ends', async () => {
    await focusPicture(page, 'p05.jpg');
    const visited = [];
    for (const key of ['PageDown', 'PageDown', 'PageUp', 'PageUp', 'PageUp', 'End', 'Home']) {
      await page.keyboard.press(key);
      visited.push(await activeName(page));
    }
    assert.deepEqual(visited, ['p15.jpg', 'p25.jpg', 'p15.jpg', 'p05.jpg', 'p01.jpg', 'p25.jpg', 'p01.jpg']);
  });

  test('the zoom layer opens at the top and closes back where the page was scrolled', async () => {
    await focusPicture(page, 'p24.jpg');
    const scrolled = await page.evaluate(() => window.scrollY);
    assert.ok(scrolled > 0);
    await page.keyboard.press('Enter');
    assert.equal(await page.evaluate(() => window.scrollY), 0);
    await page.click('#zoom_innen');
    assert.equal(await page.evaluate(() => window.scrollY), scrolled);
  });
});

describe('pages with fewer than two pictures', () => {
  const controls = (page) =>
    page.evaluate(() => ['zLinks', 'zRechts'].map((id) => document.getElementById(id).style.display));

  test('an empty page counts 0, focuses nothing, offers nothing and raises no error', async () => {
    const dir = folder();
    makePicture(dir, 'x_t.jpg');
    const { page, errors } = await openPage(browser.context, makePage(dir));
    await page.waitForTimeout(400); // a few blink ticks
    assert.equal(await page.textContent('#menge'), '0');
    assert.deepEqual(await controls(page), ['none', 'none']);
    assert.equal(await activeName(page), 'search', 'the search box keeps its autofocus');
    assert.equal(await page.$$eval('#suchliste option', (all) => all.length), 0);
    assert.deepEqual(errors, []);
    await page.close();
  });

  test('one picture hides both controls; keys keep it and only flash at the ends', async () => {
    const dir = folder();
    makePicture(dir, 'single.png');
    const { page } = await openPage(browser.context, makePage(dir));
    assert.deepEqual(await controls(page), ['none', 'none']);
    await page.keyboard.press('Enter');
    await watchFlash(page);
    const flashes = [];
    for (const key of ['ArrowRight', 'ArrowLeft', 'Home', 'End', 'PageUp', 'PageDown']) {
      await page.keyboard.press(key);
      assert.equal(await activeName(page), 'single.png', key);
      assert.equal((await zoomLayer(page)).title, 'single.png', key);
      flashes.push((await flashesSeen(page)).length);
    }
    assert.deepEqual(flashes, [1, 1, 0, 0, 0, 0]);
    await page.close();
  });

  test('two pictures show both controls', async () => {
    const dir = folder();
    makePicture(dir, 'a.png');
    makePicture(dir, 'b.png');
    const { page } = await openPage(browser.context, makePage(dir));
    assert.deepEqual(await controls(page), ['', '']);
    await page.close();
  });
});

describe('pictures missing since the page was made', () => {
  // Two pictures without thumbnails cost two errors, which is no reason to alert; the full
  // picture of one is gone as well, and that third error passes the number of pictures.
  for (const [german, text] of [
    [false, 'Missing pictures:\nReCreate \u00AB!pictures.html\u00BB with TAVO'],
    [true, 'Fehlende Bilder:\n\u00AB!pictures.html\u00BB mit TAVO neu erstellen!'],
  ]) {
    test(`alert once the load errors pass the number of pictures (${german ? 'German' : 'English'})`, async () => {
      const dir = folder();
      makePicture(dir, 'kept.jpg');
      const gone = makePicture(dir, 'gone.jpg');
      const address = makePage(dir, { german });
      removeFolder(gone);
      const { page, alerts } = await openPage(browser.context, address, { allLoad: false });
      await page.waitForFunction(() => document.querySelector('img[alt="kept.jpg"]').naturalWidth > 0);
      await page.waitForTimeout(300);
      assert.deepEqual(alerts, [text]);
      await page.close();
    });
  }
});
