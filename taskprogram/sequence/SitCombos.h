#pragma once

class ControlMap;
class QComboBox;
class QGroupBox;
class QPushButton;
class QString;
class QWidget;

// The sample integration time (S.I.T.) choices of the Gas pages: one mode for all filters, or in
// "Advanced" one time per filter.
namespace SitCombos {

inline constexpr int AdvancedMode = 3;

// A filter's S.I.T. combo: "0.5 s" to "50 s", item index = S.I.T. index 0-6.
QComboBox* MakeSitCombo(QWidget* parent);
// The mode combo: "Fast (1 s)", "Normal (5 s)", "Low Noise (20 s)", "Advanced".
QComboBox* MakeModeCombo(QWidget* parent);
bool IsAdvanced(const QComboBox& mode);

// The controls every Gas page has, by their ids.
enum GasPageControl { FilterGroup = 1120, SitGroup = 1122, ModeCombo = 1006, ReloadButton = 1199 };

// The layout of a Gas page: the filter rows, and under them the S.I.T. group (with the mode
// combo) and the "Reload Filter Info" button beside it; the four are bound to their ids.
struct GasPageParts {
    QGroupBox* sitBox = nullptr;
    QComboBox* mode = nullptr;
    QPushButton* reload = nullptr;
};
GasPageParts LayOutGasPage(QWidget& page, ControlMap& controls, QGroupBox* filterRows,
                           const QString& sitCaption);

} // namespace SitCombos
