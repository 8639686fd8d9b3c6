// Models in the page: the file input, O with its chooser, and a drop each
// open a model, drawn as vedrik-render draws it, an OBJ file through the
// page's import worker; a model too large is offered simplified; a bad file
// gets the window's two lines in a box, and the page runs on with the model
// it had. The page pauses with its third
// frame (?frames=3), so each model redraws that frame.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import * as L from './lib.mjs';

const writer = L.need('VEDRIK_WRITER');
if (!fs.existsSync(writer)) L.skip(`no native vedrik-3ds-writer at ${writer} to write the models with (make build)`);
fs.mkdirSync(L.need('VEDRIK_PAGE_OUT'), { recursive: true });
const out = fs.mkdtempSync(path.join(L.need('VEDRIK_PAGE_OUT'), 'models-'));
const file = (name) => path.join(out, name);
execFileSync(writer, ['--fixture', 'small-knot', file('knot.3ds')]);
execFileSync(writer, ['--fixture', 'cube', file('cube.3ds')]);
execFileSync(writer, ['--torus-knot', file('ring.3ds'), '--segments', '60', '--sides', '12']);
execFileSync(writer, ['--torus-knot', file('big.3ds'), '--segments', '400', '--sides', '30']);
fs.writeFileSync(file('notes.obj'), 'not a model at all\n');
fs.writeFileSync(file('words.txt'), 'Not a model, only words.\n');
// A small closed model of another format, for the import worker.
fs.writeFileSync(file('octahedron.obj'), ['v 1 0 0', 'v -1 0 0', 'v 0 1.4 0', 'v 0 -1.4 0', 'v 0 0 1', 'v 0 0 -1',
  'f 1 3 5', 'f 3 2 5', 'f 2 4 5', 'f 4 1 5', 'f 3 1 6', 'f 2 3 6', 'f 4 2 6', 'f 1 4 6', ''].join('\n'));
fs.writeFileSync(file('broken.3ds'), 'MM and then nothing a 3DS file holds\n');

const native = (model, ...more) => L.nativeRender(['--model', model, '--frames', '3', ...more]).hashes;

await L.run(async ({ browser, url, checks }) => {
  const page = await L.openPage(browser, url, '?frames=3');
  await L.pausedState(page);
  const input = await page.$('#open');

  // The file input, used without O.
  await input.uploadFile(file('knot.3ds'));
  await L.settled(page);
  checks.same(await L.pageHashes(page), native(file('knot.3ds')), 'the file input opens knot.3ds');

  // O asks through the file input: the chooser, taken over through the
  // DevTools protocol before the key is pressed, gets cube.3ds.
  const cdp = await page.createCDPSession();
  await cdp.send('Page.enable');
  await cdp.send('Page.setInterceptFileChooserDialog', { enabled: true });
  const opened = new Promise((resolve) => cdp.once('Page.fileChooserOpened', resolve));
  await page.keyboard.press('o');
  const chooser = await Promise.race([opened, new Promise((r) => setTimeout(r, 20000))]);
  checks.ok(chooser, 'O opens the file chooser');
  if (chooser) await cdp.send('DOM.setFileInputFiles', { files: [file('cube.3ds')], backendNodeId: chooser.backendNodeId });
  await L.settled(page);
  checks.same(await L.pageHashes(page), native(file('cube.3ds')), 'O opens cube.3ds');

  // A drop of a file on the page.
  const ring = fs.readFileSync(file('ring.3ds')).toString('base64');
  await page.evaluate((bytes) => {
    const data = Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0));
    const transfer = new DataTransfer();
    transfer.items.add(new File([data], 'ring.3ds'));
    document.getElementById('client').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true }));
  }, ring);
  await L.settled(page);
  checks.same(await L.pageHashes(page), native(file('ring.3ds')), 'a drop opens ring.3ds');
  const ringHashes = await L.pageHashes(page);

  // Bad files: the two lines, and the page runs on with the ring.
  const bad = [
    // The import worker's words, as the native import helper gives them.
    ['notes.obj', 'Could not read the model.\nnotes.obj: Validation failed: aiScene::mNumMeshes is 0. At least one ' +
      'mesh must be there'],
    ['words.txt', 'Could not read the model.\nwords.txt: not a 3DS file (it does not begin with 4D 4D, the id of ' +
      'the main chunk), nor in a format the importer knows'],
    ['broken.3ds', 'The file holds no triangle mesh.\nbroken.3ds: a 3DS file, but the model in it cannot be shown'],
  ];
  for (const [name, text] of bad) {
    await input.uploadFile(file(name));
    await page.waitForFunction(() => window.vedrikPage.state().box !== null, { timeout: 20000 });
    const state = await L.settled(page);
    checks.same(state.box && state.box.title, 'Error', `${name}: an error box`);
    const lines = state.box ? state.box.text.split('\n') : [];
    checks.same(lines.length, 2, `${name}: two lines`);
    checks.same(state.box && state.box.text, text, `${name}: the lines`);
    await L.press(page, 'Enter');
    checks.same((await L.settled(page)).box, null, `${name}: Return closes the box`);
    checks.same(await L.pageHashes(page), ringHashes, `${name}: the ring stays`);
  }
  await L.press(page, 'Space');
  checks.same(await L.pageHashes(page), native(file('ring.3ds'), '--mode', '1'), 'the page runs on: Space');

  // Another format: the import worker reads it, as the native import helper does.
  await input.uploadFile(file('octahedron.obj'));
  let state = await L.settled(page);
  checks.same(state.box, null, 'octahedron.obj: no box');
  checks.same(await L.pageHashes(page), native(file('octahedron.obj'), '--mode', '1'), 'octahedron.obj, imported');

  // A model too large: the choice box, Simplify (Return), the simplified model.
  await input.uploadFile(file('big.3ds'));
  await page.waitForFunction(() => window.vedrikPage.state().box !== null, { timeout: 20000 });
  state = await L.settled(page);
  checks.same(state.box && state.box.buttons, ['Simplify', 'Cancel'], 'big.3ds: the choice box');
  await L.press(page, 'Enter');
  await page.waitForFunction(() => window.vedrikPage.state().box === null, { timeout: 60000 });
  await L.settled(page);
  checks.same(await L.pageHashes(page), native(file('big.3ds'), '--simplify', '--mode', '1'), 'big.3ds simplified');
  // Cancel (Esc) keeps the model shown.
  const simplified = await L.pageHashes(page);
  await input.uploadFile(file('big.3ds'));
  await page.waitForFunction(() => window.vedrikPage.state().box !== null, { timeout: 20000 });
  await L.press(page, 'Escape');
  state = await L.settled(page);
  checks.same([state.box, state.running], [null, true], 'Esc in the choice box: Cancel, the page runs on');
  checks.same(await L.pageHashes(page), simplified, 'Cancel keeps the model shown');
  checks.ok(!page.lines.some((l) => l.startsWith('page error')), 'no script errors: ' + page.lines.join(' | '));
});
fs.rmSync(out, { recursive: true, force: true });
