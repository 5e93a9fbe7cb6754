/*
 * Shows messages through the program's message sink. Literal text goes with string id 0, and a
 * string-id message loads its text first. Exception messages are cut to MaxExceptionText
 * characters. RunShowingFailure wraps a piece of work: a CException it throws is shown and
 * reported as false, while a COException is rethrown to the caller unshown.
 */
#include "Messages.h"

#include "COException.h"
#include "TextTable.h"

namespace {

std::string ExceptionText(const CException& exception) {
    std::string text = exception.GetErrorMessage();
    if (text.size() > MaxExceptionText) {
        text.resize(MaxExceptionText);
    }
    return text;
}

} // namespace

MessageAnswer ShowMessageText(const std::string& text, MessageButtons buttons, MessageIcon icon) {
    return GetMessageSink().Show({0, text, buttons, icon});
}

MessageAnswer ShowMessage(int stringId, MessageButtons buttons, MessageIcon icon) {
    return GetMessageSink().Show({stringId, LoadStringText(stringId), buttons, icon});
}

void ShowExceptionMessage(const CException& exception) {
    ShowMessageText(ExceptionText(exception));
}

bool RunShowingFailure(const std::function<void()>& work) {
    try {
        work();
    } catch (const COException&) {
        throw;
    } catch (const CException& e) {
        ShowExceptionMessage(e);
        return false;
    }
    return true;
}

void ShowMessageException(const COException& exception) {
    // One byte more than the longest text, for the terminating null that the C-string form of
    // GetErrorMessage writes.
    char text[MaxExceptionText + 1];
    exception.GetErrorMessage(text, sizeof text);
    ShowMessageText(text);
}

void ReportException(int stringId, const CException& exception) {
    GetMessageSink().Show({stringId, LoadStringText(stringId) + "\n\n" + ExceptionText(exception)});
}
