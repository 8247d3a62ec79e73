#pragma once
// The stock navigator of a screen: the current commodity, the two stock
// lists the screen steps through (one active, its content chosen by a list
// type 1-48), the kernel key list, the current and link ids, and the sector
// kinds. The screen loop keeps the next screen code in it; screens hand it
// on or copy it whole.
#include "foundation/IdText.h"
#include "foundation/StockInfoKeys.h"
#include "lists/KernelKeyList.h"
#include "lists/NavigatorServices.h"
#include "lists/StockList.h"

#include <cstdint>
#include <string>
#include <vector>

class C_SHUTTLE {
public:
    C_SHUTTLE();
    ~C_SHUTTLE();
    C_SHUTTLE(const C_SHUTTLE&) = default;
    C_SHUTTLE& operator=(const C_SHUTTLE&) = default;

    bool bInit();
    void vReset();
    void vFreeAndReset();

    int32_t iSetListType(int32_t iType);
    void iSetListKeys(const std::vector<T_StockInfoKeys>& vKeys);
    // A per-thread buffer: a call on one screen thread never overwrites the
    // text another thread is copying.
    const char* szGetFsListName() const;

    int32_t iSetCurFromList();
    // The active list's position, when it lies in that list (0 to its count
    // minus one); any other position leaves it.
    void vSetListPosition(int32_t iPosition);
    int32_t iSetCurStockKey(const T_CommodityLocator& loc);
    int32_t iSetCurStock(int32_t iKind, int32_t iCode);
    void vSyncKeyListKey();

    void vLoadSectorKinds();
    void vSelectNamedList(const char* pszText);
    void vSetSectorMode(int32_t iMode);

    void vSetKeyListKeys(const T_StockInfoKeys* pFirst, const T_StockInfoKeys* pLast);
    std::string sGetCategoryText() const { return m_sCategory; }
    void vSetIdListItems(const std::vector<T_IdText>& v) { m_IdList.m_vItems = v; }
    void vSetCurId(const T_IdText& t);
    T_IdText GetCurId() const { return m_IdList.m_tCurrent; }
    void vSetLinkId(const T_IdText& t) { m_LinkList.m_tCurrent = t; }
    T_IdText GetLinkId() const { return m_LinkList.m_tCurrent; }

    // Stepping: 1 when the current commodity (or id) moved; wraps both ways.
    int32_t iNextStockInfo(int32_t iStep, int32_t iWithIndexRows);
    bool bNextKeyListItem(int32_t iStep);
    int32_t iLoadIntlList(int32_t iStep);

    C_StockList& rActive() { return m_aLists[m_iActiveList == 1 ? 1 : 0]; }

    int32_t m_iActiveList = 0;
    int32_t m_iFsGroup = 0;
    C_StockList m_aLists[2];
    int32_t m_iSpare = 0;
    std::vector<T_SectorKind> m_vSectorKinds;
    int32_t m_iSectorMode = 0;
    int32_t m_iSectorIndex = 0;
    T_StockInfoKeys m_tSecondKey;
    uint8_t m_cFutMarket = 0;
    int32_t m_iFutReserved = 0;
    int32_t m_iFutMode = 0;
    C_KernelKeyList m_KeyList;
    std::string m_sCategory;
    std::string m_sCategory2;
    uint16_t m_wMarketWord = 0;
    C_KernelIdList m_IdList;
    C_KernelIdList m_LinkList;
    uint8_t m_bIdCurrent = 0;
    int32_t m_iViaCQ = 0;
    // The sector quote screen's name for m_iViaCQ: the kind of sector screen
    // to reopen (0 none, 1 the market's sectors, 2 the user's).
    int32_t& iClassQuoReturnKind() { return m_iViaCQ; }
    // Flag bytes the screens keep here: byte 0 the commodity came from the
    // sector quote screen (bClassQuoReturn), byte 1 from the fundamentals
    // screen (ESC goes back there), byte 2 from a linked screen; bytes 3
    // and 4 are not given a meaning yet.
    uint8_t m_abyScreenFlags[5] = {0, 0, 0, 1, 0};
    uint8_t& rClassQuoReturn() { return m_abyScreenFlags[0]; }
    uint8_t& rFundamentalsReturn() { return m_abyScreenFlags[1]; }
    uint8_t& rLinkageMark() { return m_abyScreenFlags[2]; }
    int32_t m_iCurStockIndex = -1;
    int32_t m_iScreenWord = 0;
    int32_t m_iScreenCode = 101;
    int32_t m_aiScreenParams[3] = {-1, 0, 0};
    int32_t m_aiScreenWords[2] = {0, 0};
    uint8_t m_byScreenByte = 0;
    int32_t m_iLastWord = -1;
    // The chart settings files are to be read again from disk: the chart
    // entries read them and clear it, and so does the screen loop after
    // every screen.
    uint8_t m_bySettingsReload = 0;
    T_CommodityLocator m_CurStock;
    // The option screens' chosen stock option product of the current stock
    // (0 its first).
    int32_t m_iStockOptionIndex = 0;
    // The option screen's month letter of its product series (0 none) and
    // the futures store's near/far mapping handle it last saw.
    char m_cOptionMonth = 0;
    int32_t m_iNearFarHandle = 0;
    // The broker branch the broker-branch day chart shows (-1 none).
    int32_t m_iChartBrokerId = -1;
    // The chart-entry flag: a screen sets it to 1 before it hands over to
    // the day or minute chart.
    int32_t m_iChartEntry = 0;

private:
    // The locator copy rule of the current commodity.
    int32_t iTakeLocator(const T_CommodityLocator& loc);
    // The step's locator assignment: key, id word, row information, code.
    void vAssign(const T_CommodityLocator& loc);
    int32_t iStepInMaster(int32_t iStep, int32_t iWithIndexRows);
    int32_t iStepFutures(int32_t iStep);
};

// The navigator of the calling screen thread. The screen loop initialises it
// when the thread starts its loop and frees it when the loop ends; every
// screen entry of that thread steps through it, so a screen that leads to
// another hands over its commodity and list.
C_SHUTTLE& rScreenShuttle();
// Whether the calling thread's navigator has its lists (bInit ran).
bool bScreenShuttleReady();
// The calling thread's navigator with its lists: made (bInit) on the first
// call of an entry that runs before the screen loop made them.
C_SHUTTLE& rReadyScreenShuttle();

// The navigator's active list takes a category of the stock name table (the
// rows it collects when reloaded) and, with a locator, that commodity's
// market code; true when the stock name table is loaded.
bool bSetListCategory(C_SHUTTLE& rNavigator, int32_t iCategory, const T_CommodityLocator* pLocator);
