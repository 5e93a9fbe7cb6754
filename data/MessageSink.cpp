/*
 * Sends the data code's messages to one replaceable process-wide sink. By default an adapter turns
 * each request into the GUI layer's message-box request and maps the dialog's result back to an
 * answer. When no screen box can be shown, the text goes to the error stream and the first
 * button's answer is returned.
 */
#include "MessageSink.h"

#include "StandardCommands.h"

#include <QApplication>
#include <iostream>

namespace {

// The screen's message boxes need a GUI application; without one the text goes to the error
// stream and the first button answers.
bool CanShowOnScreen() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        return true;
    }
    // Without a GUI application, only the screen's box sink is bypassed; any other box sink set in
    // its place still gets the request.
    return dynamic_cast<ScreenMessageBoxSink*>(&CurrentMessageBoxSink()) == nullptr;
}

std::shared_ptr<MessageSink>& CurrentSink() {
    // Made on the first call, so a sink is always set before any use.
    static std::shared_ptr<MessageSink> sink = std::make_shared<MessageBoxSinkAdapter>();
    return sink;
}

} // namespace

MessageBoxRequest MessageBoxSinkAdapter::ToBoxRequest(const MessageRequest& request) {
    return MessageBoxRequest{QString::fromStdString(request.text), request.stringId, request.buttons,
                             request.icon};
}

MessageAnswer MessageBoxSinkAdapter::ToAnswer(int dialogResult) {
    switch (dialogResult) {
    case DialogResult::Ok:
        return MessageAnswer::Ok;
    case DialogResult::Yes:
        return MessageAnswer::Yes;
    case DialogResult::No:
        return MessageAnswer::No;
    case DialogResult::Retry:
        return MessageAnswer::Retry;
    default:
        return MessageAnswer::Cancel;
    }
}

MessageAnswer MessageBoxSinkAdapter::Show(const MessageRequest& request) {
    if (!CanShowOnScreen()) {
        std::cerr << request.text << '\n';
        return ToAnswer(FirstButtonAnswer(request.buttons));
    }
    return ToAnswer(CurrentMessageBoxSink().Show(ToBoxRequest(request)));
}

void SetMessageSink(std::shared_ptr<MessageSink> sink) {
    // A null sink brings back the default adapter, so GetMessageSink always has one to
    // dereference.
    CurrentSink() = sink ? std::move(sink) : std::make_shared<MessageBoxSinkAdapter>();
}

MessageSink& GetMessageSink() {
    return *CurrentSink();
}
