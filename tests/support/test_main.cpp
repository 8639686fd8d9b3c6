// Runs the suite, leaving out the flavours this processor cannot execute.
#include <gtest/gtest.h>

#include <string>

#include "flavours/flavours.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::string skip;
    if (!vedrik::flavourSupported(vedrik::SimdFlavour::AVX)) skip += ":*_avx.*:*_avx/*";
    if (!vedrik::flavourSupported(vedrik::SimdFlavour::SSE41)) skip += ":*_sse41.*:*_sse41/*";
    if (!vedrik::flavourSupported(vedrik::SimdFlavour::SSE3)) skip += ":*_sse3.*:*_sse3/*";
    if (!skip.empty()) {
        std::string filter = GTEST_FLAG_GET(filter);
        if (filter.find('-') == std::string::npos)
            filter += "-" + skip.substr(1);
        else
            filter += skip;
        GTEST_FLAG_SET(filter, filter);
    }
    return RUN_ALL_TESTS();
}
