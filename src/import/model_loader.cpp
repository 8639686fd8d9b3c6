#include "import/model_loader.h"

#include <cstring>
#include <new>

#include "import/import_foreign.h"
#include "io/encode_3ds.h"
#include "io/read_model_file.h"

namespace vedrik {

namespace {

std::string notA3dsFile(const std::string& path, uint32_t size) {
    if (size == 0) return path + ": an empty file, not a 3DS file";
    if (size == 1) return path + ": only 1 byte long, not a 3DS file";
    return path + ": not a 3DS file (it does not begin with 4D 4D, the id of the main chunk)";
}

// Whether the name says 3DS: the extension .3ds, in any case of the letters.
bool named3ds(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() < 4) return false;
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension == ".3ds";
}

// Any other format: the importer reads it in a child process, and the mesh
// goes to the engine written as a 3DS file.
ModelFile importModelFile(ModelFile file) {
    io::ImportResult imported = io::importForeignModel(file.path);
    if (!imported.ok()) {
        if (imported.unknownFormat) {
            file.refusal = named3ds(file.path) ? ModelFileError : ImportedModelError;
            file.reason = notA3dsFile(file.path, 2) + ", nor in a format the importer knows";
            file.line = file.reason;
        } else {
            file.refusal = ImportedModelError;
            file.reason = file.path + ": " + imported.reason;
            file.line = file.path + ": could not read the model: " + imported.reason;
        }
        return file;
    }
    const io::Bytes encoded = io::encode3ds(imported.mesh);
    file.bytes.reset(new (std::nothrow) uint8_t[encoded.size()]);
    if (!file.bytes) {
        file.refusal = ImportedModelError;
        file.reason = file.line = file.path + ": not enough memory for the model";
        return file;
    }
    std::memcpy(file.bytes.get(), encoded.data(), encoded.size());
    file.size = uint32_t(encoded.size());
    file.imported = true;
    file.importedMesh = std::move(imported.mesh);
    return file;
}

}  // namespace

ModelFile readModelFile(const std::string& path, ModelFormats formats) {
    const bool anyFormat = formats == ModelFormats::Any;
    ModelFile file;
    file.path = path;
    io::ModelBytes read = io::readModelFile(file.path);
    if (!read.ok()) {
        // Only the 3DS reader's size limit stands in the way of a file of
        // another format: the importer has limits of its own.
        if (anyFormat && read.overLimit && !io::fileHas3dsSignature(file.path))
            return importModelFile(std::move(file));
        // What is no regular file is never opened to look inside (a FIFO
        // would hold the program up): its name alone says whether it claims
        // to be 3DS; a regular file over the limit that is not imported has
        // the signature.
        if (anyFormat && !read.overLimit && !named3ds(file.path)) file.refusal = ImportedModelError;
        file.reason = file.line = read.error;
        return file;
    }
    if (!io::has3dsSignature(read.bytes.get(), read.size)) {
        if (anyFormat && read.size >= 2) return importModelFile(std::move(file));
        if (anyFormat && !named3ds(file.path)) file.refusal = ImportedModelError;
        file.reason = notA3dsFile(file.path, read.size);
        file.line = anyFormat ? file.reason : file.path + ": " + ModelFileError;
        return file;
    }
    file.bytes = std::move(read.bytes);
    file.size = read.size;
    return file;
}

}  // namespace vedrik
