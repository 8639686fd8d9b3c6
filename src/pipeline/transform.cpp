#include "pipeline/transform.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#if VEDRIK_HAS_SSE3
#include <pmmintrin.h>
#endif

#include "mesh/mesh_state.h"
#include "pipeline/surfaces.h"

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

struct Angles {
    float cosTheta, sinTheta;  // spin about the vertical axis
    float cosBeta, sinBeta;    // tilt about the x axis
};

Angles frameAngles() {
    // frameCounter has at most 8 bits and the step 24, so the product is exact.
    const double theta = double(view.frameCounter) * double(floatFromBits(AngleStepBits));
    Angles a;
    a.cosTheta = float(std::cos(theta));
    a.sinTheta = float(std::sin(theta));
    if (view.builtInModel) {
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

// Each step is one four-lane multiply of the duplicated input pair by the
// arranged cosines and sines and one horizontal add giving both outputs, so
// every product and every sum is rounded to float.
void rotateAll(const Float3* src, Float3* dst, int count, const Angles& a) {
    const __m128 tilt = _mm_setr_ps(a.cosBeta, a.sinBeta, a.cosBeta, -a.sinBeta);
    const __m128 spin = _mm_setr_ps(a.cosTheta, -a.sinTheta, a.sinTheta, a.cosTheta);
    for (int i = 0; i < count; ++i) {
        const Float3 s = src[i];
        // (y, z, z, y) -> y' = y cos b + z sin b, z' = z cos b - y sin b
        const __m128 yz = _mm_mul_ps(_mm_setr_ps(s.y, s.z, s.z, s.y), tilt);
        const __m128 tilted = _mm_hadd_ps(yz, yz);
        const float y1 = _mm_cvtss_f32(tilted);
        const float z1 = _mm_cvtss_f32(_mm_shuffle_ps(tilted, tilted, 1));
        // (x, z', x, z') -> x'' = x cos t - z' sin t, z'' = x sin t + z' cos t
        const __m128 xz = _mm_mul_ps(_mm_setr_ps(s.x, z1, s.x, z1), spin);
        const __m128 spun = _mm_hadd_ps(xz, xz);
        dst[i] = Float3{_mm_cvtss_f32(spun), y1, _mm_cvtss_f32(_mm_shuffle_ps(spun, spun, 1))};
    }
}

#else

// Each output is formed in double from its float inputs and rounded once.
void rotateAll(const Float3* src, Float3* dst, int count, const Angles& a) {
    const double cb = a.cosBeta, sb = a.sinBeta, ct = a.cosTheta, st = a.sinTheta;
    for (int i = 0; i < count; ++i) {
        const double x = src[i].x, y = src[i].y, z = src[i].z;
        const float y1 = float(y * cb + z * sb);
        const float z1 = float(z * cb - y * sb);
        const double z1d = z1;
        dst[i] = Float3{float(x * ct - z1d * st), y1, float(x * st + z1d * ct)};
    }
}

#endif

}  // namespace

void transformObject() {
    const Angles a = frameAngles();
    rotateAll(mesh.vertices, mesh.transformedVertices, mesh.vertexCount, a);
    rotateAll(mesh.vertexNormals, mesh.transformedNormals, mesh.vertexCount, a);
}

}  // namespace vedrik::VEDRIK_FLAVOUR
