// The canvas read back, a screenshot of it, and the picture F12 (or S)
// downloads hold native's pixels: below the 30-row strip the canvas shows
// vedrik-render's frame stretched to 705 rows as the window shows it (row i
// of the stretch shows frame row floor((i + 1/2) x 675 / 705), the rows past
// 675 cut off); the picture is the frame itself.
import fs from 'node:fs';
import path from 'node:path';
import * as L from './lib.mjs';

const { PNG } = L.requirePackage('pngjs');

// Pixels that differ between an RGBA image of the client area and the
// native frame (bytes B, G, R, x), counted below the strip.
function clientDiffers(rgba, frame) {
  let differ = 0;
  for (let y = L.StripHeight; y < L.ClientHeight; ++y) {
    const source = Math.floor((y - L.StripHeight + 0.5) * L.Height / L.ClientHeight);
    for (let x = 0; x < L.Width; ++x) {
      const c = (y * L.Width + x) * 4, f = (source * L.Width + x) * 4;
      if (rgba[c] !== frame[f + 2] || rgba[c + 1] !== frame[f + 1] || rgba[c + 2] !== frame[f] || rgba[c + 3] !== 255)
        ++differ;
    }
  }
  return differ;
}

function frameDiffers(rgba, frame) {
  let differ = 0;
  for (let i = 0; i < L.Width * L.Height; ++i) {
    const c = i * 4;
    if (rgba[c] !== frame[c + 2] || rgba[c + 1] !== frame[c + 1] || rgba[c + 2] !== frame[c]) ++differ;
  }
  return differ;
}

async function waitForFile(folder, count, seconds) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const files = fs.readdirSync(folder).filter((f) => f.endsWith('.png')).sort();
    if (files.length >= count || Date.now() > end) return files;
    await new Promise((r) => setTimeout(r, 100));
  }
}

await L.run(async ({ browser, url, checks }) => {
  const page = await L.openPage(browser, url, '?frames=3&seed=99');
  await L.pausedState(page);
  await L.press(page, 'Tab');
  await L.press(page, 'Space', 9);
  const native = L.nativeRender(['--model', L.samplePath(), '--seed', '99', '--keys', 'tab', '--mode', '9',
    '--frames', '3']);
  checks.same(await L.pageHashes(page), native.hashes, 'the engine\'s frame');

  const canvas = Buffer.from(await page.evaluate(() => {
    const c = document.getElementById('client');
    return Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data);
  }));
  checks.same(canvas.length, L.Width * L.ClientHeight * 4, 'the canvas is 1200 x 705');
  checks.same(clientDiffers(canvas, native.frame), 0, 'canvas pixels that differ from native\'s stretched frame');
  // The caption strip: the mode's name in black on white cells at the left.
  let dark = 0, light = 0;
  for (let y = 10; y < 26; ++y)
    for (let x = 10; x < 300; ++x) {
      const v = canvas[(y * L.Width + x) * 4];
      if (v === 0) ++dark; else if (v === 255) ++light;
    }
  checks.ok(dark > 100 && light > 2000, `the strip holds the caption's cells (dark ${dark}, light ${light})`);

  const box = await (await page.$('#client')).boundingBox();
  const shot = PNG.sync.read(await page.screenshot({ clip: box, type: 'png' }));
  checks.same([shot.width, shot.height], [L.Width, L.ClientHeight], 'the screenshot\'s size');
  let shotDiffers = 0;
  for (let i = 0; i < L.Width * L.ClientHeight * 4; i += 4)
    if (shot.data[i] !== canvas[i] || shot.data[i + 1] !== canvas[i + 1] || shot.data[i + 2] !== canvas[i + 2]) ++shotDiffers;
  checks.same(shotDiffers, 0, 'screenshot pixels that differ from the canvas');
  checks.same(clientDiffers(shot.data, native.frame), 0, 'screenshot pixels that differ from native\'s stretched frame');
  if (shotDiffers) fs.writeFileSync(path.join(L.need('VEDRIK_PAGE_OUT'), 'pixels-screenshot.png'), PNG.sync.write(shot));

  // F12 and its second key S: the frame as a PNG download, named after the
  // model, the mode and the frame counter.
  const downloads = fs.mkdtempSync(path.join(L.need('VEDRIK_PAGE_OUT'), 'downloads-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.evaluate(() => {
    window.addEventListener('keydown', (e) => { if (e.key === 'F12') window.f12Prevented = e.defaultPrevented; });
  });
  await L.press(page, 'F12');
  checks.same(await page.evaluate(() => window.f12Prevented), true, 'F12 does not open the browser\'s tools');
  let files = await waitForFile(downloads, 1, 20);
  checks.same(files, ['sample-mode09-frame003-sse4.1.png'], 'F12\'s download');
  if (files.length) {
    const picture = PNG.sync.read(fs.readFileSync(path.join(downloads, files[0])));
    checks.same([picture.width, picture.height], [L.Width, L.Height], 'the picture\'s size');
    checks.same(frameDiffers(picture.data, native.frame), 0, 'picture pixels that differ from native\'s frame');
  }
  await L.press(page, 'Space');
  await L.press(page, 's');
  files = await waitForFile(downloads, 2, 20);
  checks.ok(files.includes('sample-mode10-frame003-sse4.1.png'), 'S saves a picture too: ' + files.join(', '));
  checks.ok(page.lines.some((l) => l.includes('saved sample-mode10-frame003-sse4.1.png')), 'the notice of the picture');
  fs.rmSync(downloads, { recursive: true, force: true });
});
