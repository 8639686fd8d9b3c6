#pragma once
// An array of a size fixed at build time whose place is found at run time
// (a large-page boundary inside static storage). It holds a pointer to the
// whole array, not to its first element, and indexes through the array type:
// knowing the bound, GCC addresses an element as base + index x 4 in one
// operand, where through a plain pointer it often computes each address into
// a register first (three more instructions per pixel in the line loops).
// Used like the array itself: indexed, or decayed to a pointer to element 0.
#include <cstddef>

namespace vedrik {

template <class T, std::size_t N>
struct PlacedArray {
    T (*array)[N] = nullptr;  // null until the array is placed

    T& operator[](std::ptrdiff_t i) const { return (*array)[i]; }
    operator T*() const { return *array; }
    bool placed() const { return array != nullptr; }
    T* begin() const { return *array; }
    T* end() const { return *array + N; }
};

}  // namespace vedrik
