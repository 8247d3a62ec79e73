#pragma once
// The stock-page helpers' services in the program: the calling screen
// thread's navigator (its active list, current commodity and screen codes),
// the commodity tables, the one-stock chooser, the node and the clock;
// installed for the life of the object.
#include "frame/StockPageHelpers.h"

class C_StockPageServices : public N_Frame::I_StockPageServices {
public:
    C_StockPageServices();
    ~C_StockPageServices() override;
    C_StockPageServices(const C_StockPageServices&) = delete;
    C_StockPageServices& operator=(const C_StockPageServices&) = delete;

    void vSetActiveUserListNumber(int n) override;
    void vClearActiveList() override;
    bool bLoadActiveList(const std::string& sTable) override;
    void vResetActivePosition() override;
    bool bSaveActiveList(const std::string& sTable) override;
    int iActiveListType() override;
    void vSetActiveListType(int iType) override;
    T_CommodityLocator tCurrent() override;
    void vSetCurrent(const T_CommodityLocator& t) override;
    int iPendingScreenCode() override;
    void vSetPendingScreenCode(int iCode) override;
    void vSetScreenCode(int iCode) override;
    void vSaveTaskState() override;
    std::string sCode(const T_CommodityLocator& t) override;
    bool bIsFuture(const T_CommodityLocator& t) override;
    bool bHasCurrentRow(const T_CommodityLocator& t) override;
    bool bIsDynamicKind(const T_CommodityLocator& t) override;
    bool bPriceVolumeFieldsSet(const T_CommodityLocator& t) override;
    bool bHasOldCurRecord(const T_CommodityLocator& t) override;
    int iRunFundamentalsPage(int iPage) override;
    bool bChooseOneStock(T_CommodityLocator& t, std::string& sCode) override;
    int iRunHistoryNews() override;
    bool bIsLanClient() override;
    bool bNetCalculate() override;
    int iDayNumber() override;
    int iSecondsOfDay() override;
    uint8_t byMarketStatus() override;
    void vShowBox(const std::string& sText) override;
    int iWaitKey() override;
    int iPollKey() override;
    void vBeepAndWait(int iMilliseconds) override;
    void vTrace(const std::string& sText) override;
};
