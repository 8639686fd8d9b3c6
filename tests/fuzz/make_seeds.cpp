// Writes the fuzzer's seed files: small, well-formed 3DS files that between
// them hold every chunk the extraction looks at and the usual ones it skips,
// so mutations start from real structure.
//   vedrik-fuzz-seeds <folder>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& b, uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); }
void put32(Bytes& b, uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); }
void putFloat(Bytes& b, float f) { uint32_t u; std::memcpy(&u, &f, 4); put32(b, u); }

// A chunk: id, length including the 6-byte header, then its content.
Bytes chunk(uint16_t id, const Bytes& content) {
    Bytes b;
    put16(b, id);
    put32(b, uint32_t(content.size() + 6));
    b.insert(b.end(), content.begin(), content.end());
    return b;
}
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes b;
    for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
}

struct V { float x, y, z; };
struct F { uint16_t a, b, c; };

Bytes vertexList(const std::vector<V>& vs) {
    Bytes b;
    put16(b, uint16_t(vs.size()));
    for (const V& v : vs) { putFloat(b, v.x); putFloat(b, v.y); putFloat(b, v.z); }
    return chunk(0x4110, b);
}
Bytes faceList(const std::vector<F>& fs, const Bytes& subChunks = {}) {
    Bytes b;
    put16(b, uint16_t(fs.size()));
    for (const F& f : fs) { put16(b, f.a); put16(b, f.b); put16(b, f.c); put16(b, 7); }
    b.insert(b.end(), subChunks.begin(), subChunks.end());
    return chunk(0x4120, b);
}
Bytes name(const char* n) { return Bytes(n, n + std::strlen(n) + 1); }
Bytes object(const char* n, const Bytes& body) { return chunk(0x4000, cat({name(n), body})); }
Bytes mesh(const Bytes& body) { return chunk(0x4100, body); }
Bytes file(const Bytes& body) { return chunk(0x4D4D, body); }
Bytes version() { Bytes b; put32(b, 3); return chunk(0x0002, b); }

const std::vector<V> cubeVertices = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                     {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
const std::vector<F> cubeFaces = {{0, 2, 1}, {0, 3, 2}, {4, 5, 6}, {4, 6, 7}, {0, 1, 5}, {0, 5, 4},
                                  {2, 3, 7}, {2, 7, 6}, {1, 2, 6}, {1, 6, 5}, {0, 4, 7}, {0, 7, 3}};

bool write(const std::string& dir, const char* fileName, const Bytes& b) {
    std::string path = dir + "/" + fileName;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) { std::perror(path.c_str()); return false; }
    bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) { std::fprintf(stderr, "usage: vedrik-fuzz-seeds <folder>\n"); return 2; }
    const std::string dir = argv[1];

    Bytes triangle = vertexList({{1, 2, 3}, {4, 5, 6}, {7, 9, 8}});
    Bytes smoothing = chunk(0x4150, Bytes{1, 0, 0, 0});
    Bytes materialGroup = chunk(0x4130, cat({name("red"), Bytes{1, 0, 0, 0}}));
    Bytes mapping = chunk(0x4140, cat({Bytes{3, 0}, Bytes(24, 0)}));
    Bytes camera = chunk(0x4700, Bytes(32, 0));
    Bytes material = chunk(0xAFFF, chunk(0xA000, name("red")));
    Bytes keyframer = chunk(0xB000, chunk(0xB00A, Bytes(8, 0)));

    struct Seed { const char* name; Bytes bytes; };
    const Seed seeds[] = {
        {"triangle.3ds", file(chunk(0x3D3D, object("tri", mesh(cat({triangle, faceList({{0, 1, 2}})})))))},
        {"cube-with-extras.3ds",
         file(cat({version(),
                   chunk(0x3D3D, cat({material,
                                      object("cube", mesh(cat({vertexList(cubeVertices), mapping,
                                                               faceList(cubeFaces, cat({materialGroup, smoothing}))}))),
                                      material})),
                   keyframer}))},
        {"two-objects-and-camera.3ds",
         file(chunk(0x3D3D, cat({object("a", mesh(cat({triangle, faceList({{0, 1, 2}})}))),
                                 object("cam", camera),
                                 object("b", mesh(cat({vertexList(cubeVertices), faceList(cubeFaces)})))})))},
        {"empty-editor.3ds", file(cat({version(), chunk(0x3D3D, material)}))},
    };
    for (const Seed& s : seeds) {
        if (!write(dir, s.name, s.bytes)) return 1;
    }
    return 0;
}
