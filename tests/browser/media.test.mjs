// A phone's folder on the gallery page in one engine: HEIC photos and videos by their stand-ins,
// tiles where the stand-ins are missing, videos played from the file, the fallback for a clip the
// engine cannot play, the keys around a video, Shift+Enter, a Live Photo, and covers on the folders'
// page. The clips, the HEIC photo and their stand-ins are made here with ffmpeg and libvips.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, rmSync } from 'node:fs';
import { pathToFileURL } from 'node:url';
import { before, describe, test } from 'node:test';

import { browserForTests, engineName, join, makePage, makePicture } from './harness.mjs';

const galleryWriter = process.env.TAVO_GALLERY_PAGE_WRITER;
const foldersWriter = process.env.TAVO_FOLDERS_PAGE_WRITER;
if (!galleryWriter || !foldersWriter) throw new Error('TAVO_GALLERY_PAGE_WRITER and TAVO_FOLDERS_PAGE_WRITER must name the tests\' page writers (CTest sets them)');

const { page, folder } = browserForTests();

const quiet = { stdio: 'ignore' };
const ffmpeg = (...args) => execFileSync('ffmpeg', ['-loglevel', 'error', '-y', ...args], quiet);
const testsrc = (seconds) => ['-f', 'lavfi', '-i', `testsrc=size=640x360:rate=25:duration=${seconds}`];
const h264 = (file, seconds = 4) => ffmpeg(...testsrc(seconds), '-c:v', 'libx264', '-pix_fmt', 'yuv420p', file);
// HEVC tagged as a phone writes it, with sound, which an engine without an HEVC decoder may play alone.
const hevc = (file) =>
  ffmpeg(...testsrc(2), '-f', 'lavfi', '-i', 'sine=frequency=440:duration=2', '-c:v', 'libx265', '-x265-params', 'log-level=error',
    '-tag:v', 'hvc1', '-pix_fmt', 'yuv420p', '-c:a', 'aac', '-shortest', file);
// The stand-ins as the thumbnail run names them: "_t" before the original's extension and ".jpg" after.
const standIn = (name, marker) => name.replace(/\.(?=[^.]*$)/, `${marker}.`) + '.jpg';
// A poster as the thumbnail run sizes it (192 pixels high, the clips' aspect), in one colour that no
// frame of the clips has, so that a screenshot tells the poster from the clip's own frame.
const posterColour = '#8040c0';
const poster = (dir, name) =>
  ffmpeg('-f', 'lavfi', '-i', `color=c=${posterColour.replace('#', '0x')}:size=342x192`, '-frames:v', '1', join(dir, standIn(name, '_t')));
// One of the colour bars of the clips' frames (ffmpeg's testsrc), which covers about a fifth of the middle.
const frameColour = '#ffff00';

// A name as the page addresses it: every byte but - . _ ~ and letters and digits as %XX.
const encode = (name) =>
  [...Buffer.from(name)].map((b) => (/[-._~A-Za-z0-9]/.test(String.fromCharCode(b)) ? String.fromCharCode(b) : `%${b.toString(16).toUpperCase().padStart(2, '0')}`)).join('');

const texts = {
  english: { noPreview: 'No preview yet: make the gallery page with thumbnails to see it.', cannotPlay: 'This browser cannot play this video.', open: 'Open the original file' },
  german: { noPreview: 'Noch keine Vorschau: Galerieseite mit Thumbnails erstellen, um sie zu sehen.', cannotPlay: 'Dieser Browser kann dieses Video nicht abspielen.', open: 'Originaldatei öffnen' },
};

const activeName = () => page.run(() => (document.activeElement.tagName === 'IMG' ? document.activeElement.alt : document.activeElement.id));
const focusEntry = (name) => page.run((n) => [...document.images].find((img) => img.alt === n).focus(), name);
const zoomLayer = () =>
  page.run(() => {
    const inner = document.getElementById('zoom_innen');
    const video = inner.querySelector('video');
    const message = inner.querySelector('.meldung');
    return {
      open: document.getElementById('zoom').style.display === 'block',
      title: inner.title,
      image: inner.style.backgroundImage,
      video: video && { src: video.src, poster: video.poster, controls: video.controls, shown: video.style.display !== 'none' },
      message: message && { text: message.firstChild.textContent, link: message.querySelector('a').href },
    };
  });
// Starts the layer's video without sound from the script, which every engine allows, and waits until
// its time runs; a busy machine may take long to decode the first frames.
const playMuted = () =>
  page.run(() => {
    const v = document.querySelector('#zoom video');
    v.muted = true;
    v.play().catch(() => {});
    return true;
  });
// With again, a video that a script started and that stopped at once is started again: WebKitGTK
// on a busy machine now and then paused a muted clip a few milliseconds in, which is its media
// back end's doing, not the page's.
const waitPlaying = ({ again = false, past = 0.3 } = {}) =>
  page
    .waitFor(([again, past]) => {
      const v = document.querySelector('#zoom video');
      if (again && v && v.paused && !v.ended) v.play().catch(() => {});
      return !!v && !v.paused && v.currentTime > past;
    }, [again, past], 90_000)
    .catch(async (e) => {
      const state = await page.run(() => {
        const v = document.querySelector('#zoom video');
        return v && { readyState: v.readyState, networkState: v.networkState, error: v.error?.code, paused: v.paused, time: v.currentTime };
      });
      throw new Error(`${e.message}; the video: ${JSON.stringify(state)}`);
    });
// A screenshot once the zoom layer's fade-in has ended and the page has painted twice since the
// last change (WebKit paints late).
const settledScreenshot = async (file) => {
  await page.waitFor(() => document.getAnimations().every((a) => a.playState !== 'running'), null, 30_000);
  await page.run(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve(true)))));
  await page.screenshot(file);
};
const screenshot = async (name) => {
  if (process.env.TAVO_SCREENSHOT_DIR) await settledScreenshot(join(process.env.TAVO_SCREENSHOT_DIR, `media-${name}-${engineName}.png`));
};
// How much of the middle of the element's box (half its width and half its height) shows each colour
// on the screen, as shares of 0 to 1. Screenshots are taken until enough tells that what was waited
// for is painted, or for 30 s.
const coloursOnScreen = async (selector, colours, enough) => {
  const [x, y, w, h] = await page.run((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return [r.left + r.width / 4, r.top + r.height / 4, r.width / 2, r.height / 2].map(Math.round);
  }, selector);
  const file = join(folder(), 'shot.png');
  const share = (colour) =>
    Number(execFileSync('/usr/bin/convert', [file, '-crop', `${w}x${h}+${x}+${y}`, '+repage', '-fuzz', '15%', '-fill', 'black',
      '+opaque', colour, '-fill', 'white', '-opaque', colour, '-format', '%[fx:mean]', 'info:']));
  const deadline = Date.now() + 30_000;
  for (;;) {
    await settledScreenshot(file);
    const shares = Object.fromEntries(colours.map((colour) => [colour, share(colour)]));
    if (enough(shares) || Date.now() > deadline) return shares;
  }
};

describe('a phone folder made into a page by tavo', () => {
  let dir, address;
  const clip = 'Meer #1 50%.mp4'; // H.264, with its poster
  const bare = 'Ohne Vorschau.mov'; // H.264, without a poster
  const phoneClip = 'Rom (HEVC).mov'; // HEVC with sound, with its poster
  // In page order: the pictures, then the phone's files in one name order.
  const names = ['Strand.jpg', 'IMG_0001.HEIC', 'IMG_0002.heic', clip, bare, phoneClip];
  const addressOf = (name) => new URL(encode(name), address).href;
  const windowsPath = (name) => `\u{1F4CB}\n${join(dir, name).slice(1).replaceAll('/', '\\')}`;

  before(async () => {
    dir = folder();
    makePicture(dir, 'Strand.jpg');
    h264(join(dir, clip));
    poster(dir, clip);
    copyFileSync(join(dir, clip), join(dir, bare));
    hevc(join(dir, phoneClip));
    poster(dir, phoneClip);
    // A small HEIC with its thumbnail and display copy; a copy of it without them.
    ffmpeg('-f', 'lavfi', '-i', 'testsrc=size=480x360', '-frames:v', '1', join(dir, 'source.png'));
    execFileSync('vips', ['heifsave', join(dir, 'source.png'), join(dir, 'IMG_0001.HEIC'), '--Q', '50'], quiet);
    execFileSync('vips', ['thumbnail', join(dir, 'IMG_0001.HEIC'), join(dir, standIn('IMG_0001.HEIC', '_t')), '256', '--height', '192'], quiet);
    execFileSync('vips', ['copy', join(dir, 'IMG_0001.HEIC'), join(dir, standIn('IMG_0001.HEIC', '_w'))], quiet);
    copyFileSync(join(dir, 'IMG_0001.HEIC'), join(dir, 'IMG_0002.heic'));
    rmSync(join(dir, 'source.png'));
    makePage(dir, { german: true, as: 'seite.html' });
    address = makePage(dir);
    await page.open(address);
  });

  test('lists every file with its stand-in, a tile with the hint where none exists, and badges on the videos', async () => {
    const shown = await page.run(() =>
      [...document.images].map((img) => {
        const tile = img.parentNode.querySelector('.kachel');
        return {
          name: img.alt,
          src: img.src.startsWith('data:') ? 'tile' : img.src,
          // WebKit gives the tile's drawing the size it is shown at as its natural size.
          height: img.src.startsWith('data:') ? img.naturalHeight > 0 : img.naturalHeight,
          tile: tile && [...tile.children].map((line) => line.textContent),
          badge: img.parentNode.querySelector('.badge')?.textContent ?? null,
        };
      }),
    );
    const video = '\u25B6\uFE0E';
    assert.deepEqual(shown, [
      { name: 'Strand.jpg', src: addressOf('Strand.jpg'), height: 6, tile: null, badge: null },
      { name: 'IMG_0001.HEIC', src: addressOf('IMG_0001_t.HEIC.jpg'), height: 192, tile: null, badge: null },
      { name: 'IMG_0002.heic', src: 'tile', height: true, tile: ['IMG_0002.heic', texts.english.noPreview], badge: null },
      { name: clip, src: addressOf(standIn(clip, '_t')), height: 192, tile: null, badge: video },
      { name: bare, src: 'tile', height: true, tile: [bare, texts.english.noPreview], badge: video },
      { name: phoneClip, src: addressOf(standIn(phoneClip, '_t')), height: 192, tile: null, badge: video },
    ]);
    assert.equal(await page.run(() => document.querySelector('h1').textContent), ' 6 Images');
    const options = await page.run(() => [...document.querySelectorAll('#suchliste option')].map((o) => o.value));
    assert.deepEqual(options, names);
    // Missing stand-ins are no missing pictures; nor is a picture without its thumbnail.
    assert.equal(await page.run(() => errorCount), 0);
    assert.deepEqual(await page.alerts(), []);
    assert.deepEqual(await page.errors(), []);
    await screenshot('grid');
  });

  test('the zoom layer shows a HEIC\'s display copy over its thumbnail, and the hint where it has none', async () => {
    await focusEntry('IMG_0001.HEIC');
    await page.press('Enter');
    const heic = await zoomLayer();
    assert.equal(heic.image, `url("${addressOf('IMG_0001_w.HEIC.jpg')}"), url("${addressOf('IMG_0001_t.HEIC.jpg')}")`);
    assert.deepEqual([heic.open, heic.title, heic.video, heic.message], [true, 'IMG_0001.HEIC', null, null]);
    await page.press('ArrowRight');
    await page.waitFor(() => !!document.querySelector('#zoom .meldung'));
    const bareHeic = await zoomLayer();
    assert.equal(bareHeic.title, 'IMG_0002.heic');
    assert.deepEqual(bareHeic.message, { text: texts.english.noPreview, link: addressOf('IMG_0002.heic') });
    await page.press('Escape');
  });

  // The layer's video, decoded and standing at the poster's time (1 s into the clip).
  // Until it is there, the video's state, which a timeout then names.
  const atPosterFrame = () =>
    page.waitFor(() => {
      const videos = document.querySelectorAll('#zoom video'), v = videos[0];
      return (v.videoWidth > 0 && v.readyState >= 2 && !v.seeking && Math.abs(v.currentTime - 1) < 0.05) ||
        JSON.stringify({ videos: videos.length, width: v.videoWidth, readyState: v.readyState, seeking: v.seeking, time: v.currentTime,
          duration: v.duration, paused: v.paused, played: v.played.length, error: v.error && v.error.code });
    }, null, 90_000);
  const playedFrom = () => page.run(() => document.querySelector('#zoom video').played.start(0));

  // The poster is a 192-pixel thumbnail, which would be blurred over the window; the clip's own frame
  // is sharp. Its first play starts from the beginning, as one from the poster would, unless the user
  // chose a place on the controls before.
  test('shows the H.264 clip\'s own frame at the poster\'s time, not its poster, and plays it from the start', async () => {
    await focusEntry(clip);
    await page.press('Enter');
    assert.deepEqual((await zoomLayer()).video, { src: addressOf(clip), poster: '', controls: true, shown: true });
    await atPosterFrame();
    const shown = await coloursOnScreen('#zoom video', [frameColour, posterColour], (shares) => shares[frameColour] > 0.1);
    await screenshot('zoom-frame');
    assert.ok(shown[frameColour] > 0.1 && shown[posterColour] < 0.02, `the clip's frame shows: ${JSON.stringify(shown)}`);
    assert.deepEqual([(await zoomLayer()).image, await page.run(() => document.querySelector('#zoom video').paused)], ['none', true]);
    await playMuted();
    await waitPlaying({ again: true });
    assert.ok((await playedFrom()) < 0.5, 'the first play starts from the beginning');
    const layer = await zoomLayer();
    assert.equal(layer.message, null);
    assert.equal(layer.image, 'none');
    await page.run(() => document.querySelector('#zoom video').pause());
    await screenshot('zoom-video');
    await page.press('Escape');

    await focusEntry(clip);
    await page.press('Enter');
    await atPosterFrame();
    await page.run(() => (document.querySelector('#zoom video').currentTime = 2.5));
    await playMuted();
    await waitPlaying({ again: true, past: 2.7 });
    assert.ok((await playedFrom()) > 2.4, 'a place chosen before the first play is where it plays from');
    await page.press('Escape');
  });

  test('a clip without a poster plays too, from the first frame', async () => {
    await focusEntry(bare);
    await page.press('Enter');
    assert.deepEqual((await zoomLayer()).video, { src: addressOf(bare), poster: '', controls: true, shown: true });
    await playMuted();
    await waitPlaying({ again: true });
    await page.press('Escape');
  });

  test('Space plays and pauses the video in the layer', async () => {
    await focusEntry(clip);
    await page.press('Enter');
    await page.press('space');
    await waitPlaying();
    await page.press('space');
    await page.waitFor(() => document.querySelector('#zoom video').paused);
    const at = await page.run(() => document.querySelector('#zoom video').currentTime);
    await page.press('space');
    await page.waitFor((at) => document.querySelector('#zoom video').currentTime > at + 0.2, at, 90_000);
    assert.equal((await zoomLayer()).open, true);
    await page.press('Escape');
  });

  // Each way out of the layer or on to another entry stops the video and takes it out of the page.
  const ways = [
    ['ArrowRight', () => page.press('ArrowRight'), { open: true, title: bare }],
    ['ArrowLeft', () => page.press('ArrowLeft'), { open: true, title: 'IMG_0002.heic' }],
    ['Home', () => page.press('Home'), { open: true, title: 'Strand.jpg' }],
    ['End', () => page.press('End'), { open: true, title: phoneClip }],
    ['Escape', () => page.press('Escape'), { open: false, title: clip }],
    ['a click beside the video', () => page.click('#zoom_innen', { at: [0.5, 0.03] }), { open: false, title: clip }],
    ['the close control', () => page.click('#zoom a.zu'), { open: false, title: clip }],
  ];
  for (const [way, go, after] of ways) {
    test(`${way} stops a playing video`, async () => {
      await focusEntry(clip);
      await page.press('Enter');
      await playMuted();
      await waitPlaying({ again: true });
      await page.run(() => (window.leftVideo = document.querySelector('#zoom video')));
      await go();
      const left = await page.run(() => ({ paused: window.leftVideo.paused, inPage: document.contains(window.leftVideo) }));
      assert.deepEqual(left, { paused: true, inPage: false });
      const layer = await zoomLayer();
      assert.deepEqual({ open: layer.open, title: layer.title }, after);
      if (after.open) await page.press('Escape');
    });
  }

  test('a clip the engine cannot play keeps its poster, with a line and a link to the file', async (t) => {
    await focusEntry(phoneClip);
    await page.press('Enter');
    await playMuted();
    // Either the engine plays it, or the page says that it cannot (at the latest after 15 s).
    await page.waitFor(() => {
      const v = document.querySelector('#zoom video');
      return !!document.querySelector('#zoom .meldung') || (!!v && v.currentTime > 0.3 && v.videoWidth > 0);
    }, null, 90_000);
    const layer = await zoomLayer();
    // Debian's Chromium has no HEVC decoder: there the fallback is always seen.
    if (!layer.message && engineName !== 'chromium') {
      await page.press('Escape');
      t.skip(`${engineName} plays HEVC: no fallback to see`);
      return;
    }
    assert.deepEqual(layer.message, { text: texts.english.cannotPlay, link: addressOf(phoneClip) });
    assert.equal(layer.video.shown, false);
    assert.equal(layer.image, `url("${addressOf(standIn(phoneClip, '_t'))}")`);
    const shown = await coloursOnScreen('#zoom_innen', [posterColour], (shares) => shares[posterColour] > 0.9);
    assert.ok(shown[posterColour] > 0.9, `the poster shows: ${JSON.stringify(shown)}`);
    await screenshot('zoom-fallback');
    // The link is no way out of the layer.
    await page.run(() => document.querySelector('#zoom .meldung').dispatchEvent(new MouseEvent('click', { bubbles: true })));
    assert.equal((await zoomLayer()).open, true);
    await page.press('Escape');
  });

  test('Shift+Enter copies the path of the file itself, never of a stand-in', async () => {
    const seen = [];
    for (const name of ['IMG_0001.HEIC', 'IMG_0002.heic', clip]) {
      await focusEntry(name);
      await page.press('Shift+Enter');
      seen.push(...(await page.alerts(1)));
    }
    // From the open layer as well.
    await focusEntry(phoneClip);
    await page.press('Enter');
    await page.press('Shift+Enter');
    seen.push(...(await page.alerts(1)));
    assert.deepEqual(seen, ['IMG_0001.HEIC', 'IMG_0002.heic', clip, phoneClip].map(windowsPath));
    assert.equal((await zoomLayer()).open, false);
    assert.equal(await activeName(), phoneClip);
  });

  test('speaks German on a page made in German', async () => {
    await page.open(new URL('seite.html', address).href);
    const tile = await page.run(() => document.querySelector('.kachel span').textContent);
    assert.equal(tile, texts.german.noPreview);
    await focusEntry('IMG_0002.heic');
    await page.press('Enter');
    await page.waitFor(() => !!document.querySelector('#zoom .meldung'));
    assert.deepEqual((await zoomLayer()).message, { text: texts.german.noPreview, link: addressOf('IMG_0002.heic') });
    await page.press('Escape');
  });
});

describe('a Live Photo', () => {
  let address;
  before(async () => {
    const dir = folder();
    makePicture(dir, 'IMG_0042.JPG', { color: 'orange', thumbnail: true });
    h264(join(dir, 'IMG_0042.MOV'), 3);
    makePicture(dir, 'Strand.jpg');
    const page = join(dir, 'live.html');
    execFileSync(galleryWriter, [page], { input: 'IMG_0042.JPG\tIMG_0042.MOV\nStrand.jpg\n' });
    address = pathToFileURL(page).href;
  });

  // Records how far any clip that the layer plays has come, since a short clip is gone once it ends.
  const watchClips = () =>
    page.run(() => {
      window.clipTime = 0;
      new MutationObserver((records) => {
        for (const r of records)
          for (const node of r.addedNodes)
            if (node.tagName === 'VIDEO') node.addEventListener('timeupdate', () => (window.clipTime = Math.max(window.clipTime, node.currentTime)));
      }).observe(document.getElementById('zoom_innen'), { childList: true });
    });

  test('shows the photo with a badge, whose click plays the clip in place; Space plays it too', async () => {
    await page.open(address);
    assert.equal(await page.run(() => document.querySelector('.badge').textContent), 'LIVE');
    await focusEntry('IMG_0042.JPG');
    await page.press('Enter');
    const layer = await zoomLayer();
    assert.equal(layer.image, `url("${new URL('IMG_0042.JPG', address).href}")`);
    assert.equal(layer.video, null);
    await watchClips();
    await page.click('#zoom a.live');
    await page.waitFor(() => window.clipTime > 0.3, null, 90_000);
    assert.equal((await zoomLayer()).open, true);
    // At its end the clip goes and the photo is there again.
    await page.waitFor(() => !document.querySelector('#zoom video'), null, 90_000);
    assert.equal((await zoomLayer()).image, layer.image);

    await page.run(() => (window.clipTime = 0));
    await page.press('space');
    await page.waitFor(() => window.clipTime > 0.3, null, 90_000);
    await page.press('ArrowRight');
    assert.equal((await zoomLayer()).title, 'Strand.jpg');
    assert.equal(await page.run(() => document.querySelector('#zoom video')), null);
    await page.press('Escape');
    assert.deepEqual(await page.errors(), []);
  });
});

test('the folders\' page shows a HEIC\'s or a video\'s stand-in as the cover, and an empty one where it is missing', async () => {
  const top = folder();
  for (const name of ['a', 'b']) mkdirSync(join(top, name));
  ffmpeg('-f', 'lavfi', '-i', 'testsrc=size=320x240', '-frames:v', '1', join(top, 'a', standIn('IMG_1.HEIC', '_t')));
  const pageFile = join(top, '!folders.html');
  execFileSync(foldersWriter, [pageFile], { input: 'Fotos\n1\tIMG_1.HEIC\ta\n1\tclip #1.mov\tb\n' });
  await page.open(pathToFileURL(pageFile).href, { allLoad: false, ready: () => window.search instanceof HTMLInputElement });
  await page.waitFor(() => !!document.querySelector('a[href^="b/"] span.cover') && document.querySelector('a[href^="a/"] img').complete);
  const covers = await page.run(() =>
    [...document.querySelectorAll('.folder')].map((a) => {
      const cover = a.querySelector('.cover');
      return [cover.tagName, cover.tagName === 'IMG' ? cover.naturalWidth : 0];
    }),
  );
  assert.deepEqual(covers, [['IMG', 320], ['SPAN', 0]]);
});
