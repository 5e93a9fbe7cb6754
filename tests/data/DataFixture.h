#pragma once

#include "MessageSink.h"
#include "SystemDatabase.h"
#include "TempOdbcFolder.h"
#include "TextTable.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Records the messages shown and answers each with a set answer.
class RecordingSink : public MessageSink {
public:
    MessageAnswer Show(const MessageRequest& request) override {
        shown.push_back(request);
        return answer;
    }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const auto& request : shown) {
            ids.push_back(request.stringId);
        }
        return ids;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& request : shown) {
            texts.push_back(request.text);
        }
        return texts;
    }

    std::vector<MessageRequest> shown;
    MessageAnswer answer = MessageAnswer::Ok;
};

// A program folder in a temporary folder with a copy of the built prototypes and empty system
// database, the data sources there, a recording message sink and the texts the data code shows.
class DataFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TempOdbcFolder::MakeProgramFolder(Base());
        system().SetBaseDirectory(Base());
        system().SetTaskName({});
        system().SetTaskOpen(false);
        SetMessageSink(sink);
        SetStringTable(std::make_shared<MapStringTable>(std::map<int, std::string>{
            {136, "Unable to open system database"},
            {138, "Unable to create document"},
            {144, "Unable to create datasource"},
            {148, "Database error"},
            {151, "Unable to copy file"},
            {165, "Measurement task stopped"},
            {166, "Measurement task started"},
            {222, "TarnPC Software Manual.pdf"},
            {223, "Unable to open manual"},
        }));
    }

    void TearDown() override {
        system().CloseSystemDatabase();
        system().SetTaskName({});
        SetMessageSink(nullptr);
        SetStringTable(nullptr);
    }

    static SystemDatabase& system() { return GetSystemDatabase(); }
    std::filesystem::path Base() const { return folder.Path() / "program"; }

    // The units the tasks store: gases and humidity in ppm, kPa, metres and °C.
    static void UseStoredUnits() {
        system().SetGasConcUnit(GasUnit::Ppm);
        system().SetHumidityUnit(GasUnit::Ppm);
        system().SetPressureUnit(PressureUnit::KiloPascal);
        system().SetLengthUnit(LengthUnit::Metre);
        system().SetTemperatureUnit(TemperatureUnit::Celsius);
    }

    // Makes a measurement task from the prototype and makes it the current task.
    void MakeTask(const std::string& name) {
        std::filesystem::copy_file(Base() / "prototyp/meas.db", Base() / "data" / (name + ".db"));
        system().CreateDataSource(name, MeasTaskDataSource);
        system().SetTaskName(name);
    }

    TempOdbcFolder folder;
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
};
