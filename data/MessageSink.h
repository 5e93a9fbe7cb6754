#pragma once

#include <memory>
#include <string>

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// One message box: the text shown, the string id it came from (0 for a literal text) and the
// buttons offered.
struct MessageRequest {
    int stringId = 0;
    std::string text;
    MessageButtons buttons = MessageButtons::Ok;
};

// Where messages are shown. The GUI puts a message box behind it; tests record the requests
// and give the answers.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MessageAnswer Show(const MessageRequest& request) = 0;
};

// The process-wide sink. Until one is set, messages go to the standard error stream and are
// answered with the first button.
void SetMessageSink(std::shared_ptr<MessageSink> sink);
MessageSink& GetMessageSink();
