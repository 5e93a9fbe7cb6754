#pragma once

#include "PropertyPage.h"
#include "PropertySheet.h"
#include "TransferDialogs.h"

#include <QColor>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class CalibrationSequenceSettings;
class GasMonitor;
class GasMonitorModel;
class QCheckBox;

// One page of the download sheet: for one kind of calibration value (zero point, humidity
// interference, or gas span with cross interference), the banks of each filter that receive it.
// Each installed filter's active bank and the water filter start ticked; the boxes of a filter
// without an optical filter are disabled.
class CODownloadPage : public PropertyPage {
public:
    enum Template { ZeroPointPage = 106, HumidityPage = 189, GasPage = 190 };
    enum Control { WaterBox = 1009, WaterLabel = 1060, SelectAll = 1210, UnselectAll = 1212 };

    CODownloadPage(int templateId, const GasMonitorModel& model, const CalibrationSequenceSettings& settings);

    // The control id of the box of gas filter 0-4 and bank 0-4, and of a filter's row label.
    static int CellId(int filter, int bank);
    static int RowLabelId(int filter);

    bool IsChecked(int filter, int bank) const;
    bool IsWaterChecked() const { return water_ != 0; }
    // The kind flags this page contributes.
    int Flags() const;

    // The background of a box: black for the active bank and the water box, red for a bank of an
    // installed filter that already holds a value of this page's kind, none otherwise.
    std::optional<QColor> CellColour(int filter, int bank) const;

    void OnSelectAll(bool check);

protected:
    void CreateControls() override;
    void DoDataExchange(DataExchange& dx) override;
    void OnInitDialog() override;

private:
    bool HoldsValue(int filter, int bank) const;

    const GasMonitorModel& model_;
    const CalibrationSequenceSettings& settings_;
    std::array<std::array<int, 5>, 5> checks_{};
    int water_ = 1;
};

// "Download": the three pages of kinds; OK downloads the working calibration values into each
// ticked bank, one bank at a time, reports the banks that failed (which keep their values) in one
// message, then writes the model's banks under the monitor's current set, making the set when the
// monitor has none. The values of a filter that were loaded from a damaged stored bank are not
// downloaded: that bank is named first.
// Apply is "Edit Values...", which runs the editor of the working values it is given.
class CODownloadSheet : public PropertySheet {
public:
    CODownloadSheet(GasMonitor& monitor, const CalibrationSequenceSettings& settings,
                    std::function<void()> editValues, QWidget* parent = nullptr);

    CODownloadPage& PageOfKind(int index) { return *pages_[static_cast<std::size_t>(index)]; }
    // The banks ticked, filter by filter and bank by bank, then the water filter, with the kinds
    // of every page they are ticked on.
    std::vector<BankTransfer> ChosenBanks() const;

protected:
    void OnInitDialog() override;
    void OnOK() override;
    void OnApply() override;

private:
    GasMonitor& monitor_;
    std::function<void()> editValues_;
    std::array<std::unique_ptr<CODownloadPage>, 3> pages_;
};

// Runs the sheet modally with "Edit Values..." opening the editor of the monitor's working
// calibration values; valuesChanged is called when the editor's OK changed them.
int RunDownloadSheet(GasMonitor& monitor, const CalibrationSequenceSettings& settings,
                     std::function<void()> valuesChanged, QWidget* parent = nullptr);
