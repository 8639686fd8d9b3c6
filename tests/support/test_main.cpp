// The main of every test program. A flavour's test program has checked the
// processor before this runs (startup_order/flavour_gate.cpp); the
// flavour-independent tests use only the engines this processor supports.
#include <gtest/gtest.h>

#include "support/set_up_failures.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    vedrik::test::failTestsOfFailedSetUps();
    return RUN_ALL_TESTS();
}
