#pragma once

#include "CDatabase.h"
#include "DataSourceInstaller.h"
#include "TempOdbcFolder.h"

#include <gtest/gtest.h>

// A data source "VALDOR:TEST" on an empty database file in a temporary folder.
class OdbcFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TempOdbcFolder::MakeEmptyDatabase(DatabaseFile());
        installer.AddOrUpdate("VALDOR:TEST", "Test database", DatabaseFile().string());
    }

    std::filesystem::path DatabaseFile() const { return folder.Path() / "TEST.db"; }
    static std::string Connect() { return "ODBC;DSN=VALDOR:TEST"; }

    TempOdbcFolder folder;
    DataSourceInstaller installer;
};
