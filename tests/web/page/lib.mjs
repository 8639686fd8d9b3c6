// What the page's browser tests share: Debian's chromium headless through
// puppeteer-core, the site served on 127.0.0.1 by the tests themselves, the
// native vedrik-render to compare with, and a skip (exit 77, with the reason)
// when the browser or the packages are missing.
//
// Environment: VEDRIK_SITE (the site folder), VEDRIK_NATIVE_RENDER (the
// native vedrik-render), VEDRIK_SERVE (scripts/web-serve.py), VEDRIK_PAGE_OUT
// (a folder for the files a test writes), VEDRIK_CHROMIUM (optional: the
// browser, else chromium on PATH), NODE_PATH (the npm ci folder's node_modules).
import { execFileSync, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

export const Width = 1200, Height = 675, ClientHeight = 705, StripHeight = 30;
export const Flavours = ['sse2', 'sse3', 'sse4.1'];
export const FlavourNames = { sse2: 'SSE2', sse3: 'SSE3', 'sse4.1': 'SSE4.1' };

export function skip(reason) {
  console.log('skip: ' + reason);
  process.exit(77);
}

export function need(name) {
  const value = process.env[name];
  if (!value) throw new Error(name + ' is not set');
  return value;
}

// The packages of the lock file, installed by the tests' set-up (npm ci).
export function requirePackage(name) {
  const require = createRequire(path.join(need('VEDRIK_PAGE_MODULES'), 'index.js'));
  try {
    return require(name);
  } catch (e) {
    skip(`the npm package ${name} is not installed in ${need('VEDRIK_PAGE_MODULES')} ` +
      '(the set-up runs npm ci there; it needs npm and the npm registry)');
  }
}

export function findChromium() {
  const given = process.env.VEDRIK_CHROMIUM;
  if (given) {
    if (fs.existsSync(given)) return given;
    skip(`VEDRIK_CHROMIUM names ${given}, which does not exist`);
  }
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      try {
        fs.accessSync(file, fs.constants.X_OK);
        return file;
      } catch (e) { /* not here */ }
    }
  }
  skip('no chromium on PATH (scripts/install-deps.sh web installs it; VEDRIK_CHROMIUM names another)');
}

export function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const port = s.address().port;
      s.close(() => resolve(port));
    });
  });
}

async function waitForPort(port, child, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (child.exitCode !== null) throw new Error('the server ended with ' + child.exitCode);
    const open = await new Promise((resolve) => {
      const c = net.connect(port, '127.0.0.1', () => { c.end(); resolve(true); });
      c.on('error', () => resolve(false));
    });
    if (open) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`no server on port ${port} after ${seconds} s`);
}

// Serves the site: `isolated` with make web-serve's server and its headers,
// else with a plain server that sends none. Returns {url, stop()}.
export async function serve({ isolated = true } = {}) {
  const site = need('VEDRIK_SITE');
  if (!fs.existsSync(path.join(site, 'index.html'))) throw new Error('no site in ' + site + ' (make web builds it)');
  const port = await freePort();
  const args = isolated ? [need('VEDRIK_SERVE'), site, '--port', String(port)]
    : ['-m', 'http.server', '--bind', '127.0.0.1', '--directory', site, String(port)];
  const child = spawn('python3', args, { stdio: ['ignore', 'ignore', 'pipe'] });
  let errors = '';
  child.stderr.on('data', (d) => { errors = (errors + d).slice(-2000); });
  try {
    await waitForPort(port, child, 20);
  } catch (e) {
    child.kill();
    throw new Error(e.message + ': ' + errors);
  }
  return {
    url: `http://127.0.0.1:${port}/`,
    stop() { child.kill(); },
  };
}

// Debian's chromium, headless, with a fresh profile that is removed at close.
export async function launch() {
  const puppeteer = requirePackage('puppeteer-core');
  const executablePath = findChromium();
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vedrik-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    // Canvas pixels shown as they are: no colour management on the screenshots.
    '--force-color-profile=srgb', '--hide-scrollbars'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  let browser;
  try {
    browser = await puppeteer.launch({ executablePath, headless: true, args, userDataDir: profile,
      defaultViewport: { width: 1280, height: 900, deviceScaleFactor: 1 }, timeout: 60000, protocolTimeout: 60000 });
  } catch (e) {
    fs.rmSync(profile, { recursive: true, force: true });
    throw e;
  }
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// Opens the page at `url` + `query`; resolves once the test bed runs (or the
// page has said why not). Console lines are kept in page.lines.
export async function openPage(browser, url, query = '') {
  const page = await browser.newPage();
  page.lines = [];
  page.on('console', (m) => page.lines.push(m.text()));
  page.on('pageerror', (e) => page.lines.push('page error: ' + e.message));
  await page.goto(url + query, { waitUntil: 'load' });
  await page.evaluate(() => window.vedrikPage.ready);
  await page.waitForFunction(() => {
    const s = window.vedrikPage.state();
    return !s || s.running || s.ended || s.box;
  }, { timeout: 60000 });
  return page;
}

// The page's state once every key given has had its turn.
export async function settled(page) {
  await page.evaluate(() => window.vedrikPage.settled());
  return page.evaluate(() => window.vedrikPage.state());
}

// Waits until the page has paused (a ?frames= page).
export async function pausedState(page) {
  await page.waitForFunction(() => window.vedrikPage.state().paused, { timeout: 60000 });
  return settled(page);
}

export async function press(page, key, times = 1) {
  for (let i = 0; i < times; ++i) {
    await page.keyboard.press(key);
    await settled(page);
  }
}

// The hashes of the engine's frame and depth in the page.
export function pageHashes(page) {
  return page.evaluate(async () => {
    const p = window.vedrikPage;
    return { frame: await p.hash(p.surface(false)), depth: await p.hash(p.surface(true)) };
  });
}

let outCount = 0;
// The native vedrik-render's frame and depth for `args`: their bytes and hashes.
export function nativeRender(args) {
  const out = path.join(need('VEDRIK_PAGE_OUT'), `native-${process.pid}-${outCount++}`);
  execFileSync(need('VEDRIK_NATIVE_RENDER'), [...args, '--raw', out + '.raw', '--depth', out + '.depth'],
    { stdio: ['ignore', 'pipe', 'pipe'] });
  const frame = fs.readFileSync(out + '.raw'), depth = fs.readFileSync(out + '.depth');
  fs.rmSync(out + '.raw');
  fs.rmSync(out + '.depth');
  const sha = (b) => createHash('sha256').update(b).digest('hex');
  return { frame, depth, hashes: { frame: sha(frame), depth: sha(depth) } };
}

export function samplePath() {
  return path.join(need('VEDRIK_SITE'), 'sample.3ds');
}

// A group of checks: each failure is printed and counted; the process ends
// with 1 when any failed.
export class Checks {
  constructor() { this.failed = 0; this.passed = 0; }
  ok(condition, what) {
    if (condition) {
      this.passed++;
    } else {
      this.failed++;
      console.log('FAILED: ' + what);
    }
    return condition;
  }
  same(got, expected, what) {
    const equal = JSON.stringify(got) === JSON.stringify(expected);
    return this.ok(equal, `${what}: got ${JSON.stringify(got)}, expected ${JSON.stringify(expected)}`);
  }
  finish() {
    console.log(`${this.passed} checks passed, ${this.failed} failed`);
    process.exit(this.failed ? 1 : 0);
  }
}

// Runs `body(checks)` with a server and a browser, stopping both however it ends.
export async function run(body, { isolated = true, native = true } = {}) {
  requirePackage('puppeteer-core');
  findChromium();
  if (native && !fs.existsSync(need('VEDRIK_NATIVE_RENDER')))
    skip(`no native vedrik-render at ${need('VEDRIK_NATIVE_RENDER')} to compare with (make build makes it)`);
  fs.mkdirSync(need('VEDRIK_PAGE_OUT'), { recursive: true });
  const checks = new Checks();
  const server = await serve({ isolated });
  let browser;
  try {
    browser = await launch();
    await body({ browser, url: server.url, checks });
  } catch (e) {
    checks.ok(false, 'the test stopped: ' + (e && e.stack ? e.stack : e));
  } finally {
    if (browser) await browser.close().catch(() => {});
    server.stop();
  }
  checks.finish();
}
