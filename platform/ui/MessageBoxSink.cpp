#include "MessageBoxSink.h"

#include "StandardCommands.h"
#include "StringTable.h"

#include <QApplication>
#include <QMessageBox>

namespace {

MessageBoxSink* installedSink = nullptr;

QMessageBox::StandardButtons ToQtButtons(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon ToQtIcon(MessageIcon icon, MessageButtons buttons) {
    switch (icon) {
    case MessageIcon::Automatic:
        return buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoCancel
                   ? QMessageBox::Question
                   : QMessageBox::Warning;
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

int FromQtButton(int button) {
    switch (button) {
    case QMessageBox::Ok:
        return DialogResult::Ok;
    case QMessageBox::Yes:
        return DialogResult::Yes;
    case QMessageBox::No:
        return DialogResult::No;
    case QMessageBox::Retry:
        return DialogResult::Retry;
    default:
        return DialogResult::Cancel;
    }
}

} // namespace

int ScreenMessageBoxSink::Show(const MessageBoxRequest& request) {
    QMessageBox box(ToQtIcon(request.icon, request.buttons), QApplication::applicationName(), request.text,
                    ToQtButtons(request.buttons), QApplication::activeWindow());
    return FromQtButton(box.exec());
}

int FirstButtonAnswer(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        return DialogResult::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return DialogResult::Yes;
    case MessageButtons::RetryCancel:
        return DialogResult::Retry;
    }
    return DialogResult::Ok;
}

int RecordingMessageBoxSink::Show(const MessageBoxRequest& request) {
    shown_.push_back(request);
    if (!answers_.empty()) {
        const int answer = answers_.front();
        answers_.pop_front();
        return answer;
    }
    if (responder_) {
        return responder_(request);
    }
    return FirstButtonAnswer(request.buttons);
}

std::vector<int> RecordingMessageBoxSink::ShownIds() const {
    std::vector<int> ids;
    for (const MessageBoxRequest& request : shown_) {
        ids.push_back(request.stringId);
    }
    return ids;
}

MessageBoxSink& CurrentMessageBoxSink() {
    static ScreenMessageBoxSink screen;
    return installedSink != nullptr ? *installedSink : screen;
}

ScopedMessageBoxSink::ScopedMessageBoxSink(MessageBoxSink& sink) : previous_(installedSink) {
    installedSink = &sink;
}

ScopedMessageBoxSink::~ScopedMessageBoxSink() {
    installedSink = previous_;
}

int MessageBoxById(int stringId, MessageButtons buttons, MessageIcon icon) {
    return MessageBoxText(LoadProgramString(stringId), buttons, icon, stringId);
}

int MessageBoxText(const QString& text, MessageButtons buttons, MessageIcon icon, int stringId) {
    return CurrentMessageBoxSink().Show(MessageBoxRequest{text, stringId, buttons, icon});
}
