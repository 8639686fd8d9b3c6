#pragma once
// gtest marks every test of a suite whose SetUpTestSuite failed, and every
// test after a fatal failure in a global set-up, as "[  SKIPPED ]", the words
// CTest takes for a deliberate skip (gtest_discover_tests' pattern), and the
// run would be counted as skipped. This listener gives each such test a
// failure of its own instead, so that gtest reports it failed and CTest
// counts it among the failures. A test that skips itself is left alone.
#include <gtest/gtest.h>

namespace vedrik::test {

class SetUpFailuresFailTheirTests : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& test) override {
        const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
        const testing::TestSuite* suite = unit.current_test_suite();
        if (suite != nullptr && suite->ad_hoc_test_result().Failed()) {
            ADD_FAILURE() << test.test_suite_name() << "." << test.name()
                          << " did not run: its suite's SetUpTestSuite failed (above)";
        } else if (unit.ad_hoc_test_result().HasFatalFailure()) {
            ADD_FAILURE() << test.test_suite_name() << "." << test.name()
                          << " did not run: a global set-up failed (above)";
        }
    }
};

// Adds the listener; call before RUN_ALL_TESTS.
inline void failTestsOfFailedSetUps() {
    testing::UnitTest::GetInstance()->listeners().Append(new SetUpFailuresFailTheirTests);
}

}  // namespace vedrik::test
