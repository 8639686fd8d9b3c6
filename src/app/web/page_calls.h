#pragma once
// The test bed as the page's script drives it: plain C functions exported
// from the WebAssembly module (Module._vedrik_page_start() and so on), all
// called on the page's main thread.
//
//   vedrik_page_start(model, seed, pauseAt, threads, mostThreads, note)
//   on each key, drop or answer: vedrik_page_key / _drop_* / _chosen ...
//   each animation frame: wait = vedrik_page_turn()
//     -1: the run ended (vedrik_page_exit_code()); 0: the next turn at the
//     next animation frame; else after at most `wait` ms or the next event.
#include <cstdint>

extern "C" {

// Starts the test bed on the model file `modelPath` of the module's file
// system (empty: the page's chooser asks for one). `seed` (0 to 65535, or
// -1 for the clock) seeds every Tab; `pauseAt` > 0 pauses with that frame;
// `threads` drawing threads, at most `mostThreads` (0: one per processor);
// `threadsNote` says in the numbers line why they are held. 1 on success,
// else 0 with the reason in vedrik_page_message().
int vedrik_page_start(const char* modelPath, int seed, int pauseAt, int threads, int mostThreads,
                      const char* threadsNote);
const char* vedrik_page_message();

// Events, run at the next turns (at most one key a turn, as in the window).
void vedrik_page_key(int virtualKey);
void vedrik_page_drop_begin();
void vedrik_page_drop_file(const char* path);
void vedrik_page_drop_complete();
void vedrik_page_repaint();
int vedrik_page_turn();
int vedrik_page_exit_code();

// Answers to the shell's requests: the chooser (status 0 chosen, 1
// cancelled), the oldest message box closed, the choice box's button.
void vedrik_page_chosen(int status, const char* path);
void vedrik_page_message_closed();
void vedrik_page_choice_made(int button);

// What the page shows, for its lines and for tests: the title, the
// flavours it holds ("SSE2 SSE3 SSE4.1"), the engine's frame and depth
// (0xAARRGGBB words, 1200 x 675), its mode, threads, the counter of the
// frame last drawn, whether it is paused, running, and keys waiting.
const char* vedrik_page_title();
const char* vedrik_page_flavours();
const uint32_t* vedrik_page_frame();
const uint32_t* vedrik_page_depth();
int vedrik_page_mode();
int vedrik_page_threads();
int vedrik_page_counter();
int vedrik_page_paused();
int vedrik_page_running();
int vedrik_page_pending();
// The mean draw time of the last 64 frames in ms, as the numbers line says.
double vedrik_page_draw_ms();
// Their median in ms, for the page's benchmark.
double vedrik_page_draw_median_ms();
}
