/*
 * Puts one static page object behind the exported C calls, holding the flavour in use, the model
 * bytes and the last message. The page fills page.pending, and load() hands those bytes to the
 * current engine, then keeps them as page.model on success or page.tooLarge when they are refused
 * as too large. An import worker's answer is first encoded as 3DS and then takes the same path.
 * Failures pass through fail(), whose text stays until another call replaces or clears it.
 */
#include "app/web/engine_calls.h"

#include <emscripten/emscripten.h>

#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "flavours/flavours.h"
#include "import/triangle_wire.h"
#include "io/encode_3ds.h"
#include "key_script.h"
#include "simplify/fit_model.h"
#include "simplify/simplify_mesh.h"

using namespace vedrik;

namespace {

// The page's flavours, SSE2 first: those of allEngines this module runs.
std::vector<const EngineApi*>& flavours() {
    // Built once, on the first call, so a flavour's number stays the same for the module's life.
    // Numbers count the supported flavours only: if two of three run here, they are 0 and 1.
    static std::vector<const EngineApi*> list = [] {
        std::vector<const EngineApi*> found;
        for (const EngineApi* e : allEngines())
            if (flavourSupported(e->flavour)) found.push_back(e);
        return found;
    }();
    return list;
}

struct Bytes {
    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 0;
};

struct Page {
    // -1 until the first engine() call picks the last flavour in the list; with three flavours
    // that is 2.
    int flavour = -1;
    Bytes model;    // the engine's model bytes, alive while they are its model
    Bytes pending;  // written by the page, not yet the model
    // The model of the last call refused as too large, kept for a simplify.
    Bytes tooLarge;
    std::optional<io::TriangleMesh> tooLargeMesh;
    bool tooLargeAtStart = false;
    std::string message;
} page;

const EngineApi& engine() {
    if (page.flavour < 0) page.flavour = int(flavours().size()) - 1;
    return *flavours()[size_t(page.flavour)];
}

// Returns 0 so that a caller can store the reason and report failure in one statement.
int fail(std::string message) {
    page.message = std::move(message);
    return 0;
}

// Loads `bytes` at start or while running; they become the model on success.
int load(Bytes bytes, bool atStart, const io::TriangleMesh* mesh) {
    const EngineApi& e = engine();
    const ExtractResult result = atStart ? e.startEngine(bytes.data.get(), bytes.size)
                                         : e.replaceModel(bytes.data.get(), bytes.size);
    if (result.error == MeshError::TooLarge) {
        page.message = result.message;
        page.tooLarge = std::move(bytes);
        // Drops the mesh of an earlier refusal, which would otherwise be paired with these bytes.
        page.tooLargeMesh.reset();
        if (mesh) page.tooLargeMesh = *mesh;
        page.tooLargeAtStart = atStart;
        return 2;
    }
    if (!result.ok()) return fail(result.message);
    // Moving the unique_ptr keeps the block at its address, so the pointer given to the engine
    // stays good. The previous model's bytes are freed here, only once the engine has accepted the
    // new ones.
    page.model = std::move(bytes);
    page.message.clear();
    return 1;
}

// The pending bytes are given up whether or not the load succeeds, so another try starts again
// from vedrik_model_space.
int loadPending(bool atStart) { return load(std::move(page.pending), atStart, nullptr); }

// The import worker's answer: its mesh as the bytes of a 3DS file.
int loadWire(bool atStart) {
    Bytes wire = std::move(page.pending);
    io::WireResult answer = io::readWire(wire.data.get(), wire.size);
    // Worded as the program words the helper's answers (import/model_loader.cpp).
    if (!answer.ok() && !answer.broken && answer.kind == io::WireNoReaderKind)
        return fail("not a 3DS file (it does not begin with 4D 4D, the id of the main chunk), nor in a format "
                    "the importer knows");
    if (!answer.ok()) return fail(answer.error);
    const io::Bytes encoded = io::encode3ds(answer.mesh);
    Bytes bytes{std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[encoded.size()]), uint32_t(encoded.size())};
    if (!bytes.data) return fail("not enough memory for the model");
    std::memcpy(bytes.data.get(), encoded.data(), encoded.size());
    // The mesh lives only until this function returns; load() copies it if the model is too large.
    return load(std::move(bytes), atStart, &answer.mesh);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int vedrik_flavour_count() { return int(flavours().size()); }

EMSCRIPTEN_KEEPALIVE const char* vedrik_flavour_name(int flavour) {
    if (flavour < 0 || flavour >= vedrik_flavour_count()) return "";
    return flavours()[size_t(flavour)]->name;
}

EMSCRIPTEN_KEEPALIVE int vedrik_flavour() {
    // Called for its effect: it replaces the initial -1 with a real number.
    engine();
    return page.flavour;
}

EMSCRIPTEN_KEEPALIVE int vedrik_use_flavour(int flavour) {
    if (flavour < 0 || flavour >= vedrik_flavour_count()) return fail("no such flavour");
    const EngineApi& from = engine();
    const EngineApi& to = *flavours()[size_t(flavour)];
    if (&to == &from) return 1;
    std::string error;
    // Threads come first because this step can fail; a refusal then leaves the old flavour in use,
    // with nothing taken over.
    if (!to.setWorkers(from.workers(), error)) return fail(error);
    to.takeOver(from);
    page.flavour = flavour;
    return 1;
}

EMSCRIPTEN_KEEPALIVE uint8_t* vedrik_model_space(uint32_t size) {
    // The new block is allocated before the old one is freed, so both exist for a moment. When
    // memory runs out, the result is null and the pending size 0.
    page.pending.data.reset(new (std::nothrow) uint8_t[size ? size : 1]);
    page.pending.size = page.pending.data ? size : 0;
    return page.pending.data.get();
}

EMSCRIPTEN_KEEPALIVE int vedrik_start_model(uint32_t size) {
    // The page may use less room than it asked for: with 1000 bytes reserved, 800 loads the first
    // 800 and 1001 is refused.
    if (size > page.pending.size) return fail("no room was made for the model");
    page.pending.size = size;
    return loadPending(true);
}

EMSCRIPTEN_KEEPALIVE void vedrik_start_builtin() {
    engine().startEngineBuiltIn();
    // Released after the engine has started on the built-in object, so the old bytes outlive their
    // use as its model.
    page.model = Bytes{};
}

EMSCRIPTEN_KEEPALIVE int vedrik_open_model(uint32_t size) {
    if (size > page.pending.size) return fail("no room was made for the model");
    page.pending.size = size;
    return loadPending(false);
}

EMSCRIPTEN_KEEPALIVE int vedrik_start_wire(uint32_t size) {
    if (size > page.pending.size) return fail("no room was made for the answer");
    page.pending.size = size;
    return loadWire(true);
}

EMSCRIPTEN_KEEPALIVE int vedrik_open_wire(uint32_t size) {
    if (size > page.pending.size) return fail("no room was made for the answer");
    page.pending.size = size;
    return loadWire(false);
}

EMSCRIPTEN_KEEPALIVE int vedrik_simplify_model() {
    // Tests the pointer, since moving Bytes out nulls data but leaves size at its old number.
    if (!page.tooLarge.data) return fail("no model waits to be simplified");
    Bytes original = std::move(page.tooLarge);
    const std::optional<io::TriangleMesh> mesh = std::move(page.tooLargeMesh);
    // A moved-from optional still counts as holding a value, so it has to be reset.
    page.tooLargeMesh.reset();
    simplify::FittedModel fitted = simplify::fitModel(original.data.get(), original.size, mesh ? &*mesh : nullptr);
    if (!fitted.ok()) return fail(fitted.error);
    Bytes bytes{std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[fitted.bytes.size()]),
                uint32_t(fitted.bytes.size())};
    if (!bytes.data) return fail("not enough memory for the simplified model");
    std::memcpy(bytes.data.get(), fitted.bytes.data(), fitted.bytes.size());
    const int loaded = load(std::move(bytes), page.tooLargeAtStart, nullptr);
    // Set after load(), which clears the message on success. A result that is still too large
    // comes back as 0 here, and load() has then stored it in page.tooLarge, so a further call
    // starts from those bytes.
    if (loaded == 1) page.message = simplify::describe(fitted.report);
    return loaded == 1 ? 1 : 0;
}

// The pointer is into page.message, so the text must be read before a later call changes it.
EMSCRIPTEN_KEEPALIVE const char* vedrik_message() { return page.message.c_str(); }

EMSCRIPTEN_KEEPALIVE int vedrik_key(const char* name, int seed) {
    render::Key key;
    if (!render::parseKeyName(name ? name : "", key)) return fail(std::string("no key named '") + name + "'");
    std::optional<uint16_t> tabSeed;
    // A negative seed leaves tabSeed empty. Larger numbers keep their low 16 bits: 65537 becomes
    // 1.
    if (seed >= 0) tabSeed = uint16_t(seed);
    const ExtractResult result = render::pressKey(engine(), key, tabSeed);
    if (!result.ok()) return fail(result.message);
    return 1;
}

EMSCRIPTEN_KEEPALIVE int vedrik_mode() { return int(engine().view->renderMode); }

EMSCRIPTEN_KEEPALIVE void vedrik_set_mode(int mode) {
    // A mode out of range is ignored without a message.
    if (mode >= 0 && mode < RenderModeCount) engine().writable.view->renderMode = RenderMode(mode);
}

EMSCRIPTEN_KEEPALIVE void vedrik_render_frame() { engine().renderAndAdvance(); }
EMSCRIPTEN_KEEPALIVE const uint32_t* vedrik_frame() { return engine().frameBuffer; }
EMSCRIPTEN_KEEPALIVE const uint32_t* vedrik_depth() { return engine().depthBuffer; }

EMSCRIPTEN_KEEPALIVE int vedrik_set_threads(int count) {
    std::string error;
    if (!engine().setWorkers(count, error)) return fail(error);
    return 1;
}

EMSCRIPTEN_KEEPALIVE int vedrik_threads() { return engine().workers(); }

// With threads built in, a vedrikPool of 3 gives 4, and an unset one gives 1.
EMSCRIPTEN_KEEPALIVE int vedrik_threads_possible() {
#if defined(__EMSCRIPTEN_PTHREADS__)
    // The caller and the workers started with the module (cmake/web/pre.js).
    return EM_ASM_INT({ return Module['vedrikPool'] || 0; }) + 1;
#else
    return 1;
#endif
}

}  // extern "C"
