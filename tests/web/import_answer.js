// Runs the import worker's module in node on one model file: the file and
// the files beside it (an OBJ's .mtl, a glTF's .bin) are written into the
// module's file system, as the page's worker writes the files it was given,
// and the answer's bytes go to OUT.
// Usage: node import_answer.js MODULE.js MODEL OUT
'use strict';
const fs = require('fs');
const path = require('path');
const [moduleJs, model, out] = process.argv.slice(2);
const createVedrikImport = require(path.resolve(moduleJs));
const wasmBinary = fs.readFileSync(path.resolve(moduleJs).replace(/\.js$/, '.wasm'));
createVedrikImport({ wasmBinary, print: () => {}, printErr: () => {} }).then((m) => {
  m.FS.mkdir('/model');
  const dir = path.dirname(model);
  for (const name of fs.readdirSync(dir)) {
    const file = path.join(dir, name);
    if (fs.statSync(file).isFile()) m.FS.writeFile('/model/' + name, fs.readFileSync(file));
  }
  const at = m.ccall('vedrik_import', 'number', ['string'], ['/model/' + path.basename(model)]);
  const size = m._vedrik_import_size();
  fs.writeFileSync(out, Buffer.from(m.HEAPU8.subarray(at, at + size)));
});
