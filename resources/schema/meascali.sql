-- The calibration task database (the prototype that new calibration tasks are copied from).

CREATE TABLE [Sequence] (
    [NumCount] INTEGER,
    [Name] VARCHAR(255),
    [StartTime] TIMESTAMP,
    [StopTime] TIMESTAMP,
    [StartNum] INTEGER,
    [StopNum] INTEGER,
    [CaliMode] TINYINT,
    [CalcSpan] SMALLINT,
    [HumiSpan] REAL,
    [SpanFilter] SMALLINT,
    [ConcSpanHigh] REAL,
    [ConcSpanLow] REAL,
    [CaliCross] TINYINT,
    [CaliTwoPoint] TINYINT,
    [CaliHighConc] TINYINT,
    [ActiveBank1] TINYINT,
    [ActiveBank2] TINYINT,
    [ActiveBank3] TINYINT,
    [ActiveBank4] TINYINT,
    [ActiveBank5] TINYINT,
    [AirPres] REAL,
    [FlushMode] TINYINT,
    [TubeLength] REAL,
    [ChamberTime] TINYINT,
    [TubeTime] TINYINT,
    [MeasTimeMode] TINYINT,
    [MeasTime1] TINYINT,
    [MeasTime2] TINYINT,
    [MeasTime3] TINYINT,
    [MeasTime4] TINYINT,
    [MeasTime5] TINYINT,
    [MeasTime6] TINYINT,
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
    [FilterValues6] REAL,
    [Temperature] REAL
);
CREATE INDEX [MeasTimeIndex] ON [Meas] ([MeasTime]);
CREATE INDEX [MeasNoIndex] ON [Meas] ([MeasNo]);

-- Sequence 1 of a new calibration task: zero-point calibration with the water-vapour span
-- calculated, span filter A, bank 1 of every filter, 101.3 kPa, no tube, no fixed flushing, the
-- shortest flushing times the settings accept (chamber 2 s, tube 3 s).
INSERT INTO [Sequence] VALUES (1, 'Sequence 1', NULL, NULL, 0, 0, 0, 1, 0.0, 0, 0.0, 0.0, 0, 0, 0,
    0, 0, 0, 0, 0, 101.3, 0, 0.0, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0);
