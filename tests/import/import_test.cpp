// Models of other formats through the import helper, in a child process:
// writer-made files of each format come back as the mesh they were written
// from (counts after joining, the up axis, face and corner order), node
// transforms place a scene as its author did, and the engine draws every
// format's copy of a model exactly as it draws the model's 3DS file. A helper
// that crashes, hangs or answers nonsense becomes a reason in words.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <iterator>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "app/testbed/shown_model.h"
#include "flavours/flavours.h"
#include "import/import_foreign.h"
#include "io/encode_3ds.h"
#include "model_writers.h"
#include "support/engine_runs.h"
#include "support/temp_folder_test.h"
#include "writer3ds.h"

using namespace vedrik;
using namespace vedrik::test;

namespace {

// The mesh with its vertices numbered in the order the faces first use them,
// as a format that stores corners (OBJ, STL) hands them back after joining.
io::TriangleMesh numberedByFirstUse(const io::TriangleMesh& m) {
    std::vector<int64_t> to(m.vertexCount(), -1);
    io::TriangleMesh out;
    for (uint32_t i : m.indices) {
        if (to[i] < 0) {
            to[i] = int64_t(out.vertexCount());
            out.positions.insert(out.positions.end(), &m.positions[3 * i], &m.positions[3 * i] + 3);
        }
        out.indices.push_back(uint32_t(to[i]));
    }
    return out;
}

io::TriangleMesh fromWriter(const writer3ds::MeshData& d) {
    io::TriangleMesh m;
    for (const auto& v : d.vertices)
        for (float c : v) m.positions.push_back(std::round(c * 1024.0f) / 1024.0f);  // exact in any text
    for (const auto& f : d.faces)
        for (uint16_t i : f) m.indices.push_back(i);
    return numberedByFirstUse(m);
}

writer3ds::MeshData toWriter(const io::TriangleMesh& m) {
    writer3ds::MeshData d;
    for (size_t i = 0; i < m.positions.size(); i += 3)
        d.vertices.push_back({m.positions[i], m.positions[i + 1], m.positions[i + 2]});
    for (size_t i = 0; i < m.indices.size(); i += 3)
        d.faces.push_back({uint16_t(m.indices[i]), uint16_t(m.indices[i + 1]), uint16_t(m.indices[i + 2])});
    return d;
}

const io::TriangleMesh& cube() {
    static const io::TriangleMesh m = fromWriter(writer3ds::cube());
    return m;
}
const io::TriangleMesh& knot() {
    static const io::TriangleMesh m = fromWriter(writer3ds::torusKnot(40, 8));
    return m;
}

class ImportTest : public TempFolderTest {
protected:
    ImportTest() : TempFolderTest("import") {}

    std::string write(const std::string& name, const Bytes& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path;
    }
    std::string write(const std::string& name, const std::string& text) { return write(name, Bytes(text.begin(), text.end())); }
};

TEST_F(ImportTest, EachFormatGivesBackTheMeshItWasWrittenFrom) {
    for (const io::TriangleMesh* m : {&cube(), &knot()}) {
        for (const FormatInfo& f : allFormats()) {
            const std::string path = write(std::string("model.") + f.extension, writeModel(f.format, *m));
            const io::ImportResult r = io::importForeignModel(path);
            ASSERT_TRUE(r.ok()) << f.name << ": " << r.reason;
            // Per-facet (STL) and per-corner (OBJ) copies are joined into
            // shared vertices, in the order of their first use.
            EXPECT_EQ(r.mesh.vertexCount(), m->vertexCount()) << f.name;
            EXPECT_EQ(r.mesh.faceCount(), m->faceCount()) << f.name;
            EXPECT_EQ(r.mesh.indices, m->indices) << f.name << ": face or corner order changed";
            EXPECT_EQ(r.mesh.positions, m->positions) << f.name << ": positions or their axes changed";
        }
    }
}

// One triangle, (0 0 0) (1 0 0) (0 1 0), in a Collada file with this up axis.
std::string collada(const char* upAxis) {
    return std::string(R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="meter" meter="1"/><up_axis>)") + upAxis + R"(</up_axis></asset>
  <library_geometries><geometry id="t"><mesh>
    <source id="p"><float_array id="pa" count="9">0 0 0 1 0 0 0 1 0</float_array>
      <technique_common><accessor source="#pa" count="3" stride="3">
        <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
      </accessor></technique_common></source>
    <vertices id="v"><input semantic="POSITION" source="#p"/></vertices>
    <triangles count="1"><input semantic="VERTEX" source="#v" offset="0"/><p>0 1 2</p></triangles>
  </mesh></geometry></library_geometries>
  <library_visual_scenes><visual_scene id="s"><node id="n"><instance_geometry url="#t"/></node></visual_scene>
  </library_visual_scenes>
  <scene><instance_visual_scene url="#s"/></scene>
</COLLADA>
)";
}

TEST_F(ImportTest, YUpFormatsAreTurnedToZUpAndZUpFormatsStayAsWritten) {
    // One triangle whose apex points along the file's +Y: up in a Y-up
    // format, so +Z once imported; towards the back in a Z-up one, +Y stays.
    struct Case {
        const char* name;
        std::string text;
        float apex[3];
    };
    const Case cases[] = {
        {"t.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", {0, 0, 1}},
        {"t.ply", "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
                  "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n",
         {0, 0, 1}},
        {"t.stl", "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\n"
                  "endfacet\nendsolid t\n",
         {0, 1, 0}},
        {"t.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 2\n", {0, 1, 0}},
        // Collada says which axis is up; the library turns a Z-up file to Y
        // up, and the turn back leaves it as written.
        {"y.dae", collada("Y_UP"), {0, 0, 1}},
        {"z.dae", collada("Z_UP"), {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const io::ImportResult r = io::importForeignModel(write(c.name, c.text));
        ASSERT_TRUE(r.ok()) << c.name << ": " << r.reason;
        ASSERT_EQ(r.mesh.vertexCount(), 3u) << c.name;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(r.mesh.positions[6 + k], c.apex[k]) << c.name << ", coordinate " << k;
        // A rotation, not a mirror: the corners keep their order.
        EXPECT_EQ(r.mesh.indices, (std::vector<uint32_t>{0, 1, 2})) << c.name;
    }
}

TEST_F(ImportTest, TheFormatIsPickedByContentBeforeTheName) {
    // An OFF file named .obj and a GLB named .dat still read as what they are.
    const std::string off = write("really-off.obj", writeModel(Format::Off, cube()));
    const std::string glb = write("model.dat", writeModel(Format::Glb, cube()));
    // A glTF under another name, its buffer in a file beside it.
    const std::vector<float> p = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::vector<uint32_t> i = {0, 1, 2};
    write("triangle.bin", gltfBuffer(p, i));
    std::string json = gltfJson(p, i, R"("nodes": [{"mesh": 0}])", R"("scenes": [{"nodes": [0]}])", false);
    json.replace(json.find(R"("byteLength")"), 0, R"("uri": "triangle.bin", )");
    const io::ImportResult outside = io::importForeignModel(write("triangle.json", json));
    ASSERT_TRUE(outside.ok()) << outside.reason;
    EXPECT_EQ(outside.mesh.positions, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 0, 1}));

    for (const std::string& path : {off, glb}) {
        const io::ImportResult r = io::importForeignModel(path);
        ASSERT_TRUE(r.ok()) << path << ": " << r.reason;
        EXPECT_EQ(r.mesh.positions, cube().positions) << path;
    }
}

TEST_F(ImportTest, NodeTransformsPlaceEachMeshAndSharedMeshesComeOncePerNode) {
    // Node 0 holds the mesh as it is; node 1 moves its child 5 along +z
    // (glTF axes), and the child turns the mesh 90 degrees about +y.
    const std::vector<float> p = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const std::vector<uint32_t> i = {0, 1, 2};
    const std::string nodes =
        R"("nodes": [{"mesh": 0}, {"translation": [0, 0, 5], "children": [2]},)"
        R"( {"mesh": 0, "rotation": [0, 0.70710678, 0, 0.70710678]}])";
    const std::string scenes = R"("scenes": [{"nodes": [0, 1]}])";
    const std::string path = write("scene.gltf", gltfJson(p, i, nodes, scenes));
    const io::ImportResult r = io::importForeignModel(path);
    ASSERT_TRUE(r.ok()) << r.reason;
    ASSERT_EQ(r.mesh.vertexCount(), 6u);
    EXPECT_EQ(r.mesh.indices, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
    // glTF (x, y, z) turned: a turn about y takes (x, y, z) to (z, y, -x);
    // then Z up: (x, y, z) becomes (x, -z, y).
    const float expected[18] = {1, 0, 0, 0, 0, 1, 0, -1, 0,     // node 0: as written, upright
                                0, -4, 0, 0, -5, 1, 1, -5, 0};  // node 2: turned, moved
    for (int k = 0; k < 18; ++k) EXPECT_NEAR(r.mesh.positions[k], expected[k], 1e-6) << "coordinate " << k;
}

TEST_F(ImportTest, PointsAndLinesAreDroppedAndPolygonsTriangulatedInOrder) {
    const std::string path = write("mixed.obj",
                                   "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 5 5 5\n"
                                   "p 5\nl 1 5\nf 1 2 3 4\nf 1 3 2\n");
    const io::ImportResult r = io::importForeignModel(path);
    ASSERT_TRUE(r.ok()) << r.reason;
    EXPECT_EQ(r.mesh.faceCount(), 3u);
    EXPECT_EQ(r.mesh.vertexCount(), 4u) << "the point's and the line's own vertex is not part of a face";
    // The quad's two triangles first, then the last face.
    ASSERT_EQ(r.mesh.indices.size(), 9u);
    EXPECT_EQ(std::vector<uint32_t>(r.mesh.indices.begin() + 6, r.mesh.indices.end()),
              (std::vector<uint32_t>{0, 2, 1}));
}

// The engine started on a model's 3DS file and on each format's copy: the
// same store and, in every mode, the same frames.
TEST_F(ImportTest, EveryFormatDrawsTheSameFramesAsTheModelIn3ds) {
    const EngineApi& e = *supportedEngines().front();
    const io::TriangleMesh& m = knot();
    const Bytes reference = writer3ds::modelBytes({toWriter(m)});
    auto run = [&](const Bytes& bytes, std::vector<Float3>& vertices, std::vector<Face>& faces,
                   std::vector<std::vector<uint32_t>>& frames) {
        const ExtractResult loaded = e.startEngine(bytes.data(), uint32_t(bytes.size()));
        ASSERT_TRUE(loaded.ok()) << loaded.message;
        vertices.assign(e.mesh->vertices, e.mesh->vertices + e.mesh->vertexCount);
        faces.assign(e.mesh->faces, e.mesh->faces + e.mesh->faceCount);
        frames.clear();
        for (int mode = 0; mode < 13; ++mode) {
            e.writable.view->renderMode = RenderMode(mode);
            for (int k = 0; k < 3; ++k) e.renderAndAdvance();
            frames.emplace_back(e.frameBuffer, e.frameBuffer + 1200 * 675);
        }
    };
    std::vector<Float3> vertices3ds;
    std::vector<Face> faces3ds;
    std::vector<std::vector<uint32_t>> frames3ds;
    run(reference, vertices3ds, faces3ds, frames3ds);
    ASSERT_EQ(vertices3ds.size(), m.vertexCount());

    for (const FormatInfo& f : allFormats()) {
        const io::ImportResult r = io::importForeignModel(write(std::string("knot.") + f.extension, writeModel(f.format, m)));
        ASSERT_TRUE(r.ok()) << f.name << ": " << r.reason;
        const Bytes encoded = io::encode3ds(r.mesh);
        std::vector<Float3> vertices;
        std::vector<Face> faces;
        std::vector<std::vector<uint32_t>> frames;
        run(encoded, vertices, faces, frames);
        ASSERT_EQ(vertices.size(), vertices3ds.size()) << f.name;
        EXPECT_EQ(std::memcmp(vertices.data(), vertices3ds.data(), vertices.size() * sizeof(Float3)), 0) << f.name;
        ASSERT_EQ(faces.size(), faces3ds.size()) << f.name;
        EXPECT_EQ(std::memcmp(faces.data(), faces3ds.data(), faces.size() * sizeof(Face)), 0) << f.name;
        for (int mode = 0; mode < 13; ++mode) EXPECT_TRUE(frames[mode] == frames3ds[mode]) << f.name << ", mode " << mode;
    }
}

TEST_F(ImportTest, Encoded3dsIsTheMeshAndALargeOneIsRefusedWithItsTrueCounts) {
    const EngineApi& e = *supportedEngines().front();
    const Bytes small = io::encode3ds(cube());
    ASSERT_TRUE(e.startEngine(small.data(), uint32_t(small.size())).ok());
    ASSERT_EQ(e.mesh->vertexCount, 8);
    ASSERT_EQ(e.mesh->faceCount, 12);
    for (uint32_t j = 0; j < 12; ++j) {
        const Face& f = e.mesh->faces[j];
        EXPECT_EQ((std::vector<uint32_t>{f.a, f.b, f.c}),
                  std::vector<uint32_t>(cube().indices.begin() + 3 * j, cube().indices.begin() + 3 * j + 3));
    }

    // Over the store's capacity, and over what one 3DS list can count.
    struct Case {
        uint32_t vertices, faces;
    };
    for (const Case c : {Case{9000, 100}, Case{100, 9000}, Case{70000, 70000}, Case{200000, 10}, Case{3, 140000}}) {
        io::TriangleMesh big;
        big.positions.resize(3 * size_t(c.vertices));
        for (size_t k = 0; k < big.positions.size(); ++k) big.positions[k] = float(k % 1000);
        big.indices.resize(3 * size_t(c.faces));
        for (size_t k = 0; k < big.indices.size(); ++k) big.indices[k] = uint32_t(k % c.vertices);
        const Bytes bytes = io::encode3ds(big);
        const ExtractResult r = e.startEngine(bytes.data(), uint32_t(bytes.size()));
        EXPECT_EQ(r.error, MeshError::TooLarge) << c.vertices << " " << c.faces;
        const std::string expected = "Model too large: " + std::to_string(c.vertices) + " vertices and " +
                                     std::to_string(c.faces) + " faces; at most 8333 of each.";
        EXPECT_EQ(std::string(r.message), expected);
    }
}

TEST_F(ImportTest, TheProgramReadsAnyFormatAndRefusesWhatNoReaderKnows) {
    const std::string obj = write("cube.obj", writeModel(Format::Obj, cube()));
    ModelFile f = readModelFile(obj.c_str());
    ASSERT_TRUE(f.ok()) << f.reason;
    EXPECT_TRUE(f.imported);
    EXPECT_EQ(f.importedMesh.positions, cube().positions);
    const Bytes encoded = io::encode3ds(cube());
    ASSERT_EQ(f.size, encoded.size());
    EXPECT_EQ(std::memcmp(f.bytes.get(), encoded.data(), f.size), 0);

    const std::string text = write("notes.txt", "Shopping: bread, milk.\n");
    ModelFile refused = readModelFile(text.c_str());
    EXPECT_FALSE(refused.ok());
    // Neither the signature nor the name says 3DS.
    EXPECT_STREQ(refused.refusal, ImportedModelError);
    EXPECT_EQ(refused.reason.rfind(text + ": not a 3DS file", 0), 0u) << refused.reason;
    EXPECT_EQ(refused.line, refused.reason);
    // The same text named as a 3DS file claims to be one.
    const std::string named = write("notes.3ds", "Shopping: bread, milk.\n");
    EXPECT_STREQ(readModelFile(named.c_str()).refusal, ModelFileError);

    const std::string broken = write("broken.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n");
    ModelFile damaged = readModelFile(broken.c_str());
    EXPECT_FALSE(damaged.ok());
    EXPECT_STREQ(damaged.refusal, ImportedModelError);
    EXPECT_EQ(damaged.reason.rfind(broken + ": ", 0), 0u) << damaged.reason;
    EXPECT_EQ(damaged.reason.find('\n'), std::string::npos) << damaged.reason;
    // On one line, the first line's words go before the reason.
    EXPECT_EQ(damaged.line, broken + ": could not read the model: " + damaged.reason.substr(broken.size() + 2));

    // A tool that reads 3DS files alone does not start the importer.
    const ModelFile only3ds = readModelFile(obj, ModelFormats::Only3ds);
    EXPECT_FALSE(only3ds.ok());
    EXPECT_FALSE(only3ds.imported);
    EXPECT_EQ(only3ds.line, obj + ": Not an 3ds file or read error.");
}

TEST_F(ImportTest, AHelperThatFailsBecomesAReasonInWords) {
    struct Case {
        const char* word;
        const char* reason;  // what the reason must contain, or either side of a '|'
    };
    const Case cases[] = {
        {"segv", "the importer stopped (signal 11)"},
        {"abort", "the importer stopped (signal 6)"},
        // (On a machine too busy to give it 1 s of processor time within 6 s,
        // the clock stops it first.)
        {"spin", "the importer used up its 1 s of processor time|the importer took longer than 6 s"},
        {"sleep", "the importer took longer than 6 s and was stopped"},
        {"exit3", "the importer failed (exit code 3)"},
        {"short", "ends early, in its vertices"},
        {"flood", "not a mesh stream"},
        {"error", "bad things"},  // the helper's own words, on one line
        // Bytes that are not UTF-8 become U+FFFD, in an answer and in the last words.
        {"rawbyte", "bad byte \xEF\xBF\xBD here"},
        {"rawwords", "the import library failed on this file: unexpected token \xEF\xBF\xBD\xEF\xBF\xBD (signal 6)"},
        // The library's last words on stderr, whole lines, control characters as blanks.
        {"crashwords", "the import library failed on this file: free(): invalid pointer (signal 6)"},
        {"assertwords", "the import library failed on this file: reading the file; [31mAssertion failed: index < "
                        "count [0m; at code/Reader.cpp:120 (signal 11)"},
        // Stopped at the deadline, though its stdout was closed at once.
        {"closeout", "the importer took longer than 6 s and was stopped"},
    };
    io::ImportOptions options;
    options.importerPath = VEDRIK_FAKE_IMPORTER;
    options.cpuSeconds = 1;
    for (const Case& c : cases) {
        const io::ImportResult r = io::importForeignModel(write(std::string(c.word) + ".obj", c.word), options);
        EXPECT_FALSE(r.ok()) << c.word;
        const std::string wanted = c.reason;
        const size_t bar = wanted.find('|');
        const bool found = r.reason.find(wanted.substr(0, bar)) != std::string::npos ||
                           (bar != std::string::npos && r.reason.find(wanted.substr(bar + 1)) != std::string::npos);
        EXPECT_TRUE(found) << c.word << ": " << r.reason;
        EXPECT_EQ(r.reason.find('\n'), std::string::npos) << c.word;
    }
    // A flood on stderr neither blocks the helper nor grows the reason: its
    // last line is kept, and no more than the limit before it.
    const io::ImportResult flood = io::importForeignModel(write("stderrflood.obj", "stderrflood"), options);
    const std::string head = "the import library failed on this file: ", tail = "free(): corrupted unsorted chunks (signal 6)";
    EXPECT_EQ(flood.reason.rfind(head, 0), 0u) << flood.reason.substr(0, 200);
    EXPECT_TRUE(flood.reason.size() >= tail.size() &&
                flood.reason.compare(flood.reason.size() - tail.size(), tail.size(), tail) == 0)
        << flood.reason.substr(0, 200);
    EXPECT_LE(flood.reason.size(), head.size() + io::ImporterWordsLimit + std::string(" (signal 6)").size());

    // It holds stdin, stdout and stderr, and nothing else of ours, even what
    // was opened without close-on-exec.
    const int leaked = open("/dev/null", O_RDONLY);
    ASSERT_GE(leaked, 3);
    EXPECT_EQ(io::importForeignModel(write("fds.obj", "descriptors"), options).reason, "none");
    close(leaked);

    const io::ImportResult good = io::importForeignModel(write("triangle.obj", "triangle"), options);
    ASSERT_TRUE(good.ok()) << good.reason;
    EXPECT_EQ(good.mesh.indices, (std::vector<uint32_t>{0, 1, 2}));

    options.importerPath = (dir_ / "no-such-importer").string();
    EXPECT_NE(io::importForeignModel(write("any.obj", "v"), options).reason.find("not installed"), std::string::npos);
}

TEST(ImporterWords, TheLastWholeLinesThatFit) {
    struct Case {
        const char* what;
        std::string bytes;
        bool firstLineCut;
        std::string words;
    };
    const std::string long400(400, 'w');
    const Case cases[] = {
        {"nothing", "", false, ""},
        {"blank lines and controls alone", "\n\t\r\n\x1b\n", false, ""},
        {"one line", "free(): invalid pointer\n", false, "free(): invalid pointer"},
        {"no newline at the end", "abc", false, "abc"},
        {"lines joined", "one\ntwo\n\nthree\n", false, "one; two; three"},
        {"controls as one blank", "a\t\tb\x7f\x01" "c  \r\n", false, "a b c"},
        {"a cut first line left out", "tail of a line\nwhole\n", true, "whole"},
        {"only a cut line", "tail of a line", true, ""},
        {"older lines dropped to fit", std::string(200, 'a') + "\n" + std::string(150, 'b') + "\n" +
             std::string(100, 'c') + "\n", false, std::string(150, 'b') + "; " + std::string(100, 'c')},
        {"one line too long keeps its end", long400 + "END\n", false, "..." + std::string(294, 'w') + "END"},
    };
    for (const Case& c : cases) EXPECT_EQ(io::importerWords(c.bytes, c.firstLineCut), c.words) << c.what;
}

// Where a program finds its helper, over a folder laid out as a build tree
// (build/src/app, build/tools/render) and as an installation (prefix/bin,
// prefix/lib/vedrik), with helpers present or not, executable or not.
TEST_F(ImportTest, TheHelperIsFoundBesideTheProgramThenInTheInstalledFolderThenInItsBuildTree) {
    namespace fs = std::filesystem;
    const std::string root = dir_.string();
    const std::string tree = root + "/build", treeHelper = tree + "/src/app/vedrik-import";
    const std::string prefix = root + "/prefix", installed = prefix + "/lib/vedrik/vedrik-import";
    auto helper = [](const std::string& path, bool runnable) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path) << "#!/bin/sh\n";
        fs::permissions(path, runnable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    };
    auto clear = [&] { fs::remove_all(tree); fs::remove_all(prefix); fs::remove_all(root + "/buildings"); };
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, bool>> helpers;  // path, executable
        std::string program;
        std::string found;
    };
    const Case cases[] = {
        {"the build tree's program, helper beside it", {{treeHelper, true}}, tree + "/src/app/vedrik", treeHelper},
        {"a tool of the build tree falls back on the tree's helper", {{treeHelper, true}}, tree + "/tools/render/vedrik-render",
         treeHelper},
        {"an installed program takes the installed folder's helper", {{installed, true}, {treeHelper, true}},
         prefix + "/bin/vedrik", installed},
        {"one beside the program comes before the installed folder",
         {{installed, true}, {prefix + "/bin/vedrik-import", true}}, prefix + "/bin/vedrik", prefix + "/bin/vedrik-import"},
        {"an installed program without its helper never takes the tree's", {{treeHelper, true}}, prefix + "/bin/vedrik", ""},
        {"a folder whose name only begins like the tree's is not in it", {{treeHelper, true}},
         root + "/buildings/bin/vedrik", ""},
        {"a helper that cannot be run is passed over", {{tree + "/tools/render/vedrik-import", false}, {treeHelper, true}},
         tree + "/tools/render/vedrik-render", treeHelper},
        {"a helper that cannot be run is not found", {{installed, false}}, prefix + "/bin/vedrik", ""},
    };
    for (const Case& c : cases) {
        clear();
        for (const auto& [path, runnable] : c.helpers) helper(path, runnable);
        helper(c.program, true);
        EXPECT_EQ(io::importerFor(c.program, tree, treeHelper), c.found) << c.what;
    }
}

TEST_F(ImportTest, AModelPathIsOnlyEverAFileName) {
    // Whatever the name holds, it reaches the helper as one argument: nothing
    // runs, and the file of that exact name is read.
    const std::string dir = (dir_ / "odd $(touch pwned); 'x'").string();
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/-rf `touch pwned` cube.obj";
    std::ofstream(path, std::ios::binary) << std::string(reinterpret_cast<const char*>(writeModel(Format::Obj, cube()).data()),
                                                         writeModel(Format::Obj, cube()).size());
    const io::ImportResult r = io::importForeignModel(path);
    ASSERT_TRUE(r.ok()) << r.reason;
    EXPECT_EQ(r.mesh.positions, cube().positions);
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "pwned"));
}

}  // namespace

namespace {

class HelperTest : public TempFolderTest {
protected:
    HelperTest() : TempFolderTest("helper") {}
    std::string write(const std::string& name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
};

// What the library prints on stdout, at any time until the helper exits,
// stays out of the answer: the stand-in library call prints by stdio (left
// in the buffer the exit flushes), a C++ stream and write(1) before the
// answer, from a thread while it goes out, and from an exit handler after.
TEST_F(HelperTest, WhatTheLibraryPrintsOnStdoutNeverReachesTheAnswer) {
    io::ImportOptions options;
    options.importerPath = VEDRIK_CHATTY_IMPORTER;
    for (int run = 0; run < 3; ++run) {
        const io::ImportResult r = io::importForeignModel(write("any.obj", "v 0 0 0\n"), options);
        ASSERT_TRUE(r.ok()) << r.reason;
        io::TriangleMesh strip;
        for (uint32_t i = 0; i < VEDRIK_CHATTY_FACES + 2; ++i) {
            strip.positions.insert(strip.positions.end(), {float(i / 2), float(i % 2), float(i % 3)});
            if (i >= 2) strip.indices.insert(strip.indices.end(), {i - 2, i - 1, i});
        }
        EXPECT_EQ(r.mesh.positions, strip.positions);
        EXPECT_EQ(r.mesh.indices, strip.indices);
    }
}

// An Ogre mesh with a skeleton beside it: the library's reader of the
// skeleton prints "Skeleton is not a valid root:" on stdout (through stdio,
// so it goes out at the exit, after the mesh), as it does for the library's
// own samples of that format.
TEST_F(HelperTest, AnOgreMeshWithItsSkeletonIsRead) {
    const std::string mesh = write("thing.mesh.xml", R"(<mesh>
  <submeshes>
    <submesh material="none" usesharedvertices="false" use32bitindexes="false" operationtype="triangle_list">
      <faces count="1"><face v1="0" v2="1" v3="2" /></faces>
      <geometry vertexcount="3">
        <vertexbuffer positions="true">
          <vertex><position x="0" y="0" z="0" /></vertex>
          <vertex><position x="1" y="0" z="0" /></vertex>
          <vertex><position x="0" y="1" z="0" /></vertex>
        </vertexbuffer>
      </geometry>
    </submesh>
  </submeshes>
  <skeletonlink name="thing.skeleton" />
</mesh>
)");
    write("thing.skeleton.xml", R"(<skeleton>
  <bones>
    <bone id="0" name="root">
      <position x="0" y="0" z="0" />
      <rotation angle="0"><axis x="1" y="0" z="0" /></rotation>
    </bone>
  </bones>
  <bonehierarchy />
</skeleton>
)");
    const io::ImportResult r = io::importForeignModel(mesh);
    ASSERT_TRUE(r.ok()) << r.reason;
    // Y up, turned to Z up: (x, y, z) becomes (x, -z, y).
    EXPECT_EQ(r.mesh.positions, (std::vector<float>{0, -0.0f, 0, 1, -0.0f, 0, 0, -0.0f, 1}));
    EXPECT_EQ(r.mesh.indices, (std::vector<uint32_t>{0, 1, 2}));
}

// A file the library reads that holds no triangles at all says so, apart
// from a mesh whose triangles all lack an area.
TEST_F(HelperTest, AFileWithoutATriangleMeshSaysSo) {
    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"scene.irr", "<?xml version=\"1.0\"?>\n<irr_scene>\n<attributes><string name=\"Name\" value=\"root\" />"
                      "</attributes>\n<node type=\"camera\"><attributes><string name=\"Name\" value=\"cam\" />"
                      "</attributes></node>\n</irr_scene>\n"},
        {"path.md5camera", "MD5Version 10\ncommandline \"\"\n\nnumFrames 2\nframeRate 24\nnumCuts 0\n\ncuts {\n}\n\n"
                           "camera {\n\t( 0 0 0 ) ( 0 0 0 ) 90\n\t( 1 0 0 ) ( 0 0 0 ) 90\n}\n"},
        {"no-nodes.gltf", R"({"asset":{"version":"2.0"},"scenes":[{"nodes":[]}],"scene":0})"},
    };
    for (const Case& c : cases) {
        const io::ImportResult r = io::importForeignModel(write(c.name, c.text));
        EXPECT_EQ(r.reason, "The file holds no triangle mesh.") << c.name;
    }
}

TEST_F(HelperTest, AModelWithNoFaceOfAnyAreaIsRefusedInWords) {
    struct Case {
        const char* name;
        std::string text;
    };
    std::string oneVertex = "v 1 2 3\n";
    for (int k = 0; k < 8; ++k) oneVertex += "f 1 1 1\n";
    const Case cases[] = {
        {"one-vertex.obj", oneVertex},
        {"repeated-corners.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 1 2\nf 2 3 3\nf 3 1 3\n"},
        {"on-a-line.off", "OFF\n3 2 0\n0 0 0\n1 1 1\n2 2 2\n3 0 1 2\n3 2 1 0\n"},
        {"same-corners.stl",
         "solid s\nfacet normal 0 0 1\nouter loop\nvertex 1 1 1\nvertex 1 1 1\nvertex 1 1 1\nendloop\nendfacet\n"
         "endsolid s\n"},
    };
    for (const Case& c : cases) {
        const io::ImportResult r = io::importForeignModel(write(c.name, c.text));
        EXPECT_EQ(r.reason, "the model has no face with an area") << c.name;
    }
    // The window's box says it as any other refusal of the importer: the
    // first line for an imported model, then the path and the reason.
    const std::string flat = write("flat.obj", oneVertex);
    const ModelFile refused = readModelFile(flat.c_str());
    EXPECT_FALSE(refused.ok());
    EXPECT_STREQ(refused.refusal, ImportedModelError);
    EXPECT_EQ(refused.reason, flat + ": the model has no face with an area");

    // One face with an area among many without is enough.
    const io::ImportResult one = io::importForeignModel(write("one.obj", oneVertex + "v 0 0 0\nv 0 0 1\nf 1 2 3\n"));
    ASSERT_TRUE(one.ok()) << one.reason;
    EXPECT_EQ(one.mesh.faceCount(), 9u);
}

// Runs the helper with these arguments, stdout on `out` (a descriptor) and
// stderr into a file, in `folder` when given; gives its exit code and what
// it wrote there.
int runHelper(const std::vector<std::string>& args, int out, std::string& errorText, const std::string& errorFile,
              const char* folder = nullptr) {
    const pid_t child = fork();
    if (child == 0) {
        if (folder && chdir(folder) != 0) _exit(126);
        dup2(out, 1);
        const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(err, 2);
        std::vector<char*> argv;
        std::string helper = io::importerPath();
        argv.push_back(helper.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(helper.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::ifstream in(errorFile);
    errorText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(HelperTest, AskedForHelpOrWritingToATerminalItAnswersInWordsWithExitCode2) {
    const std::string model = write("cube.obj", std::string(reinterpret_cast<const char*>(writeModel(Format::Obj, cube()).data()),
                                                            writeModel(Format::Obj, cube()).size()));
    const std::string errors = (dir_ / "stderr").string(), output = (dir_ / "stdout").string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--seconds", "3", "--help"}, {}, {model, model}}) {
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::string said;
        EXPECT_EQ(runHelper(args, out, said, errors), 2) << (args.empty() ? "" : args[0]);
        close(out);
        EXPECT_EQ(said.rfind("usage: vedrik-import", 0), 0u) << said;
        EXPECT_EQ(std::filesystem::file_size(output), 0u) << "wrote an answer";
    }
    // After "--" a name may begin with '-'.
    write("-h", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    {
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::string said;
        EXPECT_EQ(runHelper({"--", "-h"}, out, said, errors, dir_.c_str()), 0) << said;
        close(out);
        EXPECT_GT(std::filesystem::file_size(output), 0u);
    }

    // A terminal on stdout: one line in words, nothing on the terminal.
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    std::string said;
    EXPECT_EQ(runHelper({model}, slave, said, errors), 2);
    close(slave);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("not to a terminal"), std::string::npos) << said;
    pollfd p{master, POLLIN, 0};
    char byte;
    EXPECT_FALSE(poll(&p, 1, 0) == 1 && read(master, &byte, 1) == 1) << "wrote to the terminal";
    close(master);
}

}  // namespace

namespace {

// A file named .3ds that lacks the 3DS signature reaches the helper; the
// library's own 3DS reader does not take it by its name.
TEST_F(HelperTest, ANamedButNot3dsFileIsNotTakenByTheLibrarys3dsReader) {
    const io::ImportResult text = io::importForeignModel(write("notes.3ds", "Shopping: bread, milk.\n"));
    EXPECT_TRUE(text.unknownFormat) << text.reason;
    // Content that shows its format is read as that.
    const Bytes off = writeModel(Format::Off, cube());
    const io::ImportResult model = io::importForeignModel(write("cube.3ds", std::string(off.begin(), off.end())));
    ASSERT_TRUE(model.ok()) << model.reason;
    EXPECT_EQ(model.mesh.positions, cube().positions);
}

}  // namespace
