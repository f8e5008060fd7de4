import { launchEngine } from './engines.mjs';
const name = process.argv[2];
const e = await launchEngine(name);
const p = e.page;
await p.open('file:///tmp/bx/s/!pictures.html', { allLoad: false });
await new Promise((r) => setTimeout(r, 500));
 console.log(name, await p.run(() => [...document.images].map((i) => i.src.split('/').pop())));
await e.close();
