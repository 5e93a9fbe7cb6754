#include "CRecordset.h"
#include "DbException.h"
#include "OdbcFixture.h"
#include "OpenDescriptors.h"

#include <memory>
#include <stdexcept>

namespace {

class ItemRecordset : public CRecordset {
public:
    using CRecordset::CRecordset;
    std::string GetDefaultConnect() const override { return "ODBC;DSN=VALDOR:TEST"; }
    std::string GetDefaultSQL() const override { return "[Items]"; }
    void DoFieldExchange(CFieldExchange& fx) override {
        fx.Text("Name", name);
        fx.Long("Number", number);
    }

    std::string name;
    std::int32_t number = 0;
};

class TransactionTest : public OdbcFixture {
protected:
    void SetUp() override {
        OdbcFixture::SetUp();
        shared = std::make_shared<CDatabase>();
        shared->Open(Connect());
        shared->ExecuteSQL("CREATE TABLE [Items] ([Name] VARCHAR(255), [Number] INTEGER)");
    }

    static void Add(ItemRecordset& rs, const std::string& name) {
        rs.AddNew();
        rs.name = name;
        rs.Update();
    }

    // The names in the table as a recordset with a private connection reads them.
    static std::vector<std::string> CommittedNames() {
        ItemRecordset reader;
        reader.Open();
        return ReadNames(reader);
    }

    static std::vector<std::string> ReadNames(ItemRecordset& rs) {
        rs.Requery();
        std::vector<std::string> names;
        for (; !rs.IsEOF(); rs.MoveNext()) {
            names.push_back(rs.name);
        }
        return names;
    }

    std::shared_ptr<CDatabase> shared;
};

using Names = std::vector<std::string>;

TEST_F(TransactionTest, RecordsetsOnOneConnectionShareItsTransaction) {
    ItemRecordset writer(shared);
    ItemRecordset reader;
    reader.SetDatabase(shared);
    writer.Open(CRecordset::dynaset);
    reader.Open(CRecordset::dynaset);
    EXPECT_TRUE(reader.SharesDatabase());

    shared->BeginTrans();
    Add(writer, "pending");
    EXPECT_EQ(ReadNames(reader), Names{"pending"}); // the same transaction sees its own writes
    EXPECT_EQ(CommittedNames(), Names{});           // another connection does not
    reader.Requery();
    reader.Edit();
    reader.number = 7;
    reader.Update();
    shared->Rollback();
    EXPECT_EQ(ReadNames(writer), Names{});

    shared->BeginTrans();
    Add(writer, "kept");
    Add(reader, "also kept");
    shared->CommitTrans();
    EXPECT_EQ(CommittedNames(), (Names{"kept", "also kept"}));

    // Closing a recordset leaves a shared connection open for the others.
    writer.Close();
    EXPECT_TRUE(shared->IsOpen());
    EXPECT_EQ(ReadNames(reader), (Names{"kept", "also kept"}));
    EXPECT_THROW(reader.SetDatabase(nullptr), CDBException);
}

TEST_F(TransactionTest, AScopeRollsBackUnlessCommitted) {
    ItemRecordset rs(shared);
    rs.Open(CRecordset::dynaset);
    try {
        TransactionScope scope(*shared);
        Add(rs, "lost");
        throw std::runtime_error("a failure half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(shared->InTransaction());
    EXPECT_EQ(CommittedNames(), Names{});

    {
        TransactionScope outer(*shared);
        Add(rs, "outer");
        {
            TransactionScope inner(*shared);
            Add(rs, "inner, undone");
        }
        {
            TransactionScope inner(*shared);
            Add(rs, "inner, kept");
            inner.Commit();
        }
        EXPECT_EQ(shared->TransactionDepth(), 1);
        EXPECT_EQ(CommittedNames(), Names{});
        outer.Commit();
        EXPECT_THROW(outer.Commit(), CDBException);
    }
    EXPECT_EQ(CommittedNames(), (Names{"outer", "inner, kept"}));
    EXPECT_THROW(shared->CommitTrans(), CDBException);
    EXPECT_THROW(shared->Rollback(), CDBException);
}

// A connection closed and opened again under a recordset that was reading: the recordset reads
// afresh on the new connection.
TEST_F(TransactionTest, ARecordsetReadsOnAfterItsSharedConnectionWasOpenedAgain) {
    ItemRecordset rs(shared);
    rs.Open(CRecordset::dynaset);
    for (const char* name : {"a", "b", "c"}) {
        Add(rs, name);
    }
    rs.Requery();
    rs.MoveNext();
    shared->Close();
    shared->Open(Connect());
    ItemRecordset other(shared);
    other.Open();
    EXPECT_EQ(ReadNames(rs), (Names{"a", "b", "c"}));
    EXPECT_EQ(ReadNames(other), (Names{"a", "b", "c"}));
}

// A connection closed while a recordset on it is still reading a result lets go of the database
// file: no descriptor of the file, its write-ahead log or its shared memory stays open, and the log
// is written into the file and removed.
TEST_F(TransactionTest, ClosingAConnectionWhileARecordsetReadsClosesTheFile) {
    ItemRecordset rs(shared);
    rs.Open(CRecordset::dynaset);
    for (int i = 0; i < 100; ++i) {
        Add(rs, "row " + std::to_string(i));
    }
    rs.Requery();
    rs.MoveNext();
    ASSERT_GT(OpenDescriptorsOf(DatabaseFile()), 0);

    shared->Close();
    EXPECT_EQ(OpenDescriptorsOf(DatabaseFile()), 0);
    EXPECT_FALSE(std::filesystem::exists(DatabaseFile().string() + "-wal"));
    EXPECT_FALSE(std::filesystem::exists(DatabaseFile().string() + "-shm"));
    EXPECT_EQ(CommittedNames().size(), 100u);
}

} // namespace

namespace {

// A result half read keeps its connection on an older state of the file. Once another connection
// has written, SQLite refuses that connection every write for good; the readers must have
// stopped before it writes, and then read on where they were.
TEST_F(TransactionTest, AResultHalfReadDoesNotBlockItsConnectionsWritesAfterAnotherConnectionWrote) {
    for (const bool inTransaction : {true, false}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "outside a transaction");
        shared->ExecuteSQL("DELETE FROM [Items]");
        ItemRecordset writer(shared);
        writer.Open(CRecordset::dynaset);
        for (const char* name : {"a", "b", "c"}) {
            Add(writer, name);
        }
        ItemRecordset reader(shared);
        reader.m_strSort = "[Name]";
        reader.Open(CRecordset::dynaset);
        ASSERT_EQ(reader.name, "a"); // the rest of the result is still to be read

        ItemRecordset other;
        other.Open(CRecordset::dynaset);
        Add(other, "d");
        other.Close();

        if (inTransaction) {
            TransactionScope change(*shared);
            Add(writer, "e");
            change.Commit();
        } else {
            Add(writer, "e");
        }
        std::vector<std::string> names{reader.name};
        for (reader.MoveNext(); !reader.IsEOF(); reader.MoveNext()) {
            names.push_back(reader.name);
        }
        EXPECT_EQ(names, (Names{"a", "b", "c", "d", "e"}));
        EXPECT_EQ(CommittedNames(), (Names{"a", "b", "c", "d", "e"}));
    }
}

} // namespace
