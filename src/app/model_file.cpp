#include "app/model_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "app/platform/file_chooser.h"
#include "app/platform/platform.h"
#include "app/shell.h"

namespace vedrik {

namespace {

// Reads exactly `size` bytes; a file that delivers fewer is a read error.
bool readAll(int fd, uint8_t* block, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = read(fd, block + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

[[noreturn]] void failWith(const char* message) {
    platform::messageBox(message);
    quitPath(0);
}

}  // namespace

ModelFile readModelFile(const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || uint64_t(info.st_size) > UINT32_MAX) {
        close(fd);
        return {};
    }
    auto size = uint32_t(info.st_size);
    // One block of exactly the file's size (at least one byte, so that an
    // empty file still gets a block and fails on its signature below).
    auto* block = static_cast<uint8_t*>(std::malloc(size ? size : 1));
    bool read = block && readAll(fd, block, size);
    close(fd);
    if (!read || size < 2 || block[0] != 0x4D || block[1] != 0x4D) {
        std::free(block);
        return {};
    }
    return ModelFile{block, size};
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
    if (!file.ok()) failWith(ModelFileError);
    // The whole client area is repainted, background first.
    platform::paintBackground();
    return file;
}

}  // namespace vedrik
