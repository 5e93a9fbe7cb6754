#pragma once

#include "MessageSink.h"

#include <functional>
#include <string>

class CException;
class COException;

// Message boxes of the programs: by string id, by literal text, and for caught exceptions.
MessageAnswer ShowMessageText(const std::string& text, MessageButtons buttons = MessageButtons::Ok,
                              MessageIcon icon = MessageIcon::Automatic);
MessageAnswer ShowMessage(int stringId, MessageButtons buttons = MessageButtons::Ok,
                          MessageIcon icon = MessageIcon::Automatic);
// The exception's own message (at most 99 characters).
void ShowExceptionMessage(const CException& exception);
void ShowMessageException(const COException& exception);
// Runs the work and shows a failure of it (ShowExceptionMessage); a COException, which the
// caller reports with its own text, goes on. False when a failure was shown.
bool RunShowingFailure(const std::function<void()>& work);
// The string's text, a blank line and the exception's message (at most 99 characters).
void ReportException(int stringId, const CException& exception);

// The longest exception text that the message helpers show.
inline constexpr std::size_t MaxExceptionText = 99;
