/*
 * Maps a zero-based port index to a device path; a variable set to an empty string counts as
 * unset.
 */
#include "SerialDevice.h"

#include <cstdlib>

std::string SerialDevicePath(int portIndex) {
    const std::string variable = "TARNPC_COM" + std::to_string(portIndex + 1);
    if (const char* configured = std::getenv(variable.c_str());
        configured != nullptr && *configured != '\0') {
        return configured;
    }
    return "/dev/ttyS" + std::to_string(portIndex);
}
