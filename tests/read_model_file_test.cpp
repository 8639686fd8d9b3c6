// The shared model-file reader: only regular files within the limit are read,
// whole and exactly; anything else is refused at once, with the path and the
// reason in words.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>

#include "io/read_model_file.h"
#include "support/temp_folder_test.h"

using namespace vedrik;
namespace fs = std::filesystem;

namespace {

// Each helper builds its input inside dir_ and hands back the path as a string, so a test can
// compare that same string with the start of an error message.
class ReadModelFileTest : public test::TempFolderTest {
protected:
    ReadModelFileTest() : TempFolderTest("read-model-file") {}

    // The stream is a temporary, so it is flushed and closed at the end of its statement, and the
    // file is complete before the path is returned. Binary mode and the string's own length keep
    // zero bytes and line ends as given.
    std::string write(const std::string& name, const std::string& bytes) {
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    // A file of `size` bytes that holds no data blocks.
    std::string sparse(const std::string& name, uint64_t size) {
        std::string p = (dir_ / name).string();
        int fd = open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and does not
        // compile in a function that returns a string.
        EXPECT_GE(fd, 0) << p << ": " << std::strerror(errno);
        EXPECT_EQ(ftruncate(fd, off_t(size)), 0) << std::strerror(errno);
        close(fd);
        return p;
    }
    static std::string text(const io::ModelBytes& m) { return std::string(reinterpret_cast<const char*>(m.bytes.get()), m.size); }
};

// The refusal names the path, then the reason.
void expectRefused(const io::ModelBytes& m, const std::string& path, const std::string& reason, const char* what) {
    EXPECT_FALSE(m.ok()) << what;
    EXPECT_EQ(m.size, 0u) << what;
    // With a start of 0, rfind can match only at index 0, which makes this a starts-with test.
    EXPECT_EQ(m.error.rfind(path + ": ", 0), 0u) << what << ": " << m.error;
    EXPECT_NE(m.error.find(reason), std::string::npos) << what << ": '" << m.error << "' lacks '" << reason << "'";
}

TEST_F(ReadModelFileTest, WhatIsNotARegularFileWithinTheLimitIsRefusedWithItsReason) {
    const std::string fifo = (dir_ / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);

    const std::string socketPath = (dir_ / "socket").string();
    int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Strictly less, to leave room for the terminating zero that strcpy adds; an overlong folder
    // path fails here instead of running past sun_path.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    // bind alone creates the socket's entry in the folder, so no call to listen is needed.
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);

    struct Case {
        const char* what;
        std::string path;
        std::string reason;
    };
    // The initialisers also create files: write and sparse run while the array is built, so their
    // files exist before the loop starts. The last size is 256 * 1024 * 1024 + 1 = 268435457.
    const Case cases[] = {
        {"missing file", (dir_ / "no such file.3ds").string(), "No such file or directory"},
        {"a missing folder on the way", (dir_ / "nowhere" / "x.3ds").string(), "No such file or directory"},
        {"a file used as a folder", write("plain", "MM") + "/x.3ds", "Not a directory"},
        {"folder", dir_.string(), "a folder, not a file"},
        {"endless device", "/dev/zero", "a device, not a regular file"},
        {"empty device", "/dev/null", "a device, not a regular file"},
        {"FIFO with no writer", fifo, "a pipe (FIFO), not a regular file"},
        {"Unix socket", socketPath, "a socket, not a regular file"},
        {"sparse file one byte over the limit", sparse("huge.3ds", io::ModelFileLimit + 1),
         "larger than the limit of 256 MiB (268435457 bytes)"},
    };
    for (const Case& c : cases) expectRefused(io::readModelFile(c.path), c.path, c.reason, c.what);
    close(listener);
}

TEST_F(ReadModelFileTest, AFifoWithNoWriterDoesNotHoldTheReaderUp) {
    const std::string fifo = (dir_ / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // launch::async forces a separate thread; a deferred call would not run at all while wait_for
    // is waiting.
    auto reading = std::async(std::launch::async, [&] { return io::readModelFile(fifo); });
    if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        // A writer lets the blocked open go on, so that the test can end.
        int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        // With O_NONBLOCK the open fails at once if no reader has the FIFO open, so writer may be
        // negative. The reader has to be released before FAIL returns, because the future's
        // destructor waits for its thread.
        if (writer >= 0) close(writer);
        FAIL() << "reading a FIFO with no writer blocked";
    }
    expectRefused(reading.get(), fifo, "FIFO", "FIFO");
}

TEST_F(ReadModelFileTest, ARegularFileIsReadWholeAndExactly) {
    // The explicit length is needed because the literal holds a zero byte, where a plain
    // conversion would stop after MM.
    std::string bytes("MM\x00\xff\r\n\x1a", 7);
    // Brings the file to 70007 bytes, just past 64 KiB. For example, i = 1 gives 7919 >> 3 = 989,
    // of which the low byte 0xDD is kept.
    for (int i = 0; i < 70000; ++i) bytes += char(i * 7919 >> 3);
    const std::string path = write("model.3ds", bytes);
    io::ModelBytes m = io::readModelFile(path);
    ASSERT_TRUE(m.ok()) << m.error;
    EXPECT_EQ(m.size, bytes.size());
    EXPECT_EQ(text(m), bytes);

    // Through a symbolic link, which counts as the file it names.
    const fs::path link = dir_ / "link.3ds";
    fs::create_symlink(path, link);
    io::ModelBytes linked = io::readModelFile(link.string());
    ASSERT_TRUE(linked.ok()) << linked.error;
    EXPECT_EQ(text(linked), bytes);
}

TEST_F(ReadModelFileTest, AnEmptyFileIsReadAsNoBytesInARealBlock) {
    io::ModelBytes m = io::readModelFile(write("empty.3ds", ""));
    ASSERT_TRUE(m.ok()) << m.error;
    EXPECT_EQ(m.size, 0u);
    // A refusal has size 0 too, so ok() tells the two apart, and the block must be non-null even
    // with nothing in it.
    EXPECT_TRUE(m.bytes);
}

TEST_F(ReadModelFileTest, AFileExactlyAtTheLimitIsReadAndOneByteMoreIsNot) {
    const std::string bytes = "MM and ten";  // 10 bytes
    const std::string path = write("limit.3ds", bytes);
    // The second argument sets the limit, which is itself allowed: 10 bytes pass a limit of 10 and
    // are refused by a limit of 9.
    io::ModelBytes at = io::readModelFile(path, bytes.size());
    ASSERT_TRUE(at.ok()) << at.error;
    EXPECT_EQ(text(at), bytes);
    expectRefused(io::readModelFile(path, bytes.size() - 1), path, "larger than the limit of 9 bytes (10 bytes)",
                  "one over the limit");
}

// Root reads a file without read permission, so as root the read is made by a
// child process that has become the unprivileged user "nobody" (65534).
io::ModelBytes readAsUnprivileged(const std::string& path) {
    if (geteuid() != 0) return io::readModelFile(path);
    int channel[2];
    if (pipe(channel) != 0) return {};
    // A root process that gives up its user with setuid cannot take it back, so only a child does
    // it and the later tests keep their rights.
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        std::string error = "could not become nobody";
        // The group must change first, since after setuid the process may no longer change it.
        if (setgid(65534) == 0 && setuid(65534) == 0) error = io::readModelFile(path).error;
        if (write(channel[1], error.data(), error.size()) < 0) _exit(1);
        // _exit skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or be flushed twice.
        _exit(0);
    }
    // While the parent holds a write end open, read never reports the end of the data and the loop
    // below would hang.
    close(channel[1]);
    io::ModelBytes m;
    char buffer[512];
    ssize_t n;
    while ((n = read(channel[0], buffer, sizeof buffer)) > 0) m.error.append(buffer, size_t(n));
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // An empty error means the child could read the file; this text lacks the path, so
    // expectRefused fails and shows it.
    if (m.error.empty()) m.error = "(the child read it)";
    return m;
}

TEST_F(ReadModelFileTest, AnUnreadableFileGivesTheSystemsReason) {
    const std::string path = write("locked.3ds", "MM");
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    // Other users need search permission on the folder; without it the same words would come from
    // the folder and not from the file.
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    expectRefused(readAsUnprivileged(path), path, "Permission denied", "no read permission");
}

TEST_F(ReadModelFileTest, AFileThatHoldsLessThanItsSizeIsAShortRead) {
    // The kernel's files give a size of one page and hold a few bytes.
    const std::string path = "/sys/devices/system/cpu/online";
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 64)
        GTEST_SKIP() << path << " is not a file with a page-sized size here";
    io::ModelBytes m = io::readModelFile(path);
    expectRefused(m, path, "short read: ", "short read");
    // The message must also give the size that stat reported, for example " of 4096 bytes" for a
    // 4096-byte page.
    EXPECT_NE(m.error.find(" of " + std::to_string(info.st_size) + " bytes"), std::string::npos) << m.error;
}

TEST(ReadModelFile, AnEmptyNameIsRefused) {
    io::ModelBytes m = io::readModelFile("");
    EXPECT_FALSE(m.ok());
    EXPECT_FALSE(m.error.empty());
}

TEST(ModelSignature, OnlyTwoBytes4D4DAtTheStartCount) {
    const uint8_t bytes[] = {0x4D, 0x4D, 0x4D};
    const uint8_t swapped[] = {0x4D, 0x4C};
    EXPECT_TRUE(io::has3dsSignature(bytes, 2));
    EXPECT_TRUE(io::has3dsSignature(bytes, 3));
    // The length passed in decides, not the memory behind it: the second 0x4D is there but must
    // not count.
    EXPECT_FALSE(io::has3dsSignature(bytes, 1));
    EXPECT_FALSE(io::has3dsSignature(bytes, 0));
    EXPECT_FALSE(io::has3dsSignature(swapped, 2));
}

}  // namespace
