// Linked into every test program: gives the tests their environment (unless the caller set it),
// whether they run under CTest or on their own.
#include <cstdlib>
#include <ctime>

namespace {

const bool environmentSet = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("TZ", "Europe/Vienna", 0);
    setenv("TARN_SOURCE_DIR", TARN_TEST_SOURCE_DIR, 0);
    setenv("TARN_PROGRAM_DIR", TARN_TEST_PROGRAM_DIR, 0);
    tzset();
    return true;
}();

} // namespace
