#pragma once

#include <QString>

// What an update rule decides about one command: whether its menu item and toolbar button are
// enabled and checked, and optionally a new menu text. The first rule found along the command
// route decides; a rule that does not call Enable leaves enabling to whether a handler exists.
class CommandState {
public:
    explicit CommandState(int id) : id_(id) {}

    int Id() const { return id_; }

    void Enable(bool on = true);
    void SetCheck(bool on = true);
    void SetText(const QString& text);

    bool IsEnabled() const { return enabled_; }
    bool IsEnableSet() const { return enableSet_; }
    bool IsChecked() const { return checked_; }
    bool HasText() const { return hasText_; }
    const QString& Text() const { return text_; }

private:
    int id_;
    bool enabled_ = false;
    bool enableSet_ = false;
    bool checked_ = false;
    bool hasText_ = false;
    QString text_;
};
