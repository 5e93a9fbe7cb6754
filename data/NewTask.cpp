#include "NewTask.h"

#include "DbException.h"
#include "DiskRoom.h"
#include "KillPoint.h"
#include "MeasurementStore.h"
#include "SequenceSettings.h"
#include "SystemDatabase.h"
#include "TaskChange.h"
#include "TaskListChange.h"
#include "TaskOpening.h"

void StoreAsOneChange(const std::string& what, const std::function<void()>& writes) {
    TaskChange change(what);
    writes();
    if (!change.Commit()) {
        throw CDBException(change.FailureText());
    }
}

std::string CreateWholeTask(const std::string& description, const std::string& serial,
                            const std::function<void()>& complete, const std::function<void()>& close) {
    SystemDatabase& system = GetSystemDatabase();
    // One change of the task list from the choice of the name to the whole task: no other
    // program lists a task of the same name or description meanwhile, and the row is stored only
    // with the task whole. A program killed on the way leaves no row; what it left of the task's
    // files goes at the next start (RemoveUnlistedTaskFiles).
    TaskListChange change;
    const std::string name = system.ListNewTask(change, description, serial);
    KillPoint("task-listed");
    system.MakeTaskFiles(name);
    KillPoint("task-copied");
    const std::filesystem::path file =
        system.DatabaseFile(name, system.UsesCalibrationTasks() ? CaliTaskDataSource : MeasTaskDataSource);
    try {
        system.SetTaskName(name);
        // The new task is this program's to measure or upload into from the start.
        LockStoredTask(description, TaskUse::Measuring);
        complete();
        system.RequireWriteAheadLog();
        KillPoint("task-completed");
        change.Commit();
    } catch (const CException&) {
        // Whatever step the full disk stopped, the reason is the disk's; it is told before the
        // task's file goes and gives the room back.
        const bool diskFull = NoRoomForNewFiles(file.parent_path());
        close();
        system.TakeBackNewTask(name);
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
            sequence.SetTaskSerialNum(serial);
            StoreAsOneChange(NewTaskSerialChange, [&] { sequence.SaveSequence(); });
        },
        [&] {
            sequence.CloseTaskSequence();
            GetMeasurementStore().CloseRecordsets();
        });
}
