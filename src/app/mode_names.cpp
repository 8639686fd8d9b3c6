/*
 * Holds the captions that the frame loop looks up by viewState().renderMode, so the rows must stay
 * in render mode order.
 */
#include "app/mode_names.h"

namespace vedrik {

// Pad each row to 36 characters: drawText is always told that length.
const char ModeNames[RenderModeCount][ModeNameLength + 1] = {
    "Nodes of object                     ",
    "Flat Shading                        ",
    "Gouraud Shading                     ",
    "Spherical Environment Mapping       ",
    "Bump Mapping                        ",
    "Texture Maping                      ",
    "Gouraud Shading and Texture Mapping ",
    "Double Texture Mapping              ",
    "Bump and Texture Mapping Pararell   ",
    "Gouraud Shaded Line                 ",
    "Flat Shading with Float zBuffer     ",
    "Textured Line - Env. Mapping        ",
    "Textured Line                       ",
};

}  // namespace vedrik
