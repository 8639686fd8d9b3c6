// Extraction of the real 3DS files and of the bundled sample model: the counts
// the extraction rules give, and every vertex and face against an
// independent reading of the same file.
#include <cstring>
#include <string>

#include "mesh/extract_3ds.h"
#include "mesh/mesh_state.h"
#include "support/flavoured_test.h"
#include "support/model_fixture.h"
#include "support/paths.h"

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

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(FLAVOURED(RealModels), CountsFollowTheExtractionRules) {
    for (const RealModel& model : realModels) {
        SCOPED_TRACE(model.file);
        const auto bytes = fixture::readWholeFile(vedrik::test::modelPath(model.file));
        ASSERT_FALSE(bytes.empty());
        fixture::ExactBuffer buffer(bytes);
        const ExtractResult result = fixture::extractFrom(buffer);
        EXPECT_TRUE(result.ok()) << result.message;
        EXPECT_EQ(mesh.vertexCount, model.vertices);
        EXPECT_EQ(mesh.faceCount, model.faces);
    }
}

TEST(FLAVOURED(RealModels), SampleModelIsOneTorusKnotWithinCapacity) {
    const auto bytes = fixture::readWholeFile(vedrik::test::sampleModelPath());
    ASSERT_FALSE(bytes.empty()) << vedrik::test::sampleModelPath();
    fixture::ExactBuffer buffer(bytes);
    const ExtractResult result = fixture::extractFrom(buffer);
    ASSERT_TRUE(result.ok()) << result.message;
    EXPECT_EQ(mesh.vertexCount, 4000);
    EXPECT_EQ(mesh.faceCount, 8000);
}

#if VEDRIK_HAVE_LIB3DS
// lib3ds keeps the mesh objects in a list; meshes without faces contribute
// nothing to the extraction and are left out here too.
TEST(FLAVOURED(RealModels), VerticesAndFacesMatchAnIndependentReader) {
    for (const RealModel& model : realModels) {
        SCOPED_TRACE(model.file);
        const std::string path = vedrik::test::modelPath(model.file);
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
            ASSERT_LE(base + m->points, mesh.vertexCount);
            ASSERT_LE(faceBase + m->faces, mesh.faceCount);
            // The file's (X, Y, Z) is stored as (Y, Z, X), bit for bit.
            for (uint32_t i = 0; i < m->points; ++i) {
                const float* pos = m->pointL[i].pos;
                const Float3 v = mesh.vertices[base + i];
                ASSERT_TRUE(sameBits(v.x, pos[1]) && sameBits(v.y, pos[2]) && sameBits(v.z, pos[0]))
                    << "vertex " << i << " of " << m->points;
            }
            for (uint32_t j = 0; j < m->faces; ++j) {
                const Face f = mesh.faces[faceBase + j];
                const unsigned short* p = m->faceL[j].points;
                ASSERT_EQ(f.a, base + p[0]) << "face " << j;
                ASSERT_EQ(f.b, base + p[1]) << "face " << j;
                ASSERT_EQ(f.c, base + p[2]) << "face " << j;
            }
            base += m->points;
            faceBase += m->faces;
        }
        EXPECT_EQ(objects, model.objects);
        EXPECT_EQ(base, mesh.vertexCount);
        EXPECT_EQ(faceBase, mesh.faceCount);
        lib3ds_file_free(file);
    }
}
#endif

}  // namespace
}  // namespace vedrik::VEDRIK_FLAVOUR
