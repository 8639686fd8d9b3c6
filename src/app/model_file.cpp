#include "app/model_file.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "app/platform/file_chooser.h"
#include "app/platform/platform.h"
#include "app/shell.h"
#include "import/import_foreign.h"
#include "io/encode_3ds.h"
#include "io/read_model_file.h"

namespace vedrik {

namespace {

// The run could not show its model: exit code 1, after the message on stderr
// (which stays readable when no one sees the box) and in the box.
[[noreturn]] void failWith(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    platform::messageBox(text.c_str());
    quitPath(1);
}

std::string notA3dsFile(const std::string& path, uint32_t size) {
    if (size == 0) return path + ": an empty file, not a 3DS file";
    if (size == 1) return path + ": only 1 byte long, not a 3DS file";
    return path + ": not a 3DS file (it does not begin with 4D 4D, the id of the main chunk)";
}

// Any other format: the importer reads it in a child process, and the mesh
// goes to the engine written as a 3DS file.
ModelFile importModelFile(ModelFile file) {
    io::ImportResult imported = io::importForeignModel(file.path);
    if (!imported.ok()) {
        file.refusal = imported.unknownFormat ? ModelFileError : ImportedModelError;
        file.reason = imported.unknownFormat ? notA3dsFile(file.path, 2) + ", nor in a format the importer knows"
                                             : file.path + ": " + imported.reason;
        return file;
    }
    const io::Bytes encoded = io::encode3ds(imported.mesh);
    file.bytes.reset(new (std::nothrow) uint8_t[encoded.size()]);
    if (!file.bytes) {
        file.refusal = ImportedModelError;
        file.reason = file.path + ": not enough memory for the model";
        return file;
    }
    std::memcpy(file.bytes.get(), encoded.data(), encoded.size());
    file.size = uint32_t(encoded.size());
    file.imported = true;
    file.importedMesh = std::move(imported.mesh);
    return file;
}

}  // namespace

ModelFile readModelFile(const char* path) {
    ModelFile file;
    file.path = path;
    io::ModelBytes read = io::readModelFile(file.path);
    if (!read.ok()) {
        // Only the 3DS reader's size limit stands in the way of a file of
        // another format: the importer has limits of its own.
        if (read.overLimit && !io::fileHas3dsSignature(file.path)) return importModelFile(std::move(file));
        file.reason = read.error;
        return file;
    }
    if (!io::has3dsSignature(read.bytes.get(), read.size)) {
        if (read.size >= 2) return importModelFile(std::move(file));
        file.reason = notA3dsFile(file.path, read.size);
        return file;
    }
    file.bytes = std::move(read.bytes);
    file.size = read.size;
    return file;
}

std::string unusableModelText(const std::string& firstLine, const std::string& reason) {
    return firstLine + "\n" + reason;
}

void refuseModel(const std::string& firstLine, const std::string& reason) {
    failWith(unusableModelText(firstLine, reason));
}

ModelFile loadModelFile(const char* commandLinePath) {
    std::string path;
    if (commandLinePath) {
        path = commandLinePath;
    } else {
        platform::ChooseResult chosen = platform::chooseFile(platform::pumpEvents);
        if (chosen.status == platform::ChooseStatus::NoChooser) failWith(platform::NoChooserMessage);
        if (chosen.status == platform::ChooseStatus::Cancelled) quitPath(0);
        path = chosen.path;
    }
    ModelFile file = readModelFile(path.c_str());
    if (!file.ok()) refuseModel(file.refusal, file.reason);
    // The whole client area is repainted, background first.
    platform::paintBackground();
    return file;
}

}  // namespace vedrik
