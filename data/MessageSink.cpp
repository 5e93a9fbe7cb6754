#include "MessageSink.h"

#include <iostream>

namespace {

class StandardErrorSink : public MessageSink {
public:
    MessageAnswer Show(const MessageRequest& request) override {
        std::cerr << request.text << '\n';
        return request.buttons == MessageButtons::Ok || request.buttons == MessageButtons::OkCancel
                   ? MessageAnswer::Ok
                   : MessageAnswer::Yes;
    }
};

std::shared_ptr<MessageSink>& CurrentSink() {
    static std::shared_ptr<MessageSink> sink = std::make_shared<StandardErrorSink>();
    return sink;
}

} // namespace

void SetMessageSink(std::shared_ptr<MessageSink> sink) {
    CurrentSink() = sink ? std::move(sink) : std::make_shared<StandardErrorSink>();
}

MessageSink& GetMessageSink() {
    return *CurrentSink();
}
