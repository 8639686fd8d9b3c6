// Nothing is allocated per frame: in every flavour, on a real model and on the
// built-in object, 300 frames that cycle through all thirteen modes (the
// second half with the trail effect on) must not allocate a single heap block.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "flavours/flavours.h"
#include "support/engine_runs.h"

namespace {

bool counting = false;
unsigned long allocations = 0;

void note() {
    if (counting) ++allocations;
}

}  // namespace

extern "C" {
void* __real_malloc(size_t);
void* __real_calloc(size_t, size_t);
void* __real_realloc(void*, size_t);
void* __real_aligned_alloc(size_t, size_t);
int __real_posix_memalign(void**, size_t, size_t);

void* __wrap_malloc(size_t n) {
    note();
    return __real_malloc(n);
}
void* __wrap_calloc(size_t count, size_t n) {
    note();
    return __real_calloc(count, n);
}
void* __wrap_realloc(void* p, size_t n) {
    note();
    return __real_realloc(p, n);
}
void* __wrap_aligned_alloc(size_t alignment, size_t n) {
    note();
    return __real_aligned_alloc(alignment, n);
}
int __wrap_posix_memalign(void** p, size_t alignment, size_t n) {
    note();
    return __real_posix_memalign(p, alignment, n);
}
}

// operator new from the C++ library calls malloc inside the library, where the
// link-time wrap does not reach; these replacements count it here.
void* operator new(size_t n) {
    note();
    if (void* p = __real_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, std::align_val_t a) {
    note();
    void* p = nullptr;
    if (__real_posix_memalign(&p, std::max(size_t(a), sizeof(void*)), n ? n : 1) == 0) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

constexpr int Frames = 300;

// Renders 300 frames, the mode advancing every frame and the trail turned on
// halfway; returns the blocks allocated meanwhile.
unsigned long countWhileRendering(const vedrik::EngineApi& e) {
    allocations = 0;
    counting = true;
    for (int frame = 0; frame < Frames; ++frame) {
        if (frame == Frames / 2) e.toggleTrail();
        e.renderAndAdvance();
        e.nextMode();
    }
    counting = false;
    return allocations;
}

// The counter itself must see blocks from both allocators.
bool counterWorks() {
    allocations = 0;
    counting = true;
    // Through volatile pointers, so the compiler cannot drop the pairs.
    void* volatile block = std::malloc(64);
    std::vector<int>* volatile object = new std::vector<int>(100);
    counting = false;
    delete object;
    std::free(block);
    return allocations == 3;
}

}  // namespace

int main() {
    using namespace vedrik;
    const std::vector<uint8_t> fels = test::readFileBytes(std::string(VEDRIK_MODELS_DIR) + "/fels.3ds");
    int passed = 0, failed = 0;
    if (!counterWorks()) {
        std::printf("FAIL the allocation counter misses blocks (%lu of 3 seen)\n", allocations);
        std::printf("0 passed, 1 failed\n");
        return 1;
    }
    for (const EngineApi* e : test::supportedEngines()) {
        for (bool builtIn : {false, true}) {
            const char* what = builtIn ? "built-in object" : "fels.3ds";
            if (builtIn) {
                e->startEngineBuiltIn();
            } else if (fels.size() < 2 || !e->startEngine(fels.data(), uint32_t(fels.size())).ok()) {
                std::printf("FAIL %s: cannot start on %s\n", e->name, what);
                ++failed;
                continue;
            }
            const unsigned long n = countWhileRendering(*e);
            std::printf("%s %s, %s: %lu heap blocks in %d frames\n", n ? "FAIL" : "ok  ", e->name, what, n,
                        Frames);
            (n ? failed : passed) += 1;
        }
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed ? 1 : 0;
}
