// The page around the test bed: loads the module with threads when the page
// is cross-origin isolated (else the one without them), starts the test bed
// on the sample model, and is its shell's browser side: the canvas, the keys,
// the file input and drops, the boxes and the picture downloads. Everything
// the page does beyond that the test bed does, as it does in the window.
//
// Settings in the address: ?threads=N (drawing threads; without it, or 0,
// one per processor), ?seed=S (every Tab draws its lights from S), ?frames=N (the
// spin pauses with frame N).
'use strict';

const canvas = document.getElementById('client');
const heading = document.getElementById('heading');
const statusLine = document.getElementById('status');
const openInput = document.getElementById('open');
const screenArea = document.getElementById('screen');
const context = canvas.getContext('2d');
const client = context.createImageData(1200, 705);

// The browser's keys to the window's virtual-key codes (app/testbed/key_codes.h),
// by the character a key gives, else by its place on the keyboard.
const KeyCodes = {
  ' ': 0x20, Tab: 0x09, Escape: 0x1b, '.': 0xbe, '[': 0xdb, ']': 0xdd,
  d: 0x44, f: 0x46, h: 0x48, o: 0x4f, p: 0x50, s: 0x53,
  Space: 0x20, Period: 0xbe, BracketLeft: 0xdb, BracketRight: 0xdd,
  KeyD: 0x44, KeyF: 0x46, KeyH: 0x48, KeyO: 0x4f, KeyP: 0x50, KeyS: 0x53,
};
for (let n = 1; n <= 12; ++n) KeyCodes['F' + n] = 0x6f + n;
const CommandKeys = new Set([0x20, 0x09, 0x1b, 0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x7b, 0xbe, 0xdb, 0xdd,
  0x44, 0x46, 0x48, 0x4f, 0x50, 0x53]);

function virtualKey(event) {
  const byKey = KeyCodes[event.key.length === 1 ? event.key.toLowerCase() : event.key];
  return byKey !== undefined ? byKey : KeyCodes[event.code];
}

function say(text, warning) {
  statusLine.textContent = text;
  statusLine.className = warning ? 'warning' : '';
}

function loadScript(src) {
  return new Promise((resolve, reject) => {
    const s = document.createElement('script');
    s.src = src;
    s.onload = resolve;
    s.onerror = () => reject(new Error('cannot load ' + src));
    document.head.appendChild(s);
  });
}

const settings = new URLSearchParams(location.search);
function setting(name, fallback) {
  const v = settings.get(name);
  return v === null || v === '' || !/^\d+$/.test(v) ? fallback : Number(v);
}

// The boxes of the shell, one at a time, in the order asked: each an object
// {title, text, buttons: [names], answer(index)}.
const boxes = [];
function showBox() {
  const box = document.getElementById('box');
  if (!boxes.length) {
    box.hidden = true;
    canvas.focus();
    return;
  }
  const b = boxes[0];
  document.getElementById('box-title').textContent = b.title;
  document.getElementById('box-text').textContent = b.text;
  const buttons = document.getElementById('box-buttons');
  buttons.textContent = '';
  b.buttons.forEach((name, i) => {
    const button = document.createElement('button');
    button.textContent = name;
    button.onclick = () => closeBox(i);
    buttons.appendChild(button);
  });
  box.hidden = false;
}
function addBox(b) {
  boxes.push(b);
  if (boxes.length === 1) showBox();
}
// Closes the box shown with button `index` (a box closed without one gives
// the last button, as a desktop's close button does).
function closeBox(index) {
  const b = boxes.shift();
  showBox();
  if (b) b.answer(Math.min(index, b.buttons.length - 1));
  wake();
}

let vedrik = null;
// The module's files that were handed over; gone once the test bed read them.
let handedFiles = [];
let turnTimer = 0, frameAsked = false, ended = false;
let settledWaiters = [];
// Files given but not yet read into the module (their events come after).
let reading = 0;

// The files a model refers to, given beside it: an OBJ's materials, a
// glTF's buffers, textures.
const SideFile = /\.(mtl|bin|png|jpe?g|bmp|tga|dds|ktx2?|webp)$/i;

function write(path, bytes) {
  vedrik.FS.writeFile(path, bytes);
  handedFiles.push(path);
}

// The files the person gave, into the module's file system under their
// names; the paths to hand to the test bed come back. A 3DS file (it begins
// with 4D 4D) the engine reads itself, each one a path; a model of another
// format goes to the import worker with the files beside it, and its answer
// (or why there is none) is left beside the model for the test bed's reader
// (import/web/import_answer.cpp).
async function writeFiles(fileList) {
  ++reading;
  try {
    const files = await Promise.all(fileList.map(async (f) => ({ name: f.name || 'model', bytes: await f.arrayBuffer() })));
    const model = files.find((f) => !SideFile.test(f.name)) || files[0];
    const head = new Uint8Array(model.bytes, 0, Math.min(2, model.bytes.byteLength));
    if (head.length === 2 && head[0] === 0x4d && head[1] === 0x4d) {
      for (const f of files) write(f.name, new Uint8Array(f.bytes));
      return files.map((f) => f.name);
    }
    write(model.name, new Uint8Array(model.bytes));
    const ordered = [model, ...files.filter((f) => f !== model)];
    const result = await importModel(ordered.map((f) => ({ name: f.name, bytes: f.bytes.slice(0) })));
    if (result.answer) write(model.name + '.import-answer', new Uint8Array(result.answer));
    else write(model.name + '.import-reason', new TextEncoder().encode(result.reason));
    return [model.name];
  } finally {
    --reading;
  }
}
function forgetFiles() {
  for (const path of handedFiles) {
    try { vedrik.FS.unlink(path); } catch (e) { /* read and gone already */ }
  }
  handedFiles = [];
}

let choosing = false;
// The shell's side in the browser, for page_library.js.
const pageShell = {
  show(bytes, x, y, w, h) {
    client.data.set(bytes, y * 1200 * 4);
    context.putImageData(client, 0, 0, x, y, w, h);
  },
  setTitle(title) {
    document.title = title;
    heading.textContent = title;
  },
  chooseFile() {
    choosing = true;
    openInput.value = '';
    openInput.click();
  },
  showMessage(information, title, text) {
    console.log(title + ': ' + text);
    addBox({ title, text, buttons: ['OK'], answer: () => vedrik._vedrik_page_message_closed() });
  },
  askChoice(text, first, second) {
    addBox({ title: 'Question', text, buttons: [first, second], answer: (i) => vedrik._vedrik_page_choice_made(i) });
  },
  savePicture(name, bytes) {
    try {
      const picture = document.createElement('canvas');
      picture.width = 1200;
      picture.height = 675;
      const image = new ImageData(1200, 675);
      image.data.set(bytes);
      picture.getContext('2d').putImageData(image, 0, 0);
      picture.toBlob((blob) => {
        if (!blob) return;
        const link = document.createElement('a');
        link.href = URL.createObjectURL(blob);
        link.download = name;
        link.click();
        setTimeout(() => URL.revokeObjectURL(link.href), 60000);
      }, 'image/png');
      return true;
    } catch (e) {
      console.log('picture: ' + e);
      return false;
    }
  },
};

function wake() {
  if (ended || !vedrik || frameAsked) return;
  frameAsked = true;
  clearTimeout(turnTimer);
  requestAnimationFrame(turn);
}

function turn() {
  frameAsked = false;
  const waiters = settledWaiters;
  settledWaiters = [];
  const wait = vedrik._vedrik_page_turn();
  if (vedrik._vedrik_page_pending() === 0 && !choosing && !reading) forgetFiles();
  if (vedrik._vedrik_page_pending() === 0 && !reading) waiters.forEach((w) => w());
  else settledWaiters = waiters.concat(settledWaiters);
  if (wait < 0) {
    ended = true;
    say('vedrik has ended (exit code ' + vedrik._vedrik_page_exit_code() + '): load the page again to start anew.');
    settledWaiters.forEach((w) => w());
    return;
  }
  if (wait === 0) wake();
  else turnTimer = setTimeout(wake, wait);
}

window.addEventListener('keydown', (event) => {
  if (event.ctrlKey || event.altKey || event.metaKey) return;
  const code = virtualKey(event);
  if (code === undefined || !CommandKeys.has(code)) return;
  event.preventDefault();
  if (boxes.length) {
    // A box takes Return (its first button) and Esc (its last).
    if (event.key === 'Enter') closeBox(0);
    else if (event.key === 'Escape') closeBox(boxes[0].buttons.length - 1);
    return;
  }
  if (!vedrik || ended) return;
  vedrik._vedrik_page_key(code);
  wake();
});
// Return is not one of the test bed's keys; it closes a box.
window.addEventListener('keydown', (event) => {
  if (event.key === 'Enter' && boxes.length) {
    event.preventDefault();
    closeBox(0);
  }
});

openInput.addEventListener('change', async () => {
  const files = Array.from(openInput.files || []);
  if (!vedrik || !files.length) return;
  const paths = await writeFiles(files);
  if (choosing) {
    choosing = false;
    vedrik.ccall('vedrik_page_chosen', null, ['number', 'string'], [0, paths[0]]);
    forgetFiles();
  } else {
    dropPaths(paths);
  }
  openInput.value = '';
  wake();
});
openInput.addEventListener('cancel', () => {
  if (!choosing) return;
  choosing = false;
  vedrik._vedrik_page_chosen(1, 0);
  wake();
});

function dropPaths(paths) {
  vedrik._vedrik_page_drop_begin();
  for (const path of paths) vedrik.ccall('vedrik_page_drop_file', null, ['string'], [path]);
  vedrik._vedrik_page_drop_complete();
}

document.addEventListener('dragover', (event) => {
  event.preventDefault();
  screenArea.classList.add('dragging');
});
document.addEventListener('dragleave', () => screenArea.classList.remove('dragging'));
document.addEventListener('drop', async (event) => {
  event.preventDefault();
  screenArea.classList.remove('dragging');
  const files = Array.from((event.dataTransfer && event.dataTransfer.files) || []);
  if (!vedrik || ended || !files.length) return;
  dropPaths(await writeFiles(files));
  wake();
});

// For the page's tests and whoever looks: what the page shows.
window.vedrikPage = {
  ready: null,
  state() {
    if (!vedrik) return null;
    return {
      title: vedrik.UTF8ToString(vedrik._vedrik_page_title()),
      flavours: vedrik.UTF8ToString(vedrik._vedrik_page_flavours()),
      running: !!vedrik._vedrik_page_running(),
      paused: !!vedrik._vedrik_page_paused(),
      counter: vedrik._vedrik_page_counter(),
      mode: vedrik._vedrik_page_mode(),
      threads: vedrik._vedrik_page_threads(),
      drawMs: vedrik._vedrik_page_draw_ms(),
      drawMedianMs: vedrik._vedrik_page_draw_median_ms(),
      isolated: self.crossOriginIsolated === true,
      ended,
      box: boxes.length ? { title: boxes[0].title, text: boxes[0].text, buttons: boxes[0].buttons } : null,
      status: statusLine.textContent,
    };
  },
  // Resolves once every event given so far has had its turn.
  settled() {
    return new Promise((resolve) => {
      if (ended) return resolve();
      settledWaiters.push(resolve);
      wake();
    });
  },
  // For the benchmark: `frames` turns one after another, without waiting for
  // the browser's next frame between them, as the node benchmark draws its
  // frames; the mean and median draw time of the last 64 (the numbers line's
  // figures). Between paced frames the page idles about 15 ms, after which
  // a frame draws slower (caches and clock gone cold); this shows the engine
  // without that.
  drawBackToBack(frames) {
    if (!vedrik || ended) return null;
    for (let i = 0; i < frames; ++i) vedrik._vedrik_page_turn();
    return { drawMs: vedrik._vedrik_page_draw_ms(), drawMedianMs: vedrik._vedrik_page_draw_median_ms() };
  },
  // The engine's frame (or depth) as the bytes of vedrik-render's --raw.
  surface(depth) {
    const at = depth ? vedrik._vedrik_page_depth() : vedrik._vedrik_page_frame();
    return new Uint8Array(new Uint8Array(vedrik.wasmMemory ? vedrik.wasmMemory.buffer : vedrik.HEAPU8.buffer,
      at, 1200 * 675 * 4));
  },
  async hash(bytes) {
    const digest = await crypto.subtle.digest('SHA-256', bytes);
    return Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, '0')).join('');
  },
};

async function start() {
  if (location.protocol === 'file:') {
    say('This page was opened from disk, where a browser lets it load neither its WebAssembly nor the model. ' +
      'Serve the folder instead: make web-serve (or scripts/web-serve.py build-web/site), then open ' +
      'http://127.0.0.1:8642/', true);
    return;
  }
  const isolated = self.crossOriginIsolated === true;
  await loadScript(isolated ? 'vedrik-web.js' : 'vedrik-web-single.js');
  // Workers for a thread per processor in each of the three flavours (at
  // least three threads each), at most 32; none without isolation.
  const processors = navigator.hardwareConcurrency || 1;
  vedrik = await createVedrik({ page: pageShell, print: (t) => console.log(t), printErr: (t) => console.log(t),
    vedrikPool: isolated ? Math.min(32, 3 * Math.max(3, processors - 1)) : 0 });
  // The workers started with the module are all a page may have, and each
  // flavour keeps its own (asleep while another draws, so that F6 starts
  // none): each gets its share of them.
  const flavourCount = vedrik.UTF8ToString(vedrik._vedrik_page_flavours()).split(' ').length;
  const possible = isolated ? 1 + Math.floor((vedrik.vedrikPool || 0) / flavourCount) : 1;
  const note = isolated ? '' : 'one thread: the page is not cross-origin isolated';
  if (!isolated) {
    say('One drawing thread: this page is not cross-origin isolated (its server sent no ' +
      'Cross-Origin-Opener-Policy and Cross-Origin-Embedder-Policy headers); make web-serve sends them.', true);
  }
  const model = new Uint8Array(await (await fetch('sample.3ds')).arrayBuffer());
  vedrik.FS.mkdir('/models');
  vedrik.FS.chdir('/models');
  vedrik.FS.writeFile('sample.3ds', model);
  // One drawing thread per processor unless the address asks for another count.
  const asked = setting('threads', 0);
  const threads = Math.min(asked > 0 ? asked : processors, possible);
  const started = vedrik.ccall('vedrik_page_start', 'number',
    ['string', 'number', 'number', 'number', 'number', 'string'],
    ['sample.3ds', setting('seed', -1), setting('frames', 0), Math.max(threads, 1), possible, note]);
  if (!started) {
    say(vedrik.UTF8ToString(vedrik._vedrik_page_message()), true);
    return;
  }
  canvas.focus();
  wake();
}

window.vedrikPage.ready = start().catch((e) => say(String(e), true));
