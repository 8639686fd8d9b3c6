/*
 * Turns a model file's path into one wire answer, holding either the mesh or an error with its
 * reason. vedrik_import fills the shared answer through answerFor, and vedrik_import_size reads
 * the length of that same answer, so it is called after the import it asks about.
 */
#include "app/web/import_calls.h"

#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "import/assimp_import.h"
#include "import/mesh_refusal.h"
#include "import/triangle_wire.h"

using namespace vedrik::io;

namespace {

Bytes answer;

Bytes answerFor(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return wireError(WireErrorKind, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return wireError(WireErrorKind, "not a regular file");
    // Checked from the file's status, before importWithAssimp is called; a file of exactly
    // ImportByteCeiling bytes still passes.
    if (uint64_t(info.st_size) > ImportByteCeiling)
        return wireError(WireErrorKind, std::string("larger than the importer's limit of ") + ImportByteCeilingText +
                                            " (" + std::to_string(uint64_t(info.st_size)) + " bytes)");
    AssimpImport imported = importWithAssimp(path);
    if (!imported.error.empty())
        return wireError(imported.unknownFormat ? WireNoReaderKind : WireErrorKind, imported.error);
    if (const std::string refusal = meshRefusal(imported.mesh); !refusal.empty())
        return wireError(WireErrorKind, refusal);
    return wireMesh(imported.mesh);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const uint8_t* vedrik_import(const char* path) {
    answer = Bytes{};
    try {
        answer = answerFor(path ? path : "");
    } catch (const std::bad_alloc&) {
        // Unwinding has destroyed answerFor's locals by now, the imported mesh among them.
        answer = wireError(WireErrorKind, "the importer ran out of memory");
    }
    return answer.data();
}

EMSCRIPTEN_KEEPALIVE uint32_t vedrik_import_size() { return uint32_t(answer.size()); }

}  // extern "C"
