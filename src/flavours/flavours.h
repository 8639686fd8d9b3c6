#pragma once
// The four engines and the processor's support for them. Built without any
// flavour's instruction set, so it is safe to call on any x86-64 processor.
#include <span>
#include <string_view>

#include "engine/engine_api.h"

namespace vedrik {

// True when this processor (and its operating system) can run the flavour.
bool flavourSupported(SimdFlavour flavour);
const char* flavourName(SimdFlavour flavour);

// All four engines, SSE2 first. Linking this pulls in all four. Each of them
// this processor runs is set up (EngineApi::setUp); the others are returned
// as they are, to be named but not used.
std::span<const EngineApi* const> allEngines();
// The most capable engine this processor runs, set up.
const EngineApi& bestEngine();
// By command-line name: "sse2", "sse3", "sse4.1" or "avx"; null if unknown.
// Set up when this processor runs it.
const EngineApi* engineByOption(std::string_view option);

}  // namespace vedrik
