#include "CurrentBanksStore.h"

#include "BankRecordsets.h"
#include "GasMonitorModel.h"
#include "MonitorLinks.h"

namespace {

// The model as the bank sets see it.
class ModelFilterInfo final : public MonitorFilterInfo {
public:
    explicit ModelFilterInfo(const GasMonitorModel& model) : model_(model) {}
    bool HasMonitorIdentity() const override { return !model_.Setup().serialNumber.View().empty(); }
    bool RetrieveFilterInfo() override { return false; }
    MonitorSetup GetSetup() const override { return model_.GetSetup(); }

private:
    const GasMonitorModel& model_;
};

} // namespace

bool SaveCurrentBanks(const GasMonitorModel& model) {
    const ModelFilterInfo info(model);
    CORecBankSet sets;
    sets.SetBankSetSetup(model.GetSetup());
    const std::string description = "Current banks (Serial: " + model.Setup().serialNumber.Str() + ")";
    return sets.SaveUploadedBanks(BankSetCurrent, description, 0, 0, info);
}

bool StoreCurrentBanks(const GasMonitorModel& model) {
    CORecBankSet sets;
    const std::int32_t id = sets.FindBankSet(BankSetCurrent, model.Setup().serialNumber.Str());
    if (id < 0) {
        return SaveCurrentBanks(model);
    }
    sets.SetBankSetSetup(model.GetSetup());
    // A damaged row the working values were loaded from stays as it is: written over with what was
    // read from it, it would pass for sound.
    const auto& damaged = model.GetCalibrationValues().damagedSource;
    sets.StoreBanks(id, [&damaged](int filter, int bank) {
        return damaged.at(static_cast<std::size_t>(filter)) == bank;
    });
    return true;
}

std::string DescribeBanks(const std::vector<BankTransfer>& banks) {
    std::string text;
    for (const BankTransfer& transfer : banks) {
        if (!text.empty()) {
            text += ", ";
        }
        if (transfer.filter == WaterFilterIndex) {
            text += 'W';
        } else {
            text += static_cast<char>('A' + transfer.filter);
            text += std::to_string(transfer.bank + 1);
        }
    }
    return text;
}
