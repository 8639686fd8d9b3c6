#pragma once
// The picture of the difference view: where two engines' surfaces of the
// same state differ, in magenta over the shown frame darkened. A pixel
// differs when its colour or its depth does, so that differences the frame
// does not show (depths kept to other last bits) show too.
#include <cstdint>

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

}  // namespace vedrik
