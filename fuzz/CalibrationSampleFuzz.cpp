// The calibration sample reply: the temperature line, one line per filter and a line feed.
#include "CalibrationReplyScanner.h"
#include "FuzzLink.h"
#include "MeasRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzLink link(data, size);
    InputStream stream(link);
    CalibrationReplyScanner scanner(stream);
    MeasRecord record;
    try {
        scanner.ParseCalibrationSample(record, [] { return std::time_t{1780000000}; });
    } catch (const CommException&) {
        // a reply off the grammar, or the input ended early
    }
    return 0;
}
