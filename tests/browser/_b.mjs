import { launchEngine } from './engines.mjs';
import { execFileSync } from 'node:child_process';
const name = process.argv[2];
const e = await launchEngine(name);
const p = e.page;
await p.open('file:///tmp/bx/s/!pictures.html');
await p.click('#search');
await p.type('hafen');
await p.press('Enter');
const r = await p.run(() => { const b = getSelection().getRangeAt(0).getBoundingClientRect(); return [b.left, b.top, b.width, b.height]; });
console.log(name, r, await p.run(() => String(getSelection())));
const colors = [];
for (let i = 0; i < 8; i++) {
  await p.screenshot(`/tmp/bx/${name}-b${i}.png`);
  const c = execFileSync('convert', [`/tmp/bx/${name}-b${i}.png`, '-crop', `${Math.round(r[2])}x${Math.round(r[3])}+${Math.round(r[0])}+${Math.round(r[1])}`, '-format', '%[fx:mean.r-mean.b]', 'info:']).toString().slice(0,5);
  colors.push(c);
  await new Promise((res) => setTimeout(res, 70));
}
console.log(colors.join(' '));
await e.close();
