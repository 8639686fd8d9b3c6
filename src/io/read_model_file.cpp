#include "io/read_model_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vedrik::io {

namespace {

// What a file of this type is, for a refusal.
const char* notRegularFile(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder, not a file";
    if (S_ISFIFO(mode)) return "a pipe (FIFO), not a regular file";
    if (S_ISSOCK(mode)) return "a socket, not a regular file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device, not a regular file";
    return "not a regular file";
}

ModelBytes failure(const std::string& path, const std::string& why) {
    ModelBytes result;
    result.error = path + ": " + why;
    return result;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

ModelBytes readModelFile(const std::string& path, uint64_t limit) {
    if (path.empty()) return failure("(no name)", "no such file");
    // A socket cannot be opened at all, so its type is asked first; the type
    // of what was opened is checked again below, since the name may change.
    struct stat named;
    if (stat(path.c_str(), &named) != 0) return failure(path, std::strerror(errno));
    if (!S_ISREG(named.st_mode)) return failure(path, notRegularFile(named.st_mode));

    // O_NONBLOCK: should the name be swapped for a FIFO in between, the open
    // does not wait for a writer. O_NOCTTY: a terminal never becomes ours.
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.get() < 0) return failure(path, std::strerror(errno));
    struct stat info;
    if (fstat(fd.get(), &info) != 0) return failure(path, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return failure(path, notRegularFile(info.st_mode));
    // The block's size is kept in 32 bits, whatever limit is asked for.
    if (limit > UINT32_MAX) limit = UINT32_MAX;
    if (info.st_size < 0 || uint64_t(info.st_size) > limit) {
        const std::string limitText =
            limit == ModelFileLimit ? std::string(ModelFileLimitText) : std::to_string(limit) + " bytes";
        ModelBytes refused = failure(path, "larger than the limit of " + limitText + " (" +
                                               std::to_string(uint64_t(info.st_size)) + " bytes)");
        refused.overLimit = true;
        return refused;
    }

    const auto size = size_t(info.st_size);
    ModelBytes result;
    // One block of exactly the file's size; an empty file still gets one byte,
    // so the block is never null.
    result.bytes.reset(new (std::nothrow) uint8_t[size ? size : 1]);
    if (!result.bytes) return failure(path, "not enough memory for " + std::to_string(size) + " bytes");
    size_t done = 0;
    while (done < size) {
        const ssize_t n = read(fd.get(), result.bytes.get() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failure(path, std::string("read error: ") + std::strerror(errno));
        if (n == 0)
            return failure(path, "short read: " + std::to_string(done) + " of " + std::to_string(size) + " bytes");
        done += size_t(n);
    }
    result.size = uint32_t(size);
    return result;
}

bool fileHas3dsSignature(const std::string& path) {
    FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat info;
    if (fd.get() < 0 || fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    uint8_t start[2];
    ssize_t n;
    while ((n = pread(fd.get(), start, 2, 0)) < 0 && errno == EINTR) {
    }
    return n == 2 && has3dsSignature(start, 2);
}

bool has3dsSignature(const uint8_t* bytes, size_t size) { return size >= 2 && bytes[0] == 0x4D && bytes[1] == 0x4D; }

}  // namespace vedrik::io
