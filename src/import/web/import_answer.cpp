// WebAssembly has no child processes, so the page runs the import library in
// a Web Worker of its own (app/web/site/vedrik-import.js) before it hands a
// file of another format than 3DS to the test bed, and leaves the worker's
// answer beside the file: PATH.import-answer holds the import helper's wire
// stream, PATH.import-reason why the worker gave none (it failed, or took
// too long). This side reads that answer as the native side reads the
// helper's pipe.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "import/import_foreign.h"
#include "import/triangle_wire.h"

namespace vedrik::io {

namespace {

bool readWhole(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

ImportResult importForeignModel(const std::string& path, const ImportOptions&) {
    ImportResult result;
    std::vector<uint8_t> bytes;
    if (readWhole(path + ".import-answer", bytes)) {
        WireResult answer = readWire(bytes.data(), bytes.size());
        if (answer.ok()) {
            result.mesh = std::move(answer.mesh);
        } else {
            result.reason = answer.error;
            result.unknownFormat = !answer.broken && answer.kind == WireNoReaderKind;
        }
    } else if (readWhole(path + ".import-reason", bytes)) {
        result.reason.assign(bytes.begin(), bytes.end());
    } else {
        result.reason = "no import worker read this file: this program reads 3DS files itself, others only "
                        "through the page's import worker";
    }
    return result;
}

}  // namespace vedrik::io
