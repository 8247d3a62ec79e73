#pragma once
// The concrete history files, one class per data kind: record type, read
// window, keep limit and where a commodity's file lives. Futures and option
// series are named by their 11-byte commodity key; any 11-byte key type is
// accepted.
#include "history/HistoryFile.h"

#include <cstdint>
#include <optional>
#include <string>

namespace KIV {

// The parts of an 11-byte commodity key that the paths use.
struct T_HisKeyParts {
    uint8_t b0 = 0;   // month code, 0xFF for the all-months series
    uint16_t w1 = 0;  // contract
    uint8_t b3 = 0;   // market or route
    uint8_t b4 = 0;   // call/put code, non-zero for an option
};
T_HisKeyParts tHisKeyParts(const void* pKey11);

template <class K>
inline T_HisKeyParts tKeyOf(const K& key) {
    static_assert(sizeof(K) == 11, "a commodity key is 11 bytes");
    return tHisKeyParts(&key);
}

// Folder MT0116 of the 64-bit day and week/month files.
constexpr int kMTFolder = 278;
constexpr int kMarket464 = 464, kMarket480 = 480, kMarketFX = 1024, kMarketIntl = 1584;

// Members shared by the day and minute kinds.
template <class Record>
class C_HisKind : public HistoryFile<Record> {
public:
    explicit C_HisKind(bool bReadOnly) : m_bKindReadOnly(bReadOnly) {}
    bool m_bKindReadOnly;

    void vSetLimits(uint32_t uWindow, uint32_t uKeep) {
        this->m_iReadWindow = uWindow;
        this->m_iKeepLimit = uKeep;
    }
};

class DayHisFile : public C_HisKind<CommonRecord<short, 11>> {
public:
    explicit DayHisFile(bool bReadOnly);
    bool bOpen(const char* pszId);
    bool bOpenIndex(const char* pszName);
    bool bOpenNoMap(const char* pszId);
    bool bDeleteBefore(int iDay);
};

class TFEHisFile : public C_HisKind<CommonRecord<short, 11>> {
public:
    explicit TFEHisFile(bool bReadOnly);
    template <class K> bool bOpenFuture(const K& key) { return bOpenFutureKey(tKeyOf(key)); }
    template <class K> bool bOpenOption(const K& key, int32_t lStrike, char cCallPut) {
        return bOpenOptionKey(tKeyOf(key), lStrike, cCallPut);
    }
    bool bOpenFutureKey(const T_HisKeyParts& k);
    bool bOpenOptionKey(const T_HisKeyParts& k, int32_t lStrike, char cCallPut);
};

class DayFloatHisFile : public C_HisKind<CommonFloatRecord<short, 11>> {
public:
    explicit DayFloatHisFile(bool bReadOnly);
    bool bOpen(const char* pszSymbol, int iKind);
};

class DayBigHisFile : public C_HisKind<CommonBigRecord<short, 11>> {
public:
    explicit DayBigHisFile(bool bReadOnly);
    bool bOpen(const char* pszId);
};

class BigVolDayHisFile : public C_HisKind<CommonFloatRecord<short, 4>> {
public:
    explicit BigVolDayHisFile(bool bReadOnly);
    bool bOpen(const char* pszId);
    bool bOpenIndex(const char* pszName);
    bool bDeleteBefore(int iDay);
};

class OIRemainDayHisFile : public C_HisKind<CommonFloatRecord<short, 8>> {
public:
    explicit OIRemainDayHisFile(bool bReadOnly);
    bool bOpen(const char* pszId);
    bool bOpenIndex(const char* pszName);
};

class IndexDayHisFile : public C_HisKind<CommonRecord<long, 26>> {
public:
    explicit IndexDayHisFile(bool bReadOnly);
    bool bOpen(const char* pszId);
    bool bOpenIndex(const char* pszName);
};

class JPFutureHisFile : public C_HisKind<CommonInt32Record<short, 6>> {
public:
    explicit JPFutureHisFile(bool bReadOnly);
    template <class K> bool bOpen(const K& key) { return bOpenKey(tKeyOf(key)); }
    bool bOpenKey(const T_HisKeyParts& k);
};

class JPTOPisFile : public C_HisKind<CommonInt32Record<short, 5>> {
public:
    explicit JPTOPisFile(bool bReadOnly);
    template <class K> bool bOpen(const K& key) { return bOpenKey(tKeyOf(key)); }
    template <class K> bool bOpenContract(const K& key) { return bOpenContractKey(tKeyOf(key)); }
    bool bOpenKey(const T_HisKeyParts& k);
    bool bOpenContractKey(const T_HisKeyParts& k);
    // Set for the object's life by the first option key given to bOpenContract.
    bool m_bOptionRefused = false;
};

class ADLHisFile : public C_HisKind<CommonRecord<short, 4>> {
public:
    explicit ADLHisFile(bool bReadOnly);
    bool bOpen(const char* pszId);
};

class MinHisFile : public C_HisKind<CommonRecord<long, 7>> {
public:
    explicit MinHisFile(bool bReadOnly);
    bool bOpen(const char* pszId, bool bFiveMinute);
    bool bOpenIndex(const char* pszName, bool bFiveMinute);
    template <class K> bool bOpenFuture(const K& key, bool bFiveMinute) {
        return bOpenFutureKey(tKeyOf(key), bFiveMinute);
    }
    template <class K> bool bOpenOption(const K& key, int32_t lStrike, char cCallPut, bool bFiveMinute) {
        return bOpenOptionKey(tKeyOf(key), lStrike, cCallPut, bFiveMinute);
    }
    bool bOpenFutureKey(const T_HisKeyParts& k, bool bFiveMinute);
    bool bOpenOptionKey(const T_HisKeyParts& k, int32_t lStrike, char cCallPut, bool bFiveMinute);
    bool bOpenNoMap(const char* pszId);
    bool bOpenMT(const char* pszId, bool bFiveMinute);
    bool bDeleteBefore(int iMinute);

private:
    void vOneMinuteLimits();
};

class MinFloatHisFile : public C_HisKind<CommonFloatRecord<long, 7>> {
public:
    explicit MinFloatHisFile(bool bReadOnly);
    bool bOpen(const char* pszSymbol, int iKind, bool bFiveMinute);
};

// Always opened for reading and writing, whatever the constructor received.
class MinUInt32HisFile : public C_HisKind<CommonRecord<long, 26>> {
public:
    explicit MinUInt32HisFile(bool bReadOnly);
    bool bOpen(const char* pszId);
    bool bOpenIndex(const char* pszName);
};
// At start: the 5-minute long/short files of HIS\IBS\MIN5\Index\ written
// without their ".IBS" by earlier versions get it, each rename traced (a
// file whose new name is taken already stays, traced). The files renamed.
int iAddPowerMin5Extensions();

class BuySellHisFile : public C_HisKind<CommonInt32Record<long, 3>> {
public:
    explicit BuySellHisFile(bool bReadOnly);
    template <class K> bool bOpen(const K& key, bool bFiveMinute) { return bOpenKey(tKeyOf(key), bFiveMinute); }
    bool bOpenKey(const T_HisKeyParts& k, bool bFiveMinute);
};

// Week and month kinds: never trimmed; they keep the id (or, opened by an
// index-file name, that name) of the last open for their folds from the day
// file.
template <class Record>
class C_WMKind : public C_HisKind<Record> {
public:
    explicit C_WMKind(bool bReadOnly) : C_HisKind<Record>(bReadOnly) {}
    std::optional<std::string> m_sId;
    std::optional<std::string> m_sIndexName;
    bool m_bWeek = true;
};

// Folding of day records into the open week or month file: bUpdateFromDays
// takes a batch sorted by day, bRebuild empties the file and folds the whole
// day file of the stored id, index-file name or key, bComputePeriod computes one
// period from the day file. Period keys: history/WMPeriod.h.
class WMHisFile : public C_WMKind<WMRecord> {
public:
    explicit WMHisFile(bool bReadOnly);
    bool bOpen(const char* pszId, bool bWeek);
    bool bOpenIndex(const char* pszName, bool bWeek);
    bool bUpdateFromDays(const DayRecord46* pDays, int n);
    bool bRebuild(int iDay);
    bool bComputePeriod(int iFrom, int iTo, int iPeriod, const DayRecord46* pSubstitute, WMRecord& out);
};

class WMBigHisFile : public C_WMKind<WM64Record> {
public:
    explicit WMBigHisFile(bool bReadOnly);
    bool bOpen(const char* pszId, bool bWeek);
};

class WMBigVolHisFile : public C_WMKind<WMBigVolRecord> {
public:
    explicit WMBigVolHisFile(bool bReadOnly);
    bool bOpen(const char* pszId, bool bWeek);
    bool bOpenIndex(const char* pszName, bool bWeek);
    bool bUpdateFromDays(const CommonFloatRecord<short, 4>* pDays, int n);
    bool bRebuild(int iDay);
    bool bComputePeriod(int iFrom, int iTo, int iPeriod, const CommonFloatRecord<short, 4>* pSubstitute,
                        WMBigVolRecord& out);
};

class WMIndexHisFile : public C_WMKind<WMIndexRecord> {
public:
    explicit WMIndexHisFile(bool bReadOnly);
    bool bOpen(const char* pszId, bool bWeek);
    bool bOpenIndex(const char* pszName, bool bWeek);
    bool bUpdateFromDays(const CommonRecord<long, 26>* pDays, int n);
    bool bRebuild();
    bool bRebuildFromDays() { return bRebuild(); }
    bool bComputePeriod(int iFrom, int iTo, int iPeriod, const CommonRecord<long, 26>* pSubstitute,
                        WMIndexRecord& out);
};

class WMFutureHisJPFile : public C_WMKind<WMFutureJPRecord> {
public:
    explicit WMFutureHisJPFile(bool bReadOnly);
    template <class K> bool bOpen(const char* pszId, const K& key, bool bWeek) {
        return bOpenKey(pszId, tKeyOf(key), bWeek);
    }
    bool bOpenKey(const char* pszId, const T_HisKeyParts& k, bool bWeek);
    template <class K> bool bUpdateFromDays(const K& key, const CommonInt32Record<short, 6>* pDays, int n) {
        return bUpdateFromDaysKey(tKeyOf(key), pDays, n);
    }
    template <class K> bool bRebuild(const K& key) { return bRebuildKey(tKeyOf(key)); }
    template <class K> bool bRebuildFromDays(const K& key) { return bRebuildKey(tKeyOf(key)); }
    bool bUpdateFromDaysKey(const T_HisKeyParts& k, const CommonInt32Record<short, 6>* pDays, int n);
    bool bRebuildKey(const T_HisKeyParts& k);
    bool bComputePeriod(const T_HisKeyParts& k, int iFrom, int iTo, int iPeriod,
                        const CommonInt32Record<short, 6>* pSubstitute, WMFutureJPRecord& out);
};

class WMFutureTOPHisJPFile : public C_HisKind<WMFutureTOPJPRecord> {
public:
    explicit WMFutureTOPHisJPFile(bool bReadOnly);
    template <class K> bool bOpenTLD(const K& key, bool bWeek) { return bOpenTLDKey(tKeyOf(key), bWeek); }
    template <class K> bool bOpen(const K& key, bool bWeek) { return bOpenKey(tKeyOf(key), bWeek); }
    bool bOpenTLDKey(const T_HisKeyParts& k, bool bWeek);
    bool bOpenKey(const T_HisKeyParts& k, bool bWeek);
    template <class K> bool bUpdateFromDays(const K& key, const CommonInt32Record<short, 5>* pDays, int n) {
        return bUpdateFromDaysKey(tKeyOf(key), pDays, n, false);
    }
    // One day of a contract: its day file is opened as a contract's.
    template <class K> bool bUpdateFromDay(const K& key, const CommonInt32Record<short, 5>& day) {
        return bUpdateFromDaysKey(tKeyOf(key), &day, 1, true);
    }
    template <class K> bool bRebuild(const K& key) { return bRebuildKey(tKeyOf(key)); }
    template <class K> bool bRebuildFromDays(const K& key) { return bRebuildKey(tKeyOf(key)); }
    bool bUpdateFromDaysKey(const T_HisKeyParts& k, const CommonInt32Record<short, 5>* pDays, int n,
                            bool bContract);
    bool bRebuildKey(const T_HisKeyParts& k);
    bool bComputePeriod(const T_HisKeyParts& k, bool bContract, int iFrom, int iTo, int iPeriod,
                        const CommonInt32Record<short, 5>* pSubstitute, WMFutureTOPJPRecord& out);
    bool m_bWeek = true;
};

}  // namespace KIV
