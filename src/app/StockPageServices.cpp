#include "app/StockPageServices.h"

#include "decode/CurStatus.h"
#include "decode/TradeDate.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "frame/TaskState.h"
#include "kernel/CommodityLocator.h"
#include "kernel/DIRodeReader.h"
#include "lists/Shuttle.h"
#include "lists/StockChooser.h"
#include "platform/Clock.h"
#include "shell/AppAccessors.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <map>

namespace {

C_StockList& rActiveList() { return rScreenShuttle().rActive(); }

}  // namespace

C_StockPageServices::C_StockPageServices() { N_Frame::vSetStockPageServices(this); }

C_StockPageServices::~C_StockPageServices() { N_Frame::vSetStockPageServices(nullptr); }

void C_StockPageServices::vSetActiveUserListNumber(int n) { rActiveList().m_iSelfPage = n; }

void C_StockPageServices::vClearActiveList() { rActiveList().vClear(); }

bool C_StockPageServices::bLoadActiveList(const std::string& sTable) {
    return rActiveList().bLoadFile(sTable.c_str(), true);
}

void C_StockPageServices::vResetActivePosition() {
    C_SHUTTLE& s = rScreenShuttle();
    s.rActive().m_iCurIndex = 0;
    // The list's first commodity becomes current: the list's kind follows it.
    if (s.rActive().m_iCount > 0) s.iSetCurFromList();
}

bool C_StockPageServices::bSaveActiveList(const std::string& sTable) { return rActiveList().bSaveFile(sTable.c_str()); }

int C_StockPageServices::iActiveListType() { return rActiveList().m_iListType; }

void C_StockPageServices::vSetActiveListType(int iType) { rActiveList().m_iListType = iType; }

T_CommodityLocator C_StockPageServices::tCurrent() { return rScreenShuttle().m_CurStock; }

void C_StockPageServices::vSetCurrent(const T_CommodityLocator& t) { rScreenShuttle().iSetCurStockKey(t); }

// The navigator's screen word holds the code a page asks to go to next.
int C_StockPageServices::iPendingScreenCode() { return rScreenShuttle().m_iScreenWord; }

void C_StockPageServices::vSetPendingScreenCode(int iCode) { rScreenShuttle().m_iScreenWord = iCode; }

void C_StockPageServices::vSetScreenCode(int iCode) { rScreenShuttle().m_iScreenCode = iCode; }

void C_StockPageServices::vSaveTaskState() { N_Frame::vSaveTaskStates(); }

std::string C_StockPageServices::sCode(const T_CommodityLocator& t) { return N_ApKernel::sGetStockCode(t); }

bool C_StockPageServices::bIsFuture(const T_CommodityLocator& t) { return t.bIsFuture(); }

bool C_StockPageServices::bHasCurrentRow(const T_CommodityLocator& t) { return t.iCurrentRow >= 0; }

bool C_StockPageServices::bIsDynamicKind(const T_CommodityLocator& t) { return t.tKey.bIsDynamic(); }

bool C_StockPageServices::bPriceVolumeFieldsSet(const T_CommodityLocator& t) {
    if (t.tKey.bIsDynamic()) {
        // Futures and options on the futures board, the rest on the stock board.
        std::map<int32_t, int32_t> m{{2, 0}, {3, 0}, {4, 0}, {35, 0}, {9, 0}};
        if (!rDIRodeReader().bGetCurInt32(t.bIsFuture() ? 6 : 2, t.tKey, m)) return false;
        for (const auto& kv : m)
            if (kv.second == 0) return false;
        return true;
    }
    const auto* p = reinterpret_cast<const T_CUR_STATUS*>(pGetOldCurRecord(t.tKey.wKind(), t.iCurrentRow));
    return p && p->lOpen != 0 && p->lHigh != 0 && p->lLow != 0 && p->lPrice != 0 && p->lTotalVolume != 0;
}

bool C_StockPageServices::bHasOldCurRecord(const T_CommodityLocator& t) {
    return t.iCurrentRow >= 0 && pGetOldCurRecord(t.tKey.wKind(), t.iCurrentRow) != nullptr;
}

// Screen 283's page; a page number other than 0 lets the user choose the stock first.
int C_StockPageServices::iRunFundamentalsPage(int iPage) {
    return iCallService("iRunFundamentalsHomePage", 0, iPage != 0 ? 1 : 0);
}

bool C_StockPageServices::bChooseOneStock(T_CommodityLocator& t, std::string& sCode) {
    T_CommodityLocator chosen;
    if (iChooseOneStock(chosen, false) != 1) return false;
    t = chosen;
    sCode = N_ApKernel::sGetStockCode(chosen);
    return true;
}

int C_StockPageServices::iRunHistoryNews() { return iCallService("iRunStockHistoryNews", 1); }

bool C_StockPageServices::bIsLanClient() { return bIsNetClient(); }

bool C_StockPageServices::bNetCalculate() { return g_tConfig.bNetCalculate; }

// Days since 1970-01-01 of the local date.
int C_StockPageServices::iDayNumber() {
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    const int y = t.iMonth <= 2 ? t.iYear - 1 : t.iYear;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (t.iMonth + (t.iMonth > 2 ? -3 : 9)) + 2) / 5 + t.iDay - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int C_StockPageServices::iSecondsOfDay() {
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    return t.iHour * 3600 + t.iMinute * 60 + t.iSecond;
}

uint8_t C_StockPageServices::byMarketStatus() { return byMarketState(); }

void C_StockPageServices::vShowBox(const std::string& sText) { vShowErrorMessage(0, sText, 0.0f); }

int C_StockPageServices::iWaitKey() { return ::iWaitKey(); }

int C_StockPageServices::iPollKey() { return ::iPollKey(); }

void C_StockPageServices::vBeepAndWait(int iMilliseconds) {
    rBoxServices().vBeepAndWait(static_cast<uint32_t>(iMilliseconds));
}

void C_StockPageServices::vTrace(const std::string& sText) { iBugOut(0, "%s", sText.c_str()); }
