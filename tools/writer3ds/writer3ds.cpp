/*
 * Builds 3DS files in memory as nested chunks, each a 16-bit id, a 32-bit length and a body, and
 * writes them to disk. There are two ways to build: free functions that return finished chunks as
 * byte vectors, and ChunkWriter, which appends to one buffer and fills in each length when the
 * chunk is closed. writeModel uses the writer to lay out a whole file from MeshData, which
 * splitSquare, cube and torusKnot can supply. Calls to begin and end must pair up, innermost
 * first.
 */
#include "writer3ds.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <stdexcept>

namespace vedrik::writer3ds {

// Low byte first, whatever the byte order of the host: 0x1234 becomes 34 12.
void putU16(Bytes& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void putU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

// Copies the bit pattern instead of converting the value: 1.0f is 0x3F800000 and is stored as 00
// 00 80 3F.
void putF32(Bytes& out, float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putU32(out, bits);
}

// Writes the length as given without comparing it with the body, so a caller can make a chunk
// whose header disagrees with its contents.
Bytes chunkBytesWithLength(uint16_t chunkId, uint32_t length, const Bytes& body) {
    Bytes out;
    putU16(out, chunkId);
    putU32(out, length);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The length counts the header as well, 2 bytes of id and 4 of length, so an empty body gives 6.
Bytes chunkBytes(uint16_t chunkId, const Bytes& body) {
    return chunkBytesWithLength(chunkId, uint32_t(6 + body.size()), body);
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// A negative claimedCount writes the real number of vertices; any other value is written in its
// place while the full list still follows. Eight vertices make a chunk of 6 + 2 + 8 x 12 = 104
// bytes.
Bytes vertexListChunk(const std::vector<std::array<float, 3>>& vertices, int claimedCount) {
    Bytes body;
    putU16(body, uint16_t(claimedCount < 0 ? int(vertices.size()) : claimedCount));
    for (const auto& v : vertices)
        for (float c : v) putF32(body, c);
    return chunkBytes(id::VertexList, body);
}

// Takes claimedCount as vertexListChunk does. Each face is 8 bytes: three vertex indices and a
// flags word, here zero.
Bytes faceListChunk(const std::vector<std::array<uint16_t, 3>>& faces, int claimedCount) {
    Bytes body;
    putU16(body, uint16_t(claimedCount < 0 ? int(faces.size()) : claimedCount));
    for (const auto& f : faces) {
        for (uint16_t i : f) putU16(body, i);
        putU16(body, 0);
    }
    return chunkBytes(id::FaceList, body);
}

// Without the terminator the first bytes of contents follow the name directly, so a reader looking
// for a zero byte runs on into them.
Bytes objectChunk(const std::string& name, const Bytes& contents, bool zeroTerminated) {
    Bytes body(name.begin(), name.end());
    if (zeroTerminated) body.push_back(0);
    body.insert(body.end(), contents.begin(), contents.end());
    return chunkBytes(id::Object, body);
}

// Each level holds all the levels inside it, so the lengths shrink by one header at a time: a
// depth of 3 around 10 bytes gives 28, 22 and 16. A depth of 0 returns inner unchanged.
Bytes nestedChunks(uint16_t chunkId, int depth, const Bytes& inner) {
    // Built from the outside in, so the work stays linear in the depth.
    const size_t total = inner.size() + 6 * size_t(depth);
    Bytes out;
    out.reserve(total);
    for (int level = 0; level < depth; ++level) {
        putU16(out, chunkId);
        putU32(out, uint32_t(total - 6 * size_t(level)));
    }
    out.insert(out.end(), inner.begin(), inner.end());
    return out;
}

// open_ keeps indices into spans_ and not pointers, because spans_ may reallocate as nested chunks
// are added. Spans are therefore listed in the order the chunks start, parents before children.
void ChunkWriter::begin(uint16_t chunkId) {
    open_.push_back(spans_.size());
    spans_.push_back(ChunkSpan{chunkId, data_.size(), data_.size()});
    u16(chunkId);
    u32(0);  // filled in by end()
}

// Closes the innermost open chunk. The length runs from its id to the current end of the data,
// nested chunks included: a chunk started at offset 10 with a 4-byte body ends at 20, and length
// 10 goes into bytes 12 to 15.
void ChunkWriter::end() {
    if (open_.empty()) throw std::logic_error("ChunkWriter::end without an open chunk");
    ChunkSpan& span = spans_[open_.back()];
    open_.pop_back();
    span.end = data_.size();
    const uint32_t length = uint32_t(span.end - span.start);
    for (int i = 0; i < 4; ++i) data_[span.start + 2 + i] = uint8_t(length >> (8 * i));
}

void ChunkWriter::chunk(uint16_t chunkId, const Bytes& body) {
    begin(chunkId);
    raw(body);
    end();
}

// The recorded span ends where the given length says, which may be past the bytes really written.
// An enclosing chunk still gets its length from the real bytes.
void ChunkWriter::chunkWithLength(uint16_t chunkId, uint32_t length, const Bytes& body) {
    spans_.push_back(ChunkSpan{chunkId, data_.size(), data_.size() + length});
    raw(chunkBytesWithLength(chunkId, length, body));
}

void ChunkWriter::u8(uint8_t v) { data_.push_back(v); }
void ChunkWriter::u16(uint16_t v) { putU16(data_, v); }
void ChunkWriter::u32(uint32_t v) { putU32(data_, v); }
void ChunkWriter::f32(float v) { putF32(data_, v); }
void ChunkWriter::raw(const Bytes& b) { data_.insert(data_.end(), b.begin(), b.end()); }

void ChunkWriter::name(const std::string& s, bool zeroTerminated) {
    data_.insert(data_.end(), s.begin(), s.end());
    if (zeroTerminated) data_.push_back(0);
}

namespace {

void writeMaterial(ChunkWriter& w, const std::string& materialName) {
    w.begin(id::Material);
    w.begin(id::MaterialName);
    w.name(materialName);
    w.end();
    w.begin(id::MaterialDiffuse);
    w.chunk(id::ColourBytes, Bytes{200, 60, 60});
    w.end();
    w.end();
}

void writeCamera(ChunkWriter& w) {
    w.begin(id::Object);
    w.name("camera");
    w.begin(id::Camera);
    for (float v : {0.0f, -100.0f, 20.0f, 0.0f, 0.0f, 0.0f, 0.0f, 45.0f}) w.f32(v);  // eye, target, roll, lens
    w.end();
    w.end();
}

// Writes one object with its mesh. Counts and indices are cut to 16 bits, so callers must keep
// vertices and faces at 65535 or fewer.
void writeMesh(ChunkWriter& w, const MeshData& m, const std::string& materialName) {
    w.begin(id::Object);
    w.name(m.name);
    w.begin(id::TriangleMesh);

    w.begin(id::VertexList);
    w.u16(uint16_t(m.vertices.size()));
    for (const auto& v : m.vertices)
        for (float c : v) w.f32(c);
    w.end();

    if (m.mappingCoords) {
        w.begin(id::MappingCoords);
        w.u16(uint16_t(m.vertices.size()));
        for (size_t i = 0; i < m.vertices.size(); ++i) {
            // Made-up coordinates that depend only on the vertex number: vertex 9 gets 2/7 and
            // 4/5.
            w.f32(float(i % 7) / 7.0f);
            w.f32(float(i % 5) / 5.0f);
        }
        w.end();
    }
    if (m.localAxis) {
        w.begin(id::LocalAxis);
        // Three unit axes followed by an origin at zero, which amounts to no transform.
        for (float v : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f}) w.f32(v);
        w.end();
    }

    w.begin(id::FaceList);
    w.u16(uint16_t(m.faces.size()));
    for (const auto& f : m.faces) {
        for (uint16_t i : f) w.u16(i);
        w.u16(0x0007);  // edge visibility flags
    }
    // The material group and smoothing groups are children of the face list, so its end() has to
    // wait until both are written.
    if (m.materialGroup) {
        w.begin(id::MaterialGroup);
        w.name(materialName);
        w.u16(uint16_t(m.faces.size()));
        for (size_t i = 0; i < m.faces.size(); ++i) w.u16(uint16_t(i));
        w.end();
    }
    if (m.smoothingGroups) {
        w.begin(id::SmoothingGroups);
        // One 32-bit mask per face with no count in front; the reader takes the number from the
        // face list. Every face is put in the same group.
        for (size_t i = 0; i < m.faces.size(); ++i) w.u32(1);
        w.end();
    }
    w.end();  // face list

    w.end();  // triangle mesh
    w.end();  // object
}

}  // namespace

// Lays out the whole file, with the editor and keyframer chunks side by side inside the main
// chunk. Each material is written before the mesh that refers to it.
void writeModel(ChunkWriter& w, const std::vector<MeshData>& meshes, const FileOptions& options) {
    w.begin(id::Main);
    if (options.version) {
        w.begin(id::Version);
        w.u32(3);
        w.end();
    }
    w.begin(id::Editor);
    if (options.meshVersion) {
        w.begin(id::MeshVersion);
        w.u32(3);
        w.end();
        w.begin(id::MasterScale);
        w.f32(1.0f);
        w.end();
    }
    for (size_t i = 0; i < meshes.size(); ++i) {
        // The same string goes to the material and to the mesh's group, which is how the two are
        // linked. Without materials a group still names "default", though no such material is
        // written.
        const std::string material = options.materials ? "material" + std::to_string(i) : "default";
        if (options.materials) writeMaterial(w, material);
        if (options.cameraBefore == int(i)) writeCamera(w);
        writeMesh(w, meshes[i], material);
    }
    // cameraBefore is a mesh index: with two meshes, 0 or 1 puts the camera ahead of that mesh and
    // 2 puts it after the last. A value that matches no position writes no camera.
    if (options.cameraBefore == int(meshes.size())) writeCamera(w);
    w.end();  // editor
    if (options.keyframer) {
        w.begin(id::Keyframer);
        w.begin(id::KeyframerHeader);
        w.u16(5);
        w.name("scene");
        w.u32(100);
        w.end();
        w.end();
    }
    w.end();  // main
}

Bytes modelBytes(const std::vector<MeshData>& meshes, const FileOptions& options) {
    ChunkWriter w;
    writeModel(w, meshes, options);
    return w.bytes();
}

MeshData splitSquare() {
    MeshData m;
    m.name = "split square";
    // The file holds (X, Y, Z) = (z, x, y) of the mesh.
    for (float x : {-1.0f, 0.13f, 1.0f})
        for (float y : {-1.0f, 1.0f}) m.vertices.push_back({0.0f, x, y});
    // Vertices come in pairs along x, so half 0 uses 0 to 3 and half 2 uses 2 to 5; vertices 2 and
    // 3 form the shared edge at x = 0.13.
    for (uint16_t half : {0, 2}) {
        const uint16_t a = half, b = uint16_t(half + 1), c = uint16_t(half + 2), d = uint16_t(half + 3);
        for (std::array<uint16_t, 3> f : {std::array<uint16_t, 3>{a, b, c}, {b, d, c}}) {
            m.faces.push_back(f);
            // The same triangle with reversed winding, so the square has a face towards either
            // side: 8 faces in all.
            m.faces.push_back({f[2], f[1], f[0]});
        }
    }
    return m;
}

MeshData cube(const std::string& name) {
    MeshData m;
    m.name = name;
    m.vertices = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                  {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
    // Two triangles per side, wound so that the right-hand rule points out of the cube. Reordering
    // the indices of a face would turn it inwards.
    m.faces = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
               {2, 3, 7}, {2, 7, 6}, {1, 2, 6}, {1, 6, 5}, {0, 4, 7}, {0, 7, 3}};
    return m;
}

MeshData torusKnot(int segments, int sides, int p, int q) {
    // The knot winds p times about the z axis and q times through the hole
    // of a torus of radii 2 and 1; the tube around it has radius 0.4.
    constexpr double pi = std::numbers::pi;
    constexpr double tube = 0.4;
    auto curve = [&](double t) {
        const double r = 2.0 + std::cos(q * t);
        return std::array<double, 3>{r * std::cos(p * t), r * std::sin(p * t), -std::sin(q * t)};
    };
    auto crossD = [](std::array<double, 3> a, std::array<double, 3> b) {
        return std::array<double, 3>{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    };
    // Divides by the length, so the vector must not be zero. For the frame below this means the
    // curve has to move and bend at every sampled point.
    auto unit = [](std::array<double, 3> a) {
        const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        return std::array<double, 3>{a[0] / l, a[1] / l, a[2] / l};
    };

    MeshData m;
    m.name = "knot";
    for (int i = 0; i < segments; ++i) {
        // The step h serves only the finite differences below; i stops short of segments, as t = 2
        // pi would repeat the first ring.
        const double t = 2.0 * pi * i / segments, h = 1e-4;
        const auto c = curve(t), before = curve(t - h), after = curve(t + h);
        std::array<double, 3> tangent, bend;
        for (int k = 0; k < 3; ++k) {
            // Central first and second differences. Their scale factors are left out because only
            // the directions are used.
            tangent[k] = after[k] - before[k];
            bend[k] = after[k] - 2.0 * c[k] + before[k];
        }
        tangent = unit(tangent);
        const auto binormal = unit(crossD(tangent, bend));
        // Already of unit length, being the cross product of two perpendicular unit vectors.
        const auto normal = crossD(binormal, tangent);
        for (int j = 0; j < sides; ++j) {
            const double a = 2.0 * pi * j / sides;
            std::array<float, 3> v;
            for (int k = 0; k < 3; ++k)
                v[k] = float(c[k] + tube * (std::cos(a) * normal[k] + std::sin(a) * binormal[k]));
            m.vertices.push_back(v);
        }
    }
    // Vertices are stored ring by ring, and the remainders join the last ring to the first and
    // close each ring. With 200 x 20, index(199, 20) is 3980 and index(200, 0) is 0. The 16-bit
    // result limits segments x sides to 65536.
    auto index = [&](int i, int j) { return uint16_t((i % segments) * sides + (j % sides)); };
    for (int i = 0; i < segments; ++i) {
        for (int j = 0; j < sides; ++j) {
            // Around the tube first, then along the knot: outward by the right-hand rule.
            m.faces.push_back({index(i, j), index(i, j + 1), index(i + 1, j + 1)});
            m.faces.push_back({index(i, j), index(i + 1, j + 1), index(i + 1, j)});
        }
    }
    return m;
}

bool writeFile(const std::string& path, const Bytes& bytes) {
    // If the file cannot be opened the stream is already in a failed state, the write does nothing
    // and the function returns false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace vedrik::writer3ds
