// The text-mode menu engine: a framed box of item texts in rows and
// columns, a cursor moved by arrow keys, hot keys and the mouse, with
// multiple choice, in-place renaming and number entry as variants; the list
// menus that size and centre it; and the line-style menu.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace N_Frame {

// Hot-key values of title rows: no key produces them.
constexpr int32_t MENU_TITLE_ROW = 0xE000;
constexpr int32_t MENU_TITLE_ROW2 = 0xE001;
// A left-button press outside the box.
constexpr int32_t MENU_CLICK_OUTSIDE = 0xFFB0;

enum : int32_t { RENAME_NONE = -1, RENAME_USER_LISTS = 1, RENAME_LAYOUTS = 2 };

// One in-place text edit in a modal edit box.
struct T_NameEditBox {
    explicit T_NameEditBox(const std::string& sInitial = std::string()) : sText(sInitial) {}
    // True when accepted (ENTER or the right button); sText then holds the text.
    bool bRun();

    std::string sText;
    int32_t x = 0;
    int32_t y = 0;
    int32_t iWidth = 0;
    int32_t iHeight = 0;
    int32_t iMaxLen = 6;
};

struct T_LineStyleItem {
    int32_t iStyle = 0;      // 0 solid, 1 dotted, 2 dash-dot, 3 dashed, 4 user pattern
    int32_t iPattern = 0;
    int32_t iThickness = 1;
    int32_t iColor = 15;
};

// Item texts are caller buffers; with renaming or number entry each holds
// 25 bytes. Hot
// keys may be null (then no key is a hot key). The change counter grows by
// 1 per background strip that could not be saved and by 10 per number entry.
int32_t iRunMenuEngine(int32_t iLeft, int32_t iTop, int32_t iRight, int32_t iBottom, char** ppItems,
                       int32_t* piHotKeys, int32_t iCount, int32_t iColumns, int16_t* pChanges, bool bNumberEntry,
                       bool bMultiChoice, int32_t iFirst, int32_t iRenameMode, int32_t iRenameWidth);

int32_t iShowListMenu(char** ppItems, int32_t* piHotKeys, int32_t iCount, int16_t* pChanges, bool bMultiChoice = false,
                      int32_t iFirst = 0, int32_t iRenameMode = RENAME_NONE, int32_t iRenameWidth = 0);
int32_t iShowNumericListMenu(char** ppItems, int32_t* piHotKeys, int32_t iCount, int16_t* pChanges);
// The chosen item's hot key; 27 for cancel.
int32_t iShowMenuColumns(char** ppItems, int32_t* piHotKeys, int32_t iCount, int16_t* pChanges);
// Lines " %c %s"; mode 0 the hot key or 27, modes 1 and 2 the index or -1
// (mode 2 with number entry into the caller's texts, which hold 25 bytes).
int32_t iShowStringListMenu(char** ppTexts, const char* pHotChars, int32_t iCount, int16_t* pChanges, int32_t iMode);

// The box iShowListMenu puts a list in (left, top, right, bottom).
void vListMenuBox(char** ppItems, int32_t iCount, int32_t& iLeft, int32_t& iTop, int32_t& iRight, int32_t& iBottom);

// -1 when cancelled or nothing typed, else the decimals typed.
int32_t iEditNumberField(int32_t x, int32_t y, int32_t iWidth, char* pItemText, int32_t iItem, int32_t iFirstKey);

int32_t iShowLineStyleMenu(const std::vector<T_LineStyleItem>& vItems, int16_t* pChanges, int32_t iFirst,
                           int32_t iLeft = -1, int32_t iTop = -1);
int32_t iRunLineStyleMenu(int32_t iRight, int32_t iBottom, const T_LineStyleItem* pItems, int32_t iCount,
                          int32_t iColumns, int16_t* pChanges, int32_t iFirst, int32_t iLeft, int32_t iTop);

// The line-sample chooser of the chart parameters: the entries as line
// samples in the line-style menu at (iLeft, iTop); the chosen index, or a
// negative value when cancelled. iMiddleX is the caller's column centre,
// which the menu's own width makes unneeded.
int32_t iRunLineSamplePopup(const std::vector<T_LineStyleItem>& vItems, int32_t iSelected, int32_t iLeft,
                            int32_t iTop, int32_t iMiddleX);

}  // namespace N_Frame
