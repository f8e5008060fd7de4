// The three browser engines behind one small interface: Chromium and Firefox through puppeteer-core
// (DevTools protocol and WebDriver BiDi), WebKitGTK's MiniBrowser through WebKitWebDriver (W3C
// WebDriver, spoken by selenium-webdriver). Every engine runs in a real window on a private virtual
// display, and keys and clicks are real X events from xdotool, so each engine handles them as it
// does a user's; the drivers only open pages, read the page's state and answer alerts.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { Builder, error as webdriverErrors } from 'selenium-webdriver';

export const engineNames = ['chromium', 'firefox', 'webkit'];

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Starts Xvfb on the first free display, which it reports itself, so parallel runs never collide.
// -noreset: a server that resets when its last client leaves refuses the clients that connect meanwhile.
async function startDisplay() {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1400x1000x24', '-nolisten', 'tcp', '-noreset'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  });
  const number = await new Promise((resolve, reject) => {
    let text = '';
    xvfb.stdio[3].on('data', (chunk) => {
      text += chunk;
      if (text.includes('\n')) resolve(text.trim());
    });
    xvfb.on('exit', () => reject(new Error('Xvfb did not start')));
  });
  return { display: `:${number}`, pid: xvfb.pid, stop: () => xvfb.kill() };
}

const freePort = () =>
  new Promise((resolve) => {
    const server = createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });

// Key names as the tests write them ("Shift+Tab", "Control+Alt+KeyF") in xdotool's X key names.
const xKeys = {
  Shift: 'shift', Control: 'ctrl', Alt: 'alt', Enter: 'Return', Escape: 'Escape', Tab: 'Tab',
  ArrowRight: 'Right', ArrowLeft: 'Left', ArrowUp: 'Up', ArrowDown: 'Down', Home: 'Home', End: 'End', PageUp: 'Prior', PageDown: 'Next',
};
const xKey = (combo) => combo.split('+').map((k) => xKeys[k] ?? (/^Key[A-Z]$/.test(k) ? k.slice(3).toLowerCase() : k)).join('+');

// What differs between the engines: starting one, running a script in its page, going to an
// address and answering alerts. Each returns { run(fn, ...args), goto(address), takeAlerts(),
// takeErrors() where the driver reports script errors, windowClass, pid, version(), close() }.
const drivers = {
  async chromium(display, profile) {
    return puppeteerDriver(display, {
      browser: 'chrome',
      executablePath: '/usr/bin/chromium',
      userDataDir: profile,
      // Keeps Chromium off the network, which this machine does not have, and out of first-run work.
      args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
        '--disable-component-update', '--disable-sync', '--window-position=0,0'],
    }, '^Chromium$');
  },
  async firefox(display, profile) {
    return puppeteerDriver(display, { browser: 'firefox', executablePath: '/usr/bin/firefox-esr', userDataDir: profile }, '^firefox-esr$');
  },
  async webkit(display) {
    const port = await freePort();
    const server = spawn('WebKitWebDriver', [`--port=${port}`], { env: { ...process.env, DISPLAY: display }, stdio: 'ignore' });
    const stopServer = () => server.kill();
    process.once('exit', stopServer);
    let driver;
    for (let tries = 0; !driver; tries++) {
      try {
        driver = await new Builder()
          .usingServer(`http://127.0.0.1:${port}`)
          // Without waiting for the load, WebKit's driver does not stall while a big page loads, and an
          // alert raised during the load does not deadlock the navigation; the harness waits for the
          // page's own signs of readiness instead. An alert that a command meets stays open for the
          // harness to read and accept.
          .withCapabilities({ browserName: 'MiniBrowser', pageLoadStrategy: 'none', unhandledPromptBehavior: 'ignore' })
          .build();
      } catch (e) {
        if (tries > 50) throw e;
        await sleep(100);
      }
    }
    const alerts = [];
    // Reads and accepts every open alert; one reader at a time, so that no alert is read twice.
    let answering = null;
    const answerAlerts = () =>
      (answering ??= (async () => {
        for (;;) {
          try {
            const open = await driver.switchTo().alert();
            alerts.push(await open.getText());
            await open.accept();
          } catch (e) {
            if (e instanceof webdriverErrors.NoSuchAlertError) return;
            throw e;
          }
        }
      })().finally(() => (answering = null)));
    // Runs one driver command. An alert that was open before it is answered and the command tried
    // again; one that opens while it waits (a key press still on its way opens it) would hold the
    // command for ever, so alerts are watched for until the command returns.
    const command = async (send) => {
      let waiting = true;
      const watch = (async () => {
        while (waiting) {
          await sleep(150);
          if (waiting) await answerAlerts();
        }
      })();
      try {
        for (;;) {
          try {
            return await send();
          } catch (e) {
            if (!(e instanceof webdriverErrors.UnexpectedAlertOpenError)) throw e;
            await answerAlerts();
          }
        }
      } finally {
        waiting = false;
        await watch;
      }
    };
    return {
      run: (fn, ...args) => command(() => driver.executeScript(`return (${fn}).apply(null, arguments)`, ...args)),
      goto: (address) => command(() => driver.get(address)),
      async takeAlerts() {
        await answerAlerts();
        return alerts.splice(0);
      },
      // WebKit's driver reports no script errors; the page records those after the load itself.
      errorsAfterLoad: true,
      windowClass: '^MiniBrowser$',
      version: async () => `MiniBrowser ${(await driver.getCapabilities()).get('browserVersion')}`,
      pid: server.pid,
      async close() {
        await driver.quit().catch(() => {});
        stopServer();
        process.off('exit', stopServer);
      },
    };
  },
};

async function puppeteerDriver(display, options, windowClass) {
  const browser = await puppeteer.launch({
    ...options,
    headless: false,
    defaultViewport: null,
    env: { ...process.env, DISPLAY: display },
    protocolTimeout: 600_000,
  });
  const [page] = await browser.pages();
  const alerts = [];
  const errors = [];
  page.on('dialog', (dialog) => {
    alerts.push(dialog.message());
    dialog.accept();
  });
  page.on('pageerror', (error) => errors.push(error));
  return {
    run: (fn, ...args) => page.evaluate(fn, ...args),
    goto: (address) => page.goto(address, { timeout: 600_000 }),
    takeAlerts: async () => alerts.splice(0),
    takeErrors: () => errors.splice(0),
    windowClass,
    pid: browser.process().pid,
    version: () => browser.version(),
    close: () => browser.close(),
  };
}

// One engine in one window on its own display. open(address) shows a page in that window and
// returns the page interface the tests use.
export async function launchEngine(name, { width = 1000, height = 700 } = {}) {
  const { display, pid: displayPid, stop } = await startDisplay();
  // A test run that dies leaves no display behind.
  process.once('exit', stop);
  const profile = mkdtempSync(join(tmpdir(), `tavo-${name}-profile-`));
  const driver = await drivers[name](display, profile);
  const xdotool = (...args) => execFileSync('xdotool', args, { env: { ...process.env, DISPLAY: display } }).toString().trim();
  const window = async () => {
    for (let tries = 0; ; tries++) {
      try {
        return xdotool('search', '--onlyvisible', '--class', driver.windowClass).split('\n')[0];
      } catch (e) {
        if (tries > 100) throw e;
        await sleep(100);
      }
    }
  };
  const windowId = await window();
  const run = driver.run;

  // Where the page's top left corner is on the screen, measured below with a real pointer move.
  let pageOrigin;
  const origin = async () => pageOrigin;

  const page = {
    engine: name,
    run,
    // Resolves once the load handler has run (ready tells, by default the gallery page's count) and,
    // unless told that some cannot, every picture has loaded.
    async open(address, { allLoad = true, ready = () => !!document.getElementById('menge')?.textContent } = {}) {
      await driver.takeAlerts();
      await driver.goto(address);
      await page.waitFor((address) => location.href === address && document.readyState !== 'loading', address, 600_000);
      await page.waitFor(ready, null, 600_000);
      if (driver.errorsAfterLoad) {
        await run(() => {
          window.recordedErrors = [];
          window.addEventListener('error', (e) => window.recordedErrors.push(String(e.error ?? e.message)));
        });
      }
      if (allLoad) await page.waitFor(() => [...document.images].every((img) => img.complete && img.naturalWidth > 0));
      return page;
    },
    // Polls fn in the page until it returns true. A page still on its way in may refuse scripts.
    async waitFor(fn, arg = null, timeout = 10_000) {
      for (const end = Date.now() + timeout; ; await sleep(50)) {
        const last = await run(fn, arg).catch((e) => e);
        if (last === true) return;
        if (Date.now() > end) throw new Error(`timed out waiting for ${fn}: ${last}`);
      }
    },
    // The alerts shown since the last call. With atLeast, waits (up to a minute) until that many have
    // come: a real key press reaches the page on a way of its own, on a busy machine after press().
    async alerts(atLeast = 0) {
      const seen = await driver.takeAlerts();
      for (const end = Date.now() + 60_000; seen.length < atLeast && Date.now() < end; await sleep(50))
        seen.push(...(await driver.takeAlerts()));
      return seen;
    },
    errors: async () => (driver.takeErrors ? driver.takeErrors().map(String) : run(() => window.recordedErrors.splice(0))),
    // A real key press in the browser's window, e.g. "Shift+Tab" or "Control+Alt+KeyF".
    // With opens, the key opens another page, whose scripts the caller waits for itself.
    async press(combo, { opens = false } = {}) {
      xdotool('windowfocus', '--sync', windowId, 'key', '--clearmodifiers', xKey(combo));
      if (!opens) await settle();
    },
    async type(text) {
      xdotool('windowfocus', '--sync', windowId, 'type', '--delay', '20', text);
      await settle();
    },
    // A real click on the element, at its centre or at a point given in fractions of its box.
    async click(selector, { at = [0.5, 0.5], opens = false } = {}) {
      const box = await run((s) => {
        const r = document.querySelector(s).getBoundingClientRect();
        return { left: r.left, top: r.top, width: r.width, height: r.height };
      }, selector);
      const { x, y } = await origin();
      const px = Math.round(x + box.left + Math.min(box.width * at[0], box.width - 1));
      const py = Math.round(y + box.top + Math.min(box.height * at[1], box.height - 1));
      // Without --sync: that waits for the pointer to move, forever when it stands there already.
      xdotool('mousemove', String(px), String(py), 'sleep', '0.05', 'click', '1');
      if (!opens) await settle();
    },
    focus: (selector) => run((s) => document.querySelector(s).focus(), selector),
    fill: (selector, value) => run((s, v) => (document.querySelector(s).value = v), selector, value),
    // Sizes the window so that the page gets width x height pixels.
    async resize(w, h) {
      for (let tries = 0; tries < 20; tries++) {
        const now = await run(() => [innerWidth, innerHeight, outerWidth, outerHeight]);
        if (now[0] === w && now[1] === h) return;
        xdotool('windowsize', '--sync', windowId, String(w + now[2] - now[0]), String(h + now[3] - now[1]));
        await sleep(200);
      }
      throw new Error(`the ${name} window does not take ${w} x ${h}`);
    },
    // The window as the user sees it, page area only.
    screenshot(file) {
      return run(() => [innerWidth, innerHeight]).then(async ([w, h]) => {
        const { x, y } = await origin();
        execFileSync('import', ['-window', 'root', '-crop', `${w}x${h}+${x}+${y}`, '+repage', file], {
          env: { ...process.env, DISPLAY: display },
        });
      });
    },
  };
  // Lets the page handle what the key or click started before the test reads its state.
  const settle = () => run(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));

  await page.resize(width, height);
  // Without a window manager a window gets the keyboard only once it was clicked; a click into an
  // empty page gives it to the browser before any gallery is shown.
  // The click also tells where the page lies on the screen: the event's screen and page positions
  // differ by it. The window's size says it only roughly (its bars and borders vary by engine).
  await driver.goto('about:blank');
  await run(() => {
    window.pointerSeen = new Promise((resolve) =>
      addEventListener('mousedown', (e) => resolve({ x: e.screenX - e.clientX, y: e.screenY - e.clientY }), { once: true }),
    );
  });
  const rough = await run(() => ({ x: screenX + outerWidth - innerWidth, y: screenY + outerHeight - innerHeight }));
  xdotool('mousemove', String(rough.x + 20), String(rough.y + 20), 'sleep', '0.05', 'click', '1');
  pageOrigin = await run(() => window.pointerSeen);
  return {
    name,
    page,
    // The processes that do the engine's work: the browser with all its children, and the display
    // server that receives what it paints.
    processRoots: [driver.pid, displayPid],
    version: driver.version,
    async close() {
      await driver.close().catch(() => {});
      stop();
      process.off('exit', stop);
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
