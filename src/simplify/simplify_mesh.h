#pragma once
// Reduces a model that the engine's store cannot hold until it fits, keeping
// its shape: positions joined where they are equal, then the error-bounded
// edge-collapse simplification of meshoptimizer with a rising error bound and,
// where the counts still do not fit, a lower face target; last the unused
// vertices dropped and the rest renumbered. The same input gives the same
// mesh bit for bit: one thread, no clock, no random numbers.
#include <cstddef>
#include <string>

#include "io/triangle_mesh.h"

namespace vedrik::simplify {

// What the engine's store holds: at most this many vertices and faces.
inline constexpr size_t StoreLimit = 8333;

// The error bounds tried, relative to the model's extent (meshoptimizer's
// measure: the largest side of its bounding box), in this order; the first
// whose result fits is taken.
inline constexpr float ErrorSteps[] = {0.0025f, 0.005f, 0.01f, 0.02f, 0.04f, 0.08f, 0.16f, 0.32f, 0.64f, 1.0f};

struct SimplifyResult {
    io::TriangleMesh mesh;      // the model as it fits (the input itself when it fitted)
    bool simplified = false;    // false: the input fitted and is returned untouched
    bool topologyKept = true;   // false: only the grid-based fallback could make it fit
    size_t verticesBefore = 0, facesBefore = 0;
    size_t verticesAfter = 0, facesAfter = 0;
    // The error the simplifier reports, relative to the model's extent
    // (0 when joining equal positions alone made it fit).
    float relativeError = 0;
    float errorBound = 0;       // the step of ErrorSteps that was enough (0 when none was needed)
    // Empty on success; otherwise why the model cannot be simplified.
    std::string error;
    bool ok() const { return error.empty(); }
};

bool fits(const io::TriangleMesh& mesh, size_t limit = StoreLimit);

// The model itself when it fits; otherwise the simplified model with at most
// `limit` vertices and `limit` faces. Refuses (error set) a model whose index
// list is not whole triangles, names a vertex it lacks or holds a coordinate
// that is not finite.
SimplifyResult simplifyToFit(const io::TriangleMesh& mesh, size_t limit = StoreLimit);

// One line for the user: "40000 faces and 20002 vertices simplified to 8333
// faces and 4170 vertices (error 0.21% of its size)".
std::string describe(const SimplifyResult& result);

}  // namespace vedrik::simplify
