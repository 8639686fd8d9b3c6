// The page's speed in headless chromium (make bench-web, after the node
// part): per mode, ms per frame on one thread as the page's numbers line
// measures it (the mean draw time of the last 64 frames, one frame per
// animation frame), their median, and the median of 64 frames drawn back to
// back after 10 unmeasured ones, as the node benchmark draws them: between
// paced frames the page idles some 15 ms, and a frame after such a rest
// draws slower (caches and clock gone cold), which the node figure never
// sees. For the triangle modes at F3 x 6, the speed-up of four threads over
// one in the cross-origin-isolated page. Prints the table, writes it as CSV.
// Usage: node page_bench.mjs OUT.csv   (environment as the page's tests take
// it: VEDRIK_SITE, VEDRIK_SERVE, VEDRIK_PAGE_MODULES, VEDRIK_PAGE_OUT)
import fs from 'node:fs';
import * as L from '../../tests/web/page/lib.mjs';

const out = process.argv[2];
if (!out) {
  console.error('usage: node page_bench.mjs OUT.csv');
  process.exit(2);
}
const Names = ['Nodes of object', 'Flat Shading', 'Gouraud Shading', 'Spherical Environment Mapping',
  'Bump Mapping', 'Texture Maping', 'Gouraud Shading and Texture Mapping', 'Double Texture Mapping',
  'Bump and Texture Mapping Pararell', 'Gouraud Shaded Line', 'Flat Shading with Float zBuffer',
  'Textured Line - Env. Mapping', 'Textured Line'];
// The modes that draw triangles (the others draw dots or lines).
const TriangleModes = [1, 2, 3, 4, 5, 6, 7, 8, 10];
const Frames = 64;

// The mean draw time of the next 64 frames after a few to settle, in ms.
async function modeMs(page, checks) {
  return (await modeTimes(page, checks)).drawMs;
}

// The mean and median draw time of the next 64 paced frames after a few to
// settle, and the median of 64 frames drawn back to back after 10, in ms.
async function modeTimes(page, checks) {
  const start = (await L.settled(page)).counter;
  const past = (n) => page.waitForFunction((from, k) => ((window.vedrikPage.state().counter - from + 256) & 255) >= k,
    { timeout: 120000, polling: 50 }, start, n);
  await past(8 + Frames);
  const paced = await L.settled(page);
  const backToBack = await page.evaluate((n) => {
    const before = window.vedrikPage.state().counter;
    const times = window.vedrikPage.drawBackToBack(n);
    return { ...times, drawn: (window.vedrikPage.state().counter - before + 256) & 255 };
  }, 10 + Frames);
  // Each of those turns drew a frame (none waited, none was skipped).
  checks.same(backToBack.drawn, 10 + Frames, `mode ${paced.mode}: ${10 + Frames} frames drawn back to back`);
  return { drawMs: paced.drawMs, drawMedianMs: paced.drawMedianMs, backToBackMs: backToBack.drawMedianMs };
}

// Presses Space until the page shows `mode`.
async function toMode(page, mode) {
  while ((await L.settled(page)).mode !== mode) await L.press(page, 'Space');
}

await L.run(async ({ browser, url, checks }) => {
  const one = {}, oneMedian = {}, oneBackToBack = {}, zoomed1 = {}, zoomed4 = {};
  let page = await L.openPage(browser, url, '?threads=1');
  for (let mode = 0; mode < 13; ++mode) {
    await toMode(page, mode);
    const t = await modeTimes(page, checks);
    one[mode] = t.drawMs;
    oneMedian[mode] = t.drawMedianMs;
    oneBackToBack[mode] = t.backToBackMs;
  }
  await page.close();
  page = await L.openPage(browser, url, '?threads=4');
  const state = await L.settled(page);
  checks.same([state.isolated, state.threads], [true, 4], 'an isolated page on four threads');
  await L.press(page, 'F3', 6);
  for (const mode of TriangleModes) {
    await toMode(page, mode);
    zoomed4[mode] = await modeMs(page, checks);
  }
  await L.press(page, '[', 2);
  checks.same((await L.settled(page)).threads, 1, '[ twice: one thread');
  for (const mode of TriangleModes) {
    await toMode(page, mode);
    zoomed1[mode] = await modeMs(page, checks);
  }
  const lines = ['mode,name,page_1_thread_ms,page_f3x6_1_thread_ms,page_f3x6_4_threads_ms,speedup_4_threads,' +
    'page_1_thread_median_ms,page_1_thread_back_to_back_median_ms'];
  console.log(`${'mode'.padEnd(5)}${'name'.padEnd(37)}${'1 thread'.padStart(10)}${'median'.padStart(10)}` +
    `${'b-to-b'.padStart(10)}${'F3x6 1'.padStart(10)}${'F3x6 4'.padStart(10)}${'speed-up'.padStart(10)}`);
  for (let mode = 0; mode < 13; ++mode) {
    const z1 = zoomed1[mode], z4 = zoomed4[mode];
    const speedup = z1 && z4 ? z1 / z4 : undefined;
    lines.push([mode, `"${Names[mode]}"`, one[mode].toFixed(3), z1 ? z1.toFixed(3) : '', z4 ? z4.toFixed(3) : '',
      speedup ? speedup.toFixed(2) : '', oneMedian[mode].toFixed(3), oneBackToBack[mode].toFixed(3)].join(','));
    console.log(`${String(mode).padEnd(5)}${Names[mode].padEnd(37)}${one[mode].toFixed(3).padStart(10)}` +
      `${oneMedian[mode].toFixed(3).padStart(10)}${oneBackToBack[mode].toFixed(3).padStart(10)}` +
      `${(z1 ? z1.toFixed(3) : '-').padStart(10)}${(z4 ? z4.toFixed(3) : '-').padStart(10)}` +
      `${(speedup ? speedup.toFixed(2) : '-').padStart(10)}${speedup && speedup < 2.5 ? ' !' : ''}`);
  }
  fs.writeFileSync(out, lines.join('\n') + '\n');
  console.log(`ms per frame in the page, headless chromium: the mean of ${Frames} paced frames' draw times (as its ` +
    `numbers line gives it), their median, and the median of ${Frames} drawn back to back (b-to-b, as node's ` +
    `benchmark draws them); speed-up under 2.5 marked !; written to ${out}`);
}, { native: false });
