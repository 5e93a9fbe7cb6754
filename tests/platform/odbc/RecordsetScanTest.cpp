#include "CRecordset.h"
#include "DbTime.h"
#include "OdbcFixture.h"

#include <vector>

namespace {

// A table without text columns (read in blocks) and one with a text column (read row by row).
class NumberRecordset : public CRecordset {
public:
    NumberRecordset(bool withText) : withText_(withText) {}
    std::string GetDefaultConnect() const override { return "ODBC;DSN=VALDOR:TEST"; }
    std::string GetDefaultSQL() const override { return withText_ ? "[Notes]" : "[Numbers]"; }
    void DoFieldExchange(CFieldExchange& fx) override {
        if (withText_) {
            fx.Text("Note", note);
        }
        fx.Long("N", n);
        fx.Date("At", at);
        fx.Single("X", x);
    }

    std::string note;
    std::int32_t n = 0;
    std::time_t at = 0;
    float x = 0;

private:
    bool withText_;
};

constexpr int RowCount = 200;
constexpr std::time_t Start = 1711843200; // 2024-03-31, a day with a clock change

class RecordsetScanTest : public OdbcFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        OdbcFixture::SetUp();
        other.Open(Connect());
        other.ExecuteSQL("CREATE TABLE [Numbers] ([N] INTEGER, [At] TIMESTAMP, [X] REAL)");
        other.ExecuteSQL("CREATE TABLE [Notes] ([Note] VARCHAR(255), [N] INTEGER, [At] TIMESTAMP, [X] REAL)");
        TransactionScope scope(other);
        for (int n = 1; n <= RowCount; ++n) {
            const std::vector<DbValue> values = {DbValue::Text("note " + std::to_string(n)), DbValue::Long(n),
                                                 DbValue::Date(TimeOf(n)), DbValue::Single(n * 0.5f)};
            other.ExecuteSQL("INSERT INTO [Notes] VALUES (?, ?, ?, ?)", values);
            other.ExecuteSQL("INSERT INTO [Numbers] VALUES (?, ?, ?)", {values.begin() + 1, values.end()});
        }
        scope.Commit();
    }

    static std::time_t TimeOf(int n) { return Start + n * 97; }

    void ExpectRow(const NumberRecordset& rs, int n) {
        EXPECT_EQ(rs.n, n);
        EXPECT_EQ(rs.at, TimeOf(n)) << n;
        EXPECT_EQ(rs.x, n * 0.5f);
        if (GetParam()) {
            EXPECT_EQ(rs.note, "note " + std::to_string(n));
        }
    }

    CDatabase other;
};

TEST_P(RecordsetScanTest, AScanReadsEveryRowOnce) {
    NumberRecordset rs(GetParam());
    rs.m_strSort = "[At]";
    rs.Open();
    int n = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        ExpectRow(rs, ++n);
    }
    EXPECT_EQ(n, RowCount);
    EXPECT_FALSE(rs.IsBOF());
    rs.MoveFirst();
    ExpectRow(rs, 1);
}

// Writes of the scanning recordset between reads, while another connection writes too: the scan
// goes on from the row after the current one, and every write lands.
TEST_P(RecordsetScanTest, WritesDuringAScanKeepItGoing) {
    NumberRecordset rs(GetParam());
    rs.Open(CRecordset::dynaset);
    std::vector<int> visited;
    while (!rs.IsEOF()) {
        const int n = rs.n;
        visited.push_back(n);
        other.ExecuteSQL("UPDATE [Numbers] SET [X] = [X] WHERE [N] = ?", {DbValue::Long(n)});
        if (n % 3 == 0) {
            rs.Delete(); // moves on to the next row
            continue;
        }
        if (n % 3 == 1) {
            rs.Edit();
            rs.x = -1;
            rs.Update();
        }
        rs.MoveNext();
    }
    ASSERT_EQ(visited.size(), static_cast<std::size_t>(RowCount));
    for (int n = 1; n <= RowCount; ++n) {
        EXPECT_EQ(visited[n - 1], n);
    }
    rs.Requery();
    int rows = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++rows) {
        EXPECT_NE(rs.n % 3, 0);
        EXPECT_EQ(rs.x == -1, rs.n % 3 == 1) << rs.n;
    }
    EXPECT_EQ(rows, RowCount - RowCount / 3);
}

// Moving back, to the last row or asking the count reads the result once; the recordset then
// moves freely from the row that was current, and sees its own new rows at once.
TEST_P(RecordsetScanTest, MovingBackReadsTheWholeResultFromTheCurrentRow) {
    NumberRecordset rs(GetParam());
    rs.Open(CRecordset::dynaset);
    for (int n = 1; n < 70; ++n) {
        rs.MoveNext();
    }
    ExpectRow(rs, 70);
    rs.MovePrev();
    ExpectRow(rs, 69);
    EXPECT_EQ(rs.GetRecordCount(), RowCount);
    ExpectRow(rs, 69);
    rs.MoveLast();
    ExpectRow(rs, RowCount);
    rs.MoveNext();
    ASSERT_TRUE(rs.IsEOF());
    rs.AddNew();
    rs.n = RowCount + 1;
    rs.Update();
    EXPECT_EQ(rs.GetRecordCount(), RowCount + 1);
    rs.MovePrev();
    EXPECT_EQ(rs.n, RowCount + 1);
    rs.MoveFirst();
    ExpectRow(rs, 1);
    rs.MovePrev();
    EXPECT_TRUE(rs.IsBOF());
}

INSTANTIATE_TEST_SUITE_P(Columns, RecordsetScanTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WithText" : "NumbersOnly"; });

} // namespace
