#pragma once
// Screen 432: every tick of one option series (one underlying month, one
// strike, call or put) page by page on the tick lists' frame: time, bid,
// ask, trade and volume. The series is the navigator's contract with the
// strike and letter of its panel key (else ComboKey.DAT). Its settings:
// SetupKIV.DAT section "OptionTickList_MAIN" (written whole when the screen
// ends) and the option tick chart's two-day mode in SETTING.DAT. A_T
// writes the series' ticks to a text file.
#include "screens/indextick/TickListScreen.h"
#include "screens/tick/OptionTickExport.h"
#include "shell/ScreenCodes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_CurValueReader;

// Section of SetupKIV.DAT.
constexpr char kOptionTickListSection[] = "OptionTickList_MAIN";

// The lower-panel words of SetupKIV.DAT: LOWER_NEWS 4, LOWER_LOWER 2,
// LOWER_NONE 0, anything else (or nothing) 15; written back as LOWER_ALL
// for all four low bits, LOWER_NEWS for 4, LOWER_LOWER for 2, LOWER_NONE
// for 0 and LOWER_ALL for any other value.
uint8_t byOptionListLowerOf(const std::string& sWord);
const char* pszOptionListLowerWord(uint8_t byFlags);

// The strike of the caption: "%5ld" with its last d characters as the
// decimal glyphs (d the strike's decimals, 0..9).
std::string sOptionListStrike(uint32_t dwStrike, int iStrikeDecimals);

// The caption's call/put mark after the strike, x in half font sizes:
// "買權(" 10 at 27, "CALL" 12 at 32, ")" 10 at 36 for a call; "賣權(" 10
// at 27, "PUT" 11 at 32, ")" 10 at 35 for a put.
struct T_OptionListMark {
    int iHalfFonts;
    const char* pszText;
    int iColour;
};
std::vector<T_OptionListMark> vOptionListMarks(char cLetter);

// Section "OptionTickList".
class C_OptionTickListTitle : public C_TickListTitle {
public:
    C_OptionTickListTitle();
};

class C_OptionTickListData;
// One row: tick number m_iTick of the source's copy. Decimals and the
// reference price are taken again when the source read new ones, and on
// the first use.
class C_OptionTickListInfo : public N_Frame::I_Stock_Info {
public:
    int iColumnValue(int iId, std::string& sText, int32_t& lValue) override;
    bool bColumnChanged(int) override { return false; }
    int iColumnDecimals(int iId) override;
    void vResetChangeMarks() override {}

    C_OptionTickListData* m_pSource = nullptr;
    int m_iTick = 0;
    bool m_bDecimalsDue = true, m_bReferenceDue = true;
    int32_t m_iDecimals = 0, m_iReference = 0;

private:
    void vRefresh();
};

class C_OptionTickListData : public C_TickListSource {
public:
    C_OptionTickListData();
    ~C_OptionTickListData() override;
    int iRowCount() override { return m_iRows; }
    N_Frame::I_Stock_Info* pRow(int i) override;
    // 2 when the copy changed (at most every 990 ms, only when the store
    // reports new ticks), else 0.
    int iPollChanged(int) override;

    // The series key: the underlying part (bytes 0-3) of the navigator's
    // futures contract (a near/far pseudo key mapped to its contract), else
    // of the panel key; the panel key's strike and letter. False when no
    // underlying can be found.
    static bool bSeriesKey(C_SHUTTLE& rNavigator, T_StockInfoKeys& tOut);
    // Makes the option's commodity and tick handle ("雙日TICK" in two-day
    // mode, else "同日TICK"); when it exists: the push registrations
    // (outside the LAN edition), a normal back-fill and the first copy.
    bool bBind(C_SHUTTLE& rNavigator, bool bTwoDay);
    // Copies every tick under the store's lock (replacing the copy), adds
    // rows up to the count; a count that fell drops the records beyond it
    // and asks for a normal back-fill. True when the count changed.
    bool bCopyTicks();
    // The copy's step: the records replace the previous copy, rows are added
    // up to their count; a count that fell asks for a normal back-fill.
    bool bTakeRecords(std::vector<T_OptionTickRecord> vTicks);
    void vBackFill(bool bForced);
    // The option's decimals (field 47) and reference price (field 7) as
    // last read, with a version that moves when either changes.
    void vReadValues();

    T_StockInfoKeys m_tSeries;
    std::array<uint8_t, 4> m_aUnderlying{};
    std::vector<T_OptionTickRecord> m_vTicks;
    std::vector<std::unique_ptr<C_OptionTickListInfo>> m_vRows;
    int m_iCopied = 0, m_iRows = 0;
    uint32_t m_dwPolled = 0;
    std::unique_ptr<C_Commodity> m_pOption;
    std::unique_ptr<N_ApKernel::C_Tick> m_pTick;
    std::unique_ptr<C_CurValueReader> m_pReader;
    C_SHUTTLE* m_pNavigator = nullptr;
    int32_t m_iDecimals = 0, m_iReference = 0, m_iStrikeDecimals = 0;
    int m_iValueVersion = 0;
    bool m_bRegistered = false;
    int m_iBackFills = 0, m_iForcedBackFills = 0;
};

class C_OptionTickListScreen : public C_TickListScreen {
public:
    explicit C_OptionTickListScreen(C_SHUTTLE* pNavigator);
    // Writes SetupKIV.DAT (all four keys) unless a layout reload is pending.
    ~C_OptionTickListScreen() override;
    // SetupKIV.DAT (error boxes for an unopenable file or a missing
    // section; the defaults then stay) and the two-day mode.
    void vLoadSetup();
    void vSaveSetup();
    void vSaveLower() override {}
    std::string sMenu() const override;
    // A reload notice: 144 for "台指期貨,手動清盤" (any letter case), else 0.
    static int32_t iOnReloadNotice(const std::string& sText);
    // The text export of the series (A_T).
    bool bExport();

    C_OptionTickListTitle m_tTitle;
    C_OptionTickListData m_tData;
    int32_t m_iScreenNumber = 0, m_iActiveScreen = 0;
    int32_t m_aiHalfScreen[2] = {0, 0};
    bool m_bTwoDay = false;
    // 0 bound; 0 and -1 are the binding's answers when it could not bind
    // (no futures link or a second list; no complete option key).
    int32_t m_iBindResult = 0;
    bool m_bBound = false;
    uint32_t m_dwStrike = 0;
    std::unique_ptr<N_GUI::C_Application> m_pApp;
    std::unique_ptr<N_GUI::N_Controls::C_Marquee> m_pMarquee;
    bool m_bMarquee = false;
    std::unique_ptr<N_System::N_Channel::C_Channel> m_pReload;
    bool m_bReloadOpen = false;

protected:
    N_Frame::I_QuoTitle& rTitle() override { return m_tTitle; }
    N_Frame::I_StockData& rData() override { return m_tData; }
    bool bBindSource() override;
    void vDrawCaption() override;
    std::string sCode() override;
    int32_t iKindKey(int32_t iKey) override;
    void vBackFill(bool bForced) override { m_tData.vBackFill(bForced); }
    int32_t iOwnCode() const override { return SCREEN_OPTION_TICK_LIST; }
    int32_t iStep() override;
    int iLogoFontKind() const override { return 1; }
};

// The entry of screen 432 with the window's navigator (its panel key holds
// the option key): 0 without the futures link or with a second list, 144
// without a complete option key, 433 when the screen cannot be made, else
// the code its loop gives.
int32_t iOptionTickListScreen(C_SHUTTLE* pNavigator);
// Registers "iOptionTickList" (code 432).
void vRegisterOptionTickListScreen();
