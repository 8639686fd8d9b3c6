// The saved picture of the window: its folder from the XDG settings, its name
// from the model, mode and frame, a file never overwritten, no file left by a
// failed write, and the PNG holding exactly the frame's colours.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop/picture_folder.h"
#include "app/testbed/picture_name.h"
#include "core/surface_layout.h"
#include "io/frame_png.h"
#include "support/temp_folder_test.h"

namespace fs = std::filesystem;

namespace vedrik {
namespace {

// A file that cannot be opened reads back as an empty string, just like an empty file, so an
// equality between two results means little until ok() or a size check has shown that there is a
// picture to read.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the bytes are written out
// before the caller goes on. An existing file of that name is replaced.
void writeBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A frame whose every channel byte varies across it, with alpha bytes that
// the PNG must drop.
std::vector<uint32_t> patternFrame() {
    std::vector<uint32_t> frame(FramePixels);
    // The product wraps modulo 2^32, and the odd multiplier gives different pixels different
    // values. Pixel 1 is 0x9E3779B1: alpha 9E, then red 37, green 79 and blue B1.
    for (int i = 0; i < FramePixels; ++i) frame[i] = uint32_t(i) * 2654435761u;
    return frame;
}

// The frame's pixels as libpng reads them back, 3 bytes each.
std::vector<uint8_t> decodeRgb(const fs::path& path) {
    // libpng's simplified reader needs the structure zeroed and its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Reading the header fills in the width and height checked below. An empty result on failure
    // cannot equal the expected pixels, so the comparison in the caller fails.
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    EXPECT_EQ(image.width, uint32_t(FrameWidth));
    EXPECT_EQ(image.height, uint32_t(FrameHeight));
    // The format has to be chosen before the buffer is sized, because PNG_IMAGE_SIZE works from
    // it: three bytes a pixel here.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, the layout expectedRgb builds.
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    return rgb;
}

std::vector<uint8_t> expectedRgb(const std::vector<uint32_t>& frame) {
    std::vector<uint8_t> rgb;
    // A pixel is 0xAARRGGBB; the shifts take red, green and blue and leave alpha out, so
    // 0x9E3779B1 becomes 37 79 B1.
    for (uint32_t p : frame) rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
    return rgb;
}

struct BaseNameCase {
    const char* label;
    int mode;
    // 64 bits wide, since one case counts to 5000000000, past the 4294967295 a 32-bit number can
    // hold.
    uint64_t frame;
    const char* expected;  // before the flavour's suffix
};

// The expected names follow these rules: keep what comes after the last slash, cut the last
// extension, use "model" if nothing is left, and turn leading dots and unsuitable bytes into
// underscores. The replacement goes byte by byte, so two UTF-8 letters of two bytes each give four
// underscores. The mode is padded to two digits and the frame to three, and longer numbers stay
// whole.
TEST(PictureBaseName, FromTheModelModeFrameNumberAndFlavour) {
    const std::string longStem(300, 'x');
    // The table keeps pointers into longLabel and cutName, so both are named variables that
    // outlive it.
    const std::string longLabel = "/m/" + longStem + ".obj";
    // Only the model's part is cut, to 160 characters; the mode, frame and flavour after it
    // survive, so long model names still give telling file names.
    const std::string cutName = std::string(160, 'x') + "-mode02-frame005";
    const BaseNameCase cases[] = {
        {"fels.3ds", 3, 42, "fels-mode03-frame042"},
        {"/data/models/fels.3ds", 0, 0, "fels-mode00-frame000"},
        {"built-in", 12, 1234, "built-in-mode12-frame1234"},
        // The number since start does not wrap with the spin's 256 frames.
        {"fels.3ds", 3, 257, "fels-mode03-frame257"},
        {"fels.3ds", 3, 5000000000ull, "fels-mode03-frame5000000000"},
        {"", 1, 7, "model-mode01-frame007"},
        {"models/", 1, 7, "model-mode01-frame007"},
        {".3ds", 4, 9, "model-mode04-frame009"},
        {"scene.tar.gz", 5, 100, "scene.tar-mode05-frame100"},
        {"a+b_c-d.e.ply", 6, 1, "a+b_c-d.e-mode06-frame001"},
        {"my model (v2).obj", 7, 2, "my_model__v2_-mode07-frame002"},
        {"gr\xc3\xbc\xc3\x9f" "e.stl", 8, 3, "gr____e-mode08-frame003"},
        {"odd.dir/plain", 9, 4, "plain-mode09-frame004"},
        {"C:\\models\\x.3ds", 10, 5, "C__models_x-mode10-frame005"},
        {".hidden.obj", 11, 6, "_hidden-mode11-frame006"},
        {"..two.obj", 11, 6, "__two-mode11-frame006"},
        {"tab\there*?.off", 0, 999, "tab_here__-mode00-frame999"},
        {longLabel.c_str(), 2, 5, cutName.c_str()},
    };
    for (const BaseNameCase& c : cases)
        EXPECT_EQ(pictureBaseName(c.label, c.mode, c.frame, "sse4.1"), std::string(c.expected) + "-sse4.1")
            << "label " << c.label;
}

// Sets the variables of the XDG lookup for one case and puts back what the
// process had after it.
class SavedEnvironment {
public:
    // An unset variable is kept as nullopt, apart from one set to an empty string. The text is
    // copied because a later setenv may invalidate the pointer getenv returned.
    SavedEnvironment() {
        for (const char* name : Names) {
            const char* value = std::getenv(name);
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    // Entry i of saved_ belongs to entry i of Names, as the constructor filled it in that order.
    ~SavedEnvironment() {
        for (size_t i = 0; i < std::size(Names); ++i) set(Names[i], saved_[i]);
    }
    // Static, so a case can change a variable while an instance holds the old values. Nullopt
    // removes the variable; an empty string leaves it set but empty, which the lookup cases treat
    // separately.
    static void set(const char* name, const std::optional<std::string>& value) {
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }

private:
    // Only these variables are put back, so a case that sets another one must add it here.
    static constexpr const char* Names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_PICTURES_DIR"};
    std::vector<std::optional<std::string>> saved_;
};

class PicturesFolder : public test::TempFolderTest {
protected:
    PicturesFolder() : TempFolderTest("pictures-folder") {}
    void SetUp() override {
        TempFolderTest::SetUp();
        // Two folders are there to catch wrong parsing. "homePictures" is what $HOMEPictures would
        // give if $HOME were replaced inside a longer word, and "a$b" has a real dollar sign for
        // the escaped form. Without homePictures, that mistake would still end in "." and go
        // unnoticed.
        for (const char* d : {"home/Pictures", "home/.config", "home/a$b", "homePictures", "shots", "conf"})
            fs::create_directories(dir_ / d);
        writeBytes(dir_ / "plain", "a regular file");
    }
    // "@" in a case stands for the temporary folder.
    std::string expand(std::string text) const {
        // Each search starts again at the beginning of the text, so the temporary folder's own
        // path must not contain an "@", or the loop would not end.
        for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, dir_.string());
        return text;
    }
};

struct FolderCase {
    const char* what;
    const char* pictures;    // XDG_PICTURES_DIR, or null for unset
    const char* configHome;  // XDG_CONFIG_HOME, or null for unset
    const char* home;        // HOME, or null for unset
    const char* fileFolder;  // where user-dirs.dirs is written, or null for none
    const char* fileText;
    // "." is the current folder, expected when neither the variable nor the file yields an
    // existing folder.
    const char* expected;
};

// The variable wins if it names an existing folder. Otherwise one user-dirs.dirs is read: the one
// in XDG_CONFIG_HOME if that is an absolute path, else the one in $HOME/.config. An absolute
// XDG_CONFIG_HOME without the file does not fall back to $HOME/.config.
TEST_F(PicturesFolder, FromTheEnvironmentElseTheUserDirsFileElseTheCurrentFolder) {
    // $HOME is written to the file literally, so picturesFolder itself has to replace it.
    const char* pics = "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n";
    const FolderCase cases[] = {
        {"variable", "@/shots", nullptr, "@/home", "@/home/.config", pics, "@/shots"},
        {"variable, no file", "@/shots", nullptr, "@/home", nullptr, "", "@/shots"},
        {"variable names no folder", "@/none", nullptr, "@/home", "@/home/.config", pics, "@/home/Pictures"},
        {"variable names a file", "@/plain", nullptr, "@/home", nullptr, "", "."},
        {"empty variable", "", nullptr, "@/home", "@/home/.config", pics, "@/home/Pictures"},
        {"$HOME form in default file", nullptr, nullptr, "@/home", "@/home/.config", pics, "@/home/Pictures"},
        {"absolute form", nullptr, nullptr, "@/home", "@/home/.config", "XDG_PICTURES_DIR=\"@/shots\"\n", "@/shots"},
        {"unquoted", nullptr, nullptr, "@/home", "@/home/.config", "XDG_PICTURES_DIR=$HOME/Pictures\n", "@/home/Pictures"},
        {"escaped dollar", nullptr, nullptr, "@/home", "@/home/.config", "XDG_PICTURES_DIR=\"$HOME/a\\$b\"\n", "@/home/a$b"},
        {"indented, trailing comment", nullptr, nullptr, "@/home", "@/home/.config",
         "  XDG_PICTURES_DIR=\"@/shots\"   # mine\n", "@/shots"},
        {"XDG_CONFIG_HOME", nullptr, "@/conf", "@/home", "@/conf", "XDG_PICTURES_DIR=\"@/shots\"\n", "@/shots"},
        {"XDG_CONFIG_HOME without the file", nullptr, "@/conf", "@/home", "@/home/.config", pics, "."},
        {"relative XDG_CONFIG_HOME ignored", nullptr, "conf", "@/home", "@/home/.config", pics, "@/home/Pictures"},
        {"comments and other keys", nullptr, nullptr, "@/home", "@/home/.config",
         "# XDG_PICTURES_DIR=\"@/shots\"\nXDG_DESKTOP_DIR=\"$HOME/Pictures\"\n", "."},
        {"the last valid line holds", nullptr, nullptr, "@/home", "@/home/.config",
         "XDG_PICTURES_DIR=\"$HOME/Pictures\"\nXDG_PICTURES_DIR=\"@/shots\"\nXDG_PICTURES_DIR=\"shots\"\n", "@/shots"},
        {"relative path", nullptr, nullptr, "@/home", "@/home/.config", "XDG_PICTURES_DIR=\"Pictures\"\n", "."},
        {"$HOME run into a word", nullptr, nullptr, "@/home", "@/home/.config", "XDG_PICTURES_DIR=\"$HOMEPictures\"\n", "."},
        {"longer key", nullptr, nullptr, "@/home", "@/home/.config", "XDG_PICTURES_DIRS=\"@/shots\"\n", "."},
        {"unterminated quote", nullptr, nullptr, "@/home", "@/home/.config", "XDG_PICTURES_DIR=\"@/shots\n", "."},
        {"text after the quotes", nullptr, nullptr, "@/home", "@/home/.config", "XDG_PICTURES_DIR=\"@/shots\" x\n", "."},
        {"spaces round the =", nullptr, nullptr, "@/home", "@/home/.config", "XDG_PICTURES_DIR = \"@/shots\"\n", "."},
        {"missing file", nullptr, nullptr, "@/home", nullptr, "", "."},
        {"folder that does not exist", nullptr, nullptr, "@/home", "@/home/.config",
         "XDG_PICTURES_DIR=\"$HOME/Missing\"\n", "."},
        {"path through a regular file", nullptr, nullptr, "@/home", "@/home/.config",
         "XDG_PICTURES_DIR=\"@/plain/x\"\n", "."},
        {"$HOME form without HOME", nullptr, "@/conf", nullptr, "@/conf", pics, "."},
        {"absolute form without HOME", nullptr, "@/conf", nullptr, "@/conf", "XDG_PICTURES_DIR=\"@/shots\"\n", "@/shots"},
    };
    for (const FolderCase& c : cases) {
        // The cases share one temporary folder, so a file left by the previous case would answer
        // for this one. Removing a file that is not there is no error.
        fs::remove(dir_ / "home/.config/user-dirs.dirs");
        fs::remove(dir_ / "conf/user-dirs.dirs");
        if (c.fileFolder) writeBytes(expand(c.fileFolder) + "/user-dirs.dirs", expand(c.fileText));
        // Declared inside the loop, so the process's own variables return before the next case
        // begins.
        SavedEnvironment keep;
        auto env = [&](const char* name, const char* value) {
            SavedEnvironment::set(name, value ? std::optional<std::string>(expand(value)) : std::nullopt);
        };
        env("XDG_PICTURES_DIR", c.pictures);
        env("XDG_CONFIG_HOME", c.configHome);
        env("HOME", c.home);
        EXPECT_EQ(picturesFolder(), expand(c.expected)) << c.what;
    }
}

class SavePicture : public test::TempFolderTest {
protected:
    SavePicture() : TempFolderTest("save-picture") {}
    std::vector<uint32_t> frame_ = patternFrame();
};

TEST_F(SavePicture, NeverOverwritesAndNumbersTheNames) {
    const SavedPicture first = savePicture(dir_.string(), "fels-mode03-frame042", frame_.data());
    ASSERT_TRUE(first.ok()) << first.error;
    EXPECT_EQ(first.path, (dir_ / "fels-mode03-frame042.png").string());
    const std::string firstBytes = readBytes(first.path);

    // A file of the second name the program did not write, and a dangling
    // link at the third, which a create through the link would follow.
    writeBytes(dir_ / "fels-mode03-frame042-2.png", "not mine");
    // The link's target does not exist, so a check that follows links would call this name free.
    // The next picture must therefore be number 4.
    fs::create_symlink(dir_ / "target-of-link", dir_ / "fels-mode03-frame042-3.png");

    const SavedPicture next = savePicture(dir_.string(), "fels-mode03-frame042", frame_.data());
    ASSERT_TRUE(next.ok()) << next.error;
    EXPECT_EQ(next.path, (dir_ / "fels-mode03-frame042-4.png").string());
    // A slash at the end of the folder must not be doubled in the returned path.
    const SavedPicture after = savePicture(dir_.string() + "/", "fels-mode03-frame042", frame_.data());
    ASSERT_TRUE(after.ok()) << after.error;
    EXPECT_EQ(after.path, (dir_ / "fels-mode03-frame042-5.png").string());

    EXPECT_EQ(readBytes(first.path), firstBytes);
    EXPECT_EQ(readBytes(dir_ / "fels-mode03-frame042-2.png"), "not mine");
    EXPECT_FALSE(fs::exists(dir_ / "target-of-link"));
    // The same frame gives the same bytes under another name, so the PNG may hold nothing that
    // varies between saves, such as a time.
    EXPECT_EQ(readBytes(next.path), firstBytes);
}

TEST_F(SavePicture, AFolderThatCannotBeWrittenGivesTheReasonAndNoFile) {
    writeBytes(dir_ / "plain", "a regular file");
    const struct {
        std::string folder, reason;
    } cases[] = {
        {(dir_ / "missing").string(), "No such file or directory"},
        {(dir_ / "plain").string(), "Not a directory"},
        {(dir_ / "plain" / "sub").string(), "Not a directory"},
    };
    for (const auto& c : cases) {
        const SavedPicture saved = savePicture(c.folder, "model-mode00-frame000", frame_.data());
        EXPECT_FALSE(saved.ok());
        EXPECT_EQ(saved.path, "");
        EXPECT_EQ(saved.error, "Cannot save the picture in " + c.folder + ": " + c.reason);
    }
    // The one entry is "plain": the missing folder was not created and no partial picture was
    // left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    EXPECT_EQ(readBytes(dir_ / "plain"), "a regular file");
}

TEST_F(SavePicture, AWriteFailingHalfwayLeavesNoFile) {
    // A file size limit below the picture's size makes the write stop part
    // way with EFBIG, as a full disk would with ENOSPC.
    struct rlimit old;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
    // without privileges.
    small.rlim_cur = 64 * 1024;
    // By default SIGXFSZ ends the process. Ignoring it lets the write return EFBIG, so this has to
    // come before the limit is set.
    void (*oldSignal)(int) = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit covers the whole process, so only this call runs under it; the checks wait until
    // limit and signal are back.
    const SavedPicture saved = savePicture(dir_.string(), "big", frame_.data());
    ::setrlimit(RLIMIT_FSIZE, &old);
    ::signal(SIGXFSZ, oldSignal);

    EXPECT_EQ(saved.path, "");
    EXPECT_EQ(saved.error, "Cannot save the picture in " + dir_.string() + ": File too large");
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(SavePicture, TheFileIsTheRendersPngOfTheFrame) {
    const SavedPicture saved = savePicture(dir_.string(), "frame", frame_.data());
    ASSERT_TRUE(saved.ok()) << saved.error;
    EXPECT_EQ(decodeRgb(saved.path), expectedRgb(frame_));

    // vedrik-render writes through the path form; the stream form is the
    // third way in. All three give the same bytes.
    const fs::path byPath = dir_ / "by-path.png";
    ASSERT_EQ(writeFramePng(byPath.string(), frame_.data()), "");
    const fs::path byStream = dir_ / "by-stream.png";
    std::FILE* stream = std::fopen(byStream.c_str(), "wb");
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(writeFramePngTo(stream, frame_.data()), "");
    // The writer leaves the stream open for its caller, who closes it here before the file is read
    // back.
    std::fclose(stream);
    const std::string bytes = readBytes(saved.path);
    // More than the 8 bytes of the PNG signature, so the comparisons below cannot pass on empty
    // reads.
    EXPECT_GT(bytes.size(), 8u);
    EXPECT_EQ(readBytes(byPath), bytes);
    EXPECT_EQ(readBytes(byStream), bytes);
}

TEST(FramePng, EachFormGivesTheReasonOfAFailedWrite) {
    const std::vector<uint32_t> frame = patternFrame();
    // On Linux, writing to /dev/full fails with ENOSPC. The path form names the file in its
    // message; the stream and descriptor forms give the reason alone.
    EXPECT_EQ(writeFramePng("/dev/full", frame.data()), "cannot write /dev/full: No space left on device");
    EXPECT_EQ(writeFramePng("/nonexistent-folder/x.png", frame.data()),
              "cannot write /nonexistent-folder/x.png: No such file or directory");

    // A black frame's PNG fits in the stream's buffer: only the flush at the
    // end meets the full device.
    const std::vector<uint32_t> black(FramePixels, 0xFF000000u);
    for (const std::vector<uint32_t>* f : {&frame, &black}) {
        std::FILE* stream = std::fopen("/dev/full", "wb");
        ASSERT_NE(stream, nullptr);
        EXPECT_EQ(writeFramePngTo(stream, f->data()), "No space left on device");
        std::fclose(stream);
    }

    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(writeFramePngToFd(fd, frame.data()), "No space left on device");
    ::close(fd);
}

}  // namespace
}  // namespace vedrik
