// Runs one browser test file in one engine: node run.mjs ENGINE FILE. When a program or an npm
// module the file needs is missing it prints what and how to get it, and exits 77, which CTest
// counts as skipped.
import { spawn } from 'node:child_process';
import { accessSync, constants } from 'node:fs';
import { delimiter, join } from 'node:path';

const [engine, file] = process.argv.slice(2);

const isExecutable = (path) => {
  try {
    accessSync(path, constants.X_OK);
    return true;
  } catch {
    return false;
  }
};
// A program named by its path must be there; one named alone must be in a folder of PATH.
const installed = (program) =>
  program.includes('/') ? isExecutable(program) : (process.env.PATH ?? '').split(delimiter).some((folder) => isExecutable(join(folder || '.', program)));

// What every file needs, and what each engine and file needs besides.
const programs = [
  'Xvfb', 'xdotool', 'import', '/usr/bin/convert',
  ...({ chromium: ['/usr/bin/chromium'], firefox: ['/usr/bin/firefox-esr'], webkit: ['WebKitWebDriver'] }[engine] ?? []),
  ...(file.startsWith('thumbnails') ? ['inotifywait'] : []),
  // The media suite makes its clips and HEIC photos with these.
  ...(file.startsWith('media') ? ['ffmpeg', 'vips'] : []),
  ...(file.startsWith('timeline') ? ['ffmpeg'] : []),
];
const missing = programs.filter((program) => !installed(program));
for (const module of ['puppeteer-core', 'selenium-webdriver']) {
  try {
    await import(module);
  } catch {
    missing.push(`the npm module ${module} (npm ci in tests/browser)`);
  }
}
if (missing.length) {
  console.log(`skipped: missing ${missing.join(', ')}; tools/install-test-deps.sh installs them all`);
  process.exit(77);
}

// The test runner ends with this process: an interrupt or a time limit reaches it too.
const run = spawn(process.execPath, ['--test', '--test-timeout=300000', file], {
  stdio: 'inherit',
  env: { ...process.env, TAVO_ENGINE: engine },
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => run.kill(signal));
run.on('exit', (code) => process.exit(code ?? 1));
