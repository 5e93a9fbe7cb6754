#include "SequenceSheet.h"

#include "CurrentSequence.h"
#include "DefaultSettingsDlg.h"
#include "MeasurementStore.h"
#include "OpenManual.h"
#include "SequenceSheetState.h"
#include "SheetPageMemory.h"
#include "StandardCommands.h"
#include "SystemDatabase.h"
#include "TaskViews.h"
#include "TextTable.h"
#include "Units.h"
#include "UnitsConversion.h"

#include <QPushButton>
#include <cmath>

namespace {

constexpr int NewAirPressureEntered = 186;

int StartPage(int firstPage) {
    const int remembered = GetSheetPageMemory().Page(SheetPageMemory::SequenceSheet);
    return remembered < 0 ? firstPage : remembered;
}

QString Caption(const SequenceSettings& settings) {
    return QStringLiteral("Sequence Settings (%1)").arg(QString::fromStdString(settings.GetSequenceName()));
}

} // namespace

COSequenceSheet::COSequenceSheet(SequenceSettings& settings, bool readOnly, QWidget* parent, int firstPage)
    : PropertySheet(Caption(settings), parent, StartPage(firstPage)), settings_(settings), edited_(settings),
      readOnly_(readOnly), pressureAtOpening_(GetCurrentSequence().Settings().GetSequenceAirPressure()),
      sampling_(edited_, readOnly), gas_(edited_, settings, readOnly), alarms_(edited_, readOnly) {
    // Settings entered for the next sequence while the one measured last waits to be closed are
    // shown again.
    if (const SequenceSettings* next = settings.NextSequenceSettings(); next != nullptr && !readOnly) {
        edited_ = *next;
    }
    // The pages show the gases of locked filters as the task keeps them.
    edited_.CopyTaskGases(settings);
    AddPage(sampling_);
    AddPage(gas_);
    if (!(readOnly && settings.IsOfflineSequence())) {
        AddPage(alarms_);
    }
}

COSequenceSheet::COSequenceSheet(SequenceSettings& settings, const QString& caption, QWidget* parent,
                                 int firstPage)
    : PropertySheet(caption, parent, StartPage(firstPage)), settings_(settings), edited_(settings),
      readOnly_(false), pressureAtOpening_(GetCurrentSequence().Settings().GetSequenceAirPressure()),
      sampling_(settings, false), gas_(settings, settings, false), alarms_(settings, false) {
    inPlace_ = true;
    AddPage(sampling_);
    AddPage(gas_);
}

void COSequenceSheet::OnInitDialog() {
    ApplyButton()->setText(QStringLiteral("&Default..."));
    ApplyButton()->setVisible(!readOnly_ && MonitorConnectionState() == MonitorConnection::Idle);
    HelpButton()->show();
    PropertySheet::OnInitDialog();
    // Enabled from the start, also when the sheet opens on a page that marks no change.
    ApplyButton()->setEnabled(true);
}

void COSequenceSheet::OnApply() {
    CDefaultSettingsDlg dialog(inPlace_ ? settings_ : edited_, this);
    dialog.RunOverActivePage(*this);
}

void COSequenceSheet::OnDestroyWindow() {
    GetSheetPageMemory().SetPage(SheetPageMemory::SequenceSheet, ActiveIndex());
}

void COSequenceSheet::OnHelp() {
    OpenManual();
}

void COSequenceSheet::done(int result) {
    if (result == DialogResult::Ok && !readOnly_) {
        Commit();
    }
    if (result == DialogResult::Ok) {
        UpdateTaskViews(HintSequenceSaved);
    }
    PropertySheet::done(result);
}

void COSequenceSheet::Commit() {
    MeasurementStore& store = GetMeasurementStore();
    if (MonitorConnectionState() != MonitorConnection::Active) {
        if (store.HasUnclosedSequence()) {
            // The sequence measured last keeps the settings it was measured with: these are the
            // next one's, stored when the close of the last one appends it.
            settings_.KeepForNextSequence(edited_);
            return;
        }
        settings_.TakeEnteredSettings(edited_);
        store.SaveSequence(settings_);
        return;
    }
    // While measuring only the air pressure can change; the live alarms keep what the
    // measurements made of them (active, latched). A changed air pressure goes to the monitor, the
    // old one is recorded with the next measurement, and the new one is stored with that.
    settings_.SetSequenceAirPressure(edited_.GetSequenceAirPressure());
    if (std::fabs(settings_.GetSequenceAirPressure() - pressureAtOpening_) > PressureTolerance) {
        const float oldKpa = ConvertPressure(GetSystemDatabase().GetPressureUnit(), PressureUnit::KiloPascal,
                                             pressureAtOpening_);
        store.SetPendingUserEvent(
            MeasEvent(EventNewAirPressure, LoadStringText(NewAirPressureEntered), oldKpa));
        store.SaveSequenceWithNextMeasurement(settings_);
        if (MonitorConnection* connection = GetMonitorConnection()) {
            connection->SendAirPressure();
        }
    }
}
