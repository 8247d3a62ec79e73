#pragma once
// The typed-code entry's view of a screen's navigator: the entry box reads
// and moves the screen's lists, current stock and ids through it.
#include "frame/KeyinID.h"

class C_SHUTTLE;

class C_ShuttleKeyinNavigator : public N_Frame::I_KeyinNavigator {
public:
    explicit C_ShuttleKeyinNavigator(C_SHUTTLE& r) : m_r(r) {}
    int iScreenCode() const override;
    void vSetScreenCode(int iCode) override;
    int iActiveListType() const override;
    int iActiveKindHandle() const override;
    void vSetActiveKindHandle(int iHandle) override;
    std::string sActiveKindCode() const override;
    void vSetActiveKindCode(const std::string& sCode) override;
    int iSetListType(int iType) override;
    void vPositionActiveListAt(const T_CommodityLocator& tLocator) override;
    int iSetCurStockKey(const T_CommodityLocator& tLocator) override;
    T_CommodityLocator tCurrentStock() const override;
    void GetCurId(int32_t& iNumber, std::string& sText) const override;
    void vSetCurId(int32_t iNumber, const std::string& sText) override;
    // The weighted-index flag and position are the navigator's sector-index
    // list mode and entry, which the chart entries open first: a typed index
    // code switches it on at its entry, any other typed code off.
    bool bShowWeight() const override;
    void vSetShowWeight(bool bOn) override;
    int iWeightPos() const override;
    void vSetWeightPos(int iPos) override;
    int iSetCurStock(int iKind, uint16_t wCode) override;
    void vSetLinkId(int32_t iNumber, const std::string& sText) override;
    std::string sCurrentListName() const override;
    void vSelectNamedList(const std::string& sName) override;
    bool bSetListCategory(int iCategory, const T_CommodityLocator& tLocator) override;
    bool bSetMarketCode(const T_CommodityLocator& tLocator) override;
    void vClearHotKeyWord() override;

private:
    C_SHUTTLE& m_r;
};
