#pragma once
// A headless screen with a temporary data root, a fake update hub and a
// fake stock source: two kernels ("上市", "上櫃") with a handful of stocks
// in chosen categories, for the quote blocks and the quote main screen.
#include "support/GuiTestScreen.h"
#include "support/FakeHub.h"
#include "screens/quote/QuoteBase.h"
#include "screens/quote/QuoteStockSource.h"

#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quotetest {

struct T_FakeStock {
    std::string sCode;      // empty: no name-table record
    std::set<std::string> sCategories;
};

class C_FakeStockSource : public I_QuoteStockSource {
public:
    C_FakeStockSource() { vSetQuoteStockSource(this); }
    ~C_FakeStockSource() override { vSetQuoteStockSource(nullptr); }

    bool bKernelKeys(const char* pszKernel, std::vector<T_StockInfoKeys>& v) override {
        v.clear();
        auto it = m_mKernels.find(pszKernel);
        if (it == m_mKernels.end()) return false;
        v = it->second;
        return true;
    }
    bool bStockCode(const T_StockInfoKeys& k, std::string& s) override {
        auto it = m_mStocks.find(iKey(k));
        if (it == m_mStocks.end() || it->second.sCode.empty()) return false;
        s = it->second.sCode;
        return true;
    }
    bool bIsCategoryStock(const std::string& s) override {
        for (const char* c : {"0121", "0122", "0223", "0224"})
            if (pFind(s) && pFind(s)->sCategories.count(c)) return true;
        return false;
    }
    bool bIsCategory06Stock(const std::string& s, bool bNarrow) override {
        const T_FakeStock* p = pFind(s);
        if (!p) return false;
        if (p->sCategories.count("06")) return true;
        if (bNarrow) return false;
        for (const char* c : {"0100", "0237", "0123", "0225", "0135", "0235"})
            if (p->sCategories.count(c)) return true;
        return false;
    }

    // Adds a stock to a kernel; wCode is its code word.
    T_StockInfoKeys tAdd(const char* pszKernel, uint16_t wKind, uint16_t wCode, const std::string& sCode,
                         std::set<std::string> cats = {}) {
        const T_StockInfoKeys k = tStockKey(wKind, wCode);
        m_mKernels[pszKernel].push_back(k);
        m_mStocks[iKey(k)] = T_FakeStock{sCode, std::move(cats)};
        return k;
    }
    std::string sCodeOf(const T_StockInfoKeys& k) const {
        auto it = m_mStocks.find(iKey(k));
        return it == m_mStocks.end() ? std::string() : it->second.sCode.empty() ? "?" : it->second.sCode;
    }

    std::map<std::string, std::vector<T_StockInfoKeys>> m_mKernels;

private:
    static int64_t iKey(const T_StockInfoKeys& k) { return (int64_t(k.wKind()) << 16) | k.wCode(); }
    const T_FakeStock* pFind(const std::string& s) const {
        for (const auto& kv : m_mStocks)
            if (kv.second.sCode == s) return &kv.second;
        return nullptr;
    }
    std::map<int64_t, T_FakeStock> m_mStocks;
};

class C_QuoteScreenTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        C_GuiScreenTest::SetUp();
        ASSERT_TRUE(bSetFontSize(16));
        ASSERT_TRUE(bSetSecondFontSize(16));  // the quote grids' unified font
        m_pHost->m_clock.m_dwTick = 100000;
        N_Quote::vSetQuoteBlockConfig(&m_tConfig);
        // Listed: a plain stock, an ETF, a special-category stock, a key the
        // name table does not know and a six-character code; OTC: a plain
        // stock and an ETF.
        vStock("上市", 0, 1101, "1101", {}, 0);
        vStock("上市", 0, 50, "0050", {"06"}, 0);
        vStock("上市", 0, 2801, "2801", {"0121"}, 0);
        vStock("上市", 0, 9999, "", {}, 0);
        vStock("上市", 0, 12345, "123456", {}, 0);
        vStock("上櫃", 1, 6488, "6488", {}, 1);
        vStock("上櫃", 1, 6201, "006201", {"06"}, 1);
    }
    void TearDown() override {
        N_Quote::vSetQuoteBlockConfig(nullptr);
        C_GuiScreenTest::TearDown();
        vRemoveRoot();
    }
    void vStock(const char* pszKernel, uint16_t wKind, uint16_t wCode, const std::string& sCode,
                std::set<std::string> cats, int32_t iBoard) {
        const T_StockInfoKeys k = m_src.tAdd(pszKernel, wKind, wCode, sCode, std::move(cats));
        T_FakeCommodity& c = m_hub.rAdd(iBoard, k);
        c.mText[0] = sCode.empty() ? std::string("無名") : "N" + sCode;
        c.mText[1] = sCode;
        c.mInt[3] = 2;
        c.mInt[12] = 10000;
        c.mInt[6] = 10150;
        c.mInt[7] = 10000;
        c.mInt[8] = 10200;
        c.mInt[9] = 9950;
        c.mInt[13] = 11000;
        c.mInt[14] = 9000;
        c.mInt[22] = 1234;
        c.iCounter = 1;
    }
    // The codes of a block's rows in display order.
    std::vector<std::string> vCodes(N_Quote::C_Quote_Base& b) {
        std::vector<std::string> v;
        for (int32_t i = 0; i < b.m_oRows.iGetRowCount(); ++i)
            v.push_back(m_src.sCodeOf(static_cast<N_Quote::T_QuoteRow*>(b.m_oRows.pGetRow(i))->m_tKey));
        return v;
    }
    // The text drawn in a rectangle of the test font, whatever its colour:
    // glyph row 1 is blank, so it shows the background to leave out.
    std::string sTextIn(int x, int y, int w) const {
        const uint32_t dwBack = dwAt(x, y + 1);
        std::string sBest;
        for (int c = 0; c < 16; ++c) {
            if (dwPal(c) == dwBack) continue;
            std::string s = sReadText(x, y, w / 8, 16, c);
            s.erase(0, s.find_first_not_of('\0') == std::string::npos ? s.size() : s.find_first_not_of('\0'));
            if (s.size() > sBest.size()) sBest = s;
        }
        return sBest;
    }

    N_Quote::T_QuoteBlockConfig m_tConfig;
    C_FakeHub m_hub;
    C_FakeStockSource m_src;
};

}  // namespace quotetest
