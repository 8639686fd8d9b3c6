#pragma once
// Test files in tests/engine/ are compiled once per flavour. FLAVOURED(Suite)
// gives each build its own suite name, Suite_sse2, Suite_sse3, Suite_sse41
// and Suite_avx, so all four live in one test binary.
#include <gtest/gtest.h>

#include "flavour.h"

#define VEDRIK_CAT3(a, b) a##_##b
#define VEDRIK_CAT2(a, b) VEDRIK_CAT3(a, b)
#define FLAVOURED(suite) VEDRIK_CAT2(suite, VEDRIK_FLAVOUR)
