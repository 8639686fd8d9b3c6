// Reading the model file: the whole file in one block, accepted only when it
// starts with the 3DS signature, whatever its name; a refusal says which file
// and why, under the message's first line, and on one line for the tools.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/testbed/shown_model.h"
#include "support/paths.h"
#include "support/temp_folder_test.h"

using namespace vedrik;
namespace fs = std::filesystem;

namespace {

// The fixture writes small files into its temporary folder dir_, and the tests hand their paths to
// readModelFile and check the ModelFile that comes back. A refusal must leave no bytes, size 0 and
// a one-line reason; an accepted file must hold the written bytes unchanged. The text shown to the
// user is tested apart, without reading a file.
class ModelFileTest : public test::TempFolderTest {
protected:
    ModelFileTest() : TempFolderTest("model-file") {}

    // The unnamed stream closes at the end of its statement, so the file is complete before its
    // path is returned.
    std::string write(const std::string& name, const std::string& bytes) {
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Goes by size, not by a closing zero, since model bytes may include zeros.
    static std::string text(const ModelFile& f) { return std::string(reinterpret_cast<const char*>(f.bytes.get()), f.size); }
};

TEST_F(ModelFileTest, UnusableFilesGiveThePathAndTheReason) {
    const std::string fifo = (dir_ / "pipe.3ds").string(), fifoObj = (dir_ / "pipe.obj").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(fifoObj.c_str(), 0600), 0);
    fs::create_directories(dir_ / "folder.3DS");
    struct Case {
        const char* what;
        std::string path;
        const char* reason;  // what the reason must contain after "<path>: "
        // The message's first line: a file that is or claims to be 3DS (its
        // signature, or the name .3ds in any case) keeps the 3DS one.
        const char* firstLine;
    };
    const Case cases[] = {
        {"missing file", (dir_ / "no such file.3ds").string(), "No such file or directory", ModelFileError},
        {"missing OBJ file", (dir_ / "no such file.obj").string(), "No such file or directory", ImportedModelError},
        {"empty file", write("empty.3ds", ""), "empty file, not a 3DS file", ModelFileError},
        {"empty OBJ file", write("empty.obj", ""), "empty file", ImportedModelError},
        {"one byte, the first of the signature", write("one.3ds", "M"), "only 1 byte", ModelFileError},
        {"text file", write("notes.txt", "MZ is not it; a text file\n"), "not a 3DS file", ImportedModelError},
        {"text file named .3DS", write("notes.3DS", "MZ is not it; a text file\n"), "not a 3DS file", ModelFileError},
        {"signature's second byte wrong", write("half.3ds", std::string("\x4D\x4C\x00\x00", 4)), "not a 3DS file",
         ModelFileError},
        {"a folder", dir_.string(), "a folder", ImportedModelError},
        {"a folder named .3DS", (dir_ / "folder.3DS").string(), "a folder", ModelFileError},
        {"a FIFO with no writer", fifo, "FIFO", ModelFileError},
        {"a FIFO named .obj", fifoObj, "FIFO", ImportedModelError},
        {"a device", "/dev/zero", "a device", ImportedModelError},
    };
    for (const Case& c : cases) {
        ModelFile f = readModelFile(c.path.c_str());
        EXPECT_FALSE(f.ok()) << c.what;
        EXPECT_FALSE(f.bytes) << c.what;
        EXPECT_STREQ(f.refusal, c.firstLine) << c.what;
        EXPECT_EQ(f.size, 0u) << c.what;
        EXPECT_EQ(f.reason.rfind(c.path + ": ", 0), 0u) << c.what << ": " << f.reason;
        EXPECT_NE(f.reason.find(c.reason), std::string::npos) << c.what << ": " << f.reason;
        EXPECT_EQ(f.reason.find('\n'), std::string::npos) << c.what << ": the reason is one line";
    }
}

// What a program without a window prints: the window's reason; the tools
// that read 3DS files alone keep their one line for a file without the
// signature, and never pass such a file to the importer.
TEST_F(ModelFileTest, TheToolsGetTheRefusalOnOneLine) {
    struct Case {
        const char* what;
        std::string path;
        ModelFormats formats;
        std::string reason, line;  // after "<path>: "
    };
    const std::string empty = write("empty.3ds", ""), one = write("one.3ds", "M"),
                      other = write("other.3ds", "MX is not it\n");
    // Named .3ds, so that every refusal here has the 3DS first line.
    const std::string folder = (dir_ / "folder.3ds").string();
    fs::create_directories(folder);
    const std::string noSignature = "not a 3DS file (it does not begin with 4D 4D, the id of the main chunk)";
    const Case cases[] = {
        {"empty file", empty, ModelFormats::Any, "an empty file, not a 3DS file", "an empty file, not a 3DS file"},
        {"empty file, 3DS only", empty, ModelFormats::Only3ds, "an empty file, not a 3DS file",
         "Not an 3ds file or read error."},
        {"one byte", one, ModelFormats::Any, "only 1 byte long, not a 3DS file", "only 1 byte long, not a 3DS file"},
        {"one byte, 3DS only", one, ModelFormats::Only3ds, "only 1 byte long, not a 3DS file",
         "Not an 3ds file or read error."},
        {"no signature, 3DS only", other, ModelFormats::Only3ds, noSignature, "Not an 3ds file or read error."},
        {"a folder", folder, ModelFormats::Any, "a folder, not a file", "a folder, not a file"},
        {"a folder, 3DS only", folder, ModelFormats::Only3ds, "a folder, not a file", "a folder, not a file"},
    };
    for (const Case& c : cases) {
        const ModelFile f = readModelFile(c.path, c.formats);
        EXPECT_FALSE(f.ok()) << c.what;
        EXPECT_FALSE(f.imported) << c.what;
        EXPECT_STREQ(f.refusal, ModelFileError) << c.what;
        EXPECT_EQ(f.reason, c.path + ": " + c.reason) << c.what;
        EXPECT_EQ(f.line, c.path + ": " + c.line) << c.what;
    }
    const ModelFile accepted = readModelFile(write("signature.3ds", "MM.."), ModelFormats::Only3ds);
    ASSERT_TRUE(accepted.ok()) << accepted.reason;
    EXPECT_EQ(text(accepted), "MM..");
    EXPECT_TRUE(accepted.line.empty());
}

TEST_F(ModelFileTest, TheMessageKeepsItsFirstLineAndGainsTheReason) {
    EXPECT_STREQ(ModelFileError, "Not an 3ds file or read error.");
    EXPECT_EQ(unusableModelText(ModelFileError, "/tmp: a folder, not a file"),
              "Not an 3ds file or read error.\n/tmp: a folder, not a file");
}

TEST_F(ModelFileTest, SignatureAloneIsAcceptedWhateverFollows) {
    // The length 5 keeps the zero byte; only the leading 4D 4D has to be right.
    std::string bytes("\x4D\x4D\xFF\x00\x01", 5);
    std::string path = write("odd.3ds", bytes);
    ModelFile f = readModelFile(path.c_str());
    ASSERT_TRUE(f.ok()) << f.reason;
    EXPECT_EQ(text(f), bytes);
    EXPECT_EQ(f.path, path);
}

TEST_F(ModelFileTest, ModelUnderAnotherExtensionIsReadWhole) {
    std::string original = contents(test::sampleModelPath());
    // A sample that could not be opened comes back as an empty string and stops the test here.
    ASSERT_GT(original.size(), 2u);
    std::string path = write("rock.dat", original);
    ModelFile f = readModelFile(path.c_str());
    ASSERT_TRUE(f.ok()) << f.reason;
    ASSERT_EQ(f.size, original.size());
    EXPECT_EQ(text(f), original);
}

}  // namespace
