#pragma once
// The picture of the difference view: where two engines' surfaces of the
// same state differ, in magenta over the shown frame darkened. A pixel
// differs when its colour or its depth does, so that differences the frame
// does not show (depths kept to other last bits) show too; or, in the view's
// second step, when its colour does (mode 10's depths differ between the
// flavours by design).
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
// differ in any bit of the frame (or of the depth, with `depthToo`), else
// the shown pixel at a quarter of its brightness. Returns the number that
// differ.
int differenceView(Surfaces32 shown, Surfaces32 other, uint32_t* out, int pixels, bool depthToo = true);

// The flavour D compares the shown one with.
inline constexpr SimdFlavour DifferenceReference = SimdFlavour::SSE3;

// D steps through off, colour and depth, colour only, and off again.
enum class DifferenceStep { Off, ColourAndDepth, ColourOnly };

// D: the picture shown in place of the frame while on, and its count.
class DifferenceView {
public:
    void next() { step_ = step_ == DifferenceStep::Off ? DifferenceStep::ColourAndDepth
                          : step_ == DifferenceStep::ColourAndDepth ? DifferenceStep::ColourOnly
                                                                    : DifferenceStep::Off; }
    DifferenceStep step() const { return step_; }
    bool shown() const { return step_ != DifferenceStep::Off; }
    // What the numbers line says is compared: "colour or depth", "colour".
    const char* compared() const { return step_ == DifferenceStep::ColourOnly ? "colour" : "colour or depth"; }
    // The picture of the shown engine's surfaces against `other`'s (the
    // shown one's own when there is no other: nothing differs).
    void compare(const EngineApi& shownEngine, const EngineApi& other);
    int differingPixels() const { return differing_; }
    const uint32_t* image() const { return image_.data(); }

private:
    DifferenceStep step_ = DifferenceStep::Off;
    int differing_ = 0;
    std::vector<uint32_t> image_;
};

}  // namespace vedrik
