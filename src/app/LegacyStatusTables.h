#pragma once
// The shell's view of the legacy current-status tables: installed when the
// cycle has loaded them, taken away before they are freed.
class I_StatusTables;

// Describes the loaded tables to the shell's accessors.
void vInstallLegacyStatusTables();
void vRemoveLegacyStatusTables();
I_StatusTables& rLegacyStatusTables();
// The update counters' source: the legacy handler's notices and the rows' marks.
void vAttachLegacyCounterSource();
