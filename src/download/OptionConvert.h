#pragma once
// Options history from a downloaded day. The day file (".DO3", else
// ".DO1") is an options status file: each class row followed by its
// series rows, every series that traded written as one day record keyed by
// the conversion day under HIS\DAY\Option\<market>\<code>\<month>\<strike><C|P>.
// The minute files (".MO3" index options, ".MO4" stock options, else
// ".MO1") give each series' 1- and 5-minute records (HIS\MIN1|MIN5\Option).
// Codes up to 255 have old paths with a two-digit code, written only with
// the setting FutureTransOldPath and read once to migrate a new file.
//
// A mode picks the series: 0 the index options (market 0x94, codes 0-3,
// 9-16, 78-82) and every series of other markets, 1 all but the index
// options. A converted day file becomes the options kernel's CUR_OPT.DAT
// when it is newer than the one there.
#include "download/FutureFileFormat.h"
#include "history/HisRecord.h"

#include <cstddef>
#include <cstdint>
#include <string>

// ---- the byte layout of an option minute file's entry header --------------
namespace N_OptionFormat {
constexpr int kOptEntryMarket = 0;  // u8
constexpr int kOptEntryCode = 1;    // u16
constexpr int kOptEntryMonth = 3;   // u8
constexpr int kOptEntryStrike = 4;  // i32
constexpr int kOptEntryCallPut = 8; // letter
constexpr int kOptEntryCount = 9;   // u16 N
constexpr int kOptEntryFlag = 29;   // u8 into bits 8-15 of F6 (".MO3", ".MO4")
constexpr int kOptEntryBuffer = 30;
constexpr int kOptEntryLeast = kOptEntryCount + 2;
}  // namespace N_OptionFormat

// An option series: market byte, code, month byte, strike, call/put letter.
struct T_OptionKey {
    uint8_t byMarket = 0;
    uint16_t wCode = 0;
    uint8_t byMonth = 0;
    int32_t lStrike = 0;
    char cCallPut = 0;
};

// True when the mode converts a series of the market and code.
bool bOptionModeTakes(uint8_t byMarket, uint16_t wCode, int iMode);

enum E_OptionData { OPTION_DAY, OPTION_MIN1, OPTION_MIN5 };
std::string sOptionHisFolder(E_OptionData e, const T_OptionKey& k, bool bOld);
std::string sOptionHisPath(E_OptionData e, const T_OptionKey& k, bool bOld);

// The day record of a series row (439 bytes) converted on lDay (its key);
// prices as they stand.
KIV::DayRecord46 tOptionDayRecord(const uint8_t* pRow, int32_t lDay);

// The converters: the unpacked file's name, the day and the mode; false
// when the file cannot be read (a minute file whose entries do not add up
// to its length converts nothing).
bool bConvertOptionDayFile(const std::string& sName, int32_t lDay, int iMode);
bool bConvertOptionMinFile(const std::string& sName, int32_t lDay, int iMode);
bool bConvertOptionMin1File(const std::string& sName, int32_t lDay, int iMode);

// One series' records written into its new (and, with the setting, old)
// 1-minute files, then their 5-minute groups likewise. Always true.
bool bWriteOptionMinRecords(const T_OptionKey& k, KIV::MinRecord32* pRecords, int n);

// The entries of an option minute file (count at entry offset 9); 0 when
// the sizes are not a layout or the entries do not add up to the length.
int iCountOptionMinuteEntries(const uint8_t* p, size_t n, const N_FutureFormat::T_FutureMinFileHeader& h);

// The driver: folder (or the working folder) + yyyymmdd.<packed> unpacked
// when present, the unpacked file converted; a converted day file
// (".OD3"/".OD1") then replaces CUR_OPT.DAT under the rule of
// bReplaceOptionStatus. 1 when the converter said true, else 0.
using T_OptionConverter = bool (*)(const std::string&, int32_t, int);
int bConvertOptionFile(int16_t sDay, const char* pszPacked, const char* pszUnpacked, T_OptionConverter fnConvert,
                       bool bDelete, int32_t lLastConverted, int iMode, const char* pszFolder);
// ".OD3"/".DO3", else ".OD1"/".DO1".
int bConvertOptionDay(int16_t sDay, int32_t lLastConverted, int iMode, const char* pszFolder);
// Mode 1 ".OM4"/".MO4", another ".OM3"/".MO3"; else ".OM1"/".MO1".
int iConvertOptionMinute(int16_t sDay, int iMode, const char* pszFolder);

// The converted day file sName becomes CUR_OPT.DAT of the working folder:
// when CUR_OPT.DAT exists, only when the file's day ((mtime - 18000) /
// 86400) is not below lLastConverted and is later than CUR_OPT.DAT's (which
// is deleted first). After the rename the options kernel loads it again.
// A file that cannot be renamed stays where it is. True when renamed.
bool bReplaceOptionStatus(const std::string& sName, int32_t lLastConverted);

// The options kernel's reload of CUR_OPT.DAT; none (the default) when no
// options kernel runs.
using T_OptionStatusReload = bool (*)();
void vSetOptionStatusReload(T_OptionStatusReload fn);
