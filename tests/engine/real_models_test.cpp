// Extraction of the real 3DS files and of the bundled sample model: the counts
// the extraction rules give, and every vertex and face against an
// independent reading of the same file. The real files come from
// VEDRIK_MODELS_DIR; without them their cases are skipped, and writer-made
// files of the same make-up (several objects, a camera object, materials,
// keyframer, the chunks inside a mesh) go through the independent reading.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "mesh/extract_3ds.h"
#include "support/flavoured_test.h"
#include "support/model_fixture.h"
#include "support/paths.h"
#include "writer3ds.h"

#if VEDRIK_HAVE_LIB3DS
#include <lib3ds/file.h>
#include <lib3ds/mesh.h>
#endif

namespace vedrik::VEDRIK_FLAVOUR {
namespace {

struct RealModel {
    const char* file;
    int objects, vertices, faces;
};

const RealModel realModels[] = {
    {"RotatingCube.3DS", 1, 26, 12},
    {"cube_with_diffuse_texture.3DS", 1, 32, 12},
    {"cube_with_specular_texture.3DS", 1, 32, 12},
    {"cubes_with_alpha.3DS", 5, 130, 60},
    {"test1.3ds", 9, 288, 108},
    {"fels.3ds", 1, 386, 768},
    {"CameraRollAnim.3ds", 1, 26, 12},
    {"TargetCameraAnim.3ds", 1, 26, 12},
    {"CameraRollAnimWithChildObject.3ds", 2, 52, 24},
};

TEST(FLAVOURED(RealModels), CountsFollowTheExtractionRules) {
    vedrik::test::MissingModels missing;
    for (const RealModel& model : realModels) {
        if (!missing.available(model.file)) continue;
        SCOPED_TRACE(model.file);
        const auto bytes = fixture::readWholeFile(vedrik::test::modelPath(model.file));
        ASSERT_FALSE(bytes.empty());
        fixture::ExactBuffer buffer(bytes);
        const ExtractResult result = fixture::extractFrom(buffer);
        EXPECT_TRUE(result.ok()) << result.message;
        EXPECT_EQ(engine.mesh.vertexCount, model.vertices);
        EXPECT_EQ(engine.mesh.faceCount, model.faces);
    }
    VEDRIK_SKIP_IF_MISSING(missing);
}

TEST(FLAVOURED(RealModels), SampleModelIsOneTorusKnotWithinCapacity) {
    const auto bytes = fixture::readWholeFile(vedrik::test::sampleModelPath());
    ASSERT_FALSE(bytes.empty()) << vedrik::test::sampleModelPath();
    fixture::ExactBuffer buffer(bytes);
    const ExtractResult result = fixture::extractFrom(buffer);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(engine.mesh.vertexCount, 4000);
    EXPECT_EQ(engine.mesh.faceCount, 8000);
}

#if VEDRIK_HAVE_LIB3DS
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Extracts the file and reads it with lib3ds, which keeps the mesh objects
// in a list; meshes without faces contribute nothing to the extraction and
// are left out here too.
void expectSameAsIndependentReader(const std::string& path, int expectedObjects) {
    const auto bytes = fixture::readWholeFile(path);
    fixture::ExactBuffer buffer(bytes);
    ASSERT_TRUE(fixture::extractFrom(buffer).ok());

    Lib3dsFile* file = lib3ds_file_load(path.c_str());
    ASSERT_NE(file, nullptr);
    int objects = 0;
    uint32_t base = 0, faceBase = 0;
    for (Lib3dsMesh* m = file->meshes; m != nullptr; m = m->next) {
        if (m->faces == 0) continue;
        SCOPED_TRACE(m->name);
        ++objects;
        ASSERT_LE(base + m->points, engine.mesh.vertexCount);
        ASSERT_LE(faceBase + m->faces, engine.mesh.faceCount);
        // The file's (X, Y, Z) is stored as (Y, Z, X), bit for bit.
        for (uint32_t i = 0; i < m->points; ++i) {
            const float* pos = m->pointL[i].pos;
            const Float3 v = engine.mesh.vertices[base + i];
            ASSERT_TRUE(sameBits(v.x, pos[1]) && sameBits(v.y, pos[2]) && sameBits(v.z, pos[0]))
                << "vertex " << i << " of " << m->points;
        }
        for (uint32_t j = 0; j < m->faces; ++j) {
            const Face f = engine.mesh.faces[faceBase + j];
            const unsigned short* p = m->faceL[j].points;
            ASSERT_EQ(f.a, base + p[0]) << "face " << j;
            ASSERT_EQ(f.b, base + p[1]) << "face " << j;
            ASSERT_EQ(f.c, base + p[2]) << "face " << j;
        }
        base += m->points;
        faceBase += m->faces;
    }
    EXPECT_EQ(objects, expectedObjects);
    EXPECT_EQ(base, engine.mesh.vertexCount);
    EXPECT_EQ(faceBase, engine.mesh.faceCount);
    lib3ds_file_free(file);
}

TEST(FLAVOURED(RealModels), VerticesAndFacesMatchAnIndependentReader) {
    vedrik::test::MissingModels missing;
    for (const RealModel& model : realModels) {
        if (!missing.available(model.file)) continue;
        SCOPED_TRACE(model.file);
        expectSameAsIndependentReader(vedrik::test::modelPath(model.file), model.objects);
    }
    VEDRIK_SKIP_IF_MISSING(missing);
}

// Files made by the writer with what the real ones hold around and between
// their meshes, read the same way; they run with or without the real files.
TEST(FLAVOURED(RealModels), WriterMadeFilesMatchAnIndependentReader) {
    using namespace vedrik::writer3ds;
    MeshData cube = writer3ds::cube();
    cube.mappingCoords = cube.localAxis = cube.materialGroup = cube.smoothingGroups = true;
    MeshData moved = cube;
    moved.name = "moved";
    for (auto& v : moved.vertices) v = {v[0] * 0.5f + 3.25f, v[1] * 1.5f - 0.1f, v[2] + 7.0f};
    MeshData knot = torusKnot(40, 8);
    knot.name = "knot";

    FileOptions everything;
    everything.version = everything.meshVersion = everything.materials = everything.keyframer = true;
    FileOptions cameraFirst = everything;
    cameraFirst.cameraBefore = 0;
    FileOptions cameraBetween = everything;
    cameraBetween.cameraBefore = 1;
    FileOptions cameraLast = everything;
    cameraLast.cameraBefore = 3;
    struct Case {
        const char* name;
        std::vector<MeshData> meshes;
        FileOptions options;
    };
    const Case cases[] = {
        {"one-object.3ds", {cube}, everything},
        {"camera-first.3ds", {cube}, cameraFirst},
        {"camera-between.3ds", {cube, moved}, cameraBetween},
        {"three-objects-camera-last.3ds", {cube, knot, moved}, cameraLast},
    };
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("vedrik-lib3ds-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir / c.name).string();
        ASSERT_TRUE(writeFile(path, modelBytes(c.meshes, c.options)));
        expectSameAsIndependentReader(path, int(c.meshes.size()));
    }
    std::filesystem::remove_all(dir);
}
#endif

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
