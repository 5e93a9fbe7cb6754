/*
 * Runs the Calibration Values dialog: a grid with one column for each of the filters A to E and W
 * and one row for each value, whose edits load from and save back into the caller's
 * CalibrationValues. CreateControls binds each edit to an id, and DoDataExchange then looks each
 * edit up by that id through Edit. One exchange routine serves both directions, and writes made
 * here go through dx.Store. OnOK closes the dialog and calls the change callback only when every
 * field passes.
 */
#include "BankValuesDlg.h"

#include "MessageBoxSink.h"
#include "MolecularWeightInput.h"
#include "NumberText.h"
#include "StandardCommands.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr const char* NotAvailable = "n/a";
constexpr int MaxGasName = 30;

// Formats with NumberText's precise form, the text a factor edit shows on load.
QString Precise(float value) {
    NumberText text;
    text.FormatPrecise(value);
    return QString::fromStdString(text.Text());
}

// The largest factor that can be typed: the stored banks read a factor from 1e19 on as none, the
// rest of the program one from 1e30 on.
constexpr double FactorLimit = 1e18;

// A factor: "n/a" for none; any other text must be a number within the factor limits, so that
// what is shown is what is sent and stored.
void ExchangeFactor(DataExchange& dx, QLineEdit* edit, float& value) {
    // On load, the no-value marker shows as "n/a" instead of a number.
    if (dx.IsLoading()) {
        edit->setText(value == NoValue ? QString::fromLatin1(NotAvailable) : Precise(value));
        return;
    }
    // Only the exact text "n/a" clears the value; any other spelling goes on to the number checks.
    if (edit->text() == QLatin1String(NotAvailable)) {
        dx.Store([&value] { value = NoValue; });
        return;
    }
    double typed = 0.0;
    // Text that does not parse skips this warning and is left to ExchangeFloat. A parsed number
    // beyond the limit, such as 2e18, warns and fails the edit.
    if (ParseFloatText(edit->text(), typed) && std::fabs(typed) > FactorLimit) {
        MessageBoxText(QStringLiteral("Please enter a number between -1e+18 and 1e+18, or n/a for no value."),
                       MessageButtons::Ok, MessageIcon::Warning);
        dx.Fail(edit);
    }
    ExchangeFloat(dx, edit, value);
}

// Grid row numbers of the value labels. The cross rows start at CrossRow and run one per gas
// filter, and the grid adds 1 to each because row 0 holds the filter headings.
enum Row { OffsetRow, HumidityRow, GasNameRow, MolWeightRow, Span1Row, Span2Row, CrossRow };

} // namespace

CBankValuesDlg::CBankValuesDlg(CalibrationValues& values, std::function<void()> changed, QWidget* parent)
    : SettingsDialog(183, QStringLiteral("Calibration Values"), parent), values_(values),
      changed_(std::move(changed)) {}

// Finds the index among the filter's four cross ids by skipping the filter itself. For filter 2,
// others 0 and 1 map to 0 and 1, and others 3 and 4 map to 2 and 3. Callers pass only other !=
// filter.
int CBankValuesDlg::CrossId(int filter, int other) {
    return CrossIds.at(static_cast<std::size_t>(filter))
        .at(static_cast<std::size_t>(other < filter ? other : other - 1));
}

QLineEdit* CBankValuesDlg::Edit(int id) const {
    return Item<QLineEdit>(id);
}

void CBankValuesDlg::CreateControls() {
    auto* grid = new QGridLayout;
    const char* rowTexts[] = {"Concentration Offset:", "Humidity Gain Factor:", "Gas Name:",
                              "Molecular Weight:",     "Conversion Factor 1:",  "Conversion Factor 2:"};
    for (int row = 0; row < CrossRow; ++row) {
        grid->addWidget(new QLabel(QString::fromUtf8(rowTexts[row]), this), row + 1, 0);
    }
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        grid->addWidget(new QLabel(QStringLiteral("Cross Interference %1:").arg(QChar('A' + filter)), this),
                        CrossRow + 1 + filter, 0);
    }
    // Edit columns sit one to the right of the label column, so filter f is in column f + 1.
    const auto addEdit = [&](int id, int row, int column) {
        auto* edit = new QLineEdit(this);
        edit->setMinimumWidth(110);
        Bind(id, edit);
        grid->addWidget(edit, row + 1, column + 1);
    };
    // The loop runs to GasFilterCount inclusive, so its last pass builds the W column. That column
    // gets only offset and span 1 edits, and its gas name and molecular weight are fixed labels.
    for (int filter = 0; filter <= GasFilterCount; ++filter) {
        const QString heading =
            QStringLiteral("Filter %1").arg(filter < GasFilterCount ? QChar('A' + filter) : QChar('W'));
        grid->addWidget(new QLabel(heading, this), 0, filter + 1, Qt::AlignHCenter);
        addEdit(OffsetIds[filter], OffsetRow, filter);
        addEdit(Span1Ids[filter], Span1Row, filter);
        if (filter == GasFilterCount) {
            grid->addWidget(new QLabel(QStringLiteral("Water Vapour"), this), GasNameRow + 1, filter + 1);
            grid->addWidget(new QLabel(QStringLiteral("18.020"), this), MolWeightRow + 1, filter + 1);
            continue;
        }
        addEdit(HumidityIds[filter], HumidityRow, filter);
        addEdit(GasNameIds[filter], GasNameRow, filter);
        // Limits typing to 30 characters; saving also truncates the text to the same length.
        Edit(GasNameIds[filter])->setMaxLength(MaxGasName);
        addEdit(MolWeightIds[filter], MolWeightRow, filter);
        addEdit(Span2Ids[filter], Span2Row, filter);
        for (int other = 0; other < GasFilterCount; ++other) {
            if (other != filter) {
                // Placed in the row of the other filter, beside the label that names that filter.
                addEdit(CrossId(filter, other), CrossRow + other, filter);
            }
        }
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    AddButtons(*layout, NoHelp);
}

void CBankValuesDlg::DoDataExchange(DataExchange& dx) {
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        FilterBank& bank = values_.banks[static_cast<std::size_t>(filter)];
        QLineEdit* name = Edit(GasNameIds[filter]);
        if (dx.IsLoading()) {
            name->setText(QString::fromStdString(bank.gasName.Str()));
        } else {
            // The text is captured when the exchange runs and assigned to the bank inside the
            // store.
            dx.Store(
                [&bank, text = name->text().left(MaxGasName).toStdString()] { bank.gasName.Assign(text); });
        }
        ExchangeFloat(dx, Edit(MolWeightIds[filter]), bank.molecularWeight);
        ValidateMolecularWeight(dx, Edit(MolWeightIds[filter]));
        ExchangeFactor(dx, Edit(OffsetIds[filter]), bank.offsetFactor);
        ExchangeFactor(dx, Edit(HumidityIds[filter]), bank.humidityFactor);
        ExchangeFactor(dx, Edit(Span1Ids[filter]), bank.spanFactor1);
        ExchangeFactor(dx, Edit(Span2Ids[filter]), bank.spanFactor2);
        for (int other = 0; other < GasFilterCount; ++other) {
            if (other != filter) {
                ExchangeFactor(dx, Edit(CrossId(filter, other)),
                               bank.crossFactors[static_cast<std::size_t>(other)]);
            }
        }
        // Derived only on save and placed after the factor 2 exchange, whose value decides it: a
        // filter is two-point exactly when factor 2 holds a value.
        if (dx.IsSaving()) {
            dx.Store([&bank] { bank.twoPointSpan = bank.spanFactor2 != NoValue ? 1 : 0; });
        }
    }
    // The W column has no humidity, second factor or cross edits to exchange.
    ExchangeFactor(dx, Edit(OffsetIds[GasFilterCount]), values_.water.offsetFactor);
    ExchangeFactor(dx, Edit(Span1Ids[GasFilterCount]), values_.water.spanFactor);
}

void CBankValuesDlg::OnOK() {
    // If any field fails, the dialog stays open and the change callback is not called.
    if (!UpdateData(true)) {
        return;
    }
    EndDialog(DialogResult::Ok);
    if (changed_) {
        changed_();
    }
}
