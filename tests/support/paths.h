#pragma once
// Where the tests find their input files.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace vedrik::test {

// A file of the folder of real 3DS models, VEDRIK_MODELS_DIR (a CMake cache
// variable; ../shared/models beside the checkout unless set otherwise).
inline std::string modelPath(const std::string& name) { return std::string(VEDRIK_MODELS_DIR) + "/" + name; }
// Whether that folder holds the file with more than a signature.
inline bool modelPresent(const std::string& name) {
    std::error_code error;
    const std::filesystem::path path = modelPath(name);
    return std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) > 2 && !error;
}
// Why a test that needs the file is skipped.
inline std::string missingModelReason(const std::string& name) {
    return modelPath(name) + ": missing; set VEDRIK_MODELS_DIR";
}
// The sample model the build generates.
inline std::string sampleModelPath() { return std::string(VEDRIK_BINARY_DIR) + "/models/sample.3ds"; }

// The real models a test that runs several goes without: available() is
// false for one missing from the models folder, which the test leaves out;
// VEDRIK_SKIP_IF_MISSING at the end of the test marks it skipped, with the
// reason, when it left any out and nothing failed.
class MissingModels {
public:
    // "" (the built-in object) is always available.
    bool available(const std::string& model) {
        if (model.empty() || modelPresent(model)) {
            ++available_;
            return true;
        }
        if (std::find(missing_.begin(), missing_.end(), model) == missing_.end()) missing_.push_back(model);
        return false;
    }
    bool any() const { return !missing_.empty(); }
    std::string reason() const {
        std::string names;
        for (const std::string& m : missing_) names += (names.empty() ? "" : ", ") + m;
        return names + ": missing from " + VEDRIK_MODELS_DIR + "; set VEDRIK_MODELS_DIR" +
               (available_ ? " (the others ran)" : "");
    }

private:
    std::vector<std::string> missing_;
    int available_ = 0;
};

}  // namespace vedrik::test

// Skips the test, with the reason, when the models folder lacks the file.
// For a test body or a fixture's SetUp: a skip in SetUpTestSuite does not
// reach the tests.
#define VEDRIK_SKIP_WITHOUT_MODEL(name)                 \
    switch (0)                                          \
    case 0:                                             \
    default:                                            \
        if (::vedrik::test::modelPresent(name)) {       \
        } else                                          \
            GTEST_SKIP() << ::vedrik::test::missingModelReason(name)

// At the end of a test that used a MissingModels: skipped, with the reason,
// when it left a model out and nothing failed.
#define VEDRIK_SKIP_IF_MISSING(missing)                          \
    switch (0)                                                   \
    case 0:                                                      \
    default:                                                     \
        if (!(missing).any() || ::testing::Test::HasFailure()) { \
        } else                                                   \
            GTEST_SKIP() << (missing).reason()
