import { launchEngine } from './engines.mjs';
const name = process.argv[2];
const e = await launchEngine(name);
const p = e.page;
await p.open('file:///tmp/bx/miss/!pictures.html', { allLoad: false });
await new Promise((r) => setTimeout(r, 500));
console.log(await p.run(() => { const img = document.images[1]; window.ev = []; img.addEventListener('error', () => ev.push('err ' + img.src.split('/').pop())); img.src = img.src; return new Promise((r) => setTimeout(() => r([ev, errorCount]), 1000)); }));
await e.close();
