// A block of the data the monitor logged on its own, as the offline upload reads it.
#include "FuzzLink.h"
#include "LoggedDataParser.h"
#include "MeasRecord.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzLink link(data, size);
    InputStream stream(link);
    LoggedDataParser parser(stream);
    std::vector<MeasRecord> records;
    std::time_t lastTime = 1780000000;
    try {
        parser.ParseLoggedBlock(records, lastTime);
    } catch (const CommException&) {
        // a block off the grammar, or the input ended early
    }
    return 0;
}
