// The program's reader of the helper's answer, against streams a broken or
// hostile helper could send: each is refused with a reason, nothing is
// allocated for counts past the ceilings, and a good stream reads back whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "import/triangle_wire.h"
#include "import/valid_utf8.h"

using namespace vedrik;
using namespace vedrik::io;

namespace {

// Lowest byte first, whatever the host's byte order: u32(10'000'001) is 0x00989681 and gives 81 96
// 98 00.
Bytes u32(uint32_t v) { return Bytes{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }
// Copies the float's bits unchanged, so NaN and infinity reach the stream as they are; 1.0f is
// 0x3F800000 and gives 00 00 80 3F.
Bytes f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return u32(bits);
}
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
const Bytes Magic(WireMagic, WireMagic + 8);

// The malformed cases cut this mesh's stream at fixed byte offsets (20, 30, 56), so a change to
// the vertex count here means changing those too.
TriangleMesh triangle() {
    TriangleMesh m;
    m.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    m.indices = {0, 1, 2};
    return m;
}

TEST(WireReader, AGoodStreamReadsBackWhole) {
    const TriangleMesh m = triangle();
    const Bytes stream = wireMesh(m);
    // 20 bytes of header (8 of magic, then kind, vertex count and face count at 4 each), 9 floats
    // of 4 bytes, 3 indices of 4 bytes.
    EXPECT_EQ(stream.size(), 20u + 36u + 12u);
    const WireResult r = readWire(stream.data(), stream.size());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.mesh.positions, m.positions);
    EXPECT_EQ(r.mesh.indices, m.indices);

    // A well-formed error stream is an answer, not a broken stream: broken stays false and the
    // text arrives in error.
    const Bytes error = wireError(WireErrorKind, "OBJ: broken face\nline 3");
    const WireResult e = readWire(error.data(), error.size());
    EXPECT_FALSE(e.broken);
    EXPECT_EQ(e.error, "OBJ: broken face line 3");  // one line
    const Bytes none = wireError(WireNoReaderKind, "no reader");
    EXPECT_EQ(readWire(none.data(), none.size()).kind, WireNoReaderKind);
}

TEST(WireReader, MalformedStreamsAreRefusedWithAReason) {
    const Bytes good = wireMesh(triangle());
    struct Case {
        const char* what;
        Bytes stream;
        // Only a part of the expected message; the check below searches for it inside the whole
        // error.
        const char* reason;
    };
    // Each row is right up to the one fault it names, so that no earlier check can answer for it.
    // The infinity follows 20 zero bytes, which makes it float 5, the z of vertex 1 (5 / 3). Index
    // 3 is the first one past three vertices. The rows over a ceiling stop right after their
    // counts or length: a reader that looked for the data first would say "ends early" and fail
    // the row. Bytes(32, 0) is 32 zero bytes, but Bytes{0} is a single one.
    const Case cases[] = {
        {"empty", {}, "ends early, in its header"},
        {"bad magic", cat({Bytes{'V', 'D', 'K', 'M', 'E', 'S', 'H', '2'}, u32(0), u32(0), u32(0)}), "not a mesh stream"},
        {"unknown kind", cat({Magic, u32(7)}), "unknown kind"},
        {"counts cut off", cat({Magic, u32(0), u32(3)}), "ends early, in its counts"},
        {"vertices cut off", Bytes(good.begin(), good.begin() + 30), "ends early, in its vertices"},
        {"faces cut off", Bytes(good.begin(), good.end() - 1), "ends early, in its faces"},
        {"a byte after the end", cat({good, Bytes{0}}), "goes on after its end"},
        {"index out of range", cat({Magic, u32(0), u32(3), u32(1), Bytes(good.begin() + 20, good.begin() + 56), u32(0),
                                    u32(1), u32(3)}),
         "face 0 names vertex 3, but the model has only 3 vertices"},
        {"not a number", cat({Magic, u32(0), u32(3), u32(1), f32(NAN), Bytes(32, 0), u32(0), u32(1), u32(2)}),
         "vertex 0 has a coordinate that is not a finite number"},
        {"infinity", cat({Magic, u32(0), u32(3), u32(1), Bytes(20, 0), f32(-INFINITY), Bytes(12, 0), u32(0), u32(1), u32(2)}),
         "vertex 1 has a coordinate"},
        {"faces over the ceiling", cat({Magic, u32(0), u32(3), u32(10'000'001)}), "more than the limit of 10 million faces"},
        {"bytes over the ceiling", cat({Magic, u32(0), u32(0xFFFFFFFF), u32(1)}), "more than the limit of 1 GiB"},
        {"message too long", cat({Magic, u32(1), u32(WireMaxMessage + 1)}), "longer than it may be"},
        {"message cut off", cat({Magic, u32(1), u32(10), Bytes{'a', 'b'}}), "ends early, in its message"},
    };
    for (const Case& c : cases) {
        // For the empty row data() may be null, with size 0.
        const WireResult r = readWire(c.stream.data(), c.stream.size());
        EXPECT_TRUE(r.broken) << c.what;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
        EXPECT_TRUE(r.mesh.positions.empty() || !r.ok()) << c.what;
    }
    // The counts the ceilings allow.
    const Bytes atCeiling = cat({Magic, u32(0), u32(0), u32(10'000'000)});
    // Exactly 10 million faces pass the ceiling, and zero vertices need no bytes, so the reader
    // gets as far as the absent indices. One face more is refused in the table above.
    EXPECT_NE(readWire(atCeiling.data(), atCeiling.size()).error.find("ends early, in its faces"), std::string::npos);
}

}  // namespace

namespace {

// Each ill-formed part becomes one U+FFFD (the longest start of a sequence
// that could still have been right counts as one part); valid sequences of
// every length stay.
TEST(ValidUtf8, IllFormedPartsBecomeReplacementCharacters) {
    // U+FFFD in UTF-8, three bytes, so the output can be longer than the input.
    const std::string R = "\xEF\xBF\xBD";
    struct Case {
        const char* what;
        std::string in, out;
    };
    // E0 must be followed by A0 to BF, so in E0 80 AF the lead stands alone and each byte is
    // replaced: three marks. E2 82 is a proper start, so with the z after it both bytes share one
    // mark and the z stays. A hex escape takes in every hex digit that follows, so a new row needs
    // a split literal before letters a to f or digits.
    const Case cases[] = {
        {"plain text", "free(): invalid pointer", "free(): invalid pointer"},
        {"two, three and four bytes", "\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80", "\xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80"},
        {"the edges of the ranges", "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF",
         "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF"},
        {"a Latin-1 byte", "token \xA4 here", "token " + R + " here"},
        {"a stray continuation byte", "a\x80z", "a" + R + "z"},
        {"bytes that open nothing", "\xC0\xC1\xF5\xFF", R + R + R + R},
        {"an overlong two-byte form", "\xC0\xAF", R + R},
        {"an overlong three-byte form", "\xE0\x80\xAF", R + R + R},
        {"a surrogate", "\xED\xA0\x80", R + R + R},
        {"past U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
        {"a sequence cut short by a letter", "\xE2\x82z", R + "z"},
        {"a sequence cut short by the end", "ok\xF0\x9F\x98", "ok" + R},
        {"a lead byte at the end", "ok\xC3", "ok" + R},
        {"a lead byte before another sequence", "\xE2\xC3\xA4", R + "\xC3\xA4"},
        {"nothing", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(validUtf8(c.in), c.out) << c.what;
}

}  // namespace
