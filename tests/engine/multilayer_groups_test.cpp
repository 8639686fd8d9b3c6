// The span routines of modes 4, 6, 7 and 8 against pixels worked out here from
// the rules of each mode, one pixel at a time and straight from the maps (the
// height map itself, not the engine's slope table): whatever a span's start
// within a group of four, its width, its clipping at either frame edge and
// which of its pixels pass the depth test (a stored depth equal to the
// pixel's keeps the old pixel), every pixel must get its own colour and
// depth, and nothing outside the span may change.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "multilayer/bump.h"
#include "multilayer/bump_texture.h"
#include "multilayer/double_texture.h"
#include "multilayer/gouraud_texture.h"
#include "pipeline/surfaces.h"
#include "support/flavoured_test.h"
#include "support/height_slopes_of.h"

using namespace vedrik;
using namespace vedrik::VEDRIK_FLAVOUR;

namespace {

constexpr uint32_t Untouched = 0xDEADBEEFu;
constexpr uint32_t UntouchedDepth = 0x12345678u;

// Every quantity a span of one of the four modes takes at one end, 24.8.
struct End {
    int32_t u, v, ex, ey, depth, blue, green, red;
};

// The reference rules, pixel by pixel.
int32_t truncatedStep(int32_t l, int32_t r, int32_t w) { return (r - l) / w; }
int32_t roundedStep(int32_t l, int32_t r, int32_t w) { return int32_t(std::nearbyint(float(r - l) / float(w))); }

uint32_t modulateRef(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int k = 0; k < 32; k += 8) out |= ((((a >> k) & 255u) * ((b >> k) & 255u)) >> 8) << k;
    return out;
}

uint32_t texelIndex(int32_t u, int32_t v) { return ((uint32_t(v) >> 8) * 512u + (uint32_t(u) >> 8)) % 262144u; }

// The light of one bump-mapped pixel: the four neighbours of the height byte
// at (u, v), column EY + dh, row EX + dv; -1 outside the light map.
int64_t bumpIndexRef(const std::vector<uint8_t>& h, int32_t u, int32_t v, int32_t ex, int32_t ey) {
    const uint32_t i = texelIndex(u, v);
    const int dh = int(h[(i + 262144u - 1) % 262144u]) - int(h[(i + 1) % 262144u]);
    const int dv = int(h[(i + 262144u - 512) % 262144u]) - int(h[(i + 512) % 262144u]);
    const int64_t column = int64_t(uint32_t(ey) >> 8) + dh, row = int64_t(uint32_t(ex) >> 8) + dv;
    if (column < 0 || column > 511 || row < 0 || row > 511) return -1;
    return row * 512 + column;
}

int32_t fix(int value) { return value * 256; }

struct Pixel {
    uint32_t colour, depth;
};
Pixel get(int x, int y) { return {engine.surfaces.frame[y * FrameWidth + x], engine.surfaces.depth[y * FrameWidth + x]}; }
void put(int x, int y, uint32_t colour, uint32_t depth) {
    engine.surfaces.frame[y * FrameWidth + x] = colour;
    engine.surfaces.depth[y * FrameWidth + x] = depth;
}

enum class Mode { Bump = 4, GouraudTexture = 6, DoubleTexture = 7, BumpTexture = 8 };

struct GroupsFixture : ::testing::Test {
    std::vector<uint32_t> light = std::vector<uint32_t>(MapTexels);
    std::vector<uint32_t> texture = std::vector<uint32_t>(MapTexels);
    std::vector<uint8_t> heights = std::vector<uint8_t>(MapTexels);
    std::vector<uint32_t> slopes;
    void SetUp() override {
        // Texels that differ from their neighbours in every byte; steep
        // heights, so that shifted light positions leave the map near its edges.
        for (uint32_t i = 0; i < MapTexels; ++i) {
            light[i] = 0x01000000u | (i * 2654435761u >> 8);
            texture[i] = (i * 40503u + 0x5A5A5A5Au) ^ (i << 13);
            uint32_t h = i * 0x9E3779B1u;
            h ^= h >> 15, h *= 0x85EBCA77u, h ^= h >> 13;
            heights[i] = uint8_t(h >> 24);
        }
        slopes = test::slopesOf(heights);
    }

    // The value of quantity q at pixel i of the clipped span: left + (i +
    // skipped) * step.
    static int32_t at(int32_t left, int32_t step, int32_t n) { return left + n * step; }

    // The pixel the rules give at span pixel n (counted from the unclipped
    // left end), or nothing when it fails the depth test against `stored`.
    struct Expected {
        bool drawn;
        uint32_t colour;
        int32_t depth;
    };
    Expected expected(Mode m, const End& l, const End& r, int32_t w, int32_t n, int32_t stored) const {
        const bool rounded = m == Mode::BumpTexture;
        const bool mapRounded = m != Mode::GouraudTexture;
        auto step = [&](int32_t a, int32_t b, bool round) { return round ? roundedStep(a, b, w) : truncatedStep(a, b, w); };
        const int32_t z = at(l.depth, step(l.depth, r.depth, rounded), n);
        if (!(z < stored)) return {false, 0, 0};
        const int32_t u = at(l.u, step(l.u, r.u, mapRounded), n), v = at(l.v, step(l.v, r.v, mapRounded), n);
        switch (m) {
            case Mode::GouraudTexture: {
                const uint32_t t = texture[texelIndex(u, v)];
                const uint32_t b = uint32_t(at(l.blue, step(l.blue, r.blue, false), n)) >> 8;
                const uint32_t g = uint32_t(at(l.green, step(l.green, r.green, false), n)) >> 8;
                const uint32_t rd = uint32_t(at(l.red, step(l.red, r.red, false), n)) >> 8;
                return {true, ((t & 255) * b >> 8) | (((t >> 8) & 255) * g >> 8) << 8 | (((t >> 16) & 255) * rd >> 8) << 16, z};
            }
            default: break;
        }
        const int32_t ex = at(l.ex, step(l.ex, r.ex, true), n), ey = at(l.ey, step(l.ey, r.ey, true), n);
        if (m == Mode::DoubleTexture) return {true, modulateRef(texture[texelIndex(u, v)], light[texelIndex(ex, ey)]), z};
        const int64_t e = bumpIndexRef(heights, u, v, ex, ey);
        if (m == Mode::Bump) return {true, e < 0 ? 0u : light[size_t(e)], z};
        return {true, e < 0 ? 0u : modulateRef(light[size_t(e)], texture[texelIndex(u, v)]), z};
    }

    void fill(Mode m, int y, int xA, int xB, const End& a, const End& b, SpanPath path) const {
        const RasterTarget t = wholeFrameTarget();
        switch (m) {
            case Mode::Bump:
                fillBumpSpan(t, y, xA, xB, {a.u, a.v, a.ex, a.ey, a.depth}, {b.u, b.v, b.ex, b.ey, b.depth}, light.data(),
                             slopes.data(), path);
                break;
            case Mode::GouraudTexture:
                fillGouraudTextureSpan(t, y, xA, xB, {a.red, a.green, a.blue, a.v, a.u, a.depth},
                                       {b.red, b.green, b.blue, b.v, b.u, b.depth}, texture.data(), path);
                break;
            case Mode::DoubleTexture:
                fillDoubleTextureSpan(t, y, xA, xB, {a.u, a.v, a.ex, a.ey, a.depth}, {b.u, b.v, b.ex, b.ey, b.depth},
                                      light.data(), texture.data(), path);
                break;
            case Mode::BumpTexture:
                fillBumpTextureSpan(t, y, xA, xB, {a.u, a.v, a.ex, a.ey, a.depth, a.u, a.v},
                                    {b.u, b.v, b.ex, b.ey, b.depth, b.u, b.v}, light.data(), slopes.data(),
                                    texture.data(), path);
                break;
        }
    }
};

using FLAVOURED(MultilayerGroups) = GroupsFixture;

const char* name(Mode m) {
    switch (m) {
        case Mode::Bump: return "mode 4";
        case Mode::GouraudTexture: return "mode 6";
        case Mode::DoubleTexture: return "mode 7";
        case Mode::BumpTexture: return "mode 8";
    }
    return "?";
}

}  // namespace

TEST_F(FLAVOURED(MultilayerGroups), EveryPixelOfEverySpanAsTheRulesGiveIt) {
    struct Placement {
        int y, left, width;  // unclipped ends: left .. left + width
    };
    std::vector<Placement> spans;
    // Every start within a group, widths across one to three groups and more.
    for (int left = 96; left < 104; ++left)
        for (int w : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 16, 17, 31})
            spans.push_back({300, left, w});
    // Clipped at the left edge, ending at or past the right edge, on the first
    // and the last row (whose groups past column 1199 would leave the surfaces).
    for (int y : {0, 674})
        for (int w : {1, 3, 4, 5, 9, 14}) {
            spans.push_back({y, -w / 2 - 1, w + 3});
            spans.push_back({y, FrameWidth - w, w});
            spans.push_back({y, FrameWidth - w, w + 5});
        }
    const Mode modes[] = {Mode::Bump, Mode::GouraudTexture, Mode::DoubleTexture, Mode::BumpTexture};
    for (const Mode m : modes) {
        for (const SpanPath path : {SpanPath::Groups, SpanPath::Single}) {
            for (size_t k = 0; k < spans.size(); ++k) {
                const Placement& p = spans[k];
                // The span's ends, depths rising to the right. Every other
                // span: light positions that run off the map's top left and
                // past its bottom right; the others stay a few texels before
                // its first row and column (negative ex and ey), where the
                // slopes can carry them back into the map or not.
                const bool offTheTop = k % 2;
                const End l{fix(150), fix(200), offTheTop ? fix(-4) : fix(-1), offTheTop ? fix(20) : fix(505),
                            fix(40) + 7, fix(250), fix(3), fix(128)};
                const End r{l.u + 300 * p.width, l.v + 77 * p.width, l.ex + (offTheTop ? 60 : 1290) * p.width,
                            l.ey - (offTheTop ? 50 : 911) * p.width, l.depth + 10 * p.width + 3, fix(0), fix(255), fix(129)};
                const int y = p.y;
                const int rows[] = {y - 1, y, y + 1};
                for (int row : rows) {
                    if (row < 0 || row >= FrameHeight) continue;
                    for (int x = 0; x < FrameWidth; ++x) put(x, row, Untouched, UntouchedDepth);
                }
                // Stored depths across the span: some nearer, some exactly the
                // pixel's own (equal depths keep the old pixel), the rest far.
                std::vector<int32_t> stored(size_t(p.width));
                for (int n = 0; n < p.width; ++n) {
                    const int x = p.left + n;
                    // Pixels 4 to 7 of a long span all fail: a group with no lane passing.
                    const int kind = p.width >= 12 && n >= 4 && n < 8 ? 1 + 2 * (n % 2) : (n * 7 + p.left + 5) % 5;
                    const Expected far = expected(m, l, r, p.width, n, INT32_MAX);
                    stored[size_t(n)] = kind == 1 ? 0 : kind == 3 ? far.depth : int32_t(DepthClearInt);
                    if (x >= 0 && x < FrameWidth) engine.surfaces.depth[y * FrameWidth + x] = uint32_t(stored[size_t(n)]);
                }
                // Ends handed over right first on odd widths: the span swaps them.
                if (p.width % 2)
                    fill(m, y, p.left + p.width, p.left, r, l, path);
                else
                    fill(m, y, p.left, p.left + p.width, l, r, path);
                for (int row : rows) {
                    if (row < 0 || row >= FrameHeight) continue;
                    for (int x = 0; x < FrameWidth; ++x) {
                        const int n = x - p.left;
                        const bool inSpan = row == y && n >= 0 && n < p.width;
                        const auto where = [&] {
                            return std::string(name(m)) + (path == SpanPath::Groups ? " groups" : " single") + " row " +
                                   std::to_string(y) + " left " + std::to_string(p.left) + " width " +
                                   std::to_string(p.width) + " at x " + std::to_string(x) + " row " + std::to_string(row);
                        };
                        const Pixel got = get(x, row);
                        const Expected want = inSpan ? expected(m, l, r, p.width, n, stored[size_t(n)]) : Expected{false, 0, 0};
                        if (!want.drawn) {
                            ASSERT_EQ(got.colour, Untouched) << where();
                            ASSERT_EQ(got.depth, inSpan ? uint32_t(stored[size_t(n)]) : UntouchedDepth) << where();
                            continue;
                        }
                        ASSERT_EQ(got.colour, want.colour) << where();
                        ASSERT_EQ(int32_t(got.depth), want.depth) << where();
                    }
                }
            }
        }
    }
}
