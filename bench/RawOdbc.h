#pragma once

#include "OdbcHandle.h"

#include <cstdint>
#include <ctime>
#include <string>

// The baseline of the figures: the same driver, with the same connection options, used through
// the bare ODBC calls an application without a data layer would make.
class RawOdbc {
public:
    explicit RawOdbc(const std::string& dataSource);

    // Runs a statement of our own (no parameters).
    void Execute(const std::string& sql);
    // One [Meas] row by a statement prepared once, each in its own transaction (autocommit).
    void InsertMeas(std::int32_t number, std::time_t time);
    // The rows of the SELECT, read with every column bound, one row per fetch; returns the count.
    long FetchAll(const std::string& select);

private:
    OdbcHandle environment_;
    OdbcHandle connection_;
    OdbcHandle insert_;
    std::int32_t number_ = 0;
    char time_[32] = {};
    double values_[6] = {};
    SQLLEN indicators_[8] = {};
};
