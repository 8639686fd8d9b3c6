// The whole-mesh 3DS reader against the engine's own extraction: on every
// file the store can hold, the same vertices, faces and faults in the same
// words; past the store's capacity the whole model; past the ceiling a
// refusal that names it.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "flavours/flavours.h"
#include "io/encode_3ds.h"
#include "simplify/simplify_mesh.h"
#include "simplify/whole_3ds_mesh.h"
#include "writer3ds.h"

namespace vedrik::simplify {
namespace {

static_assert(StoreLimit == size_t(MaxVertices) && StoreLimit == size_t(MaxFaces));

using namespace writer3ds;
using Vertices = std::vector<std::array<float, 3>>;
using Faces = std::vector<std::array<uint16_t, 3>>;

// The bytes in a heap block of exactly their size, so a read past the end
// shows under AddressSanitizer.
struct Exact {
    explicit Exact(const Bytes& bytes) : size(uint32_t(bytes.size())), block(new uint8_t[bytes.size() + !bytes.size()]) {
        if (size) std::memcpy(block.get(), bytes.data(), size);
    }
    uint32_t size;
    std::unique_ptr<uint8_t[]> block;
};

Whole3dsMesh readWhole(const Bytes& bytes, size_t ceiling = WholeMeshCeiling) {
    const Exact exact(bytes);
    return readWhole3dsMesh(exact.block.get(), exact.size, ceiling);
}

// What the engine made of a model: its counts and the store's vertices (as
// centred and scaled), faces and vertex normals below them.
struct Loaded {
    ExtractResult result;
    std::vector<Float3> vertices, normals;
    std::vector<Face> faces;
};
Loaded load(const EngineApi& e, const Bytes& bytes) {
    const Exact exact(bytes);
    Loaded l;
    l.result = e.startEngine(exact.block.get(), exact.size);
    const MeshStore& m = *e.mesh;
    l.vertices.assign(m.vertices, m.vertices + m.vertexCount);
    l.normals.assign(m.vertexNormals, m.vertexNormals + m.vertexCount);
    l.faces.assign(m.faces, m.faces + m.faceCount);
    return l;
}
template <class T>
bool sameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// Both readers on the same bytes: the extraction's fault in its words, or,
// when it loads the model, the same model from the whole reader's mesh
// written out as a 3DS file again, bit for bit to the vertex normals.
void expectSameAsExtraction(const Bytes& bytes, bool loadAgain = true) {
    const EngineApi& e = bestEngine();
    const Loaded direct = load(e, bytes);
    const Whole3dsMesh whole = readWhole(bytes);
    if (!direct.result.ok()) {
        EXPECT_EQ(whole.error, direct.result.error) << whole.message << " / " << direct.result.message;
        EXPECT_EQ(whole.message, direct.result.message);
        return;
    }
    ASSERT_TRUE(whole.ok()) << whole.message;
    ASSERT_EQ(whole.mesh.faceCount(), direct.faces.size());
    for (size_t f = 0; f < direct.faces.size(); ++f) {
        const Face& face = direct.faces[f];
        ASSERT_EQ(whole.mesh.indices[3 * f], face.a) << "face " << f;
        ASSERT_EQ(whole.mesh.indices[3 * f + 1], face.b) << "face " << f;
        ASSERT_EQ(whole.mesh.indices[3 * f + 2], face.c) << "face " << f;
    }
    if (!loadAgain) return;
    const Loaded again = load(e, io::encode3ds(whole.mesh));
    ASSERT_TRUE(again.result.ok()) << again.result.message;
    EXPECT_TRUE(sameBits(again.vertices, direct.vertices));
    EXPECT_TRUE(sameBits(again.normals, direct.normals));
    EXPECT_TRUE(sameBits(again.faces, direct.faces));
}

Bytes triangleMesh(const Bytes& contents) { return chunkBytes(id::TriangleMesh, contents); }
Bytes model(const Bytes& editorContents) { return chunkBytes(id::Main, chunkBytes(id::Editor, editorContents)); }

const Vertices three = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
const Vertices four = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
const Bytes first = objectChunk("first", triangleMesh(concat({vertexListChunk(three), faceListChunk({{0, 1, 2}})})));
Bytes second(const Bytes& before = {}, const Bytes& between = {}, int claimedFaces = -1) {
    return objectChunk("second", triangleMesh(concat({before, vertexListChunk(four), between,
                                                      faceListChunk({{0, 1, 2}, {1, 2, 3}}, claimedFaces)})));
}

TEST(Whole3dsMesh, ReadsAsTheExtractionDoesOnEveryFileTheStoreHolds) {
    MeshData a, b, c;
    a.vertices = three;
    a.faces = {{0, 1, 2}};
    b.vertices = four;
    b.faces = {{0, 1, 2}, {1, 2, 3}};
    b.mappingCoords = b.smoothingGroups = b.materialGroup = b.localAxis = true;
    c = torusKnot(40, 8);
    const Bytes full = modelBytes({a, b, c}, {.version = true, .meshVersion = true, .materials = true,
                                              .keyframer = true, .cameraBefore = 1});
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"three objects with every extra chunk", full},
        {"a face naming the next object's vertex", model(concat({objectChunk("x", triangleMesh(concat(
                                                                   {vertexListChunk(three), faceListChunk({{0, 1, 4}})}))),
                                                               second()}))},
        {"a face naming a vertex no object has", model(concat({first, objectChunk("x", triangleMesh(concat(
                                                                   {vertexListChunk(three), faceListChunk({{0, 9, 2}})})))}))},
        {"an index past 16 bits with the base", model(concat({first, objectChunk("x", triangleMesh(concat(
                                                                   {vertexListChunk(three), faceListChunk({{0, 65534, 2}})})))}))},
        {"a vertex list claiming more than it holds", model(concat({first, objectChunk("v", triangleMesh(
                                                                   vertexListChunk(four, 9)))}))},
        {"a face list claiming more than it holds", model(concat({first, second({}, {}, 3)}))},
        {"a list too short for its count", model(concat({first, objectChunk("v", triangleMesh(
                                                                   chunkBytes(id::VertexList, {1})))}))},
        {"an object without a face list", model(concat({first, objectChunk("v", triangleMesh(vertexListChunk(four))),
                                                        second()}))},
        {"a chunk too short between objects", model(concat({first, chunkBytesWithLength(0x1234, 3), second()}))},
        {"a broken chunk between the lists", model(concat({first, second({}, chunkBytesWithLength(0x1234, 0))}))},
        {"a name without its zero byte", model(concat({objectChunk("n", triangleMesh(vertexListChunk(three)), false),
                                                       second()}))},
        {"no editor chunk", chunkBytes(id::Main, chunkBytes(0x0002, {3, 0, 0, 0}))},
        {"counts of zero", model(objectChunk("z", triangleMesh(concat({vertexListChunk({}), faceListChunk({})}))))},
        {"the signature alone", Bytes{0x4D, 0x4D}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSameAsExtraction(c.bytes);
    }
}

// A file of two small objects with every extra, cut in and around each
// chunk's header and at its last bytes.
TEST(Whole3dsMesh, ReadsCutFilesAsTheExtractionDoes) {
    MeshData a, b;
    a.vertices = three;
    a.faces = {{0, 1, 2}};
    b.vertices = four;
    b.faces = {{0, 1, 2}, {1, 2, 3}};
    b.mappingCoords = b.smoothingGroups = b.materialGroup = b.localAxis = true;
    ChunkWriter w;
    writeModel(w, {a, b}, {.version = true, .meshVersion = true, .materials = true, .keyframer = true,
                           .cameraBefore = 1});
    std::set<size_t> cuts;
    for (const ChunkSpan& span : w.spans())
        for (size_t at : {span.start, span.start + 1, span.start + 2, span.start + 6, span.start + 7,
                          span.start + 8, span.start + 9, span.end - 1, span.end})
            if (at <= w.size()) cuts.insert(at);
    for (size_t length : cuts) {
        SCOPED_TRACE("cut at " + std::to_string(length) + " of " + std::to_string(w.size()));
        expectSameAsExtraction(Bytes(w.bytes().begin(), w.bytes().begin() + length), false);
    }
}

TEST(Whole3dsMesh, ReadsAModelPastTheStoresCapacityWhole) {
    // Three torus knots of 4000 vertices and 8000 faces: the extraction
    // refuses them, the whole reader keeps every vertex and face.
    std::vector<MeshData> knots(3, torusKnot(200, 20));
    for (MeshData& k : knots) k.mappingCoords = k.materialGroup = true;
    const Bytes bytes = modelBytes(knots, {.materials = true, .keyframer = true});
    EXPECT_EQ(load(bestEngine(), bytes).result.error, MeshError::TooLarge);
    const Whole3dsMesh whole = readWhole(bytes);
    ASSERT_TRUE(whole.ok()) << whole.message;
    ASSERT_EQ(whole.mesh.vertexCount(), 12000u);
    ASSERT_EQ(whole.mesh.faceCount(), 24000u);
    for (size_t k = 0; k < 3; ++k)
        for (size_t f = 0; f < 8000; ++f)
            for (int corner = 0; corner < 3; ++corner)
                ASSERT_EQ(whole.mesh.indices[3 * (8000 * k + f) + corner], knots[k].faces[f][corner] + 4000 * k);
    for (size_t v = 0; v < 4000; ++v)
        ASSERT_EQ(std::memcmp(&whole.mesh.positions[3 * (8000 + v)], knots[2].vertices[v].data(), 12), 0);
    // And simplified, it fits.
    const SimplifyResult r = simplifyToFit(whole.mesh);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_LE(r.facesAfter, StoreLimit);
    EXPECT_LE(r.verticesAfter, StoreLimit);
}

TEST(Whole3dsMesh, AModelPastTheCeilingIsRefusedNamingIt) {
    MeshData knot = torusKnot(50, 10);  // 500 vertices, 1000 faces an object
    const Bytes two = modelBytes({knot, knot});
    EXPECT_TRUE(readWhole(two, 2000).ok());
    const Whole3dsMesh faces = readWhole(two, 1999);
    EXPECT_EQ(faces.error, MeshError::TooLarge);
    EXPECT_EQ(faces.message, "Model too large even to simplify: more than 1999 faces; at most 1999 vertices and "
                             "1999 faces.");
    // Two objects of 600 vertices and one face: the second's vertices pass 1000.
    MeshData wide;
    for (int k = 0; k < 600; ++k) wide.vertices.push_back({float(k), float(k % 7), 0});
    wide.faces = {{0, 1, 2}};
    const Whole3dsMesh vertices = readWhole(modelBytes({wide, wide}), 999);
    EXPECT_EQ(vertices.message, "Model too large even to simplify: more than 999 vertices; at most 999 vertices "
                                "and 999 faces.");

    // The real ceiling: 153 objects of 65535 faces (on three vertices) pass
    // ten million faces with the last one.
    const Bytes object = objectChunk("o", triangleMesh(concat({vertexListChunk(three), faceListChunk(
                                                                    Faces(65535, {0, 1, 2}))})));
    auto objects = [&object](int count) {
        ChunkWriter w;
        w.begin(id::Main);
        w.begin(id::Editor);
        for (int k = 0; k < count; ++k) w.raw(object);
        w.end();
        w.end();
        return w.bytes();
    };
    const Whole3dsMesh refused = readWhole(objects(153));
    EXPECT_EQ(refused.error, MeshError::TooLarge);
    EXPECT_EQ(refused.message, "Model too large even to simplify: more than 10 million faces; at most 10 million "
                               "vertices and 10 million faces.");
    EXPECT_EQ(readWhole(objects(152)).mesh.faceCount(), 152u * 65535u);
}

}  // namespace
}  // namespace vedrik::simplify
