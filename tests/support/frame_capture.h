#pragma once
// A copy of an engine's frame and depth buffers, and the pixel counts the
// cross-flavour tests compare frames by.
#include <cstdint>
#include <vector>

#include "core/render_modes.h"
#include "core/surface_layout.h"
#include "core/view_state.h"
#include "engine/engine_api.h"

namespace vedrik::test {

struct Frame {
    std::vector<uint32_t> pixels, depths;
};

inline std::vector<uint32_t> framePixels(const EngineApi& e) { return {e.frameBuffer, e.frameBuffer + FramePixels}; }

inline Frame captureFrame(const EngineApi& e) {
    return Frame{framePixels(e), std::vector<uint32_t>(e.depthBuffer, e.depthBuffer + FramePixels)};
}

// Each engine's frame at the mode and frame counter, drawn without advancing.
inline std::vector<Frame> renderFrames(const std::vector<const EngineApi*>& engines, RenderMode mode,
                                       uint32_t frameCounter) {
    std::vector<Frame> frames;
    for (const EngineApi* e : engines) {
        e->writable.view->renderMode = mode;
        e->writable.view->frameCounter = frameCounter;
        e->renderFrame();
        frames.push_back(captureFrame(*e));
    }
    return frames;
}

// Pixels whose depth is not the clear value of the mode's depth format.
inline int drawnPixels(const Frame& f, RenderMode mode) {
    const uint32_t clear = depthClearValue(mode);
    int n = 0;
    for (uint32_t d : f.depths) n += d != clear;
    return n;
}

// Pixels whose colour or depth differs.
inline int differingPixels(const Frame& a, const Frame& b) {
    int n = 0;
    for (int i = 0; i < FramePixels; ++i) n += a.pixels[i] != b.pixels[i] || a.depths[i] != b.depths[i];
    return n;
}

}  // namespace vedrik::test
