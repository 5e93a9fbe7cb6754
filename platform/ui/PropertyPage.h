#pragma once

#include "ControlMap.h"
#include "DataExchange.h"

#include <QString>
#include <QWidget>

class PropertySheet;

// One page of a property sheet. Its controls are built, and its values loaded, when the page is
// first activated (CreateControls, then OnInitDialog); a page never activated writes nothing.
// When the page is left, OnKillActive saves its values; a failed validation keeps it active.
class PropertyPage : public QWidget {
public:
    PropertyPage(int templateId, const QString& caption);
    ~PropertyPage() override;

    int TemplateId() const { return templateId_; }
    const QString& Caption() const { return caption_; }
    bool IsCreated() const { return created_; }
    PropertySheet* Sheet() const { return sheet_; }

    bool UpdateData(bool saving);

    // Tells the sheet that the page holds changes; this enables the sheet's Apply button.
    void SetModified(bool modified = true);

    virtual bool OnSetActive() { return true; }
    virtual bool OnKillActive() { return UpdateData(true); }

    QWidget* Item(int id) const { return controls_.Item(id); }
    template <typename T> T* Item(int id) const { return controls_.Item<T>(id); }
    const ControlMap& Controls() const { return controls_; }

protected:
    virtual void CreateControls() {}
    virtual void DoDataExchange(DataExchange&) {}
    virtual void OnInitDialog() { UpdateData(false); }

    void Bind(int id, QWidget* control) { controls_.Bind(id, control); }
    // The control map itself, for helpers that bind several controls at once.
    ControlMap& BindingMap() { return controls_; }

private:
    friend class PropertySheet;
    void Create();

    int templateId_;
    QString caption_;
    bool created_ = false;
    PropertySheet* sheet_ = nullptr;
    ControlMap controls_;
};
