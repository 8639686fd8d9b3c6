/*
 * Builds and parses the importer's mesh stream. The writers append to a byte vector, and readWire
 * consumes the same layout in the same order from a source: magic and kind, then a message or the
 * counts and arrays, then one probe for the end of the stream. A malformed stream comes back as a
 * WireResult with its text. The overload for bytes in memory wraps them in a source, so both take
 * the same path through the checks.
 */
#include "import/triangle_wire.h"

#include <cmath>
#include <cstring>
#include <new>

namespace vedrik::io {

namespace {

void putU32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t getU32(const uint8_t* p) {
    // Each byte is widened before its shift: as a promoted int, 0x80 << 24 would not fit. Bytes 01
    // 02 00 00 give 0x0201, or 513.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// The kind stays at its default, WireMeshKind, even when the stream announced an error, so test
// ok() or broken before the kind.
WireResult broken(std::string why) {
    WireResult r;
    r.error = std::move(why);
    r.broken = true;
    return r;
}

// Reads exactly n bytes, or says how the stream fell short.
bool pull(const WireSource& source, uint8_t* into, size_t n) {
    size_t done = 0;
    while (done < n) {
        // A source may return less than was asked, hence the loop. With n = 0 it succeeds without
        // calling the source.
        const size_t got = source(into + done, n - done);
        if (got == 0) return false;
        done += got;
    }
    return true;
}

WireResult shortStream(const char* what) {
    WireResult r = broken(std::string("the importer's answer ends early, in ") + what);
    r.truncated = true;
    return r;
}

// Reads n elements into `into`, a block at a time.
template <typename T>
bool pullArray(const WireSource& source, std::vector<T>& into, size_t n) {
    // Counted in elements: 100000 floats arrive as 65536 and then 34464. The vector must come in
    // empty, as its size serves as the progress count.
    constexpr size_t Block = size_t(1) << 16;
    while (into.size() < n) {
        const size_t at = into.size(), take = n - at < Block ? n - at : Block;
        into.resize(at + take);
        // The bytes land in the elements as they are, so unlike getU32 this relies on a
        // little-endian host.
        if (!pull(source, reinterpret_cast<uint8_t*>(into.data() + at), take * sizeof(T))) return false;
    }
    return true;
}

}  // namespace

Bytes wireMeshHeader(const TriangleMesh& mesh) {
    Bytes out(WireMagic, WireMagic + sizeof WireMagic);
    // The header comes to 20 bytes: the magic, the kind and two counts.
    putU32(out, WireMeshKind);
    putU32(out, uint32_t(mesh.vertexCount()));
    putU32(out, uint32_t(mesh.faceCount()));
    return out;
}

Bytes wireMesh(const TriangleMesh& mesh) {
    Bytes out = wireMeshHeader(mesh);
    const size_t at = out.size();
    // Whole vectors are copied while the header counts complete triples, so both lengths must be
    // multiples of 3 or the stream disagrees with its counts.
    const size_t positions = mesh.positions.size() * sizeof(float), indices = mesh.indices.size() * sizeof(uint32_t);
    out.resize(at + positions + indices);
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (positions) std::memcpy(out.data() + at, mesh.positions.data(), positions);
    if (indices) std::memcpy(out.data() + at + positions, mesh.indices.data(), indices);
    return out;
}

Bytes wireError(uint32_t kind, const std::string& message) {
    // Cut by bytes to the longest text readWire accepts, so a multi-byte character at the end can
    // be split.
    const std::string text = message.substr(0, WireMaxMessage);
    Bytes out(WireMagic, WireMagic + sizeof WireMagic);
    putU32(out, kind);
    putU32(out, uint32_t(text.size()));
    out.insert(out.end(), text.begin(), text.end());
    return out;
}

WireResult readWire(const WireSource& source) {
    uint8_t head[12];
    if (!pull(source, head, sizeof head)) return shortStream("its header");
    if (std::memcmp(head, WireMagic, sizeof WireMagic) != 0) return broken("the importer's answer is not a mesh stream");
    const uint32_t kind = getU32(head + 8);

    if (kind == WireErrorKind || kind == WireNoReaderKind) {
        uint8_t lengthBytes[4];
        if (!pull(source, lengthBytes, 4)) return shortStream("its message");
        const uint32_t length = getU32(lengthBytes);
        if (length > WireMaxMessage) return broken("the importer's message is longer than it may be");
        std::string text(length, '\0');
        if (!pull(source, reinterpret_cast<uint8_t*>(text.data()), length)) return shortStream("its message");
        uint8_t extra;
        // A source that gives up also returns 0, and that counts as the end here.
        if (source(&extra, 1) != 0) return broken("the importer's answer goes on after its end");
        // One line: anything that is not printable becomes a space.
        for (char& c : text)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
        while (!text.empty() && text.back() == ' ') text.pop_back();
        WireResult r;
        r.kind = kind;
        // The text must not stay empty: ok() looks only at the error, so a blank message would
        // pass for a mesh.
        r.error = text.empty() ? std::string("the importer failed without saying why") : text;
        return r;
    }
    if (kind != WireMeshKind) return broken("the importer's answer is of an unknown kind");

    uint8_t counts[8];
    if (!pull(source, counts, sizeof counts)) return shortStream("its counts");
    const uint64_t vertices = getU32(counts), faces = getU32(counts + 4);
    if (faces > ImportFaceCeiling)
        return broken("the model has " + std::to_string(faces) + " faces, more than the limit of " +
                      ImportFaceCeilingText);
    // Three 4-byte values per vertex and per face, summed in 64 bits because 12 times a 32-bit
    // count can pass 32 bits. This is also what bounds the vertex count: beside 10 million faces,
    // 120,000,000 bytes, it leaves room for 79,478,485 vertices.
    const uint64_t bytes = 12 * vertices + 12 * faces;
    if (bytes > ImportByteCeiling)
        return broken("the model's " + std::to_string(vertices) + " vertices and " + std::to_string(faces) +
                      " faces take more than the limit of " + ImportByteCeilingText);

    // The arrays grow with what arrives, so counts the stream does not back
    // cost no memory.
    WireResult r;
    try {
        if (!pullArray(source, r.mesh.positions, size_t(3 * vertices))) return shortStream("its vertices");
        if (!pullArray(source, r.mesh.indices, size_t(3 * faces))) return shortStream("its faces");
    } catch (const std::bad_alloc&) {
        // broken() starts a fresh result, so the partly filled mesh is dropped, as in the refusals
        // below.
        return broken("not enough memory for the model's " + std::to_string(bytes) + " bytes");
    }
    uint8_t extra;
    if (source(&extra, 1) != 0) return broken("the importer's answer goes on after its end");

    for (size_t i = 0; i < r.mesh.positions.size(); ++i)
        if (!std::isfinite(r.mesh.positions[i]))
            return broken("vertex " + std::to_string(i / 3) + " has a coordinate that is not a finite number");
    // An index equal to the vertex count is already out of range, and with no vertices the first
    // face is refused. Index entry 7 belongs to face 2.
    for (size_t i = 0; i < r.mesh.indices.size(); ++i)
        if (r.mesh.indices[i] >= vertices)
            return broken("face " + std::to_string(i / 3) + " names vertex " + std::to_string(r.mesh.indices[i]) +
                          ", but the model has only " + std::to_string(vertices) + " vertices");
    return r;
}

WireResult readWire(const uint8_t* data, size_t size) {
    size_t at = 0;
    return readWire([&](uint8_t* into, size_t n) {
        // Once at reaches size this yields 0, the end of the stream; the subtraction cannot wrap
        // because at never passes size.
        const size_t got = n < size - at ? n : size - at;
        if (got) std::memcpy(into, data + at, got);
        at += got;
        return got;
    });
}

}  // namespace vedrik::io
