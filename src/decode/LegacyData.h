#pragma once
// Start and end of the legacy data path for the application cycle: the name
// tables, the kind-112 list and the best-five store. The fixed-record
// current-status tables, the market statistics and the old tick manager are
// not part of this build; their absence is traced at start.
#include <cstdint>
#include <string>

// Folder in program form ending in '\'. The row count of kind 0, or -1.
int32_t iInitLegacyData(const std::string& sDataFolder, bool bWriter);
// Flag 0x2 saves every table (here: the best-five store, writer only).
void vExitLegacyData(uint32_t dwFlags);
bool bLegacyDataWriter();
