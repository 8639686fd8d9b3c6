// 3DS extraction of damaged and hostile files. Each file sits in a heap block
// of exactly its size, so a read past the end shows under AddressSanitizer;
// each gives a clear error or the model the walking rules leave standing.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "mesh/extract_3ds.h"
#include "support/flavoured_test.h"
#include "support/model_fixture.h"
#include "writer3ds.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

using namespace writer3ds;
using fixture::ExactBuffer;
using fixture::extractFrom;

using Vertices = std::vector<std::array<float, 3>>;
using Faces = std::vector<std::array<uint16_t, 3>>;

Bytes vertexList(const Vertices& vertices, int claimed = -1) { return vertexListChunk(vertices, claimed); }
Bytes faceList(const Faces& faces, int claimed = -1) { return faceListChunk(faces, claimed); }
Bytes object(const std::string& name, const Bytes& contents, bool zeroTerminated = true) {
    return objectChunk(name, contents, zeroTerminated);
}
Bytes triangleMesh(const Bytes& contents) { return chunkBytes(id::TriangleMesh, contents); }
Bytes editor(const Bytes& contents) { return chunkBytes(id::Editor, contents); }
Bytes model(const Bytes& editorContents) { return chunkBytes(id::Main, editor(editorContents)); }
// A lone chunk header claiming any length.
Bytes header(uint16_t chunkId, uint32_t length) { return chunkBytesWithLength(chunkId, length); }

const Vertices three = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
const Vertices four = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// The first object: 3 vertices, 1 face. The second: 4 vertices, 2 faces.
const Bytes first = object("first", triangleMesh(concat({vertexList(three), faceList({{0, 1, 2}})})));
Bytes second(const Bytes& before = {}, const Bytes& between = {}) {
    return object("second", triangleMesh(concat({before, vertexList(four), between, faceList({{0, 1, 2}, {1, 2, 3}})})));
}

struct Expect {
    MeshError error;
    int vertices, faces;
};

void expectLoad(const Bytes& bytes, Expect want) {
    ExactBuffer buffer(bytes);
    const ExtractResult result = extractFrom(buffer);
    EXPECT_EQ(result.error, want.error) << result.message;
    EXPECT_EQ(engine.mesh.vertexCount, want.vertices);
    EXPECT_EQ(engine.mesh.faceCount, want.faces);
    if (!result.ok()) {
        EXPECT_NE(result.message[0], 0);
    }
}

// Cut after every byte: any cut inside the editor chunk leaves a chunk that
// runs past the end of the file and so no mesh; a cut after it (in the
// keyframer) keeps the whole model.
TEST(FLAVOURED(Extract3dsMalformed), TruncatedAtEveryByte) {
    MeshData a, b;
    a.vertices = three;
    a.faces = {{0, 1, 2}};
    b.vertices = four;
    b.faces = {{0, 1, 2}, {1, 2, 3}};
    b.mappingCoords = b.smoothingGroups = b.materialGroup = true;
    ChunkWriter w;
    writeModel(w, {a, b}, {.version = true, .meshVersion = true, .materials = true, .keyframer = true, .cameraBefore = 1});
    size_t editorEnd = 0;
    for (const ChunkSpan& span : w.spans())
        if (span.id == id::Editor) editorEnd = span.end;
    ASSERT_GT(editorEnd, 0u);
    ASSERT_LT(editorEnd, w.size());
    for (size_t length = 0; length <= w.size(); ++length) {
        SCOPED_TRACE("cut at " + std::to_string(length) + " of " + std::to_string(w.size()));
        ExactBuffer buffer(w.bytes(), length);
        const ExtractResult result = extractFrom(buffer);
        if (length >= editorEnd) {
            ASSERT_TRUE(result.ok()) << result.message;
            ASSERT_EQ(engine.mesh.vertexCount, 7);
            ASSERT_EQ(engine.mesh.faceCount, 3);
        } else {
            ASSERT_EQ(result.error, MeshError::Empty);
            ASSERT_STREQ(result.message, "The file holds no triangle mesh.");
            ASSERT_EQ(engine.mesh.vertexCount, 0);
        }
    }
}

// A chunk shorter than its header, or longer than what encloses it, ends the
// walk there; objects completed before it stay, an object it interrupts
// contributes nothing.
TEST(FLAVOURED(Extract3dsMalformed), OddChunkLengths) {
    auto withMainLength = [&](uint32_t length) { return concat({header(id::Main, length), editor(first)}); };
    for (uint32_t length : {0u, 5u, 0xFFFFFFFFu}) {
        SCOPED_TRACE("length " + std::to_string(length));
        const Bytes bad = header(0x1234, length);
        {
            SCOPED_TRACE("as the main chunk's length");
            expectLoad(withMainLength(length), length == 0xFFFFFFFFu ? Expect{MeshError::None, 3, 1}
                                                                      : Expect{MeshError::Empty, 0, 0});
        }
        {
            SCOPED_TRACE("before the editor chunk");
            expectLoad(chunkBytes(id::Main, concat({bad, editor(first)})), {MeshError::Empty, 0, 0});
        }
        {
            SCOPED_TRACE("as the editor chunk's length");
            expectLoad(chunkBytes(id::Main, concat({header(id::Editor, length), first})), {MeshError::Empty, 0, 0});
        }
        {
            SCOPED_TRACE("between two objects");
            expectLoad(model(concat({first, bad, second()})), {MeshError::None, 3, 1});
        }
        {
            SCOPED_TRACE("in the second mesh before its vertex list");
            expectLoad(model(concat({first, second(bad)})), {MeshError::None, 3, 1});
        }
        {
            SCOPED_TRACE("in the second mesh between its vertex and face lists");
            expectLoad(model(concat({first, second({}, bad)})), {MeshError::None, 3, 1});
        }
        {
            SCOPED_TRACE("as the second object's length");
            expectLoad(model(concat({first, header(id::Object, length), Bytes{'s', 0}})), {MeshError::None, 3, 1});
        }
        {
            SCOPED_TRACE("as the vertex list's length");
            expectLoad(model(concat({first, object("v", triangleMesh(header(id::VertexList, length)))})),
                       {MeshError::None, 3, 1});
        }
    }
    {
        SCOPED_TRACE("main chunk 1000 bytes longer than the file");
        const Bytes file = model(concat({first, second()}));
        Bytes longer = file;
        const uint32_t claimed = uint32_t(file.size() + 1000);
        std::memcpy(longer.data() + 2, &claimed, 4);
        expectLoad(longer, {MeshError::None, 7, 3});
    }
}

TEST(FLAVOURED(Extract3dsMalformed), RecordCountsOfZeroAndOfMoreThanTheChunkHolds) {
    {
        SCOPED_TRACE("counts of 0 after a good object");
        expectLoad(model(concat({first, object("none", triangleMesh(concat({vertexList({}), faceList({})})))})),
                   {MeshError::None, 3, 1});
    }
    {
        SCOPED_TRACE("counts of 0 alone");
        expectLoad(model(object("none", triangleMesh(concat({vertexList({}), faceList({})})))), {MeshError::Empty, 0, 0});
    }
    {
        SCOPED_TRACE("vertices but a face count of 0");
        expectLoad(model(object("flat", triangleMesh(concat({vertexList(three), faceList({})})))), {MeshError::Empty, 0, 0});
    }
    struct Case {
        const char* what;
        Bytes file;
        const char* message;
    };
    const Bytes shortVertexList = chunkBytes(id::VertexList, Bytes{3});  // count cut in half
    const Case cases[] = {
        {"vertex count 65535 over 3 records",
         model(object("v", triangleMesh(concat({vertexList(three, 65535), faceList({{0, 1, 2}})})))),
         "Vertex list at byte 26 claims 65535 vertices, but its chunk holds only 3."},
        {"face count 65535 over 1 record",
         model(object("f", triangleMesh(concat({vertexList(three), faceList({{0, 1, 2}}, 65535)})))),
         "Face list at byte 70 claims 65535 faces, but its chunk holds only 1."},
        {"vertex list too short for its count",
         model(object("v", triangleMesh(concat({shortVertexList, faceList({{0, 1, 2}})})))),
         "Vertex list at byte 26 is too short to hold its count."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExactBuffer buffer(c.file);
        const ExtractResult result = extractFrom(buffer);
        EXPECT_EQ(result.error, MeshError::RecordsPastChunk);
        EXPECT_STREQ(result.message, c.message);
        EXPECT_EQ(engine.mesh.vertexCount, 0);
        EXPECT_EQ(engine.mesh.faceCount, 0);
    }
}

// Totals past capacity are counted to the end and reported; nothing is
// written past the 8333 vertices and 8333 faces the store holds.
TEST(FLAVOURED(Extract3dsMalformed), ModelsPastCapacity) {
    auto bigModel = [](int vertexCount, int faceCount, int objects = 1) {
        Bytes contents;
        for (int o = 0; o < objects; ++o)
            contents = concat({contents, object("big", triangleMesh(concat({vertexList(Vertices(vertexCount, {1, 2, 3})),
                                                                             faceList(Faces(faceCount, {0, 1, 2}))})))});
        return model(contents);
    };
    struct Case {
        const char* what;
        Bytes file;
        MeshError error;
        const char* message;
    };
    const Case cases[] = {
        {"exactly at capacity", bigModel(8333, 8333), MeshError::None, ""},
        {"one vertex too many", bigModel(8334, 1), MeshError::TooLarge,
         "Model too large: 8334 vertices and 1 faces; at most 8333 of each."},
        {"one face too many", bigModel(3, 8334), MeshError::TooLarge,
         "Model too large: 3 vertices and 8334 faces; at most 8333 of each."},
        {"both, over two objects", bigModel(9438, 15730, 2), MeshError::TooLarge,
         "Model too large: 18876 vertices and 31460 faces; at most 8333 of each."},
        {"counts of 65535", bigModel(65535, 65535), MeshError::TooLarge,
         "Model too large: 65535 vertices and 65535 faces; at most 8333 of each."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Marks in the array after the face array, where a face past capacity
        // would land.
        for (int j = 0; j < MaxFaces; ++j) engine.mesh.faceNormals[j] = Float3{-5.0f, -5.0f, -5.0f};
        ExactBuffer buffer(c.file);
        const ExtractResult result = extractFrom(buffer);
        EXPECT_EQ(result.error, c.error);
        EXPECT_STREQ(result.message, c.message);
        bool untouched = true;
        for (int j = 0; j < MaxFaces; ++j) untouched = untouched && engine.mesh.faceNormals[j].x == -5.0f && engine.mesh.faceNormals[j].z == -5.0f;
        EXPECT_TRUE(untouched);
        if (c.error == MeshError::None) {
            EXPECT_EQ(engine.mesh.vertexCount, 8333);
            EXPECT_EQ(engine.mesh.faceCount, 8333);
        } else {
            EXPECT_EQ(engine.mesh.vertexCount, 0);
            EXPECT_EQ(engine.mesh.faceCount, 0);
        }
    }
}

TEST(FLAVOURED(Extract3dsMalformed), FaceIndexNotBelowVertexCount) {
    {
        ExactBuffer buffer(model(object("o", triangleMesh(concat({vertexList(three), faceList({{0, 1, 2}, {0, 1, 3}})})))));
        const ExtractResult result = extractFrom(buffer);
        EXPECT_EQ(result.error, MeshError::BadFaceIndex);
        EXPECT_STREQ(result.message, "Face 1 names vertex 3, but the model has only 3 vertices.");
        EXPECT_EQ(engine.mesh.faceCount, 0);
    }
    {
        // 65534 plus the base of 3 wraps to 1 in 16 bits, which would pass a
        // check of the stored index alone.
        ExactBuffer buffer(model(concat({first, object("o", triangleMesh(concat({vertexList(four), faceList({{0, 65534, 2}})})))})));
        const ExtractResult result = extractFrom(buffer);
        EXPECT_EQ(result.error, MeshError::BadFaceIndex);
        EXPECT_STREQ(result.message, "Face 1 names vertex 65537, but the model has only 7 vertices.");
    }
}

TEST(FLAVOURED(Extract3dsMalformed), ObjectsThatAreSkippedWhole) {
    // The zero byte right after the unterminated object is the next chunk's
    // id (0x4000 is stored 00 40); it must not end the name.
    const Bytes unterminated = object("NAMELESS", {}, false);
    const Bytes camera = object("cam", chunkBytes(id::Camera, Bytes(32, 0)));
    const Bytes meshWithoutFaces = object("half", triangleMesh(vertexList(three)));
    const Bytes objectWithoutMesh = object("bare", chunkBytes(0x4600, Bytes(12, 0)));  // a light
    expectLoad(model(concat({unterminated, first})), {MeshError::None, 3, 1});
    expectLoad(model(unterminated), {MeshError::Empty, 0, 0});
    expectLoad(model(camera), {MeshError::Empty, 0, 0});
    expectLoad(model(concat({camera, first, camera})), {MeshError::None, 3, 1});
    expectLoad(model(concat({meshWithoutFaces, first})), {MeshError::None, 3, 1});
    expectLoad(model(concat({first, objectWithoutMesh, second()})), {MeshError::None, 7, 3});
}

// The walk is flat, so depth costs nothing: chunks nested a thousand deep are
// skipped in one step by the outermost length.
TEST(FLAVOURED(Extract3dsMalformed), ChunksNestedAThousandDeep) {
    const Bytes unknown = nestedChunks(0x7000, 1000, Bytes{1, 2, 3});
    expectLoad(model(concat({unknown, first})), {MeshError::None, 3, 1});

    // Objects inside objects: the outer one holds no triangle mesh of its
    // own, so it is skipped with everything inside it.
    Bytes nested = first;
    for (int i = 0; i < 1000; ++i) nested = object("n", nested);
    expectLoad(model(nested), {MeshError::Empty, 0, 0});
    expectLoad(model(concat({nested, second()})), {MeshError::None, 4, 2});
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
