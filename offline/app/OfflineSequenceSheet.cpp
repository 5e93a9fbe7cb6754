/*
 * Shapes the shared sequence sheet for the offline program. The Sampling page gets the offline
 * form, the offline Alarms page is added, and the transactions-done command makes the monitor
 * process its completed transactions. At start-up Cancel becomes Units..., OK becomes a
 * non-default Close, and an About button is put before the others when its text exists. Closing
 * ends the dialog without saving.
 */
#include "OfflineSequenceSheet.h"

#include "AboutDialog.h"
#include "GasMonitor.h"
#include "GuiHandOver.h"
#include "OfflineResources.h"
#include "SequenceSheetState.h"
#include "StandardCommands.h"
#include "TextTable.h"
#include "UnitsDlg.h"

#include <QBoxLayout>
#include <QPushButton>

namespace {

constexpr int DisplayAverageCheck = 1063;
// Marks a label that has no id of its own.
constexpr int UnnumberedStatic = -1;

} // namespace

CSamplingPage::Form OfflineSamplingForm() {
    using P = CSamplingPage;
    CSamplingPage::Form form;
    form.displayAverageCheck = DisplayAverageCheck;
    form.pressureUnitText = UnnumberedStatic;
    form.digitsOnlyTubeLength = true;
    form.tabOrder = {P::AirPressureEdit, P::IntervalEdit,    P::DisplayAverageEdit, P::ChamberEdit,
                     P::TubeEdit,        P::ContinuousRadio, P::IntervalRadio,      P::AutoFlushRadio,
                     P::FixedFlushRadio, P::TubeLengthEdit,  P::WaterCheck,         P::CrossCheck,
                     DisplayAverageCheck};
    return form;
}

COfflineSequenceSheet::COfflineSequenceSheet(SequenceSettings& settings, GasMonitor& monitor, QWidget* parent)
    : COSequenceSheet(settings, QStringLiteral("Offline - Sequence Settings"), parent, UpDownloadPageIndex),
      alarms_(settings, false) {
    SamplingPage().SetForm(OfflineSamplingForm());
    AddPage(alarms_);
    // The monitor is captured by reference, so it must outlive the sheet.
    AddCommand(kTransactionsDoneCommand, [&monitor] { monitor.ProcessCompletedTransactions(); });
}

void COfflineSequenceSheet::OnInitDialog() {
    COSequenceSheet::OnInitDialog();
    Item<QPushButton>(DialogResult::Cancel)->setText(QStringLiteral("&Units..."));
    auto* close = Item<QPushButton>(DialogResult::Ok);
    close->setText(QStringLiteral("Close"));
    // Neither default nor auto-default, so Enter in a field does not close the sheet and end the
    // program.
    close->setDefault(false);
    close->setAutoDefault(false);
    setWindowIcon(OfflineIcon());

    const QString about = QString::fromStdString(LoadStringText(AboutTextId));
    // An empty text leaves the About button out.
    if (!about.isEmpty()) {
        // The button row of the sheet is its layout's last item.
        auto* rows = qobject_cast<QBoxLayout*>(layout());
        // When the layout or its last item is not a box layout, no button is added.
        auto* buttons =
            rows != nullptr ? qobject_cast<QBoxLayout*>(rows->itemAt(rows->count() - 1)->layout()) : nullptr;
        if (buttons != nullptr) {
            auto* button = new QPushButton(about, this);
            button->setAutoDefault(false);
            // Position 0 puts About before the other buttons.
            buttons->insertWidget(0, button);
            connect(button, &QPushButton::clicked, this, [this] { OnAbout(); });
        }
    }
}

void COfflineSequenceSheet::OnOK() {
    EndDialog(DialogResult::Ok);
}

void COfflineSequenceSheet::done(int result) {
    // Nothing is saved: the settings reach the monitor and the tasks only through the
    // Up/Download page.
    PropertySheet::done(result); // NOLINT(bugprone-parent-virtual-call)
}

void COfflineSequenceSheet::OnCancel() {
    // The active page's edits are written first so the Units dialog sees them; afterwards the page
    // is repainted and reloaded from the settings.
    PropertyPage* page = ActivePage();
    if (page != nullptr) {
        page->UpdateData(true); // a value the page refuses stays as it is
    }
    CUnitsDlg units(this, UnitsTemplateId);
    units.DoModal();
    if (page != nullptr) {
        page->update();
        page->repaint();
        page->UpdateData(false);
    }
}

void COfflineSequenceSheet::OnAbout() {
    CAboutDlg about(OfflineAboutInfo(), this);
    about.DoModal();
}
