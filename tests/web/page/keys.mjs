// Real key presses in the page give the frames of vedrik-render's --keys and
// --script: Tab under a fixed seed (?seed=), F3, Space, F1, F2 and F4 on a
// page paused with its first frame (?frames=1), each redrawing it; `.` steps
// on. The page keeps the browser's own actions of its keys from happening;
// H lists the keys with the page's second keys; Esc ends the run.
import * as L from './lib.mjs';

const seed = '4321';
await L.run(async ({ browser, url, checks }) => {
  const page = await L.openPage(browser, url, `?frames=1&seed=${seed}`);
  await L.pausedState(page);
  // A listener after the page's own sees whether it kept the default action.
  await page.evaluate(() => {
    window.prevented = {};
    window.addEventListener('keydown', (e) => { window.prevented[e.key] = e.defaultPrevented; });
  });
  const native = (keys, script, frames) => L.nativeRender(['--model', L.samplePath(), '--seed', seed,
    '--keys', keys, ...(script ? ['--script', script] : []), '--frames', String(frames)]).hashes;

  const keys = ['tab', 'f3', ...Array(9).fill('space'), 'f1'];
  await L.press(page, 'Tab');
  await L.press(page, 'F3');
  await L.press(page, 'Space', 9);
  await L.press(page, 'F1');
  let state = await L.settled(page);
  checks.same([state.mode, state.counter, state.paused], [9, 0, true], 'mode 9, the first frame, paused');
  checks.same(await L.pageHashes(page), native(keys.join(' '), '', 1), 'Tab (seeded), F3, Space x 9, F1');
  // `.` draws the next frames, faded into by the trail.
  await L.press(page, '.', 2);
  checks.same(await L.pageHashes(page), native(keys.join(' '), '', 3), 'then . twice');
  // F2 redraws the third frame with the built-in object, F4 zooms out.
  await L.press(page, 'F2');
  checks.same(await L.pageHashes(page), native(keys.join(' '), '2 f2', 1), 'then F2');
  await L.press(page, 'F4');
  await L.press(page, 'Tab');
  checks.same(await L.pageHashes(page), native(keys.join(' '), '2 f2 f4 tab', 1), 'then F4 and Tab again');
  await L.press(page, 'F2');
  checks.same(await L.pageHashes(page), native(keys.join(' '), '2 f2 f4 tab f2', 1), 'F2 again: the sample');

  // F6 three times: the flavours round to SSE4.1 again, the same frame.
  await L.press(page, 'F6', 3);
  checks.same(await L.pageHashes(page), native(keys.join(' '), '2 f2 f4 tab f2', 1), 'F6 three times');
  const prevented = await page.evaluate(() => window.prevented);
  for (const key of ['Tab', 'F1', 'F2', 'F3', 'F4', 'F6', ' ', '.'])
    checks.same(prevented[key], true, `the browser's own action of ${JSON.stringify(key)} is kept from happening`);
  await L.press(page, 'F5');
  await L.press(page, 'F5');
  checks.same((await page.evaluate(() => window.prevented)).F5, true, 'F5 does not reload the page');

  // H: the list of keys, as the page has them, in a box Return closes.
  await L.press(page, 'h');
  state = await L.settled(page);
  checks.ok(state.box && state.box.title === 'Keys', 'H shows the list of keys: ' + JSON.stringify(state.box));
  if (state.box) {
    for (const line of ['  F6 F   next flavour', '  F12 S  save the frame as a PNG (the browser downloads it)',
      '  Space  next render mode', '  O      open another model (or drop a file on the page)'])
      checks.ok(state.box.text.includes(line), `the list of keys has "${line}":\n${state.box.text}`);
  }
  // Keys go to the box while it is open: F2 does nothing there.
  await L.press(page, 'F2');
  await L.press(page, 'Enter');
  state = await L.settled(page);
  checks.same(state.box, null, 'Return closes the box');
  checks.same(await L.pageHashes(page), native(keys.join(' '), '2 f2 f4 tab f2', 1), 'F2 went to the box');

  // P resumes the spin, P and . hold it again: the frame counter moved on.
  await L.press(page, 'p');
  await page.waitForFunction(() => window.vedrikPage.state().counter > 5, { timeout: 30000 });
  await L.press(page, '.');
  state = await L.pausedState(page);
  checks.ok(state.counter > 5, 'P resumed the spin: counter ' + state.counter);

  await L.press(page, 'Escape');
  state = await L.settled(page);
  checks.same([state.ended, state.running], [true, false], 'Esc ends the run');
  checks.ok(state.status.includes('exit code 0'), 'the page says the run ended: ' + state.status);
});
