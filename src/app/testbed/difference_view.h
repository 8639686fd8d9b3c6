#pragma once
// The picture of the difference view: where two engines' surfaces of the
// same state differ, in magenta over the shown frame darkened. A pixel
// differs when its colour or its depth does, so that differences the frame
// does not show (depths kept to other last bits) show too.
#include <cstdint>
#include <vector>

#include "engine/engine_api.h"

namespace vedrik {

inline constexpr uint32_t DifferenceColour = 0xFFFF00FF;

struct Surfaces32 {
    const uint32_t* frame;
    const uint32_t* depth;
};

// For each of `pixels` pixels: DifferenceColour where `shown` and `other`
// differ in any bit of the frame or the depth, else the shown pixel at a
// quarter of its brightness. Returns the number that differ.
int differenceView(Surfaces32 shown, Surfaces32 other, uint32_t* out, int pixels);

// The flavour D compares the shown one with.
inline constexpr SimdFlavour DifferenceReference = SimdFlavour::SSE3;

// D: the picture shown in place of the frame while on, and its count.
class DifferenceView {
public:
    void toggle() { shown_ = !shown_; }
    bool shown() const { return shown_; }
    // The picture of the shown engine's surfaces against `other`'s (the
    // shown one's own when there is no other: nothing differs).
    void compare(const EngineApi& shownEngine, const EngineApi& other);
    int differingPixels() const { return differing_; }
    const uint32_t* image() const { return image_.data(); }

private:
    bool shown_ = false;
    int differing_ = 0;
    std::vector<uint32_t> image_;
};

}  // namespace vedrik
