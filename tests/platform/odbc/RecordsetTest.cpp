/*
 * Tests the CRecordset field exchange against a [Values] table with one column of each kind,
 * created afresh on the fixture's database. Values go in through AddNew and Update and come back
 * through Open, Requery and the moves. The filter, parameters and sort set on the recordset take
 * effect at the next Requery. Some tests check the stored text directly through
 * CDatabase::ExecuteSQL. Others check several connections: the journal and busy-timeout settings,
 * waiting for a lock another connection holds, and a row deleted by another recordset.
 */
#include "CRecordset.h"
#include "DbException.h"
#include "DbTime.h"
#include "OdbcFixture.h"
#include "OdbcStatement.h"

#include <bit>
#include <chrono>
#include <cstdint>
#include <limits>
#include <thread>

namespace {

// A row of every column kind; the column names are SQL keywords on purpose.
class KindsRecordset : public CRecordset {
public:
    std::string GetDefaultConnect() const override { return "ODBC;DSN=VALDOR:TEST"; }
    std::string GetDefaultSQL() const override { return "[Values]"; }
    // Each call pairs a column name with the member that is filled on read and written from on
    // update; the names must match the columns created in SetUp.
    void DoFieldExchange(CFieldExchange& fx) override {
        fx.Text("Desc", text);
        fx.Long("Limit", longValue);
        fx.Integer("Filter", integerValue);
        fx.Byte("Order", byteValue);
        fx.Single("Select", singleValue);
        fx.Date("Group", dateValue);
    }

    std::string text;
    std::int32_t longValue = 0;
    std::int16_t integerValue = 0;
    std::uint8_t byteValue = 0;
    float singleValue = 0;
    std::time_t dateValue = 0;
};

class RecordsetTest : public OdbcFixture {
protected:
    void SetUp() override {
        OdbcFixture::SetUp();
        // This connection closes at the end of SetUp; the tests open their own.
        CDatabase database;
        database.Open(Connect());
        database.ExecuteSQL("CREATE TABLE [Values] ([Desc] VARCHAR(255), [Limit] INTEGER, [Filter] SMALLINT, "
                            "[Order] TINYINT, [Select] REAL, [Group] TIMESTAMP)");
    }

    // The one number feeds three integer columns through narrowing casts; 300, for example, would
    // store 44 in the byte column, so callers pass small numbers.
    void Add(KindsRecordset& rs, std::string text, std::int32_t number, float single, std::time_t date) {
        rs.AddNew();
        rs.text = std::move(text);
        rs.longValue = number;
        rs.integerValue = static_cast<std::int16_t>(number);
        rs.byteValue = static_cast<std::uint8_t>(number);
        rs.singleValue = single;
        rs.dateValue = date;
        rs.Update();
    }

    // Reads the stored text form as local time; text that cannot be read gives 0.
    static std::time_t Local(const char* text) { return ParseDbTime(text); }
};

TEST_F(RecordsetTest, EveryColumnKindRoundTripsExactly) {
    // A float given by its exact bit pattern; the check below compares bits, so no rounding passes
    // unseen.
    const float marker = std::bit_cast<float>(std::uint32_t{0x7F7FC99E});
    // The cases cover each integer type's extremes, SQL punctuation in text, an empty and a
    // 255-character text, non-ASCII text, the smallest denormal, a date of 0, and local times in
    // the hour the clock skips and in the hour it repeats.
    struct Case {
        std::string text;
        std::int32_t longValue;
        std::int16_t integerValue;
        std::uint8_t byteValue;
        float single;
        std::time_t date;
    } const cases[] = {
        {"plain", 1, 2, 3, 0.1f, Local("2024-03-31 02:30:00")},
        {"it's; DROP TABLE [Values]; --", std::numeric_limits<std::int32_t>::min(), -32768, 255, marker, 0},
        {"", std::numeric_limits<std::int32_t>::max(), 32767, 0, 1e20f, Local("1999-12-31 23:59:59")},
        {"ÄÖÜ µg/m³ °C", -1, -1, 128, -3.14159274f, Local("2024-10-27 02:30:00")},
        {std::string(255, 'x'), 0, 0, 1, std::numeric_limits<float>::denorm_min(),
         Local("2038-01-19 03:14:08")},
    };
    {
        // Writes inside a block so this recordset closes before the reading one opens.
        KindsRecordset rs;
        rs.Open(CRecordset::dynaset);
        for (const Case& c : cases) {
            rs.AddNew();
            rs.text = c.text;
            rs.longValue = c.longValue;
            rs.integerValue = c.integerValue;
            rs.byteValue = c.byteValue;
            rs.singleValue = c.single;
            rs.dateValue = c.date;
            rs.Update();
        }
    }
    KindsRecordset rs;
    rs.Open();
    // Rows are expected back in insertion order.
    for (const Case& c : cases) {
        ASSERT_FALSE(rs.IsEOF());
        EXPECT_EQ(rs.text, c.text);
        EXPECT_EQ(rs.longValue, c.longValue);
        EXPECT_EQ(rs.integerValue, c.integerValue);
        EXPECT_EQ(rs.byteValue, c.byteValue);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(rs.singleValue), std::bit_cast<std::uint32_t>(c.single))
            << c.text;
        EXPECT_EQ(rs.dateValue, c.date) << c.text;
        rs.MoveNext();
    }
    EXPECT_TRUE(rs.IsEOF());

    // Dates are stored in the one text form, a missing date as NULL.
    CDatabase database;
    database.Open(Connect());
    // ExecuteSQL returns the number of rows the no-op update matched: the single case with date 0
    // is NULL, and the 1999 date matches plain "YYYY-MM-DD HH:MM:SS" text.
    EXPECT_EQ(database.ExecuteSQL("UPDATE [Values] SET [Order] = [Order] WHERE [Group] IS NULL"), 1);
    EXPECT_EQ(
        database.ExecuteSQL("UPDATE [Values] SET [Order] = [Order] WHERE [Group] = '1999-12-31 23:59:59'"),
        1);
}

TEST_F(RecordsetTest, TimeLiteralFilterSelectsTheRightRows) {
    KindsRecordset rs;
    rs.Open(CRecordset::dynaset);
    Add(rs, "a", 1, 0, Local("2024-05-01 09:59:59"));
    Add(rs, "b", 2, 0, Local("2024-05-01 10:00:00"));
    Add(rs, "c", 3, 0, Local("2024-05-01 10:00:01"));
    // Row d has no date and, being NULL, matches none of the comparisons.
    Add(rs, "d", 4, 0, 0);

    struct Case {
        const char* filter;
        std::vector<std::string> rows;
    } const cases[] = {
        {"[Group] = {ts '2024-05-01 10:00:00'}", {"b"}},
        {"[Group] >= {ts '2024-05-01 10:00:00'}", {"b", "c"}},
        {"[Group] < {ts '2024-05-01 10:00:00'}", {"a"}},
        {"[Group] > {ts '2024-05-01 09:59:59'} AND [Group] < {ts '2024-05-01 10:00:01'}", {"b"}},
    };
    // Each new filter takes effect only at the Requery.
    for (const Case& c : cases) {
        rs.m_strFilter = c.filter;
        rs.Requery();
        std::vector<std::string> rows;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            rows.push_back(rs.text);
        }
        EXPECT_EQ(rows, c.rows) << c.filter;
    }
}

TEST_F(RecordsetTest, BoundParameterMatchesAQuotedTextExactly) {
    KindsRecordset rs;
    rs.Open(CRecordset::dynaset);
    const std::string hostile = "S/N 'x'; DELETE FROM [Values]; --";
    Add(rs, hostile, 1, 0, 0);
    // A prefix of the bound text, which an exact comparison must not match.
    Add(rs, "S/N ", 2, 0, 0);

    rs.m_strFilter = "[Desc] = ?";
    rs.m_params = {DbValue::Text(hostile)};
    rs.Requery();
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.text, hostile);
    EXPECT_EQ(rs.longValue, 1);
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());

    rs.m_strFilter.clear();
    rs.m_params.clear();
    rs.Requery();
    // Both rows survive, so the DELETE inside the bound text never ran.
    EXPECT_EQ(rs.GetRecordCount(), 2);
}

TEST_F(RecordsetTest, MovesEditsDeletesAndSorts) {
    KindsRecordset rs;
    rs.Open(CRecordset::dynaset);
    // An empty result is at BOF and EOF at once, with no row to edit.
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_THROW(rs.Edit(), CDBException);
    Add(rs, "c", 3, 0, 0);
    Add(rs, "a", 1, 0, 0);
    Add(rs, "b", 2, 0, 0);

    rs.m_strSort = "[Limit] DESC";
    rs.Requery();
    EXPECT_EQ(rs.text, "c");
    rs.MoveLast();
    EXPECT_EQ(rs.text, "a");
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEOF());
    rs.MoveFirst();
    rs.MovePrev();
    EXPECT_TRUE(rs.IsBOF());

    // Edit changes the current row; AddNew leaves the row that was current.
    rs.MoveFirst();
    rs.Edit();
    rs.text = "C";
    rs.Update();
    Add(rs, "d", 4, 0, 0);
    EXPECT_EQ(rs.text, "C");

    // Deleting every row, as the programs do, one at a time with a requery.
    rs.m_strFilter = "[Limit] <= 2";
    rs.Requery();
    // A Requery after each delete re-applies the filter, so rows 1 and 2 go and rows 3 and 4
    // remain.
    while (!rs.IsEOF()) {
        rs.Delete();
        rs.Requery();
    }
    rs.m_strFilter.clear();
    rs.m_strSort = "[Limit]";
    rs.Requery();
    std::vector<std::string> rows;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        rows.push_back(rs.text);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"C", "d"}));
}

// A row that another recordset deleted after this one read it cannot take the change: the
// update is a failure, not a silent success.
TEST_F(RecordsetTest, AnEditOfARowDeletedMeanwhileFails) {
    KindsRecordset writer;
    writer.Open(CRecordset::dynaset);
    Add(writer, "kept", 1, 0, 0);
    KindsRecordset stale;
    stale.Open(CRecordset::dynaset);
    // The requery gives writer the row as current; stale already holds the same row from its own
    // Open.
    writer.Requery();
    writer.Delete();

    stale.Edit();
    stale.text = "changed";
    EXPECT_THROW(stale.Update(), CDBException);
    stale.Requery();
    // The requery shows the row is really gone.
    EXPECT_TRUE(stale.IsEOF());
}

TEST_F(RecordsetTest, ManyRecordsetsWriteOneFileAtOnce) {
    KindsRecordset first;
    KindsRecordset second;
    first.Open(CRecordset::dynaset);
    second.Open(CRecordset::dynaset);
    Add(first, "one", 1, 0, 0);
    Add(second, "two", 2, 0, 0);
    first.Requery();
    EXPECT_EQ(first.GetRecordCount(), 2);

    CDatabase database;
    database.Open(Connect());
    OdbcStatement mode(database.Handle());
    mode.Execute("PRAGMA journal_mode");
    ASSERT_TRUE(mode.Fetch());
    EXPECT_EQ(mode.GetText(1), "wal");
    OdbcStatement timeout(database.Handle());
    timeout.Execute("PRAGMA busy_timeout");
    ASSERT_TRUE(timeout.Fetch());
    EXPECT_EQ(timeout.GetInteger(1), CDatabase::BusyTimeoutMs);
}

TEST_F(RecordsetTest, AWriterWaitsForAnotherConnectionsTransaction) {
    CDatabase holder;
    holder.Open(Connect());
    // BEGIN IMMEDIATE takes the write lock at once, before the insert.
    holder.ExecuteSQL("BEGIN IMMEDIATE");
    holder.ExecuteSQL("INSERT INTO [Values] ([Desc]) VALUES ('held')");
    // The thread captures holder by reference and is joined before holder goes out of scope.
    std::thread release([&holder] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        holder.ExecuteSQL("COMMIT");
    });
    KindsRecordset rs;
    rs.Open(CRecordset::dynaset);
    // The Add must wait out the 300 ms within the busy timeout instead of failing.
    EXPECT_NO_THROW(Add(rs, "waited", 1, 0, 0));
    release.join();
    rs.Requery();
    // Two rows: the committed held row and the waited one.
    EXPECT_EQ(rs.GetRecordCount(), 2);
}

TEST_F(RecordsetTest, FailuresAreDatabaseExceptions) {
    KindsRecordset rs;
    rs.m_strFilter = "[NoSuchColumn] = 1";
    try {
        rs.Open();
        FAIL() << "an unknown column was accepted";
    } catch (const CDBException& e) {
        // The message must name the offending column.
        EXPECT_NE(e.GetErrorMessage().find("NoSuchColumn"), std::string::npos) << e.GetErrorMessage();
    }
    // A failed Open leaves the recordset closed.
    EXPECT_FALSE(rs.IsOpen());
}

} // namespace
