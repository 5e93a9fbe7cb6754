#pragma once

#include <string>

class GasMonitor;

// The filter configuration of a monitor as its last filter-information upload stored it: read
// into the monitor model once per serial number.
class FilterConfiguration {
public:
    static constexpr int NotLoadedTextId = 211;

    // Loads the stored configuration of the serial number into the model; the serial number of
    // the last successful load returns true at once. Without a stored configuration: message 211
    // "Unable to load configuration from the last filter info upload" and false.
    bool LoadFilterConfiguration(GasMonitor& monitor, const std::string& serial);
    // Whether the model holds the stored configuration of the serial number.
    bool IsLoaded(const std::string& serial) const { return !loaded_.empty() && serial == loaded_; }

private:
    std::string loaded_;
};
