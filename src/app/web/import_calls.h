#pragma once
// The page's import worker module: the import library (built from Debian's
// source with emscripten) reads a model file of any format it knows but 3DS
// and answers in the import helper's wire stream (import/triangle_wire.h),
// exactly as the native helper vedrik-import writes it to its pipe. It runs
// in a Web Worker of its own (site/vedrik-import-worker.js), so that a crash
// of the library ends the worker and never the page.
//
// The worker writes the model (and any files beside it that its format
// refers to, an OBJ's .mtl, a glTF's .bin) into the module's file system,
// then calls vedrik_import with the model's path; the answer's bytes are at
// the returned pointer, vedrik_import_size() of them, until the next call.
#include <cstdint>

extern "C" {
const uint8_t* vedrik_import(const char* path);
uint32_t vedrik_import_size();
}
