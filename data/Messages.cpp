#include "Messages.h"

#include "COException.h"
#include "StringTable.h"

namespace {

std::string ExceptionText(const CException& exception) {
    std::string text = exception.GetErrorMessage();
    if (text.size() > MaxExceptionText) {
        text.resize(MaxExceptionText);
    }
    return text;
}

} // namespace

MessageAnswer ShowMessageText(const std::string& text, MessageButtons buttons) {
    return GetMessageSink().Show({0, text, buttons});
}

MessageAnswer ShowMessage(int stringId, MessageButtons buttons) {
    return GetMessageSink().Show({stringId, LoadStringText(stringId), buttons});
}

void ShowExceptionMessage(const CException& exception) {
    ShowMessageText(ExceptionText(exception));
}

void ShowMessageException(const COException& exception) {
    char text[MaxExceptionText + 1];
    exception.GetErrorMessage(text, sizeof text);
    ShowMessageText(text);
}

void ReportException(int stringId, const CException& exception) {
    GetMessageSink().Show({stringId, LoadStringText(stringId) + "\n\n" + ExceptionText(exception)});
}
