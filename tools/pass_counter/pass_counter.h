#pragma once
// Counts the pixels of a frame that passed the depth test, overdraw included.
//
// The frame is drawn through renderFrameObserved. Before each face the depth
// buffer inside the face's corner bounding box (a few columns wider, clipped
// to the frame) is saved; after it, the entries of that box that changed are
// counted. A pixel passes only with a depth strictly below the stored one, so
// every pass changes its entry, and a face writes a pixel at most once: the
// sum over the faces is the number of passes. A face with a corner far off
// the frame, where 16-bit wrapping of the edges could draw outside the box,
// is compared over the whole frame instead.
#include <cstdint>
#include <memory>

#include "engine/engine_api.h"

namespace vedrik::passes {

// Beyond this many pixels from the origin on either axis a corner counts as far off.
inline constexpr int FarCorner = 16000;

class PassCounter {
public:
    PassCounter();  // allocates the one scratch buffer, a frame's worth

    // Renders the engine's frame as renderFrame would and returns the depth
    // test passes of it. Not for mode 0, whose dots are not depth tested.
    long long renderCounting(const EngineApi& e);

    // Compares the whole frame for every face, not only its box: slow; the
    // reference the box is checked against.
    void compareWholeFrames(bool on) { wholeFrames_ = on; }

private:
    static void before(void* self, const ProjectedFace& f);
    static void after(void* self, const ProjectedFace& f);

    const uint32_t* depth_ = nullptr;
    std::unique_ptr<uint32_t[]> saved_;
    int left_ = 0, right_ = -1, top_ = 0, bottom_ = -1;  // the box, inclusive; empty when right_ < left_
    long long passes_ = 0;
    bool wholeFrames_ = false;
};

// Depth entries that differ from the clear value of the engine's current
// mode after its last frame: each pixel drawn, counted once.
long long coveredPixels(const EngineApi& e);

}  // namespace vedrik::passes
