// Simplifying models the store cannot hold: the counts fit, the shape stays,
// every run gives the same mesh, and a model that fits is left alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "simplify/simplify_mesh.h"

namespace vedrik::simplify {
namespace {

constexpr double Pi = 3.14159265358979323846;

// A torus about the Z axis: ring radius R, tube radius r, rings x sides
// vertices and twice as many faces, each vertex shared by six faces.
struct Torus {
    double R, r;
    int rings, sides;
    io::TriangleMesh mesh() const {
        io::TriangleMesh m;
        for (int i = 0; i < rings; ++i)
            for (int j = 0; j < sides; ++j) {
                const double u = 2 * Pi * i / rings, v = 2 * Pi * j / sides;
                m.positions.insert(m.positions.end(), {float((R + r * std::cos(v)) * std::cos(u)),
                                                       float((R + r * std::cos(v)) * std::sin(u)),
                                                       float(r * std::sin(v))});
            }
        auto at = [&](int i, int j) { return uint32_t((i % rings) * sides + (j % sides)); };
        for (int i = 0; i < rings; ++i)
            for (int j = 0; j < sides; ++j) {
                m.indices.insert(m.indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
                m.indices.insert(m.indices.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
            }
        return m;
    }
    // How far a point lies from the surface.
    double distance(double x, double y, double z) const {
        const double ring = std::hypot(x, y) - R;
        return std::abs(std::hypot(ring, z) - r);
    }
};

// 40 000 faces, 20 000 vertices; 10 units across.
const Torus torus{4.0, 1.0, 200, 100};

struct Box {
    float lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
};
Box boxOf(const io::TriangleMesh& m) {
    Box b;
    for (size_t i = 0; i < m.positions.size(); ++i) {
        b.lo[i % 3] = std::min(b.lo[i % 3], m.positions[i]);
        b.hi[i % 3] = std::max(b.hi[i % 3], m.positions[i]);
    }
    return b;
}

// Every index names a vertex, every vertex is named, no face repeats a corner.
void expectWellFormed(const io::TriangleMesh& m) {
    std::vector<bool> named(m.vertexCount(), false);
    for (size_t f = 0; f < m.faceCount(); ++f) {
        const uint32_t* c = &m.indices[3 * f];
        for (int k = 0; k < 3; ++k) {
            ASSERT_LT(c[k], m.vertexCount());
            named[c[k]] = true;
        }
        ASSERT_TRUE(c[0] != c[1] && c[1] != c[2] && c[0] != c[2]) << "face " << f;
    }
    EXPECT_EQ(std::count(named.begin(), named.end(), false), 0) << "vertices no face names";
}

bool sameBits(const io::TriangleMesh& a, const io::TriangleMesh& b) {
    return a.positions.size() == b.positions.size() && a.indices == b.indices &&
           std::memcmp(a.positions.data(), b.positions.data(), a.positions.size() * sizeof(float)) == 0;
}

// Bound on the shape's error: every vertex of the result, and the centre of
// every face and edge, within 1% of the model's size (10 units) of the true
// surface, and each side of its box within 1% of the size of the original's.
constexpr double ShapeBound = 0.01 * 10.0;

void expectFitsInShape(const Torus& shape) {
    const io::TriangleMesh in = shape.mesh();
    const SimplifyResult r = simplifyToFit(in);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.simplified);
    EXPECT_TRUE(r.topologyKept);
    EXPECT_EQ(r.facesBefore, in.faceCount());
    EXPECT_EQ(r.verticesBefore, in.vertexCount());
    EXPECT_LE(r.facesAfter, StoreLimit);
    EXPECT_LE(r.verticesAfter, StoreLimit);
    // Not far below the store's capacity: the least error for the faces it may keep.
    EXPECT_GE(r.facesAfter, StoreLimit * 9 / 10);
    EXPECT_EQ(r.mesh.faceCount(), r.facesAfter);
    EXPECT_EQ(r.mesh.vertexCount(), r.verticesAfter);
    expectWellFormed(r.mesh);

    double worst = 0;
    const std::vector<float>& p = r.mesh.positions;
    for (size_t f = 0; f < r.mesh.faceCount(); ++f) {
        const uint32_t* c = &r.mesh.indices[3 * f];
        auto at = [&](int k, int axis) { return double(p[3 * c[k] + axis]); };
        worst = std::max(worst, shape.distance(at(0, 0), at(0, 1), at(0, 2)));
        worst = std::max(worst, shape.distance((at(0, 0) + at(1, 0) + at(2, 0)) / 3,
                                               (at(0, 1) + at(1, 1) + at(2, 1)) / 3,
                                               (at(0, 2) + at(1, 2) + at(2, 2)) / 3));
        for (int k = 0; k < 3; ++k) {
            const int l = (k + 1) % 3;
            worst = std::max(worst, shape.distance((at(k, 0) + at(l, 0)) / 2, (at(k, 1) + at(l, 1)) / 2,
                                                   (at(k, 2) + at(l, 2)) / 2));
        }
    }
    EXPECT_LE(worst, ShapeBound);
    const Box before = boxOf(in), after = boxOf(r.mesh);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(after.lo[axis], before.lo[axis], ShapeBound) << "axis " << axis;
        EXPECT_NEAR(after.hi[axis], before.hi[axis], ShapeBound) << "axis " << axis;
    }
    EXPECT_GT(r.relativeError, 0.0f);
    EXPECT_LE(r.relativeError, 0.01f);
}

// 40 000 and 100 000 faces.
TEST(Simplify, LargeModelsFitAndKeepTheirShape) {
    for (const Torus& large : {torus, Torus{4.0, 1.0, 250, 200}}) {
        SCOPED_TRACE(std::to_string(large.rings * large.sides * 2) + " faces");
        expectFitsInShape(large);
    }
}

// The outward normal of the torus at a point on (or near) it, worked out from
// its shape rather than from any mesh: away from the ring's centre line.
std::array<double, 3> outward(const Torus& t, double x, double y, double z) {
    const double h = std::hypot(x, y);
    const std::array<double, 3> d{x - t.R * x / h, y - t.R * y / h, z};
    const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    return {d[0] / l, d[1] / l, d[2] / l};
}

// The simplifier's collapses may turn a face over bit by bit, or leave it
// standing on edge, and such a face pulls the vertex normals the engine
// averages at its corners (unit face normals, unweighted) off the surface:
// flecks in the shaded modes. Every face of the result faces the side the
// original's faces face, within 60 degrees of the surface's normal, and
// every vertex normal as the engine forms it stays within 30 degrees of it.
TEST(Simplify, FacesFaceAsTheOriginalsAndVertexNormalsFollowTheSurface) {
    for (const Torus& large : {torus, Torus{4.0, 1.0, 300, 150}}) {
        SCOPED_TRACE(std::to_string(large.rings * large.sides * 2) + " faces");
        const io::TriangleMesh in = large.mesh();
        auto normalOf = [](const io::TriangleMesh& m, size_t f, std::array<double, 3>& centre) {
            const std::vector<float>& p = m.positions;
            const uint32_t* c = &m.indices[3 * f];
            double v[3][3];
            for (int k = 0; k < 3; ++k)
                for (int a = 0; a < 3; ++a) v[k][a] = p[3 * c[k] + a];
            for (int a = 0; a < 3; ++a) centre[a] = (v[0][a] + v[1][a] + v[2][a]) / 3;
            const double e[3] = {v[1][0] - v[0][0], v[1][1] - v[0][1], v[1][2] - v[0][2]};
            const double g[3] = {v[2][0] - v[1][0], v[2][1] - v[1][1], v[2][2] - v[1][2]};
            std::array<double, 3> n{e[1] * g[2] - e[2] * g[1], e[2] * g[0] - e[0] * g[2], e[0] * g[1] - e[1] * g[0]};
            const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            if (l > 0)
                for (double& x : n) x /= l;
            return n;
        };
        auto dot = [](const std::array<double, 3>& a, const std::array<double, 3>& b) {
            return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
        };
        std::array<double, 3> centre;
        // The side the original's faces face: outward or inward, the same for all.
        const std::array<double, 3> first = normalOf(in, 0, centre);
        const double side = dot(first, outward(large, centre[0], centre[1], centre[2])) > 0 ? 1 : -1;
        const SimplifyResult r = simplifyToFit(in);
        ASSERT_TRUE(r.ok()) << r.error;
        const io::TriangleMesh& m = r.mesh;
        std::vector<std::array<double, 3>> sums(m.vertexCount(), {0, 0, 0});
        int turned = 0, standing = 0;
        for (size_t f = 0; f < m.faceCount(); ++f) {
            const std::array<double, 3> n = normalOf(m, f, centre);
            const double facing = side * dot(n, outward(large, centre[0], centre[1], centre[2]));
            if (facing <= 0) ++turned;
            else if (facing < 0.5) ++standing;
            for (int k = 0; k < 3; ++k)
                for (int a = 0; a < 3; ++a) sums[m.indices[3 * f + k]][a] += n[a];
        }
        EXPECT_EQ(turned, 0) << "faces that face the other way";
        EXPECT_EQ(standing, 0) << "faces more than 60 degrees off the surface";
        int off = 0;
        for (size_t v = 0; v < m.vertexCount(); ++v) {
            const std::array<double, 3>& s = sums[v];
            const double l = std::sqrt(dot(s, s));
            const std::array<double, 3> surface =
                outward(large, m.positions[3 * v], m.positions[3 * v + 1], m.positions[3 * v + 2]);
            if (l == 0 || side * dot(s, surface) / l < std::cos(30 * Pi / 180)) ++off;
        }
        EXPECT_EQ(off, 0) << "vertex normals more than 30 degrees off the surface";
    }
}

TEST(Simplify, TheSameModelGivesTheSameMeshBitForBitOnEveryRun) {
    const io::TriangleMesh in = torus.mesh();
    const SimplifyResult first = simplifyToFit(in);
    const SimplifyResult second = simplifyToFit(in);
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_TRUE(sameBits(first.mesh, second.mesh));
    EXPECT_EQ(std::memcmp(&first.relativeError, &second.relativeError, sizeof(float)), 0);
    // A copy of the input in other memory too.
    const io::TriangleMesh copy = in;
    EXPECT_TRUE(sameBits(simplifyToFit(copy).mesh, first.mesh));
}

TEST(Simplify, AModelThatFitsIsReturnedUntouched) {
    for (const Torus& small : {Torus{4, 1, 64, 65}, Torus{4, 1, 3, 3}}) {
        const io::TriangleMesh in = small.mesh();
        ASSERT_TRUE(fits(in));
        const SimplifyResult r = simplifyToFit(in);
        ASSERT_TRUE(r.ok());
        EXPECT_FALSE(r.simplified);
        EXPECT_TRUE(sameBits(r.mesh, in));
        EXPECT_EQ(r.facesAfter, r.facesBefore);
    }
    // Exactly the capacity fits; one vertex more, unnamed, does not.
    io::TriangleMesh full = Torus{4, 1, 97, 43}.mesh();  // 4171 vertices, 8342 faces
    full.indices.resize(StoreLimit * 3);
    full.positions.resize(StoreLimit * 3, 0.5f);
    EXPECT_TRUE(fits(full));
    EXPECT_FALSE(simplifyToFit(full).simplified);
    full.positions.insert(full.positions.end(), {0, 0, 0});
    EXPECT_FALSE(fits(full));
    const SimplifyResult over = simplifyToFit(full);
    ASSERT_TRUE(over.ok()) << over.error;
    EXPECT_TRUE(over.simplified);
    EXPECT_LE(over.verticesAfter, StoreLimit);
    // Joining equal positions (the 4162 copies of 0.5) and dropping what no
    // face names was enough: every face kept, the torus's own vertices only.
    EXPECT_EQ(over.facesAfter, StoreLimit);
    EXPECT_EQ(over.verticesAfter, 97u * 43u);
    EXPECT_EQ(over.relativeError, 0.0f);
}

TEST(Simplify, PerFaceCornersAreJoinedBeforeSimplifying) {
    // As an STL file holds it: three corners of its own for every face.
    const io::TriangleMesh shared = torus.mesh();
    io::TriangleMesh loose;
    for (uint32_t index : shared.indices) {
        loose.positions.insert(loose.positions.end(), shared.positions.begin() + 3 * index,
                               shared.positions.begin() + 3 * index + 3);
        loose.indices.push_back(uint32_t(loose.indices.size()));
    }
    ASSERT_EQ(loose.vertexCount(), 120000u);
    const SimplifyResult r = simplifyToFit(loose);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.topologyKept);
    EXPECT_GE(r.facesAfter, StoreLimit * 9 / 10);
    EXPECT_LE(r.verticesAfter, StoreLimit);
    EXPECT_LE(r.relativeError, 0.01f);
}

TEST(Simplify, LoosePiecesAndTheVertexCountStillFit) {
    // Separate triangles: far more vertices than faces, no edge to collapse
    // that keeps the pieces' shape; each a small fan of three faces.
    io::TriangleMesh pieces;
    for (int i = 0; i < 6000; ++i) {
        const float x = float(i % 80), y = float(i / 80);
        const uint32_t v = uint32_t(pieces.vertexCount());
        pieces.positions.insert(pieces.positions.end(),
                                {x, y, 0, x + 0.5f, y, 0, x, y + 0.5f, 0, x + 0.25f, y + 0.25f, 0.3f});
        pieces.indices.insert(pieces.indices.end(), {v, v + 1, v + 3, v + 1, v + 2, v + 3, v + 2, v, v + 3});
    }
    // At the store's limit collapses make each piece one triangle, or take
    // it away; at 1000 that would leave too little, and the grid merges
    // neighbouring pieces instead.
    for (auto [limit, topologyKept] : {std::pair{StoreLimit, true}, std::pair{size_t(1000), false}}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        const SimplifyResult r = simplifyToFit(pieces, limit);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.topologyKept, topologyKept);
        EXPECT_LE(r.facesAfter, limit);
        EXPECT_LE(r.verticesAfter, limit);
        EXPECT_GT(r.facesAfter, limit / 4);
        expectWellFormed(r.mesh);
        EXPECT_TRUE(sameBits(simplifyToFit(pieces, limit).mesh, r.mesh));
    }
}

TEST(Simplify, FacesThatFitWithTooManyVertices) {
    // 3000 loose triangles: their 9000 corners do not fit, their faces do.
    io::TriangleMesh loose;
    for (uint32_t i = 0; i < 3000; ++i) {
        const float x = float(i % 60), y = float(i / 60);
        loose.positions.insert(loose.positions.end(), {x, y, 0, x + 0.5f, y, 0, x, y + 0.5f, 0.2f});
        loose.indices.insert(loose.indices.end(), {3 * i, 3 * i + 1, 3 * i + 2});
    }
    const SimplifyResult r = simplifyToFit(loose);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_LE(r.verticesAfter, StoreLimit);
    EXPECT_LE(r.facesAfter, 3000u);
    EXPECT_GT(r.facesAfter, 1000u);
    expectWellFormed(r.mesh);
}

TEST(Simplify, UnusableInputIsRefusedInWords) {
    io::TriangleMesh in = torus.mesh();
    io::TriangleMesh badIndex = in;
    badIndex.indices[3 * 100 + 1] = 20000;
    io::TriangleMesh notFinite = in;
    notFinite.positions[7] = std::numeric_limits<float>::quiet_NaN();
    io::TriangleMesh partFace = in;
    partFace.indices.pop_back();
    // Every vertex at one place: once equal positions are joined, no face is left.
    io::TriangleMesh flat = in;
    flat.positions.assign(flat.positions.size(), 1.0f);
    struct Case {
        const char* name;
        const io::TriangleMesh* mesh;
        const char* message;
    } cases[] = {
        {"index", &badIndex,
         "The model cannot be simplified: face 100 names vertex 20000, but the model has only 20000 vertices."},
        {"NaN", &notFinite, "The model cannot be simplified: a vertex coordinate is not a finite number."},
        {"part of a face", &partFace, "The model cannot be simplified: the face list does not hold whole triangles."},
        {"no face left", &flat, "The model cannot be simplified: every face has two corners at the same place."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SimplifyResult r = simplifyToFit(*c.mesh);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error, c.message);
    }
}

TEST(Simplify, DescriptionNamesTheCountsBeforeAndAfter) {
    SimplifyResult r;
    r.facesBefore = 40000;
    r.verticesBefore = 20000;
    r.facesAfter = 8332;
    r.verticesAfter = 4166;
    r.relativeError = 0.00213f;
    EXPECT_EQ(describe(r), "40000 faces and 20000 vertices simplified to 8332 faces and 4166 vertices "
                           "(error 0.21% of its size)");
}

}  // namespace
}  // namespace vedrik::simplify
