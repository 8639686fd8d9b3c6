// The reciprocal division the edge and span set-up use must give exactly the
// integer quotient, scalar and four lanes at once, wherever the dividends and
// divisors of the routines can fall.
#include <emmintrin.h>

#include <cstdint>
#include <limits>
#include <random>

#include "support/flavoured_test.h"
#include "simd/exact_divide.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

int32_t integerQuotient(int32_t n, int32_t d) {
    return (n == std::numeric_limits<int32_t>::min() && d == 1) ? n : n / d;
}

void expectQuotient(int32_t n, int32_t d) {
    const ExactDivisor e = exactDivisor(d);
    ASSERT_EQ(exactQuotient(n, e), integerQuotient(n, d)) << n << " / " << d;
    // -n wraps for INT32_MIN (and is 0 for 0); negated through unsigned to stay defined.
    const int32_t minus = int32_t(0u - uint32_t(n));
    alignas(16) int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes),
                    exactQuotients(_mm_setr_epi32(n, minus == n ? 0 : minus, n / 2, 1), e));
    ASSERT_EQ(lanes[0], integerQuotient(n, d)) << n << " / " << d << " in lane 0";
    if (minus != n) {
        ASSERT_EQ(lanes[1], integerQuotient(minus, d)) << minus << " / " << d << " in lane 1";
    }
    ASSERT_EQ(lanes[2], integerQuotient(n / 2, d)) << n / 2 << " / " << d << " in lane 2";
}

TEST(FLAVOURED(ExactDivide), ExactMultiplesAndTheirNeighbours) {
    // Quotients that are whole numbers are where a reciprocal falls short.
    const int32_t divisors[] = {1, 2, 3, 7, 255, 256, 1199, 1200, 65535, 65536, 1 << 23, (1 << 24) + 1,
                                std::numeric_limits<int32_t>::max()};
    for (int32_t d : divisors) {
        for (int64_t k : {0LL, 1LL, 2LL, 3LL, 255LL, 32767LL, 65535LL, 1LL << 20, 2147483647LL}) {
            const int64_t m = k * d;
            for (int64_t n : {m - 1, m, m + 1, -m - 1, -m, -m + 1})
                if (n >= INT32_MIN && n <= INT32_MAX) expectQuotient(int32_t(n), d);
        }
    }
    expectQuotient(std::numeric_limits<int32_t>::min(), 1);
    expectQuotient(std::numeric_limits<int32_t>::min(), 2);
    expectQuotient(std::numeric_limits<int32_t>::max(), 1);
}

TEST(FLAVOURED(ExactDivide), EdgeAndSpanRanges) {
    // Edge steps: 16-bit deltas times 256 or 65536 over heights up to 65535;
    // span steps: any 32-bit difference over widths up to 2^24.
    std::mt19937 gen(6);
    std::uniform_int_distribution<int32_t> delta(-32768, 32767), height(1, 65535);
    std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX), width(1, 1 << 24), narrow(1, 1300);
    for (int i = 0; i < 200000; ++i) {
        expectQuotient(delta(gen) * 256, height(gen));
        expectQuotient(int32_t(int64_t(delta(gen)) * 65536), height(gen));
        expectQuotient(any(gen), width(gen));
        expectQuotient(any(gen), narrow(gen));
    }
}

TEST(FLAVOURED(ExactDivide), TabledReciprocalsMatchTheProcessorsDivision) {
    // The table is worked out by the compiler; each entry must be the very
    // double this processor's division and product give, and the divisors
    // either side of the table's end must agree with the computed form.
    for (int32_t d = 1; d < TabledDivisors + 2; ++d) {
        volatile double one = 1.0, nudge = 1.0 + 0x1p-50;
        volatile double divisor = double(d);
        const double computed = (one / divisor) * nudge;
        ASSERT_EQ(exactDivisor(d).reciprocal, computed) << d;
    }
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
