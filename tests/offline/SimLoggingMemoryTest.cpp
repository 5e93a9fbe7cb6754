#include "SimLoggingMemory.h"

#include "ProtocolFixture.h"

namespace {

std::time_t Local(int day, int hour, int minute, int second) {
    return LocalTime(2026, 3, day, hour, minute, second);
}

// The logged-data block as the monitor writes it: an event line (six or more blanks in front)
// before its record, record lines with at most five blanks in front, every field form, CR LF
// after each line and one LF at the end.
TEST(SimLoggingMemoryTest, WritesTheLoggedDataFormat) {
    SimLoggingMemory memory;
    memory.start = Local(1, 22, 0, 0);
    memory.stop = Local(2, 6, 30, 0);
    SimLoggedRecord plain;
    plain.time = Local(1, 22, 10, 0);
    plain.filters[0].value = 150.0f;
    SimLoggedRecord marked;
    marked.time = Local(2, 0, 0, 10);
    marked.restarted = true;
    marked.userEvents = {3};
    marked.warning = true;
    marked.filters[1] = {-2.5f, true, false, false};
    marked.filters[2] = {std::nullopt, false, true, true};
    memory.records = {plain, marked, plain};

    EXPECT_EQ(memory.FormatBlock(1, 2),
              "    1 22:10:00     1.500E+02     . . .     . . .     . . .     . . .     . . .\r\n"
              "        00:00:10  Tarn Restarted. User Event Number 3.\r\n"
              "    2X 00:00:10     . . .  F  -2.500E+00   A ________     . . .     . . .     . . .\r\n"
              "\n");
    EXPECT_EQ(memory.FormatBlock(3, 10).substr(0, 6), "    3 "); // only the records there are
    EXPECT_EQ(memory.FormatBlock(4, 10), "\n");
    EXPECT_EQ(memory.FormatTimes(), "\"2026-03-01 22:00 2026-03-02 06:30\"");
}

} // namespace
