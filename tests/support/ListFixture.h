/*
 * Feeds the list code from one in-memory vector of records, answered through two table interfaces,
 * a kind counter and a clock. Constructing C_ListFixture installs it as the provider of all four
 * and its destructor takes them out again, so it has to outlive the code that reads them. Row
 * lookups in either view go through iGetKindRange, which turns a kind into a first index and a
 * count, and then through that view's bGetRecord overload. C_NoListServices is a separate stub
 * that finds nothing.
 */
#pragma once
// A small name table for the list tests, seen both through the lists' own
// view and through the kernel's directory that the locators use:
// kind 0: 1101, 1102, 2330, 2303 (a category stock), 1216 (cut off);
// kind 1: 6488, 4128, 5483; kind 2: two warrants; kind 7: references.
#include "foundation/StockInfoKeys.h"
#include "kernel/StockNameDirectory.h"
#include "lists/ListNameTable.h"
#include "lists/StockListServices.h"
#include "platform/Clock.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The link pair names another record by kind and code. R1 and R2 both point at 2330 and R4 at
// 6488, while R3 points at kind 4, code 9, for which iFindRecord returns -1.
struct T_FixtureRecord {
    uint8_t byKind;
    uint16_t wCode;
    const char* pszCode;
    const char* pszName;
    uint8_t byLinkKind = 0;
    uint16_t wLinkCode = 0;
};

class C_ListFixture : public I_ListNameTable, public N_ApKernel::I_StockNameDirectory, public I_OldKindCounter,
                      public N_Platform::I_Clock {
public:
    // Records of one kind must stay next to each other, because a row becomes an index by adding
    // it to the kind's first index. Positions matter too: bGetCutOffTime knows 1216 as index 4,
    // and vCollectByCategory returns fixed indices.
    std::vector<T_FixtureRecord> vRecords = {
        {0, 1101, "1101", "台泥"}, {0, 1102, "1102", "亞泥"}, {0, 2330, "2330", "台積電"},
        {0, 2303, "2303", "聯電"}, {0, 1216, "1216", "統一"}, {1, 6488, "6488", "環球晶"},
        {1, 4128, "4128", "中天"}, {1, 5483, "5483", "中美晶"}, {2, 3001, "03001P", "權證一"},
        {2, 3002, "03002P", "權證二"}, {7, 1, "R1", "參照一", 0, 2330}, {7, 2, "R2", "參照二", 0, 2330},
        {7, 3, "R3", "參照三", 4, 9}, {7, 4, "R4", "參照四", 1, 6488},
    };
    bool bTable = true;
    int64_t llNow = 2000;
    // Replaces the count of kind 1 inside iGetKindRange, so row checks and the old kind count
    // follow it. The first index stays 5: with 2 here, rows 0 and 1 remain and row 2 is refused.
    int32_t iKind1Count = -1;   // -1: as the records say

    // The globals receive this very object, so only one fixture should live at a time: the
    // destructor sets them to null whichever object they point at.
    C_ListFixture() {
        vSetListNameTable(this);
        N_ApKernel::vSetStockNameDirectory(this);
        vSetOldKindCounter(this);
        N_Platform::vSetClock(this);
    }
    ~C_ListFixture() override {
        vSetListNameTable(nullptr);
        N_ApKernel::vSetStockNameDirectory(nullptr);
        vSetOldKindCounter(nullptr);
        N_Platform::vSetClock(nullptr);
    }

    // I_ListNameTable
    bool bLoaded() override { return bTable; }
    // A kind without records gives count 0 and first index -1. pFirst may be null when just the
    // count is wanted.
    int32_t iGetKindRange(int32_t iKind, int32_t* pFirst) override {
        int32_t iFirst = -1, n = 0;
        for (size_t i = 0; i < vRecords.size(); ++i)
            if (vRecords[i].byKind == iKind) {
                if (iFirst < 0) iFirst = static_cast<int32_t>(i);
                ++n;
            }
        if (iKind == 1 && iKind1Count >= 0) n = iKind1Count;
        if (pFirst) *pFirst = iFirst;
        return n;
    }
    bool bGetRecord(int32_t i, T_ListNameRecord& r) override {
        if (i < 0 || i >= static_cast<int32_t>(vRecords.size())) return false;
        const T_FixtureRecord& f = vRecords[static_cast<size_t>(i)];
        r.byKind = f.byKind;
        r.wCode = f.wCode;
        r.sCode = f.pszCode;
        r.byLinkKind = f.byLinkKind;
        r.wLinkCode = f.wLinkCode;
        return true;
    }
    // The time 1000 lies before the default llNow of 2000, so 1216 counts as cut off unless a test
    // sets the clock back.
    bool bGetCutOffTime(int32_t i, int64_t& t) override {
        if (i != 4) return false;
        t = 1000;
        return true;
    }
    bool bIsCategoryStock(const std::string& s) override { return s == "2303"; }
    // rfind with position 0 matches at the start only. Prefix "110" gives indices 0 and 1; an
    // empty prefix gives every record except kind 7.
    void vCollectByCodePrefix(const std::string& sPrefix, std::vector<int32_t>& v) override {
        v.clear();
        for (size_t i = 0; i < vRecords.size(); ++i)
            if (std::string(vRecords[i].pszCode).rfind(sPrefix, 0) == 0 && vRecords[i].byKind != 7)
                v.push_back(static_cast<int32_t>(i));
    }
    // Category 0 yields 2303, 03001P and 2330, neither in ascending index order nor of one kind.
    // Another category leaves the list empty.
    void vCollectByCategory(int32_t c, std::vector<int32_t>& v) override {
        v.clear();
        if (c == 0) v = {3, 8, 2};
    }
    // Case is ignored, so "03001p" finds index 8, but "110" finds nothing. Unlike the prefix
    // search, this one also finds references.
    int32_t iFindRecordByCode(const std::string& sCode) override {
        for (size_t i = 0; i < vRecords.size(); ++i)
            if (::strncasecmp(vRecords[i].pszCode, sCode.c_str(), 7) == 0 && std::strlen(vRecords[i].pszCode) == sCode.size())
                return static_cast<int32_t>(i);
        return -1;
    }
    int32_t iStockRecordCount() override { return static_cast<int32_t>(vRecords.size()); }
    bool bGetRecordByKindRow(int32_t iKind, int32_t iRow, T_ListNameRecord& r) override {
        int32_t iFirst = -1;
        const int32_t n = iGetKindRange(iKind, &iFirst);
        if (iRow >= 0 && iRow < n) return bGetRecord(iFirst + iRow, r);
        // Only kind 0 has rows past its records. With five stocks, rows 5 to 34 are made up here:
        // row 7 becomes "IDX02" with code 0xFFE2. They aren't in vRecords, so iFindRecord and
        // bGetByKindRow don't know them.
        if (iKind != 0 || iRow < n || iRow >= n + 30) return false;
        // The index rows after the listed stocks: "IDX00" .. "IDX29".
        char ac[16];
        std::snprintf(ac, sizeof ac, "IDX%02d", iRow - n);
        r = T_ListNameRecord();
        r.byKind = 0;
        r.wCode = static_cast<uint16_t>(0xFFE0 + (iRow - n));
        r.sCode = ac;
        return true;
    }
    int32_t iFindCategoryByCode(const std::string& s) override { return s == "0121" || s == "24" ? 0 : -1; }
    int32_t iCategoryCount() override { return 1; }
    std::string sCategoryName(int32_t c) override { return c == 0 ? "半導體業類" : ""; }

    // I_StockNameDirectory
    int32_t iRecordCount() override { return static_cast<int32_t>(vRecords.size()); }
    int32_t iFindRecord(int32_t iKind, uint16_t wCode) override {
        for (size_t i = 0; i < vRecords.size(); ++i)
            if (vRecords[i].byKind == iKind && vRecords[i].wCode == wCode) return static_cast<int32_t>(i);
        return -1;
    }
    bool bGetRecord(int32_t i, N_ApKernel::T_NameEntry& e) override {
        if (i < 0 || i >= static_cast<int32_t>(vRecords.size())) return false;
        const T_FixtureRecord& f = vRecords[static_cast<size_t>(i)];
        e.byKind = f.byKind;
        e.wCode = f.wCode;
        e.sCode = f.pszCode;
        e.sName = f.pszName;
        e.byLinkKind = f.byLinkKind;
        e.wLinkCode = f.wLinkCode;
        return true;
    }
    bool bGetByKindRow(int32_t iKind, int32_t iRow, N_ApKernel::T_NameEntry& e) override {
        int32_t iFirst = -1;
        const int32_t n = iGetKindRange(iKind, &iFirst);
        return iRow >= 0 && iRow < n && bGetRecord(iFirst + iRow, e);
    }
    // Old and current rows are the same here, and iGetRedirectedRecord likewise maps an index to
    // itself.
    bool bGetOldByKindRow(int32_t iKind, int32_t iRow, N_ApKernel::T_NameEntry& e) override {
        return bGetByKindRow(iKind, iRow, e);
    }
    int32_t iGetRedirectedRecord(int32_t i) override { return i; }
    std::string sCodeByKindRow(int32_t iKind, int32_t iRow) override {
        N_ApKernel::T_NameEntry e;
        return bGetByKindRow(iKind, iRow, e) ? e.sCode : std::string();
    }
    std::string sNameByKindRow(int32_t iKind, int32_t iRow) override {
        N_ApKernel::T_NameEntry e;
        return bGetByKindRow(iKind, iRow, e) ? e.sName : std::string();
    }
    bool bFindByCode(const std::string&, N_ApKernel::T_NameEntry&) override { return false; }
    bool bOldKind7RefersTo(int32_t, uint16_t) override { return false; }
    bool bCodeTableText(int32_t, uint16_t, std::string&) override { return false; }

    // I_OldKindCounter
    int32_t iGetOldKindCount(int32_t iKind) override { return iGetKindRange(iKind, nullptr); }

    // I_Clock
    uint32_t dwTickCount() override { return 0; }
    N_Platform::T_LocalTime tLocalTime() override { return {}; }
    int64_t llUnixTime() override { return llNow; }
};

// List services that push nothing and know no commodity.
class C_NoListServices : public I_StockListServices {
public:
    bool bFindPresentKey(const std::string&, T_StockInfoKeys&) override { return false; }
    int32_t iCollectCommodities(std::vector<T_ListCommodity>& v) override {
        v.clear();
        return 0;
    }
    void vKernelKeys(const char*, std::vector<T_StockInfoKeys>& v) override { v.clear(); }
    bool bIsIndexFutures(const T_StockInfoKeys&) override { return false; }
    void vRegisterCommodityList(const std::vector<T_StockInfoKeys>&) override {}
    void vUnregisterCommodityList(const std::vector<T_StockInfoKeys>&) override {}
    bool bCollectCommodities(uint8_t, int32_t, std::vector<T_StockInfoKeys>& v) override {
        v.clear();
        return false;
    }
    int32_t iFsStockItemOf(int32_t) override { return -1; }
};
