#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <vector>

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
// Automatic: a question mark for Yes/No boxes, an exclamation mark for the others.
enum class MessageIcon { Automatic, None, Information, Warning, Error, Question };

// One message box: its text, the string id it was loaded from (0 for a literal text), its buttons
// and icon.
struct MessageRequest {
    QString text;
    int stringId = 0;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::Automatic;
};

// Where message boxes go. The programs show them on the screen; a test installs a sink that
// records them and answers. The answer is one of the DialogResult values.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual int Show(const MessageRequest& request) = 0;
};

// Modal message boxes on the screen, over the active window, captioned with the program's name.
class ScreenMessageSink : public MessageSink {
public:
    int Show(const MessageRequest& request) override;
};

// Records every message and answers from a queue of answers, else with a responder, else with
// the first button (OK, Yes or Retry).
class RecordingMessageSink : public MessageSink {
public:
    int Show(const MessageRequest& request) override;

    void QueueAnswer(int answer) { answers_.push_back(answer); }
    void SetResponder(std::function<int(const MessageRequest&)> responder) {
        responder_ = std::move(responder);
    }

    const std::vector<MessageRequest>& Shown() const { return shown_; }
    std::vector<int> ShownIds() const;
    void Clear() { shown_.clear(); }

private:
    std::vector<MessageRequest> shown_;
    std::deque<int> answers_;
    std::function<int(const MessageRequest&)> responder_;
};

// The answer of a box that is closed with its first button.
int FirstButtonAnswer(MessageButtons buttons);

// The process's sink: the screen until a test or a tool replaces it.
MessageSink& CurrentMessageSink();

// Replaces the process's sink for the lifetime of the object.
class ScopedMessageSink {
public:
    explicit ScopedMessageSink(MessageSink& sink);
    ~ScopedMessageSink();
    ScopedMessageSink(const ScopedMessageSink&) = delete;
    ScopedMessageSink& operator=(const ScopedMessageSink&) = delete;

private:
    MessageSink* previous_;
};

// A message box with the text of the program's string table entry.
int MessageBoxById(int stringId, MessageButtons buttons = MessageButtons::Ok,
                   MessageIcon icon = MessageIcon::Automatic);
// A message box with a text that is not taken from the string table (or was already filled in);
// stringId tells the sink where the text came from.
int MessageBoxText(const QString& text, MessageButtons buttons = MessageButtons::Ok,
                   MessageIcon icon = MessageIcon::Automatic, int stringId = 0);
