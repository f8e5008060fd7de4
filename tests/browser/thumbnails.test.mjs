// A page of camera-sized photos whose thumbnails all exist reads only the thumbnails until a picture
// is zoomed. The page's file reads are counted by the kernel (inotify), the same way in every engine.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { linkSync, mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';

import { launch, makePage, removeFolder, sleep } from './harness.mjs';
import { cameraPhotos, photoCount } from './photos.mjs';

// About a thousand entries: the full pictures used to be requested in most opens of a page this
// long, and rarely in one of 40.
const entries = 1000;
const name = (i) => `Foto ${String(i).padStart(4, '0')}.jpg`;

let browser, page, dir, address;
before(async () => {
  const photos = await cameraPhotos();
  // Hard links cost no space; the folder lies beside the photos so that it can link to them.
  dir = mkdtempSync(join(photos, 'folder-'));
  for (let i = 0; i < entries; i++) {
    const photo = join(photos, `photo-${String(i % photoCount).padStart(2, '0')}.jpg`);
    linkSync(photo, join(dir, name(i)));
    linkSync(photo.replace(/\.jpg$/, '_t.jpg'), join(dir, name(i).replace(/\.jpg$/, '_t.jpg')));
  }
  address = makePage(dir);
  browser = await launch({ width: 1280, height: 800 });
  page = browser.page;
});
after(async () => {
  await browser?.close();
  if (dir) removeFolder(dir);
});

// Names of the folder's files that any process opens while the watch runs. The watch counts from the
// moment inotifywait says its watch is set up; stop() opens a marker file and waits for its event, so
// that every open before it has come through.
const marker = '.watch-marker';
async function watchOpens(folder) {
  writeFileSync(join(folder, marker), '');
  const watch = spawn('inotifywait', ['-m', '-e', 'open', '--format', '%f', folder], { stdio: ['ignore', 'pipe', 'pipe'] });
  const opened = new Set();
  let pending = '';
  watch.stdout.on('data', (chunk) => {
    const lines = (pending + chunk).split('\n');
    pending = lines.pop();
    for (const line of lines) if (line) opened.add(line);
  });
  await new Promise((resolve, reject) => {
    let said = '';
    watch.stderr.on('data', (chunk) => (said += chunk).includes('Watches established') && resolve());
    watch.on('exit', () => reject(new Error(`inotifywait ended: ${said}`)));
  });
  return {
    has: (file) => opened.has(file),
    async stop() {
      readFileSync(join(folder, marker));
      for (const end = Date.now() + 60_000; !opened.has(marker); await sleep(20))
        if (Date.now() > end) throw new Error('the watch did not report the marker');
      watch.kill();
      opened.delete(marker);
      return [...opened].sort();
    },
  };
}

const fullPictures = (files) => files.filter((f) => /^Foto \d{4}\.jpg$/.test(f));

test('the page points every picture at its full picture, so that it works without script', () => {
  const source = readFileSync(fileURLToPath(address), 'utf8');
  assert.equal(source.match(/src="Foto%20\d{4}\.jpg"/g).length, entries);
});

test('opening the page reads thumbnails only, each open; zooming reads the one full picture', async () => {
  for (let open = 1; open <= 3; open++) {
    const watch = await watchOpens(dir);
    await page.open(address, { allLoad: false });
    // The first screen settles: every picture in view has its thumbnail.
    await page.waitFor(
      () =>
        [...document.images]
          .filter((img) => img.getBoundingClientRect().top < innerHeight)
          .every((img) => img.complete && img.naturalHeight > 0 && img.src.includes('_t.')),
      null,
      60_000,
    );
    await sleep(1000);
    const opened = await watch.stop();
    assert.deepEqual(fullPictures(opened), [], `open ${open}`);
    // Later opens may take the thumbnails from the browser's cache.
    if (open === 1) assert.ok(opened.some((f) => f.endsWith('_t.jpg')), 'the first open read thumbnails');
  }

  const watch = await watchOpens(dir);
  await page.run(() => document.images[2].focus());
  await page.press('Enter');
  for (const end = Date.now() + 30_000; !watch.has(name(2)) && Date.now() < end; ) await sleep(100);
  assert.deepEqual(fullPictures(await watch.stop()), [name(2)]);
  assert.deepEqual(await page.alerts(), []);
});
