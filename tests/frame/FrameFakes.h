#pragma once
// Fakes of the navigator and the name-table lookups shared by the frame tests.
#include <string>
#include <vector>

#include "frame/TaskState.h"

namespace frametest {

// Name tables with one resolvable kind code "AB"; a key has a market when
// its code word is not 0; stock "0001" has the code word 0x0101.
class C_FakeLookups : public N_Frame::I_TaskLookups {
public:
    bool bNameTablesLoaded() override { return m_bLoaded; }
    uint16_t wFirstStockCode() override { return m_bLoaded ? 0x0101 : 0; }
    bool bKindCodeResolves(const std::string& s) override { return s == "AB"; }
    bool bLocatorHasMarket(const T_CommodityLocator& t) override { return t.tKey.wCode() != 0; }
    std::string sCommodityKeyText(const T_StockInfoKeys& k) override { return T_StockInfoKeys::sKeyText(k); }
    bool bCommodityKeyFromText(const std::string& s, T_StockInfoKeys& k) override {
        T_StockInfoKeys t;
        vSetStockKeyFromText(t, s.c_str());
        if (t.wCode() == 0) return false;
        k = t;
        return true;
    }
    int iSecondFontSize() override { return m_iFont; }
    void vSetSecondFontSize(int i) override { m_iFont = i; }
    bool m_bLoaded = true;
    int m_iFont = 16;
};

class C_FakeNavigator : public N_Frame::I_TaskNavigator {
public:
    int iScreenCode() const override { return m_iCode; }
    void vSetScreenCode(int i) override { m_iCode = i; }
    int iActiveListType() const override { return m_iListType; }
    int iActiveKindHandle() const override { return m_iHandle; }
    void vSetActiveKindHandle(int i) override { m_iHandle = i; }
    std::string sActiveKindCode() const override { return m_sKind; }
    void vSetActiveKindCode(const std::string& s) override { m_sKind = s; }
    int iSetListType(int i) override {
        m_vCalls.push_back("list " + std::to_string(i));
        m_iListType = i;
        return 0;
    }
    void vPositionActiveListAt(const T_CommodityLocator& t) override {
        m_vCalls.push_back("position " + std::to_string(t.tKey.wCode()));
    }
    int iSetCurStockKey(const T_CommodityLocator& t) override {
        m_tCur = t;
        return 0;
    }
    T_CommodityLocator tCurrentStock() const override { return m_tCur; }
    void GetCurId(int32_t& n, std::string& s) const override {
        n = m_iId;
        s = m_sId;
    }
    void vSetCurId(int32_t n, const std::string& s) override {
        m_iId = n;
        m_sId = s;
        m_bIdChanged = true;
    }
    bool bShowWeight() const override { return m_bWeight; }
    void vSetShowWeight(bool b) override { m_bWeight = b; }
    int iWeightPos() const override { return m_iWeightPos; }
    void vSetWeightPos(int i) override { m_iWeightPos = i; }

    int m_iCode = 0;
    int m_iListType = 1;
    int m_iHandle = 0;
    std::string m_sKind;
    T_CommodityLocator m_tCur;
    int32_t m_iId = 0;
    std::string m_sId;
    bool m_bIdChanged = false;
    bool m_bWeight = false;
    int m_iWeightPos = 0;
    std::vector<std::string> m_vCalls;
};

}  // namespace frametest
