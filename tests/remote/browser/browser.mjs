// Debian's chromium, driven headless by playwright-core, logs in to the
// remote menu with the program's credentials; then, with those credentials
// in the browser, pages of another port and of another site load a command
// as an image and follow a link to one, which must be refused without a
// power call; last it follows "Lock workstation" on the menu page and checks
// the command page.
//
//     node browser.mjs http://127.0.0.1:PORT OUTDIR
//
// Runs inside tests/support/mockbus.py --run (the power calls are read from
// its mock logind). Exits 0 when every step saw what it expected; leaves
// screenshots in OUTDIR.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

// The npm packages live in the build tree (ZOL_BROWSER_PACKAGES, see run.sh).
const { chromium } = createRequire(path.join(process.env.ZOL_BROWSER_PACKAGES, 'package.json'))('playwright-core');

const [base, outdir = os.tmpdir()] = process.argv.slice(2);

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

function expect(what, ok) {
  if (!ok) throw new Error(`expected ${what}`);
  console.log(`ok: ${what}`);
}

// Without the background-networking flags chromium keeps trying hosts that
// this closed network refuses; --no-sandbox only where it runs as root.
const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];
if (process.getuid?.() === 0) args.push('--no-sandbox');

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zol-chromium-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: findChromium(),
  headless: true,
  args,
  httpCredentials: { username: 'zol', password: 'kelp' },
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

  await page.goto(`${base}/`, { timeout: 30000 });
  const link = page.getByRole('link', { name: 'Lock workstation' });
  expect('one "Lock workstation" link', (await link.count()) === 1);
  await page.screenshot({ path: path.join(outdir, 'menu.png') });

  await Promise.all([page.waitForURL(`${base}/command/lockworkstation`, { timeout: 30000 }), link.click()]);
  expect('the command page title', (await page.title()) === 'Quellwatt command processor');
  const text = await page.locator('body').innerText();
  expect('"Peocess: Locking workstation" on the page', text.includes('Peocess: Locking workstation'));
  await page.screenshot({ path: path.join(outdir, 'command.png') });
} finally {
  await context.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
