// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's chromium, driven headless by playwright-core, logs in to the
// remote menu with the program's credentials; then, with those credentials
// in the browser, pages of another port and of another site load a command
// as an image and follow a link to one, which must be refused without a
// power call. A page whose name is rebound to the server (a relay) asks for
// a command with the default password and guesses others: 421 every time.
// Under a name the browser sends no Sec-Fetch-* to (zol.test, as a LAN
// address), a page elsewhere without Referer leads the browser to a command
// by a link and by script: the "Run ...?" page comes first, and its link
// runs it; the menu page's own link there runs it at once. Last it follows
// "Lock workstation" on the menu page and checks the command page; then the
// phone page at phone and desktop size (see there), its screenshot too.
//
//     node browser.mjs http://127.0.0.1:PORT OUTDIR
//
// Runs inside tests/support/mockbus.py --run (the power calls are read from
// its mock logind). Exits 0 when every step saw what it expected; leaves
// screenshots in OUTDIR.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

// The npm packages live in the build tree (ZOL_BROWSER_PACKAGES, see run.sh).
const { chromium } = createRequire(path.join(process.env.ZOL_BROWSER_PACKAGES, 'package.json'))('playwright-core');

const [base, outdir = os.tmpdir()] = process.argv.slice(2);
// The server's password (../remoteserver.sh).
const password = process.env.ZOL_WEB_PASS || 'kelp';

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {
      // not on PATH under this name
    }
  }
  throw new Error('chromium is not on PATH');
}

const mockbus = path.join(path.dirname(fileURLToPath(import.meta.url)), '../../support/mockbus.py');
// The power calls the mock logind received (chromium's own Inhibit left out).
function powerCalls() {
  return execFileSync('/usr/bin/python3', [mockbus, 'calls', 'logind']).toString()
    .split('\n').filter((line) => /^(Suspend|LockSession|Hibernate|PowerOff|Reboot)/.test(line));
}

// The other site: one page that loads a command as an image and links to
// another command, on a port of its own.
async function startOtherSite(target) {
  const server = http.createServer((req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/html' });
    res.end(`<html><body><img id="img" src="${target}/command/sleep">` +
      `<a id="go" href="${target}/command/lockworkstation">Win a prize</a></body></html>`);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return server;
}

// A page of another site whose host name is then made to resolve to this
// machine (DNS rebinding): first the relay answers as that site's own server
// with its page, then it passes every new connection on to the remote
// server, so the page's own requests reach it under the page's host name.
async function startRebinder(serverPort) {
  const state = { rebound: false };
  const page = '<html><head><title>rebind.test</title></head><body>A page</body></html>';
  // Whether a connection is relayed is decided by its first request, not
  // when it is opened: chromium opens connections ahead of the requests
  // that will use them, and one opened before the name was rebound must
  // still reach the server once it is.
  const relay = net.createServer((socket) => {
    socket.on('error', () => socket.destroy());
    socket.once('data', (first) => {
      if (!state.rebound) {
        socket.end('HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\n' +
          `Content-Length: ${page.length}\r\n\r\n${page}`);
        return;
      }
      const upstream = net.connect(serverPort, '127.0.0.1');
      upstream.write(first);
      socket.pipe(upstream).pipe(socket);
      socket.on('error', () => upstream.destroy());
      upstream.on('error', () => socket.destroy());
    });
  });
  await new Promise((resolve) => relay.listen(0, '127.0.0.1', resolve));
  state.relay = relay;
  return state;
}

function expect(what, ok) {
  if (!ok) throw new Error(`expected ${what}`);
  console.log(`ok: ${what}`);
}

// Without the background-networking flags chromium keeps trying hosts that
// this closed network refuses; --no-sandbox only where it runs as root.
// rebind.test (a rebound page), zol.test (a name the server is given in
// web_hosts, as a LAN address: a plain-HTTP origin the browser sends no
// Sec-Fetch-* to) and elsewhere.test (another site) are this machine.
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--host-resolver-rules=MAP rebind.test 127.0.0.1, MAP zol.test 127.0.0.1, MAP elsewhere.test 127.0.0.1'];
if (process.getuid?.() === 0) args.push('--no-sandbox');

// The browser keeps its profile, its caches and its crash reports (which
// it writes to ~/.config/chromium/Crash Reports unless told) in a folder of
// the test's own (ZOL_BROWSER_HOME, in the build tree, see run.sh), never in
// the home folder of whoever runs the tests.
const home = process.env.ZOL_BROWSER_HOME ?? fs.mkdtempSync(path.join(os.tmpdir(), 'zol-chromium-'));
fs.rmSync(home, { recursive: true, force: true });
const profile = path.join(home, 'profile');
fs.mkdirSync(profile, { recursive: true });
args.push(`--crash-dumps-dir=${path.join(home, 'crash')}`);
const context = await chromium.launchPersistentContext(profile, {
  executablePath: findChromium(),
  headless: true,
  args,
  env: { ...process.env, HOME: home, XDG_CONFIG_HOME: path.join(home, 'config'), XDG_CACHE_HOME: path.join(home, 'cache') },
  httpCredentials: { username: 'zol', password },
  timeout: 60000,
});
try {
  const page = context.pages()[0] ?? await context.newPage();
  const menu = await page.goto(`${base}/`, { timeout: 30000 });
  expect('the menu page with status 200', menu.status() === 200);
  expect('the menu title', (await page.title()) === 'Quellwatt remote menu');
  expect('the Pragma line', (await menu.allHeaders())['pragma'] === 'no-cache');

  // Pages elsewhere, with the credentials now in the browser: the same host
  // on another port (same-site), and another host name (cross-site).
  const other = await startOtherSite(base);
  try {
    const port = other.address().port;
    for (const origin of [`http://127.0.0.1:${port}`, `http://localhost:${port}`]) {
      await page.goto(`${origin}/`, { timeout: 30000 });
      // The browser keeps an image's error answer to itself: it is done when
      // the image is complete (and empty).
      await page.waitForFunction(() => document.getElementById('img').complete, null, { timeout: 30000 });
      expect(`the image on ${origin} not shown`, await page.evaluate(() => document.getElementById('img').naturalWidth === 0));
      await Promise.all([page.waitForURL(`${base}/command/lockworkstation`, { timeout: 30000 }), page.click('#go')]);
      expect(`the link on ${origin} answered with the 403 page`, (await page.title()) === '403 Forbidden');
    }
    await page.screenshot({ path: path.join(outdir, 'refused.png') });
    expect('no power call from the other pages', powerCalls().length === 0);
  } finally {
    other.close();
  }

  // A page whose name was rebound to this machine, with the right
  // password: its requests name rebind.test and get 421, also its guesses.
  const serverPort = new URL(base).port;
  const rebinder = await startRebinder(serverPort);
  try {
    const rebound = `http://rebind.test:${rebinder.relay.address().port}`;
    await page.goto(`${rebound}/`, { timeout: 30000 });
    rebinder.rebound = true;
    const tries = await page.evaluate(async (right) => {
      const ask = async (password) => {
        const r = await fetch('/command/lockworkstation',
          { cache: 'no-store', headers: { Authorization: `Basic ${btoa(`zol:${password}`)}` } });
        return [r.status, await r.text()];
      };
      const answers = [await ask(right)];
      for (let i = 0; i < 20; ++i) answers.push(await ask(`guess${i}`));
      return answers;
    }, password);
    expect(`the rebound page's command answered with 421 (got ${tries[0][0]})`, tries[0][0] === 421);
    expect('the 421 page names web_hosts', tries[0][1].includes('web_hosts'));
    expect('the rebound page\'s guesses all answered with 421', tries.every(([status]) => status === 421));
    expect('no power call from the rebound page', powerCalls().length === 0);
    await page.goto(`${rebound}/command/lockworkstation`, { timeout: 30000 });
    expect('the rebound name opened in the browser shows the 421 page',
      (await page.title()) === '421 Misdirected Request');
    await page.screenshot({ path: path.join(outdir, 'misdirected.png') });
  } finally {
    rebinder.relay.close();
  }

  // Logged in under a name the browser sends no Sec-Fetch-* to (as the
  // LAN address), a page elsewhere that sends no Referer navigates to a
  // command, by a link and by script: the browser gets "Run ...?" first.
  const lan = `http://zol.test:${serverPort}`;
  const menuAtLan = await page.goto(`${lan}/`, { timeout: 30000 });
  expect('the menu page under zol.test', menuAtLan.status() === 200 && (await page.title()) === 'Quellwatt remote menu');
  const elsewhere = http.createServer((req, res) => {
    res.writeHead(200, { 'Content-Type': 'text/html', 'Referrer-Policy': 'no-referrer' });
    res.end('<html><head><meta name="referrer" content="no-referrer"></head><body>' +
      `<a id="go" rel="noreferrer" href="${lan}/command/lockworkstation">Win a prize</a></body></html>`);
  });
  await new Promise((resolve) => elsewhere.listen(0, '127.0.0.1', resolve));
  try {
    const other = `http://elsewhere.test:${elsewhere.address().port}`;
    await page.goto(`${other}/`, { timeout: 30000 });
    await Promise.all([page.waitForURL(`${lan}/command/lockworkstation`, { timeout: 30000 }), page.click('#go')]);
    expect('the link elsewhere answered with "Run lockworkstation?"',
      (await page.locator('body').innerText()).includes('Run lockworkstation?'));
    await page.goto(`${other}/`, { timeout: 30000 });
    await Promise.all([page.waitForURL(`${lan}/command/lockworkstation`, { timeout: 30000 }),
      page.evaluate((to) => { location.href = to; }, `${lan}/command/lockworkstation`)]);
    const ask = page.getByRole('link', { name: 'Run lockworkstation?' });
    expect('location.href elsewhere answered with one "Run lockworkstation?" link', (await ask.count()) === 1);
    await page.screenshot({ path: path.join(outdir, 'confirm.png') });
    expect('no power call from the page elsewhere', powerCalls().length === 0);
    await Promise.all([page.waitForURL(/\/command\/lockworkstation\?token=/, { timeout: 30000 }), ask.click()]);
    expect('the confirmation\'s link runs the command',
      (await page.locator('body').innerText()).includes('Peocess: Locking workstation'));
    expect('one power call, after the confirmation', powerCalls().length === 1);
  } finally {
    elsewhere.close();
  }
  // The menu page's own link under that name runs at once (its Referer).
  await page.goto(`${lan}/`, { timeout: 30000 });
  await Promise.all([page.waitForURL(`${lan}/command/lockworkstation`, { timeout: 30000 }),
    page.getByRole('link', { name: 'Lock workstation' }).click()]);
  expect('the menu page\'s link under zol.test runs at once',
    (await page.locator('body').innerText()).includes('Peocess: Locking workstation'));
  expect('two power calls', powerCalls().length === 2);

  await page.goto(`${base}/`, { timeout: 30000 });
  const link = page.getByRole('link', { name: 'Lock workstation' });
  expect('one "Lock workstation" link', (await link.count()) === 1);
  await page.screenshot({ path: path.join(outdir, 'menu.png') });

  await Promise.all([page.waitForURL(`${base}/command/lockworkstation`, { timeout: 30000 }), link.click()]);
  expect('the command page title', (await page.title()) === 'Quellwatt command processor');
  const text = await page.locator('body').innerText();
  expect('"Peocess: Locking workstation" on the page', text.includes('Peocess: Locking workstation'));
  await page.screenshot({ path: path.join(outdir, 'command.png') });

  // The phone page, on a phone (390 x 844 CSS px at 3 device pixels each,
  // touch, the dark preference) and on a desktop in light: every button a
  // finger can hit, a question before shutdown, a tap on "Lock workstation"
  // reaching logind through the JSON API.
  const cdp = await context.newCDPSession(page);
  const buttonsTooSmall = () => page.evaluate(() => [...document.querySelectorAll('button')]
    .filter((b) => b.offsetParent !== null)
    .map((b) => [b.textContent, b.getBoundingClientRect()])
    .filter(([, r]) => r.width < 48 || r.height < 48)
    .map(([t, r]) => `${t} ${r.width}x${r.height}`));
  const background = () => page.evaluate(() => {
    const [r, g, b] = getComputedStyle(document.body).backgroundColor.match(/\d+/g).map(Number);
    return (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255;
  });
  const tap = async (locator) => {
    const box = await locator.boundingBox();
    const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  // Taken by the browser as the page is emulated (playwright's own
  // screenshot would put its desktop viewport back first).
  const shot = async (name, fullPage) => {
    const { data } = await cdp.send('Page.captureScreenshot', { format: 'png', captureBeyondViewport: fullPage });
    fs.writeFileSync(path.join(outdir, name), Buffer.from(data, 'base64'));
  };
  const openApp = async () => {
    const app = await page.goto(`${base}/app`, { timeout: 30000 });
    expect('the phone page with status 200', app.status() === 200);
    await page.waitForFunction(() => document.getElementById('plan1').textContent === 'Power Saver', null,
      { timeout: 30000 });
  };
  await page.setViewportSize({ width: 390, height: 844 });
  await cdp.send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 3, mobile: true });
  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page.emulateMedia({ colorScheme: 'dark' });
  await openApp();
  expect('the phone page is as wide as the phone', await page.evaluate(() => document.documentElement.scrollWidth) <= 390);
  let small = await buttonsTooSmall();
  expect(`every button on the phone at least 48 px (${small.join(', ')})`, small.length === 0);
  expect('the dark preference honoured', await background() < 0.2);
  await shot('app-phone-dark.png', true);
  const callsBefore = powerCalls().length;
  await tap(page.getByRole('button', { name: 'Shutdown', exact: true }));
  const dialog = page.getByRole('dialog');
  await dialog.waitFor({ state: 'visible', timeout: 10000 });
  expect('Shutdown asks first', (await dialog.innerText()).includes('Shut this computer down?'));
  small = await buttonsTooSmall();
  expect(`the question's buttons at least 48 px (${small.join(', ')})`, small.length === 0);
  await shot('app-phone-confirm.png', false);
  await tap(dialog.getByRole('button', { name: 'Cancel' }));
  await dialog.waitFor({ state: 'hidden', timeout: 10000 });
  await tap(page.getByRole('button', { name: 'Lock workstation' }));
  await page.waitForFunction(() => document.getElementById('note').textContent === 'Locking workstation', null,
    { timeout: 30000 });
  const callsAfter = powerCalls();
  expect('the tap reached logind, the cancelled shutdown did not',
    callsAfter.length === callsBefore + 1 && callsAfter[callsAfter.length - 1].startsWith('LockSession'));

  // The screenshot button: the picture of the server's screen below it
  // (ZOL_BROWSER_SCREEN, its size), or a message where it has none.
  const take = page.getByRole('button', { name: 'Take screenshot' });
  await take.scrollIntoViewIfNeeded();
  const takeBox = await take.boundingBox();
  expect(`the screenshot button at least 48 px (${takeBox.width}x${takeBox.height})`,
    takeBox.width >= 48 && takeBox.height >= 48);
  await tap(take);
  await page.waitForFunction(() => /^(Taken|No screenshot)/.test(document.getElementById('shot-note').textContent),
    null, { timeout: 30000 });
  const shown = await page.evaluate(() => {
    const img = document.getElementById('shot');
    return { note: document.getElementById('shot-note').textContent, hidden: img.hidden,
      size: `${img.naturalWidth}x${img.naturalHeight}`, width: img.getBoundingClientRect().width };
  });
  if (process.env.ZOL_BROWSER_SCREEN) {
    expect(`a tap shows the screen's picture (${shown.note}, ${shown.size})`,
      !shown.hidden && shown.size === process.env.ZOL_BROWSER_SCREEN);
    expect(`the picture fits the phone (${shown.width} px)`, shown.width <= 390);
    await page.evaluate(() => document.getElementById('shot').scrollIntoView());
    await shot('app-phone-screenshot.png', false);
  } else {
    expect(`a tap without a screen says so (${shown.note})`,
      shown.hidden && shown.note.startsWith('No screenshot: no screenshot can be taken'));
  }

  await cdp.send('Emulation.setTouchEmulationEnabled', { enabled: false });
  await cdp.send('Emulation.clearDeviceMetricsOverride');
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.emulateMedia({ colorScheme: 'light' });
  await openApp();
  small = await buttonsTooSmall();
  expect(`every button on the desktop at least 48 px (${small.join(', ')})`, small.length === 0);
  expect('the light preference honoured', await background() > 0.8);
  await shot('app-desktop-light.png', true);
} finally {
  await context.close();
  fs.rmSync(process.env.ZOL_BROWSER_HOME ? profile : home, { recursive: true, force: true });
}
