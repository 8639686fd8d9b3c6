#include "mesh/built_in_model.h"

#include <cstring>

#include "core/engine_state.h"
#include "mesh/built_in_tables.h"

namespace vedrik::VEDRIK_FLAVOUR {

void loadBuiltInModel() {
    engine.mesh.faceCount = BuiltInFaceCount;
    std::memcpy(engine.mesh.faces, BuiltInFaceTable, sizeof BuiltInFaceTable);

    // The vertex table has no stored length: after each record, the 32-bit
    // word where the next record would begin ends the table if all its bits
    // are set. The first record is always taken.
    engine.mesh.vertexCount = 0;
    const int16_t* record = BuiltInVertexTable;
    for (;;) {
        engine.mesh.vertices[engine.mesh.vertexCount] = Float3{float(record[0]), float(record[1]), float(record[2])};
        engine.mesh.vertexCount = uint16_t(engine.mesh.vertexCount + 1);
        record += 3;
        uint32_t next;
        std::memcpy(&next, record, sizeof next);
        if (next == 0xFFFFFFFFu) break;
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
