// The gallery page in one engine: count, thumbnails, zoom layer, keys, search, copy path, languages.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { rmSync, writeFileSync } from 'node:fs';
import { before, describe, test } from 'node:test';

import { browserForTests, join, makeCopies, makePage, makePicture, removeFolder, sleep } from './harness.mjs';

const { page, folder } = browserForTests();

// What the page shows, read in the browser.
const activeName = () =>
  page.run(() => (document.activeElement.tagName === 'IMG' ? document.activeElement.alt : document.activeElement.id));
const zoomLayer = () =>
  page.run(() => {
    const inner = document.getElementById('zoom_innen');
    return {
      open: document.getElementById('zoom').style.display === 'block',
      image: inner.style.backgroundImage,
      title: inner.title,
      color: inner.style.backgroundColor,
    };
  });
const focusPicture = (name) => page.run((n) => [...document.images].find((img) => img.alt === n).focus(), name);
const closeZoom = () => page.run(() => zeig_zu());
const selectedText = () => page.run(() => String(window.getSelection()));

// Records each change of the picture area's background colour, to see the black flash and its end.
const watchFlash = () =>
  page.run(() => {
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
const flashesSeen = async () => {
  await sleep(250);
  return page.run(() => {
    const seen = window.flashes.splice(0);
    return seen.flatMap((change, i) =>
      change.color === 'black' && seen[i + 1] ? [Math.round(seen[i + 1].at - change.at)] : [],
    );
  });
};

// How yellow the selected text looks on the screen: for each screenshot, the mean red minus the mean
// blue of the selection's box (yellow on grey is about 0.7, grey about 0). Screenshots are taken until
// both a yellow and a clear one were seen, or for 30 s: on a busy machine a screenshot may take longer
// than a blink tick, so that a fixed number of them can all fall into one phase.
async function selectionShades() {
  const box = await page.run(() => {
    const r = window.getSelection().getRangeAt(0).getBoundingClientRect();
    return [r.left, r.top, r.width, r.height].map(Math.round);
  });
  const file = join(folder(), 'shot.png');
  const shades = [];
  const deadline = Date.now() + 30_000;
  while (!(shades.some((s) => s > 0.4) && shades.some((s) => s < 0.1)) && Date.now() < deadline) {
    await page.screenshot(file);
    const crop = `${box[2]}x${box[3]}+${box[0]}+${box[1]}`;
    shades.push(Number(execFileSync('/usr/bin/convert', [file, '-crop', crop, '-format', '%[fx:mean.r-mean.b]', 'info:'])));
    await sleep(40);
  }
  return shades;
}

describe('a folder with pictures of every type', () => {
  let dir, address;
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
    await page.open(address);
  });

  test('counts the pictures, shows thumbnails where they exist, else the full picture, and focuses the first', async () => {
    assert.equal(await page.run(() => document.querySelector('h1').textContent), ' 9 Images');
    const shown = await page.run(() =>
      [...document.images].map((img) => ({ name: img.alt, src: img.src, width: img.naturalWidth, title: img.title })),
    );
    assert.deepEqual(
      shown.map(({ name }) => name),
      names,
    );
    const thumbnails = ['Alter Hafen.jpg', 'Hafen.jpeg', 'Blume.png', 'Straße.webp'];
    for (const { name, src, width } of shown) {
      const expected = thumbnails.includes(name) ? addressOf(name).replace(/\.(?=[^.]*$)/, '_t.') : addressOf(name);
      assert.equal(src, expected, name);
      // WebKit gives an SVG without a view box a natural width of its own.
      if (!name.endsWith('.svg')) assert.equal(width, thumbnails.includes(name) ? 4 : 8, name);
    }
    assert.equal(shown[2].title, '\n\n#3\n\u21E8 Zoom\u2026');
    // WebKit let the search box's autofocus win over the script's focus on the first picture.
    assert.equal(await activeName(), names[0]);
    assert.deepEqual(await page.alerts(), []);
    assert.deepEqual(await page.errors(), []);
  });

  test('opens the zoom layer by click and by Enter on the full picture, captioned, grey behind SVG', async () => {
    await page.click('img[alt="Alter Hafen.jpg"]');
    assert.deepEqual(await zoomLayer(), {
      open: true,
      image: `url("${addressOf('Alter Hafen.jpg')}")`,
      title: 'Alter Hafen.jpg',
      color: '',
    });
    await page.click('#zoom_innen');
    assert.equal((await zoomLayer()).open, false);

    await focusPicture('Straße.webp');
    await page.press('Enter');
    assert.deepEqual(await zoomLayer(), {
      open: true,
      image: `url("${addressOf('Straße.webp')}")`,
      title: 'Straße.webp',
      color: '',
    });
    await focusPicture('Logo.svg');
    await page.press('Enter');
    assert.equal((await zoomLayer()).color, 'rgb(136, 136, 136)');
    await page.click('#zoom a.zu');
    assert.equal((await zoomLayer()).open, false);
  });

  test('the open layer adds nothing to scroll: no scroll bar, and the page stays put', async () => {
    await focusPicture(names[0]);
    await page.press('Enter');
    const open = await page.run(() => {
      window.scrollTo(0, 500);
      const root = document.documentElement;
      return { scrolled: window.scrollY, bar: innerWidth - root.clientWidth, overflow: root.scrollHeight - root.clientHeight };
    });
    await page.click('#zoom a.zu');
    assert.deepEqual(open, { scrolled: 0, bar: 0, overflow: 0 });
  });

  test('moves by arrow keys and the layer controls, and flashes black for about 111 ms at either end', async () => {
    await watchFlash();
    await focusPicture(names[0]);
    await page.press('ArrowRight');
    assert.equal(await activeName(), names[1]);
    await page.press('ArrowLeft');
    await page.press('ArrowLeft');
    assert.equal(await activeName(), names[0]);
    const whileClosed = await flashesSeen();

    await page.press('Enter');
    await page.press('ArrowLeft');
    const atStartByKey = await flashesSeen();
    await page.press('ArrowRight');
    assert.equal(await activeName(), names[1]);
    assert.equal((await zoomLayer()).title, names[1]);
    await page.click('#zRechts');
    assert.equal((await zoomLayer()).title, names[2]);
    await page.click('#zLinks');
    await page.click('#zLinks');
    assert.equal((await zoomLayer()).title, names[0]);
    assert.equal(await activeName(), names[0]);
    await page.click('#zLinks');
    const atStartByControl = await flashesSeen();

    await closeZoom();
    await focusPicture(names.at(-1));
    await page.press('Enter');
    await page.press('ArrowRight');
    const atEndByKey = await flashesSeen();
    await page.click('#zRechts');
    const atEndByControl = await flashesSeen();
    const last = { open: true, image: `url("${addressOf('Icon.ico')}")`, title: 'Icon.ico', color: '' };
    assert.deepEqual(await zoomLayer(), last);

    const flashes = [whileClosed, atStartByKey, atStartByControl, atEndByKey, atEndByControl];
    assert.deepEqual(flashes.map((f) => f.length), [1, 1, 1, 1, 1]);
    for (const [lasted] of flashes) assert.ok(lasted >= 100 && lasted < 400, `${lasted} ms`);
    await closeZoom();
  });

  test('Escape, Tab and Shift+Tab on a picture go to the emptied search box, Alt+F from anywhere', async () => {
    // WebKit on X11 reports Shift+Tab as the key "Unidentified" with the code "Tab".
    for (const key of ['Escape', 'Tab', 'Shift+Tab']) {
      await page.fill('#search', 'old text');
      await focusPicture(names[3]);
      await page.press(key);
      assert.equal(await activeName(), 'search', key);
      assert.equal(await page.run(() => document.getElementById('search').value), '', key);
    }

    await focusPicture(names[3]);
    await page.press('Enter');
    await page.press('Control+Alt+KeyF');
    assert.equal((await zoomLayer()).open, true, 'Ctrl+Alt+F, as AltGr+F, is left alone');
    await page.press('Alt+KeyF');
    assert.equal((await zoomLayer()).open, false);
    assert.equal(await activeName(), 'search');
  });

  test('Shift+Enter and Ctrl+Enter show the path of the picture shown, decoded, with backslashes', async () => {
    const windowsPath = (name) => `\u{1F4CB}\n${join(dir, name).slice(1).replaceAll('/', '\\')}`;
    await focusPicture('Mein Urlaub ü.jpg');
    await page.press('Shift+Enter');
    // The next keys go to the page only once its alert has been answered.
    const first = await page.alerts(1);
    await focusPicture('Alter Hafen.jpg');
    await page.press('Enter');
    await page.press('Control+Enter');
    assert.deepEqual([...first, ...(await page.alerts(1))], [windowsPath('Mein Urlaub ü.jpg'), windowsPath('Alter Hafen_t.jpg')]);
    assert.equal((await zoomLayer()).open, false);
    assert.equal(await activeName(), 'Alter Hafen.jpg');
  });

  test('one Enter finds caption text in any case and focuses its picture; the button moves on and wraps', async () => {
    const found = async () => [await activeName(), await selectedText()];
    await page.fill('#search', '');
    await page.click('#search');
    await page.type('hAFEn');
    // WebKit's suggestion list swallowed the first Enter while the text matched a caption.
    await page.press('Enter');
    const seen = [await found()];
    for (let i = 0; i < 3; i++) {
      await page.click('button[type="submit"]');
      seen.push(await found());
    }
    // Never the search box's own text, in no engine.
    assert.deepEqual(seen, [
      ['Alter Hafen.jpg', 'Hafen'],
      ['Hafen.jpeg', 'Hafen'],
      ['Alter Hafen.jpg', 'Hafen'],
      ['Hafen.jpeg', 'Hafen'],
    ]);
  });

  test('the search goes on from the focused picture, and text in no caption changes nothing', async () => {
    await page.run(() => window.getSelection().removeAllRanges());
    await page.fill('#search', 'a');
    await focusPicture('Blume.png');
    await page.run(() => findString('search'));
    assert.deepEqual([await activeName(), await selectedText()], ['Ampel.gif', 'A']);
    await page.fill('#search', 'nirgends');
    await page.run(() => findString('search'));
    assert.deepEqual([await activeName(), await selectedText()], ['Ampel.gif', 'A']);
  });

  test('the found caption stays selected and visibly blinks; nothing is touched while nothing is selected', async () => {
    // Every style change in the document over a few blink ticks.
    const watchStyles = (ms) =>
      page.run(async (ms) => {
        const changes = [];
        const observer = new MutationObserver((records) => {
          for (const r of records) changes.push(r.target.tagName);
        });
        observer.observe(document.documentElement, { attributes: true, attributeFilter: ['style'], subtree: true });
        await new Promise((resolve) => setTimeout(resolve, ms));
        observer.disconnect();
        return changes;
      }, ms);

    await page.run(() => window.getSelection().removeAllRanges());
    await sleep(200);
    assert.deepEqual(await watchStyles(500), []);
    assert.equal(await page.run(() => document.documentElement.style.cssText), '');

    await page.fill('#search', 'alter');
    await page.click('button[type="submit"]');
    assert.deepEqual([await activeName(), await selectedText()], ['Alter Hafen.jpg', 'Alter']);
    const changed = await watchStyles(500);
    assert.ok(changed.length >= 3, JSON.stringify(changed));
    assert.deepEqual([...new Set(changed)], ['FIGCAPTION']);
    // Judged on the screen: WebKit did not repaint a selection whose colour only changed by --color.
    const shades = await selectionShades();
    assert.ok(shades.some((s) => s > 0.4) && shades.some((s) => s < 0.1), `yellow and clear by turns: ${shades}`);

    await page.run(() => window.getSelection().removeAllRanges());
    await sleep(200);
    assert.deepEqual(await watchStyles(500), []);
    assert.equal(await page.run(() => document.querySelector('figcaption').style.cssText), '');
  });

  test('the suggestion list offers every caption', async () => {
    const options = await page.run(() => [...document.querySelectorAll('#suchliste option')].map((o) => [o.value, o.textContent]));
    assert.deepEqual(
      options,
      names.map((name) => [name, name]),
    );
  });

  test('speaks English, and German on a page made in German', async () => {
    const texts = () =>
      page.run(() => [document.title, document.querySelector('h1').textContent, document.getElementById('search').placeholder]);
    assert.deepEqual(await texts(), ['Images', ' 9 Images', 'Search \u2026']);
    await page.open(new URL('seite.html', address).href);
    assert.deepEqual(await texts(), ['Bilder', ' 9 Bilder', 'Suchen \u2026']);
  });
});

describe('a page longer than the window', () => {
  const names = Array.from({ length: 80 }, (_, i) => `p${String(i + 1).padStart(2, '0')}.jpg`);

  before(async () => {
    const dir = folder();
    makeCopies(dir, names);
    await page.open(makePage(dir));
  });

  test('PageDown and PageUp jump by ten and stop at the ends; Home and End go to the ends', async () => {
    // From the 60th, ten on is the 70th; ten more would be the 80th, the last, which is reached
    // only because the jump stops before it (79 is not less than 80 - 1).
    await focusPicture('p60.jpg');
    const visited = [];
    for (const key of ['PageDown', 'PageDown', 'PageUp', 'PageUp', 'End', 'Home']) {
      await page.press(key);
      visited.push(await activeName());
    }
    await focusPicture('p05.jpg');
    await page.press('PageUp');
    visited.push(await activeName());
    assert.deepEqual(visited, ['p70.jpg', 'p80.jpg', 'p70.jpg', 'p60.jpg', 'p80.jpg', 'p01.jpg', 'p01.jpg']);
  });

  test('the zoom layer opens at the top and closes back where the page was scrolled', async () => {
    await focusPicture('p79.jpg');
    const scrolled = await page.run(() => window.scrollY);
    assert.ok(scrolled > 0);
    await page.press('Enter');
    assert.equal(await page.run(() => window.scrollY), 0);
    await page.click('#zoom_innen');
    assert.equal(await page.run(() => window.scrollY), scrolled);
  });

  // Where the page's scroll bar lay over the control (WebKit, and Firefox's overlay scroll bars),
  // the click at its right edge, or anywhere on it, went to the scroll bar.
  for (const [where, at] of [['centre', [0.5, 0.5]], ['right edge', [0.99, 0.5]]]) {
    test(`a real click at the close control's ${where} closes the layer`, async () => {
      await focusPicture('p70.jpg');
      await page.press('Enter');
      await sleep(600); // the layer fades in
      await page.click('#zoom a.zu', { at });
      assert.equal((await zoomLayer()).open, false);
    });
  }
});

describe('pages with fewer than two pictures', () => {
  const controls = () => page.run(() => ['zLinks', 'zRechts'].map((id) => document.getElementById(id).style.display));

  test('an empty page counts 0, focuses the search box, offers nothing and raises no error', async () => {
    const dir = folder();
    makePicture(dir, 'x_t.jpg');
    await page.open(makePage(dir));
    await sleep(400); // a few blink ticks
    assert.equal(await page.run(() => document.getElementById('menge').textContent), '0');
    assert.deepEqual(await controls(), ['none', 'none']);
    assert.equal(await activeName(), 'search');
    assert.equal(await page.run(() => document.querySelectorAll('#suchliste option').length), 0);
    assert.deepEqual(await page.errors(), []);
  });

  test('one picture hides both controls; keys keep it and only flash at the ends', async () => {
    const dir = folder();
    makePicture(dir, 'single.png');
    await page.open(makePage(dir));
    assert.deepEqual(await controls(), ['none', 'none']);
    await page.press('Enter');
    await watchFlash();
    const flashes = [];
    for (const key of ['ArrowRight', 'ArrowLeft', 'Home', 'End', 'PageUp', 'PageDown']) {
      await page.press(key);
      assert.equal(await activeName(), 'single.png', key);
      assert.equal((await zoomLayer()).title, 'single.png', key);
      flashes.push((await flashesSeen()).length);
    }
    assert.deepEqual(flashes, [1, 1, 0, 0, 0, 0]);
  });

  test('two pictures show both controls', async () => {
    const dir = folder();
    makePicture(dir, 'a.png');
    makePicture(dir, 'b.png');
    await page.open(makePage(dir));
    assert.deepEqual(await controls(), ['', '']);
  });
});

describe('pictures missing since the page was made', () => {
  test('a folder without thumbnails whose pictures all load raises no alert', async () => {
    const dir = folder();
    for (const name of ['a.jpg', 'b.png', 'c.webp']) makePicture(dir, name);
    await page.open(makePage(dir));
    await sleep(300);
    assert.deepEqual(await page.alerts(), []);
    assert.equal(await page.run(() => errorCount), 0, 'missing thumbnails are no load failures');
  });

  // A file that is no picture is shown broken, but the page is current: no alert. Each failure is
  // counted once; the failing picture is not loaded again and again.
  test('a folder without thumbnails and one file that is no picture raises no alert', async () => {
    const dir = folder();
    for (const name of ['a.jpg', 'b.png', 'c.webp']) makePicture(dir, name);
    writeFileSync(join(dir, 'broken.jpg'), 'not a picture');
    await page.open(makePage(dir), { allLoad: false });
    await page.waitFor(() => document.querySelector('img[alt="a.jpg"]').naturalWidth > 0);
    await sleep(500);
    assert.deepEqual(await page.alerts(), []);
    assert.equal(await page.run(() => errorCount), 1);
  });

  // The page has lost its pictures (moved away from them, or they were all removed): the alert
  // comes once.
  for (const [german, text] of [
    [false, 'Missing pictures:\nReCreate \u00AB!pictures.html\u00BB with TAVO'],
    [true, 'Fehlende Bilder:\n\u00AB!pictures.html\u00BB mit TAVO neu erstellen!'],
  ]) {
    test(`alert once when no picture of the page loads (${german ? 'German' : 'English'})`, async () => {
      const dir = folder();
      const pictures = [makePicture(dir, 'kept.jpg', { thumbnail: true }), makePicture(dir, 'gone.jpg')];
      const address = makePage(dir, { german });
      for (const picture of pictures) rmSync(picture.replace(/\.jpg$/, '_t.jpg'), { force: true });
      pictures.forEach(removeFolder);
      await page.open(address, { allLoad: false });
      await page.waitFor(() => errorCount === 2);
      await sleep(300);
      assert.deepEqual(await page.alerts(1), [text]);
    });
  }
});
