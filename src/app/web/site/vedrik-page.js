// A first page around the engine's module: loads the module with threads when
// the page is cross-origin isolated (else the one without them), starts it on
// the sample model, runs the keys and draws each frame into the canvas.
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

  let last = performance.now(), shown = 0;
  function turn(now) {
    vedrik._vedrik_render_frame();
    showFrame(vedrik);
    heading.textContent = 'Tessivar ' + flavourName();
    if (++shown % 30 === 0) {
      numbers.textContent = 'mode ' + vedrik._vedrik_mode() + ', ' + ((now - last) / 30).toFixed(1) + ' ms a frame, ' +
        vedrik._vedrik_threads() + ' thread(s)' + why;
      last = now;
    }
    requestAnimationFrame(turn);
  }
  requestAnimationFrame(turn);
}

start().catch((e) => { numbers.textContent = String(e); });
