// Nothing is allocated per frame: in every flavour, on each model file given
// and on the built-in object ("builtin"), 300 frames that cycle through all
// thirteen modes (the second half with the trail effect on) must not allocate
// a single heap block, drawn on one thread and on four (the threads are
// started before the count begins, as a program starts them once).
//   vedrik-alloc-count builtin|MODEL.3ds ...
// A model file that is missing is skipped, with the reason; when one was and
// nothing failed the exit code is 77, which CTest reports as skipped.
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

int main(int argc, char** argv) {
    using namespace vedrik;
    if (argc < 2) {
        std::fprintf(stderr, "usage: vedrik-alloc-count builtin|MODEL.3ds ...\n");
        return 2;
    }
    if (!counterWorks()) {
        std::printf("FAIL the allocation counter misses blocks (%lu of 3 seen)\n", allocations);
        std::printf("0 passed, 1 failed\n");
        return 1;
    }
    int passed = 0, failed = 0, skipped = 0;
    std::string missing;  // the models not there, said in one skip line
    for (int i = 1; i < argc; ++i) {
        const std::string what = argv[i];
        const bool builtIn = what == "builtin";
        const std::vector<uint8_t> bytes = builtIn ? std::vector<uint8_t>() : test::readFileBytes(what);
        if (!builtIn && bytes.size() <= 2) {
            missing += (missing.empty() ? "" : ", ") + what;
            ++skipped;
            continue;
        }
        for (const EngineApi* e : test::supportedEngines())
            for (int threads : {1, 4}) {
                std::string error;
                if (!e->setWorkers(threads, error)) {
                    std::printf("FAIL %s: cannot start %d threads: %s\n", e->name, threads, error.c_str());
                    ++failed;
                    continue;
                }
                if (builtIn) {
                    e->startEngineBuiltIn();
                } else if (!e->startEngine(bytes.data(), uint32_t(bytes.size())).ok()) {
                    std::printf("FAIL %s: cannot start on %s\n", e->name, what.c_str());
                    ++failed;
                    continue;
                }
                const unsigned long n = countWhileRendering(*e);
                std::printf("%s %s, %s, %d thread%s: %lu heap blocks in %d frames\n", n ? "FAIL" : "ok  ", e->name,
                            builtIn ? "built-in object" : what.c_str(), threads, threads > 1 ? "s" : "", n, Frames);
                (n ? failed : passed) += 1;
                e->setWorkers(1, error);
            }
    }
    if (!missing.empty()) std::printf("skip %s: missing; set VEDRIK_MODELS_DIR\n", missing.c_str());
    std::printf("%d passed, %d failed, %d skipped\n", passed, failed, skipped);
    if (failed) return 1;
    return skipped ? 77 : 0;
}
