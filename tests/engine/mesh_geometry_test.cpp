// The built-in object, centring and scaling, the vector operations, face and
// vertex normals, and spherical texture coordinates.
#include <cmath>
#include <cstring>
#include <memory>

#include "core/engine_state.h"
#include "core/vector_ops.h"
#include "mesh/built_in_model.h"
#include "mesh/centre_and_scale.h"
#include "mesh/normals.h"
#include "mesh/spherical_tex_coords.h"
#include "support/flavoured_test.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

// Tells -0.0f from 0.0f, which == does not.
bool sameBits(Float3 a, Float3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Equal values (a zero of either sign matches zero).
void expectFloat3(Float3 v, Float3 want) {
    // The comparison is exact, and a NaN in any component fails it.
    EXPECT_TRUE(v.x == want.x && v.y == want.y && v.z == want.z) << "(" << v.x << ", " << v.y << ", " << v.z << ") instead of (" << want.x << ", "
                                   << want.y << ", " << want.z << ")";
}

// Replaces the counts and the start of both arrays only. Entries past the new counts, normals and
// texture coordinates keep what earlier tests left, so a test must not rely on them being zero.
// The lists must fit the arrays, since nothing here checks it.
void setMesh(std::initializer_list<Float3> vertices, std::initializer_list<Face> faces) {
    engine.mesh.vertexCount = uint16_t(vertices.size());
    engine.mesh.faceCount = uint16_t(faces.size());
    std::copy(vertices.begin(), vertices.end(), engine.mesh.vertices);
    std::copy(faces.begin(), faces.end(), engine.mesh.faces);
}

TEST(FLAVOURED(BuiltInModel), TablesLoadAsStoredAndEveryVertexIsUsed) {
    // The store starts with junk here and with zeros before the second load below, so a value the
    // loader failed to write would differ between the two loads.
    std::memset(&engine.mesh, 0x5A, sizeof engine.mesh);
    loadBuiltInModel();
    ASSERT_EQ(engine.mesh.vertexCount, 76);
    ASSERT_EQ(engine.mesh.faceCount, 108);
    expectFloat3(engine.mesh.vertices[0], {125, 175, 0});
    expectFloat3(engine.mesh.vertices[38], {175, 250, 40});
    expectFloat3(engine.mesh.vertices[75], {150, 240, -125});
    EXPECT_EQ(engine.mesh.faces[0].a, 0);
    EXPECT_EQ(engine.mesh.faces[0].b, 1);
    EXPECT_EQ(engine.mesh.faces[0].c, 12);
    EXPECT_EQ(engine.mesh.faces[107].a, 69);
    EXPECT_EQ(engine.mesh.faces[107].b, 62);
    EXPECT_EQ(engine.mesh.faces[107].c, 75);
    bool used[76] = {};
    int largest = 0;
    for (int j = 0; j < 108; ++j)
        for (uint16_t i : {engine.mesh.faces[j].a, engine.mesh.faces[j].b, engine.mesh.faces[j].c}) {
            // Must come before the write to used, which has just 76 elements.
            ASSERT_LT(i, 76);
            used[i] = true;
            largest = std::max<int>(largest, i);
        }
    EXPECT_EQ(largest, 75);
    EXPECT_EQ(std::count(used, used + 76, true), 76);

    // The copy has to be taken before the store is zeroed. Only the first 76 vertices and 108
    // faces are compared, because the rest of the store may still hold the two different fills.
    const auto first = std::make_unique<MeshStore>(engine.mesh);
    std::memset(&engine.mesh, 0, sizeof engine.mesh);
    loadBuiltInModel();
    EXPECT_EQ(std::memcmp(engine.mesh.vertices, first->vertices, 76 * sizeof(Float3)), 0);
    EXPECT_EQ(std::memcmp(engine.mesh.faces, first->faces, 108 * sizeof(Face)), 0);
}

// Centre (215, 225, 12.5), half-extents 165, 125 and 137.5: each axis ends at
// exactly plus and minus its half-extent times the float reciprocal of 165.
TEST(FLAVOURED(CentreAndScale), BuiltInModelSpansMinusOneToOneOnItsLongestAxis) {
    loadBuiltInModel();
    centreAndScale();
    // The expected ends are products with this rounded reciprocal; dividing by 165 directly could
    // differ in the last bit and fail the exact checks.
    const float r = 1.0f / 165.0f;
    const float halfExtent[3] = {165.0f, 125.0f, 137.5f};
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        float lo = INFINITY, hi = -INFINITY;
        for (int i = 0; i < engine.mesh.vertexCount; ++i) {
            // Reads y and z by stepping from x, so Float3 must keep its three floats adjacent and
            // in that order.
            const float v = (&engine.mesh.vertices[i].x)[axis];
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        EXPECT_EQ(hi, halfExtent[axis] * r);
        EXPECT_EQ(lo, -halfExtent[axis] * r);
        // Against the true quotient the allowed relative error is 1.5 / 4096, about 0.00037.
        EXPECT_NEAR(hi, halfExtent[axis] / 165.0, 1.5 * std::ldexp(1.0, -12) * hi);
    }
    // Vertex 0 was (125, 175, 0): centred (-90, -50, -12.5).
    expectFloat3(engine.mesh.vertices[0], {-90.0f * r, -50.0f * r, -12.5f * r});
}

TEST(FLAVOURED(CentreAndScale), CoincidentVerticesAreCentredAndLeftUnscaled) {
    // All half-extents are zero here. Scaling by the reciprocal of zero would turn the centred
    // zeros into NaN, which expectFloat3 rejects.
    setMesh({{5, -3, 7}, {5, -3, 7}, {5, -3, 7}}, {{0, 1, 2}});
    centreAndScale();
    for (int i = 0; i < 3; ++i) expectFloat3(engine.mesh.vertices[i], {0, 0, 0});

    setMesh({}, {});
    // The count is zero but the slot holds a marker, so a write to it by centreAndScale would
    // show.
    engine.mesh.vertices[0] = Float3{1, 2, 3};
    centreAndScale();  // no vertices: nothing to do, nothing read
    expectFloat3(engine.mesh.vertices[0], {1, 2, 3});
}

TEST(FLAVOURED(VectorOps), ExamplesAndRounding) {
    // The length is exactly 5, giving 3/5 and 4/5.
    Float3 v{3, 0, 4};
    normalise(v);
    expectFloat3(v, {0.6f, 0.0f, 0.8f});
    Float3 zero{-0.0f, 0.0f, -0.0f};
    normalise(zero);
    // Dividing by the zero length would give NaN, and returning the input untouched would keep the
    // negative zeros; the bitwise check catches both.
    EXPECT_TRUE(sameBits(zero, {0.0f, 0.0f, 0.0f}));  // positive zeros

    // Each product is rounded to float before the difference: exactly,
    // (1 + 2^-12)^2 - 1 would be 2^-11 + 2^-24; a fused multiply-add gives that.
    const float f = 1.0f + std::ldexp(1.0f, -12);
    // The x component is f * f - 1 * 1. The exact square is 1 + 2^-11 + 2^-24, whose last term is
    // half a float step above 1, so the tie rounds to even and leaves 2^-11 after the subtraction.
    expectFloat3(cross({0, f, 1}, {0, 1, f}), {std::ldexp(1.0f, -11), 0, 0});
    // dot keeps the exact double products and sums.
    EXPECT_EQ(dot({f, f, 0}, {f, f, 0}), 2.0 * (double(f) * f));
    // The products near 1e60 would overflow a float. The order of summing matters too: 1e-30 is
    // lost beside either large product, so the result is 0, whereas cancelling the large ones
    // first would leave 1e-30.
    EXPECT_EQ(dot({1e30f, 1, -1e30f}, {1e30f, 1e-30f, 1e30f}), double(1e30f) * 1e30f + (1e-30f - double(1e30f) * 1e30f));
    expectFloat3(sub({1, 2, 3}, {0.5f, 4, 3}), {0.5f, -2, 0});
}

TEST(FLAVOURED(Normals), FaceNormalFollowsTheRightHandRule) {
    // Face 0 runs counter-clockwise seen from +z, face 1 is the same triangle with b and c
    // swapped, and face 2 has its three corners on the x axis, so its cross product is zero and
    // must stay zero when normalised.
    setMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {2, 0, 0}}, {{0, 1, 2}, {0, 2, 1}, {0, 1, 3}});
    computeFaceNormals();
    expectFloat3(engine.mesh.faceNormals[0], {0, 0, 1});
    expectFloat3(engine.mesh.faceNormals[1], {0, 0, -1});
    expectFloat3(engine.mesh.faceNormals[2], {0, 0, 0});  // collinear
}

// Vertex 0 and 1 are shared by two faces with opposite normals; vertex 2 by
// those two and a third; vertex 3 by the third alone; vertex 4 by none.
TEST(FLAVOURED(Normals), VertexNormalsAverageTheFacesThatUseThem) {
    setMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {9, 9, 9}}, {{0, 1, 2}, {0, 2, 1}, {2, 0, 3}});
    // The vertex normals are built from the face normals, so this call has to come first.
    computeFaceNormals();
    // Junk in the unused vertex shows that its normal is reset to zero and not merely skipped.
    engine.mesh.vertexNormals[4] = Float3{7, 7, 7};
    computeVertexNormals();
    expectFloat3(engine.mesh.vertexNormals[0], engine.mesh.faceNormals[2]);  // (0,0,1) + (0,0,-1) + n2
    // The two opposite normals cancel, and the zero sum must come out as zero, not NaN.
    expectFloat3(engine.mesh.vertexNormals[1], {0, 0, 0});
    expectFloat3(engine.mesh.vertexNormals[3], engine.mesh.faceNormals[2]);
    expectFloat3(engine.mesh.vertexNormals[4], {0, 0, 0});
}

TEST(FLAVOURED(SphericalTexCoords), DirectionsGiveTheirCoordinates) {
    struct Case {
        Float3 vertex;
        int u, v;
    };
    // In u a quarter turn about the y axis is 64 units from 256 at +z: +x gives 320, -x 192, and x
    // = z gives 288. The seam lies at -z, where the sign of x picks the side, even for a zero:
    // 0.0f gives 384 and -0.0f gives 128. The zero vector lands on 256, 256, and (0, 0, 0.001)
    // matches (0, 0, 1), so a short vector is no special case.
    const Case cases[] = {
        {{0, 0, 1}, 256, 256},  {{1, 0, 0}, 320, 256},   {{-1, 0, 0}, 192, 256}, {{0, 1, 0}, 256, 320},
        {{0, -1, 0}, 256, 192}, {{0, 0, -1}, 384, 256},  {{-0.0f, 0, -1}, 128, 256}, {{0, 0, 0}, 256, 256},
        {{0, 0, 0.001f}, 256, 256}, {{1, 1, 1}, 288, 299},  {{-0.01f, 0, -1}, 128, 256},
    };
    // Only the vertex count and positions are set; the faces stay from earlier tests, as the
    // expected values depend on each vertex alone.
    engine.mesh.vertexCount = uint16_t(std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) engine.mesh.vertices[i] = cases[i].vertex;
    computeSphericalTexCoords();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(engine.mesh.texCoords[i].u, cases[i].u);
        EXPECT_EQ(engine.mesh.texCoords[i].v, cases[i].v);
    }
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
