/*
 * Exchanges the sequence settings with the calibration prototype record. The choice made in the
 * dialog decides whether the current settings are written into the prototype or the prototype's
 * settings are copied into the sequence. A false return means nothing was exchanged and the user
 * has been shown why.
 */
#include "CalibrationDefaultSettingsDlg.h"

#include "CalibrationSequenceSettings.h"
#include "DbException.h"
#include "Messages.h"
#include "SystemDatabase.h"

CalibrationDefaultSettingsDlg::CalibrationDefaultSettingsDlg(CalibrationSequenceSettings& settings,
                                                             QWidget* parent)
    : CDefaultSettingsDlg(175, HelpButtonId, parent), settings_(settings) {}

bool CalibrationDefaultSettingsDlg::ExchangeWithPrototype() {
    try {
        GetSystemDatabase().CreateDataSource({}, CaliPrototypeDataSource);
    } catch (const CException&) {
        return false; // already shown
    }
    try {
        CalibrationSequenceRow row;
        CORecCalibrationSequence prototype;
        prototype.UsePrototype();
        prototype.BindRow(&row);
        prototype.Open(CRecordset::dynaset);
        // An empty prototype is raised as a database error, so it is reported through the same
        // handler below.
        if (prototype.IsEOF()) {
            throw CDBException("The calibration prototype holds no sequence settings");
        }
        if (GetChoice() == UseCurrentAsDefault) {
            prototype.Edit();
            CopyCalibrationSettings(settings_.Row(), row);
            prototype.Update();
        } else {
            settings_.CopySettings(row);
        }
        prototype.Close();
    } catch (const CException& e) {
        ShowExceptionMessage(e);
        return false;
    }
    return true;
}
