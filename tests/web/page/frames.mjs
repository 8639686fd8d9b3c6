// Every mode in every flavour of the page: the frame and depth the page's
// engine draws hash equal to the native vedrik-render's for the same state.
// The page starts in its best flavour, SSE4.1, and pauses with its third
// frame (?frames=3); real Space presses step through the thirteen modes,
// each redrawing that frame, and F6 goes on to the next flavour.
import * as L from './lib.mjs';

await L.run(async ({ browser, url, checks }) => {
  const page = await L.openPage(browser, url, '?frames=3');
  let state = await L.pausedState(page);
  checks.same(state.flavours, 'SSE2 SSE3 SSE4.1', 'the page\'s flavours');
  checks.same(await page.title(), 'Tessivar SSE4.1', 'the best flavour at start, in the title');
  checks.same(await page.$eval('#heading', (h) => h.textContent), 'Tessivar SSE4.1', 'the heading');
  checks.same(state.counter, 2, 'the frame counter of the paused frame');
  // F6 cycles SSE4.1, SSE2, SSE3 and back (F at the last).
  for (const flavour of ['sse4.1', 'sse2', 'sse3']) {
    const name = 'Tessivar ' + L.FlavourNames[flavour];
    checks.same(state.title, name, 'the title after F6');
    for (let mode = 0; mode < 13; ++mode) {
      if (mode > 0) state = await L.press(page, 'Space').then(() => L.settled(page));
      checks.same(state.mode, mode, `${flavour}: the mode after ${mode} Space presses`);
      const native = L.nativeRender(['--model', L.samplePath(), '--flavour', flavour, '--mode', String(mode),
        '--frames', '3']);
      checks.same(await L.pageHashes(page), native.hashes, `${flavour} mode ${mode}: frame and depth`);
    }
    await L.press(page, 'Space');
    // The page's second key for F6, which some browsers keep, at the last.
    await L.press(page, flavour === 'sse3' ? 'f' : 'F6');
    state = await L.settled(page);
    checks.same(state.mode, 0, `${flavour}: Space in mode 12 gives mode 0`);
  }
  checks.same(state.title, 'Tessivar SSE4.1', 'F6, F6 and F lead back to SSE4.1');
  checks.same(await page.title(), 'Tessivar SSE4.1', 'the document\'s title follows F6');
});
