// Orientation of every format a test can write: a tall L, its column up and
// its foot to the front, written in each format's own axes (Z up as a 3DS
// file for the Z-up formats, Y up for the Y-up ones, left-handed where the
// format is), read through the import helper and compared with the L as the
// 3DS file holds it. A format whose up ended elsewhere, or a mirror, shows as
// vertices that are not the L's. Some fixtures are sets of files: a model
// whose reader opens files named after it or named in it (an Unreal mesh
// with its data and animation files, a Half-Life model with its texture
// and sequence group files, an OBJ with its material library, a glTF with its buffer) is read
// with them, under its own name.
#include <gtest/gtest.h>

#include <assimp/Exporter.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "import/import_foreign.h"
#include "model_writers.h"
#include "support/paths.h"
#include "support/temp_folder_test.h"
#include "writer3ds.h"

using namespace vedrik;
using namespace vedrik::test;

namespace {

// The L in the axes of a 3DS file: x to the right, the foot along -y (the
// front, towards a viewer of the front view), the column along +z. Its
// profile in the (y, z) plane, drawn out from x = 0 to x = 1.
io::TriangleMesh tallL() {
    static const float profile[6][2] = {{0, 0}, {0, 4}, {-1, 4}, {-1, 1}, {-2, 1}, {-2, 0}};
    io::TriangleMesh m;
    for (int x = 0; x < 2; ++x)
        for (const auto& p : profile) m.positions.insert(m.positions.end(), {float(x), p[0], p[1]});
    auto face = [&](uint32_t a, uint32_t b, uint32_t c) { m.indices.insert(m.indices.end(), {a, b, c}); };
    // The side at x = 0 faces -x, the one at x = 1 faces +x.
    const uint32_t cap[4][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 5}, {3, 4, 5}};
    for (const auto& t : cap) face(t[0], t[2], t[1]);
    for (const auto& t : cap) face(6 + t[0], 6 + t[1], 6 + t[2]);
    for (uint32_t k = 0; k < 6; ++k) {
        const uint32_t n = (k + 1) % 6;
        face(k, n, 6 + n);
        face(k, 6 + n, 6 + k);
    }
    return m;
}

// A fixture's files, the model itself first.
using Files = std::vector<std::pair<std::string, Bytes>>;

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }
std::string num(float v) {
    char out[32];
    std::snprintf(out, sizeof out, "%.9g", double(v));
    return out;
}
// Little-endian words and floats, as the 3DS writer encodes them.
using writer3ds::putF32;
using writer3ds::putU16;
using writer3ds::putU32;
void putName(Bytes& out, const char* name, size_t size) {
    for (size_t i = 0; i < size; ++i) out.push_back(i < std::strlen(name) ? uint8_t(name[i]) : 0);
}

// Vertex i in a Y-up file's axes: (x, z, -y), the inverse of the helper's
// turn of such files to Z up.
std::vector<float> yUpAxes(const io::TriangleMesh& m) {
    std::vector<float> p = m.positions;
    for (size_t i = 0; i < p.size(); i += 3) {
        const float y = p[i + 1];
        p[i + 1] = p[i + 2];
        p[i + 2] = -y;
    }
    return p;
}

// 3ds Max's ASCII export: Z up, the vertices in world space.
Files ase(const io::TriangleMesh& m) {
    std::string s =
        "*3DSMAX_ASCIIEXPORT\t200\n*SCENE {\n\t*SCENE_FIRSTFRAME 0\n\t*SCENE_LASTFRAME 0\n}\n"
        "*GEOMOBJECT {\n\t*NODE_NAME \"L\"\n\t*NODE_TM {\n\t\t*NODE_NAME \"L\"\n\t\t*TM_ROW0 1 0 0\n"
        "\t\t*TM_ROW1 0 1 0\n\t\t*TM_ROW2 0 0 1\n\t\t*TM_ROW3 0 0 0\n\t}\n\t*MESH {\n\t\t*TIMEVALUE 0\n"
        "\t\t*MESH_NUMVERTEX " + std::to_string(m.vertexCount()) + "\n\t\t*MESH_NUMFACES " +
        std::to_string(m.faceCount()) + "\n\t\t*MESH_VERTEX_LIST {\n";
    for (size_t i = 0; i < m.vertexCount(); ++i)
        s += "\t\t\t*MESH_VERTEX " + std::to_string(i) + " " + num(m.positions[3 * i]) + " " +
             num(m.positions[3 * i + 1]) + " " + num(m.positions[3 * i + 2]) + "\n";
    s += "\t\t}\n\t\t*MESH_FACE_LIST {\n";
    for (size_t f = 0; f < m.faceCount(); ++f)
        s += "\t\t\t*MESH_FACE " + std::to_string(f) + ": A: " + std::to_string(m.indices[3 * f]) +
             " B: " + std::to_string(m.indices[3 * f + 1]) + " C: " + std::to_string(m.indices[3 * f + 2]) +
             " AB: 1 BC: 1 CA: 1 *MESH_SMOOTHING 1 *MESH_MTLID 0\n";
    s += "\t\t}\n\t}\n}\n";
    return {{"L.ase", text(s)}};
}

// Doom 3's MD5 mesh: Z up; one joint at the origin, each vertex one weight
// of full influence whose offset is the position.
Files md5(const io::TriangleMesh& m) {
    std::string s =
        "MD5Version 10\ncommandline \"\"\n\nnumJoints 1\nnumMeshes 1\n\njoints {\n"
        "\t\"origin\"\t-1 ( 0 0 0 ) ( 0 0 0 )\n}\n\nmesh {\n\tshader \"L\"\n\n\tnumverts " +
        std::to_string(m.vertexCount()) + "\n";
    for (size_t i = 0; i < m.vertexCount(); ++i)
        s += "\tvert " + std::to_string(i) + " ( 0 0 ) " + std::to_string(i) + " 1\n";
    s += "\n\tnumtris " + std::to_string(m.faceCount()) + "\n";
    for (size_t f = 0; f < m.faceCount(); ++f)
        s += "\ttri " + std::to_string(f) + " " + std::to_string(m.indices[3 * f]) + " " +
             std::to_string(m.indices[3 * f + 1]) + " " + std::to_string(m.indices[3 * f + 2]) + "\n";
    s += "\n\tnumweights " + std::to_string(m.vertexCount()) + "\n";
    for (size_t i = 0; i < m.vertexCount(); ++i)
        s += "\tweight " + std::to_string(i) + " 0 1 ( " + num(m.positions[3 * i]) + " " +
             num(m.positions[3 * i + 1]) + " " + num(m.positions[3 * i + 2]) + " )\n";
    s += "}\n";
    return {{"L.md5mesh", text(s)}};
}

// Quake II's MD2: Z up; one frame whose vertices are bytes, scaled by 1 and
// moved by the L's smallest corner.
Files md2(const io::TriangleMesh& m) {
    const uint32_t verts = uint32_t(m.vertexCount()), tris = uint32_t(m.faceCount());
    const float low[3] = {0, -2, 0};
    const uint32_t header = 68, st = header, triangles = st + 4, frames = triangles + 12 * tris,
                   frameSize = 40 + 4 * verts, commands = frames + frameSize, end = commands + 4;
    Bytes b;
    putName(b, "IDP2", 4);
    for (uint32_t v : {8u, 8u, 8u, frameSize, 0u, verts, 1u, tris, 1u, 1u, header, st, triangles, frames, commands, end})
        putU32(b, v);
    putU16(b, 0);  // the one texture coordinate every corner uses
    putU16(b, 0);
    for (uint32_t f = 0; f < tris; ++f) {
        for (int c = 0; c < 3; ++c) putU16(b, m.indices[3 * f + c]);
        for (int c = 0; c < 3; ++c) putU16(b, 0);
    }
    for (int k = 0; k < 3; ++k) putF32(b, 1);
    for (float v : low) putF32(b, v);
    putName(b, "frame", 16);
    for (uint32_t i = 0; i < verts; ++i) {
        for (int k = 0; k < 3; ++k) b.push_back(uint8_t(m.positions[3 * i + k] - low[k]));
        b.push_back(0);  // normal index
    }
    putU32(b, 0);  // the end of the (empty) list of drawing commands
    return {{"L.md2", b}};
}

// Quake's MDL: Z up; one 8 x 8 skin, one frame, bytes scaled by 1 and moved
// by the L's smallest corner.
Files mdl(const io::TriangleMesh& m) {
    const uint32_t verts = uint32_t(m.vertexCount()), tris = uint32_t(m.faceCount());
    const float low[3] = {0, -2, 0};
    Bytes b;
    putName(b, "IDPO", 4);
    putU32(b, 6);
    for (int k = 0; k < 3; ++k) putF32(b, 1);
    for (float v : low) putF32(b, v);
    putF32(b, 5);  // bounding radius
    for (int k = 0; k < 3; ++k) putF32(b, 0);  // eye position
    for (uint32_t v : {1u, 8u, 8u, verts, tris, 1u, 0u, 0u}) putU32(b, v);
    putF32(b, 1);  // size
    putU32(b, 0);     // a single skin
    b.insert(b.end(), 64, 0);
    for (uint32_t i = 0; i < verts; ++i)
        for (int k = 0; k < 3; ++k) putU32(b, 0);  // on no seam, s, t
    for (uint32_t f = 0; f < tris; ++f) {
        putU32(b, 1);  // front-facing
        for (int c = 0; c < 3; ++c) putU32(b, m.indices[3 * f + c]);
    }
    putU32(b, 0);  // a single frame
    for (int k = 0; k < 4; ++k) b.push_back(0);
    for (int k = 0; k < 4; ++k) b.push_back(k < 3 ? 4 : 0);
    putName(b, "frame", 16);
    for (uint32_t i = 0; i < verts; ++i) {
        for (int k = 0; k < 3; ++k) b.push_back(uint8_t(m.positions[3 * i + k] - low[k]));
        b.push_back(0);
    }
    return {{"L.mdl", b}};
}

// A Half-Life model's header: its counts and offsets in file order, from the
// bones to the transitions, all 0 but those given.
Bytes halfLifeHeader(uint32_t length, const std::map<std::string, uint32_t>& given) {
    static const char* const fields[26] = {
        "numbones", "boneindex", "numbonecontrollers", "bonecontrollerindex", "numhitboxes", "hitboxindex",
        "numseq", "seqindex", "numseqgroups", "seqgroupindex", "numtextures", "textureindex", "texturedataindex",
        "numskinref", "numskinfamilies", "skinindex", "numbodyparts", "bodypartindex", "numattachments",
        "attachmentindex", "soundtable", "soundindex", "soundgroups", "soundgroupindex", "numtransitions",
        "transitionindex"};
    Bytes h;
    putName(h, "IDST", 4);
    putU32(h, 10);
    putName(h, "L", 64);
    putU32(h, length);
    for (int k = 0; k < 15; ++k) putF32(h, 0);  // eye position and bounding boxes
    putU32(h, 0);                                  // flags
    for (const char* field : fields) putU32(h, given.count(field) ? given.at(field) : 0);
    return h;
}

// Half-Life's MDL: Z up; one bone at the origin, one body part of one model
// of one mesh, each face a strip of three corners. It holds no texture: its
// texture is in LT.mdl beside it, and its second sequence group (empty) in
// L01.mdl, which its reader opens by the model's name.
Files halfLife(const io::TriangleMesh& m) {
    const uint32_t verts = uint32_t(m.vertexCount()), tris = uint32_t(m.faceCount());
    const uint32_t bones = 244, groups = bones + 112, parts = groups + 2 * 104, models = parts + 76, meshes = models + 112,
                   strips = meshes + 20, vertexBones = strips + tris * 26 + 2, positions = vertexBones + verts,
                   normalBones = positions + 12 * verts, normals = normalBones + 1, end = normals + 12;
    Bytes b = halfLifeHeader(end, {{"numbones", 1}, {"boneindex", bones}, {"numseqgroups", 2},
                                   {"seqgroupindex", groups}, {"numbodyparts", 1}, {"bodypartindex", parts}});
    putName(b, "root", 32);
    putU32(b, 0xFFFFFFFFu);  // no parent
    putU32(b, 0);
    for (int k = 0; k < 6; ++k) putU32(b, 0xFFFFFFFFu);  // no controllers
    for (int k = 0; k < 6; ++k) putF32(b, 0);         // at the origin, unturned
    for (int k = 0; k < 6; ++k) putF32(b, 1);
    putName(b, "default", 32);  // the sequence groups
    putName(b, "", 64);
    putU32(b, 0), putU32(b, 0);
    putName(b, "more", 32);
    putName(b, "models/L01.mdl", 64);
    putU32(b, 0), putU32(b, 0);
    putName(b, "body", 64);
    for (uint32_t v : {1u, 1u, models}) putU32(b, v);
    putName(b, "L", 64);
    putU32(b, 0);
    putF32(b, 5);
    for (uint32_t v : {1u, meshes, verts, vertexBones, positions, 1u, normalBones, normals, 0u, 0u}) putU32(b, v);
    for (uint32_t v : {tris, strips, 0u, 1u, normals}) putU32(b, v);
    for (uint32_t f = 0; f < tris; ++f) {
        putU16(b, 3);
        for (int c = 0; c < 3; ++c) putU16(b, m.indices[3 * f + c]), putU16(b, 0), putU16(b, 0), putU16(b, 0);
    }
    putU16(b, 0);
    b.insert(b.end(), verts, 0);  // every vertex on bone 0
    for (float v : m.positions) putF32(b, v);
    b.push_back(0);
    for (float v : {0.f, 0.f, 1.f}) putF32(b, v);

    // The texture file: one 8 x 8 texture, its pixels and palette, one skin.
    const uint32_t textures = 244, skins = textures + 80, pixels = skins + 4, textureEnd = pixels + 64 + 768;
    Bytes t = halfLifeHeader(textureEnd, {{"numtextures", 1}, {"textureindex", textures}, {"texturedataindex", pixels},
                                          {"numskinref", 1}, {"numskinfamilies", 1}, {"skinindex", skins}});
    putName(t, "L.bmp", 64);
    for (uint32_t v : {0u, 8u, 8u, pixels}) putU32(t, v);
    putU16(t, 0), putU16(t, 0);
    t.insert(t.end(), 64 + 768, 0);
    // The sequence group file: its header alone.
    Bytes q;
    putName(q, "IDSQ", 4);
    putU32(q, 10);
    putName(q, "L01", 64);
    putU32(q, 76);
    return {{"L.mdl", b}, {"LT.mdl", t}, {"L01.mdl", q}};
}

// Unreal's vertex mesh: Z up and left-handed, x the mirror of a 3DS file's,
// in three files named after the model: the class text L.uc, the triangles
// in L_d.3d and the animation frames (one here) in L_a.3d, each vertex
// packed into 32 bits as x in the low 11, y in the next 11 and z in the top
// 10, each signed.
Files unreal(const io::TriangleMesh& m) {
    const uint32_t verts = uint32_t(m.vertexCount()), tris = uint32_t(m.faceCount());
    Bytes d;
    putU16(d, tris);
    putU16(d, verts);
    d.insert(d.end(), 44, 0);
    for (uint32_t f = 0; f < tris; ++f) {
        for (int c = 0; c < 3; ++c) putU16(d, m.indices[3 * f + c]);
        d.push_back(0);  // a normal one-sided triangle
        d.push_back(0);
        d.insert(d.end(), 6, 0);  // texture coordinates
        d.push_back(0);           // texture 0
        d.push_back(0);
    }
    Bytes a;
    putU16(a, 1);
    putU16(a, 4 * verts);
    for (uint32_t i = 0; i < verts; ++i) {
        const int32_t x = -int32_t(m.positions[3 * i]), y = int32_t(m.positions[3 * i + 1]),
                      z = int32_t(m.positions[3 * i + 2]);
        putU32(a, (uint32_t(x) & 0x7FF) | (uint32_t(y) & 0x7FF) << 11 | (uint32_t(z) & 0x3FF) << 22);
    }
    const std::string uc =
        "class L extends Actor;\n\n"
        "#exec MESH IMPORT MESH=L ANIVFILE=MODELS\\L_a.3d DATAFILE=MODELS\\L_d.3d X=0 Y=0 Z=0\n"
        "#exec MESH ORIGIN MESH=L X=0 Y=0 Z=0\n"
        "#exec MESHMAP SCALE MESHMAP=L X=1.0 Y=1.0 Z=1.0\n";
    return {{"L.uc", text(uc)}, {"L_d.3d", d}, {"L_a.3d", a}};
}

// Valve's SMD: Z up; one bone, each triangle a material line and its three
// corners.
Files smd(const io::TriangleMesh& m) {
    std::string s = "version 1\nnodes\n0 \"root\" -1\nend\nskeleton\ntime 0\n0 0 0 0 0 0 0\nend\ntriangles\n";
    for (size_t f = 0; f < m.faceCount(); ++f) {
        s += "L\n";
        for (int c = 0; c < 3; ++c) {
            const uint32_t v = m.indices[3 * f + c];
            s += "0 " + num(m.positions[3 * v]) + " " + num(m.positions[3 * v + 1]) + " " +
                 num(m.positions[3 * v + 2]) + " 0 0 1 0 0\n";
        }
    }
    s += "end\n";
    return {{"L.smd", text(s)}};
}

// AC3D: Y up.
Files ac3d(const io::TriangleMesh& m) {
    const std::vector<float> p = yUpAxes(m);
    std::string s =
        "AC3Db\nMATERIAL \"white\" rgb 1 1 1  amb 1 1 1  emis 0 0 0  shi 0  trans 0\n"
        "OBJECT world\nkids 1\nOBJECT poly\nname \"L\"\nnumvert " + std::to_string(m.vertexCount()) + "\n";
    for (size_t i = 0; i < p.size(); i += 3) s += num(p[i]) + " " + num(p[i + 1]) + " " + num(p[i + 2]) + "\n";
    s += "numsurf " + std::to_string(m.faceCount()) + "\n";
    for (size_t f = 0; f < m.faceCount(); ++f) {
        s += "SURF 0x10\nmat 0\nrefs 3\n";
        for (int c = 0; c < 3; ++c) s += std::to_string(m.indices[3 * f + c]) + " 0 0\n";
    }
    s += "kids 0\n";
    return {{"L.ac", text(s)}};
}

// DirectX's text X file: Y up and left-handed, z into the screen, so a
// right-handed (x, y, z) of Y-up axes is (x, y, -z) there, and a face's
// corners run the other way round.
Files xFile(const io::TriangleMesh& m) {
    const std::vector<float> p = yUpAxes(m);
    std::string s = "xof 0303txt 0032\nMesh L {\n " + std::to_string(m.vertexCount()) + ";\n";
    for (size_t i = 0; i < p.size(); i += 3)
        s += " " + num(p[i]) + ";" + num(p[i + 1]) + ";" + num(-p[i + 2]) + ";" + (i + 3 < p.size() ? ",\n" : ";\n");
    s += " " + std::to_string(m.faceCount()) + ";\n";
    for (size_t f = 0; f < m.faceCount(); ++f)
        s += " 3;" + std::to_string(m.indices[3 * f]) + "," + std::to_string(m.indices[3 * f + 2]) + "," +
             std::to_string(m.indices[3 * f + 1]) + ";" + (f + 1 < m.faceCount() ? ",\n" : ";\n");
    s += "}\n";
    return {{"L.x", text(s)}};
}

// Vertex i of a left-handed Y-up file (LightWave, BlitzBasic): y up, z away
// from a viewer of the front, x to the right: (x, z, y) of the 3DS file's.
std::vector<float> leftHandedYUpAxes(const io::TriangleMesh& m) {
    std::vector<float> p = m.positions;
    for (size_t i = 0; i < p.size(); i += 3) std::swap(p[i + 1], p[i + 2]);
    return p;
}

void putBig32(Bytes& out, uint32_t v) {
    for (int i = 3; i >= 0; --i) out.push_back(uint8_t(v >> (8 * i)));
}
void putBigFloat(Bytes& out, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    putBig32(out, bits);
}
// An IFF chunk: its id, its size (big-endian) and its bytes, padded to even.
void putChunk(Bytes& out, const char* id, const Bytes& body) {
    putName(out, id, 4);
    putBig32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2) out.push_back(0);
}

// LightWave's LWO2 object: Y up and left-handed, one layer, one polygon list.
Files lwo(const io::TriangleMesh& m) {
    const std::vector<float> p = leftHandedYUpAxes(m);
    Bytes tags = text(std::string("L\0", 2)), layer, points, polygons;
    putU16(layer, 0), putU16(layer, 0);
    for (int k = 0; k < 3; ++k) putBigFloat(layer, 0);
    layer.push_back(0), layer.push_back(0);
    for (float v : p) putBigFloat(points, v);
    putName(polygons, "FACE", 4);
    for (size_t f = 0; f < m.faceCount(); ++f) {
        polygons.push_back(0), polygons.push_back(3);
        for (int c = 0; c < 3; ++c) polygons.push_back(uint8_t(m.indices[3 * f + c] >> 8)), polygons.push_back(uint8_t(m.indices[3 * f + c]));
    }
    Bytes form = text("LWO2");
    putChunk(form, "TAGS", tags);
    putChunk(form, "LAYR", layer);
    putChunk(form, "PNTS", points);
    putChunk(form, "POLS", polygons);
    Bytes file;
    putChunk(file, "FORM", form);
    return {{"L.lwo", file}};
}

// BlitzBasic's B3D: Y up and left-handed, one node holding one mesh, in
// chunks of a tag and a length.
Files b3d(const io::TriangleMesh& m) {
    const std::vector<float> p = leftHandedYUpAxes(m);
    auto chunk = [](const char* tag, const Bytes& body) {
        Bytes out;
        putName(out, tag, 4);
        putU32(out, uint32_t(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    };
    Bytes vertices, triangles, mesh, node, file;
    for (uint32_t v : {0u, 0u, 0u}) putU32(vertices, v);  // no normals or colours, no texture coordinates
    for (float v : p) putF32(vertices, v);
    putU32(triangles, 0xFFFFFFFFu);  // no brush
    for (uint32_t i : m.indices) putU32(triangles, i);
    putU32(mesh, 0xFFFFFFFFu);
    for (const Bytes& c : {chunk("VRTS", vertices), chunk("TRIS", triangles)}) mesh.insert(mesh.end(), c.begin(), c.end());
    putName(node, "L", 2);
    for (float v : {0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 0.f}) putF32(node, v);  // place, scale, turn
    const Bytes meshChunk = chunk("MESH", mesh);
    node.insert(node.end(), meshChunk.begin(), meshChunk.end());
    putU32(file, 1);
    const Bytes nodeChunk = chunk("NODE", node);
    file.insert(file.end(), nodeChunk.begin(), nodeChunk.end());
    return {{"L.b3d", chunk("BB3D", file)}};
}

// Quake III's MD3: Z up; one frame, one surface, the positions in 1/64 units.
Files md3(const io::TriangleMesh& m) {
    const uint32_t verts = uint32_t(m.vertexCount()), tris = uint32_t(m.faceCount());
    const uint32_t header = 108, frames = header, surfaces = frames + 56;
    const uint32_t sTris = 108, sShaders = sTris + 12 * tris, sSt = sShaders + 68, sXyz = sSt + 8 * verts,
                   sEnd = sXyz + 8 * verts;
    Bytes b;
    putName(b, "IDP3", 4);
    putU32(b, 15);
    putName(b, "L", 64);
    for (uint32_t v : {0u, 1u, 0u, 1u, 0u, frames, surfaces, surfaces, surfaces + sEnd}) putU32(b, v);
    for (float v : {0.f, -2.f, 0.f, 1.f, 0.f, 4.f, 0.f, 0.f, 0.f, 5.f}) putF32(b, v);
    putName(b, "frame", 16);
    putName(b, "IDP3", 4);
    putName(b, "L", 64);
    for (uint32_t v : {0u, 1u, 1u, verts, tris, sTris, sShaders, sSt, sXyz, sEnd}) putU32(b, v);
    for (uint32_t i : m.indices) putU32(b, i);
    putName(b, "L", 64);
    putU32(b, 0);
    for (uint32_t i = 0; i < 2 * verts; ++i) putF32(b, 0);
    for (uint32_t i = 0; i < verts; ++i) {
        for (int k = 0; k < 3; ++k) putU16(b, uint16_t(int16_t(m.positions[3 * i + k] * 64)));
        putU16(b, 0);
    }
    return {{"L.md3", b}};
}

// Milkshape 3D: Y up; one group of all triangles.
Files ms3d(const io::TriangleMesh& m) {
    const std::vector<float> p = yUpAxes(m);
    Bytes b = text("MS3D000000");
    putU32(b, 4);
    putU16(b, uint32_t(m.vertexCount()));
    for (size_t i = 0; i < m.vertexCount(); ++i) {
        b.push_back(0);
        for (int k = 0; k < 3; ++k) putF32(b, p[3 * i + k]);
        b.push_back(0xFF);  // no bone
        b.push_back(1);
    }
    putU16(b, uint32_t(m.faceCount()));
    for (size_t f = 0; f < m.faceCount(); ++f) {
        putU16(b, 0);
        for (int c = 0; c < 3; ++c) putU16(b, m.indices[3 * f + c]);
        for (int k = 0; k < 15; ++k) putF32(b, 0);  // normals, s, t
        b.push_back(1), b.push_back(0);
    }
    putU16(b, 1);
    b.push_back(0);
    putName(b, "L", 32);
    putU16(b, uint32_t(m.faceCount()));
    for (size_t f = 0; f < m.faceCount(); ++f) putU16(b, uint32_t(f));
    b.push_back(0xFF);  // no material
    putU16(b, 0);        // materials
    putF32(b, 24), putF32(b, 0);
    putU32(b, 1);
    putU16(b, 0);  // joints
    return {{"L.ms3d", b}};
}

// AutoCAD's DXF: Z up; each face a 3DFACE whose fourth corner is its third.
Files dxf(const io::TriangleMesh& m) {
    std::string s = "0\nSECTION\n2\nENTITIES\n";
    for (size_t f = 0; f < m.faceCount(); ++f) {
        s += "0\n3DFACE\n8\n0\n";
        for (int c = 0; c < 4; ++c) {
            const uint32_t v = m.indices[3 * f + (c < 3 ? c : 2)];
            for (int k = 0; k < 3; ++k) s += std::to_string(10 * (k + 1) + c) + "\n" + num(m.positions[3 * v + k]) + "\n";
        }
    }
    s += "0\nENDSEC\n0\nEOF\n";
    return {{"L.dxf", text(s)}};
}

// The additive manufacturing format: Z up, the build platform's axes.
Files amf(const io::TriangleMesh& m) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<amf unit=\"millimeter\">\n<object id=\"0\">\n<mesh>\n<vertices>\n";
    for (size_t i = 0; i < m.vertexCount(); ++i)
        s += "<vertex><coordinates><x>" + num(m.positions[3 * i]) + "</x><y>" + num(m.positions[3 * i + 1]) + "</y><z>" +
             num(m.positions[3 * i + 2]) + "</z></coordinates></vertex>\n";
    s += "</vertices>\n<volume>\n";
    for (size_t f = 0; f < m.faceCount(); ++f)
        s += "<triangle><v1>" + std::to_string(m.indices[3 * f]) + "</v1><v2>" + std::to_string(m.indices[3 * f + 1]) +
             "</v2><v3>" + std::to_string(m.indices[3 * f + 2]) + "</v3></triangle>\n";
    s += "</volume>\n</mesh>\n</object>\n</amf>\n";
    return {{"L.amf", text(s)}};
}

// The neutral file format: polygons in the scene's axes, the view's up +z.
Files nff(const io::TriangleMesh& m) {
    std::string s = "v\nfrom 0 -20 2\nat 0 0 2\nup 0 0 1\nangle 40\nhither 1\nresolution 320 240\nf 1 1 1 1 0 0 0 0\n";
    for (size_t f = 0; f < m.faceCount(); ++f) {
        s += "p 3\n";
        for (int c = 0; c < 3; ++c) {
            const uint32_t v = m.indices[3 * f + c];
            s += num(m.positions[3 * v]) + " " + num(m.positions[3 * v + 1]) + " " + num(m.positions[3 * v + 2]) + "\n";
        }
    }
    return {{"L.nff", text(s)}};
}

// Raw triangles: nine numbers a line, in the scene's axes.
Files raw(const io::TriangleMesh& m) {
    std::string s;
    for (size_t f = 0; f < m.faceCount(); ++f) {
        for (int c = 0; c < 3; ++c) {
            const uint32_t v = m.indices[3 * f + c];
            s += num(m.positions[3 * v]) + " " + num(m.positions[3 * v + 1]) + " " + num(m.positions[3 * v + 2]) + (c < 2 ? " " : "\n");
        }
    }
    return {{"L.raw", text(s)}};
}

uint32_t crc32(const Bytes& data) {
    uint32_t crc = 0xFFFFFFFFu;
    for (uint8_t byte : data) {
        crc ^= byte;
        for (int k = 0; k < 8; ++k) crc = crc >> 1 ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// A zip archive of stored (uncompressed) members.
Bytes zip(const std::vector<std::pair<std::string, Bytes>>& members) {
    Bytes out, directory;
    for (const auto& [name, data] : members) {
        const uint32_t at = uint32_t(out.size()), crc = crc32(data), size = uint32_t(data.size());
        putU32(out, 0x04034b50);
        for (uint32_t v : {20u, 0u, 0u, 0u, 0u}) putU16(out, v);
        putU32(out, crc), putU32(out, size), putU32(out, size);
        putU16(out, uint32_t(name.size())), putU16(out, 0);
        out.insert(out.end(), name.begin(), name.end());
        out.insert(out.end(), data.begin(), data.end());
        putU32(directory, 0x02014b50);
        for (uint32_t v : {20u, 20u, 0u, 0u, 0u, 0u}) putU16(directory, v);
        putU32(directory, crc), putU32(directory, size), putU32(directory, size);
        for (uint32_t v : {uint32_t(name.size()), 0u, 0u, 0u, 0u}) putU16(directory, v);
        putU32(directory, 0), putU32(directory, at);
        directory.insert(directory.end(), name.begin(), name.end());
    }
    const uint32_t at = uint32_t(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    putU32(out, 0x06054b50);
    for (uint32_t v : {0u, 0u, uint32_t(members.size()), uint32_t(members.size())}) putU16(out, v);
    putU32(out, uint32_t(directory.size())), putU32(out, at);
    putU16(out, 0);
    return out;
}

// 3MF: a zip of the package's parts, the model Z up as on a build platform.
Files threeMf(const io::TriangleMesh& m) {
    std::string model =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<model unit=\"millimeter\" xml:lang=\"en-US\" "
        "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\">\n<resources>\n<object id=\"1\" "
        "type=\"model\">\n<mesh>\n<vertices>\n";
    for (size_t i = 0; i < m.vertexCount(); ++i)
        model += "<vertex x=\"" + num(m.positions[3 * i]) + "\" y=\"" + num(m.positions[3 * i + 1]) + "\" z=\"" +
                 num(m.positions[3 * i + 2]) + "\" />\n";
    model += "</vertices>\n<triangles>\n";
    for (size_t f = 0; f < m.faceCount(); ++f)
        model += "<triangle v1=\"" + std::to_string(m.indices[3 * f]) + "\" v2=\"" + std::to_string(m.indices[3 * f + 1]) +
                 "\" v3=\"" + std::to_string(m.indices[3 * f + 2]) + "\" />\n";
    model += "</triangles>\n</mesh>\n</object>\n</resources>\n<build>\n<item objectid=\"1\" />\n</build>\n</model>\n";
    const std::string types =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
        "content-types\"><Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
        "relationships+xml\"/><Default Extension=\"model\" ContentType=\"application/vnd.ms-package."
        "3dmanufacturing-3dmodel+xml\"/></Types>\n";
    const std::string rels =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships xmlns=\"http://schemas.openxmlformats.org/"
        "package/2006/relationships\"><Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" Type=\"http://"
        "schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/></Relationships>\n";
    return {{"L.3mf", zip({{"[Content_Types].xml", text(types)}, {"_rels/.rels", text(rels)},
                           {"3D/3dmodel.model", text(model)}})}};
}

// Ogre's XML mesh: Y up; one submesh of its own vertices, its material in a
// script beside it.
Files ogreXml(const io::TriangleMesh& m) {
    const std::vector<float> p = yUpAxes(m);
    std::string s = "<mesh>\n<submeshes>\n<submesh material=\"L\" usesharedvertices=\"false\" use32bitindexes=\"false\" "
                    "operationtype=\"triangle_list\">\n<faces count=\"" + std::to_string(m.faceCount()) + "\">\n";
    for (size_t f = 0; f < m.faceCount(); ++f)
        s += "<face v1=\"" + std::to_string(m.indices[3 * f]) + "\" v2=\"" + std::to_string(m.indices[3 * f + 1]) +
             "\" v3=\"" + std::to_string(m.indices[3 * f + 2]) + "\" />\n";
    s += "</faces>\n<geometry vertexcount=\"" + std::to_string(m.vertexCount()) + "\">\n<vertexbuffer positions=\"true\">\n";
    for (size_t i = 0; i < p.size(); i += 3)
        s += "<vertex><position x=\"" + num(p[i]) + "\" y=\"" + num(p[i + 1]) + "\" z=\"" + num(p[i + 2]) + "\" /></vertex>\n";
    s += "</vertexbuffer>\n</geometry>\n</submesh>\n</submeshes>\n</mesh>\n";
    const std::string material = "material L\n{\n\ttechnique\n\t{\n\t\tpass\n\t\t{\n\t\t\tdiffuse 1 0 0\n\t\t}\n\t}\n}\n";
    return {{"L.mesh.xml", text(s)}, {"L.material", text(material)}};
}

// IFC 2x3 in STEP text: Z up; the L one building element in a site of the
// project, its shape a faceted solid of triangles.
Files ifc(const io::TriangleMesh& m) {
    std::vector<std::string> entities;
    auto add = [&](const std::string& e) {
        entities.push_back(e);
        return "#" + std::to_string(entities.size());
    };
    const std::string person = add("IFCPERSON($,$,'L',$,$,$,$,$)"), organisation = add("IFCORGANIZATION($,'L',$,$,$)");
    const std::string both = add("IFCPERSONANDORGANIZATION(" + person + "," + organisation + ",$)");
    const std::string application = add("IFCAPPLICATION(" + organisation + ",'1','L','L')");
    const std::string owner = add("IFCOWNERHISTORY(" + both + "," + application + ",$,.ADDED.,$,$,$,0)");
    const std::string origin = add("IFCCARTESIANPOINT((0.,0.,0.))");
    const std::string axes = add("IFCAXIS2PLACEMENT3D(" + origin + ",$,$)");
    const std::string context = add("IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05," + axes + ",$)");
    const std::string metre = add("IFCSIUNIT(*,.LENGTHUNIT.,$,.METRE.)");
    const std::string units = add("IFCUNITASSIGNMENT((" + metre + "))");
    const std::string project =
        add("IFCPROJECT('0YvctVUKr0kugbFTf53O9L'," + owner + ",'L',$,$,$,$,(" + context + ")," + units + ")");
    const std::string placement = add("IFCLOCALPLACEMENT($," + axes + ")");
    // A STEP real has its decimal point.
    auto real = [](float v) {
        const std::string s = num(v);
        return s.find_first_of(".e") == std::string::npos ? s + "." : s;
    };
    std::vector<std::string> points;
    for (size_t i = 0; i < m.vertexCount(); ++i)
        points.push_back(add("IFCCARTESIANPOINT((" + real(m.positions[3 * i]) + "," + real(m.positions[3 * i + 1]) +
                             "," + real(m.positions[3 * i + 2]) + "))"));
    std::string faces;
    for (size_t f = 0; f < m.faceCount(); ++f) {
        const std::string loop = add("IFCPOLYLOOP((" + points[m.indices[3 * f]] + "," + points[m.indices[3 * f + 1]] +
                                     "," + points[m.indices[3 * f + 2]] + "))");
        const std::string bound = add("IFCFACEOUTERBOUND(" + loop + ",.T.)");
        faces += (f ? "," : "") + add("IFCFACE((" + bound + "))");
    }
    const std::string shell = add("IFCCLOSEDSHELL((" + faces + "))");
    const std::string solid = add("IFCFACETEDBREP(" + shell + ")");
    const std::string shape = add("IFCSHAPEREPRESENTATION(" + context + ",'Body','Brep',(" + solid + "))");
    const std::string product = add("IFCPRODUCTDEFINITIONSHAPE($,$,(" + shape + "))");
    const std::string element = add("IFCBUILDINGELEMENTPROXY('1YvctVUKr0kugbFTf53O9L'," + owner + ",'L',$,$," +
                                    placement + "," + product + ",$,$)");
    const std::string site =
        add("IFCSITE('2YvctVUKr0kugbFTf53O9L'," + owner + ",'S',$,$," + placement + ",$,$,.ELEMENT.,$,$,$,$,$)");
    add("IFCRELAGGREGATES('3YvctVUKr0kugbFTf53O9L'," + owner + ",$,$," + project + ",(" + site + "))");
    add("IFCRELCONTAINEDINSPATIALSTRUCTURE('4YvctVUKr0kugbFTf53O9L'," + owner + ",$,$,(" + element + ")," + site + ")");
    std::string s = "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('ViewDefinition [CoordinationView]'),'2;1');\n"
                    "FILE_NAME('L.ifc','2027-01-02T00:00:00',(''),(''),'','','');\nFILE_SCHEMA(('IFC2X3'));\n"
                    "ENDSEC;\nDATA;\n";
    for (size_t i = 0; i < entities.size(); ++i) s += "#" + std::to_string(i + 1) + "=" + entities[i] + ";\n";
    s += "ENDSEC;\nEND-ISO-10303-21;\n";
    return {{"L.ifc", text(s)}};
}

// trueSpace's text COB: Z up; one polygon mesh chunk whose header gives the
// size of what follows it, then the end chunk.
Files cob(const io::TriangleMesh& m) {
    std::string body = "Name L\ncenter 0 0 0\nx axis 1 0 0\ny axis 0 1 0\nz axis 0 0 1\nTransform\n1 0 0 0\n0 1 0 0\n"
                       "0 0 1 0\n0 0 0 1\nWorld Vertices " + std::to_string(m.vertexCount()) + "\n";
    for (size_t i = 0; i < m.vertexCount(); ++i)
        body += num(m.positions[3 * i]) + " " + num(m.positions[3 * i + 1]) + " " + num(m.positions[3 * i + 2]) + "\n";
    body += "Texture Vertices 1\n0 0\nFaces " + std::to_string(m.faceCount()) + "\n";
    for (size_t f = 0; f < m.faceCount(); ++f)
        body += "Face verts 3 flags 0 mat 0\n<" + std::to_string(m.indices[3 * f]) + ",0> <" +
                std::to_string(m.indices[3 * f + 1]) + ",0> <" + std::to_string(m.indices[3 * f + 2]) + ",0>\n";
    char size[16];
    std::snprintf(size, sizeof size, "%08zu", body.size());
    return {{"L.cob", text("Caligari V00.01ALH             \nPolH V0.08 Id 1 Parent 0 Size " + std::string(size) +
                           "\n" + body + "END  V1.00 Id 0 Parent 0 Size        0\n")}};
}

// The L as an OBJ that takes its material from a library beside it, and as
// a glTF whose buffer is a file beside it: both read with their companions.
Files objWithMaterial(const io::TriangleMesh& m) {
    const Bytes plain = writeModel(Format::Obj, m);
    std::string s(plain.begin(), plain.end());
    s.insert(s.find("o model"), "mtllib L.mtl\n");
    s.insert(s.find("\nf ") + 1, "usemtl red\n");
    return {{"L.obj", text(s)}, {"L.mtl", text("newmtl red\nKd 1 0 0\n")}};
}
Files gltfWithBuffer(const io::TriangleMesh& m) {
    const std::vector<float> p = yUpAxes(m);
    std::string json = gltfJson(p, m.indices, R"("nodes": [{"mesh": 0}])", R"("scenes": [{"nodes": [0]}])", false);
    json.replace(json.find(R"("byteLength")"), 0, R"("uri": "L-data.bin", )");
    return {{"L.gltf", text(json)}, {"L-data.bin", gltfBuffer(p, m.indices)}};
}

// A file of the library's own writer, `id` its exporter's name: the scene's
// vertices in the axes the library's scenes are in (Y up), which the
// exporter writes in the format's way. Gives the file's path, or "" with
// the reason.
std::string exported(const char* id, const std::filesystem::path& file, std::string& why) {
    const io::TriangleMesh l = tallL();
    const std::vector<float> p = yUpAxes(l);
    aiScene scene;
    scene.mRootNode = new aiNode("root");
    scene.mRootNode->mNumMeshes = 1;
    scene.mRootNode->mMeshes = new unsigned[1]{0};
    scene.mNumMaterials = 1;
    scene.mMaterials = new aiMaterial*[1]{new aiMaterial()};
    scene.mNumMeshes = 1;
    scene.mMeshes = new aiMesh*[1]{new aiMesh()};
    aiMesh& mesh = *scene.mMeshes[0];
    mesh.mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh.mNumVertices = unsigned(l.vertexCount());
    mesh.mVertices = new aiVector3D[mesh.mNumVertices];
    for (unsigned i = 0; i < mesh.mNumVertices; ++i) mesh.mVertices[i] = aiVector3D(p[3 * i], p[3 * i + 1], p[3 * i + 2]);
    mesh.mNumFaces = unsigned(l.faceCount());
    mesh.mFaces = new aiFace[mesh.mNumFaces];
    for (unsigned f = 0; f < mesh.mNumFaces; ++f) {
        mesh.mFaces[f].mNumIndices = 3;
        mesh.mFaces[f].mIndices = new unsigned[3]{l.indices[3 * f], l.indices[3 * f + 1], l.indices[3 * f + 2]};
    }
    Assimp::Exporter exporter;
    if (exporter.Export(&scene, id, file.string()) != AI_SUCCESS) {
        why = std::string("the library's exporter failed: ") + exporter.GetErrorString();
        return "";
    }
    return file.string();
}

// The exporter's text FBX of the L made a Z-up file, as 3ds Max writes one:
// its vertices in Z-up axes and its global settings saying so (up z, front
// -y).
bool makeFbxZUp(const std::string& path, std::string& why) {
    std::ifstream in(path);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t list = s.find("Vertices: *"), from = s.find("a: ", list), to = s.find('\n', from);
    if (list == std::string::npos || from == std::string::npos || to == std::string::npos) {
        why = "no vertex list in the exporter's FBX";
        return false;
    }
    std::vector<float> v;
    for (const char* p = s.c_str() + from + 3; p < s.c_str() + to;) {
        char* end;
        v.push_back(std::strtof(p, &end));
        p = end + 1;
    }
    std::string list2;
    for (size_t i = 0; i + 2 < v.size(); i += 3)
        list2 += (i ? "," : "") + num(v[i]) + "," + num(-v[i + 2]) + "," + num(v[i + 1]);
    s.replace(from + 3, to - from - 3, list2);
    const std::pair<const char*, const char*> settings[] = {
        {"\"UpAxis\", \"int\", \"Integer\", \"\", 1", "\"UpAxis\", \"int\", \"Integer\", \"\", 2"},
        {"\"FrontAxis\", \"int\", \"Integer\", \"\", 2", "\"FrontAxis\", \"int\", \"Integer\", \"\", 1"},
        {"\"FrontAxisSign\", \"int\", \"Integer\", \"\", 1", "\"FrontAxisSign\", \"int\", \"Integer\", \"\", -1"}};
    for (const auto& [was, is] : settings) {
        const size_t at = s.find(was);
        if (at == std::string::npos) {
            why = std::string("no ") + was + " in the exporter's FBX";
            return false;
        }
        s.replace(at, std::strlen(was), is);
    }
    std::ofstream(path) << s;
    return true;
}

// Zipped Collada: the exporter's Collada file of the L in a zip with the
// manifest that names it (an empty one where the export failed).
Files zae() {
    std::string why;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("vedrik-zae-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string dae = exported("collada", folder / "L.dae", why);
    Bytes bytes;
    if (!dae.empty()) {
        std::ifstream in(dae, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::filesystem::remove_all(folder);
    const std::string manifest = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<dae_root>./L.dae</dae_root>\n";
    return {{"L.zae", zip({{"manifest.xml", text(manifest)}, {"L.dae", bytes}})}};
}

// The same files, the model under another name.
Files renamed(Files files, const char* name) {
    files.front().first = name;
    return files;
}
// The same files, opened by another of them.
Files opened(Files files, const char* name) {
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i].first == name) std::swap(files[0], files[i]);
    return files;
}

class OrientationTest : public TempFolderTest {
protected:
    OrientationTest() : TempFolderTest("orientation") {}

    // Writes the files in the test's folder; the model's path.
    std::string writeFiles(const Files& files) {
        for (const auto& [name, bytes] : files)
            std::ofstream(dir_ / name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return (dir_ / files.front().first).string();
    }
};

// Whether `got` is the L: each of its vertices one of the L's, within a
// rounding's distance (a reader's turn by a matrix of sines and cosines),
// every vertex of the L among them, and the same faces by their corners.
std::string differenceFromL(const io::TriangleMesh& got) {
    const io::TriangleMesh l = tallL();
    std::vector<uint32_t> to(got.vertexCount());
    std::vector<bool> hit(l.vertexCount());
    for (size_t i = 0; i < got.vertexCount(); ++i) {
        size_t k = 0;
        while (k < l.vertexCount() && !(std::fabs(got.positions[3 * i] - l.positions[3 * k]) < 1e-4f &&
                                         std::fabs(got.positions[3 * i + 1] - l.positions[3 * k + 1]) < 1e-4f &&
                                         std::fabs(got.positions[3 * i + 2] - l.positions[3 * k + 2]) < 1e-4f))
            ++k;
        if (k == l.vertexCount())
            return "vertex " + std::to_string(i) + " (" + num(got.positions[3 * i]) + ", " +
                   num(got.positions[3 * i + 1]) + ", " + num(got.positions[3 * i + 2]) + ") is not the L's";
        to[i] = uint32_t(k);
        hit[k] = true;
    }
    for (size_t k = 0; k < l.vertexCount(); ++k)
        if (!hit[k]) return "the L's vertex " + std::to_string(k) + " is missing";
    auto faces = [](const std::vector<uint32_t>& indices, const std::vector<uint32_t>* map) {
        std::vector<std::vector<uint32_t>> out;
        for (size_t f = 0; f + 2 < indices.size(); f += 3) {
            std::vector<uint32_t> c = {indices[f], indices[f + 1], indices[f + 2]};
            if (map)
                for (uint32_t& v : c) v = (*map)[v];
            std::sort(c.begin(), c.end());
            out.push_back(c);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    if (faces(got.indices, &to) != faces(l.indices, nullptr)) return "the faces are not the L's";
    return "";
}

struct Case {
    const char* format;
    std::function<Files()> files;  // written here
    const char* exporter = nullptr;  // else written by the library's exporter of that name ...
    const char* name = nullptr;      // ... as this file
    bool fbxZUp = false;             // ... then made a Z-up FBX file
};

TEST_F(OrientationTest, EachFormatsUpEndsWhereA3dsFilesUpDoes) {
    const io::TriangleMesh l = tallL();
    const Case cases[] = {
        // Written here, in each format's own axes.
        {"OBJ with its material library", [&] { return objWithMaterial(l); }},
        {"glTF with its buffer file", [&] { return gltfWithBuffer(l); }},
        {"GLB", [&] { return Files{{"L.glb", writeModel(Format::Glb, l)}}; }},
        {"PLY", [&] { return Files{{"L.ply", writeModel(Format::PlyBinary, l)}}; }},
        {"STL", [&] { return Files{{"L.stl", writeModel(Format::StlBinary, l)}}; }},
        {"OFF", [&] { return Files{{"L.off", writeModel(Format::Off, l)}}; }},
        {"ASE", [&] { return ase(l); }},
        {"MD5 mesh", [&] { return md5(l); }},
        {"MD2", [&] { return md2(l); }},
        {"Quake MDL", [&] { return mdl(l); }},
        {"Half-Life MDL with its texture and sequence group files", [&] { return halfLife(l); }},
        {"Unreal mesh with its data and animation files", [&] { return unreal(l); }},
        {"SMD", [&] { return smd(l); }},
        {"AC3D", [&] { return ac3d(l); }},
        {"X", [&] { return xFile(l); }},
        {"Ogre XML mesh with its material script", [&] { return ogreXml(l); }},
        // The other names of some of these readers.
        {"AC3D as .acc", [&] { return renamed(ac3d(l), "L.acc"); }},
        {"AC3D as .ac3d", [&] { return renamed(ac3d(l), "L.ac3d"); }},
        {"ASE as .ask", [&] { return renamed(ase(l), "L.ask"); }},
        {"SMD as .vta", [&] { return renamed(smd(l), "L.vta"); }},
        {"NFF as .enff", [&] { return renamed(nff(l), "L.enff"); }},
        {"Unreal mesh opened by its data file", [&] { return opened(unreal(l), "L_d.3d"); }},
        {"LightWave", [&] { return lwo(l); }},
        {"BlitzBasic", [&] { return b3d(l); }},
        {"MD3", [&] { return md3(l); }},
        {"Milkshape", [&] { return ms3d(l); }},
        {"DXF", [&] { return dxf(l); }},
        {"AMF", [&] { return amf(l); }},
        {"NFF", [&] { return nff(l); }},
        {"RAW", [&] { return raw(l); }},
        {"3MF", [&] { return threeMf(l); }},
        {"IFC", [&] { return ifc(l); }},
        {"trueSpace", [&] { return cob(l); }},
        // Written by the library's own exporters.
        {"Collada", nullptr, "collada", "L.dae"},
        {"Collada zipped", [] { return zae(); }},
        // (Its binary FBX, its 3MF and its STEP file the library's own
        // readers do not read back; the shared binary FBX file is read.)
        {"FBX text", nullptr, "fbxa", "L.fbx"},
        {"FBX text saying Z up", nullptr, "fbxa", "L.fbx", true},
        {"X3D", nullptr, "x3d", "L.x3d"},
        {"Assimp binary", nullptr, "assbin", "L.assbin"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::string path, why;
        if (c.files)
            path = writeFiles(c.files());
        else if ((path = exported(c.exporter, dir_ / c.name, why)).empty() || (c.fbxZUp && !makeFbxZUp(path, why))) {
            ADD_FAILURE() << c.format << ": " << why;
            continue;
        }
        const io::ImportResult r = io::importForeignModel(path);
        if (!r.ok()) {
            ADD_FAILURE() << c.format << ": " << r.reason;
            continue;
        }
        EXPECT_EQ(differenceFromL(r.mesh), "") << c.format;
    }
}

}  // namespace

namespace {

// The shared real files of other formats, among them models whose readers
// open files beside them by the model's own name: each is drawn.
TEST(SharedForeignModels, EachIsReadWithTheFilesBesideIt) {
    struct Shared {
        const char* file;
        size_t faces;
    };
    const Shared files[] = {
        {"foreign/ogre/TheThing/Mesh.mesh.xml", 2656},  // its material BlockMat.material beside it
        {"foreign/obj/spider.obj", 0},
        {"foreign/obj/cube_usemtl.obj", 12},
        {"foreign/gltf/BoxTextured.gltf", 12},  // its buffer BoxTextured0.bin beside it
        {"foreign/gltf/BoxTextured.glb", 12},
        {"foreign/ply/cube_binary.ply", 0},
        {"foreign/stl/Spider_binary.stl", 0},
        {"foreign/off/Cube.off", 12},
        {"foreign/ase/ThreeCubesGreen.ASE", 36},
        {"foreign/fbx/box.fbx", 12},
    };
    MissingModels missing;
    for (const Shared& s : files) {
        if (!missing.available(s.file)) continue;
        const io::ImportResult r = io::importForeignModel(modelPath(s.file));
        ASSERT_TRUE(r.ok()) << s.file << ": " << r.reason;
        if (s.faces) {
            EXPECT_EQ(r.mesh.faceCount(), s.faces) << s.file;
        } else {
            EXPECT_GT(r.mesh.faceCount(), 0u) << s.file;
        }
    }
    VEDRIK_SKIP_IF_MISSING(missing);
}

// 3ds Max's ASE is Z up; its reader turns the scene to Y up in the root
// node, and the helper turns it back: the shared file's three cubes span
// the box its vertex lists (in world space) span, axis for axis.
TEST(SharedForeignModels, AseStandsAsWritten) {
    const std::string file = "foreign/ase/ThreeCubesGreen.ASE";
    VEDRIK_SKIP_WITHOUT_MODEL(file);
    auto grow = [](float box[2][3], const float* p) {
        for (int k = 0; k < 3; ++k) {
            box[0][k] = std::min(box[0][k], p[k]);
            box[1][k] = std::max(box[1][k], p[k]);
        }
    };
    float written[2][3] = {{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    std::ifstream in(modelPath(file));
    int vertices = 0;
    for (std::string line; std::getline(in, line);) {
        float p[3];
        int index;
        if (std::sscanf(line.c_str(), " *MESH_VERTEX %d %f %f %f", &index, &p[0], &p[1], &p[2]) == 4) {
            grow(written, p);
            ++vertices;
        }
    }
    ASSERT_EQ(vertices, 24);
    const io::ImportResult r = io::importForeignModel(modelPath(file));
    ASSERT_TRUE(r.ok()) << r.reason;
    float read[2][3] = {{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
    for (size_t i = 0; i < r.mesh.positions.size(); i += 3) grow(read, &r.mesh.positions[i]);
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(read[side][k], written[side][k], 1e-3) << "axis " << k;
}

}  // namespace
