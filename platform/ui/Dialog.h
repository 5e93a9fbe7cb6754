#pragma once

#include "CommandTarget.h"
#include "ControlMap.h"
#include "DataExchange.h"

#include <QDialog>

// A dialog whose template is built in code. A derived dialog builds its controls in
// CreateControls (binding each to its control id), exchanges its values in DoDataExchange and
// may extend OnInitDialog, OnOK and OnCancel. Buttons bound to id 1 (OK) and 2 (Cancel) call
// OnOK and OnCancel; Escape and closing the window call OnCancel. A dialog that is a program's
// main window receives its commands as a command target.
class Dialog : public QDialog, public CommandTarget {
public:
    explicit Dialog(int templateId, QWidget* parent = nullptr);

    int TemplateId() const { return templateId_; }

    // Builds the controls and runs OnInitDialog once; DoModal does it before the dialog shows.
    void EnsureCreated();
    // Runs the dialog modally; the result is the code given to EndDialog (DialogResult::Ok, ...).
    int DoModal();
    void EndDialog(int result);

    // Exchanges the values with the controls; false when a validation failed (the failing
    // control then has the focus and nothing was written).
    bool UpdateData(bool saving);

    QWidget* Item(int id) const { return controls_.Item(id); }
    template <typename T> T* Item(int id) const { return controls_.Item<T>(id); }
    const ControlMap& Controls() const { return controls_; }

    void reject() override;

protected:
    virtual void CreateControls() {}
    virtual void DoDataExchange(DataExchange&) {}
    virtual void OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Help was asked for (F1, or the Help button of a property sheet).
    virtual void OnHelp() {}

    // Binds a control to its id; ids 1 and 2 are wired to OnOK and OnCancel.
    void Bind(int id, QWidget* control);
    // The control map itself, for helpers that bind several controls at once.
    ControlMap& BindingMap() { return controls_; }

private:
    int templateId_;
    bool created_ = false;
    ControlMap controls_;
};
