#include "pipeline/transform.h"

#include <emmintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/engine_state.h"
#include "pipeline/surfaces.h"
#include "simd/float3_lanes.h"

namespace vedrik::VEDRIK_FLAVOUR {

namespace {

// One unit in the last place below the float nearest to 2*pi/256.
constexpr uint32_t AngleStepBits = 0x3CC90FDAu;
// The fixed tilt of the built-in object, 10 degrees, each rounded to float.
constexpr uint32_t TiltCosBits = 0x3F7C1C5Cu;
constexpr uint32_t TiltSinBits = 0x3E31D0D4u;

float floatFromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

using Angles = FrameTurn;

Angles frameAngles(uint32_t frameCounter, bool builtInModel) {
    // frameCounter has at most 8 bits and the step 24, so the product is exact.
    const double theta = double(frameCounter) * double(floatFromBits(AngleStepBits));
    Angles a;
    a.cosTheta = float(std::cos(theta));
    a.sinTheta = float(std::sin(theta));
    if (builtInModel) {
        a.cosBeta = floatFromBits(TiltCosBits);
        a.sinBeta = floatFromBits(TiltSinBits);
    } else {
        const double beta = 2.0 * theta;
        a.cosBeta = float(std::cos(beta));
        a.sinBeta = float(std::sin(beta));
    }
    return a;
}

#if VEDRIK_HAS_SSE3

// Every product and every sum rounded to float:
//   y' = y cos b + z sin b,      z' = z cos b + y (-sin b),
//   x'' = x cos t + z' (-sin t), z'' = x sin t + z' cos t.
// L is Float3 or a group of them, one record per lane.
template <class L>
inline L rotate(const L& s, const Angles& a) {
    const auto y1 = s.y * a.cosBeta + s.z * a.sinBeta;
    const auto z1 = s.z * a.cosBeta + s.y * -a.sinBeta;
    return L{s.x * a.cosTheta + z1 * -a.sinTheta, y1, s.x * a.sinTheta + z1 * a.cosTheta};
}

#else

struct Double3 {
    double x, y, z;
};
struct Double3x2 {
    __m128d x, y, z;
};

inline double toFloatPrecision(double v) { return double(float(v)); }
inline __m128d toFloatPrecision(__m128d v) { return _mm_cvtps_pd(_mm_cvtpd_ps(v)); }

// Each output formed in double from its float inputs, to be rounded once to
// float (the products of two floats are exact in double); z', an input of
// the second turn, is rounded here. L is Double3 or Double3x2, one record
// per lane.
template <class L>
inline L rotateInDouble(const L& s, const Angles& a) {
    const double cb = a.cosBeta, sb = a.sinBeta, ct = a.cosTheta, st = a.sinTheta;
    const auto y1 = s.y * cb + s.z * sb;
    const auto z1 = toFloatPrecision(s.z * cb - s.y * sb);
    return L{s.x * ct - z1 * st, y1, s.x * st + z1 * ct};
}

inline Float3 rotate(const Float3& s, const Angles& a) {
    const Double3 r = rotateInDouble(Double3{s.x, s.y, s.z}, a);
    return Float3{float(r.x), float(r.y), float(r.z)};
}

// Four records as two lanes of doubles each.
inline Float3x4 rotate(const Float3x4& s, const Angles& a) {
    auto low = [](__m128 v) { return _mm_cvtps_pd(v); };
    auto high = [](__m128 v) { return _mm_cvtps_pd(_mm_movehl_ps(v, v)); };
    const Double3x2 l = rotateInDouble(Double3x2{low(s.x), low(s.y), low(s.z)}, a);
    const Double3x2 h = rotateInDouble(Double3x2{high(s.x), high(s.y), high(s.z)}, a);
    auto join = [](__m128d lo, __m128d hi) { return _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi)); };
    return Float3x4{join(l.x, h.x), join(l.y, h.y), join(l.z, h.z)};
}

#endif

// Eight (AVX) or four records at a time, the rest one by one, all rounded
// alike.
void rotateAll(const Float3* src, Float3* dst, int count, const Angles& angles) {
    // A copy the stores cannot reach, so the angles stay in registers.
    const Angles a = angles;
    int i = 0;
#if VEDRIK_HAS_AVX
    for (; i + 8 <= count; i += 8) storeFloat3x8(dst + i, rotate(loadFloat3x8(src + i), a));
#endif
    for (; i + 4 <= count; i += 4) storeFloat3x4(dst + i, rotate(loadFloat3x4(src + i), a));
    for (; i < count; ++i) dst[i] = rotate(src[i], a);
}

}  // namespace

FrameTurn frameTurn(uint32_t frameCounter, bool builtInModel) { return frameAngles(frameCounter, builtInModel); }

Float3 turnOne(Float3 v, const FrameTurn& turn) { return rotate(v, turn); }

void transformObject() {
    transformVertices(0, engine.mesh.vertexCount, engine.view.frameCounter, engine.view.builtInModel != 0);
}

void transformVertices(int first, int end, uint32_t frameCounter, bool builtInModel) {
    const Angles a = frameAngles(frameCounter, builtInModel);
    const int count = end - first;
    if (count <= 0) return;
    rotateAll(engine.mesh.vertices + first, engine.mesh.transformedVertices + first, count, a);
    rotateAll(engine.mesh.vertexNormals + first, engine.mesh.transformedNormals + first, count, a);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
