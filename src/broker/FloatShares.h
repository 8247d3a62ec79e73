#pragma once
// The float shares of every listed and OTC stock (the listed rows of the
// name tables first, then the OTC rows), kept in SYSTEM\FLOATSTK.DAT as
// 10-byte records: the code (at most 5 characters, zero-terminated) and the
// count (int32, little-endian). A stock the file lacks gets the estimate
// (capital / 10) * 7.
#include <cstdint>
#include <string>
#include <vector>

#pragma pack(push, 1)
struct T_FloatShareRecord {
    char szCode[6] = {};
    uint8_t abShares[4] = {};   // int32, little-endian
};
#pragma pack(pop)
static_assert(sizeof(T_FloatShareRecord) == 10);

// (Re)builds the table from the name tables and the file; an unusable
// file is replaced by the estimates, an incomplete one completed.
bool bLoadFloatShares();
bool bFloatSharesLoaded();
// 0 when the stock is not in the table or the table is not built.
int iGetFloatShares(const char* pszStockCode);
// Writes the first iCount records whole; a short write deletes the file.
bool bSaveFloatShares(int iCount);
void vEstimateFloatShares();
// Forgets the table (tests).
void vFreeFloatShares();

// The file's bytes over a table whose codes are filled: each record takes
// the value of the file's first record of the same code, else the
// estimate. False (nothing taken) when the bytes are unusable (empty, not
// whole records); bIncomplete tells whether any code was missing.
bool bMergeFloatShareFile(std::vector<T_FloatShareRecord>& vTable, const std::string& sBytes, bool& bIncomplete);
int32_t lFloatRecordShares(const T_FloatShareRecord& r);
