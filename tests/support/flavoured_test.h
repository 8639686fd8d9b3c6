#pragma once
// Test files in tests/engine/ are compiled once per flavour. FLAVOURED(Suite)
// gives each build its own suite name, Suite_sse2, Suite_sse3, Suite_sse41
// and Suite_avx, so that CTest names them apart. Each build is its own test
// program (vedrik-tests-sse2 ... vedrik-tests-avx), whose engine is set up
// before the tests run (startup_order/flavour_gate.cpp).
#include <gtest/gtest.h>

#include "flavour.h"

#define VEDRIK_CAT3(a, b) a##_##b
#define VEDRIK_CAT2(a, b) VEDRIK_CAT3(a, b)
#define FLAVOURED(suite) VEDRIK_CAT2(suite, VEDRIK_FLAVOUR)
