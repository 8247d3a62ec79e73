#pragma once
// The estimated-volume table: for each 5-minute slot from 09:00 the volume a
// normal day has reached by the end of the slot, and the whole-day volume.
// From GUESS.DAT, or built from the last five days of the listed index's
// 5-minute history. The server may replace it at any time, so the table is
// immutable and published through an atomically swapped shared pointer;
// readers take a copy and keep using it while a reload runs.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

struct T_GuessTable {
    std::vector<int32_t> aiSlots;  // W(0) ... W(n - 1)
    int32_t iDayVolume = 0;        // S
};

// The table now loaded; null while none is.
std::shared_ptr<const T_GuessTable> pGetGuessTable();
// Whether a table is loaded, without taking it (a look per changed row).
bool bHasGuessTable();
// Loads GUESS.DAT (program path) or builds the table when none is loaded;
// iTradingMinutes 0 or less counts as 270. True when a table is loaded.
bool bLoadGuessTable(int iTradingMinutes = 270, const char* pszFile = "GUESS.DAT");
void vFreeGuessTable();
// Reads an open file into the table and closes it; false when n <= 0.
bool bReadGuessFile(FILE* pFile, T_GuessTable& tTable);
// From the 5-minute history of "1000"; false when no day was found.
bool bBuildGuessTable(int iTradingMinutes, T_GuessTable& tTable);
// W(k); 0 outside the table or without one.
int32_t fGetEstVolumeFactor(int iSlot);
