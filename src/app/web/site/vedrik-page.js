// A first page around the engine's module: loads the module with threads when
// the page is cross-origin isolated (else the one without them), starts it on
// the sample model, runs the keys and draws each frame into the canvas;
// opens other models from a file input or a drop.
'use strict';

const canvas = document.getElementById('frame');
const numbers = document.getElementById('numbers');
const heading = document.getElementById('heading');
const context = canvas.getContext('2d');
const image = context.createImageData(1200, 675);

function loadScript(src) {
  return new Promise((resolve, reject) => {
    const s = document.createElement('script');
    s.src = src;
    s.onload = resolve;
    s.onerror = () => reject(new Error('cannot load ' + src));
    document.head.appendChild(s);
  });
}

// The module's memory as bytes: a threaded module's memory is shared and may
// grow, so the view is made afresh.
function heapU8(vedrik) {
  return vedrik.wasmMemory ? new Uint8Array(vedrik.wasmMemory.buffer) : vedrik.HEAPU8;
}

// The frame's 0xAARRGGBB words are bytes B, G, R, fourth in memory; the
// canvas wants R, G, B, A.
function showFrame(vedrik) {
  const heap = heapU8(vedrik);
  const at = vedrik._vedrik_frame();
  const from = heap.subarray(at, at + 1200 * 675 * 4);
  const to = image.data;
  for (let i = 0; i < from.length; i += 4) {
    to[i] = from[i + 2];
    to[i + 1] = from[i + 1];
    to[i + 2] = from[i];
    to[i + 3] = 255;
  }
  context.putImageData(image, 0, 0);
}

const KeyNames = { ' ': 'space', Tab: 'tab', F1: 'f1', F2: 'f2', F3: 'f3', F4: 'f4' };

async function start() {
  if (location.protocol === 'file:') {
    numbers.textContent = 'Opened from disk: serve the folder (make web-serve) and open http://127.0.0.1:8642/';
  }
  const threads = self.crossOriginIsolated === true;
  await loadScript(threads ? 'vedrik-web.js' : 'vedrik-web-single.js');
  const vedrik = await createVedrik();
  const model = new Uint8Array(await (await fetch('sample.3ds')).arrayBuffer());
  const space = vedrik._vedrik_model_space(model.length);
  heapU8(vedrik).set(model, space);
  if (vedrik._vedrik_start_model(model.length) !== 1) {
    numbers.textContent = vedrik.UTF8ToString(vedrik._vedrik_message());
    return;
  }
  const flavourName = () => vedrik.UTF8ToString(vedrik._vedrik_flavour_name(vedrik._vedrik_flavour()));
  const why = threads ? '' : ' (one thread: the page is not cross-origin isolated)';
  if (threads) vedrik._vedrik_set_threads(Math.min(navigator.hardwareConcurrency || 1, vedrik._vedrik_threads_possible()));

  window.addEventListener('keydown', (event) => {
    const name = KeyNames[event.key];
    if (name) {
      vedrik.ccall('vedrik_key', 'number', ['string', 'number'], [name, -1]);
    } else if (event.key === 'F6') {
      vedrik._vedrik_use_flavour((vedrik._vedrik_flavour() + 1) % vedrik._vedrik_flavour_count());
    } else {
      return;
    }
    event.preventDefault();
  });

  // Another model: a 3DS file (it begins with 4D 4D) goes to the engine as
  // it is, any other to the import worker. A file that cannot be used gets
  // two lines, as in the window; the page keeps the model it had.
  const message = document.getElementById('message');
  async function openFiles(fileList) {
    const files = await Promise.all(Array.from(fileList).map(async (f) => ({ name: f.name, bytes: await f.arrayBuffer() })));
    if (files.length === 0) return;
    const name = files[0].name;
    const head = new Uint8Array(files[0].bytes, 0, Math.min(2, files[0].bytes.byteLength));
    const is3ds = head.length === 2 && head[0] === 0x4d && head[1] === 0x4d;
    let bytes, open;
    if (is3ds) {
      bytes = new Uint8Array(files[0].bytes);
      open = (n) => vedrik._vedrik_open_model(n);
    } else {
      const result = await importModel(files);
      if (result.reason) {
        message.textContent = 'Could not read the model.\n' + name + ': ' + result.reason;
        return;
      }
      bytes = result.answer;
      open = (n) => vedrik._vedrik_open_wire(n);
    }
    heapU8(vedrik).set(bytes, vedrik._vedrik_model_space(bytes.length));
    let loaded = open(bytes.length);
    if (loaded === 2 && confirm(name + ': ' + vedrik.UTF8ToString(vedrik._vedrik_message()) + '\nDraw it simplified?')) {
      loaded = vedrik._vedrik_simplify_model();
    }
    const words = vedrik.UTF8ToString(vedrik._vedrik_message());
    if (loaded === 1) {
      message.textContent = words ? name + ': ' + words : '';
    } else if (loaded === 0) {
      message.textContent = (is3ds ? 'Not an 3ds file or read error.' : 'Could not read the model.') + '\n' + name + ': ' + words;
    }
  }
  document.getElementById('open').addEventListener('change', (event) => openFiles(event.target.files));
  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', (event) => {
    event.preventDefault();
    openFiles(event.dataTransfer.files);
  });

  // The numbers: the engine's own time for a frame, averaged over 30.
  let drawing = 0, shown = 0;
  function turn() {
    const start = performance.now();
    vedrik._vedrik_render_frame();
    drawing += performance.now() - start;
    showFrame(vedrik);
    heading.textContent = 'Tessivar ' + flavourName();
    if (++shown % 30 === 0) {
      numbers.textContent = 'mode ' + vedrik._vedrik_mode() + ', ' + (drawing / 30).toFixed(2) + ' ms a frame drawn, ' +
        vedrik._vedrik_threads() + ' thread(s)' + why;
      drawing = 0;
    }
    requestAnimationFrame(turn);
  }
  requestAnimationFrame(turn);
}

start().catch((e) => {
  numbers.textContent = location.protocol === 'file:'
    ? 'Opened from disk, where the page cannot read its files: serve the folder (make web-serve) and open http://127.0.0.1:8642/'
    : String(e);
});
