/*
 * Keeps what a screen is looking at: two stock lists with one active, a key list, id lists, sector
 * kinds and the current commodity. bInit sizes and fills the stock lists; iSetListType later swaps
 * the content and picks a new current commodity. Whole locators pass through iTakeLocator, which
 * also records the key's market word, while iSetCurStock zeroes that word. The stepping code reads
 * the word to choose between the key list and the other ways to step. The navigator itself is one
 * object per thread, so calls on the same thread share all this state.
 */
#include "lists/Shuttle.h"

#include "foundation/DataSet.h"
#include "foundation/ScreenSetting.h"
#include "kernel/CommodityLocator.h"
#include "lists/ListNameTable.h"
#include "lists/StockListServices.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

C_SHUTTLE::C_SHUTTLE() { vReset(); }

C_SHUTTLE::~C_SHUTTLE() {
    m_CurStock.vClear();
    m_IdList = C_KernelIdList();
    m_LinkList = C_KernelIdList();
    for (C_StockList& l : m_aLists) l.vFree();
    m_vSectorKinds.clear();
}

// The current commodity, the key list, the id lists and m_iFsGroup are not touched here. The stock
// lists are freed, so bInit has to run again before they hold entries.
void C_SHUTTLE::vReset() {
    m_iActiveList = 0;
    m_iSectorMode = 0;
    m_iSectorIndex = 0;
    m_cFutMarket = 0;
    m_iFutReserved = 0;
    m_iFutMode = 0;
    m_wMarketWord = 0;
    m_bIdCurrent = 0;
    m_iViaCQ = 0;
    const uint8_t kFlags[5] = {0, 0, 0, 1, 0};
    std::memcpy(m_abyScreenFlags, kFlags, sizeof kFlags);
    m_iCurStockIndex = -1;
    m_iScreenCode = 101;
    m_aiScreenParams[0] = -1;
    m_aiScreenParams[1] = m_aiScreenParams[2] = 0;
    m_iLastWord = -1;
    m_bySettingsReload = 0;
    m_iChartEntry = 0;
    m_vSectorKinds.clear();
    for (C_StockList& l : m_aLists) l.vFree();
    // SETTING.DAT is written back only when it could be read: an unreadable
    // file is not replaced by an empty one.
    C_DataSet set;
    if (C_ScreenSetting::bLoadSetting(set)) C_ScreenSetting::bSaveSetting(set);
}

void C_SHUTTLE::vFreeAndReset() {
    for (C_StockList& l : m_aLists) l.vFree();
    vReset();
}

bool C_SHUTTLE::bInit() {
    // Room for the largest content: kinds 0 and 1 with 30 and 21 extra rows, then kinds 2, 5 and
    // 6. Counts of 900, 700, 100, 20 and 10 give 1781 entries.
    const int32_t n = iGetOldKindCount(0) + 30 + iGetOldKindCount(1) + 21 + iGetOldKindCount(2) + iGetOldKindCount(5) +
                      iGetOldKindCount(6);
    for (C_StockList& l : m_aLists) {
        if (!l.bAlloc(n, 0)) {
            // Both lists or neither: when the second allocation fails, the first is given back
            // too.
            for (C_StockList& f : m_aLists) f.vFree();
            vReset();
            return false;
        }
        l.vLoadKind(0, l.m_iAllCodes == 0);
    }
    m_iActiveList = 0;
    vLoadSectorKinds();
    return true;
}

const char* C_SHUTTLE::szGetFsListName() const {
    // The next call on the same thread overwrites this text, so a caller that keeps it must copy
    // it, as iSetListType does. Group 0 gives "FS_STK.DAT", group 3 gives "FS_STK03.dat".
    thread_local char ac[260];
    if (m_iFsGroup <= 0) std::snprintf(ac, sizeof ac, "FS_STK.DAT");
    else std::snprintf(ac, sizeof ac, "FS_STK%02d.dat", m_iFsGroup);
    return ac;
}

int32_t C_SHUTTLE::iSetListType(int32_t iType) {
    C_StockList& l = rActive();
    // Types outside 1 to 48 become 0, which loads nothing and only takes the commodity at the
    // list's present position.
    l.m_iListType = iType >= 1 && iType <= 48 ? iType : 0;
    // The list is emptied before the file is read, and the position goes back to the first entry
    // so that iSetCurFromList does not use an index of the former content.
    auto vLoadFile = [&l](const char* pszName, bool bPush) {
        l.vClear();
        l.bLoadFile(pszName, bPush);
        l.m_iCurIndex = 0;
    };
    switch (l.m_iListType) {
    case 1: l.vLoadKind(0, l.m_iAllCodes == 0); break;
    case 2: l.vLoadKind(1, l.m_iAllCodes == 0); break;
    case 3: l.vLoadKind(2, l.m_iAllCodes == 0); break;
    case 4:
    case 46: l.vLoadCollected(m_cFutMarket, m_iFutMode); break;
    case 5:
    case 11:
    case 31: vLoadFile("USERSTK.DAT", true); break;
    case 6: l.iReload(); break;
    case 8:
    case 17: {
        const std::string sName = szGetFsListName();
        vLoadFile(sName.c_str(), false);
        break;
    }
    case 12:
        m_sCategory.clear();
        m_KeyList.vLoad("興櫃", m_sCategory, m_sCategory2);
        break;
    case 14: l.vLoadGroup7(); break;
    case 16: l.vLoadIntlFinance(); break;
    case 18: l.vLoadSpreads(); break;
    case 20:
    // These two types fill the key list, not the stock list, so the commodity comes from the key
    // list's current key and the method returns before iSetCurFromList could replace it.
    case 21: {
        m_sCategory = l.m_iListType == 20 ? "非指數" : "指數類";
        m_KeyList.vLoad("港股", m_sCategory, m_sCategory2);
        T_CommodityLocator t;
        t.tKey = m_KeyList.m_tCurKey;
        return iSetCurStockKey(t);
    }
    case 23:
        m_sCategory.clear();
        m_IdList.vLoad("國際指數", m_sCategory, m_sCategory2);
        break;
    case 24: m_sCategory.clear(); break;
    case 29:
        m_sCategory.clear();
        m_IdList.vLoad("國際股市", m_sCategory, m_sCategory2);
        break;
    case 30:
        m_sCategory.clear();
        m_IdList.vLoad("國際原物料", m_sCategory, m_sCategory2);
        break;
    case 33: vLoadFile("KINDSTK.DAT", true); break;
    default: break;   // a tag: the screens fill such lists themselves
    }
    return iSetCurFromList();
}

void C_SHUTTLE::iSetListKeys(const std::vector<T_StockInfoKeys>& vKeys) {
    std::vector<T_CommodityLocator> v;
    v.reserve(vKeys.size());
    for (const T_StockInfoKeys& k : vKeys) {
        T_CommodityLocator t;
        vSetCommodityKey(t.tKey, k.wKind(), k.wCode());
        // Kinds 0x70 and 0x5F are not looked up in the stock rows; their locators carry the key
        // alone.
        if (k.wKind() != 0x70 && k.wKind() != 0x5F) {
            t.iRow = N_ApKernel::iFindStockRow(k.wKind(), k.wCode());
            t.iCurrentRow = t.iGetRowInfo();
        }
        v.push_back(t);
    }
    rActive().vSetLocators(v);
}

int32_t C_SHUTTLE::iTakeLocator(const T_CommodityLocator& loc) {
    // Everything needed is copied out before m_CurStock is cleared, because loc may refer to
    // m_CurStock itself.
    const T_StockInfoKeys k = loc.tKey;
    const int32_t iRow = k.bIsDynamic() ? 0 : loc.iRow;
    const int32_t iInfo = loc.iCurrentRow;
    char acCode[20] = {};
    // At most 10 characters go into a zeroed buffer of 20, so the code text stays terminated even
    // when the source fills its field.
    std::memcpy(acCode, loc.szCode, std::min<size_t>(strnlen(loc.szCode, sizeof loc.szCode), 10));
    m_CurStock.vClear();
    m_CurStock.tKey = k;
    m_CurStock.iRow = iRow;
    m_CurStock.iCurrentRow = iInfo;
    std::memcpy(m_CurStock.szCode, acCode, sizeof acCode);
    m_wMarketWord = k.wMarket();
    return m_wMarketWord;
}

void C_SHUTTLE::vSetListPosition(int32_t iPosition) {
    C_StockList& l = rActive();
    if (iPosition >= 0 && iPosition < l.m_iCount) l.m_iCurIndex = iPosition;
}

int32_t C_SHUTTLE::iSetCurFromList() {
    C_StockList& l = rActive();
    // An empty list gives the empty locator.
    T_CommodityLocator empty;
    const T_CommodityLocator* p =
        l.m_pEntries && l.m_iCurIndex >= 0 && l.m_iCurIndex <= l.m_iCapacity ? &l.m_pEntries[static_cast<size_t>(l.m_iCurIndex)] : &empty;
    return iTakeLocator(*p);
}

int32_t C_SHUTTLE::iSetCurStockKey(const T_CommodityLocator& loc) {
    const int32_t w = iTakeLocator(loc);
    vSyncKeyListKey();
    return w;
}

int32_t C_SHUTTLE::iSetCurStock(int32_t iKind, int32_t iCode) {
    m_CurStock.vClear();
    vSetCommodityKey(m_CurStock.tKey, static_cast<uint16_t>(iKind), static_cast<uint16_t>(iCode));
    if (iKind != 0x70 && iKind != 0x5F) {
        m_CurStock.iRow = N_ApKernel::iFindStockRow(iKind, static_cast<uint16_t>(iCode));
        m_CurStock.iCurrentRow = m_CurStock.iGetRowInfo();
    }
    // With the word at 0 the next iNextStockInfo does not go to the key list but to the sector
    // kinds or the active list. iTakeLocator, by contrast, takes the word from the key.
    m_wMarketWord = 0;
    vSyncKeyListKey();
    return 0;
}

// bNextKeyListItem starts from the key list's own current key, so that key must follow the
// commodity. The id mark is dropped because a commodity, not an id, is now current; vSetCurId sets
// it again.
void C_SHUTTLE::vSyncKeyListKey() {
    m_KeyList.m_tCurKey = m_CurStock.tKey;
    m_bIdCurrent = 0;
}

void C_SHUTTLE::vLoadSectorKinds() {
    I_NavigatorServices& svc = rNavigatorServices();
    // Without the sector kernel the kinds loaded earlier and the sector index stay.
    if (!svc.bSectorKernelExists()) return;
    m_vSectorKinds.clear();
    // The group order 2, 4, 3 is the order in which sector stepping walks the kinds. A group that
    // cannot be read adds nothing.
    for (int32_t iGroup : {2, 4, 3}) {
        std::vector<T_SectorKind> v;
        if (svc.bGetKindList(iGroup, v)) m_vSectorKinds.insert(m_vSectorKinds.end(), v.begin(), v.end());
    }
    m_iSectorIndex = 0;
}

void C_SHUTTLE::vSelectNamedList(const char* pszText) {
    if (!pszText) return;
    for (size_t i = 0; i < m_vSectorKinds.size(); ++i) {
        // The text may fill all 16 bytes without a terminator, so its length is bounded before the
        // comparison.
        const std::string s(m_vSectorKinds[i].szText, strnlen(m_vSectorKinds[i].szText, 16));
        // The search runs on after a match, so the last of several equal names wins. Without a
        // match the index stays.
        if (::strcasecmp(s.c_str(), pszText) == 0) m_iSectorIndex = static_cast<int32_t>(i);
    }
}

void C_SHUTTLE::vSetSectorMode(int32_t iMode) {
    m_iSectorMode = iMode;
    if (iMode == 0) m_iSectorIndex = 0;
}

void C_SHUTTLE::vSetKeyListKeys(const T_StockInfoKeys* pFirst, const T_StockInfoKeys* pLast) {
    m_KeyList.m_vKeys.assign(pFirst, pLast);
    // An empty range empties the key list but leaves its current key, since there is no first key
    // to take.
    if (pFirst != pLast) m_KeyList.m_tCurKey = *pFirst;
}

void C_SHUTTLE::vSetCurId(const T_IdText& t) {
    m_IdList.m_tCurrent = t;
    m_bIdCurrent = 1;
}

namespace {
struct T_ThreadShuttle {
    C_SHUTTLE tShuttle;
};
T_ThreadShuttle& rThreadShuttle() {
    // Built on the thread's first call, which runs vReset through the constructor, and destroyed
    // when the thread ends.
    thread_local T_ThreadShuttle s;
    return s;
}
}  // namespace

C_SHUTTLE& rScreenShuttle() { return rThreadShuttle().tShuttle; }

bool bScreenShuttleReady() {
    const C_SHUTTLE& n = rScreenShuttle();
    return n.m_aLists[0].m_iCapacity > 0 && n.m_aLists[1].m_iCapacity > 0;
}

C_SHUTTLE& rReadyScreenShuttle() {
    if (!bScreenShuttleReady()) rScreenShuttle().bInit();
    return rScreenShuttle();
}

bool bSetListCategory(C_SHUTTLE& rNavigator, int32_t iCategory, const T_CommodityLocator* pLocator) {
    // Only the category and market code are set; the rows change when the list is next reloaded,
    // for example by list type 6. Both are set even when the result is false.
    C_StockList& l = rNavigator.rActive();
    l.m_iCategory = iCategory;
    if (pLocator) l.vSetMarketCode(*pLocator);
    return rListNameTable().bLoaded();
}
