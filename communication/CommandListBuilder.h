#pragma once

#include "CommandTargets.h"

#include <functional>
#include <memory>

class BoundCommand;
class CommandList;
class MeasRecord;
class SequenceTransactionBase;

// Fills a transaction's command list with the bound commands of one job. The values sent are
// taken from the model when the list is built; the replies are written into the model when
// the commands run. Every job but the sequence's sample and clearing steps ends with the
// message check, which reads a pending monitor message into the model's message text.
class CommandListBuilder {
public:
    CommandListBuilder(const CommandTargets& targets, CommandList& list) : targets_(targets), list_(list) {}

    void AddReadIdentification();
    void AddCheckMessage();
    void AddReadUaNumbers();
    void AddReadMonitorValues();
    // Filter 0-4 with bank 0-4, or the water filter 5 (any bank).
    void AddReadBank(int filter, int bank);
    void AddReadAllBanks();
    void AddAirPressure(float value);
    void AddMonitorAlarm(bool on);
    void AddRelay(int relay, bool on);
    // No command: the alarm limits of the five gas channels become the no-value marker.
    void ClearAlarmLimits();
    void AddDownloadSettings();
    void AddSequenceStart();
    void AddSequenceStop();
    // Fixes the transaction's reference time and adds one sampling pass.
    void AddSample(SequenceTransactionBase& transaction);

    // The pieces of the jobs, for the jobs of the other programs.
    void Add(std::unique_ptr<BoundCommand> command);
    void AddMessageCheck();
    void AddClearRunnerList();
    // Before the start: the samples the monitor holds ready are read with readSample and dropped
    // (SampleQueryHelper::DiscardReadySamples).
    void AddDiscardReadySamples(std::function<void(MeasRecord&)> readSample);
    const CommandTargets& Targets() const { return targets_; }

private:
    CommandTargets targets_;
    CommandList& list_; // the transaction's own list
};
