#pragma once
// The engine as the web page calls it: plain C functions exported from the
// WebAssembly module (names prefixed with an underscore on the JavaScript
// side, e.g. Module._vedrik_render_frame()), all on one calling thread.
//
// Flavours are numbered 0 .. vedrik_flavour_count() - 1, the best last:
// 0 SSE2, 1 SSE3, 2 SSE4.1 (no AVX in WebAssembly).
//
// A model goes in as bytes the page writes into the module's memory:
//   uint8_t* at = vedrik_model_space(size);   // room for `size` bytes
//   HEAPU8.set(fileBytes, at);
//   vedrik_start_model(size)                   // or vedrik_open_model(size)
// The module keeps those bytes while they are the model (F2 extracts from
// them again). A model of any other format arrives from the import worker
// as its answer, the import helper's wire stream, written the same way and
// passed to vedrik_start_wire / vedrik_open_wire, which write the mesh as a
// 3DS file and load that. Every call that can fail returns 1 on success and
// 0 on failure, with the reason in vedrik_message() (a model that loads too
// large for the store returns 2: vedrik_simplify_model() then fits it).
//
// A frame: vedrik_render_frame() draws it and advances the frame counter;
// vedrik_frame() and vedrik_depth() then point at the 1200 x 675 pixels
// (0xAARRGGBB words, row 0 first) and depths. Read both afresh after each
// vedrik_use_flavour: a flavour switch trades the surfaces.
#include <cstdint>

extern "C" {

// The flavours this module has, their names ("SSE2", "SSE3", "SSE4.1"), and
// the one in use (at start the best).
int vedrik_flavour_count();
const char* vedrik_flavour_name(int flavour);
int vedrik_flavour();
// Switches to another flavour keeping everything the picture depends on
// (model, view, lights, generator, surfaces) and the thread count.
int vedrik_use_flavour(int flavour);

uint8_t* vedrik_model_space(uint32_t size);
// At start: the model's 3DS bytes; the built-in object.
int vedrik_start_model(uint32_t size);
void vedrik_start_builtin();
// While running (open, drop): another model, with view and lights kept.
int vedrik_open_model(uint32_t size);
// The same for the import worker's answer.
int vedrik_start_wire(uint32_t size);
int vedrik_open_wire(uint32_t size);
// After a 2: the model of the last call simplified until it fits, loaded as
// that call would have (the message then tells the counts before and after).
int vedrik_simplify_model();
const char* vedrik_message();

// A key command by its name in --keys: space, tab, f1, f2, f3, f4. Tab seeds
// its lights with `seed` (0 to 65535), or from the clock when it is -1.
int vedrik_key(const char* name, int seed);
int vedrik_mode();
void vedrik_set_mode(int mode);

void vedrik_render_frame();
const uint32_t* vedrik_frame();
const uint32_t* vedrik_depth();

// Drawing threads: 1 draws on the caller alone. vedrik_threads_possible()
// is the most this module can start (1 in the module built without threads).
int vedrik_set_threads(int count);
int vedrik_threads();
int vedrik_threads_possible();
}
