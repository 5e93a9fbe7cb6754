#pragma once

class CommandRunner;
class GasMonitorModel;
class MonitorProtocol;
class SampleQueryHelper;

// What the bound commands of a monitor model act on: its protocol, its fields (the replies
// land there), its sample-query helper and its command runner.
struct CommandTargets {
    MonitorProtocol& protocol;
    GasMonitorModel& model;
    SampleQueryHelper& sampleQuery;
    CommandRunner& runner;
};
