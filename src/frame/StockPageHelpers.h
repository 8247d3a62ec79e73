#pragma once
// Helpers screens call on their current commodity or their stock
// navigator: the price-volume table check, the numbered user lists, the
// fundamentals page and the history news of a stock, the refusal of heavy
// calculations on a LAN client during trading hours, the default quote
// columns and the file extensions of downloaded data kinds.
#include <cstdint>
#include <string>
#include <vector>

#include "foundation/StockInfoKeys.h"

namespace N_Frame {

// What the helpers use of the navigator, the commodity objects, the pages
// and the messages of the calling screen.
class I_StockPageServices {
public:
    virtual ~I_StockPageServices() = default;
    // The navigator's active list and current commodity.
    virtual void vSetActiveUserListNumber(int n) = 0;
    virtual void vClearActiveList() = 0;
    virtual bool bLoadActiveList(const std::string& sTable) = 0;
    virtual void vResetActivePosition() = 0;
    virtual bool bSaveActiveList(const std::string& sTable) = 0;
    virtual int iActiveListType() = 0;
    virtual void vSetActiveListType(int iType) = 0;
    virtual T_CommodityLocator tCurrent() = 0;
    virtual void vSetCurrent(const T_CommodityLocator& t) = 0;
    virtual int iPendingScreenCode() = 0;
    virtual void vSetPendingScreenCode(int iCode) = 0;
    virtual void vSetScreenCode(int iCode) = 0;
    virtual void vSaveTaskState() = 0;
    // The commodity object of a locator.
    virtual std::string sCode(const T_CommodityLocator& t) = 0;
    virtual bool bIsFuture(const T_CommodityLocator& t) = 0;
    virtual bool bHasCurrentRow(const T_CommodityLocator& t) = 0;
    virtual bool bIsDynamicKind(const T_CommodityLocator& t) = 0;
    // Quote fields 2, 3, 4, 35 and 9 (dynamic kinds), or the five fields of
    // the old current record; false when a value is 0 or there is none.
    virtual bool bPriceVolumeFieldsSet(const T_CommodityLocator& t) = 0;
    virtual bool bHasOldCurRecord(const T_CommodityLocator& t) = 0;
    // Pages and dialogs.
    virtual int iRunFundamentalsPage(int iPage) = 0;
    virtual bool bChooseOneStock(T_CommodityLocator& t, std::string& sCode) = 0;
    virtual int iRunHistoryNews() = 0;
    // The node and the clock.
    virtual bool bIsLanClient() = 0;
    virtual bool bNetCalculate() = 0;
    virtual int iDayNumber() = 0;
    virtual int iSecondsOfDay() = 0;
    virtual uint8_t byMarketStatus() = 0;
    // The error box (type 0), key reads and the beep pause.
    virtual void vShowBox(const std::string& sText) = 0;
    virtual int iWaitKey() = 0;
    virtual int iPollKey() = 0;
    virtual void vBeepAndWait(int iMilliseconds) = 0;
    virtual void vTrace(const std::string& sText) = 0;
};
// Null restores the stand-in: no navigator, no pages (each answer refuses
// or does nothing; traced once), a stand-alone node.
void vSetStockPageServices(I_StockPageServices* p);
bool bStockPageServicesAttached();

bool iOpenPriceVolumeTable();
int iSelectUserStockList(int n);
int iShowStockDocPage(int iPage);
bool bRunStockDocViewer(int iPage);
// The screen the navigator was asked for (0 when none), e.g. by the pages
// bRunStockDocViewer showed.
int iRequestedScreenCode();
int iRunStockNewsViewer(bool bChoose);
int iRunStockNewsScreen(bool bChoose);
bool bNotDuringTrading();
// The same test without the message or the wait (for a thread with no
// screen, such as the screening robot's).
bool bTradingGuardRefuses();
// The market status byte the services report (0 without services).
uint8_t byPageMarketStatus();

struct T_QuoteColumn {
    std::string sName;
    std::string sTitle;
    int32_t iWidth = 0;
};
// Quote types 5 (1-30 columns) and 11 (1-16); other types or counts change nothing.
int iFillQuoteColumns(std::vector<T_QuoteColumn>& vColumns, int iCount, int iQuoteType);
// Title and width of column i from its name, for a commodity kind (4 and 46: futures).
int iSetQuoteColumnWidth(const std::string& sName, std::vector<T_QuoteColumn>& vColumns, int i, int iKind = 0);

namespace TeleExtension {
const char* cpGetMarginExtension(int iKind, const char* pszOption, char* pszBuffer);
const char* cpGetMarginTotalExtension(const char* pszOption, char* pszBuffer, int iSize);
const char* cpGetNationIndexExtension(int iType, char* pszBuffer);
}  // namespace TeleExtension

}  // namespace N_Frame
