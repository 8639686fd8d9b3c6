#pragma once
// The walk over the mesh chunks of 3DS data, shared by the engine's
// extraction into its store and the whole-mesh reader of the simplifier: one
// forward walk from the editor chunk to the end of the main chunk, taking
// every object chunk it meets (at whatever depth), the first vertex list of
// its triangle mesh and the first face list after that. It never reads
// outside the bytes it is given; each list it hands over lies wholly inside
// its chunk.
//
// Built once, without any flavour's instruction set: the engines call it,
// and their visitors live in their own namespaces.
#include <cstdint>

#include "mesh/extract_result.h"

namespace vedrik::chunks3ds {

// What the walk hands over, object by object, in file order. A vertex list
// comes first; its vertices count only if a face list follows, and then they
// are numbered from `base`, the count of the vertices of the objects before.
class MeshVisitor {
public:
    virtual ~MeshVisitor();
    // `count` records of VertexRecordSize bytes at `records`: the file's X,
    // Y and Z as 32-bit floats. False ends the walk.
    virtual bool vertexList(const uint8_t* records, uint32_t count, uint32_t base) = 0;
    // The object's mesh holds no face list after the vertex list just handed
    // over: those vertices do not count.
    virtual void vertexListDropped(uint32_t base) = 0;
    // `count` records of FaceRecordSize bytes at `records`: three 16-bit
    // indices, relative to `base`, and a flags word. `first` is the number of
    // faces of the objects before. False ends the walk.
    virtual bool faceList(const uint8_t* records, uint32_t count, uint32_t base, uint32_t first) = 0;
};

struct MeshWalk {
    // A vertex or face list whose count does not fit in its chunk ends the
    // walk with MeshError::RecordsPastChunk and the message for it. The walk
    // ends without error at the end of the main chunk, at a chunk too short
    // or running past its bound, and when the visitor asks.
    ExtractResult result;
    // The vertices and faces of every object whose face list was handed over.
    uint32_t vertices = 0, faces = 0;
};

MeshWalk walkMeshes(const uint8_t* bytes, uint32_t size, MeshVisitor& visitor);

// The words both readers use for a model without a mesh and for a face that
// names a vertex the model lacks.
ExtractResult noTriangleMesh();
ExtractResult badFaceIndex(uint32_t face, uint32_t vertex, uint32_t vertexCount);

}  // namespace vedrik::chunks3ds
