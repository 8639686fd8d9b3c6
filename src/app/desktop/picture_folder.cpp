#include "app/desktop/picture_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "io/frame_png.h"

namespace vedrik {

namespace {

// Names tried in one folder before giving up: base, base-2 ... base-MaxTries.
constexpr int MaxTries = 9999;

bool isDirectory(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The value of one user-dirs.dirs line for key, or empty when the line is
// another key's, a comment or malformed. The file holds shell assignments,
// KEY="$HOME/sub" or KEY="/abs", with backslash escapes inside the quotes.
std::string userDirValue(const std::string& line, const std::string& key, const std::string& home) {
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line.compare(i, key.size(), key) != 0) return {};
    i += key.size();
    if (i >= line.size() || line[i] != '=') return {};
    ++i;
    std::string value;
    if (i < line.size() && line[i] == '"') {
        bool closed = false;
        for (++i; i < line.size(); ++i) {
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                ++i;
                break;
            } else {
                value += line[i];
            }
        }
        if (!closed) return {};
    } else {
        const size_t end = line.find_first_of(" \t", i);
        value = line.substr(i, end == std::string::npos ? std::string::npos : end - i);
        i = end == std::string::npos ? line.size() : end;
    }
    const size_t rest = line.find_first_not_of(" \t", i);
    if (rest != std::string::npos && line[rest] != '#') return {};

    const std::string homeWord = "$HOME";
    if (value.compare(0, homeWord.size(), homeWord) == 0 &&
        (value.size() == homeWord.size() || value[homeWord.size()] == '/')) {
        if (home.empty() || home[0] != '/') return {};
        return home + value.substr(homeWord.size());
    }
    if (!value.empty() && value[0] == '/') return value;
    return {};
}

std::string picturesFolderFromFile() {
    const std::string home = environment("HOME");
    std::string config = environment("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    if (config.empty() || config[0] != '/') {
        if (home.empty() || home[0] != '/') return {};
        config = home + "/.config";
    }
    std::ifstream file(config + "/user-dirs.dirs");
    std::string line, found;
    // The last valid assignment holds, as when the shell reads the file.
    while (std::getline(file, line)) {
        const std::string value = userDirValue(line, "XDG_PICTURES_DIR", home);
        if (!value.empty()) found = value;
    }
    return found;
}

// The folder as a message box names it: the current folder by its path.
std::string shownFolder(const std::string& folder) {
    if (folder != ".") return folder;
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) ? buffer : folder;
}

std::string failure(const std::string& folder, const std::string& reason) {
    return "Cannot save the picture in " + shownFolder(folder) + ": " + reason;
}

}  // namespace

std::string picturesFolder() {
    const std::string fromEnvironment = environment("XDG_PICTURES_DIR");
    if (isDirectory(fromEnvironment)) return fromEnvironment;
    const std::string fromFile = picturesFolderFromFile();
    if (isDirectory(fromFile)) return fromFile;
    return ".";
}

SavedPicture savePicture(const std::string& folder, const std::string& baseName, const uint32_t* frame) {
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (int n = 1; n <= MaxTries; ++n) {
        const std::string path = prefix + baseName + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
        // O_EXCL: the name is taken only where nothing, not even a dangling
        // link, exists, so no file is ever overwritten, even by a race.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return {{}, failure(folder, std::strerror(errno))};
        }
        std::string error = writeFramePngToFd(fd, frame);
        if (::close(fd) != 0 && error.empty()) error = std::strerror(errno);
        if (!error.empty()) {
            ::unlink(path.c_str());
            return {{}, failure(folder, error)};
        }
        return {path, {}};
    }
    return {{}, failure(folder, "every name from " + baseName + ".png to " + baseName + "-" +
                                    std::to_string(MaxTries) + ".png is taken")};
}

}  // namespace vedrik
