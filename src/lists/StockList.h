#pragma once
// The ordered list of commodities a screen steps through and list screens
// show: one market from the name table, one industry sector or category, a
// user's list file, the items of a kernel, or any keys a caller hands over.
// The slots are allocated once (capacity + 1, a spare behind the last) so
// that stepping and drawing never allocate; every filler stops at the
// capacity and traces what it cut.
#include "foundation/StockInfoKeys.h"
#include "lists/StockListFile.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Set while the name tables lack the listed or the OTC stocks. Every screen
// thread's lists set it; it is a hint, read alone: a relaxed atomic flag.
extern std::atomic<bool> g_bNameTableBroken;

class C_StockList {
public:
    C_StockList() = default;
    C_StockList(const C_StockList& o);
    C_StockList& operator=(const C_StockList& o);
    ~C_StockList();

    bool bAlloc(int32_t n, uint8_t cTag);
    void vFree();
    void vClear();
    void vLoadKind(int16_t nKind, bool bSkipCategoryStocks);
    void iReload();
    void vLoadSectorByPrefix();
    void vLoadSectorByCategory();
    void vLoadGroup7();
    void vLoadCollected(uint8_t byMarket, int32_t iMode);
    void vLoadIntlFinance();
    void vLoadSpreads();
    void vSetLocators(const std::vector<T_CommodityLocator>& v);
    void vSetKeys(const T_StockInfoKeys* pKeys, int32_t iCount);
    bool bSetCodeWords(const uint16_t* pCodes, int32_t iCount, int16_t nKind);
    // "USERPOP2.DAT" (the tracking system's own list, always SYSTEM\) is no
    // data set: 4-byte records of an old kind word and a code word, as the
    // popup-alarm screens read it; a length that is no multiple of 4 is
    // refused. Every other name is a list file of C_StockListFile.
    bool bLoadFile(const char* pszName, bool bPush);
    void vBuildRecords();
    // False (traced) when the file could not be written; a futures contract
    // of a new-style key has no 4-byte form and is left out of USERPOP2.DAT.
    bool bSaveFile(const char* pszName);
    static bool bIsTaskListName(const char* pszName);
    bool bSaveFileFor(const char* pszName, int32_t iWindow);
    bool bReadDataSet(const char* pszPath);
    bool bGetSectorTitle(char* pszOut);   // 20 bytes
    bool vSetMarketCode(const T_CommodityLocator& t);
    void vSeekKey(const T_CommodityLocator& t);

    const T_CommodityLocator* pEntry(int32_t i) const {
        return i >= 0 && i < m_iCount ? &m_pEntries[static_cast<size_t>(i)] : nullptr;
    }

    int32_t m_iCapacity = 0;
    int32_t m_iCount = 0;
    uint8_t m_cTag = 0;
    int32_t m_iCurIndex = 0;
    int32_t m_iListType = 0;
    int32_t m_iAllCodes = 1;
    char m_szSectorCode[3] = {};
    C_StockListFile m_File;
    std::vector<T_StockInfoKeys> m_vPushKeys;
    int32_t m_iCategory = -1;
    // The sector quote screen's name for m_iCategory: the category of a
    // sector list; none is -1 as for m_iCategory (category 0 is a real one).
    int32_t& iListKindCode() { return m_iCategory; }
    // The self-select mark: the list shows self-select list m_iSelfPage
    // (0-9); m_iPrevSelfPage is the list the block showed before.
    uint8_t m_bSelfSelect = 0;
    int32_t m_iSelfPage = 0;
    int32_t m_iPrevSelfPage = 0;
    std::unique_ptr<T_CommodityLocator[]> m_pEntries;

private:
    // The next slot, null (and the cut traced once per fill) when full.
    T_CommodityLocator* pNextSlot(const char* pszFiller);
    void vAppendKindCode(uint16_t wKind, uint16_t wCode, const char* pszFiller);
    void vAppendKey(const T_StockInfoKeys& k, const char* pszFiller);
    // Name-table rows through the row filters, then sorted; which kind-2
    // rows are registered for push.
    enum class E_Push { kNone, kWithSector, kAll };
    void vFillRecords(const std::vector<int32_t>& vRecords, bool bSkipCategory, E_Push ePush, size_t uMaxRows,
                      const char* pszFiller);
    void vLoadKernel(const char* pszKernel);
    void vSort();
    bool m_bCutTraced = false;
};

// The keys of the "國際金融" kernel.
void iGetKernelItems(std::vector<T_StockInfoKeys>& vKeys);
