#pragma once
// Futures history from a downloaded day: the day status file of a family
// becomes one day record per contract (HIS\DAY\future), the minute file the
// contract's 1- and 5-minute records (HIS\MIN1|MIN5\future), the buy/sell
// file its buy/sell minute records (HIS\MIN1|MIN5\future\BS). A contract
// flagged near month (far month) is written again under month byte 0xFF
// (0xFE), the continuous series. Codes up to 255 also have old paths with a
// two-digit code: written only with the setting FutureTransOldPath, and read
// once to migrate a contract whose new file does not exist yet.
//
// Each converter takes the unpacked file's name and the day and answers
// true when the file was read; a contract the file cannot give is skipped.
#include "download/FutureFileFormat.h"
#include "history/HisRecord.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

bool bConvertFutureDayFile(const std::string& sName, int32_t lDay);
bool bConvertFutureMinFile(const std::string& sName, int32_t lDay);
bool bConvertSimexMinFile(const std::string& sName, int32_t lDay);
bool bConvertFutureBuySellFile(const std::string& sName, int32_t lDay);

// A contract of a file: market byte, code, month byte.
struct T_FutureKey {
    uint8_t byMarket = 0;
    uint16_t wCode = 0;
    uint8_t byMonth = 0;
};

// The readers behind the converters and the multi-day collection. The day
// file gives each convertible contract's day record (reference price not
// 0, commodity valid) with its near/far flag (1, 2 or 0); the minute file
// each convertible entry's minute records (at most 2,880), an entry
// without a day record skipped. False when the file (or the minute file's
// day file) cannot be read.
using T_FutureDaySink = std::function<void(const T_FutureKey&, const KIV::DayRecord46&, uint8_t)>;
using T_FutureMinSink = std::function<bool(const T_FutureKey&, KIV::MinRecord32*, int, uint8_t)>;
bool bReadFutureDayFile(const std::string& sName, int32_t lDay, const T_FutureDaySink& fnSink);
bool bReadFutureMinFile(const std::string& sName, bool bSimex, const T_FutureMinSink& fnSink);

// One contract's records written into its new (and, with the setting, old)
// files and, for near/far flag 1 or 2, the alias file; then their 5-minute
// groups. Always true.
// One contract's day record written into its new (and, with the setting,
// old) day file and, for near/far flag 1 or 2, the alias file.
void vWriteFutureDayRecord(const T_FutureKey& k, const KIV::DayRecord46& d, uint8_t byNearFar);
bool bWriteFutureMinRecords(const T_FutureKey& k, KIV::MinRecord32* pRecords, int n, uint8_t byNearFar);
bool bWriteFutureBuySellRecords(const T_FutureKey& k, const KIV::CommonInt32Record<long, 3>* pRecords, int n,
                                uint8_t byNearFar);

// The day record of a status row (439 bytes) converted on lDay: prices x
// the scale factor, the high and low widened to the last price.
KIV::DayRecord46 tFutureDayRecord(const uint8_t* pRow, int32_t lDay);

// The day file a minute file's converter reads: the name up to its first
// point, then ".df6" .. ".df3" for ".mf6" .. ".mf3" (SIMEX: ".df3" for
// ".mf3"), else ".df0".
std::string sFutureDayFileOf(const std::string& sName, bool bSimex);

// The display text: the name, then "%d-%02d" of the month byte's nibbles
// when it is not 0 (at most 79 bytes).
void szContractName(char* pszBuffer80, const char* pszName, uint8_t byMonth);
// The day within four days of lDay (earlier ones first) whose month and day
// of month are the given ones; 0 when none.
int16_t sFindTradeDay(int iMonth, int iDayOfMonth, int32_t lDay);
// The price factor into hundredths: 100 for no decimals, 10 for one, 1 for
// two or more or without the decimals flag (bit 3).
int iFutureScaleFactor(uint8_t byDecimals);
// The near/far flag of a row or entry: 1 near month, 2 far month, else 0
// (the store's rows carry it with bit 7 set: 0x81, 0x82).
uint8_t byFutureNearFar(uint8_t byFlag);

// The contract's file paths (bOld: the two-digit code of the old paths).
enum E_FutureData { FUTURE_DAY, FUTURE_MIN1, FUTURE_MIN5, FUTURE_BS1, FUTURE_BS5 };
std::string sFutureHisFolder(E_FutureData e, const T_FutureKey& k, bool bOld);
std::string sFutureHisPath(E_FutureData e, const T_FutureKey& k, bool bOld);
// The month byte of the alias file of a near/far flag (0 none).
uint8_t byFutureAliasMonth(uint8_t byNearFar);

// Writes records into the file at sPath (created when missing). Unless
// sOldPath is empty: when the file does not exist yet and the old file
// does, the old records are copied in first. True when written; bMigrated
// tells whether old records were copied.
bool bWriteFutureDayRecords(const std::string& sPath, const std::string& sOldPath, const KIV::DayRecord46* p,
                            int n, bool& bMigrated);
bool bWriteFutureMinFile(const std::string& sPath, const std::string& sOldPath, bool bOneMinute,
                         const KIV::MinRecord32* p, int n, bool& bMigrated);

// The 5-minute groups of n 1-minute records, made in place: groups of five
// consecutive records (the last may be shorter), keyed by their last
// record. The number of groups.
int iFoldFiveMinutes(KIV::MinRecord32* p, int n);

// ---- the minute and buy/sell file readers (also the fuzz target's) -------
// A minute file's entries: the header's sizes checked (E, R at most 256,
// E holding the count, R the prices), then each entry's header into a
// zero-filled buffer; the number of entries, 0 when the file is damaged
// (a short header, records past the end). iRecordSize is R, or the SIMEX
// reader's 28.
int iCountMinuteEntries(const uint8_t* p, size_t n, const N_FutureFormat::T_FutureMinFileHeader& h,
                        int iRecordSize, int iEntryLeast, int iRecordLeast);

struct T_FutureEntryView {
    const uint8_t* pHeader;   // zero-filled to at least the entry buffer
    int iCount;               // records of the entry in the file
    const uint8_t* pRecords;  // iCount records of iRecordSize bytes
    int iRecordSize;
};
// Walks the entries of a counted file; false (nothing walked) when the
// count is 0. bBuySell: the buy/sell file's sizes; bSimex: 28-byte records.
bool bWalkFutureEntries(const uint8_t* p, size_t n, bool bBuySell, bool bSimex,
                        const std::function<void(const T_FutureEntryView&)>& fnEntry);
