#pragma once

#include <chrono>
#include <cstddef>
#include <string>

// A fault the simulated monitor shows on its next replies.
struct SimFault {
    enum Kind {
        Silence,   // the reply is not sent
        Garbage,   // text is sent in place of the reply
        LineError, // a character the line cannot carry goes out before the reply
        SlowReply, // the reply goes out after delay
        Burst,     // text (or size filler characters) goes out at once, right before the reply
    };

    Kind kind = Silence;
    int replies = 1; // how many replies it affects; below 0: until the faults are cleared
    std::string text;
    std::size_t size = 0;
    std::chrono::milliseconds delay{0};

    static SimFault Silent(int replies = 1) { return Make(Silence, replies); }
    static SimFault GarbageText(std::string text, int replies = 1) {
        SimFault fault = Make(Garbage, replies);
        fault.text = std::move(text);
        return fault;
    }
    static SimFault BadCharacter(int replies = 1) { return Make(LineError, replies); }
    static SimFault Slow(std::chrono::milliseconds delay, int replies = 1) {
        SimFault fault = Make(SlowReply, replies);
        fault.delay = delay;
        return fault;
    }
    // Text before the reply; an empty text sends size filler characters.
    static SimFault Before(std::string text, std::size_t size = 0, int replies = 1) {
        SimFault fault = Make(Burst, replies);
        fault.text = std::move(text);
        fault.size = size;
        return fault;
    }

private:
    static SimFault Make(Kind kind, int replies) {
        SimFault fault;
        fault.kind = kind;
        fault.replies = replies;
        return fault;
    }
};
