#include "simplify/simplify_mesh.h"

#include "simplify/keep_facing.h"

#include <meshoptimizer.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace vedrik::simplify {

static_assert(std::is_same_v<uint32_t, unsigned>, "the index lists are handed to meshoptimizer as they are");

namespace {

// Faces and positions ready for the simplifier: equal positions joined into
// one vertex, faces that name a vertex twice left out.
struct Welded {
    std::vector<float> positions;
    std::vector<unsigned> indices;
    size_t vertexCount() const { return positions.size() / 3; }
};

Welded weld(const io::TriangleMesh& mesh) {
    const size_t vertexCount = mesh.vertexCount();
    std::vector<unsigned> remap(vertexCount);
    const std::vector<uint32_t>& indices = mesh.indices;  // uint32_t is meshoptimizer's unsigned int
    // Compares the 12 bytes of each position; vertices that no face names
    // get no place.
    const size_t unique = meshopt_generateVertexRemap(remap.data(), indices.data(), indices.size(),
                                                      mesh.positions.data(), vertexCount, 3 * sizeof(float));
    Welded w;
    w.positions.resize(unique * 3);
    meshopt_remapVertexBuffer(w.positions.data(), mesh.positions.data(), vertexCount, 3 * sizeof(float), remap.data());
    w.indices.reserve(indices.size());
    for (size_t f = 0; f + 2 < indices.size(); f += 3) {
        const unsigned a = remap[indices[f]], b = remap[indices[f + 1]], c = remap[indices[f + 2]];
        if (a == b || b == c || a == c) continue;
        w.indices.insert(w.indices.end(), {a, b, c});
    }
    return w;
}

// The vertices the faces name, in their order in `positions`, numbered
// afresh; the faces keep their order and corner order.
io::TriangleMesh compact(const std::vector<float>& positions, const unsigned* indices, size_t indexCount) {
    const size_t vertexCount = positions.size() / 3;
    std::vector<unsigned> place(vertexCount, UINT32_MAX);
    for (size_t i = 0; i < indexCount; ++i) place[indices[i]] = 0;
    io::TriangleMesh out;
    unsigned next = 0;
    for (size_t v = 0; v < vertexCount; ++v) {
        if (place[v] == UINT32_MAX) continue;
        place[v] = next++;
        out.positions.insert(out.positions.end(), {positions[3 * v], positions[3 * v + 1], positions[3 * v + 2]});
    }
    out.indices.resize(indexCount);
    for (size_t i = 0; i < indexCount; ++i) out.indices[i] = place[indices[i]];
    return out;
}

size_t usedVertices(size_t vertexCount, const unsigned* indices, size_t indexCount, std::vector<uint8_t>& seen) {
    seen.assign(vertexCount, 0);
    size_t used = 0;
    for (size_t i = 0; i < indexCount; ++i) {
        used += seen[indices[i]] == 0;
        seen[indices[i]] = 1;
    }
    return used;
}

std::string checkInput(const io::TriangleMesh& mesh) {
    if (mesh.positions.size() % 3 != 0) return "the vertex list does not hold whole positions";
    if (mesh.indices.size() % 3 != 0) return "the face list does not hold whole triangles";
    for (float c : mesh.positions)
        if (!std::isfinite(c)) return "a vertex coordinate is not a finite number";
    const size_t vertexCount = mesh.vertexCount();
    for (size_t i = 0; i < mesh.indices.size(); ++i)
        if (mesh.indices[i] >= vertexCount)
            return "face " + std::to_string(i / 3) + " names vertex " + std::to_string(mesh.indices[i]) +
                   ", but the model has only " + std::to_string(vertexCount) + " vertices";
    return {};
}

// Lowers a face target by the ratio by which the larger count, `over`, went
// past the limit, and by at least a 64th, so the search ends soon.
size_t lowerTarget(size_t target, size_t over, size_t limit) {
    size_t lowered = size_t(double(target) * double(limit) / double(over));
    if (lowered > target - target / 64) lowered = target - target / 64;
    return lowered < target ? lowered : target - 1;
}

}  // namespace

bool fits(const io::TriangleMesh& mesh, size_t limit) {
    return mesh.vertexCount() <= limit && mesh.faceCount() <= limit;
}

SimplifyResult simplifyToFit(const io::TriangleMesh& mesh, size_t limit) {
    SimplifyResult r;
    r.verticesBefore = mesh.vertexCount();
    r.facesBefore = mesh.faceCount();
    auto done = [&r](io::TriangleMesh out) {
        r.verticesAfter = out.vertexCount();
        r.facesAfter = out.faceCount();
        r.mesh = std::move(out);
        return std::move(r);
    };
    if (fits(mesh, limit)) return done(mesh);
    r.simplified = true;
    if (std::string why = checkInput(mesh); !why.empty()) {
        r.error = "The model cannot be simplified: " + why + ".";
        return r;
    }
    if (limit < 1) {
        r.error = "The model cannot be simplified to no faces at all.";
        return r;
    }

    const Welded w = weld(mesh);
    if (w.indices.empty()) {
        r.error = "The model cannot be simplified: every face has two corners at the same place.";
        return r;
    }
    if (w.vertexCount() <= limit && w.indices.size() / 3 <= limit)
        return done(compact(w.positions, w.indices.data(), w.indices.size()));

    std::vector<unsigned> out(w.indices.size());
    std::vector<uint8_t> seen;
    // The simplified faces, made to face as the joined model's (keep_facing.h).
    const std::vector<double> normals = vertexNormals(w.positions, w.indices);
    // On the simplified model's own vertices (numbered as compact numbers
    // them), so that the repair's tables are the size of what fits.
    auto facingAsBefore = [&](size_t n) {
        io::TriangleMesh small = compact(w.positions, out.data(), n);
        std::vector<double> smallNormals;
        smallNormals.reserve(small.positions.size());
        std::vector<uint8_t> named(w.vertexCount(), 0);
        for (size_t i = 0; i < n; ++i) named[out[i]] = 1;
        for (size_t v = 0; v < w.vertexCount(); ++v)
            if (named[v]) smallNormals.insert(smallNormals.end(), {normals[3 * v], normals[3 * v + 1], normals[3 * v + 2]});
        const std::vector<unsigned> faces = keepFacing(small.positions, smallNormals, std::move(small.indices));
        return compact(small.positions, faces.data(), faces.size());
    };
    bool vertexBound = false;
    // Each step runs on the joined model itself, so errors do not add up
    // from step to step. The simplifier stops at the face target or where the
    // next collapse would exceed the bound, whichever comes first.
    // The face target never above the faces there are (the faces may fit
    // while the vertices do not).
    const size_t faceCount = w.indices.size() / 3;
    const size_t firstTarget = faceCount < limit ? faceCount : limit;
    for (float bound : ErrorSteps) {
        size_t target = firstTarget, previous = SIZE_MAX;
        while (target > 0) {
            float error = 0;
            const size_t n = meshopt_simplify(out.data(), w.indices.data(), w.indices.size(), w.positions.data(),
                                              w.vertexCount(), 3 * sizeof(float), target * 3, bound, 0, &error);
            // The bound stopped it, or a lower target gained nothing: a
            // higher bound next.
            if (n / 3 > limit || n == previous) break;
            previous = n;
            const size_t vertices = usedVertices(w.vertexCount(), out.data(), n, seen);
            // Nothing left: the faces it may keep are too few for the pieces.
            if (n == 0) {
                vertexBound = true;
                break;
            }
            if (vertices <= limit) {
                r.relativeError = error;
                r.errorBound = bound;
                return done(facingAsBefore(n));
            }
            // The faces fit but their vertices do not: fewer faces. A model
            // of far more vertices than faces (loose pieces) would lose whole
            // pieces that way; below half the faces the grid below does better.
            target = lowerTarget(n / 3 < target ? n / 3 : target, vertices, limit);
            if (target < limit / 2) {
                vertexBound = true;
                break;
            }
        }
        if (vertexBound) break;
    }

    // Where the mesh's own shape stops every collapse (many loose pieces, or
    // edges shared by more than two faces), a simplification that merges the
    // vertices of each cell of a grid, without regard to the surface.
    r.topologyKept = false;
    size_t target = firstTarget;
    while (target > 0) {
        float error = 0;
        const size_t n = meshopt_simplifySloppy(out.data(), w.indices.data(), w.indices.size(), w.positions.data(),
                                                w.vertexCount(), 3 * sizeof(float), target * 3, 1.0f, &error);
        const size_t vertices = usedVertices(w.vertexCount(), out.data(), n, seen);
        if (n > 0 && n / 3 <= limit && vertices <= limit) {
            r.relativeError = error;
            r.errorBound = 1.0f;
            // Merged pieces follow no surface: nothing to face as before.
            return done(compact(w.positions, out.data(), n));
        }
        if (n == 0) break;
        const size_t over = n / 3 > vertices ? n / 3 : vertices;
        target = lowerTarget(n / 3 < target ? n / 3 : target, over > limit ? over : limit + 1, limit);
    }
    r.error = "The model cannot be simplified to at most " + std::to_string(limit) + " vertices and " +
              std::to_string(limit) + " faces.";
    return r;
}

std::string describe(const SimplifyResult& r) {
    char line[200];
    std::snprintf(line, sizeof line, "%zu faces and %zu vertices simplified to %zu faces and %zu vertices (error %.2f%% of its size%s)",
                  r.facesBefore, r.verticesBefore, r.facesAfter, r.verticesAfter, double(r.relativeError) * 100.0,
                  r.topologyKept ? "" : ", loose pieces merged");
    return line;
}

}  // namespace vedrik::simplify
