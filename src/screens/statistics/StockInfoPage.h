#pragma once
// The combined information page of one listed or OTC stock (screen codes
// 280 and 281): its margin trading figures over a day range on the left,
// its depository holdings and foreign-investor holdings of the range's end
// day on the right. One layout byte per window in "INFOLST.DAT" picks how
// the screen frame is laid out around it.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <string>

// What the page needs of the program: the key queue, the navigator, the
// dialogs and the screens of other parts, the frame, the switches.
class I_StockInfoPageHost {
public:
    virtual ~I_StockInfoPageHost() = default;
    // One key, 0 for none (after a 10 ms yield); 0xFC19 when the program closes.
    virtual int iReadKey() = 0;
    // The popup window: its queued popups shown, a pending jump's code (0 none).
    virtual void vShowNextPopups() = 0;
    virtual int iTakePopupJump() = 0;
    // The trade-report switches and the notice schedule.
    virtual bool bUsedDeal() = 0;
    virtual bool bInquire(int iScreen) = 0;  // 371 deals, 372 cash, 373 depository
    virtual void vPostponeNotice() = 0;
    // The screen frame: its layout mode (1-5; 0 keeps the constructed one),
    // laid out, and a refresh (full with bRedraw).
    virtual void vSetFrameMode(int iMode) = 0;
    virtual void vUpdateFrame(bool bRedraw) = 0;
    // The stock chooser and the typed-code box (1 chosen into t).
    virtual int iChooseStock(T_CommodityLocator& t) = 0;
    virtual int iKeyInStock(int iKey, T_CommodityLocator& t) = 0;
    // The navigator's previous or next stock; false when it did not move.
    virtual bool bStepStock(int iStep, T_CommodityLocator& t) = 0;
    // True when the computation is refused during trading (the message shown).
    virtual bool bRefuseDuringTrading() = 0;
    // The list-mode date dialog preset to the two days; false when cancelled.
    virtual bool bRunDateRange(int32_t& iStart, int32_t& iEnd) = 0;
    // F11: the document viewer; the context's next screen code after it.
    virtual int iRunDocViewer(const T_CommodityLocator& t) = 0;
    // The popup-alarm history screen (kind 1 Shift+F7, 0 Ctrl+F7).
    virtual int iRunPopupHistory(int iKind) = 0;
    virtual void vOpenBasicAnalysis(const std::string& sCode) = 0;
    virtual void vRequestTickBackFill(const T_CommodityLocator& t) = 0;
    virtual void vAddToUserGroup(const T_CommodityLocator& t) = 0;
    virtual int iRunNewsScreen(const T_CommodityLocator& t) = 0;
    virtual bool bExiting() = 0;
    virtual void vMarkExiting() = 0;
    // The out-of-memory box for a panel's read buffer, a key awaited.
    virtual void vShowOutOfMemory() = 0;
};

namespace N_StockInfo {

// The frame layout mode of a layout byte (8→4, 10→1, 12→3, 15→5); 0 keeps
// the frame's constructed layout.
int iFrameModeOfLayoutByte(int iByte);
// L: 12 after an odd byte, 10 after 12, 8 after 10, else 15. N: 2 after an
// odd byte, else 15.
int iNextLayoutByteL(int iByte);
int iNextLayoutByteN(int iByte);

// The texts of a margin record's seven marks (bytes 55-61): the first two
// known marks in the first two, the last one in the third.
void vMarginStatusTexts(const uint8_t* pRecord62, std::string asOut[3]);

// The values the three panels show for a day range.
struct T_InfoValues {
    // 成交量, 資買, 券買, 資賣, 券賣, 資現償, 券現償, 資餘, 券餘, 昨資餘, 昨券餘, 限額, 當沖量
    int64_t alOi[13] = {};  // the sums of a range in 64 bits
    std::string asStatus[3];
    int32_t lHoldings = 0;
    std::string sGhrRatio = "0%";
    int32_t lRemain = 0, lHeld = 0;
    std::string sTwfRate = "0%";
    int iReason = 0;  // shown when 1 or more
    bool bNoMemory = false;  // a read buffer could not be had
};
// From the stock's YLOAN, GHR and TWF ring files; a file that is missing or
// unusable gives zeros.
T_InfoValues tReadInfoValues(const std::string& sCode, int32_t iStart, int32_t iEnd);
// The earliest and latest days of the reference files (YLOAN\1000, TWF\2330,
// GHR\2330); false, the days untouched, when one fails.
bool bGetReferenceRange(int32_t& iStart, int32_t& iEnd);

}  // namespace N_StockInfo

class C_StockInfoPage {
public:
    explicit C_StockInfoPage(I_StockInfoPageHost& rHost);

    // Reads (or creates) INFOLST.DAT, lays the frame out, takes the stock;
    // false for an index, a kind other than listed or OTC, a category code.
    bool bInit(const T_CommodityLocator& tContext);
    int iRun();
    // -1 stay, 280 show the page anew, else the screen to leave for.
    int iHandleKey(int iKey);
    void vDrawPage();
    void vShowValues();
    void vApplyLayoutByte();
    void vSaveLayoutByte();
    bool bAskInfoDateRange(int32_t& iStart, int32_t& iEnd);

    const T_CommodityLocator& rCommodity() const { return m_tCommodity; }
    const T_CommodityLocator& rShown() const { return m_tShown; }
    int iLayoutByte() const { return m_byLayout; }
    int32_t iStartDay() const { return m_iStart; }
    int32_t iEndDay() const { return m_iEnd; }
    const N_StockInfo::T_InfoValues& rValues() const { return m_tValues; }

    static bool bIsIndexCodeWord(uint16_t w);
    static bool bShowable(const T_CommodityLocator& t);

private:
    // The panels' frames and labels, and their values from m_tValues.
    void vDrawGhrPanel();
    void vDrawTwfPanel();
    void vDrawOiPanel();
    void vShowOiValues();
    void vShowGhrValues();
    void vShowTwfValues();
    void vDrawTitle();

    I_StockInfoPageHost& m_rHost;
    T_CommodityLocator m_tCommodity, m_tShown;
    uint8_t m_byLayout = 15;
    bool m_bTitleBox = true;
    bool m_bRedraw = false;
    int32_t m_iStart = 0, m_iEnd = 0;
    N_StockInfo::T_InfoValues m_tValues;
};

// Screens 280 and 281: the page on the context's commodity, written back at
// the end; 145 when it cannot be shown.
int iStockInfoPageMain(T_CommodityLocator& tContext, I_StockInfoPageHost& rHost);
// Registers "iStockCombinedInfo" with the program's host.
void vRegisterStockInfoPage();
