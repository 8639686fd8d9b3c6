#pragma once
// TEMPORARY STUB
#include <cstdint>
#include <string>
namespace vedrik {
struct SavedPicture { std::string path, error; bool ok() const { return error.empty(); } };
std::string picturesFolder();
std::string pictureBaseName(const std::string& modelLabel, int mode, int frameCounter);
SavedPicture savePicture(const std::string& folder, const std::string& baseName, const uint32_t* frame);
}
