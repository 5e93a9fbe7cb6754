#pragma once

#include "FixedString.h"

#include <array>
#include <cstddef>
#include <string_view>

// One optical filter that the maker supplies, with the coefficients that the
// calibration calculations need.
struct OpticalFilterEntry {
    float alpha = 0.0f;     // signal temperature coefficient, per K
    float beta = 0.0f;      // concentration temperature coefficient, per K
    float humidityB = 0.0f; // quadratic coefficient of the humidity response
    FixedString<5> uaNumber;
    float betaCopy = 0.0f;  // equal to beta in every row
    float humidityA = 0.0f; // temperature coefficient of the linear term, per K
    float humidityC = 0.0f; // temperature coefficient of the quadratic term, per K
    float humidityD = 0.0f; // temperature coefficient of the cubic term, per K
    float humidityE = 0.0f; // cubic coefficient
};

// The built-in table of optical filters, keyed by their four-digit UA numbers, and
// last the catch-all row "____" (every coefficient 0) for a position without a
// known filter.
class OpticalFilterTable {
public:
    static constexpr std::size_t FilterCount = 22;
    static constexpr std::size_t EntryCount = FilterCount + 1;
    static constexpr std::string_view CatchAllUaNumber = "____";

    static const OpticalFilterTable& Instance();

    // The row whose UA number equals the text exactly, or nullptr.
    const OpticalFilterEntry* Find(std::string_view uaNumber) const;
    const OpticalFilterEntry& CatchAll() const { return entries_.back(); }
    bool IsCatchAll(const OpticalFilterEntry* entry) const { return entry == &entries_.back(); }
    const std::array<OpticalFilterEntry, EntryCount>& Entries() const { return entries_; }

private:
    OpticalFilterTable();

    std::array<OpticalFilterEntry, EntryCount> entries_;
};

// Constants of the water-vapour filter W.
struct WaterFilterConstants {
    float alpha; // signal temperature coefficient, per K
    float q;     // concentration temperature coefficient, per K
    float r;     // concentration non-linearity, per mg/m³
};
inline constexpr WaterFilterConstants WaterFilterCoefficients{-0.0023f, -0.004f, 2.407e-06f};
