#pragma once
// Runs this flavour's 3DS extraction on bytes held in a heap block of exactly
// their size, so that AddressSanitizer reports any read past the end.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/engine_state.h"
#include "flavour.h"
#include "mesh/extract_3ds.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define VEDRIK_POISON(p, n) __asan_poison_memory_region(p, n)
#define VEDRIK_UNPOISON(p, n) __asan_unpoison_memory_region(p, n)
#else
#define VEDRIK_POISON(p, n) ((void)(p), (void)(n))
#define VEDRIK_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace vedrik::VEDRIK_FLAVOUR::fixture {

class ExactBuffer {
public:
    explicit ExactBuffer(const std::vector<uint8_t>& bytes, size_t length = SIZE_MAX)
        : size_(length < bytes.size() ? length : bytes.size()), block_(new uint8_t[size_]) {
        if (size_) std::memcpy(block_.get(), bytes.data(), size_);
    }
    ~ExactBuffer() { VEDRIK_UNPOISON(block_.get(), size_); }
    // Makes the bytes from offset on unreadable where the sanitizer runs.
    void poisonFrom(size_t offset) { VEDRIK_POISON(block_.get() + offset, size_ - offset); }
    const uint8_t* data() const { return block_.get(); }
    uint32_t size() const { return uint32_t(size_); }

private:
    size_t size_;
    std::unique_ptr<uint8_t[]> block_;
};

// Extracts from the buffer, which must outlive any later use of the mesh
// that reads engine.modelBuffer.
inline ExtractResult extractFrom(const ExactBuffer& buffer) {
    engine.modelBuffer = ModelBuffer{buffer.data(), buffer.size()};
    ExtractResult result = extract3dsMesh();
    engine.modelBuffer = ModelBuffer{};
    return result;
}

inline std::vector<uint8_t> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace vedrik::VEDRIK_FLAVOUR::fixture
