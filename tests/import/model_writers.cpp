/*
 * Turns a triangle mesh into the bytes of a model file in any of eight formats, so that an import
 * can be compared with the mesh it began from. writeModel picks the writer; the text writers build
 * a string and convert it at the end, the binary ones append little-endian words. The mesh is held
 * Z up, so writers of Y-up formats pass its positions through fileAxes first, while STL and OFF
 * take them as they stand. Both glTF forms share one JSON builder and one buffer layout, and
 * differ in where the buffer's bytes go.
 */
#include "model_writers.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace vedrik::test {

namespace {

// Nine significant digits bring any finite float back exactly, which comparing positions for
// equality rests on.
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(v));
    return text;
}

// Lowest byte first on any machine: 0x01020304 goes out as 04 03 02 01.
void putU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void putF32(Bytes& out, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    putU32(out, bits);
}

// The file's own coordinates of vertex i.
std::vector<float> fileAxes(const io::TriangleMesh& m, bool yUp) {
    std::vector<float> out(m.positions);
    if (yUp)
        for (size_t i = 0; i + 2 < out.size(); i += 3) {
            // Both values are read before either is overwritten. The mesh's up, (0, 0, 1), becomes
            // (0, 1, 0); this is a quarter turn about x, not a mirror, so the faces keep their
            // corner order.
            const float y = out[i + 1], z = out[i + 2];
            out[i + 1] = z;
            out[i + 2] = -y;
        }
    return out;
}

Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

Bytes obj(const io::TriangleMesh& m) {
    const std::vector<float> p = fileAxes(m, true);
    std::string s = "# written by the import tests\no model\n";
    for (size_t i = 0; i < p.size(); i += 3) s += "v " + number(p[i]) + " " + number(p[i + 1]) + " " + number(p[i + 2]) + "\n";
    // OBJ counts vertices from 1, so the mesh's index 0 is written as 1.
    for (size_t i = 0; i < m.indices.size(); i += 3)
        s += "f " + std::to_string(m.indices[i] + 1) + " " + std::to_string(m.indices[i + 1] + 1) + " " +
             std::to_string(m.indices[i + 2] + 1) + "\n";
    return text(s);
}

// Shared by both PLY forms. The property types bind the body that follows: in the binary form,
// three 4-byte floats per vertex, then per face a one-byte corner count and 4-byte indices.
std::string plyHeader(const io::TriangleMesh& m, const char* format) {
    return std::string("ply\nformat ") + format + " 1.0\ncomment written by the import tests\nelement vertex " +
           std::to_string(m.vertexCount()) + "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
           std::to_string(m.faceCount()) + "\nproperty list uchar int vertex_indices\nend_header\n";
}

Bytes plyAscii(const io::TriangleMesh& m) {
    const std::vector<float> p = fileAxes(m, true);
    std::string s = plyHeader(m, "ascii");
    for (size_t i = 0; i < p.size(); i += 3) s += number(p[i]) + " " + number(p[i + 1]) + " " + number(p[i + 2]) + "\n";
    for (size_t i = 0; i < m.indices.size(); i += 3)
        s += "3 " + std::to_string(m.indices[i]) + " " + std::to_string(m.indices[i + 1]) + " " +
             std::to_string(m.indices[i + 2]) + "\n";
    return text(s);
}

Bytes plyBinary(const io::TriangleMesh& m) {
    const std::vector<float> p = fileAxes(m, true);
    Bytes out = text(plyHeader(m, "binary_little_endian"));
    for (float v : p) putF32(out, v);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        // The corner count is a single byte, so a face takes 1 + 3 * 4 = 13 bytes, with no
        // padding.
        out.push_back(3);
        for (int c = 0; c < 3; ++c) putU32(out, m.indices[i + c]);
    }
    return out;
}

// STL has no vertex list, so each facet repeats its corners' coordinates: a cube of 12 faces
// writes 36 vertices, which the import has to join back into 8.
Bytes stlAscii(const io::TriangleMesh& m) {
    std::string s = "solid model\n";
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        s += " facet normal 0 0 0\n  outer loop\n";
        for (int c = 0; c < 3; ++c) {
            const float* v = &m.positions[3 * m.indices[i + c]];
            s += "   vertex " + number(v[0]) + " " + number(v[1]) + " " + number(v[2]) + "\n";
        }
        s += "  endloop\n endfacet\n";
    }
    return text(s + "endsolid model\n");
}

Bytes stlBinary(const io::TriangleMesh& m) {
    Bytes out(80, ' ');
    // The text must not begin with "solid", the word that opens an ASCII STL. It is copied without
    // its terminating zero, and spaces fill the rest of the 80 bytes.
    const char header[] = "binary STL written by the import tests";
    std::memcpy(out.data(), header, sizeof header - 1);
    putU32(out, uint32_t(m.faceCount()));
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        for (int k = 0; k < 3; ++k) putF32(out, 0.0f);
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k) putF32(out, m.positions[3 * m.indices[i + c] + k]);
        // Two zero bytes, the attribute count, close each facet: 12 + 36 + 2 = 50 bytes, so 12
        // faces make a file of 80 + 4 + 600 = 684.
        out.push_back(0);
        out.push_back(0);
    }
    return out;
}

Bytes off(const io::TriangleMesh& m) {
    // The third count is of edges, written as 0. Unlike OBJ, faces here count vertices from 0.
    std::string s = "OFF\n" + std::to_string(m.vertexCount()) + " " + std::to_string(m.faceCount()) + " 0\n";
    for (size_t i = 0; i < m.positions.size(); i += 3)
        s += number(m.positions[i]) + " " + number(m.positions[i + 1]) + " " + number(m.positions[i + 2]) + "\n";
    for (size_t i = 0; i < m.indices.size(); i += 3)
        s += "3 " + std::to_string(m.indices[i]) + " " + std::to_string(m.indices[i + 1]) + " " +
             std::to_string(m.indices[i + 2]) + "\n";
    return text(s);
}

// A single node without a transform, so the mesh comes back where it was.
const char* const OneNode = R"("nodes": [{"mesh": 0}])";
const char* const OneScene = R"("scenes": [{"nodes": [0]}])";

}  // namespace

// The last column is true for just the formats whose writer goes through fileAxes. Extensions
// repeat (ply, stl), so files named by extension alone replace one another in the same folder.
const std::vector<FormatInfo>& allFormats() {
    static const std::vector<FormatInfo> formats = {
        {Format::Obj, "OBJ", "obj", true},           {Format::PlyAscii, "PLY ascii", "ply", true},
        {Format::PlyBinary, "PLY binary", "ply", true}, {Format::StlAscii, "STL ascii", "stl", false},
        {Format::StlBinary, "STL binary", "stl", false}, {Format::Off, "OFF", "off", false},
        {Format::Gltf, "glTF", "gltf", true},        {Format::Glb, "GLB", "glb", true},
    };
    return formats;
}

std::string base64(const Bytes& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Three bytes make 24 bits, cut into four digits of six. Bytes past the end count as zero
        // and their digits become '=': the lone byte 0x4D gives "TQ==".
        const uint32_t n = uint32_t(bytes[i]) << 16 | (i + 1 < bytes.size() ? uint32_t(bytes[i + 1]) << 8 : 0) |
                           (i + 2 < bytes.size() ? uint32_t(bytes[i + 2]) : 0);
        out += digits[(n >> 18) & 63];
        out += digits[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[n & 63] : '=';
    }
    return out;
}

// Positions first, then indices: the offsets in gltfJson depend on this order and on both taking 4
// bytes a value.
Bytes gltfBuffer(const std::vector<float>& positions, const std::vector<uint32_t>& indices) {
    Bytes out;
    for (float v : positions) putF32(out, v);
    for (uint32_t i : indices) putU32(out, i);
    return out;
}

// Positions must already be in the file's axes. The nodes and scenes are whole JSON members,
// spliced in without a trailing comma. Without embedBuffer the buffer gets no uri: its bytes then
// come from the GLB's binary chunk, or the caller adds a uri.
std::string gltfJson(const std::vector<float>& positions, const std::vector<uint32_t>& indices,
                     const std::string& nodes, const std::string& scenes, bool embedBuffer) {
    const Bytes buffer = gltfBuffer(positions, indices);
    // For one triangle, 9 floats take 36 bytes and 3 indices 12, so the index view starts at byte
    // 36 of 48.
    const size_t positionBytes = positions.size() * 4, indexBytes = indices.size() * 4;
    // glTF requires the bounds of the positions; i % 3 picks the axis, and the infinities give way
    // to the first value on each.
    float low[3] = {INFINITY, INFINITY, INFINITY}, high[3] = {-INFINITY, -INFINITY, -INFINITY};
    for (size_t i = 0; i < positions.size(); ++i) {
        low[i % 3] = std::fmin(low[i % 3], positions[i]);
        high[i % 3] = std::fmax(high[i % 3], positions[i]);
    }
    auto vec3 = [](const float* v) { return "[" + number(v[0]) + ", " + number(v[1]) + ", " + number(v[2]) + "]"; };
    std::string uri = embedBuffer ? R"("uri": "data:application/octet-stream;base64,)" + base64(buffer) + "\", " : "";
    // Entries refer to one another by their place in each list: accessor 0 and view 0 are the
    // positions, 1 and 1 the indices. The position count is in vertices, not floats.
    return R"({"asset": {"version": "2.0", "generator": "the import tests"}, "scene": 0, )" + nodes + ", " + scenes +
           R"(, "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1, "mode": 4}]}], )"
           R"("buffers": [{)" + uri + R"("byteLength": )" + std::to_string(buffer.size()) + R"(}], )"
           R"("bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": )" + std::to_string(positionBytes) +
           R"(, "target": 34962}, {"buffer": 0, "byteOffset": )" + std::to_string(positionBytes) +
           R"(, "byteLength": )" + std::to_string(indexBytes) + R"(, "target": 34963}], )"
           R"("accessors": [{"bufferView": 0, "componentType": 5126, "count": )" +
           std::to_string(positions.size() / 3) + R"(, "type": "VEC3", "min": )" + vec3(low) + R"(, "max": )" +
           vec3(high) + R"(}, {"bufferView": 1, "componentType": 5125, "count": )" + std::to_string(indices.size()) +
           R"(, "type": "SCALAR"}]})";
}

Bytes glbFile(const std::string& json, const Bytes& binary) {
    // GLB chunks must be multiples of 4 bytes long. Spaces keep the JSON valid, while the binary
    // chunk is filled with zeros; the byteLength inside the JSON stays that of the unpadded
    // buffer.
    std::string j = json;
    while (j.size() % 4) j += ' ';
    Bytes bin = binary;
    while (bin.size() % 4) bin.push_back(0);
    Bytes out = text("glTF");
    putU32(out, 2);
    // The total covers the 12-byte header and 8 bytes ahead of each chunk: a JSON of 64 and a
    // buffer of 48 give 140.
    putU32(out, uint32_t(12 + 8 + j.size() + 8 + bin.size()));
    putU32(out, uint32_t(j.size()));
    putU32(out, 0x4E4F534A);  // "JSON"
    out.insert(out.end(), j.begin(), j.end());
    putU32(out, uint32_t(bin.size()));
    putU32(out, 0x004E4942);  // "BIN\0"
    out.insert(out.end(), bin.begin(), bin.end());
    return out;
}

Bytes writeModel(Format format, const io::TriangleMesh& m) {
    switch (format) {
        case Format::Obj: return obj(m);
        case Format::PlyAscii: return plyAscii(m);
        case Format::PlyBinary: return plyBinary(m);
        case Format::StlAscii: return stlAscii(m);
        case Format::StlBinary: return stlBinary(m);
        case Format::Off: return off(m);
        case Format::Gltf: return text(gltfJson(fileAxes(m, true), m.indices, OneNode, OneScene));
        case Format::Glb: {
            // The JSON and the binary chunk must be made from the same turned positions, or the
            // bounds would not match the data.
            const std::vector<float> p = fileAxes(m, true);
            return glbFile(gltfJson(p, m.indices, OneNode, OneScene, false), gltfBuffer(p, m.indices));
        }
    }
    // Reached only by a value outside the enumerators listed above; the result is then empty.
    return {};
}

}  // namespace vedrik::test
