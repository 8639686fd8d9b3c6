#include "import/assimp_import.h"

#include <assimp/BaseImporter.h>
#include <assimp/Importer.hpp>
#include <assimp/MemoryIOWrapper.h>
#include <assimp/config.h>
#include <assimp/importerdesc.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace vedrik::io {

namespace {

// The steps asked of the library, each for a reason; nothing that sorts,
// splits, merges or drops faces (no OptimizeMeshes, FindDegenerates,
// ImproveCacheLocality, SplitLargeMeshes, OptimizeGraph), so the file's face
// and corner order stands. Vertices are joined below, by exact position:
// the library's own join treats positions a small distance apart as one.
constexpr unsigned PostSteps =
    aiProcess_RemoveComponent        // normals, tangents, colours, texture coordinates, bone weights
    | aiProcess_Triangulate          // polygons into triangles, in place and in order
    | aiProcess_SortByPType          // with AI_CONFIG_PP_SBP_REMOVE: points and lines dropped
    | aiProcess_ValidateDataStructure;  // refuses indices out of range and the like

constexpr int RemovedComponents = aiComponent_NORMALS | aiComponent_TANGENTS_AND_BITANGENTS | aiComponent_COLORS |
                                  aiComponent_TEXCOORDS | aiComponent_BONEWEIGHTS;

// How the library's scene of a reader becomes the axes of a 3DS file (Z up,
// right-handed): kept, turned from Y up, (x, y, z) to (x, -z, y), a rotation
// that keeps the faces' winding, the root node's turn undone, or turned half
// round the y axis.
enum class Axes { AsWritten, FromYUp, UndoRootTurn, HalfTurnAboutY };

// The readers whose scenes are Y up, by one of their extensions: the files
// of glTF, OBJ, PLY (which cannot say), X3D, LightWave, Ogre, AC3D, Milkshape,
// DirectX, Irrlicht, BlitzBasic, BVH, MMD and IQM are so by convention;
// Collada is once the library has applied the file's up_axis, FBX unless
// its header names Z (see below), the library's own binary format always.
// The rest are of Z-up formats. Of these, the readers of the Quake family
// (MD2, MD3, MD5, MDL, MDC), of Half-Life models, of IFC and of 3ds Max's
// ASE turn their scenes to Y up themselves, in the root node; a reader that
// does is told by that node (below). STL, OFF, 3MF, DXF and the others are
// taken as written.
const std::set<std::string> YUpExtensions = {
    "gltf", "glb", "obj", "dae", "zae", "ply", "fbx", "x3d", "x3db", "wrl", "x3dv", "lwo", "lws", "lxo", "mesh",
    "ac", "ac3d", "acc", "ms3d", "x", "xml", "irrmesh", "irr", "b3d", "bvh", "pmx", "mmd", "iqm", "assbin"};

// Unreal vertex meshes are Z up and left-handed. The library makes them
// right-handed by mirroring z, as for a Y-up file: the model stands on its
// head, mirrored. Half a turn about y puts z up again, and x is then the
// mirror of the file's, as the converters from Z-up right-handed files
// write it.
const std::set<std::string> MirroredZUpExtensions = {"uc"};

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The format shown by the file's first bytes, as an extension, or "" when
// they show none this code is sure of.
std::string formatByContent(const std::string& head, uint64_t size) {
    if (startsWith(head, "glTF")) return "glb";
    if (startsWith(head, "ply\n") || startsWith(head, "ply\r")) return "ply";
    if (startsWith(head, "Kaydara FBX Binary")) return "fbx";
    if (head.size() >= 84) {
        uint32_t facets;
        std::memcpy(&facets, head.data() + 80, 4);
        if (size == 84 + 50 * uint64_t(facets)) return "stl";  // binary STL, whatever its header says
    }
    size_t first = head.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const std::string text = head.substr(first);
    for (const char* off : {"OFF", "COFF", "NOFF", "CNOFF", "STOFF", "4OFF", "nOFF"}) {
        const size_t n = std::strlen(off);
        if (startsWith(text, off) && text.size() > n && std::strchr(" \t\r\n", text[n])) return "off";
    }
    if (startsWith(text, "solid") && text.size() > 5 && std::strchr(" \t\r\n", text[5])) return "stl";
    if (startsWith(text, "; FBX")) return "fbx";
    if ((startsWith(text, "<?xml") || startsWith(text, "<COLLADA")) && text.find("<COLLADA") != std::string::npos)
        return "dae";
    if (text[0] == '{' && text.find("\"asset\"") != std::string::npos) return "gltf";
    return "";
}

std::string lowerExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/'), dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

void configure(Assimp::Importer& importer) {
    importer.SetPropertyInteger(AI_CONFIG_PP_SBP_REMOVE, aiPrimitiveType_POINT | aiPrimitiveType_LINE);
    importer.SetPropertyInteger(AI_CONFIG_PP_RVC_FLAGS, RemovedComponents);
}

// Whether the root node's turn is one of the library's readers of Z-up
// formats bringing its scene to the library's Y up: a rotation that only
// swaps axes and signs, which takes z to y ((x, y, z) to (x, z, -y) for the
// Quake formats and ASE, to (-y, z, -x) for Half-Life models).
bool rootTurnsZUpToYUp(const aiScene& scene) {
    if (!scene.mRootNode) return false;
    const aiMatrix4x4& m = scene.mRootNode->mTransformation;
    const double rows[3][3] = {{m.a1, m.a2, m.a3}, {m.b1, m.b2, m.b3}, {m.c1, m.c2, m.c3}};
    int column[3];
    for (int r = 0; r < 3; ++r) {
        column[r] = -1;
        for (int c = 0; c < 3; ++c) {
            const double a = std::fabs(rows[r][c]);
            if (std::fabs(a - 1) < 1e-6) {
                if (column[r] >= 0) return false;
                column[r] = c;
            } else if (a > 1e-6) {
                return false;
            }
        }
        if (column[r] < 0) return false;
    }
    if (column[0] == column[1] || column[1] == column[2] || column[0] == column[2]) return false;
    const double det = rows[0][0] * (rows[1][1] * rows[2][2] - rows[1][2] * rows[2][1]) -
                       rows[0][1] * (rows[1][0] * rows[2][2] - rows[1][2] * rows[2][0]) +
                       rows[0][2] * (rows[1][0] * rows[2][1] - rows[1][1] * rows[2][0]);
    return det > 0 && std::fabs(rows[1][2] - 1) < 1e-6;
}

// The axes of the scene of the reader that took the file. A reader of a
// Z-up format whose root node holds a turn to Y up has turned its scene:
// the turn is undone, and the scene is as its file wrote it.
Axes sceneAxes(const Assimp::Importer& importer, const aiScene& scene) {
    const int index = importer.GetPropertyInteger("importerIndex", -1);
    if (index < 0) return Axes::AsWritten;
    const aiImporterDesc* desc = importer.GetImporterInfo(size_t(index));
    if (!desc || !desc->mFileExtensions) return Axes::AsWritten;
    std::istringstream words(desc->mFileExtensions);
    bool yUp = false, fbx = false, mirrored = false;
    for (std::string ext; words >> ext;) {
        if (YUpExtensions.count(ext)) yUp = true;
        if (MirroredZUpExtensions.count(ext)) mirrored = true;
        if (ext == "fbx") fbx = true;
    }
    if (mirrored) return Axes::HalfTurnAboutY;
    // FBX names its up axis in its global settings (0 X, 1 Y, 2 Z).
    int32_t upAxis = 1;
    if (fbx && scene.mMetaData && scene.mMetaData->Get("UpAxis", upAxis) && upAxis == 2) return Axes::AsWritten;
    if (yUp) return Axes::FromYUp;
    return rootTurnsZUpToYUp(scene) ? Axes::UndoRootTurn : Axes::AsWritten;
}

struct Matrix {
    double m[3][4];
    static Matrix of(const aiMatrix4x4& a) {
        return Matrix{{{a.a1, a.a2, a.a3, a.a4}, {a.b1, a.b2, a.b3, a.b4}, {a.c1, a.c2, a.c3, a.c4}}};
    }
    static Matrix identity() { return Matrix{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}}; }
    bool isIdentity() const {
        const Matrix i = identity();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                if (m[r][c] != i.m[r][c]) return false;
        return true;
    }
    // The inverse of a rotation and a move.
    Matrix inverseOfRotation() const {
        Matrix out{};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) out.m[r][c] = m[c][r];
            out.m[r][3] = -(m[0][r] * m[0][3] + m[1][r] * m[1][3] + m[2][r] * m[2][3]);
        }
        return out;
    }
    Matrix operator*(const Matrix& b) const {
        Matrix out{};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                out.m[r][c] = m[r][0] * b.m[0][c] + m[r][1] * b.m[1][c] + m[r][2] * b.m[2][c] + (c == 3 ? m[r][3] : 0);
        return out;
    }
};

// Bit patterns of a position, with -0 taken as +0: the key of the join.
struct PositionKey {
    uint32_t bits[3];
    bool operator==(const PositionKey& o) const { return std::memcmp(bits, o.bits, sizeof bits) == 0; }
};
struct PositionHash {
    size_t operator()(const PositionKey& k) const {
        uint64_t h = 1469598103934665603ull;
        for (uint32_t b : k.bits) h = (h ^ b) * 1099511628211ull;
        return size_t(h);
    }
};

// Appends one mesh, placed by its node's transform and turned upright;
// vertices at exactly the same position become one, in the order of their
// first appearance in the mesh's vertex array.
void appendMesh(const aiMesh& m, const Matrix& t, bool identity, Axes axes, TriangleMesh& out) {
    std::vector<uint32_t> remap(m.mNumVertices);
    std::unordered_map<PositionKey, uint32_t, PositionHash> seen;
    seen.reserve(m.mNumVertices);
    for (unsigned i = 0; i < m.mNumVertices; ++i) {
        const aiVector3D& v = m.mVertices[i];
        float p[3] = {v.x, v.y, v.z};
        if (!identity) {
            for (int r = 0; r < 3; ++r)
                p[r] = float(t.m[r][0] * v.x + t.m[r][1] * v.y + t.m[r][2] * v.z + t.m[r][3]);
        }
        if (axes == Axes::FromYUp) {
            const float y = p[1];
            p[1] = -p[2];
            p[2] = y;
        } else if (axes == Axes::HalfTurnAboutY) {
            p[0] = -p[0];
            p[2] = -p[2];
        }
        PositionKey key;
        for (int c = 0; c < 3; ++c) {
            const float f = p[c] == 0.0f ? 0.0f : p[c];
            std::memcpy(&key.bits[c], &f, 4);
        }
        auto [it, fresh] = seen.emplace(key, uint32_t(out.vertexCount()));
        if (fresh) out.positions.insert(out.positions.end(), p, p + 3);
        remap[i] = it->second;
    }
    for (unsigned f = 0; f < m.mNumFaces; ++f) {
        const aiFace& face = m.mFaces[f];
        if (face.mNumIndices != 3) continue;  // the sort by type has left triangles only
        for (int c = 0; c < 3; ++c) out.indices.push_back(remap[face.mIndices[c]]);
    }
}

void walk(const aiScene& scene, const aiNode& node, const Matrix& parent, Axes axes, TriangleMesh& out) {
    const Matrix here = parent * Matrix::of(node.mTransformation);
    const bool identity = here.isIdentity();
    for (unsigned i = 0; i < node.mNumMeshes; ++i) {
        const unsigned index = node.mMeshes[i];
        if (index >= scene.mNumMeshes || !scene.mMeshes[index]) continue;
        const aiMesh& m = *scene.mMeshes[index];
        if (!(m.mPrimitiveTypes & aiPrimitiveType_TRIANGLE)) continue;
        appendMesh(m, here, identity, axes, out);
    }
    for (unsigned i = 0; i < node.mNumChildren; ++i)
        if (node.mChildren[i]) walk(scene, *node.mChildren[i], here, axes, out);
}

AssimpImport collect(const Assimp::Importer& importer, const aiScene* scene) {
    AssimpImport result;
    if (!scene) {
        result.error = importer.GetErrorString();
        if (result.error.empty()) result.error = "the file cannot be read";
        return result;
    }
    const Axes axes = sceneAxes(importer, *scene);
    result.zUp = axes != Axes::FromYUp;
    if (!scene->mRootNode) return result;
    const Matrix start = axes == Axes::UndoRootTurn
                             ? Matrix::of(scene->mRootNode->mTransformation).inverseOfRotation()
                             : Matrix::identity();
    walk(*scene, *scene->mRootNode, start, axes, result.mesh);
    return result;
}

// Unregisters the library's readers of which `unwanted` holds for one of
// their extensions.
template <typename Unwanted>
void dropReaders(Assimp::Importer& importer, Unwanted unwanted) {
    std::vector<Assimp::BaseImporter*> dropped;
    for (size_t i = 0; i < importer.GetImporterCount(); ++i) {
        const aiImporterDesc* desc = importer.GetImporterInfo(i);
        if (!desc || !desc->mFileExtensions) continue;
        std::istringstream words(desc->mFileExtensions);
        for (std::string ext; words >> ext;)
            if (unwanted(ext)) {
                dropped.push_back(importer.GetImporter(i));
                break;
            }
    }
    // The importer lets go of a reader without deleting it.
    for (Assimp::BaseImporter* reader : dropped) {
        importer.UnregisterLoader(reader);
        delete reader;
    }
}

// A file whose name says another format than its content: the library reads
// its bytes in place (mapped, not copied) as the content's format. Its
// readers resolve the files a model names (a glTF's buffers) against the
// current folder then, so the helper moves to the file's folder first.
AssimpImport importByHint(Assimp::Importer& importer, const std::string& path, uint64_t size, const std::string& hint) {
    AssimpImport result;
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    void* bytes = fd < 0 ? MAP_FAILED : mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (fd >= 0) close(fd);
    if (bytes == MAP_FAILED) {
        result.error = "the file cannot be opened";
        return result;
    }
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && chdir(slash == 0 ? "/" : path.substr(0, slash).c_str()) != 0) {
        munmap(bytes, size_t(size));
        result.error = "the file's folder cannot be entered";
        return result;
    }
    const aiScene* scene = importer.ReadFileFromMemory(bytes, size_t(size), PostSteps, hint.c_str());
    result = collect(importer, scene);
    // The library's messages name the buffer it was given: the file it is.
    const std::string name = std::string(AI_MEMORYIO_MAGIC_FILENAME) + "." + hint;
    for (size_t at; (at = result.error.find(name)) != std::string::npos;) result.error.replace(at, name.size(), path);
    return result;
}

}  // namespace

AssimpImport importWithAssimp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        AssimpImport r;
        r.error = "the file cannot be opened";
        return r;
    }
    std::string head(4096, '\0');
    in.read(head.data(), std::streamsize(head.size()));
    head.resize(size_t(in.gcount()));
    in.clear();
    in.seekg(0, std::ios::end);
    const uint64_t size = uint64_t(in.tellg());
    in.close();

    Assimp::Importer importer;
    configure(importer);
    // 3DS files are read by our own reader; one that reaches the helper
    // lacks the 3DS signature. The library's 3DS reader takes a file only by
    // its content, a 3DS project's chunk id (0x3DC2), never by its name.
    if (!startsWith(head, "\xC2\x3D")) dropReaders(importer, [](const std::string& ext) { return ext == "3ds"; });

    // The library gets the file under its own name in its own folder, so
    // that the files a reader opens beside it resolve as the format means
    // (an OBJ's material library, a glTF's buffers, an Ogre mesh's material,
    // an Unreal mesh's data and animation files, a Half-Life model's texture
    // and sequence files). Only a file whose content shows another format
    // than its name says goes by that format, as a hint.
    const std::string byContent = formatByContent(head, size);
    if (byContent.empty() || byContent == lowerExtension(path)) {
        const aiScene* scene = importer.ReadFile(path, PostSteps);
        AssimpImport result = collect(importer, scene);
        if (!scene && importer.GetPropertyInteger("importerIndex", -1) < 0) {
            result.unknownFormat = true;
            result.error = "not in a format the importer knows";
        }
        return result;
    }
    return importByHint(importer, path, size, byContent);
}

}  // namespace vedrik::io
