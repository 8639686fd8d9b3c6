#pragma once
// The bytes of a model file, for the model loader (import/model_loader.h)
// that every program uses. It never blocks on what is not a regular file,
// never reads more than the size it found, and says in words why a file
// cannot be used.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace vedrik::io {

// Far above any model the engine can hold (its store caps the mesh at a few
// hundred kilobytes of data), low enough that no path can make us eat memory.
inline constexpr uint64_t ModelFileLimit = uint64_t(256) << 20;
inline constexpr const char* ModelFileLimitText = "256 MiB";

struct ModelBytes {
    std::unique_ptr<uint8_t[]> bytes;  // exactly `size` bytes (one spare byte when empty)
    uint32_t size = 0;
    // Empty on success; otherwise why the file cannot be used, starting with
    // the path: "/tmp: a folder, not a file".
    std::string error;
    // The refusal is for the size alone: a regular file over the limit.
    bool overLimit = false;
    bool ok() const { return error.empty(); }
};

// Opens without blocking (a FIFO with no writer does not hold us up),
// refuses anything but a regular file, refuses a file over `limit` bytes,
// reads exactly the size fstat gave and reports a short read. Nothing about
// the contents is checked.
ModelBytes readModelFile(const std::string& path, uint64_t limit = ModelFileLimit);

// True when the bytes begin with the 3DS main chunk's id, 0x4D 0x4D.
bool has3dsSignature(const uint8_t* bytes, size_t size);
// The same for the first two bytes of a regular file, opened as readModelFile
// opens it; false when they cannot be read.
bool fileHas3dsSignature(const std::string& path);

}  // namespace vedrik::io
