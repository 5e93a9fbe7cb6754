#pragma once

#include "TransferDialogs.h"

#include <functional>
#include <string>
#include <vector>

class GasMonitorModel;

// Saves the monitor model's banks as the monitor's "Current banks" set (type 1, in place of the
// one it had). False, with a message, when the monitor is not identified or no set ID is free.
bool SaveCurrentBanks(const GasMonitorModel& model);

// Writes the model's banks under the monitor's "Current banks" set, leaving the set's row as it
// is, every bank row of the set that is damaged unless readFromMonitor tells that the model's
// bank was just read from the monitor, and every row that unknown tells the monitor's bank is not
// known for; a monitor without such a set gets one (SaveCurrentBanks). False, with a message, when
// the set could not be made.
using BankPredicate = std::function<bool(int filter, int bank)>;
bool StoreCurrentBanks(const GasMonitorModel& model, const BankPredicate& readFromMonitor = {},
                       const BankPredicate& unknown = {});

// The banks as the user reads them: "C2" for bank 2 of filter C, "W" for the water filter,
// separated by ", ".
std::string DescribeBanks(const std::vector<BankTransfer>& banks);
