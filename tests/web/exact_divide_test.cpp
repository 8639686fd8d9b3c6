// The WebAssembly form of the four-lane exact division (simd/exact_divide.h)
// leaves out the conversion's checks for NaN and overflow, on the argument
// that no product it converts lies outside (-2^31 - 1, 2^31). These cases
// are built to break that: the ends of the 32-bit range over divisors 1 and
// 2, exact multiples and their neighbours, tabled and computed divisors, and
// a sweep of the ranges the edge and span set-up divide, each against the
// C++ integer quotient. Built for node once per flavour.
#include <emmintrin.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>

#include "simd/exact_divide.h"

using namespace vedrik::VEDRIK_FLAVOUR;

namespace {

int failures = 0;

int32_t integerQuotient(int32_t n, int32_t d) {
    return (n == std::numeric_limits<int32_t>::min() && d == 1) ? n : n / d;
}

void expectQuotients(int32_t n, int32_t d) {
    const ExactDivisor e = exactDivisor(d);
    const int32_t minus = int32_t(0u - uint32_t(n));
    const int32_t in[4] = {n, minus, n / 2, int32_t(uint32_t(n) ^ 0x80000000u)};
    alignas(16) int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), exactQuotients(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), e));
    alignas(16) int32_t byValue[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(byValue), exactQuotients(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), d));
    for (int k = 0; k < 4; ++k) {
        const int32_t want = integerQuotient(in[k], d);
        if ((lanes[k] != want || byValue[k] != want) && failures++ < 10)
            std::printf("%d / %d in lane %d: %d and %d, expected %d\n", in[k], d, k, lanes[k], byValue[k], want);
    }
    if (exactQuotient(n, e) != integerQuotient(n, d) && failures++ < 10)
        std::printf("%d / %d: %d, expected %d\n", n, d, exactQuotient(n, e), integerQuotient(n, d));
}

}  // namespace

int main() {
    const int32_t divisors[] = {1, 2, 3, 7, 255, 256, 1199, 1200, 2047, 2048, 65535, 65536, 1 << 23, (1 << 24) + 1,
                                std::numeric_limits<int32_t>::max()};
    for (int32_t d : divisors) {
        for (int64_t k : {0LL, 1LL, 2LL, 3LL, 255LL, 32767LL, 65535LL, 1LL << 20, 2147483647LL}) {
            const int64_t m = k * d;
            for (int64_t n : {m - 1, m, m + 1, -m - 1, -m, -m + 1})
                if (n >= INT32_MIN && n <= INT32_MAX) expectQuotients(int32_t(n), d);
        }
    }
    for (int32_t n : {INT32_MIN, INT32_MIN + 1, INT32_MAX, INT32_MAX - 1})
        for (int32_t d : {1, 2, 3}) expectQuotients(n, d);
    std::mt19937 gen(6);
    std::uniform_int_distribution<int32_t> delta(-32768, 32767), height(1, 65535);
    std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX), width(1, 1 << 24), narrow(1, 1300);
    for (int i = 0; i < 200000; ++i) {
        expectQuotients(delta(gen) * 256, height(gen));
        expectQuotients(int32_t(int64_t(delta(gen)) * 65536), height(gen));
        expectQuotients(any(gen), width(gen));
        expectQuotients(any(gen), narrow(gen));
    }
    std::printf("%s (%s)\n", failures == 0 ? "every quotient exact" : "FAILED", VEDRIK_FLAVOUR_NAME);
    return failures == 0 ? 0 : 1;
}
