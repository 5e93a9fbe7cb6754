/*
 * Reads TARNPC_KILL_POINT once, on the first call, into a static Target. Every later call with the
 * matching name counts one pass and raises SIGKILL on the chosen pass.
 */
#include "KillPoint.h"

#include <csignal>
#include <cstdlib>
#include <string>

namespace {

struct Target {
    std::string name;
    long pass = 1;
    long seen = 0;
};

Target* ReadTarget() {
    const char* text = std::getenv("TARNPC_KILL_POINT");
    if (text == nullptr || *text == '\0') {
        return nullptr;
    }
    static Target target;
    std::string value = text;
    const std::size_t colon = value.find(':');
    if (colon != std::string::npos) {
        // Without a colon, pass stays 1; a count of 0, a negative one or an unreadable one (strtol
        // gives 0) is never reached, because seen starts at 1.
        target.pass = std::strtol(value.c_str() + colon + 1, nullptr, 10);
        value.resize(colon);
    }
    target.name = value;
    return &target;
}

} // namespace

void KillPoint(const char* name) {
    // The static local is initialised only once, so the environment is read a single time per
    // process.
    static Target* const target = ReadTarget();
    if (target != nullptr && target->name == name && ++target->seen == target->pass) {
        std::raise(SIGKILL);
    }
}
