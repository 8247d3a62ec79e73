#pragma once
// The daily statistics a formula may ask for besides prices: institutional
// net buying, margin trading, shareholding, the other-data file, the broker
// ranking and the depository holdings (one ring file per stock and kind),
// and the large futures traders' positions (the large-trader store). Each
// reader appends one value and one day number per stored day, oldest first.
#include <cstddef>
#include <cstdint>
#include <vector>

struct T_TopJPRecord;

namespace N_FormulaData {

struct T_RawSeries;
class I_StockKeySources;

// "JP\", "YLOAN\", "GHR\", "OTHER\", "BROKER\", "TWF\" for 101..106, else "NEWBASIC\".
const char* pszSupplementaryFolder(int iKind);

// Kinds 101 to 106: the ring file of the series' StockID text in the folder;
// the number of values, 0 when nothing was read.
int iReadSupplementaryRing(int iKind, const char* pszFolder, T_RawSeries& r);

// The ring walk itself, over the bytes of a file: records in ring order from
// the start index, the value of the series' field for each.
int iReadSupplementaryBytes(int iKind, const void* pBytes, size_t uLength, bool bBigMargin, T_RawSeries& r);

// The large-trader store as kind 108 reads it.
class I_TopJPSource {
public:
    virtual ~I_TopJPSource() = default;
    // Every day of the series named by the 11-byte key, ascending.
    virtual bool bReadSeries(const void* pKey11, std::vector<T_TopJPRecord>& vRecords, std::vector<int>& vDays) = 0;
};
// pStore null: the program's store; pKeys null: the program's key sources.
int iReadTopJPSeries(T_RawSeries& r, I_TopJPSource* pStore = nullptr, I_StockKeySources* pKeys = nullptr);

}  // namespace N_FormulaData
