#pragma once
// The model file: chosen once at start-up, read whole, kept for the whole run.
#include <cstdint>

namespace vedrik {

inline constexpr const char* ModelFileError = "Not an 3ds file or read error.";

struct ModelFile {
    const uint8_t* bytes = nullptr;  // exactly `size` bytes, never freed
    uint32_t size = 0;
    bool ok() const { return bytes != nullptr; }
};

// Reads the whole file into one block of exactly its size and checks the 3DS
// signature (its first two bytes 0x4D 0x4D). Nothing else of the file is
// examined. On any failure nothing is kept and the result is empty.
ModelFile readModelFile(const char* path);

// Start-up step 2: the path from the command line, or else the file chooser.
// A cancelled chooser ends the process silently; a missing chooser or an
// unusable file shows a message box first. Exit code 0 in every case.
ModelFile loadModelFile(const char* commandLinePath);

}  // namespace vedrik
