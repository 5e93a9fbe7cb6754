/*
 * Runs the calibration sequence sheet on copies. The constructor copies the sequence into edited_
 * and the model's working calibration values into values_, and the three pages edit only those
 * copies. done writes them back to the sequence and the model only on OK in the editable form. The
 * active page is stored in the sheet page memory when the window is destroyed and read back as the
 * start page next time.
 */
#include "CalibrationSequenceSheet.h"

#include "CalibrationDefaultSettingsDlg.h"
#include "OpenManual.h"
#include "SheetPageMemory.h"
#include "StandardCommands.h"
#include "TaskViews.h"

#include <QPushButton>

namespace {

// A remembered page below 0 is raised to 0, so the sheet then opens on its first page.
int StartPage() {
    return std::max(0, GetSheetPageMemory().Page(SheetPageMemory::CalibrationSequenceSheet));
}

QString Caption(const CalibrationSequenceSettings& settings) {
    return QStringLiteral("Calibration Sequence Settings (%1)")
        .arg(QString::fromStdString(settings.GetSequenceName()));
}

} // namespace

CCalibrationSequenceSheet::CCalibrationSequenceSheet(CalibrationSequenceSettings& settings, bool readOnly,
                                                     const CalibrationSheetLinks& links, QWidget* parent)
    : PropertySheet(Caption(settings), parent, StartPage()), settings_(settings),
      values_(links.model.GetCalibrationValues()), links_(links), readOnly_(readOnly),
      calibration_(edited_, readOnly, links.monitorIdle), gas_(edited_, values_, links_, readOnly),
      sampling_(edited_, readOnly, links.monitorIdle) {
    // The pages hold references to edited_ and values_, which are declared before them and so are
    // built first. Copying here, in the body, gives the pages the sequence's values before any
    // page is shown, while settings_ stays untouched until OK.
    edited_.AssignValues(settings);
    AddPage(calibration_);
    AddPage(gas_);
    AddPage(sampling_);
}

void CCalibrationSequenceSheet::OnInitDialog() {
    ApplyButton()->setText(QStringLiteral("&Default..."));
    // Default... is offered only in the editable form while the monitor is idle.
    ApplyButton()->setVisible(!readOnly_ && links_.monitorIdle);
    HelpButton()->show();
    PropertySheet::OnInitDialog();
    // The pages enable it when shown; a sheet that opens on its remembered last page has it
    // enabled from the start all the same.
    ApplyButton()->setEnabled(true);
}

void CCalibrationSequenceSheet::OnApply() {
    CalibrationDefaultSettingsDlg dialog(edited_, this);
    dialog.RunOverActivePage(*this);
}

void CCalibrationSequenceSheet::OnDestroyWindow() {
    GetSheetPageMemory().SetPage(SheetPageMemory::CalibrationSequenceSheet, ActiveIndex());
}

void CCalibrationSequenceSheet::OnHelp() {
    OpenManual();
}

// Cancel, or any result in the read-only form, writes nothing back: the copies go with the sheet.
void CCalibrationSequenceSheet::done(int result) {
    if (result == DialogResult::Ok && !readOnly_) {
        // Only the settings columns go back: the sequence's first and last measurement may have
        // moved on while the sheet was open.
        settings_.CopySettings(edited_.Row());
        links_.model.GetCalibrationValues() = values_;
        settings_.SaveSequence();
        UpdateTaskViews(HintEventsChanged);
    }
    PropertySheet::done(result);
}

int RunCalibrationSequenceSheet(CalibrationSequenceSettings& settings, bool readOnly,
                                const CalibrationSheetLinks& links, QWidget* parent) {
    CCalibrationSequenceSheet sheet(settings, readOnly, links, parent);
    return sheet.DoModal();
}
