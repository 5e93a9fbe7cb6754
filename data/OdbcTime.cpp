#include "OdbcTime.h"

#include "DbTime.h"

std::string FormatOdbcTime(std::time_t time) {
    std::string text = FormatDbTime(time);
    if (text.empty()) { // time 0 has no stored text; its literal is still a valid time
        std::tm local{};
        localtime_r(&time, &local);
        char buffer[32];
        std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &local);
        text = buffer;
    }
    return "{ts '" + text + "'}";
}
