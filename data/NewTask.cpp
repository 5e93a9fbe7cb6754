#include "NewTask.h"

#include "DbException.h"
#include "DiskRoom.h"
#include "MeasurementStore.h"
#include "SequenceSettings.h"
#include "SystemDatabase.h"
#include "TaskChange.h"
#include "TaskOpening.h"

namespace {

// Gives the new task's sequence the monitor's serial number; throws what failed.
void SaveTaskSerial(SequenceSettings& sequence, const std::string& serial) {
    TaskChange change("storing the gas monitor's serial number in the new task");
    sequence.SetTaskSerialNum(serial);
    sequence.SaveSequence();
    if (!change.Commit()) {
        throw CDBException(change.FailureText());
    }
}

} // namespace

std::string CreateWholeTask(const std::string& description, const std::string& serial,
                            const std::function<void()>& complete, const std::function<void()>& close) {
    SystemDatabase& system = GetSystemDatabase();
    const std::string name = system.CreateTaskDatabase(description, serial);
    // The new task is this program's to measure or upload into from the start. Should another
    // program have opened it already, the task is theirs and stays.
    LockStoredTask(description, TaskUse::Measuring);
    try {
        complete();
    } catch (const CException&) {
        // Whatever step the full disk stopped, the reason is the disk's; it is told before the
        // task's file goes and gives the room back.
        const std::filesystem::path file = system.DatabaseFile(
            name, system.UsesCalibrationTasks() ? CaliTaskDataSource : MeasTaskDataSource);
        const bool diskFull = NoRoomForNewFiles(file.parent_path());
        close();
        system.DiscardCreatedTask(name);
        if (diskFull) {
            throw CDBException(DiskFullText(file));
        }
        throw;
    }
    return name;
}

std::string CreateMeasurementTask(SequenceSettings& sequence, const std::string& description,
                                  const std::string& serial) {
    return CreateWholeTask(
        description, serial,
        [&] {
            sequence.OpenTaskSequence();
            SaveTaskSerial(sequence, serial);
        },
        [&] {
            sequence.CloseTaskSequence();
            GetMeasurementStore().CloseRecordsets();
        });
}
