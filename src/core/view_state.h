#pragma once
// The program-wide view variables: set up at start, changed by the key
// commands between frames, read by the frame pipeline.
#include <cstdint>

namespace vedrik {

using RenderMode = uint8_t;  // 0 to 12
inline constexpr int RenderModeCount = 13;

struct ViewState {
    uint32_t frameCounter = 0;   // always 0 to 255
    RenderMode renderMode = 0;
    uint8_t trailEffect = 0;     // toggled by complementing all bits; nonzero is on
    uint8_t builtInModel = 0;    // likewise
    float projectionScale = 337.0f;
};

}  // namespace vedrik
