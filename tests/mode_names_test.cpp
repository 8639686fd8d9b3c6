// The caption table: every name blank-filled to exactly 36 characters, and a
// renderMode outside the table captioned as the engine draws it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/render_modes.h"
#include "flavours/flavours.h"
#include "support/frame_capture.h"

using namespace vedrik;

TEST(ModeNames, EachModeNameBlankFilledTo36Characters) {
    const char* names[RenderModeCount] = {
        "Nodes of object",
        "Flat Shading",
        "Gouraud Shading",
        "Spherical Environment Mapping",
        "Bump Mapping",
        "Texture Maping",
        "Gouraud Shading and Texture Mapping",
        "Double Texture Mapping",
        "Bump and Texture Mapping Pararell",
        "Gouraud Shaded Line",
        "Flat Shading with Float zBuffer",
        "Textured Line - Env. Mapping",
        "Textured Line",
    };
    for (int mode = 0; mode < RenderModeCount; ++mode) {
        std::string expected = names[mode];
        expected.resize(ModeCaptionLength, ' ');
        const char* caption = modeRow(RenderMode(mode)).caption;
        EXPECT_EQ(std::strlen(caption), size_t(ModeCaptionLength)) << "mode " << mode;
        EXPECT_EQ(std::string(caption), expected) << "mode " << mode;
    }
}

// The window captions a bad renderMode by the row the engine draws it with:
// the Gouraud frame and the Gouraud caption.
TEST(ModeNames, ValueOutsideTheTableCaptionedAsDrawn) {
    const EngineApi& e = bestEngine();
    e.startEngineBuiltIn();
    const std::vector<uint32_t> gouraud = test::renderFrames({&e}, 2, 5)[0].pixels;
    for (int bad : {13, 200, 255}) {
        EXPECT_STREQ(modeRow(RenderMode(bad)).caption, "Gouraud Shading                     ") << bad;
        EXPECT_EQ(test::renderFrames({&e}, RenderMode(bad), 5)[0].pixels, gouraud) << bad;
    }
}
