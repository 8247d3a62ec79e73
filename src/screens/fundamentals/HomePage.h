#pragma once
// The fundamentals home page of a stock (screen 283): the profile block,
// ten pages paged with LEFT and RIGHT, PGUP/PGDN through the navigator's
// list and the function keys to the other stock screens. The pages' own
// bodies are drawn by their builders; a page without one shows its title
// and "無資料".
#include "foundation/StockInfoKeys.h"
#include "screens/fundamentals/HomePageBuffer.h"
#include "screens/fundamentals/HomePageView.h"
#include "screens/fundamentals/RowBlock.h"

#include <cstdint>
#include <memory>
#include <string>

class C_SHUTTLE;
namespace N_Frame {
struct T_LogoBox;
}
namespace N_GUI {
class C_Application;
namespace N_Controls {
class C_Marquee;
}
}  // namespace N_GUI

class C_BAS_HOMEPAGE {
public:
    static constexpr int kPages = 10;
    C_BAS_HOMEPAGE();
    virtual ~C_BAS_HOMEPAGE();
    C_BAS_HOMEPAGE(const C_BAS_HOMEPAGE&) = delete;
    C_BAS_HOMEPAGE& operator=(const C_BAS_HOMEPAGE&) = delete;

    // Serialised over every screen by one lock; false for a stock without
    // CORBAS/BBSCOR rows or one the profile block cannot be laid out for.
    bool bLoadStock(const T_CommodityLocator* pStock, int iPage);
    void vReset();
    void vDrawPage();
    // One key; 1 unless a key asks the entry for more (3 closing, 4 a
    // warrant reached by stepping).
    int16_t iOnKey(int& iKey, C_SHUTTLE* pShuttle, bool& bFollowHold);
    std::string sGetCode() const;
    std::string sGetName() const;
    bool bGetDisplayCode(char* psz50) const;
    void vDrawStockHeader();
    int iRowY(int n) const;
    void vDrawPageNumber(int iNumber);
    double dYearEps(int n) const;
    // Pages 03/10 and 08/10 (ChartPages.cpp).
    void vDrawChartPage();
    void vDrawIncomeStatementPage();
    // What the page builders draw from.
    T_HomePageView tView();

    // The pages (each in its own file).
    bool bFillProfile();
    bool bSetProfileTexts(const char* pszCode);
    void vAppendProfileText(const char* psz, int iCell);
    bool bSetBusinessRows(const char* pszNote);
    void vDrawOverviewPage();
    void vDrawMonthRevenuePage();
    void vDrawDividendPage();
    void vDrawQuarterRevenuePage();
    void vDrawFinRatioPage();
    void vDrawBalanceSheetPage();
    // 1 accumulated, 0 single quarters.
    void vDrawCashFlowPage(int iMode);

    int16_t iPageIndex() const { return m_iPage; }
    int16_t iPageCount() const { return m_iPageCount; }
    int32_t iLinkChannel() const { return m_iChannel; }
    const T_CommodityLocator& rStock() const { return m_tStock; }
    const C_BAS_HOMEPAGE_BUFFER& rBuffer() const { return m_tBuffer; }
    C_ROW_BLOCK& rProfile() { return m_tProfile; }
    bool bLocalChange() const { return m_bLocalChange; }
    void vClearLocalChange() { m_bLocalChange = false; }
    bool bMarqueeOn() const { return m_bMarqueeOn; }
    const N_Frame::T_LogoBox& rLogo() const { return *m_pLogo; }
    // Follows the entry of the page's channel in the technical-analysis
    // linkage table: 2 when it named a warrant with information (now the
    // navigator's stock), else 1.
    int16_t iFollowLinkage(C_SHUTTLE& rShuttle, bool bFollowHold);

private:
    bool bLoadLocked(const T_CommodityLocator& t, int iPage);
    void vChangeStock(const T_CommodityLocator& t, C_SHUTTLE& rShuttle);
    int16_t iStepList(int iKey, C_SHUTTLE& rShuttle);
    void vDrawPageBody();
    int16_t iTypedCode(int iKey, C_SHUTTLE& rShuttle);
    void vShowMenu(bool bContext, int x, int y);

    T_CommodityLocator m_tStock;
    C_ROW_BLOCK m_tProfile;
    C_BAS_HOMEPAGE_BUFFER m_tBuffer;
    int16_t m_iRowHeight = 0;
    int16_t m_iRows = 0;
    int16_t m_iPage = 0;
    int16_t m_iPageCount = 0;
    int32_t m_iChannel = 0;
    bool m_bLocalChange = false;
    std::unique_ptr<N_Frame::T_LogoBox> m_pLogo;
    std::unique_ptr<N_GUI::N_Controls::C_Marquee> m_pMarquee;
    std::unique_ptr<N_GUI::C_Application> m_pApp;
    bool m_bMarqueeOn = false;
};

// The F1 menu (bContext false) and the right button's context menu, for
// a page whose linkage channel is iChannel.
std::string sHomePageMenuText(bool bContext, int iChannel);

// Screen 283's entry: 0 nothing shown (the caller shows the notice), 1
// nothing shown for a warrant, 2 shown and left, 3 show again. The
// navigator's screen code holds the next screen.
int16_t iRunFundamentalsHomePage(C_SHUTTLE* pShuttle, int iChooseFirst);
// The page titles, by index.
const char* pszHomePageTitle(int iPage);
// Registers "iRunFundamentalsHomePage" and "iShowStockDocPage".
void vRegisterFundamentalsHomePage();
