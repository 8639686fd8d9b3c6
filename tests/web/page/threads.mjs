// Threads in the cross-origin-isolated page (?threads=4, [ and ] after it)
// give the frames of native's one thread, in every mode and after keys.
import * as L from './lib.mjs';

await L.run(async ({ browser, url, checks }) => {
  const page = await L.openPage(browser, url, '?frames=3&threads=4&seed=7');
  let state = await L.pausedState(page);
  checks.same([state.isolated, state.threads], [true, 4], 'isolated, on four threads');
  await L.press(page, 'Tab');
  await L.press(page, 'F3', 6);
  for (let mode = 0; mode < 13; ++mode) {
    if (mode) await L.press(page, 'Space');
    if (mode === 7) {
      // Fewer threads mid-way: [ halves them.
      await L.press(page, '[');
      state = await L.settled(page);
      checks.same(state.threads, 2, 'threads after [');
    }
    const native = L.nativeRender(['--model', L.samplePath(), '--flavour', 'sse4.1', '--seed', '7', '--keys',
      'tab f3 f3 f3 f3 f3 f3', '--mode', String(mode), '--frames', '3', '--threads', '1']);
    checks.same(await L.pageHashes(page), native.hashes, `mode ${mode} at F3 x 6 on ${state.threads} threads`);
  }
  // ] doubles them (a page has at least four for each flavour); F6 keeps them.
  await L.press(page, ']');
  await L.press(page, 'F6');
  state = await L.settled(page);
  checks.same([state.title, state.threads], ['Tessivar SSE2', 4], '] then F6');
  // ] to the most threads the page has, then each flavour with them: every
  // flavour keeps its own workers, and the page has enough for all three.
  await L.press(page, ']', 5);
  await L.press(page, 'F6', 3);
  state = await L.settled(page);
  checks.same([state.title, state.running], ['Tessivar SSE2', true], '] x 5, F6 x 3: running on ' + state.threads);
  checks.ok(!page.lines.some((l) => /abort|cannot start/i.test(l)), 'no thread failed to start: ' + page.lines);
  const native = L.nativeRender(['--model', L.samplePath(), '--flavour', 'sse2', '--seed', '7', '--keys',
    'tab f3 f3 f3 f3 f3 f3', '--mode', '12', '--frames', '3']);
  checks.same(await L.pageHashes(page), native.hashes, `SSE2 mode 12 on ${state.threads} threads`);
});
