/*
 * Runs the Default dialog, which copies the sampling settings in one direction or the other
 * between the edited sequence and the measurement prototype record. The radio choice is exchanged
 * into choice_, which starts as LoadDefaults. OnOK stores the choice and calls
 * ExchangeWithPrototype, and only a true result closes the dialog with OK. RunOverActivePage wraps
 * the modal run: the sheet's active page saves its values first and, after OK, reloads them, so
 * the page shows whatever the exchange left in the settings.
 */
#include "DefaultSettingsDlg.h"

#include "DbException.h"
#include "Messages.h"
#include "PropertyPage.h"
#include "PropertySheet.h"
#include "SequenceSettings.h"
#include "StandardCommands.h"
#include "SystemDatabase.h"

#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

CDefaultSettingsDlg::CDefaultSettingsDlg(SequenceSettings& settings, QWidget* parent)
    : SettingsDialog(148, QStringLiteral("Default"), parent), settings_(&settings) {}

CDefaultSettingsDlg::CDefaultSettingsDlg(int templateId, int helpId, QWidget* parent)
    : SettingsDialog(templateId, QStringLiteral("Default"), parent), helpId_(helpId) {}

void CDefaultSettingsDlg::RunOverActivePage(PropertySheet& sheet) {
    if (PropertyPage* page = sheet.ActivePage()) {
        page->UpdateData(true);
    }
    // After Cancel the page's controls are left as they were.
    if (DoModal() == DialogResult::Ok) {
        if (PropertyPage* page = sheet.ActivePage()) {
            page->UpdateData(false);
        }
    }
}

void CDefaultSettingsDlg::CreateControls() {
    auto* box = new QGroupBox(QStringLiteral("Default Values"), this);
    auto* useCurrent = new QRadioButton(QStringLiteral("&Use current settings as default"), box);
    auto* load = new QRadioButton(QStringLiteral("&Load default values"), box);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(useCurrent);
    boxLayout->addWidget(load);
    choices_.Add(useCurrent);
    choices_.Add(load);
    Bind(UseCurrentRadio, useCurrent);
    Bind(LoadDefaultsRadio, load);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    AddButtons(*layout, helpId_);
}

void CDefaultSettingsDlg::DoDataExchange(DataExchange& dx) {
    ExchangeRadio(dx, choices_, choice_);
}

void CDefaultSettingsDlg::OnOK() {
    if (UpdateData(true) && ExchangeWithPrototype()) {
        EndDialog(DialogResult::Ok);
    }
}

bool CDefaultSettingsDlg::ExchangeWithPrototype() {
    SystemDatabase& system = GetSystemDatabase();
    try {
        system.CreateDataSource({}, MeasPrototypeDataSource);
    } catch (const CException&) {
        return false; // already shown
    }
    try {
        SequenceSettings prototype;
        prototype.SetConnectMode(CORecSequence::PrototypeMode);
        prototype.Open(CRecordset::dynaset);
        // An empty prototype is raised as a CDBException so that it reaches the same catch and
        // message as any other database error.
        if (prototype.IsEOF()) {
            throw CDBException("The measurement prototype holds no sequence settings");
        }
        // Only this branch writes the prototype record (Edit, copy, Update); the other one reads
        // it into settings_, and nothing here stores settings_.
        if (choice_ == UseCurrentAsDefault) {
            prototype.Edit();
            prototype.CopySamplingSettings(*settings_);
            prototype.Update();
        } else {
            settings_->CopySamplingSettings(prototype);
        }
        prototype.Close();
    } catch (const CException& e) {
        ShowExceptionMessage(e);
        return false;
    }
    return true;
}
