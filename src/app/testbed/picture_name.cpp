#include "app/testbed/picture_name.h"

#include <cstdio>

namespace vedrik {

namespace {

// Bytes of the model's part of a name, well below the usual 255-byte limit
// of a file name once the mode, frame and number suffixes are added.
constexpr size_t MaxStemBytes = 160;

bool nameCharacter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '+' || c == '-';
}

}  // namespace

std::string pictureBaseName(const std::string& modelLabel, int mode, uint64_t frameNumber, const char* flavourOption) {
    const size_t slash = modelLabel.find_last_of('/');
    std::string stem = slash == std::string::npos ? modelLabel : modelLabel.substr(slash + 1);
    const size_t dot = stem.find_last_of('.');
    if (dot != std::string::npos) stem.erase(dot);
    if (stem.size() > MaxStemBytes) stem.resize(MaxStemBytes);
    for (char& c : stem)
        if (!nameCharacter(c)) c = '_';
    for (size_t i = 0; i < stem.size() && stem[i] == '.'; ++i) stem[i] = '_';
    if (stem.empty()) stem = "model";
    char suffix[80];
    std::snprintf(suffix, sizeof suffix, "-mode%02d-frame%03llu-%s", mode, static_cast<unsigned long long>(frameNumber),
                  flavourOption);
    return stem + suffix;
}

}  // namespace vedrik
