#pragma once
// An engine's two surface arrays as one engine hands them to another: a flavour
// switch trades the pairs instead of copying their pixels
// (engine/take_over.cpp). Flavourless, so that the engines' tables can name it.
#include <cstdint>

#include "core/placed_array.h"
#include "core/surface_layout.h"

namespace vedrik {

struct SurfaceArrays {
    PlacedArray<uint32_t, FramePixels> frame;
    PlacedArray<uint32_t, FramePixels> depth;
};

}  // namespace vedrik
