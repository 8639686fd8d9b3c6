// Without cross-origin isolation (a server that sends no isolation headers)
// the page runs the module without threads and says why, in its own line and
// in the numbers line's notice of ]; its frames are native's all the same.
// Opened from disk, the page says how to serve it.
import path from 'node:path';
import * as L from './lib.mjs';

await L.run(async ({ browser, url, checks }) => {
  let page = await L.openPage(browser, url, '?frames=3&threads=4');
  let state = await L.pausedState(page);
  checks.same([state.isolated, state.threads], [false, 1], 'not isolated: one thread, whatever ?threads= asks');
  checks.ok(state.status.includes('not cross-origin isolated'), 'the page says why: ' + state.status);
  await L.press(page, ']');
  checks.ok(page.lines.includes('one thread: the page is not cross-origin isolated'), '] says why: ' + page.lines);
  await L.press(page, 'Space', 6);
  await L.press(page, 'F6');
  const native = L.nativeRender(['--model', L.samplePath(), '--flavour', 'sse2', '--mode', '6', '--frames', '3']);
  checks.same(await L.pageHashes(page), native.hashes, 'the module without threads: SSE2, mode 6');
  await page.close();

  page = await browser.newPage();
  await page.goto('file://' + path.join(L.need('VEDRIK_SITE'), 'index.html'), { waitUntil: 'load' });
  await page.evaluate(() => window.vedrikPage.ready);
  const status = await page.$eval('#status', (s) => s.textContent);
  checks.ok(status.includes('opened from disk') && status.includes('make web-serve') &&
    status.includes('http://127.0.0.1:8642/'), 'file:// says how to serve the page: ' + status);
}, { isolated: false });
