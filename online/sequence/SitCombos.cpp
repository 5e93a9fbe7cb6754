/*
 * Builds the time and mode combo boxes from fixed text lists, and tells whether the mode combo's
 * selected index is AdvancedMode.
 */
#include "SitCombos.h"

#include <QComboBox>

namespace {

constexpr const char* SitTexts[] = {"0.5 s", "1 s", "2 s", "5 s", "10 s", "20 s", "50 s"};
constexpr const char* ModeTexts[] = {"Fast (1 s)", "Normal (5 s)", "Low Noise (20 s)", "Advanced"};

// Items are added in array order, so each item's index is its position in the array; the combo is
// created with parent as its Qt parent.
template <std::size_t N> QComboBox* MakeCombo(QWidget* parent, const char* const (&texts)[N]) {
    auto* combo = new QComboBox(parent);
    for (const char* text : texts) {
        combo->addItem(QString::fromUtf8(text));
    }
    return combo;
}

} // namespace

namespace SitCombos {

QComboBox* MakeSitCombo(QWidget* parent) {
    return MakeCombo(parent, SitTexts);
}

QComboBox* MakeModeCombo(QWidget* parent) {
    return MakeCombo(parent, ModeTexts);
}

bool IsAdvanced(const QComboBox& mode) {
    return mode.currentIndex() == AdvancedMode;
}

} // namespace SitCombos
