#pragma once
// F6 and the difference view: the other engines a program holds.
#include <string>

#include "engine/engine_api.h"

namespace vedrik {

// F6: the held engine after the current one (SSE2, SSE3, SSE4.1, AVX, then
// SSE2 again) takes over the current one's state (EngineApi::takeOver: the
// surfaces change hands) and worker count and becomes the current one; the
// one left behind keeps its workers, asleep. False, with nothing changed,
// when the program holds one flavour (`error` says so) or the workers would
// not start (`error` says why).
bool switchToNextFlavour(std::string& error);

// The engine the difference view draws beside the current one: the held
// SSE3 engine, or null when the program holds none or it is the current one.
const EngineApi* differenceReference();
// Whether the difference view can compare at all: the current engine is the
// SSE3 one or another engine is held for it.
bool differenceAvailable();

}  // namespace vedrik
