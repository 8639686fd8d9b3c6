#pragma once
// Where the tests find their input files.
#include <string>

namespace vedrik::test {

// A file of the shared folder of real 3DS models.
inline std::string modelPath(const std::string& name) { return std::string(VEDRIK_MODELS_DIR) + "/" + name; }
// The sample model the build generates.
inline std::string sampleModelPath() { return std::string(VEDRIK_BINARY_DIR) + "/models/sample.3ds"; }

}  // namespace vedrik::test
