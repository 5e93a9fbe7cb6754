/*
 * Checks that the built prototype databases agree with the schema SQL files. Each parameter case
 * copies one prototype into the temporary folder, registers it under the data source VALDOR:PROTO,
 * and compares the catalog's table list and each table's column names and kinds with what
 * ReadSchema parses from that case's schema files. A second test runs EXPLAIN QUERY PLAN over the
 * range queries on both task prototypes. A last test pins how declared type names map back to
 * field kinds.
 */
#include "OdbcCatalog.h"
#include "OdbcFixture.h"
#include "OdbcStatement.h"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

namespace {

using Schema = std::map<std::string, std::vector<std::pair<std::string, std::string>>>;

// Tables and declared column types as the schema files write them.
Schema ReadSchema(const std::vector<std::string>& files) {
    // The schema files are found under resources/schema of the folder named by TARN_SOURCE_DIR.
    const std::filesystem::path folder =
        std::filesystem::path(std::getenv("TARN_SOURCE_DIR")) / "resources/schema";
    // The body is everything up to the first ");" and holds no semicolon; "CREATE TABLE [Meas]
    // ([MeasNo] integer, [MeasTime] TIMESTAMP);" gives Meas and "[MeasNo] integer, [MeasTime]
    // TIMESTAMP".
    const std::regex table(R"(CREATE TABLE \[(\w+)\] \(([^;]*)\);)");
    // Only the first word of a type is taken, so "VARCHAR(255)" is read as "VARCHAR"; the body
    // above gives (MeasNo, integer) and then (MeasTime, TIMESTAMP).
    const std::regex column(R"(\[(\w+)\] (\w+))");
    Schema schema;
    for (const auto& file : files) {
        std::ifstream in(folder / file);
        std::stringstream text;
        text << in.rdbuf();
        const std::string sql = text.str();
        for (std::sregex_iterator t(sql.begin(), sql.end(), table), end; t != end; ++t) {
            // A table named in two files collects the columns of both, in file order.
            auto& columns = schema[(*t)[1]];
            const std::string body = (*t)[2];
            for (std::sregex_iterator c(body.begin(), body.end(), column); c != end; ++c) {
                columns.emplace_back((*c)[1], (*c)[2]);
            }
        }
    }
    return schema;
}

struct Prototype {
    const char* file;
    std::vector<std::string> schemaFiles;
};

class CatalogTest : public OdbcFixture, public ::testing::WithParamInterface<Prototype> {};

TEST_P(CatalogTest, ReportsEveryTableWithTheSchemaKinds) {
    const auto copy = folder.Path() / "PROTO.db";
    // The prototype is copied so that opening it leaves the built file as it was.
    std::filesystem::copy_file(TempOdbcFolder::BuiltProgramFolder() / GetParam().file, copy);
    installer.AddOrUpdate("VALDOR:PROTO", "Prototype", copy.string());
    CDatabase database;
    database.Open("ODBC;DSN=VALDOR:PROTO");

    const Schema schema = ReadSchema(GetParam().schemaFiles);
    std::vector<std::string> expectedTables;
    // The map yields names sorted, so the catalog must list exactly these tables in that order.
    for (const auto& [name, columns] : schema) {
        expectedTables.push_back(name);
    }
    ASSERT_FALSE(expectedTables.empty());
    EXPECT_EQ(CatalogTables(database), expectedTables);

    for (const auto& [table, expected] : schema) {
        const auto columns = CatalogColumns(database, table);
        // Columns are compared by position: the catalog must report them in declaration order.
        ASSERT_EQ(columns.size(), expected.size()) << table;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(columns[i].name, expected[i].first) << table;
            ASSERT_TRUE(columns[i].kind.has_value()) << table << "." << columns[i].name;
            EXPECT_EQ(columns[i].kind, FieldKindOfTypeName(expected[i].second))
                << table << "." << columns[i].name;
        }
    }
}

// Both task prototypes are checked against their own schema plus the tables of task-common.sql.
INSTANTIATE_TEST_SUITE_P(Prototypes, CatalogTest,
                         ::testing::Values(Prototype{"prototyp/meas.db", {"meas.sql", "task-common.sql"}},
                                           Prototype{"prototyp/meascali.db",
                                                     {"meascali.sql", "task-common.sql"}},
                                           Prototype{"data/SYSTEM.db", {"system.sql"}}));

// The queries by which long tasks are read and positioned go through an index in both task
// prototypes: no scan of the whole table and no sort of its rows.
TEST_F(OdbcFixture, TaskPrototypesServeTheRangeQueriesFromIndexes) {
    const char* const queries[] = {
        "SELECT rowid, * FROM [Meas] WHERE [MeasNo] >= 5 ORDER BY [MeasNo], rowid",
        "SELECT rowid, * FROM [Meas] WHERE [MeasNo] = (SELECT MAX([MeasNo]) FROM [Meas]) ORDER BY [MeasNo], "
        "rowid",
        "SELECT rowid, * FROM [Meas] WHERE [MeasTime] >= {ts '2024-05-01 10:00:00'} AND [MeasTime] <= "
        "{ts '2024-05-01 11:00:00'} ORDER BY [MeasTime], rowid",
        "SELECT rowid, * FROM [Event] WHERE [EventTime] >= {ts '2024-05-01 10:00:00'} AND [EventTime] <= "
        "{ts '2024-05-01 11:00:00'} ORDER BY [EventTime], rowid",
        "SELECT rowid, * FROM [Meas] ORDER BY [MeasTime], rowid",
    };
    for (const char* prototype : {"meas.db", "meascali.db"}) {
        const auto copy = folder.Path() / prototype;
        std::filesystem::copy_file(TempOdbcFolder::BuiltProgramFolder() / "prototyp" / prototype, copy);
        // The one data source name is pointed at each copy in turn before it is opened.
        installer.AddOrUpdate("VALDOR:PROTO", "Prototype", copy.string());
        CDatabase database;
        database.Open("ODBC;DSN=VALDOR:PROTO");
        for (const char* query : queries) {
            OdbcStatement plan(database.Handle());
            plan.Execute(std::string("EXPLAIN QUERY PLAN ") + query);
            std::string steps;
            while (plan.Fetch()) {
                // The fourth column of SQLite's plan rows is the step's text; a temporary B-tree
                // there means a sort, "USING" means an index or key lookup.
                steps += plan.GetText(4) + "; ";
            }
            EXPECT_EQ(steps.find("TEMP B-TREE"), std::string::npos) << prototype << ": " << query << "\n"
                                                                    << steps;
            EXPECT_NE(steps.find("USING"), std::string::npos) << prototype << ": " << query << "\n" << steps;
        }
    }
}

TEST(FieldKindOfTypeName, MapsTheDeclaredTypesBackToTheSixKinds) {
    EXPECT_EQ(FieldKindOfTypeName("VARCHAR(255)"), FieldKind::Text);
    EXPECT_EQ(FieldKindOfTypeName("integer"), FieldKind::Long);
    EXPECT_EQ(FieldKindOfTypeName("SMALLINT"), FieldKind::Integer);
    EXPECT_EQ(FieldKindOfTypeName("TINYINT"), FieldKind::Byte);
    EXPECT_EQ(FieldKindOfTypeName("REAL"), FieldKind::Single);
    EXPECT_EQ(FieldKindOfTypeName("TIMESTAMP"), FieldKind::Date);
    // A type name with no kind gives nullopt, which the catalog test counts as a failure for any
    // column.
    EXPECT_EQ(FieldKindOfTypeName("TEXT"), std::nullopt);
}

} // namespace
