#include "mesh/built_in_model.h"

#include <cstring>

#include "mesh/built_in_tables.h"
#include "mesh/mesh_state.h"

namespace vedrik::VEDRIK_FLAVOUR {

void loadBuiltInModel() {
    mesh.faceCount = BuiltInFaceCount;
    std::memcpy(mesh.faces, BuiltInFaceTable, sizeof BuiltInFaceTable);

    // The vertex table has no stored length: after each record, the 32-bit
    // word where the next record would begin ends the table if all its bits
    // are set. The first record is always taken.
    mesh.vertexCount = 0;
    const int16_t* record = BuiltInVertexTable;
    for (;;) {
        mesh.vertices[mesh.vertexCount] = Float3{float(record[0]), float(record[1]), float(record[2])};
        mesh.vertexCount = uint16_t(mesh.vertexCount + 1);
        record += 3;
        uint32_t next;
        std::memcpy(&next, record, sizeof next);
        if (next == 0xFFFFFFFFu) break;
    }
}

}  // namespace vedrik::VEDRIK_FLAVOUR
