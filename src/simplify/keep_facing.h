#pragma once
// Keeps a simplified model's faces facing as the original's. The edge
// collapses of meshoptimizer's simplifier refuse a collapse that turns a face
// over against the face as it was one collapse before, not against the
// original surface: over many collapses a face can turn step by step until it
// faces the other way, or stand on edge as a sliver across the surface (the
// grid fallback checks nothing). Each such face then pulls the averaged
// vertex normals of its corners away from the surface, which Gouraud and the
// light-mapped modes show as bright and dark flecks. (The grid fallback, which
// merges loose pieces without regard to any surface, is left as it is.)
//
// The repair collapses each face that does not face as the original (its
// normal against the original's vertex normals at its corners, which the
// simplified model keeps: its vertices are original vertices) along one of
// its edges, refusing any collapse that would leave a face of its own that
// does not face as the original; what cannot be collapsed stays.
#include <vector>

namespace vedrik::simplify {

// A face faces as the original when the cosine between its normal and the
// mean of the original's unit vertex normals at its corners is at least this
// (within 60 degrees): slivers standing across the surface fail it too.
inline constexpr double MinFacing = 0.5;

// The original's vertex normals (the faces' area-weighted normals summed at
// each vertex, unit length; 0 for a vertex no face names), three doubles each.
std::vector<double> vertexNormals(const std::vector<float>& positions, const std::vector<unsigned>& indices);

// The faces (three indices each, into `positions`) of a simplified model with
// the faces that do not face as `normals` say collapsed away where a collapse
// is allowed. Face order and corner order stay; the result has no more faces
// and names no more vertices than the input.
std::vector<unsigned> keepFacing(const std::vector<float>& positions, const std::vector<double>& normals,
                                 std::vector<unsigned> faces);

// The cosine of the face (a, b, c) against the normals: its facing; 0 for a
// face of no area.
double facing(const std::vector<float>& positions, const std::vector<double>& normals, unsigned a, unsigned b,
              unsigned c);

}  // namespace vedrik::simplify
