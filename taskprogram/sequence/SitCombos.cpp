/*
 * Builds the combo boxes that choose sample integration times and lays out the part that every Gas
 * page shares. MakeCombo adds one item per text in array order, so an item's index is its position
 * in SitTexts or ModeTexts. IsAdvanced relies on this when it compares the mode combo's index with
 * AdvancedMode, which is 3, the position of "Advanced". LayOutGasPage puts the caller's filter
 * rows above a row holding the S.I.T. group and the reload button, and binds those four widgets to
 * their ids in the given ControlMap.
 */
#include "SitCombos.h"

#include "ControlMap.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr const char* SitTexts[] = {"0.5 s", "1 s", "2 s", "5 s", "10 s", "20 s", "50 s"};
constexpr const char* ModeTexts[] = {"Fast (1 s)", "Normal (5 s)", "Low Noise (20 s)", "Advanced"};

// N is taken from the array, so the loop adds every text with no separate count to keep in step.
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

// With no item selected the index is -1, which gives false.
bool IsAdvanced(const QComboBox& mode) {
    return mode.currentIndex() == AdvancedMode;
}

GasPageParts LayOutGasPage(QWidget& page, ControlMap& controls, QGroupBox* filterRows,
                           const QString& sitCaption) {
    GasPageParts parts;
    parts.sitBox = new QGroupBox(sitCaption, &page);
    parts.mode = MakeModeCombo(parts.sitBox);
    auto* sitLayout = new QVBoxLayout(parts.sitBox);
    sitLayout->addWidget(parts.mode);
    parts.reload = new QPushButton(QStringLiteral("&Reload Filter Info"), &page);
    // The S.I.T. box gets stretch 1 and the button 0, so the box takes the row's spare width and
    // the button sits at the row's bottom edge; the final stretch keeps spare height below all the
    // controls.
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(parts.sitBox, 1);
    bottom->addWidget(parts.reload, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(&page);
    layout->addWidget(filterRows);
    layout->addLayout(bottom);
    layout->addStretch();
    controls.Bind(FilterGroup, filterRows);
    controls.Bind(SitGroup, parts.sitBox);
    controls.Bind(ModeCombo, parts.mode);
    controls.Bind(ReloadButton, parts.reload);
    return parts;
}

} // namespace SitCombos
