#pragma once
// The render modes by name, and what each one needs from a frame besides its
// face step: its caption, its depth format, the per-frame passes its step
// reads and whether all workers draw it. Built into every engine and
// into the code without a flavour (the shell, the tools, the tests) alike;
// the engine's own table (pipeline/render_frame.cpp) adds each mode's face
// step and reach in the same order.
//
// Everything here has internal linkage (constexpr data, static functions),
// so no engine object defines a symbol another build could share.
#include <cstdint>

#include "core/surface_layout.h"
#include "core/view_state.h"

namespace vedrik {

namespace mode {
// In the order of ViewState::renderMode, the order Space steps through.
enum Id : RenderMode {
    Dots,
    Flat,
    Gouraud,
    Environment,
    Bump,
    Texture,
    GouraudTexture,
    DoubleTexture,
    BumpTexture,
    GouraudLine,
    FlatFloatDepth,
    EnvironmentLine,
    TextureLine,
};
}  // namespace mode

// The per-frame passes (FramePasses, core/engine_state.h) a mode's face step
// reads, as bits. Every mode reads the rotation and the projection, which
// every frame makes.
enum FramePass : uint8_t {
    NoPasses = 0,
    VertexShadesPass = 1,     // shadeVertices: vertexShades
    VertexEnvCoordsPass = 2,  // coordVertices: vertexEnvCoords
    FaceShadesPass = 4,       // shadeFaces: faceShades
};

// What the depth buffer holds in a mode, and so its clear value.
enum class DepthFormat : uint8_t {
    None,        // neither read nor written (the dots)
    Fixed16_16,  // 16.16 fixed point
    Fixed24_8,   // 24.8 fixed point
    Float,       // 32-bit float
};

static constexpr uint32_t depthClearBits(DepthFormat f) {
    return f == DepthFormat::Float ? DepthClearFloatBits : DepthClearInt;
}

// Captions are blank-filled to this length, so that every caption covers the
// same character cells.
constexpr int ModeCaptionLength = 36;

struct ModeRow {
    mode::Id id;
    const char* caption;
    DepthFormat depth;
    uint8_t passes;  // FramePass bits
    // Whether the workers share its frame, each drawing its own rows;
    // otherwise it is drawn on one thread whatever the count of workers.
    bool allWorkers;
};

// The dots and the lines are drawn on one thread. A dot is one pixel per
// vertex: the frame is its clear. A line's cost is its walk, pixel by pixel,
// and every thread would walk every line to draw its own rows' share, so a
// split only adds the threads' start and wait (to see it, set allWorkers on a
// line mode and compare `vedrik-bench --modes 9 --threads 1` with
// `--threads 2` on the sample model).
constexpr ModeRow ModeRows[RenderModeCount] = {
    {mode::Dots, "Nodes of object                     ", DepthFormat::None, NoPasses, false},
    {mode::Flat, "Flat Shading                        ", DepthFormat::Fixed16_16, FaceShadesPass, true},
    {mode::Gouraud, "Gouraud Shading                     ", DepthFormat::Fixed24_8, VertexShadesPass, true},
    {mode::Environment, "Spherical Environment Mapping       ", DepthFormat::Fixed24_8, VertexEnvCoordsPass, true},
    {mode::Bump, "Bump Mapping                        ", DepthFormat::Fixed24_8, NoPasses, true},
    {mode::Texture, "Texture Maping                      ", DepthFormat::Fixed24_8, NoPasses, true},
    {mode::GouraudTexture, "Gouraud Shading and Texture Mapping ", DepthFormat::Fixed24_8, VertexShadesPass, true},
    {mode::DoubleTexture, "Double Texture Mapping              ", DepthFormat::Fixed24_8, NoPasses, true},
    {mode::BumpTexture, "Bump and Texture Mapping Pararell   ", DepthFormat::Fixed24_8, NoPasses, true},
    {mode::GouraudLine, "Gouraud Shaded Line                 ", DepthFormat::Fixed24_8, VertexShadesPass, false},
    {mode::FlatFloatDepth, "Flat Shading with Float zBuffer     ", DepthFormat::Float, FaceShadesPass, true},
    {mode::EnvironmentLine, "Textured Line - Env. Mapping        ", DepthFormat::Fixed24_8, VertexEnvCoordsPass, false},
    {mode::TextureLine, "Textured Line                       ", DepthFormat::Fixed24_8, NoPasses, false},
};

// The mode drawn for a renderMode outside the table, which key commands never
// set.
constexpr mode::Id FallBackMode = mode::Gouraud;

static constexpr const ModeRow& modeRow(RenderMode m) {
    return ModeRows[m < RenderModeCount ? m : RenderMode(FallBackMode)];
}

// The depth buffer's clear value in mode m.
static constexpr uint32_t depthClearValue(RenderMode m) { return depthClearBits(modeRow(m).depth); }

static constexpr bool modeRowsInOrder() {
    for (int m = 0; m < RenderModeCount; ++m) {
        if (ModeRows[m].id != m) return false;
        int length = 0;
        while (ModeRows[m].caption[length] != '\0') ++length;
        if (length != ModeCaptionLength) return false;
    }
    return true;
}
static_assert(modeRowsInOrder(), "every row at its mode's place, every caption blank-filled to its length");

}  // namespace vedrik
