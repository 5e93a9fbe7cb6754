#pragma once

#include "MonitorLink.h"
#include "TempOdbcFolder.h"

#include <ctime>
#include <filesystem>
#include <string>

// A program folder in a temporary folder (with its own data sources) holding measurement tasks of
// many rows, and a monitor link that reports measured data, as the windows see it while a
// sequence runs.
class BenchTask {
public:
    // Measurement n is taken at FirstTime + n × Spacing seconds (a winter's start, so a long
    // task crosses a clock change).
    static constexpr std::time_t FirstTime = 1767222000; // 2026-01-01 00:00 in central Europe
    static constexpr std::time_t Spacing = 10;

    BenchTask();
    ~BenchTask();
    BenchTask(const BenchTask&) = delete;
    BenchTask& operator=(const BenchTask&) = delete;

    // Makes the task with the rows 1..rows in one transaction, a sequence start event at the first
    // row (the sequence was never stopped) and a user event every 1000 rows.
    void Make(const std::string& name, long rows);
    // Makes the task current, as opening it does.
    void Select(const std::string& name);

    // Sets up the data code on the program folder of another process (a measuring child).
    static void UseProgramFolder(const std::filesystem::path& base);
    const std::filesystem::path& Base() const { return base_; }

private:
    class MeasuringLink : public MonitorLink {
    public:
        bool IsMeasuring() const override { return true; }
        bool HasReceivedData() const override { return true; }
        void SetMonitorBeep(bool) override {}
        void SetRelay1(bool) override {}
        void SetRelay2(bool) override {}
    };

    TempOdbcFolder folder_;
    std::filesystem::path base_;
    MeasuringLink link_;
};
