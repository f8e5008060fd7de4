// What the page benchmarks measure in an engine's window (tests/browser/engines.mjs): the time to the
// first screen, a key, a search, the CPU of the idle page and the memory of the engine's processes, and
// how the tables show them.
import { readdirSync, readFileSync } from 'node:fs';

export const idleSeconds = 5;
export const keyRuns = 5;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The processes below the given roots, and the CPU seconds and proportional memory they hold.
export function processTree(roots) {
  const parents = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      parents.set(Number(entry), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {} // the process ended meanwhile
  }
  const tree = new Set(roots);
  for (let grew = true; grew; ) {
    grew = false;
    for (const [pid, parent] of parents) if (tree.has(parent) && !tree.has(pid)) tree.add(pid), (grew = true);
  }
  return [...tree];
}
const ticksPerSecond = 100;
export const cpuSeconds = (pids) =>
  pids.reduce((sum, pid) => {
    try {
      const fields = readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ');
      return sum + (Number(fields[11]) + Number(fields[12])) / ticksPerSecond;
    } catch {
      return sum;
    }
  }, 0);
export const pss = (pids) =>
  pids.reduce((sum, pid) => {
    try {
      return sum + Number(/Pss:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))[1]) * 1024;
    } catch {
      return sum;
    }
  }, 0);

// Times from a real key press to the first frame after the page has handled it, measured in the page
// from the event's own time stamp, so that the driver's round trips do not count.
export async function timedKey(page, key) {
  await page.run(() => {
    window.keyTimed = new Promise((resolve) =>
      document.addEventListener(
        'keydown',
        (e) => requestAnimationFrame(() => setTimeout(() => resolve(performance.now() - e.timeStamp), 0)),
        { capture: true, once: true },
      ),
    );
  });
  await page.press(key);
  return page.run(() => window.keyTimed);
}

export const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
// The smallest value of every measure over the rounds: noise only ever adds.
export const best = (results) =>
  Object.fromEntries(Object.keys(results[0]).map((k) => [k, Math.min(...results.map((r) => r[k]))]));

// The share of a core that the engine's processes use over the next seconds.
export async function cpuShare(engine, seconds) {
  const before = cpuSeconds(processTree(engine.processRoots));
  await sleep(seconds * 1000);
  return (cpuSeconds(processTree(engine.processRoots)) - before) / seconds;
}

// Waits until the engine has done what the load started, at most 30 s, then measures it idle. The
// engine counts as done after three quiet seconds in a row: WebKitGTK lays out a big page and decodes
// its pictures for some seconds after the load handler, and about a second after the first screen
// of any page, by name or by date, its compositor draws for three to four seconds at more than a
// core (the software renderer's threads), a burst that a single quiet second before it let into
// the idle measure.
export async function idleShare(engine) {
  for (let waited = 0, quiet = 0; waited < 30 && quiet < 3; waited++) quiet = (await cpuShare(engine, 1)) > 0.05 ? 0 : quiet + 1;
  return cpuShare(engine, idleSeconds);
}

// Opens the zoom layer of the named entry and says how many video elements the page held before
// and after: a video is loaded only once its layer opens.
export async function videosBeforeAndInZoom(page, entry) {
  const count = () => page.run(() => document.querySelectorAll('video').length);
  const before = await count();
  await page.run((n) => [...document.images].find((img) => img.alt === n).focus(), entry);
  await page.press('Enter');
  await page.waitFor(() => document.querySelector('#zoom video') !== null, null, 60_000);
  return { before, inZoom: await count() };
}

// True in the page once every picture of the first screen shows.
export const firstScreenShown = () =>
  [...document.images]
    .filter((img) => img.getBoundingClientRect().top < innerHeight)
    .every((img) => img.complete && img.naturalHeight > 0);

// settledIdle, where given, is true in the page once the work that the page does after its first
// screen has ended, so that the idle measure starts after it.
export async function measure(engine, address, { lastName, afterKeys, firstVideo = null, settledIdle = null }) {
  const { page } = engine;
  const start = Date.now();
  await page.open(address, { allLoad: false });
  await page.waitFor(firstScreenShown, null, 600_000);
  const settled = Date.now() - start;
  const load = await page.run(() => performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd);
  if (settledIdle) await page.waitFor(settledIdle, null, 600_000);
  const idle = await idleShare(engine);
  const memory = pss(processTree(engine.processRoots));

  await page.run(() => document.images[0].focus());
  const keys = [];
  for (let i = 0; i < keyRuns; i++) keys.push(await timedKey(page, 'ArrowRight'));
  if ((await page.run(() => document.activeElement.alt)) !== afterKeys) throw new Error('ArrowRight went astray');

  await page.fill('#search', lastName);
  await page.focus('#search');
  const search = await timedKey(page, 'Enter');
  if ((await page.run(() => document.activeElement.alt)) !== lastName) throw new Error('the search missed');
  if (firstVideo) {
    const { before, inZoom } = await videosBeforeAndInZoom(page, firstVideo);
    if (before !== 0 || inZoom !== 1) throw new Error(`${before} video elements before the zoom layer opened, ${inZoom} in it`);
  }
  return { load, settled, memory, idle, key: median(keys), search };
}

export const ms = (v) => `${Math.round(v).toLocaleString('en')} ms`;
export const mib = (v) => `${Math.round(v / 2 ** 20)} MiB`;
export const mb = (v) => `${(v / 1e6).toFixed(1)} MB`;
export const pct = (v) => `${(v * 100).toFixed(1)} %`;
export const ratio = (a, b) => (b > 0 ? `${(a / b).toFixed(b >= 0.001 ? 2 : 3)}` : '–');
