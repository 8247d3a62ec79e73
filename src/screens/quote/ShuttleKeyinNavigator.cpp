/*
 * Passes the calls of the typed-code entry on to one C_SHUTTLE held by reference, so the adapter
 * keeps no state of its own and the navigator must outlive it. The list calls act on whatever
 * rActive() returns at that moment, so the right list has to be active before its category, code
 * or cursor is set. Ids travel as a number and a text and are joined into a T_IdText here.
 */
#include "screens/quote/ShuttleKeyinNavigator.h"

#include "lists/Shuttle.h"
#include "lists/StockList.h"

#include <algorithm>
#include <cstring>

int C_ShuttleKeyinNavigator::iScreenCode() const { return m_r.m_iScreenCode; }
void C_ShuttleKeyinNavigator::vSetScreenCode(int iCode) { m_r.m_iScreenCode = iCode; }
int C_ShuttleKeyinNavigator::iActiveListType() const { return m_r.rActive().m_iListType; }
int C_ShuttleKeyinNavigator::iActiveKindHandle() const { return m_r.rActive().m_iCategory; }
void C_ShuttleKeyinNavigator::vSetActiveKindHandle(int iHandle) { m_r.rActive().m_iCategory = iHandle; }

std::string C_ShuttleKeyinNavigator::sActiveKindCode() const {
    const C_StockList& l = m_r.rActive();
    // The bounded length keeps the read inside the field even when its bytes hold no NUL.
    return std::string(l.m_szSectorCode, ::strnlen(l.m_szSectorCode, sizeof l.m_szSectorCode));
}

void C_ShuttleKeyinNavigator::vSetActiveKindCode(const std::string& sCode) {
    char* p = m_r.rActive().m_szSectorCode;
    // Three bytes are cleared and at most two copied, so the code stays terminated: "ABC" is
    // stored as "AB", and an empty string blanks it.
    std::memset(p, 0, 3);
    std::memcpy(p, sCode.data(), std::min<size_t>(sCode.size(), 2));
}

int C_ShuttleKeyinNavigator::iSetListType(int iType) { return m_r.iSetListType(iType); }

void C_ShuttleKeyinNavigator::vPositionActiveListAt(const T_CommodityLocator& tLocator) {
    C_StockList& l = m_r.rActive();
    // The first entry with the same key becomes the current one; without a match the cursor stays
    // where it was.
    for (int32_t i = 0; i < l.m_iCount; ++i)
        if (l.pEntry(i)->tKey == tLocator.tKey) {
            l.m_iCurIndex = i;
            return;
        }
}

int C_ShuttleKeyinNavigator::iSetCurStockKey(const T_CommodityLocator& tLocator) { return m_r.iSetCurStockKey(tLocator); }
T_CommodityLocator C_ShuttleKeyinNavigator::tCurrentStock() const { return m_r.m_CurStock; }

void C_ShuttleKeyinNavigator::GetCurId(int32_t& iNumber, std::string& sText) const {
    const T_IdText t = m_r.GetCurId();
    iNumber = t.iId;
    sText = t.sText;
}

void C_ShuttleKeyinNavigator::vSetCurId(int32_t iNumber, const std::string& sText) {
    m_r.vSetCurId(T_IdText(iNumber, sText));
}
int C_ShuttleKeyinNavigator::iSetCurStock(int iKind, uint16_t wCode) { return m_r.iSetCurStock(iKind, wCode); }
void C_ShuttleKeyinNavigator::vSetLinkId(int32_t iNumber, const std::string& sText) {
    m_r.vSetLinkId(T_IdText(iNumber, sText));
}
std::string C_ShuttleKeyinNavigator::sCurrentListName() const { return m_r.rActive().m_File.m_sListName; }
void C_ShuttleKeyinNavigator::vSelectNamedList(const std::string& sName) { m_r.vSelectNamedList(sName.c_str()); }

bool C_ShuttleKeyinNavigator::bSetListCategory(int iCategory, const T_CommodityLocator& tLocator) {
    m_r.rActive().m_iCategory = iCategory;
    m_r.m_wMarketWord = tLocator.tKey.wMarket();
    return true;
}

bool C_ShuttleKeyinNavigator::bSetMarketCode(const T_CommodityLocator& tLocator) {
    // A default key names no stock, so the market word is kept and the caller gets false.
    if (tLocator.tKey == T_StockInfoKeys()) return false;
    m_r.m_wMarketWord = tLocator.tKey.wMarket();
    return true;
}

void C_ShuttleKeyinNavigator::vClearHotKeyWord() { m_r.m_iLastWord = -1; }
bool C_ShuttleKeyinNavigator::bShowWeight() const { return m_r.m_iSectorMode == 1; }
void C_ShuttleKeyinNavigator::vSetShowWeight(bool bOn) { m_r.m_iSectorMode = bOn ? 1 : 0; }
int C_ShuttleKeyinNavigator::iWeightPos() const { return m_r.m_iSectorIndex; }
void C_ShuttleKeyinNavigator::vSetWeightPos(int iPos) { m_r.m_iSectorIndex = iPos; }
