// The WebAssembly forms of the integer conversions and the masked store
// (src/simd/wasm_intrinsics.h) against the x86 instructions' results,
// written out by hand: round half to even, truncation, and 0x80000000 for
// NaN and out of range, at the edges of the range. Built for node in the
// WebAssembly build, where the intrinsics are those forms; compiled natively
// the same table checks itself against the processor.
#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

int failures = 0;

void expect(int32_t got, int32_t want, const char* what, double x) {
    if (got == want) return;
    std::printf("%s(%.17g): %d, expected %d\n", what, x, got, want);
    ++failures;
}

constexpr int32_t Out = int32_t(0x80000000);
const double Nan = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

struct Case {
    double x;
    int32_t rounded, truncated;
};

// Exact in double; the float cases below are those exact in float.
const Case Doubles[] = {
    {0.0, 0, 0},
    {-0.0, 0, 0},
    {0.5, 0, 0},
    {1.5, 2, 1},
    {2.5, 2, 2},
    {-0.5, 0, 0},
    {-1.5, -2, -1},
    {-2.5, -2, -2},
    {0.49999999999999994, 0, 0},
    {1e-300, 0, 0},
    {123456.75, 123457, 123456},
    {-123456.75, -123457, -123456},
    {2147483647.0, 2147483647, 2147483647},
    {2147483647.4, 2147483647, 2147483647},
    {2147483647.5, Out, 2147483647},
    {2147483648.0, Out, Out},
    {-2147483648.0, Out, Out},  // in range: its value is 0x80000000
    {-2147483648.4, Out, Out},
    {-2147483648.6, Out, Out},
    {-2147483649.0, Out, Out},
    {1e10, Out, Out},
    {-1e10, Out, Out},
    {Inf, Out, Out},
    {-Inf, Out, Out},
    {Nan, Out, Out},
};

const Case Floats[] = {
    {0.5, 0, 0},
    {1.5, 2, 1},
    {2.5, 2, 2},
    {-2.5, -2, -2},
    {-3.5, -4, -3},
    {8388607.5, 8388608, 8388607},
    {2147483520.0, 2147483520, 2147483520},  // the largest float below 2^31
    {2147483648.0, Out, Out},
    {-2147483648.0, Out, Out},
    {-2147483904.0, Out, Out},  // the next float below -2^31
    {1e20, Out, Out},
    {Inf, Out, Out},
    {-Inf, Out, Out},
    {Nan, Out, Out},
};

int32_t lane(__m128i v, int k) {
    int32_t out[4];
    std::memcpy(out, &v, sizeof out);
    return out[k];
}

}  // namespace

int main() {
    for (const Case& c : Doubles) {
        const __m128d v = _mm_set_pd(0.0, c.x);
        expect(_mm_cvtsd_si32(v), c.rounded, "_mm_cvtsd_si32", c.x);
        expect(_mm_cvttsd_si32(v), c.truncated, "_mm_cvttsd_si32", c.x);
        const __m128d two = _mm_set_pd(c.x, -7.5);
        const __m128i r = _mm_cvtpd_epi32(two), t = _mm_cvttpd_epi32(two);
        expect(lane(r, 0), -8, "_mm_cvtpd_epi32 lane 0", -7.5);
        expect(lane(r, 1), c.rounded, "_mm_cvtpd_epi32 lane 1", c.x);
        expect(lane(r, 2) | lane(r, 3), 0, "_mm_cvtpd_epi32 high lanes", c.x);
        expect(lane(t, 0), -7, "_mm_cvttpd_epi32 lane 0", -7.5);
        expect(lane(t, 1), c.truncated, "_mm_cvttpd_epi32 lane 1", c.x);
        expect(lane(t, 2) | lane(t, 3), 0, "_mm_cvttpd_epi32 high lanes", c.x);
    }
    for (const Case& c : Floats) {
        const float x = float(c.x);
        const __m128 v = _mm_setr_ps(x, 1.5f, x, -0.5f);
        expect(_mm_cvtss_si32(v), c.rounded, "_mm_cvtss_si32", c.x);
        expect(_mm_cvttss_si32(v), c.truncated, "_mm_cvttss_si32", c.x);
        const __m128i r = _mm_cvtps_epi32(v), t = _mm_cvttps_epi32(v);
        expect(lane(r, 0), c.rounded, "_mm_cvtps_epi32 lane 0", c.x);
        expect(lane(r, 1), 2, "_mm_cvtps_epi32 lane 1", 1.5);
        expect(lane(r, 2), c.rounded, "_mm_cvtps_epi32 lane 2", c.x);
        expect(lane(r, 3), 0, "_mm_cvtps_epi32 lane 3", -0.5);
        expect(lane(t, 0), c.truncated, "_mm_cvttps_epi32 lane 0", c.x);
        expect(lane(t, 1), 1, "_mm_cvttps_epi32 lane 1", 1.5);
    }

    // The masked store writes exactly the bytes whose mask byte has its top
    // bit set, and leaves the bytes around the sixteen alone.
    unsigned char memory[20];
    for (int i = 0; i < 20; ++i) memory[i] = uint8_t(0xA0 + i);
    const __m128i data = _mm_set1_epi8(0x11);
    const __m128i mask = _mm_setr_epi8(-1, 0, 0x7F, int8_t(0x80), -1, -1, -1, -1, 0, 0, 0, 0, 1, 2, int8_t(0xC0), 0);
    _mm_maskmoveu_si128(data, mask, reinterpret_cast<char*>(memory + 2));
    const bool written[16] = {1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 20; ++i) {
        const bool inside = i >= 2 && i < 18;
        const int want = inside && written[i - 2] ? 0x11 : 0xA0 + i;
        expect(memory[i], want, "_mm_maskmoveu_si128 byte", i);
    }

    std::printf("%s\n", failures == 0 ? "all conversions and masked stores as on x86" : "FAILED");
    return failures == 0 ? 0 : 1;
}
