#pragma once

class TaskDatabases;

// Removes what restores that were killed left behind, found by their marks (RestoreMark) in the
// data folder that no process holds: the half-made task database with its WAL, shared-memory and
// journal files and its data source, then the mark. A task that either list names, or whose file
// another program has open, keeps everything but a mark that is no longer needed; a mark that a
// restore at work holds is left alone. Run at the start of the program; failures are quiet (what
// is left stays for the next start).
void RemoveRestoreLeftovers(TaskDatabases& databases);
