import { launchEngine } from './engines.mjs';
const name = process.argv[2];
const e = await launchEngine(name);
const p = e.page;
await p.open('file:///tmp/bx/miss/!pictures.html', { allLoad: false });
await new Promise((r) => setTimeout(r, 1500));
console.log(name, await p.alerts(), await p.run(() => [errorCount, [...document.images].map((i) => i.src.split('/').pop() + ':' + i.naturalWidth)]));
await e.close();
