#include "CurrentBanksStore.h"

#include "BankRecordsets.h"
#include "GasMonitorModel.h"
#include "MonitorLinks.h"
#include "StoredBankCheck.h"

#include <algorithm>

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

bool StoreCurrentBanks(const GasMonitorModel& model, const BankPredicate& readFromMonitor,
                       const BankPredicate& unknown) {
    CORecBankSet sets;
    const std::int32_t id = sets.FindBankSet(BankSetCurrent, model.Setup().serialNumber.Str());
    if (id < 0) {
        return SaveCurrentBanks(model);
    }
    sets.SetBankSetSetup(model.GetSetup());
    // A damaged row stays as it is stored: the model's bank may hold what was made up from it when
    // the set was loaded, and written over with that the row would pass for sound. The next
    // download that uses it names it. A bank just read from the monitor holds the monitor's values.
    const std::vector<StoredBankCheck::Bank> damaged = StoredBankCheck::DamagedBanksOfSet(id);
    sets.StoreBanks(id, [&damaged, &readFromMonitor, &unknown](int filter, int bank) {
        if (unknown && unknown(filter, bank)) {
            return true;
        }
        const bool read = readFromMonitor && readFromMonitor(filter, bank);
        return !read && std::find(damaged.begin(), damaged.end(), StoredBankCheck::Bank{filter, bank}) !=
                            damaged.end();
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
