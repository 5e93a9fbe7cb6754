-- Tables that the measurement and the calibration task databases share.

CREATE TABLE [Global] (
    [SerialNum] VARCHAR(255),
    [UANum1] VARCHAR(255),
    [UANum2] VARCHAR(255),
    [UANum3] VARCHAR(255),
    [UANum4] VARCHAR(255),
    [UANum5] VARCHAR(255),
    [GasName1] VARCHAR(255),
    [GasName2] VARCHAR(255),
    [GasName3] VARCHAR(255),
    [GasName4] VARCHAR(255),
    [GasName5] VARCHAR(255),
    [MW1] REAL,
    [MW2] REAL,
    [MW3] REAL,
    [MW4] REAL,
    [MW5] REAL
);

CREATE TABLE [Alarm] (
    [SequenceNum] INTEGER,
    [Filter] TINYINT,
    [Limit] REAL,
    [RollingAvg] INTEGER,
    [OptMask] TINYINT
);

CREATE TABLE [Event] (
    [EventTime] TIMESTAMP,
    [EventType] TINYINT,
    [EventText] VARCHAR(255),
    [FloatValue] REAL
);
CREATE INDEX [EventTimeIndex] ON [Event] ([EventTime]);

CREATE TABLE [OpenWindows] (
    [ID] INTEGER,
    [WindowType] SMALLINT,
    [WindowStyle] INTEGER,
    [Top] SMALLINT,
    [Left] SMALLINT,
    [Right] SMALLINT,
    [Bottom] SMALLINT,
    [MeasKey] TINYINT,
    [MeasMode] TINYINT,
    [MeasAvg] INTEGER,
    [AutoScaleMode1] TINYINT,
    [AutoScaleMode2] TINYINT,
    [AutoScaleMax1] REAL,
    [AutoScaleMax2] REAL,
    [AutoScaleMin1] REAL,
    [AutoScaleMin2] REAL,
    [FirstMeasNum] INTEGER,
    [LastMeasNum] INTEGER,
    [FirstMeasTime] TIMESTAMP,
    [LastMeasTime] TIMESTAMP,
    [EventMask] INTEGER,
    [CursorFrom] INTEGER,
    [CursorTo] INTEGER
);

CREATE TABLE [OpenColumns] (
    [ID] INTEGER,
    [Pos] TINYINT,
    [Filter] TINYINT,
    [Unit] TINYINT,
    [PenStyle] TINYINT,
    [ColorNum] TINYINT,
    [UserColor] INTEGER
);

-- The task's monitor and gases, filled in when the task is made.
INSERT INTO [Global] VALUES ('', '', '', '', '', '', '', '', '', '', '', 1.0, 1.0, 1.0, 1.0, 1.0);
