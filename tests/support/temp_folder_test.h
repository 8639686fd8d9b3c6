#pragma once
// A fixture whose tests each get a fresh folder of their own below the
// system's temporary folder, removed with all it holds after the test.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

namespace vedrik::test {

class TempFolderTest : public testing::Test {
protected:
    // The folder is named vedrik-<tag>-<process id>.
    explicit TempFolderTest(std::string tag) : tag_(std::move(tag)) {}

    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("vedrik-" + tag_ + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path dir_;

private:
    std::string tag_;
};

}  // namespace vedrik::test
