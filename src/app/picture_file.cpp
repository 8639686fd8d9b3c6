// TEMPORARY STUB
#include "app/picture_file.h"
namespace vedrik {
std::string picturesFolder() { return "."; }
std::string pictureBaseName(const std::string&, int, int) { return "x"; }
// The empty path and non-empty error make ok() false for every call.
SavedPicture savePicture(const std::string&, const std::string&, const uint32_t*) { return {"", "stub"}; }
}
