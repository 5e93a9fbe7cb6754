#include "OdbcTime.h"

#include "DbTime.h"

std::string FormatOdbcTime(std::time_t time) {
    // Not FormatDbTime: time 0 has no stored text, but its literal is still a valid time.
    return "{ts '" + FormatLocalTime(time, "%Y-%m-%d %H:%M:%S") + "'}";
}
