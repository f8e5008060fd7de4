// Renders a gallery page in Chromium, Firefox and WebKitGTK (real windows on a virtual display) and
// saves two pictures from each: the grid, and the zoom layer open on one picture.
// Usage: node tools/screenshots.mjs PAGE_FILE OUT_FOLDER   (tools/screenshots.sh makes the page)
// Writes OUT_FOLDER/gallery-ENGINE.png and OUT_FOLDER/zoom-ENGINE.png.
import { join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';

import { engineNames, launchEngine } from '../tests/browser/engines.mjs';

const [pageFile, outFolder] = process.argv.slice(2);
if (!pageFile || !outFolder) throw new Error('usage: node tools/screenshots.mjs PAGE_FILE OUT_FOLDER');

for (const name of engineNames) {
  const engine = await launchEngine(name, { width: 880, height: 390 });
  try {
    const { page } = engine;
    await page.open(pathToFileURL(resolve(pageFile)).href);
    // Firefox paints the decoded pictures a moment after they count as loaded.
    await new Promise((done) => setTimeout(done, 1000));
    await page.screenshot(join(outFolder, `gallery-${name}.png`));

    await page.resize(880, 520);
    await page.click('img[alt="Hafen am Abend.jpeg"]');
    // The layer fades in over half a second; the full picture is its background.
    await new Promise((done) => setTimeout(done, 900));
    await page.screenshot(join(outFolder, `zoom-${name}.png`));
  } finally {
    await engine.close();
  }
}
