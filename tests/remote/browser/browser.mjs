// Debian's chromium, driven headless by playwright-core, logs in to the
// remote menu with the program's credentials, follows "Lock workstation"
// and checks the command page.
//
//     node browser.mjs http://127.0.0.1:PORT OUTDIR
//
// Exits 0 when every step saw what it expected; leaves screenshots in OUTDIR.
import { chromium } from 'playwright-core';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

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
