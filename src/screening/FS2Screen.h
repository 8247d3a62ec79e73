#pragma once
// Screen 322, "智 慧 選 股 二": five search groups (TAB switches them), each
// a scope, one search condition and up to six display items chosen from the
// formula groups; searches run through the second-generation driver. The
// groups persist per window in FS2DISP.CFG.
#include "screening/ScreeningFiles.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A search group's scope as the screens name it: "所有上市上櫃", the
// self-selected or potential list ("自選股1 "), the category's name...
std::string sFS2ScopeText(const T_FS2SearchSetting& t);

constexpr const char* kFS2DisplayFile = "FS2DISP.CFG";
constexpr size_t kFS2DisplayFileSize = 2 + 5 * sizeof(T_FS2SearchSetting);
// Whether the bytes are a whole FS2DISP.CFG with every field in range; one
// that is not is kept as "FS2DISP.CFG.bad" before the screen replaces it.
bool bFS2ConfigWhole(const std::string& sBytes);

// One text line of a reference: line 0 the formula's name, 1 its period,
// 2 its description with the parameters.
struct T_FS2TextLine {
    std::string sText;  // at most 42 bytes
    int16_t iColor = 15;
};

// "<不指定>", "<%2d分線>", "< 日線 >", "< 週線 >", "< 月線 >" for screen
// period codes 0-4; other codes leave the text as it was.
void vFormatPeriodText(std::string& s, const T_FS2FormulaRef& r);
// A stored group name may name a file only as a plain name: no "\", "/",
// ":" or "..", a NUL within its 33 bytes, not empty.
bool bIsPlainFS2GroupName(const T_FS2FormulaRef& r);
// The boxed menu's room: -1 when the longest text (bytes x F/2) is wider
// than right - left - 13 or the rows (count x F) higher than bottom - top -
// 13, or there is no text; else 0.
int iHotKeyMenuFits(int iLeft, int iTop, int iRight, int iBottom, const std::vector<std::string>& vTexts, int iFont);
// The boxed menu: the chosen index, -1 on ESC, closing or no room.
int iHotKeyMenuBox(int iLeft, int iTop, int iRight, int iBottom, const std::vector<std::string>& vTexts,
                   const int* piHotKeys, int iKeys, int& rErrors);

class C_FS2Screen {
public:
    C_FS2Screen();
    // Writes FS2DISP.CFG.
    ~C_FS2Screen();
    C_FS2Screen(const C_FS2Screen&) = delete;
    C_FS2Screen& operator=(const C_FS2Screen&) = delete;

    // Field by field: a short file keeps what was read; texts are made
    // NUL-terminated and the numbers brought into range. False when nothing
    // could be read (the groups are then empty with scope 0).
    bool bParseConfig(const std::string& sBytes);
    std::string sConfigBytes() const;
    bool bReadConfig();
    // The copy the last read kept ("" for a whole file, "-" none made).
    const std::string& sDamagedCopy() const { return m_sDamagedCopy; }
    bool bWriteConfig() const;

    // The start: the window's user folder, the file, the current group's texts.
    void vInitialise();
    // The main loop: a screen code, or negative to go back to 321.
    int iRun();

    // TAB: the next group (4 wraps to 0) with its texts.
    void vNextGroup();
    // Del on a row of the condition panel: row 0 ("範圍") keeps the condition.
    void vDeleteConditionRow(int iRow);
    void vDeleteItem(int iIndex);
    // Kind 1 the search condition, 0 display item iIndex: the texts from its
    // group; a formula that has gone from its group clears the reference.
    bool bRefreshRefText(int iKind, int iIndex, T_FS2FormulaRef& r);
    void vRefreshCurrentTexts();
    // The lines of the information area as drawn, for the trace and tests.
    std::vector<std::string> vInfoLines() const;
    std::string sScopeText() const;

    int iCurrentGroup() const { return m_iCurrent; }
    T_FS2SearchSetting& rGroup(int i) { return m_atGroups[static_cast<size_t>(i)]; }
    T_FS2SearchSetting& rCurrent() { return m_atGroups[static_cast<size_t>(m_iCurrent)]; }
    const std::vector<T_FS2TextLine>& vLines(int iSlot) const { return m_avLines[static_cast<size_t>(iSlot)]; }
    void vSetUserFolder(const std::string& s) { m_sUserFolder = s; }

private:
    void vDrawFrame();
    void vDrawInfo();
    int iDrawRefLines(int x, int y, const std::vector<T_FS2TextLine>& v);
    void vConditionPanel();
    void vItemPanel();
    void vChooseScope();
    bool bChooseFormula(int iKind, int iIndex);
    void vSearch();
    void vConfirmDeleteResult();
    void vClearMenu();
    void vClearPanel();

    std::array<T_FS2SearchSetting, 5> m_atGroups{};
    int16_t m_iCurrent = 0;
    // Slot 6 the search condition, 0-5 the display items.
    std::array<std::vector<T_FS2TextLine>, 7> m_avLines;
    std::string m_sUserFolder;
    // The copy the last read kept of a file not read whole ("-" none could
    // be made), "" for a whole file; the start names it to the user.
    std::string m_sDamagedCopy;
    std::string m_sUnreadMessage;  // the file is there but cannot be read
    int m_iFont = 16, m_iWidth = 640, m_iHeight = 480;
    int m_iErrors = 0;
};

// The entry of screen 322: the next screen code.
int iSmartSelection2Main();
// Registers "iSmartSelection2".
void vRegisterSmartSelection2Screen();
