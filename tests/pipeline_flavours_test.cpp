// Mode 0 draws the same frames in all four flavours over a whole turn, for the
// built-in object and a real model. SSE3, SSE4.1 and AVX rotate identically;
// the SSE2 rotation rounds each output once from double, so it may differ in
// the last bit: where it does, its frames are compared with SSE2 alone, and
// the differences themselves must stay in the last bits (at most two units in
// the last place of the element's length).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/surface_layout.h"
#include "flavours/flavours.h"
#include "support/engine_runs.h"
#include "support/frame_capture.h"

using namespace vedrik;

namespace {

struct Rotated {
    std::vector<Float3> vertices, normals;
};
Rotated rotated(const EngineApi& e) {
    const int n = e.mesh->vertexCount;
    return Rotated{std::vector<Float3>(e.mesh->transformedVertices, e.mesh->transformedVertices + n),
                   std::vector<Float3>(e.mesh->transformedNormals, e.mesh->transformedNormals + n)};
}
bool sameBits(const Rotated& a, const Rotated& b) {
    return std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(Float3)) == 0 &&
           std::memcmp(a.normals.data(), b.normals.data(), a.normals.size() * sizeof(Float3)) == 0;
}
// The largest difference between two rotations of the same elements, in units in
// the last place of each element's length: the scale at which the products
// and sums of the rotation are rounded. An output that nearly cancels to zero
// has tiny ulps of its own, so its own ulps would not show the last bit.
double maxScaledUlps(const Rotated& a, const Rotated& b) {
    double worst = 0;
    auto scan = [&worst](const std::vector<Float3>& p, const std::vector<Float3>& q) {
        for (size_t i = 0; i < p.size(); ++i) {
            const double length = std::sqrt(double(p[i].x) * p[i].x + double(p[i].y) * p[i].y + double(p[i].z) * p[i].z);
            if (length == 0) continue;
            const float l = float(length);
            const double ulp = double(std::nextafter(l, INFINITY)) - double(l);
            const double d = std::max({std::fabs(double(p[i].x) - q[i].x), std::fabs(double(p[i].y) - q[i].y),
                                       std::fabs(double(p[i].z) - q[i].z)});
            worst = std::max(worst, d / ulp);
        }
    };
    scan(a.vertices, b.vertices);
    scan(a.normals, b.normals);
    return worst;
}

// model "" is the built-in object.
void compareOverOneTurn(const std::string& model) {
    const std::vector<const EngineApi*> engines = test::supportedEngines();
    ASSERT_EQ(engines[0]->flavour, SimdFlavour::SSE2);
    ASSERT_TRUE(test::startEnginesOn(engines, model));
    const char* what = model.empty() ? "built-in object" : model.c_str();
    const EngineApi& sse2 = *engines[0];
    int sse2Differs = 0, framesDiffer = 0;
    double worstUlps = 0;
    long litPixels = 0;
    for (int frame = 0; frame < 256; ++frame) {
        for (const EngineApi* e : engines) e->renderAndAdvance();
        const std::vector<uint32_t> sse2Frame = test::framePixels(sse2);
        const Rotated sse2Rotated = rotated(sse2);
        for (uint32_t p : sse2Frame) litPixels += p != 0;
        if (engines.size() < 2) continue;

        const EngineApi& ref = *engines[1];
        const std::vector<uint32_t> refFrame = test::framePixels(ref);
        const Rotated refRotated = rotated(ref);
        for (size_t k = 2; k < engines.size(); ++k) {
            ASSERT_TRUE(sameBits(rotated(*engines[k]), refRotated)) << what << " frame " << frame << " " << engines[k]->name;
            ASSERT_TRUE(test::framePixels(*engines[k]) == refFrame) << what << " frame " << frame << " " << engines[k]->name;
        }
        if (sameBits(sse2Rotated, refRotated)) {
            ASSERT_TRUE(sse2Frame == refFrame) << what << " frame " << frame;
        } else {
            ++sse2Differs;
            framesDiffer += sse2Frame != refFrame;
            worstUlps = std::max(worstUlps, maxScaledUlps(sse2Rotated, refRotated));
            // The same SSE2 frame drawn again.
            sse2.writable.view->frameCounter = uint32_t(frame);
            sse2.renderAndAdvance();
            ASSERT_TRUE(test::framePixels(sse2) == sse2Frame) << what << " frame " << frame;
        }
    }
    // SSE2 rounds each output once (half a unit); the float form rounds two
    // products and their sum (up to one and a half units): the two stay within
    // two units of the length apart.
    EXPECT_LE(worstUlps, 2.0) << what;
    EXPECT_GT(litPixels, 256 * 20) << what << ": the dots are missing";
    std::printf("%s: SSE2 rotation differs in the last bit at %d of 256 frames (at most %.3f ulp of the length); its frame differs at %d\n",
                what, sse2Differs, worstUlps, framesDiffer);
}

TEST(PipelineFlavours, ModeZeroFramesMatchOverOneTurn) {
    test::MissingModels missing;
    for (const std::string model : {"", "fels.3ds"})
        if (missing.available(model)) compareOverOneTurn(model);
    VEDRIK_SKIP_IF_MISSING(missing);
}

}  // namespace
