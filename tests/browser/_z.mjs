import { launchEngine } from './engines.mjs';
const name = process.argv[2];
const e = await launchEngine(name);
const p = e.page;
await p.open('file:///tmp/bx/long/!pictures.html', { allLoad: false });
for (const at of [[0.5, 0.5], [0.97, 0.5], [0.999, 0.5]]) {
  await p.focus('img[alt="p70.jpg"]');
  await p.press('Enter');
  await p.run(() => new Promise((r) => setTimeout(r, 600)));
  const before = await p.run(() => [scrollY, document.documentElement.scrollHeight, innerHeight, document.documentElement.clientWidth, innerWidth, document.getElementById('zoom').style.display, JSON.stringify(document.querySelector('#zoom a.zu').getBoundingClientRect())]);
  await p.click('#zoom a.zu', { at });
  const after = await p.run(() => [scrollY, document.getElementById('zoom').style.display]);
  console.log(name, at, JSON.stringify(before.slice(0,5)), JSON.stringify(after));
  await p.run(() => zeig_zu());
}
await p.screenshot('/tmp/bx/' + name + '-zoom.png');
await e.close();
