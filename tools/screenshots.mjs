// Renders a gallery page in headless Chromium and saves two pictures of it: the grid, and the
// zoom layer open on one picture.
// Usage: node tools/screenshots.mjs PAGE_FILE OUT_FOLDER   (tools/screenshots.sh makes the page)
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

const require = createRequire(new URL('../tests/browser/package.json', import.meta.url));
const { chromium } = require('playwright-core');

const [pageFile, outFolder] = process.argv.slice(2);
if (!pageFile || !outFolder) throw new Error('usage: node tools/screenshots.mjs PAGE_FILE OUT_FOLDER');

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--hide-scrollbars'],
});
try {
  const page = await browser.newPage({ viewport: { width: 880, height: 390 } });
  await page.goto(pathToFileURL(resolve(pageFile)).href);
  await page.waitForFunction(() => [...document.images].every((img) => img.complete && img.naturalWidth > 0));
  await page.screenshot({ path: join(outFolder, 'gallery.png') });

  await page.setViewportSize({ width: 880, height: 520 });
  await page.click('img[alt="Hafen am Abend.jpeg"]');
  // The layer fades in over half a second; the full picture is its background.
  await page.waitForTimeout(800);
  await page.screenshot({ path: join(outFolder, 'zoom.png') });
} finally {
  await browser.close();
}
