#pragma once
// The title-item dialog of the list screens ("顯 示 項 目 設 定"): the ten
// user column groups and the default group of a title object, a bar of the
// edited group's columns, the list of all columns to insert from and three
// actions. Ends with 421 (0 when it cannot be built).
#include "frame/QuoTitle.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_Frame {

// The bar of the edited group: boxes of the columns, then an empty box
// where new ones are appended; a fixed first column stands apart.
class C_UserTitle {
public:
    bool bInsert(int32_t iId);
    bool bDeleteAtCursor();
    void vLeft();
    void vRight();
    void vDraw(bool bFocused) const;
    std::vector<int32_t> vIds() const;  // with the fixed first id

    C_QuoTitle* m_pTitle = nullptr;
    bool m_bFixed = false;
    int32_t m_iFixedId = 0;
    std::vector<int32_t> m_vIds;  // the editable ones
    int m_iCursor = 0;            // 0 .. size (size: the empty box)
    int m_iFirst = 0;             // first box shown
    bool m_bDefaultGroup = false;
    int m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    int m_iCharWidth = 24;        // a full-width character
};

// A paged table of equal items with a cursor (the item list and the actions).
class C_TitleTable {
public:
    void vLayout(int x1, int y1, int x2, int y2, int iItemWidth, int iItemHeight, int iCount);
    void vDraw(bool bActive, const std::vector<std::string>& vTexts, int iColor) const;
    void vOnKey(int iKey);
    int iPerPage() const { return m_iColumns * m_iRows; }

    int m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    int m_iItemWidth = 1, m_iItemHeight = 1, m_iColumns = 1, m_iRows = 1, m_iCount = 0;
    int m_iFirst = 0, m_iCursor = 0;
    int m_iGap = 10;
};

int iRunTitleItemDialog(int x1, int y1, int x2, int y2, int iCharWidth, int iRowHeight, int iFont1, int iFont2,
                        C_QuoTitle& rTitle);

}  // namespace N_Frame
