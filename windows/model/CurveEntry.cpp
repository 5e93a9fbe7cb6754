/*
 * Implements a curve's stored fields and the lookups built on them: its colour from a fixed table
 * or the user colour, its filter letter, its gas name through the referenced sequence settings,
 * and its units and labels through the program's channel form. The copy constructor carries the
 * fields and both references but leaves the copy's statistics at their defaults, while assignment
 * keeps the target's own statistics.
 */
#include "CurveEntry.h"

#include "FilterBank.h"
#include "SequenceSettings.h"
#include "SystemDatabase.h"
#include "WindowChannelForm.h"

#include <array>

namespace {

// Colour numbers 0-6 as 0xBBGGRR: red, green, blue, yellow, cyan, magenta, black.
constexpr std::array<std::uint32_t, 7> ColorTable{0x0000FF, 0x00DF00, 0xFF0000, 0x00EFEF,
                                                  0xD8D800, 0xCF00EF, 0x000000};

} // namespace

CurveEntry::CurveEntry() : unit_(static_cast<std::uint8_t>(GetWindowChannelForm().BareDefaultUnit())) {}

CurveEntry::CurveEntry(const CurveEntry& other)
    : pos_(other.pos_), filter_(other.filter_), unit_(other.unit_), penStyle_(other.penStyle_),
      colorNum_(other.colorNum_), userColor_(other.userColor_), owner_(other.owner_),
      sequence_(other.sequence_) {}

CurveEntry& CurveEntry::operator=(const CurveEntry& other) {
    pos_ = other.pos_;
    filter_ = other.filter_;
    unit_ = other.unit_;
    penStyle_ = other.penStyle_;
    colorNum_ = other.colorNum_;
    userColor_ = other.userColor_;
    owner_ = other.owner_;
    sequence_ = other.sequence_;
    return *this;
}

void CurveEntry::SetContext(const SequenceSettings* sequence, const WindowSettings* owner) {
    sequence_ = sequence;
    owner_ = owner;
}

void CurveEntry::SetUserColor(std::uint32_t rgb) {
    colorNum_ = UserColorNum;
    userColor_ = rgb;
}

std::uint32_t CurveEntry::GetColor() const {
    // Numbers 0-6 index the table; 7 (UserColorNum) and any larger number give the user colour.
    return colorNum_ < ColorTable.size() ? ColorTable[colorNum_] : userColor_;
}

char CurveEntry::GetFilterLetter() const {
    // Gas filters map in order from 'A', so filter 2 gives 'C' while it is below GasFilterCount;
    // the water filter gives 'W' and any other index gives 'Z'.
    if (filter_ < GasFilterCount) {
        return static_cast<char>('A' + filter_);
    }
    return filter_ == WaterFilterIndex ? 'W' : 'Z';
}

std::string CurveEntry::GetCurveGasName() const {
    // Until SetContext supplies sequence settings, the gas name is NotAvailableText.
    return sequence_ ? sequence_->GetFilterGasName(filter_) : NotAvailableText;
}

void CurveEntry::SetDefaultUnit() {
    // The form gets the current unit together with the filter when it picks the default.
    SetUnit(GetWindowChannelForm().DefaultUnit(filter_, unit_));
}

std::string CurveEntry::GetUnitText() const {
    return GetWindowChannelForm().UnitText(filter_, unit_);
}

std::string CurveEntry::GetCurveLabel() const {
    return GetWindowChannelForm().CurveLabel(*this);
}
