// Camera-sized test photos: 40 JPEGs of 4000 x 3000 (about 2 MB each) with their "_t" thumbnails,
// made once with ImageMagick and kept in a cache folder (the build tree's test-photos, which CTest
// names in TAVO_PHOTO_CACHE), because making them takes about a minute.
import { execFile } from 'node:child_process';
import { existsSync, mkdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);
export const photoCount = 40;

// ImageMagick's default policy refuses pictures of this size; this one raises its limits.
const policy = `<policymap>
  <policy domain="resource" name="memory" value="2GiB"/>
  <policy domain="resource" name="map" value="4GiB"/>
  <policy domain="resource" name="area" value="128MP"/>
  <policy domain="resource" name="width" value="16KP"/>
  <policy domain="resource" name="height" value="16KP"/>
</policymap>
`;

// Returns the cache folder, holding photo-00.jpg ... photo-39.jpg and photo-00_t.jpg ... beside them.
export async function cameraPhotos(cache = process.env.TAVO_PHOTO_CACHE ?? join(tmpdir(), 'tavo-test-photos')) {
  const done = join(cache, 'complete');
  if (existsSync(done)) return cache;
  mkdirSync(cache, { recursive: true });
  writeFileSync(join(cache, 'policy.xml'), policy);
  const convert = (...args) => run('/usr/bin/convert', args, { env: { ...process.env, MAGICK_CONFIGURE_PATH: cache } });
  // One seeded fractal blended with a gradient looks and compresses like a photo; each photo is that
  // picture shifted and turned to another hue, so that no two files are the same.
  const base = join(cache, 'base.jpg');
  await convert('-seed', '7', '-size', '4000x3000', 'plasma:fractal', '(', '-size', '4000x3000', 'gradient:navy-orange', ')',
    '-compose', 'blend', '-define', 'compose:args=60', '-composite', '-quality', '95', base);
  const one = async (i) => {
    const photo = join(cache, `photo-${String(i).padStart(2, '0')}.jpg`);
    await convert(base, '-roll', `+${i * 97}+${i * 61}`, '-modulate', `100,100,${(i * 5) % 200}`, '-quality', '90', photo);
    await convert(photo, '-thumbnail', 'x192', '-quality', '80', photo.replace(/\.jpg$/, '_t.jpg'));
  };
  // Two at a time: the machine has two cores.
  for (let i = 0; i < photoCount; i += 2) await Promise.all([one(i), one(i + 1)]);
  writeFileSync(done, '');
  return cache;
}
