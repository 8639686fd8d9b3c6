#pragma once
// A flavoured fixture for tests that draw whole frames of a scene of their
// own through renderFrame, mode table and face steps included: a few faces
// and maps chosen so that every expected pixel can be worked out by hand.
//
// The frame is frame 0 of a file model (no rotation) at projection scale 1,
// so a corner given at column x, row y and depth d projects to exactly those;
// its normal is the one whose EnvCoord is the corner's (ex, ey). Every face
// has three vertices of its own. Each map is filled with a background of its
// own and then with the scene's texels, and the per-frame arrays with stale
// values, so a frame that misses a pass it needs shows. Everything the
// fixture changes is put back after each test.
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

#include "core/engine_state.h"
#include "core/surface_layout.h"
#include "flavour.h"
#include "lighting/maps_changed.h"
#include "pipeline/drawn_region.h"
#include "pipeline/render_frame.h"
#include "support/flavoured_test.h"

namespace vedrik::VEDRIK_FLAVOUR {

struct SceneCorner {
    int x, y, depth;
    int ex, ey;  // EnvCoord of the corner's normal
    int u, v;    // TexCoord
};

struct SceneFace {
    SceneCorner a, b, c;
};

// A face whose three corners share depth, EnvCoord and TexCoord: corners
// (x, y), (x + w, y), (x, y + h), in that order.
inline SceneFace evenFace(int x, int y, int w, int h, int depth, int ex, int ey, int u, int v) {
    return SceneFace{{x, y, depth, ex, ey, u, v}, {x + w, y, depth, ex, ey, u, v}, {x, y + h, depth, ex, ey, u, v}};
}

enum class SceneMap { Shading, Environment, Stripes, Height };

// One texel (or height byte) of a map, by column and row.
struct SceneTexel {
    SceneMap map;
    int column, row;
    uint32_t value;
};

// Backgrounds of the maps: no test expects them, so a pixel from a texel the
// scene did not set shows as wrong.
inline constexpr uint32_t ShadingBackground = 0x0A0A0A0Au;
inline constexpr uint32_t EnvironmentBackground = 0x0B0B0B0Bu;
inline constexpr uint32_t StripesBackground = 0x0C0C0C0Cu;
inline constexpr uint8_t HeightBackground = 0;  // flat

// A corner at EX 100, EY 300, u 37, v 401 finds its own texel in each map
// where each mode addresses it, and a decoy where the two coordinates of the
// pair would address it exchanged: in the environment map at column EX, row
// EY (modes 3, 7, 11) and at column EY, row EX (modes 4 and 8), in the
// stripes at column u, row v, and in the shading map at column EX, row EY
// (modes 2, 6, 9) and column EY, row EX (the face colour of modes 1 and 10).
inline const std::vector<SceneTexel> AddressedTexels = {
    {SceneMap::Environment, 100, 300, 0x40806010u},
    {SceneMap::Environment, 300, 100, 0x10204080u},
    {SceneMap::Stripes, 37, 401, 0x80FF40F0u},
    {SceneMap::Stripes, 401, 37, 0x01020304u},
    {SceneMap::Shading, 100, 300, 0x11C86432u},  // red 200, green 100, blue 50
    {SceneMap::Shading, 300, 100, 0x22306090u},
};

class ModeScene : public ::testing::Test {
protected:
    void SetUp() override {
        savedView_ = engine.view;
        savedMesh_ = std::make_unique<MeshStore>();
        std::memcpy(savedMesh_.get(), &engine.mesh, sizeof(MeshStore));
        savedMaps_.assign(engine.maps.shading, engine.maps.shading + MapTexels);
        savedMaps_.insert(savedMaps_.end(), engine.maps.environment.begin(), engine.maps.environment.end());
        savedMaps_.insert(savedMaps_.end(), engine.maps.stripes.begin(), engine.maps.stripes.end());
        savedHeights_.assign(engine.maps.height, engine.maps.height + MapTexels);
        savedPasses_ = std::make_unique<FramePasses>();
        std::memcpy(savedPasses_.get(), &engine.passes, sizeof(FramePasses));
        // Whatever earlier tests wrote, the first frame clears it all.
        forgetDrawnRegion();
    }

    void TearDown() override {
        engine.view = savedView_;
        std::memcpy(&engine.mesh, savedMesh_.get(), sizeof(MeshStore));
        std::memcpy(engine.maps.shading, savedMaps_.data(), MapTexels * sizeof(uint32_t));
        std::memcpy(engine.maps.environment, savedMaps_.data() + MapTexels, MapTexels * sizeof(uint32_t));
        std::memcpy(engine.maps.stripes, savedMaps_.data() + 2 * MapTexels, MapTexels * sizeof(uint32_t));
        std::memcpy(engine.maps.height, savedHeights_.data(), MapTexels);
        markMapsChanged();
        std::memcpy(&engine.passes, savedPasses_.get(), sizeof(FramePasses));
    }

    static void paintMaps(std::span<const SceneTexel> texels) {
        std::fill(engine.maps.shading, engine.maps.shading + MapTexels, ShadingBackground);
        std::fill(engine.maps.environment.begin(), engine.maps.environment.end(), EnvironmentBackground);
        std::fill(engine.maps.stripes.begin(), engine.maps.stripes.end(), StripesBackground);
        std::fill(engine.maps.height, engine.maps.height + MapTexels, HeightBackground);
        for (const SceneTexel& t : texels) {
            const int i = t.row * MapSize + t.column;
            switch (t.map) {
                case SceneMap::Shading: engine.maps.shading[i] = t.value; break;
                case SceneMap::Environment: engine.maps.environment[i] = t.value; break;
                case SceneMap::Stripes: engine.maps.stripes[i] = t.value; break;
                case SceneMap::Height: engine.maps.height[i] = uint8_t(t.value); break;
            }
        }
        markMapsChanged();
    }

    // The normal component whose light-map coordinate is e: (e - 255) / 255,
    // which times 255 plus 255 lies within a few float steps of e.
    static float normalFor(int e) { return float((e - 255) / 255.0); }

    static void buildMesh(std::span<const SceneFace> faces) {
        MeshStore& m = engine.mesh;
        int n = 0;
        for (const SceneFace& f : faces) {
            const uint16_t first = uint16_t(n);
            for (const SceneCorner* c : {&f.a, &f.b, &f.c}) {
                m.vertices[n] = Float3{float(c->x - 600), float(c->y - 337), float(c->depth - 1000)};
                m.vertexNormals[n] = Float3{normalFor(c->ex), normalFor(c->ey), -0.5f};
                m.texCoords[n] = TexCoord{int16_t(c->u), int16_t(c->v)};
                ++n;
            }
            m.faces[first / 3] = Face{first, uint16_t(first + 1), uint16_t(first + 2)};
        }
        m.vertexCount = uint16_t(n);
        m.faceCount = uint16_t(faces.size());
    }

    // One frame of the scene in the mode, through renderFrame.
    static void drawScene(int mode, std::span<const SceneFace> faces, std::span<const SceneTexel> texels) {
        paintMaps(texels);
        buildMesh(faces);
        engine.view = ViewState{};
        engine.view.projectionScale = 1.0f;
        engine.view.renderMode = RenderMode(mode);
        // The per-frame arrays hold nothing a face step could use unless the
        // frame's own passes fill them: EnvCoords (257, 257), which address
        // a background texel, and colours of 1 in every byte.
        std::memset(&engine.passes, 0x01, sizeof engine.passes);
        renderFrame();
    }

    static uint32_t pixel(int x, int y) { return engine.surfaces.frame[y * FrameWidth + x]; }
    static uint32_t depth(int x, int y) { return engine.surfaces.depth[y * FrameWidth + x]; }

private:
    ViewState savedView_;
    std::unique_ptr<MeshStore> savedMesh_;
    std::vector<uint32_t> savedMaps_;
    std::vector<uint8_t> savedHeights_;
    std::unique_ptr<FramePasses> savedPasses_;
};

}  // namespace vedrik::VEDRIK_FLAVOUR
