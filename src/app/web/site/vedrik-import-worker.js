// The import worker: reads one model file with the import library (the
// module vedrik-import-web), in a worker of its own, so that a crash of the
// library ends this worker and never the page. Takes one message,
// { files: [{ name, bytes }] } with the model first and the files beside it
// after (an OBJ's .mtl, a glTF's .bin), and answers once: { answer } with the
// import helper's wire stream, or { reason } in words.
'use strict';
importScripts('vedrik-import-web.js');

let lastWords = '';
let answered = false;
function reply(message, transfer) {
  if (answered) return;
  answered = true;
  self.postMessage(message, transfer || []);
}
function failed(what) {
  const words = lastWords || String(what && what.message ? what.message : what);
  reply({ reason: 'the import library failed on this file: ' + words });
}

self.onmessage = async (event) => {
  const files = event.data.files;
  try {
    const m = await createVedrikImport({
      print: () => {},
      printErr: (text) => { lastWords = text; },
      onAbort: failed,
    });
    m.FS.mkdir('/model');
    for (const f of files) m.FS.writeFile('/model/' + f.name.replace(/\//g, '_'), new Uint8Array(f.bytes));
    const at = m.ccall('vedrik_import', 'number', ['string'], ['/model/' + files[0].name.replace(/\//g, '_')]);
    const answer = m.HEAPU8.slice(at, at + m._vedrik_import_size());
    reply({ answer }, [answer.buffer]);
  } catch (e) {
    failed(e);
  }
};
