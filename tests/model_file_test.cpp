// Reading the model file: the whole file in one block, accepted only when it
// starts with the 3DS signature, whatever its name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/model_file.h"
#include "support/paths.h"
#include "support/temp_folder_test.h"

using namespace vedrik;
namespace fs = std::filesystem;

namespace {

class ModelFileTest : public test::TempFolderTest {
protected:
    ModelFileTest() : TempFolderTest("model-file") {}

    std::string write(const std::string& name, const std::string& bytes) {
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    static std::string contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void release(ModelFile& f) { std::free(const_cast<uint8_t*>(f.bytes)); }
};

TEST_F(ModelFileTest, UnusableFilesGiveTheError) {
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"missing file", (dir_ / "no such file.3ds").string()},
        {"empty file", write("empty.3ds", "")},
        {"one byte, the first of the signature", write("one.3ds", "M")},
        {"text file", write("notes.txt", "MZ is not it; a text file\n")},
        {"signature's second byte wrong", write("half.3ds", std::string("\x4D\x4C\x00\x00", 4))},
        {"a folder", dir_.string()},
    };
    for (const Case& c : cases) {
        ModelFile f = readModelFile(c.path.c_str());
        EXPECT_FALSE(f.ok()) << c.what;
        EXPECT_EQ(f.size, 0u) << c.what;
    }
    EXPECT_STREQ(ModelFileError, "Not an 3ds file or read error.");
}

TEST_F(ModelFileTest, SignatureAloneIsAcceptedWhateverFollows) {
    std::string bytes("\x4D\x4D\xFF\x00\x01", 5);
    std::string path = write("odd.3ds", bytes);
    ModelFile f = readModelFile(path.c_str());
    ASSERT_TRUE(f.ok());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.bytes), f.size), bytes);
    release(f);
}

TEST_F(ModelFileTest, RealModelUnderAnotherExtensionIsReadWhole) {
    std::string original = contents(test::modelPath("fels.3ds"));
    ASSERT_GT(original.size(), 2u);
    std::string path = write("rock.dat", original);
    ModelFile f = readModelFile(path.c_str());
    ASSERT_TRUE(f.ok());
    ASSERT_EQ(f.size, original.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.bytes), f.size), original);
    release(f);
}

}  // namespace
