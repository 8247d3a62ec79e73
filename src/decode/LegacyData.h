#pragma once
// Start and end of the legacy data path for the application cycle: the name
// tables and the fixed-record current-status tables with their files, the
// market statistics, the old tick manager under TICK\ and the best-five
// store.
#include <cstdint>
#include <string>

// Folder in program form ending in '\'. The row count of kind 0, or -1.
int32_t iInitLegacyData(const std::string& sDataFolder, bool bWriter);
// Flag 0x2 saves the statistics and every table, flags 0x3 the reference
// files (only as the market-data writer); then everything is freed.
void vExitLegacyData(uint32_t dwFlags);
// The installation that writes the market-data files.
bool bLegacyDataWriter();
// The data folder every legacy file name is taken relative to.
const std::string& sLegacyDataPath();
// Between the start-up and the end.
bool bLegacyDataReady();
// CUR_BST5.DAT in the data folder, when the store is built.
void vSaveBest5Store();
