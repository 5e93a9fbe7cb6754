#include "MessageBoxSink.h"

#include "StandardCommands.h"
#include "StringTable.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

namespace {

MessageBoxSink* installedSink = nullptr;
// The buttons a title bar holds on the side of its caption: minimize, maximize and close.
constexpr int ButtonsBesideCaption = 3;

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

// Widens the box to what its caption needs in the title bar, so that a short message does not cut
// its own caption: the caption in bold, as title bars show it, and on either side room for three
// buttons as wide as the bar is high (a centred caption keeps clear of the icon and the buttons
// alike). The box sizes itself to its layout when it is shown, so the room is a spacer in it.
void MakeRoomForCaption(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        return;
    }
    QFont bold = box.font();
    bold.setBold(true);
    const int bar = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
    const int needed =
        QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 2 * ButtonsBesideCaption * bar;
    const QMargins margins = grid->contentsMargins();
    grid->addItem(new QSpacerItem(needed - margins.left() - margins.right(), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

int ScreenMessageBoxSink::Show(const MessageBoxRequest& request) {
    QMessageBox box(ToQtIcon(request.icon, request.buttons), QApplication::applicationName(), request.text,
                    ToQtButtons(request.buttons), QApplication::activeWindow());
    MakeRoomForCaption(box);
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

std::string RecordingMessageBoxSink::ShownTexts() const {
    std::string texts;
    for (const MessageBoxRequest& request : shown_) {
        texts += request.text.toStdString() + "\n";
    }
    return texts;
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
