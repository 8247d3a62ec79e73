#pragma once
// The simulated K-bar editor (Alt+F9 on the day chart): the day bars a user
// types for sessions to come, one row each (marker, date, close, open,
// high, low), kept in the window's LINE.INI as the day chart reads them
// (chart/view/SimulatedBars.h). A full-screen list of six columns that
// move as one, its entry dialog of five boxes, and the checks of what is
// typed.
#include "gui/Application.h"
#include "gui/Control.h"
#include "gui/EditBox.h"
#include "gui/Lable.h"
#include "gui/ListBox.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace N_EditKBar {

constexpr const char* kPlaceholder = "<<新增資料>>";
constexpr const char* kValid = "ｏ";
constexpr const char* kInvalid = "X";

struct T_SimKBarRow {
    std::string sMarker = kInvalid;
    std::string sDate;  // YYYYMMDD, or the placeholder's text
    std::string sClose, sOpen, sHigh, sLow;
    uint8_t byEditable = 1;
};

// The five texts of an entry: time, close, open, high, low.
using T_EntryTexts = std::array<std::string, 5>;

std::string sRemoveBlanks(const std::string& s);
// 1 when every text (blanks removed) is right, else the first failure:
// -1 format, -2 year outside 1980-2037, -3 month, -4 day (beyond the
// month's last day too: no 31 February), -5 more than 7 digits, -6 more
// than 5 before the point.
int iValidateEntry(const T_EntryTexts& t);
// The message of a failure; bClicked: the "確認(ENTER)" label's wording.
const char* pszEntryMessage(int iCode, bool bClicked);

// 00:00 of a YYYYMMDD date at UTC+8 in seconds since 1970 (UTC), and back.
int32_t lDateSeconds(const std::string& sDate);
std::string sSecondsDate(int32_t lSeconds);

// The editor's rows, its last row always the placeholder.
class C_SimKBarRows {
public:
    C_SimKBarRows();
    // From a stored value (code for the trace); a value that does not read
    // whole throws std::runtime_error and leaves the rows as they were.
    void vLoad(const std::string& sValue, const std::string& sCode);
    // The stored value of every row but the placeholder; "0 " for none.
    std::string sValue() const;

    bool bPlaceholder(int32_t i) const { return i == iCount() - 1; }
    int32_t iCount() const { return static_cast<int32_t>(m_vRows.size()); }
    // SPACE: valid <-> invalid; nothing on the placeholder.
    bool bToggle(int32_t i);
    // DEL: nothing on the placeholder.
    bool bDelete(int32_t i);
    // ENTER's accepted texts into row i (blanks removed; the marker stays);
    // on the placeholder the row becomes valid and a new placeholder follows.
    bool bStoreEdit(int32_t i, const T_EntryTexts& t);
    // INS: a valid row just before the placeholder.
    void vInsert(const T_EntryTexts& t);
    T_EntryTexts tTexts(int32_t i) const;

    std::vector<T_SimKBarRow> m_vRows;
};

// The entry dialog: 1 confirmed (the texts then hold the entry), 0 cancelled.
class C_KeyInDialog : public N_GUI::C_Dialog {
public:
    C_KeyInDialog();
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;
    virtual int32_t iRun();

    void vSetTexts(const T_EntryTexts& t);
    T_EntryTexts tTexts() const;
    // Validates; a failure shows its message.
    bool bCheck(bool bClicked);

    N_GUI::C_Application m_oApp;
    N_GUI::N_Controls::C_EditBox m_aoBoxes[5];
    N_GUI::N_Controls::C_Lable m_aoLabels[5];
    N_GUI::N_Controls::C_Lable m_oHint, m_oHintFormat, m_oMessage, m_oConfirm, m_oCancel;
    int32_t m_iClick = 0;  // 1 confirm clicked, 2 cancel clicked
    int32_t m_iFont = 24;
    bool m_bClosing = false;

private:
    void vFocusNext();
    static void vOnConfirm(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnCancel(void* pData, N_GUI::T_GuiEvent* pEvent);
};

class C_EditKBarApplication : public N_GUI::C_Application {
public:
    C_EditKBarApplication(const std::string& sSection, const std::string& sName, const std::string& sCode);
    ~C_EditKBarApplication() override;

    // 1 after saving or when the program closes, 0 when left without saving.
    int32_t iRun();
    // -2 handled, -3 not the editor's, -1 leave without saving, 1 saved.
    int32_t iOnKey(int32_t iKey);
    int32_t iOnMouse(const N_GUI::T_GuiEvent& ev);
    // F1 at the menu's default place, the right button at the pointer.
    void vShowMenu(bool bMouse);
    void vLayout();
    void vFill();
    void vDraw();
    void vSave();
    // Compares the time column with the rows and repairs them (traced).
    void vSynchronise();
    int32_t iCurrent() const;
    void vSelect(int32_t i);
    // The row's texts through the dialog; true when confirmed.
    bool bAskEntry(T_EntryTexts& t);

    std::string m_sSection, m_sCode, m_sTitle;
    C_SimKBarRows m_oRows;
    N_GUI::N_Controls::C_ListBox m_aoColumns[6];
    N_GUI::N_Controls::C_Lable m_oTitle, m_oHeader;
    int32_t m_iSynchronised = -1;
    // Tests answer the dialog themselves.
    bool (*m_pfnAsk)(T_EntryTexts& t, void* pData) = nullptr;
    // ESC's question "確定儲存嗎?" (bConfirmSave unless a test answers).
    int (*m_pfnConfirmSave)() = nullptr;
    void* m_pAskData = nullptr;
};

// The editor's run for the day chart's commodity.
int32_t iRunSimKBarEditor(const std::string& sSection, const std::string& sName, const std::string& sCode);

}  // namespace N_EditKBar
