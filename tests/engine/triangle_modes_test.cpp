// What each triangle mode adds to the shared scheme: its colours, texels,
// depth formats and the inputs its face step derives from the mesh and maps.
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "lighting/light_maps.h"
#include "lighting/maps_changed.h"
#include "lighting/procedural_textures.h"
#include "pipeline/face_shades.h"
#include "pipeline/mode_steps.h"
#include "pipeline/vertex_shades.h"
#include "raster/flat_float_depth_triangle.h"
#include "raster/flat_triangle.h"
#include "raster/gouraud_triangle.h"
#include "raster/textured_triangle.h"
#include "support/surface_fixture.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

// Fills the light maps and the texture with texels that name their own
// number, and gives the first three vertices chosen normals and texture
// coordinates; everything is put back afterwards.
class TriangleModes : public SurfaceTest {
protected:
    void SetUp() override {
        SurfaceTest::SetUp();
        saved_.assign(engine.maps.shading, engine.maps.shading + MapTexels);
        saved_.insert(saved_.end(), engine.maps.environment.begin(), engine.maps.environment.end());
        saved_.insert(saved_.end(), engine.maps.stripes.begin(), engine.maps.stripes.end());
        std::memcpy(normals_, engine.mesh.transformedNormals, sizeof normals_);
        std::memcpy(tex_, engine.mesh.texCoords, sizeof tex_);
        face_ = engine.mesh.faces[0];
        for (uint32_t i = 0; i < MapTexels; ++i) {
            engine.maps.shading[i] = 0x01000000u | i;
            engine.maps.environment[i] = 0x02000000u | i;
            engine.maps.stripes[i] = 0x03000000u | i;
        }
        markMapsChanged();
    }
    void TearDown() override {
        std::memcpy(engine.maps.shading, saved_.data(), sizeof engine.maps.shading);
        std::memcpy(engine.maps.environment, saved_.data() + MapTexels, MapTexels * sizeof(uint32_t));
        std::memcpy(engine.maps.stripes, saved_.data() + 2 * MapTexels, MapTexels * sizeof(uint32_t));
        markMapsChanged();
        std::memcpy(engine.mesh.transformedNormals, normals_, sizeof normals_);
        std::memcpy(engine.mesh.texCoords, tex_, sizeof tex_);
        engine.mesh.faces[0] = face_;
    }

    static ProjectedFace face(Float3 na, Float3 nb, Float3 nc) {
        engine.mesh.transformedNormals[0] = na;
        engine.mesh.transformedNormals[1] = nb;
        engine.mesh.transformedNormals[2] = nc;
        engine.mesh.faces[0] = Face{0, 1, 2};
        shadeFaces(1);  // the frame's face pass that modes 1 and 10 read
        auto corner = [](int16_t x, int16_t y, uint16_t v) {
            return ProjectedCorner{x, y, packXY(x, y), 1000, v, 1000.0f};
        };
        return ProjectedFace{corner(100, 100, 0), corner(140, 110, 1), corner(110, 150, 2), 0};
    }

    // The one value every drawn pixel has, 0 when none or several.
    static uint32_t onlyColour() {
        uint32_t seen = 0;
        for (uint32_t p : std::span(engine.surfaces.frame.begin(), FramePixels)) {
            if (!p) continue;
            if (seen && p != seen) return 0;
            seen = p;
        }
        return seen;
    }

private:
    std::vector<uint32_t> saved_;
    Float3 normals_[3];
    TexCoord tex_[3];
    Face face_;
};

using FLAVOURED(TriangleModes) = TriangleModes;

TEST_F(FLAVOURED(TriangleModes), FlatColourTakesRowFromXAndColumnFromY) {
    struct Case {
        Float3 a, b, c;
        uint32_t row, column;
    };
    const float third = 1.0f / 3.0f;
    const Case cases[] = {
        {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, 255, 255},
        {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, 510, 255},
        {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, 255, 510},
        {{-1, 0, 0}, {0, -1, 0}, {0, 0, 1}, 170, 170},  // averages -1/3 in double: 170
        {{third, 0, 0}, {third, 0, 0}, {0, 0, 1}, 312, 255},  // 2/9 * 255 + 255 = 311.67
    };
    for (const Case& c : cases) {
        const uint32_t want = 0xFF000000u | (c.row * 512 + c.column);
        EXPECT_EQ(flatFaceColour(c.a, c.b, c.c), want) << c.row << ", " << c.column;
        for (auto step : {stepFlat, stepFlatFloatDepth}) {
            clearSurfaces(step == stepFlat ? DepthClearInt : DepthClearFloatBits);
            step(wholeFrameTarget(), face(c.a, c.b, c.c));
            EXPECT_EQ(onlyColour(), want);
        }
    }
}

TEST_F(FLAVOURED(TriangleModes), FaceStepsLookUpTheirCornersMaps) {
    // One normal for all three corners: each mode fills the face with the
    // one texel its lookup names.
    struct Case {
        Float3 n;
        uint32_t column, row;  // of the EnvCoord lookup: column from x, row from y
    };
    const Case cases[] = {{{0, 0, 1}, 255, 255}, {{1, 0, 0}, 510, 255}, {{0, 1, 0}, 255, 510}};
    for (const Case& c : cases) {
        const uint32_t index = c.row * 512 + c.column;
        const ProjectedFace f = face(c.n, c.n, c.n);
        shadeVertices(3);  // the frame's vertex pass that mode 2's corners read
        stepGouraud(wholeFrameTarget(), f);
        EXPECT_EQ(onlyColour(), 0xFF000000u | index);  // alpha dropped, then 0xFF
        clearSurfaces(DepthClearInt);
        const ProjectedFace g = face(c.n, c.n, c.n);
        coordVertices(3);  // the frame's vertex pass that mode 3's corners read
        stepEnvironment(wholeFrameTarget(), g);
        EXPECT_EQ(onlyColour(), 0x02000000u | index);  // the texel as stored
        clearSurfaces(DepthClearInt);
    }
    for (int k = 0; k < 3; ++k) engine.mesh.texCoords[k] = TexCoord{37, 401};
    stepTexture(wholeFrameTarget(), face({0, 0, 1}, {0, 0, 1}, {0, 0, 1}));
    EXPECT_EQ(onlyColour(), 0x03000000u | (401 * 512 + 37));
}

TEST_F(FLAVOURED(TriangleModes), GouraudChannelsAndTheClampedLeftClip) {
    const GouraudCorner same[3] = {{packXY(10, 10), 12, 34, 56, 500},
                                   {packXY(60, 20), 12, 34, 56, 600},
                                   {packXY(20, 70), 12, 34, 56, 400}};
    drawGouraudTriangle(wholeFrameTarget(), same[0], same[1], same[2]);
    EXPECT_EQ(onlyColour(), 0xFF38220Cu);  // red 56, green 34, blue 12

    // Red falls from 1 at x = -1 to 0 at x = 200: after the left clip its
    // accumulator sits just below 0, which gives 0, not 255.
    clearSurfaces(DepthClearInt);
    fillGouraudSpan(wholeFrameTarget(), 5, -1, 200, 0, 0, 1, 0, 0, 0, 0, 0);
    for (int x = 0; x < 199; ++x) ASSERT_EQ(pixel(x, 5), 0xFF000000u) << x;

    // The left clip advances each channel by the whole units of d * skipped
    // and the depth by all of it: columns -3 to 4, so w = 8 and 3 columns cut.
    // Red 0 to 255: d = 65280 / 8 = 8160, advance 24480 >> 8 = 95 (of 95.625),
    // pixel i (95 * 256 + 8160 i) >> 8; green 200 to 8: d = -6144, advance
    // exactly -72; blue 100 to 0: d = -3200, advance -9600 >> 8 = -38 (of
    // -37.5). The unclipped span would give red 127 and blue 50 at column 1.
    // Depth 100.0 to 108.78125 in 24.8: dz = 2248 / 8 = 281, column i at
    // 25600 + 281 (3 + i). Either end first, both pixel paths.
    const uint32_t red[5] = {95, 126, 158, 190, 222}, green[5] = {128, 104, 80, 56, 32}, blue[5] = {62, 49, 37, 24, 12};
    for (SpanPath path : {SpanPath::Groups, SpanPath::Single})
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(std::string(path == SpanPath::Groups ? "groups" : "single") + (swapped ? ", ends swapped" : ""));
            clearSurfaces(DepthClearInt);
            if (swapped)
                fillGouraudSpan(wholeFrameTarget(), 7, 5, -3, 27848, 25600, 255, 8, 0, 0, 200, 100, path);
            else
                fillGouraudSpan(wholeFrameTarget(), 7, -3, 5, 25600, 27848, 0, 200, 100, 255, 8, 0, path);
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(pixel(i, 7), 0xFF000000u | red[i] << 16 | green[i] << 8 | blue[i]) << "column " << i;
                EXPECT_EQ(engine.surfaces.depth[7 * FrameWidth + i], uint32_t(25600 + 281 * (3 + i))) << "column " << i;
            }
            EXPECT_EQ(pixel(5, 7), 0u) << "the right end is not drawn";
        }

    // A channel rising 0 to 255 over 8 pixels: integer parts of i * 255 / 8.
    clearSurfaces(DepthClearInt);
    fillGouraudSpan(wholeFrameTarget(), 6, 0, 8, 0, 0, 0, 0, 0, 255, 0, 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(pixel(i, 6), 0xFF000000u | uint32_t(i * 8160 >> 8) << 16);
}

TEST_F(FLAVOURED(TriangleModes), TexturedFaceOutsideTheMapIsSkippedWhole) {
    struct Case {
        TexCoord bad;
        bool drawn;
    };
    const Case cases[] = {{{512, 10}, false}, {{10, -1}, false}, {{-1, 10}, false},
                          {{10, 512}, false}, {{511, 511}, true}, {{0, 0}, true}};
    for (const Case& c : cases) {
        clearSurfaces(DepthClearInt);
        drawTexturedTriangle(wholeFrameTarget(), {packXY(10, 10), {100, 100}, 500}, {packXY(60, 20), c.bad, 500},
                             {packXY(20, 70), {200, 300}, 500}, engine.maps.stripes);
        EXPECT_EQ(drawnPixels() > 0, c.drawn) << c.bad.u << ", " << c.bad.v;
    }
    // A texel with alpha 0 is drawn as stored.
    clearSurfaces(DepthClearInt);
    engine.maps.stripes[7 * 512 + 9] = 0x00ABCDEFu;
    markMapsChanged();
    drawTexturedTriangle(wholeFrameTarget(), {packXY(10, 10), {9, 7}, 500}, {packXY(60, 20), {9, 7}, 500},
                         {packXY(20, 70), {9, 7}, 500}, engine.maps.stripes);
    EXPECT_EQ(onlyColour(), 0x00ABCDEFu);
}

TEST_F(FLAVOURED(TriangleModes), FloatDepthSpansOfOneToThreePixelsAndTheClearValue) {
    const float zA = 1000.3f, zB = 1001.9f;
    for (int w = 1; w <= 3; ++w) {
        clearSurfaces(DepthClearFloatBits);
        fillFlatSpanFloatDepth(wholeFrameTarget(), 20, 40, 40 + w, zA, zB, 0xFF0000FFu);
        const float dz = float((double(zB) - double(zA)) / w);
        float chained = zA;  // AVX's leftovers add dz pixel by pixel
        for (int i = 0; i < w; ++i, chained = chained + dz) {
            const float want = VEDRIK_HAS_AVX ? chained : zA + float(i) * dz;
            EXPECT_EQ(depthF(40 + i, 20), want) << "width " << w << " pixel " << i;
        }
        EXPECT_EQ(pixel(40 + w, 20), 0u);
    }
    // Only depths below 6000.1 (as stored in the cleared buffer) are drawn.
    clearSurfaces(DepthClearFloatBits);
    float clear;
    std::memcpy(&clear, &DepthClearFloatBits, 4);
    fillFlatSpanFloatDepth(wholeFrameTarget(), 30, 0, 8, clear, clear, 0xFF0000FFu);
    fillFlatSpanFloatDepth(wholeFrameTarget(), 31, 0, 8, 7000.0f, 7000.0f, 0xFF0000FFu);
    EXPECT_EQ(drawnPixels(), 0);
    fillFlatSpanFloatDepth(wholeFrameTarget(), 32, 0, 8, std::nextafter(clear, 0.0f), 7000.0f, 0xFF0000FFu);
    EXPECT_EQ(drawnPixels(), 1);
}

TEST_F(FLAVOURED(TriangleModes), EqualDepthKeepsTheFirstFaceInEveryDepthFormat) {
    auto twice = [](auto draw) {
        draw(0xFF000001u);
        draw(0xFF000002u);
    };
    const PackedXY a = packXY(3, 3), b = packXY(90, 12), c = packXY(17, 41);
    twice([&](uint32_t colour) { drawFlatTriangle(wholeFrameTarget(), a, b, c, 700, 710, 690, colour); });
    EXPECT_EQ(onlyColour(), 0xFF000001u);
    clearSurfaces(DepthClearFloatBits);
    twice([&](uint32_t colour) {
        drawFlatTriangleFloatDepth(wholeFrameTarget(), a, b, c, 700.25f, 710.5f, 690.125f, colour);
    });
    EXPECT_EQ(onlyColour(), 0xFF000001u);
    clearSurfaces(DepthClearInt);
    twice([&](uint32_t colour) {
        const int16_t blue = int16_t(colour & 0xFF);
        drawGouraudTriangle(wholeFrameTarget(), {a, blue, 0, 0, 700}, {b, blue, 0, 0, 710}, {c, blue, 0, 0, 690});
    });
    EXPECT_EQ(onlyColour(), 0xFF000001u);
    clearSurfaces(DepthClearInt);
    twice([&](uint32_t colour) {
        const TexCoord t{int16_t(colour & 0xFF), 0};
        drawTexturedTriangle(wholeFrameTarget(), {a, t, 700}, {b, t, 710}, {c, t, 690}, engine.maps.stripes);
    });
    EXPECT_EQ(onlyColour(), 0x03000001u);
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
