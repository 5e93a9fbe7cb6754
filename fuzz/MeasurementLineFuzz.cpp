// The monitor's measurement line as it arrives after a sample query.
#include "FuzzLink.h"
#include "MeasRecord.h"
#include "ReplyScanner.h"

#include <ctime>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzLink link(data, size);
    InputStream stream(link);
    ReplyScanner scanner(stream);
    MeasRecord record;
    constexpr std::time_t Now = 1780000000; // a fixed clock keeps every run reproducible
    try {
        scanner.ParseMeasurementLine(record, Now);
    } catch (const CommException&) {
        // a line off the grammar, or the input ended early
    }
    return 0;
}
