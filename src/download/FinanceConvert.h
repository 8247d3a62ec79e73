#pragma once
// International futures and finance from a downloaded day, into the futures
// history files (HIS\DAY|MIN1|MIN5\future, near/far aliases, old paths under
// FutureTransOldPath). Two variants of each data, 1 and 2: day files
// ".fd1"/".df1", ".fd2"/".df2" (futures status tables, prices as they
// stand, every contract with a reference price), minute files ".fm1"/".mf1",
// ".fm2"/".mf2" (23-byte entry headers, 28-byte records).
#include "download/FutureConvert.h"

#include <cstdint>
#include <string>

using T_FinanceConverter = bool (*)(const std::string&, int32_t);

// Variant 1, then 2: folder (or the working folder) + yyyymmdd.<packed>
// unzipped into the folder when present (a failed unzip, or no unpacked
// file after it, is traced and skips the variant untouched), the unpacked
// file converted; with bDelete both files deleted after a conversion,
// good or not. The number of variants converted.
int iConvertFinanceFiles(int16_t sDay, const char* const apszPacked[2], const char* const apszUnpacked[2],
                         T_FinanceConverter fnConvert, bool bDelete, const char* pszFolder);

bool bConvertFinanceDayFile(const std::string& sName, int32_t lDay);
// Only 23-byte entry headers and 28-byte records are read: a file whose
// header gives other sizes is refused with a trace.
bool bConvertFinanceMinFile(const std::string& sName, int32_t lDay);

// As the futures writer; each migration of the 1-minute file, its alias
// and the 5-minute file is traced. Always true.
bool bWriteFinanceMinRecords(const T_FutureKey& k, KIV::MinRecord32* pRecords, int n, uint8_t byNearFar);

constexpr int kFinanceEntrySize = 23;
constexpr int kFinanceRecordSize = 28;
