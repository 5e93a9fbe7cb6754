#pragma once

#include "MessageBoxSink.h"

#include <memory>
#include <string>

// The buttons and icons are those of the GUI layer's message boxes.
enum class MessageAnswer { Ok, Cancel, Yes, No, Retry };

// One message box: the text shown, the string id it came from (0 for a literal text), the
// buttons offered and the icon.
struct MessageRequest {
    int stringId = 0;
    std::string text;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::Automatic;
};

// Where the data code's messages are shown. Tests record the requests and give the answers.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MessageAnswer Show(const MessageRequest& request) = 0;
};

// Passes the messages on to the GUI layer's message boxes (its current sink), so that one message
// box serves the whole program. A process without a GUI application writes the text to the
// standard error stream and takes the first button.
class MessageBoxSinkAdapter : public MessageSink {
public:
    MessageAnswer Show(const MessageRequest& request) override;

    static MessageBoxRequest ToBoxRequest(const MessageRequest& request);
    static MessageAnswer ToAnswer(int dialogResult);
};

// The process-wide sink: the GUI layer's message boxes, unless another sink was set (tests);
// setting none goes back to them.
void SetMessageSink(std::shared_ptr<MessageSink> sink);
MessageSink& GetMessageSink();
