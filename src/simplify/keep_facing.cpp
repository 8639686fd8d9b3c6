#include "simplify/keep_facing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace vedrik::simplify {

namespace {

using D3 = std::array<double, 3>;

D3 at(const std::vector<float>& p, unsigned v) { return {p[3 * v], p[3 * v + 1], p[3 * v + 2]}; }
D3 minus(D3 a, D3 b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
D3 cross(D3 a, D3 b) { return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]}; }
double dot(D3 a, D3 b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double length(D3 a) { return std::sqrt(dot(a, a)); }

// The face's normal as the engine forms it, (b - a) x (c - b), not normalised.
D3 faceNormal(const std::vector<float>& p, unsigned a, unsigned b, unsigned c) {
    return cross(minus(at(p, b), at(p, a)), minus(at(p, c), at(p, b)));
}

// Passes over the faces before the repair gives up on what is left.
constexpr int MaxPasses = 8;

}  // namespace

std::vector<double> vertexNormals(const std::vector<float>& positions, const std::vector<unsigned>& indices) {
    std::vector<double> n(positions.size(), 0.0);
    for (size_t f = 0; f + 2 < indices.size(); f += 3) {
        const D3 fn = faceNormal(positions, indices[f], indices[f + 1], indices[f + 2]);
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 3; ++i) n[3 * size_t(indices[f + k]) + i] += fn[i];
    }
    for (size_t v = 0; v < n.size(); v += 3) {
        const double l = length({n[v], n[v + 1], n[v + 2]});
        if (l > 0)
            for (int i = 0; i < 3; ++i) n[v + i] /= l;
    }
    return n;
}

double facing(const std::vector<float>& positions, const std::vector<double>& normals, unsigned a, unsigned b,
              unsigned c) {
    const D3 fn = faceNormal(positions, a, b, c);
    D3 reference{0, 0, 0};
    for (unsigned v : {a, b, c})
        for (int i = 0; i < 3; ++i) reference[i] += normals[3 * size_t(v) + i];
    const double lengths = length(fn) * length(reference);
    return lengths > 0 ? dot(fn, reference) / lengths : 0.0;
}

std::vector<unsigned> keepFacing(const std::vector<float>& positions, const std::vector<double>& normals,
                                 std::vector<unsigned> faces) {
    const size_t vertexCount = positions.size() / 3;
    auto facesWell = [&](unsigned a, unsigned b, unsigned c) { return facing(positions, normals, a, b, c) >= MinFacing; };
    for (int pass = 0; pass < MaxPasses; ++pass) {
        // The faces around each vertex, as they are at the start of the pass.
        std::vector<std::vector<size_t>> around(vertexCount);
        for (size_t f = 0; f < faces.size(); f += 3)
            for (int k = 0; k < 3; ++k) around[faces[f + k]].push_back(f);
        std::vector<uint8_t> touched(vertexCount, 0);  // one collapse per neighbourhood and pass
        bool changed = false;
        for (size_t f = 0; f < faces.size(); f += 3) {
            const unsigned corner[3] = {faces[f], faces[f + 1], faces[f + 2]};
            if (corner[0] == corner[1] || corner[1] == corner[2] || corner[0] == corner[2]) continue;
            if (facesWell(corner[0], corner[1], corner[2])) continue;
            if (touched[corner[0]] || touched[corner[1]] || touched[corner[2]]) continue;
            // Its edges, shortest first; each collapse one way, then the other.
            int order[3] = {0, 1, 2};
            double edge[3];
            for (int e = 0; e < 3; ++e) edge[e] = length(minus(at(positions, corner[e]), at(positions, corner[(e + 1) % 3])));
            std::stable_sort(order, order + 3, [&](int x, int y) { return edge[x] < edge[y]; });
            bool collapsed = false;
            for (int e : order) {
                for (int way = 0; way < 2 && !collapsed; ++way) {
                    const unsigned from = corner[(e + way) % 3], to = corner[(e + 1 - way) % 3];
                    // Refused when a face that stays around `from` would no
                    // longer face as the original, when a neighbour was moved,
                    // or when no face stays (the collapse would only take the
                    // face away, leaving a hole or losing a loose piece).
                    bool allowed = true;
                    int staying = 0;
                    for (size_t g : around[from]) {
                        unsigned c[3] = {faces[g], faces[g + 1], faces[g + 2]};
                        bool hasTo = false;
                        for (unsigned& x : c) {
                            if (touched[x]) allowed = false;
                            hasTo |= x == to;
                            if (x == from) x = to;
                        }
                        if (!allowed) break;
                        if (hasTo) continue;  // falls away with the collapse
                        ++staying;
                        if (!facesWell(c[0], c[1], c[2])) {
                            allowed = false;
                            break;
                        }
                    }
                    if (!allowed || staying == 0) continue;
                    for (size_t g : around[from])
                        for (int k = 0; k < 3; ++k) touched[faces[g + k]] = 1;
                    for (size_t g : around[from])
                        for (int k = 0; k < 3; ++k)
                            if (faces[g + k] == from) faces[g + k] = to;
                    collapsed = changed = true;
                }
                if (collapsed) break;
            }
        }
        // The faces the collapses left without area fall away.
        std::vector<unsigned> kept;
        kept.reserve(faces.size());
        for (size_t f = 0; f < faces.size(); f += 3) {
            const unsigned a = faces[f], b = faces[f + 1], c = faces[f + 2];
            if (a == b || b == c || a == c) continue;
            kept.insert(kept.end(), {a, b, c});
        }
        faces = std::move(kept);
        if (!changed) break;
    }
    return faces;
}

}  // namespace vedrik::simplify
