#pragma once
// How many threads draw this flavour's frames, and how the frame's rows are
// dealt to them.
#include <string>

#include "core/raster_target.h"
#include "flavour.h"

namespace vedrik::VEDRIK_FLAVOUR {

// Starts the drawing threads (1 to 256; 1 draws on the caller alone) and
// deals the rows in bands of 2^bandShift rows (0 to 9) round-robin. Between
// frames only. False, with the reason, when the threads cannot be started;
// then frames are drawn on one thread.
bool setDrawingThreads(int count, int bandShift, std::string& error);
int drawingThreads();

// The surfaces and the rows of worker w.
RasterTarget workerTarget(int worker);

}  // namespace vedrik::VEDRIK_FLAVOUR
