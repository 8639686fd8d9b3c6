#pragma once
// The caption of each render mode: its name blank-filled to 36 characters,
// so every caption covers the same number of character cells.
#include "core/view_state.h"

namespace vedrik {

inline constexpr int ModeNameLength = 36;
extern const char ModeNames[RenderModeCount][ModeNameLength + 1];

}  // namespace vedrik
