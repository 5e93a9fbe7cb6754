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
struct MessageBoxRequest {
    QString text;
    int stringId = 0;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::Automatic;
};

// Where message boxes go. The programs show them on the screen; a test installs a sink that
// records them and answers. The answer is one of the DialogResult values.
class MessageBoxSink {
public:
    virtual ~MessageBoxSink() = default;
    virtual int Show(const MessageBoxRequest& request) = 0;
};

// Modal message boxes on the screen, over the active window, captioned with the program's name.
class ScreenMessageBoxSink : public MessageBoxSink {
public:
    int Show(const MessageBoxRequest& request) override;
};

// Records every message and answers from a queue of answers, else with a responder, else with
// the first button (OK, Yes or Retry).
class RecordingMessageBoxSink : public MessageBoxSink {
public:
    int Show(const MessageBoxRequest& request) override;

    void QueueAnswer(int answer) { answers_.push_back(answer); }
    void SetResponder(std::function<int(const MessageBoxRequest&)> responder) {
        responder_ = std::move(responder);
    }

    const std::vector<MessageBoxRequest>& Shown() const { return shown_; }
    std::vector<int> ShownIds() const;
    // Every text shown, each followed by a line break.
    std::string ShownTexts() const;
    void Clear() { shown_.clear(); }

private:
    std::vector<MessageBoxRequest> shown_;
    std::deque<int> answers_;
    std::function<int(const MessageBoxRequest&)> responder_;
};

// The answer of a box that is closed with its first button.
int FirstButtonAnswer(MessageButtons buttons);

// The process's sink: the screen until a test or a tool replaces it.
MessageBoxSink& CurrentMessageBoxSink();

// Replaces the process's sink for the lifetime of the object.
class ScopedMessageBoxSink {
public:
    explicit ScopedMessageBoxSink(MessageBoxSink& sink);
    ~ScopedMessageBoxSink();
    ScopedMessageBoxSink(const ScopedMessageBoxSink&) = delete;
    ScopedMessageBoxSink& operator=(const ScopedMessageBoxSink&) = delete;

private:
    MessageBoxSink* previous_;
};

// A message box with the text of the program's string table entry.
int MessageBoxById(int stringId, MessageButtons buttons = MessageButtons::Ok,
                   MessageIcon icon = MessageIcon::Automatic);
// A message box with a text that is not taken from the string table (or was already filled in);
// stringId tells the sink where the text came from.
int MessageBoxText(const QString& text, MessageButtons buttons = MessageButtons::Ok,
                   MessageIcon icon = MessageIcon::Automatic, int stringId = 0);
