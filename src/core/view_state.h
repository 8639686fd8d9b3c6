#pragma once
// The program-wide view variables: set up at start, changed by the key
// commands between frames, read by the frame pipeline.
#include <cstdint>

namespace vedrik {

using RenderMode = uint8_t;  // 0 to 12
inline constexpr int RenderModeCount = 13;

// The projection scale of a new view, set again by every start of the engine;
// F3 and F4 multiply it by 1.2 and 0.8.
inline constexpr float StartProjectionScale = 337.0f;

struct ViewState {
    uint32_t frameCounter = 0;   // always 0 to 255
    RenderMode renderMode = 0;
    uint8_t trailEffect = 0;     // toggled by complementing all bits; nonzero is on
    uint8_t builtInModel = 0;    // likewise
    float projectionScale = StartProjectionScale;
};

}  // namespace vedrik
