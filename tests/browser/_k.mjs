import { launchEngine } from './engines.mjs';
for (const name of process.argv.slice(2)) {
  const t0 = Date.now();
  const e = await launchEngine(name);
  const p = e.page;
  console.log(name, 'launch', Date.now() - t0);
  await p.open('file:///tmp/bx/k.html', { allLoad: false });
  await p.focus('#a');
  await p.press('Shift+Tab');
  await p.focus('#a');
  await p.press('Enter');
  await p.press('ArrowRight');
  await p.press('Control+Alt+KeyF');
  console.log(await p.run(() => keys), await p.alerts());
  await p.click('#a');
  console.log(await p.run(() => document.activeElement.id));
  await e.close();
}
