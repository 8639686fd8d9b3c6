// WebAssembly has no child processes, so the program's side of the import
// helper reads no other format than 3DS there; the page reads the others in
// a worker of its own (app/web), which a crash of the import library ends.
#include "import/import_foreign.h"

namespace vedrik::io {

ImportResult importForeignModel(const std::string&, const ImportOptions&) {
    ImportResult result;
    result.reason = "this WebAssembly program reads 3DS files only (no import helper)";
    return result;
}

}  // namespace vedrik::io
