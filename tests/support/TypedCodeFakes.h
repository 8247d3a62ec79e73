// What a screen's typed-code entry and its web-page keys reach, for tests:
// an entry that knows one listed stock by its code, and a page host that
// records what it was asked to open.
#pragma once

#include "foundation/StockInfoKeys.h"
#include "frame/KeyinID.h"
#include "frame/WebPages.h"

#include <cstdint>
#include <string>
#include <vector>

namespace typedtest {

// Knows the listed stock of one code (with its name-table row); every other
// text names nothing, and no category or sector code exists.
class C_OneTypedStock : public N_Frame::I_KeyinServices {
public:
    C_OneTypedStock(const char* pszCode, uint16_t wCode) : m_sCode(pszCode), m_wCode(wCode) {
        N_Frame::vSetKeyinServices(this);
    }
    ~C_OneTypedStock() override { N_Frame::vSetKeyinServices(nullptr); }
    N_Frame::T_TypedCommodity tCommodityFromText(const std::string& s, const T_StockInfoKeys&) override {
        N_Frame::T_TypedCommodity c;
        if (s != m_sCode) return c;
        c.bValid = true;
        c.bHasNameRow = true;
        T_StockInfoKeys k;
        vSetCommodityKey(k, 0, m_wCode);
        c.tLocator.vSetKey(k);
        return c;
    }
    bool bMappingHasSymbol(const std::string&, const std::string&) override { return false; }
    bool bFindIdentifier(const std::string&, const std::string&, int32_t&) override { return false; }
    void vBuildBrokerIndexes() override {}
    void vRestartSession() override {}
    bool bNameTablesLoaded() override { return true; }
    int iFindCategoryByCode(const std::string&) override { return -1; }
    bool bFirstStockOfCategory(int, T_CommodityLocator&) override { return false; }
    bool bFirstStockByCodePrefix(const std::string&, T_CommodityLocator&) override { return false; }
    std::string sStoredCode(const std::string& s) override { return s; }
    bool bIsPublicIndexCode(const std::string&) override { return false; }
    bool bIsFuture(const T_CommodityLocator&) override { return false; }
    std::string sCodeOf(const T_StockInfoKeys&) override { return std::string(); }
    bool bIndexOfCode(const std::string&, T_CommodityLocator&) override { return false; }

private:
    std::string m_sCode;
    uint16_t m_wCode;
};

// The pages the web-page keys open, as the shell was asked to open them.
class C_PageOpenings : public N_Frame::I_PageWindowHost {
public:
    C_PageOpenings() {
        N_Frame::vSetPageWindowHost(this);
        N_Frame::T_WebLinkDefaults d;
        d.sHomePage = "https://home.example/";
        d.sSocialPage = "https://social.example/";
        N_Frame::vSetWebLinkDefaults(d);
    }
    ~C_PageOpenings() override {
        N_Frame::vSetWebLinkDefaults(N_Frame::T_WebLinkDefaults());
        N_Frame::vSetPageWindowHost(nullptr);
    }
    bool bFindWindow(const std::string&) override { return false; }
    bool bStartViewer(const std::string& s, uint32_t) override {
        m_vCalls.push_back("start " + s);
        return false;
    }
    void vPlaceWindow(const std::string&, int) override {}
    bool bSendCopyData(const std::string&, uint32_t, const std::vector<char>&) override { return false; }
    bool bShellOpen(const std::string& s) override {
        m_vCalls.push_back("shell " + s);
        return true;
    }
    void vCloseWindow(const std::string&) override {}
    std::vector<std::string> m_vCalls;
};

}  // namespace typedtest
