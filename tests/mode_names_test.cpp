// The caption table: every name blank-filled to exactly 36 characters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/mode_names.h"

using namespace vedrik;

// Pads each bare name and compares it with the table entry of the same mode, so spelling, order
// and padding are all checked.
TEST(ModeNames, EachModeNameBlankFilledTo36Characters) {
    // In mode order, one for each mode: an entry left out would be null, which std::string cannot
    // be built from.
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
        // The 15 characters of "Nodes of object" gain 21 blanks.
        expected.resize(ModeNameLength, ' ');
        EXPECT_EQ(std::strlen(ModeNames[mode]), size_t(ModeNameLength)) << "mode " << mode;
        EXPECT_EQ(std::string(ModeNames[mode]), expected) << "mode " << mode;
    }
}
