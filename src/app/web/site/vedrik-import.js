// The page's side of the import worker: importModel(files) reads a model of
// any format but 3DS in a fresh worker (vedrik-import-worker.js) and
// resolves to { answer } (the wire stream, for the engine module's
// vedrik_start_wire / vedrik_open_wire) or { reason }. The worker is ended
// afterwards, and when it dies or takes longer than the native helper's
// limit, the reason says so; the page goes on either way.
'use strict';

// The native helper's limit of processor time and its wall-clock margin.
const ImportSeconds = 45;

// files: [{ name, bytes: ArrayBuffer }], the model first.
function importModel(files, seconds = ImportSeconds) {
  return new Promise((resolve) => {
    let worker;
    try {
      worker = new Worker('vedrik-import-worker.js');
    } catch (e) {
      resolve({ reason: 'the import worker cannot start: ' + e.message });
      return;
    }
    const done = (result) => {
      clearTimeout(timer);
      worker.terminate();
      resolve(result);
    };
    const timer = setTimeout(() => done({ reason: 'the importer took longer than ' + seconds + ' s' }), seconds * 1000);
    worker.onmessage = (event) => done(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      done({ reason: 'the import library failed on this file: ' + (event.message || 'the worker stopped') });
    };
    worker.postMessage({ files }, files.map((f) => f.bytes));
  });
}
