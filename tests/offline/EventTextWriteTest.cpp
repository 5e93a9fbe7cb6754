#include "DataFixture.h"
#include "MeasRecord.h"
#include "TaskRecordsets.h"

namespace {

class EventTextWriteTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        ASSERT_TRUE(system().OpenSystemDatabase());
        MakeTask("EVENTSAA");
    }
    void TearDown() override {
        CORecEvent::SetRequeryAfterTextWrite(true);
        DataFixture::TearDown();
    }
};

// A text write (the start and stop events of a sequence) re-reads the rows of its time afterwards
// unless the program turned that off, as the offline program does; an event of a record is
// always followed by a re-read. The row is written in every case.
TEST_F(EventTextWriteTest, TextWritesSkipTheReReadWhenTurnedOff) {
    const struct {
        bool requeryAfterTextWrite;
        bool textWrite;
        bool seenAfterWrite;
    } cases[] = {{true, true, true}, {false, true, false}, {false, false, true}};
    std::time_t time = 1772400000;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.requeryAfterTextWrite << c.textWrite);
        CORecEvent::SetRequeryAfterTextWrite(c.requeryAfterTextWrite);
        time += 60;
        CORecEvent events;
        events.StoreEventText(time, "Measurement task started", EventSequenceStarted, 0.0f, c.textWrite);
        EXPECT_EQ(!events.IsEOF(), c.seenAfterWrite);
        events.Close();

        CORecEvent check;
        check.m_strFilter = "[EventType] = 5";
        check.Open();
        int rows = 0;
        for (; !check.IsEOF(); check.MoveNext()) {
            ++rows;
        }
        EXPECT_EQ(rows, &c - cases + 1) << "written in every case";
    }
}

} // namespace
