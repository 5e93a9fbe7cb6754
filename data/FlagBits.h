#pragma once

#include <cstdint>

// Set, clear and test bit n of a flag word.
inline void SetFlagBit(std::uint8_t& word, int n, bool on) {
    word = on ? static_cast<std::uint8_t>(word | (1u << n)) : static_cast<std::uint8_t>(word & ~(1u << n));
}
inline bool IsFlagBitSet(std::uint8_t word, int n) {
    return (word >> n) & 1u;
}

inline void SetFlagBit(std::uint32_t& word, int n, bool on) {
    word = on ? word | (std::uint32_t{1} << n) : word & ~(std::uint32_t{1} << n);
}
inline bool IsFlagBitSet(std::uint32_t word, int n) {
    return (word >> n) & 1u;
}
