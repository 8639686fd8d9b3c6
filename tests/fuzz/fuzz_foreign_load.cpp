// libFuzzer entry point for the foreign-format path after the import helper:
// arbitrary bytes as the helper's answer go through the program's reader;
// what it accepts is written as a 3DS file, extracted, completed and drawn
// in one frame, as the program does with an imported model. Traps when the
// reader lets through an index out of range or a coordinate that is not
// finite, or when the extraction does not give back the accepted mesh.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/engine_state.h"
#include "engine/engine.h"
#include "import/triangle_wire.h"
#include "io/encode_3ds.h"
#include "pipeline/render_frame.h"

using namespace vedrik;
using namespace vedrik::VEDRIK_FLAVOUR;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    startEngineBuiltIn();  // light maps, height map and stripe texture
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const io::WireResult answer = io::readWire(data, size);
    if (!answer.ok()) return 0;
    const io::TriangleMesh& m = answer.mesh;
    for (uint32_t i : m.indices)
        if (i >= m.vertexCount()) __builtin_trap();
    for (float c : m.positions)
        if (!std::isfinite(c)) __builtin_trap();

    // The engine reads the file in place, on F2 too: it stays until the next input.
    static io::Bytes file;
    file = io::encode3ds(m);
    engine.modelBuffer = ModelBuffer{file.data(), uint32_t(file.size())};
    engine.view.builtInModel = 0xFF;
    const ExtractResult result = toggleBuiltInModel();
    if (!result.ok()) return 0;  // too large, no faces, or a box that cannot be scaled: the shell says so
    const MeshStore& store = engine.mesh;
    if (store.vertexCount != m.vertexCount() || store.faceCount != m.faceCount()) __builtin_trap();
    for (uint32_t j = 0; j < store.faceCount; ++j)
        if (store.faces[j].a != m.indices[3 * j] || store.faces[j].b != m.indices[3 * j + 1] ||
            store.faces[j].c != m.indices[3 * j + 2])
            __builtin_trap();

    const uint8_t pick = size ? data[size - 1] : 0;
    engine.view.renderMode = RenderMode(pick % RenderModeCount);
    engine.view.frameCounter = data[size / 2];
    renderFrame();
    return 0;
}
