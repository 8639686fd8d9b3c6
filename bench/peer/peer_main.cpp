// Draws the work of vedrik's triangle modes (1 to 8 and 10) with Mesa's
// OpenGL software rasterizers through OSMesa, so the modes can be compared
// with what a user would otherwise reach for. Each mode's fragment shader does
// the per-pixel work of the mode: the texel fetches of its maps (the bump
// modes' four height neighbours, the shifted light and its range test), and
// the products of its layers. The model is prepared by the engine's own code and
// rotated by its transformObject; projection, depth test and clear match the
// engine's frame. Prints key=value lines that scripts/bench-peers.sh tabulates.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/osmesa.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/render_modes.h"
#include "core/surface_layout.h"
#include "flavours/flavours.h"
#include "flavours/thread_count.h"
#include "import/model_loader.h"
#include "machine_floor.h"
#include "pass_counter.h"

using namespace vedrik;

namespace {

// The values are the engine's own mode numbers, and main relies on that twice: int(variant)
// becomes the shader's MODE, and RenderMode(variant) is written to the view when the engine is
// timed. A value that differed from the engine's would compare two different kinds of work.
enum class Variant : RenderMode {
    Flat = mode::Flat,
    Gouraud = mode::Gouraud,
    Environment = mode::Environment,
    Bump = mode::Bump,
    Texture = mode::Texture,
    GouraudTexture = mode::GouraudTexture,
    DoubleTexture = mode::DoubleTexture,
    BumpTexture = mode::BumpTexture,
    FlatFloatDepth = mode::FlatFloatDepth,
};

struct VariantName {
    const char* name;
    Variant variant;
};
// Parse searches this table for the exact word after --variant. A new entry also needs a case in
// the switch of buildVertices, a branch in the fragment shader unless the plain interpolated
// colour will do, and a word in the usage text, which is written out by hand.
constexpr VariantName VariantNames[] = {
    {"flat", Variant::Flat},         {"gouraud", Variant::Gouraud},
    {"env", Variant::Environment},   {"bump", Variant::Bump},
    {"texture", Variant::Texture},   {"gouraud-texture", Variant::GouraudTexture},
    {"double-texture", Variant::DoubleTexture}, {"bump-texture", Variant::BumpTexture},
    {"flat-float", Variant::FlatFloatDepth},
};

// The initial values are what a run without the matching flag uses. Neither model source is set by
// default, so parse rejects a command line that names none.
struct Options {
    std::string model;
    bool builtIn = false;
    Variant variant = Variant::Gouraud;
    float scale = StartProjectionScale;
    int zoom = 0;  // F3 presses after the scale is set
    int frames = 300;
    // Frames drawn first and left out of the median, in the OpenGL loop and in the engine loop
    // alike; 0 is allowed, and then the first frame drawn is also timed.
    int warmup = 20;
    bool timeVedrik = false;
    int threads = 1;  // vedrik's workers
};

// Code 0 prints to stdout for --help; any other code prints to stderr, which keeps the key=value
// output free of it. As this does not return, parse can call it in the middle of an expression
// without handling a failed result.
[[noreturn]] void usage(int code) {
    std::fprintf(code ? stderr : stdout,
                 "usage: vedrik-peer (--model FILE | --builtin) [--variant VARIANT] [--scale S] [--zoom N]\n"
                 "                   [--frames N] [--warmup N] [--vedrik [--threads N]]\n"
                 "VARIANT: flat (mode 1), gouraud (2), env (3), bump (4), texture (5),\n"
                 "gouraud-texture (6), double-texture (7), bump-texture (8), flat-float (10).\n"
                 "--zoom N presses F3 N times after the scale is set.\n"
                 "Draws the model with OSMesa (driver from GALLIUM_DRIVER, threads from LP_NUM_THREADS)\n"
                 "and prints the median ms per frame over N frames after the warm-up, the samples that\n"
                 "passed the depth test in frame 0 (occlusion query), the pixels covered in frame 0 and\n"
                 "llvmpipe's rasterizer threads (0: it rasterizes on the calling thread).\n"
                 "--vedrik also times the engine's matching mode (best flavour) on the same work, on\n"
                 "--threads N drawing threads (1 to 256, 0 for one per processor; default 1), and\n"
                 "prints its depth-test passes and covered pixels in frame 0, counted in an untimed\n"
                 "pass, and the machine's floor for that many passes on as many threads.\n");
    std::exit(code);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i onto it, so the loop's own ++i then steps past it.
        // The next word is taken whatever it is, even if it looks like another flag.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(2);
            return argv[++i];
        };
        // A number must be the whole argument and finite; anything else is a
        // usage error, not an uncaught exception.
        auto number = [&](double low, double high) -> double {
            const std::string text = value();
            char* end = nullptr;
            errno = 0;
            const double v = std::strtod(text.c_str(), &end);
            // An empty text has to be tested by itself, because strtod then leaves end on the
            // terminator as if all had been read. errno catches values out of double's range, and
            // the negated range test also turns away NaN, which fails both comparisons. Callers
            // that want an integer truncate the result: --zoom 2.9 gives 2.
            if (text.empty() || *end != '\0' || errno != 0 || !(v >= low && v <= high)) usage(2);
            return v;
        };
        if (a == "--model") o.model = value();
        else if (a == "--builtin") o.builtIn = true;
        else if (a == "--scale") o.scale = float(number(1e-6, 1e6));
        else if (a == "--zoom") o.zoom = int(number(0, 40));
        else if (a == "--frames") o.frames = std::max(1, int(number(0, 1e7)));
        else if (a == "--warmup") o.warmup = int(number(0, 1e7));
        else if (a == "--vedrik") o.timeVedrik = true;
        else if (a == "--threads") {
            std::string error;
            if (!parseThreadCount(value().c_str(), o.threads, error)) {
                std::fprintf(stderr, "vedrik-peer: %s\n", error.c_str());
                usage(2);
            }
        }
        else if (a == "--variant") {
            const std::string v = value();
            const auto* found = std::find_if(std::begin(VariantNames), std::end(VariantNames),
                                             [&](const VariantName& n) { return v == n.name; });
            if (found == std::end(VariantNames)) usage(2);
            o.variant = found->variant;
        } else if (a == "--help") usage(0);
        else usage(2);
    }
    // Exactly one of --model and --builtin must be given. With neither, both sides are true; with
    // both, both sides are false; either way they are equal and the usage text is shown. An empty
    // file name counts as no --model.
    if (o.model.empty() == !o.builtIn) usage(2);
    return o;
}

// The EnvCoord of a rotated normal: each product and sum rounded to float.
int envCoord(float n) { return int(std::nearbyint(float(float(n * 255.0f) + 255.0f))); }

// Twelve floats, 48 bytes, uploaded as they lie in memory. The attribute pointers in main hold the
// byte offsets 0, 12, 24 and 32 as plain numbers, so the order here and those offsets must change
// together. The last four floats, mu, mv, ex and ey, reach the shader as one vec4 and must stay
// adjacent.
struct GlVertex {
    float x, y, z;     // column, row and depth as the engine projects them
    float r, g, b;     // colour, 0 to 1
    float u, v;        // texture coordinate, 0 to 1
    float mu, mv;      // TexCoord, in texels
    float ex, ey;      // EnvCoord, in texels
};

// Splits a 0xAARRGGBB texel and ignores the top byte: 0x00FF8000 gives red 1, green 128/255 and
// blue 0. The texture uploads in main split their texels the same way, so vertex colours and
// sampled colours agree.
void setColour(GlVertex& gv, uint32_t texel) {
    gv.r = float((texel >> 16) & 255) / 255.0f;
    gv.g = float((texel >> 8) & 255) / 255.0f;
    gv.b = float(texel & 255) / 255.0f;
}

// The engine's projection of one rotated coordinate: t * s + offset in double,
// rounded to the nearest integer (ties to even); outside 16 bits, -32768.
float projected(float t, float s, double offset) {
    // Ties to even relies on the default rounding mode. With t = 10.25, s = 2 and offset 600 the
    // sum is 620.5, which becomes 620; a sum of 337.5 becomes 338.
    const double r = std::nearbyint(double(t) * double(s) + offset);
    // NaN fails both comparisons, so it also ends as -32768.
    return (r >= -32768.0 && r <= 32767.0) ? float(r) : -32768.0f;
}

// The per-vertex inputs of one frame, as the engine's face loop derives them.
void buildVertices(const EngineApi& e, Variant variant, std::vector<GlVertex>& out) {
    const float s = e.view->projectionScale;
    const MeshStore& m = *e.mesh;
    // Each face gets three vertices of its own, with no index buffer, because a flat face's colour
    // belongs to the face and a vertex shared with a neighbour could not carry both colours. The
    // vector is reused between frames, so after the first one this does not allocate while the
    // face count stays the same.
    out.resize(size_t(m.faceCount) * 3);
    for (int j = 0; j < m.faceCount; ++j) {
        const uint16_t idx[3] = {m.faces[j].a, m.faces[j].b, m.faces[j].c};
        uint32_t faceColour = 0;
        if (variant == Variant::Flat || variant == Variant::FlatFloatDepth) {
            // A flat face takes one colour from the average of its three rotated normals. Sums and
            // averages are kept in double and rounded once at the end, unlike envCoord, which
            // rounds each step to float.
            double sx = 0, sy = 0;
            for (uint16_t i : idx) {
                sx += m.transformedNormals[i].x;
                sy += m.transformedNormals[i].y;
            }
            int a = int(std::nearbyint(sx / 3 * 255 + 255)), b = int(std::nearbyint(sy / 3 * 255 + 255));
            // Here x picks the row and y the column, the reverse of the Gouraud lookup below. An
            // average normal with x = 0 and y = 1 gives a = 255 and b = 510, so index 255 * 512 +
            // 510 = 131070 before the mask; the Gouraud lookup gives 510 * 512 + 255 = 261375 for
            // the same normal.
            faceColour = e.shadingMap[((a << 9) + b) & MapIndexMask];
        }
        for (int k = 0; k < 3; ++k) {
            const uint16_t i = idx[k];
            GlVertex& gv = out[size_t(j) * 3 + k];
            // The offsets put the model's origin at column 600 and row 337, and push depths back
            // by 1000. The vertex shader undoes the column and row scale for a 1200 x 675
            // viewport, so these numbers and the shader's divisors belong together.
            gv.x = projected(m.transformedVertices[i].x, s, 600.0);
            gv.y = projected(m.transformedVertices[i].y, s, 337.0);
            gv.z = projected(m.transformedVertices[i].z, s, 1000.0);
            // A component of -1, 0 or 1 gives 0, 255 or 510, so a unit normal stays inside a
            // 512-wide map.
            const int ex = envCoord(m.transformedNormals[i].x), ey = envCoord(m.transformedNormals[i].y);
            // Every field gets a value whatever the variant, since the whole struct is uploaded
            // and all four attributes are enabled; the switch then replaces those its shader
            // reads.
            gv.u = gv.v = 0;
            gv.r = gv.g = gv.b = 1;
            gv.mu = float(m.texCoords[i].u), gv.mv = float(m.texCoords[i].v);
            gv.ex = float(ex), gv.ey = float(ey);
            switch (variant) {
                case Variant::Flat:
                case Variant::FlatFloatDepth: setColour(gv, faceColour); break;
                case Variant::Gouraud:
                case Variant::GouraudTexture: setColour(gv, e.shadingMap[((ey << 9) + ex) & MapIndexMask]); break;
                case Variant::Environment:
                    // The half texel aims at the texel's centre: ex = 255 gives 255.5 / 512, which
                    // nearest filtering resolves to column 255. Without it the coordinate would
                    // lie on the edge between two texels, where rounding decides.
                    gv.u = (float(ex) + 0.5f) / 512.0f;
                    gv.v = (float(ey) + 0.5f) / 512.0f;
                    break;
                case Variant::Texture:
                    gv.u = (float(m.texCoords[i].u) + 0.5f) / 512.0f;
                    gv.v = (float(m.texCoords[i].v) + 0.5f) / 512.0f;
                    break;
                // Nothing to add: the shaders of these modes work from mu, mv, ex and ey, which
                // were set above for every variant.
                case Variant::Bump:
                case Variant::DoubleTexture:
                case Variant::BumpTexture: break;
            }
        }
    }
}

// The text has no #version line because main puts one in front, and GLSL wants it first. With w =
// 1 there is no perspective division, so the outputs are interpolated linearly across the screen.
// Row 337 maps to 1 - 337 / 337.5, just above the middle, since OpenGL's y points up while the
// engine's rows count down.
const char* vertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 colour;
layout(location = 2) in vec2 texCoord;
layout(location = 3) in vec4 mapCoord;
out vec3 vColour;
out vec2 vTexCoord;
out vec4 vMapCoord;
void main() {
    // position: the engine's integer column, row (row 0 at the top) and 16-bit
    // depth (smaller nearer), mapped onto the 1200 x 675 viewport.
    gl_Position = vec4(position.x / 600.0 - 1.0, 1.0 - position.y / 337.5, position.z / 32768.0, 1.0);
    vColour = colour;
    vTexCoord = texCoord;
    vMapCoord = mapCoord;
})";

// MODE is defined before this text: the vedrik mode whose per-pixel work the
// shader does. stripes, light and height are the stripe texture, the mode's
// light map and the height map, read texel by texel with texelFetch where the
// mode addresses texels by integer parts.
const char* fragmentShader = R"(
in vec3 vColour;
in vec2 vTexCoord;
in vec4 vMapCoord;  // u, v, ex, ey in texels
uniform sampler2D map;
uniform sampler2D stripes;
uniform sampler2D light;
uniform sampler2D height;
out vec4 colour;
// The bump modes' light: the four height neighbours of the texel at (u, v),
// the light at column ey + dh, row ex + dv, black outside the map.
vec4 bumped(ivec2 uv, ivec2 e, out bool inside) {
    float dh = texelFetch(height, ivec2((uv.x - 1) & 511, uv.y), 0).r - texelFetch(height, ivec2((uv.x + 1) & 511, uv.y), 0).r;
    float dv = texelFetch(height, ivec2(uv.x, (uv.y - 1) & 511), 0).r - texelFetch(height, ivec2(uv.x, (uv.y + 1) & 511), 0).r;
    ivec2 at = ivec2(e.y + int(dh * 255.0), e.x + int(dv * 255.0));
    inside = all(greaterThanEqual(at, ivec2(0))) && all(lessThan(at, ivec2(512)));
    return inside ? texelFetch(light, at, 0) : vec4(0.0);
}
void main() {
    ivec2 uv = ivec2(vMapCoord.xy);
    ivec2 e = ivec2(vMapCoord.zw);
    bool inside;
#if MODE == 3 || MODE == 5
    colour = texture(map, vTexCoord);
#elif MODE == 4
    colour = bumped(uv, e, inside);
#elif MODE == 6
    colour = texelFetch(stripes, uv & 511, 0) * vec4(vColour, 1.0);
#elif MODE == 7
    colour = texelFetch(stripes, uv & 511, 0) * texelFetch(light, e & 511, 0);
#elif MODE == 8
    vec4 l = bumped(uv, e, inside);
    colour = inside ? l * texelFetch(stripes, uv & 511, 0) : vec4(0.0);
#else
    colour = vec4(vColour, 1.0);
#endif
})";

// Returns a compiled shader or ends the program, so callers need no check. The log printed on
// failure is cut to fit its buffer.
GLuint compile(GLenum type, const std::string& text) {
    GLuint s = glCreateShader(type);
    const char* source = text.c_str();
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "vedrik-peer: shader: %s\n", log);
        std::exit(1);
    }
    return s;
}

// The rasterizer threads llvmpipe started in this process, named llvmpipe-0,
// llvmpipe-1, ...; none when LP_NUM_THREADS=0 has it rasterize on the calling
// thread (and none for softpipe).
int rasterizerThreads() {
    // Linux lists each thread of the process as a directory here, with its name in the file comm.
    // The result is -1 if the list cannot be opened, which tells an unknown count from a true 0.
    DIR* d = opendir("/proc/self/task");
    if (!d) return -1;
    int n = 0;
    while (const dirent* entry = readdir(d)) {
        if (entry->d_name[0] == '.') continue;
        const std::string path = std::string("/proc/self/task/") + entry->d_name + "/comm";
        // A thread may end between the listing and this open; it is then simply not counted.
        if (std::FILE* f = std::fopen(path.c_str(), "r")) {
            char name[32] = {};
            if (std::fgets(name, sizeof name, f) && std::strncmp(name, "llvmpipe-", 9) == 0) ++n;
            std::fclose(f);
        }
    }
    closedir(d);
    return n;
}

// Takes a copy, so the caller's order survives the sort. For an even count this is the upper of
// the two middle values: of 300 times, the 151st smallest. The vector must not be empty, which
// parse ensures by raising --frames to at least 1.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    const EngineApi& e = bestEngine();
    // Declared outside the branch so that the file's buffer lives until main returns, through all
    // the drawing, and not just for the startEngine call.
    ModelFile bytes;
    if (o.builtIn) {
        e.startEngineBuiltIn();
    } else {
        bytes = readModelFile(o.model, ModelFormats::Only3ds);
        if (!bytes.ok()) {
            std::fprintf(stderr, "vedrik-peer: %s\n", bytes.line.c_str());
            return 2;
        }
        ExtractResult r = e.startEngine(bytes.bytes.get(), bytes.size);
        if (!r.ok()) {
            std::fprintf(stderr, "vedrik-peer: %s\n", r.message);
            return 2;
        }
    }
    // The scale goes in before the zoom steps so that they start from it. The line printed
    // afterwards shows the scale the frames are really drawn with.
    e.writable.view->projectionScale = o.scale;
    for (int z = 0; z < o.zoom; ++z) e.zoomIn();
    std::printf("scale=%.4f\n", double(e.view->projectionScale));

    // The list is name and value pairs closed by a 0. No depth buffer is asked for, because the
    // frames go to a frame buffer object that has its own. Version 3.3 core matches the shaders'
    // #version 330.
    const int attribs[] = {OSMESA_FORMAT, OSMESA_RGBA, OSMESA_DEPTH_BITS, 0, OSMESA_PROFILE,
                           OSMESA_CORE_PROFILE, OSMESA_CONTEXT_MAJOR_VERSION, 3,
                           OSMESA_CONTEXT_MINOR_VERSION, 3, 0};
    OSMesaContext ctx = OSMesaCreateContextAttribs(attribs, nullptr);
    if (!ctx) {
        std::fprintf(stderr, "vedrik-peer: cannot create an OSMesa context\n");
        return 1;
    }
    // OSMesa needs a caller's buffer to make a context current, though no frame is drawn into it.
    // It must stay alive as long as the context is current.
    std::vector<uint8_t> dummy(16 * 16 * 4);
    if (!OSMesaMakeCurrent(ctx, dummy.data(), GL_UNSIGNED_BYTE, 16, 16)) {
        std::fprintf(stderr, "vedrik-peer: cannot make the context current\n");
        return 1;
    }
    std::printf("renderer=%s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

    // A 1200 x 675 frame buffer object with a 32-bit float depth buffer.
    GLuint fbo, colourRb, depthRb;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &colourRb);
    glBindRenderbuffer(GL_RENDERBUFFER, colourRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, FrameWidth, FrameHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colourRb);
    glGenRenderbuffers(1, &depthRb);
    glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
    // The vertex shader and viewport turn depth z into (z + 32768) / 65536: 1000 becomes about
    // 0.515. Neighbouring 16-bit depths are 1 / 65536 apart, which a 32-bit float keeps distinct.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, FrameWidth, FrameHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "vedrik-peer: frame buffer object incomplete\n");
        return 1;
    }
    glViewport(0, 0, FrameWidth, FrameHeight);
    glEnable(GL_DEPTH_TEST);
    // A fragment at the stored depth fails, so of two at equal depth the one drawn first stays.
    // The largest projected depth, 32767, maps just below the cleared 1.0 and so still passes on
    // an empty pixel.
    glDepthFunc(GL_LESS);
    // Faces are drawn whichever way they wind, so back faces also cost fragments and count in the
    // samples query.
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);

    GLuint program = glCreateProgram();
    const std::string version = "#version 330 core\n";
    glAttachShader(program, compile(GL_VERTEX_SHADER, version + vertexShader));
    // The define must follow the version line and precede the text that tests it. Gouraud gives
    // "#define MODE 2"; modes 1, 2 and 10 match no branch and take the shader's #else.
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, version + "#define MODE " +
                                                            std::to_string(int(o.variant)) + "\n" + fragmentShader));
    glLinkProgram(program);
    glUseProgram(program);
    // Units 0 to 3: the map of modes 3 and 5, the stripes, the light map of
    // modes 4, 7 and 8 (the environment map) and the height map.
    const char* samplers[] = {"map", "stripes", "light", "height"};
    // glUniform1i acts on the program in use, hence glUseProgram before it. A sampler that the
    // chosen MODE does not read may have been dropped by the compiler; its location is then -1,
    // which OpenGL ignores.
    for (GLint unit = 0; unit < 4; ++unit) glUniform1i(glGetUniformLocation(program, samplers[unit]), unit);
    // Leaves the new texture bound to its unit, where the draws find it, so the name need not be
    // kept. One level with nearest filtering returns texels unblended.
    auto mapTexture = [](GLint unit, GLenum internal, GLenum format, GLenum type, const void* texels) {
        GLuint texture;
        glGenTextures(1, &texture);
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GLint(internal), MapSize, MapSize, 0, format, type, texels);
    };
    const uint32_t* map = o.variant == Variant::Environment ? e.environmentMap : e.stripeTexture;
    // This format and type pair reads each 32-bit value as 0xAARRGGBB whatever the machine's byte
    // order.
    mapTexture(0, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, map);
    mapTexture(1, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, e.stripeTexture);
    mapTexture(2, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, e.environmentMap);
    // One byte per texel arrives in the shader as 0 to 1, which is why the bump code multiplies
    // height differences by 255.
    mapTexture(3, GL_R8, GL_RED, GL_UNSIGNED_BYTE, e.heightMap);

    GLuint vao, vbo;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GlVertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GlVertex), reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex), reinterpret_cast<void*>(24));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(GlVertex), reinterpret_cast<void*>(32));
    for (GLuint a = 0; a < 4; ++a) glEnableVertexAttribArray(a);

    GLuint query;
    glGenQueries(1, &query);
    std::vector<GlVertex> vertices;
    std::vector<double> times;
    long long samplesFrame0 = 0;
    long long coveredFrame0 = 0;
    for (int f = 0; f < o.warmup + o.frames; ++f) {
        // The numbering restarts after the warm-up, so the timed frames begin at 0 however long it
        // was: with 20 warm-up frames, f = 20 is frame 0 again.
        const int frame = f < o.warmup ? f : f - o.warmup;
        const auto t0 = Clock::now();
        e.writable.view->frameCounter = uint32_t(frame & 255);
        // buildVertices reads the rotated vertices and normals this call leaves in the mesh, so it
        // must run first. Both lie inside the timed span, so gl_ms includes the processor's work
        // of rotating and projecting as well as the drawing.
        e.transformObject();
        buildVertices(e, o.variant, vertices);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(GlVertex)), vertices.data(),
                     GL_STREAM_DRAW);
        if (f == 0) glBeginQuery(GL_SAMPLES_PASSED, query);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
        if (f == 0) glEndQuery(GL_SAMPLES_PASSED);
        // Waits until the drawing is complete. Without it the clock could stop once the commands
        // were queued, with pixels still to be drawn.
        glFinish();
        // The time is taken before the query result and depths are read back, so with --warmup 0
        // the first frame's sample does not include that work.
        if (f >= o.warmup) times.push_back(msSince(t0));
        if (f == 0) {
            GLuint samples = 0;
            glGetQueryObjectuiv(query, GL_QUERY_RESULT, &samples);
            samplesFrame0 = samples;
            std::vector<float> depth(FramePixels);
            glReadPixels(0, 0, FrameWidth, FrameHeight, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
            // Any pixel nearer than the cleared 1.0 was drawn at least once. Samples passed can be
            // higher, since a pixel counts there again each time a nearer face overwrites it.
            coveredFrame0 = std::count_if(depth.begin(), depth.end(), [](float d) { return d < 1.0f; });
        }
    }
    std::printf("gl_ms=%.4f\ngl_samples_frame0=%lld\ngl_covered_frame0=%lld\ngl_raster_threads=%d\n",
                median(times), samplesFrame0, coveredFrame0, rasterizerThreads());

    if (o.timeVedrik) {
        // Set this late because the OpenGL loop does not use the engine's mode: buildVertices is
        // given the variant directly.
        e.writable.view->renderMode = RenderMode(o.variant);
        e.writable.view->trailEffect = 0;
        std::string error;
        if (!e.setWorkers(o.threads, error)) {
            std::fprintf(stderr, "vedrik-peer: %s cannot draw on %d threads: %s\n", e.name, o.threads, error.c_str());
            return 1;
        }
        std::vector<double> vt;
        // Same warm-up, same number of frames and same frameCounter values as the OpenGL loop, so
        // the two medians cover matching runs.
        for (int f = 0; f < o.warmup + o.frames; ++f) {
            const int frame = f < o.warmup ? f : f - o.warmup;
            e.writable.view->frameCounter = uint32_t(frame & 255);
            const auto t0 = Clock::now();
            e.renderFrame();
            if (f >= o.warmup) vt.push_back(msSince(t0));
        }
        // Frame 0 again, untimed, each face watched (renderFrameObserved
        // draws on one thread).
        e.writable.view->frameCounter = 0;
        passes::PassCounter counter;
        const long long passed = counter.renderCounting(e);
        const long long covered = passes::coveredPixels(e);
        std::printf("vedrik_flavour=%s\nvedrik_threads=%d\nvedrik_ms=%.4f\nvedrik_passes_frame0=%lld\n"
                    "vedrik_covered_frame0=%lld\n",
                    e.name, o.threads, median(vt), passed, covered);
        // The floor gets the engine's own counts from frame 0, not OpenGL's. Depth is true for
        // every variant here, since mode 0, the one without depths, is not among them.
        std::printf("floor_ms=%.4f\n", bench::machineFloorMs(bench::FloorWork{covered, passed, true}, o.threads));
    }
    OSMesaDestroyContext(ctx);
    return 0;
}
