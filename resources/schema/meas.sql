-- The measurement task database (the prototype that new measurement tasks are copied from).

CREATE TABLE [Sequence] (
    [NumCount] INTEGER,
    [Name] VARCHAR(255),
    [StartTime] TIMESTAMP,
    [StopTime] TIMESTAMP,
    [StartNum] INTEGER,
    [StopNum] INTEGER,
    [ModeMask] TINYINT,
    [SampleInterval] TINYINT,
    [AirPres] REAL,
    [RollingAvg] INTEGER,
    [TubeLength] REAL,
    [ChamberTime] TINYINT,
    [TubeTime] TINYINT,
    [ActiveFilter] TINYINT,
    [LockedFilter] TINYINT,
    [ActiveBank1] TINYINT,
    [ActiveBank2] TINYINT,
    [ActiveBank3] TINYINT,
    [ActiveBank4] TINYINT,
    [ActiveBank5] TINYINT,
    [MeasTimeMode] TINYINT,
    [MeasTime1] TINYINT,
    [MeasTime2] TINYINT,
    [MeasTime3] TINYINT,
    [MeasTime4] TINYINT,
    [MeasTime5] TINYINT,
    [MeasTime6] TINYINT,
    [Compensation] TINYINT,
    [Reserved] INTEGER
);

CREATE TABLE [Meas] (
    [MeasTime] TIMESTAMP,
    [MeasNo] INTEGER,
    [FilterValues1] REAL,
    [FilterValues2] REAL,
    [FilterValues3] REAL,
    [FilterValues4] REAL,
    [FilterValues5] REAL,
    [FilterValues6] REAL
);
CREATE INDEX [MeasTimeIndex] ON [Meas] ([MeasTime]);
CREATE INDEX [MeasNoIndex] ON [Meas] ([MeasNo]);

-- Sequence 1 with the default sampling settings of new tasks: sampling every minute,
-- 10 minutes display averaging, 101.3 kPa, no tube, 2 s chamber and 3 s tube flushing,
-- bank 1 of every filter, no filter chosen yet.
INSERT INTO [Sequence] VALUES (1, 'Sequence 1', NULL, NULL, 0, 0, 0, 1, 101.3, 10, 0.0, 2, 3, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
