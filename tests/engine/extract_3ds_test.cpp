// 3DS extraction of well-formed files: the swizzle, the concatenation of
// objects, the chunks that are skipped, and the bound of the main chunk.
#include <cstring>
#include <memory>
#include <vector>

#include "core/engine_state.h"
#include "mesh/built_in_model.h"
#include "mesh/extract_3ds.h"
#include "support/flavoured_test.h"
#include "support/model_fixture.h"
#include "writer3ds.h"

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

using namespace writer3ds;
using fixture::ExactBuffer;
using fixture::extractFrom;

// Vertex i is (offset + i, offset + 10i, offset - i), so from vertex 1 on the three coordinates
// differ and a swapped axis shows. The single face names corners 0 to 2, so vertexCount must be at
// least 3 for it to stay in range.
MeshData object(const char* name, int vertexCount, float offset = 0.0f) {
    MeshData m;
    m.name = name;
    for (int i = 0; i < vertexCount; ++i) m.vertices.push_back({offset + i, offset + 10.0f * i, offset - i});
    m.faces = {{0, 1, 2}};
    return m;
}

// Compares bytes, because == would take -0.0f and 0.0f as equal and hide a lost sign.
bool sameFloat3(const Float3& a, const Float3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(FLAVOURED(Extract3ds), FileXyzBecomesYzxBitForBit) {
    MeshData m;
    // Values that arithmetic on the way could change: a zero with its sign bit set, the smallest
    // subnormal, which flushing to zero would lose, and the largest finite float.
    const float negativeZero = -0.0f, smallest = 1e-45f, largest = 3.4028235e38f;
    m.vertices = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {negativeZero, largest, smallest}};
    m.faces = {{0, 1, 2}, {3, 2, 1}};
    ExactBuffer buffer(modelBytes({m}));
    ASSERT_TRUE(extractFrom(buffer).ok());
    ASSERT_EQ(engine.mesh.vertexCount, 4);
    ASSERT_EQ(engine.mesh.faceCount, 2);
    // The store's x, y, z are the file's y, z, x: (1, 2, 3) arrives as (2, 3, 1).
    EXPECT_TRUE(sameFloat3(engine.mesh.vertices[0], Float3{2, 3, 1}));
    EXPECT_TRUE(sameFloat3(engine.mesh.vertices[1], Float3{5, 6, 4}));
    EXPECT_TRUE(sameFloat3(engine.mesh.vertices[2], Float3{8, 9, 7}));
    EXPECT_TRUE(sameFloat3(engine.mesh.vertices[3], Float3{largest, smallest, negativeZero}));
    // The corners 3, 2, 1 must keep their order, since reversing or sorting them would change the
    // winding of the face.
    EXPECT_EQ(engine.mesh.faces[1].a, 3);
    EXPECT_EQ(engine.mesh.faces[1].b, 2);
    EXPECT_EQ(engine.mesh.faces[1].c, 1);
}

TEST(FLAVOURED(Extract3ds), ObjectsAreConcatenatedWithTheirBaseOffset) {
    ExactBuffer buffer(modelBytes({object("three", 3), object("four", 4, 100.0f)}));
    ASSERT_TRUE(extractFrom(buffer).ok());
    ASSERT_EQ(engine.mesh.vertexCount, 7);
    ASSERT_EQ(engine.mesh.faceCount, 2);
    EXPECT_EQ(engine.mesh.faces[0].a, 0);
    EXPECT_EQ(engine.mesh.faces[0].c, 2);
    // The first object fills vertices 0 to 2, so the second has base 3 and its face 0, 1, 2
    // becomes 3, 4, 5.
    EXPECT_EQ(engine.mesh.faces[1].a, 3);
    EXPECT_EQ(engine.mesh.faces[1].b, 4);
    EXPECT_EQ(engine.mesh.faces[1].c, 5);
    EXPECT_TRUE(sameFloat3(engine.mesh.vertices[3], Float3{100, 100, 100}));
    // Vertex 6 is number 3 of the second object: the file holds (103, 130, 97), stored as (130,
    // 97, 103).
    EXPECT_TRUE(sameFloat3(engine.mesh.vertices[6], Float3{130, 97, 103}));
}

// Each kind of chunk that real files carry around the meshes is skipped,
// alone and all together, and the store ends up as for the bare file.
TEST(FLAVOURED(Extract3ds), ChunksAroundTheMeshesAreSkipped) {
    const std::vector<MeshData> bare = {object("a", 3), object("b", 5, 50.0f), object("c", 4, -7.0f)};
    ExactBuffer plainBuffer(modelBytes(bare));
    ASSERT_TRUE(extractFrom(plainBuffer).ok());
    // A copy is needed because each later extraction overwrites engine.mesh.
    const auto plain = std::make_unique<MeshStore>(engine.mesh);
    ASSERT_EQ(plain->vertexCount, 12);
    ASSERT_EQ(plain->faceCount, 3);

    // One variation of the bare file: file sets the options of the whole file, and dress, where
    // not null, alters every mesh before it is written.
    struct Case {
        const char* what;
        FileOptions file;
        void (*dress)(MeshData&);
    };
    // cameraBefore counts meshes from 0, so with three meshes the value 3 puts the camera after
    // the last one.
    const Case cases[] = {
        {"version chunk before the editor", {.version = true}, nullptr},
        {"mesh version and master scale", {.meshVersion = true}, nullptr},
        {"materials between objects", {.materials = true}, nullptr},
        {"keyframer after the editor", {.keyframer = true}, nullptr},
        {"camera object first", {.cameraBefore = 0}, nullptr},
        {"camera object between meshes", {.cameraBefore = 1}, nullptr},
        {"camera object last", {.cameraBefore = 3}, nullptr},
        {"mapping coordinates", {}, [](MeshData& m) { m.mappingCoords = true; }},
        {"local axis", {}, [](MeshData& m) { m.localAxis = true; }},
        {"material group after the faces", {}, [](MeshData& m) { m.materialGroup = true; }},
        {"smoothing groups after the faces", {}, [](MeshData& m) { m.smoothingGroups = true; }},
        {"everything",
         {.version = true, .meshVersion = true, .materials = true, .keyframer = true, .cameraBefore = 2},
         [](MeshData& m) { m.mappingCoords = m.localAxis = m.materialGroup = m.smoothingGroups = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so that the chunks added by one dress do not carry over into
        // the next case.
        std::vector<MeshData> meshes = bare;
        if (c.dress)
            for (MeshData& m : meshes) c.dress(m);
        ExactBuffer buffer(modelBytes(meshes, c.file));
        ASSERT_TRUE(extractFrom(buffer).ok());
        // The counts are asserted first, as the byte comparisons below use the fixed sizes 12 and
        // 3 that were checked on the plain store.
        ASSERT_EQ(engine.mesh.vertexCount, plain->vertexCount);
        ASSERT_EQ(engine.mesh.faceCount, plain->faceCount);
        EXPECT_EQ(std::memcmp(engine.mesh.vertices, plain->vertices, 12 * sizeof(Float3)), 0);
        EXPECT_EQ(std::memcmp(engine.mesh.faces, plain->faces, 3 * sizeof(Face)), 0);
    }
}

TEST(FLAVOURED(Extract3ds), EditorWithoutObjectsHoldsNoMesh) {
    ExactBuffer buffer(modelBytes({}, {.version = true, .meshVersion = true, .materials = true, .keyframer = true}));
    // The file is well formed but has only chunks to skip, so the result is the Empty error, with
    // both counts at zero.
    const ExtractResult result = extractFrom(buffer);
    EXPECT_EQ(result.error, MeshError::Empty);
    EXPECT_STREQ(result.message, "The file holds no triangle mesh.");
    EXPECT_EQ(engine.mesh.vertexCount, 0);
    EXPECT_EQ(engine.mesh.faceCount, 0);
}

// A second object right after the main chunk looks like part of the model,
// but lies past the main chunk's end: it is neither taken nor read.
TEST(FLAVOURED(Extract3ds), NothingAfterTheMainChunkIsRead) {
    // Kept apart from the joined buffer because its size is the offset of the first byte past the
    // main chunk, where the poison starts. Taking the second object too would give 8 vertices and
    // 2 faces.
    const Bytes model = modelBytes({object("inside", 3)});
    ExactBuffer buffer(concat({model, modelBytes({object("outside", 5)})}));
    buffer.poisonFrom(model.size());
    ASSERT_TRUE(extractFrom(buffer).ok());
    EXPECT_EQ(engine.mesh.vertexCount, 3);
    EXPECT_EQ(engine.mesh.faceCount, 1);
}

TEST(FLAVOURED(Extract3ds), ExtractingTwiceGivesTheSameStore) {
    MeshData knot = torusKnot(30, 8);
    knot.smoothingGroups = true;
    ExactBuffer buffer(modelBytes({object("small", 3), knot}, {.materials = true, .keyframer = true}));
    ASSERT_TRUE(extractFrom(buffer).ok());
    // The first result must be saved before the built-in model replaces it. With that model in
    // between, anything the second extraction failed to write would show as a difference.
    const auto first = std::make_unique<MeshStore>(engine.mesh);
    loadBuiltInModel();  // a different model in between
    ASSERT_TRUE(extractFrom(buffer).ok());
    // The small object gives 3 vertices and 1 face, the knot 30 * 8 = 240 vertices and 2 * 240 =
    // 480 faces.
    ASSERT_EQ(engine.mesh.vertexCount, 243);
    ASSERT_EQ(engine.mesh.faceCount, 481);
    EXPECT_EQ(engine.mesh.vertexCount, first->vertexCount);
    EXPECT_EQ(engine.mesh.faceCount, first->faceCount);
    // Only the entries in use are compared; what lies past the counts may differ between the two
    // runs.
    EXPECT_EQ(std::memcmp(engine.mesh.vertices, first->vertices, engine.mesh.vertexCount * sizeof(Float3)), 0);
    EXPECT_EQ(std::memcmp(engine.mesh.faces, first->faces, engine.mesh.faceCount * sizeof(Face)), 0);
}

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
