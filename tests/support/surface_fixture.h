#pragma once
// A flavoured fixture for the rasterizer tests: both surfaces cleared before
// each test, and a small window of the frame shown as text ('#' drawn, '.' not).
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "core/engine_state.h"
#include "core/surface_layout.h"
#include "flavour.h"
#include "pipeline/drawn_region.h"
#include "pipeline/surfaces.h"
#include "support/flavoured_test.h"

namespace vedrik::VEDRIK_FLAVOUR {

class SurfaceTest : public ::testing::Test {
protected:
    void SetUp() override { clearSurfaces(DepthClearInt); }

public:

    // Written here, not by the engine: the next frame clears all of both.
    static void clearSurfaces(uint32_t depth) {
        std::memset(engine.surfaces.frame, 0, FramePixels * sizeof(uint32_t));
        for (uint32_t& d : std::span(engine.surfaces.depth.begin(), FramePixels)) d = depth;
        forgetDrawnRegion();
    }

    static uint32_t& pixel(int x, int y) { return engine.surfaces.frame[y * FrameWidth + x]; }
    static uint32_t& depth(int x, int y) { return engine.surfaces.depth[y * FrameWidth + x]; }
    static float depthF(int x, int y) {
        float f;
        std::memcpy(&f, &engine.surfaces.depth[y * FrameWidth + x], 4);
        return f;
    }

    // Rows of the window (x0, y0, w, h), each ended by '\n'.
    static std::string picture(int x0, int y0, int w, int h) {
        std::string s;
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) s += pixel(x, y) ? '#' : '.';
            s += '\n';
        }
        return s;
    }

    static int drawnPixels() {
        int n = 0;
        for (uint32_t p : std::span(engine.surfaces.frame.begin(), FramePixels)) n += p != 0;
        return n;
    }
};

}  // namespace vedrik::VEDRIK_FLAVOUR
