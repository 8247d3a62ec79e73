#pragma once
// The eight views of the margin trading table. A view decides the grid's
// columns and their headers, the title and the sort that applies when data
// arrive; the three volume views add a note line at the foot of the screen
// with a clickable note switch. The table screen itself (its grid, labels
// and keys) builds on C_TableOI.
#include "screens/statistics/TableOI.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace N_TableOI {

class C_TableOI {
public:
    explicit C_TableOI(int iView);
    virtual ~C_TableOI();
    C_TableOI(const C_TableOI&) = delete;
    C_TableOI& operator=(const C_TableOI&) = delete;

    virtual void vDefaultSort() {}
    // Leader column 名稱 and the view's value columns, replacing the grid's.
    virtual void vSetColumns(C_GridView& tGrid) = 0;
    // The title "上市-融資融券 <view>" (櫃檯 over the counter) and the range
    // "<start> 至 <end>" of two day numbers; false for another market kind.
    virtual bool bSetTitle(int32_t iStartDay, int32_t iEndDay);
    virtual void vRegisterEvents() {}
    virtual void vPlaceExtras() {}
    virtual void vOnMouseMove(int, int) {}
    virtual void vDrawNotes() {}

    // New rows (the array stays the caller's), then the view's default sort.
    void vSetData(T_OIRow* pRows, int16_t nCount, int iKind);
    // Larger keys first (狀態: greater mark text first); 名稱 or a name
    // without a key keeps the natural order.
    void vSortByColumn(const std::string& sBindingName);

    static const char* pszViewName(int iView);
    // A new view object of index 0..7; null for another index.
    static C_TableOI* pMakeView(int iView);

    C_DataOI m_tData;
    C_DataOIOne m_tShown;  // what the grid shows
    int m_iView;
    int m_iNoteCounter = 0;
    int m_iTitleFontSize = 24;
    std::string m_sSortColumn;
    std::string m_sTitle;
    std::string m_sDateRange;
};

// The three views with a note line.
class C_TableVolume : public C_TableOI {
public:
    using C_TableOI::C_TableOI;
    void vRegisterEvents() override;
    void vPlaceExtras() override;
    void vOnMouseMove(int x, int y) override;
    void vDrawNotes() override;

    // The entries the note line shows now: key and text.
    std::vector<std::pair<std::string, std::string>> vNoteEntries() const;
    // A left click: on the note switch it acts as the key "." (true).
    bool bOnClick(int x, int y);
    // The key ".": the next notes.
    void vNextNotes();

    int m_iSwitchX = 0, m_iSwitchY = 0, m_iSwitchW = 0, m_iSwitchH = 0;
    int m_iSwitchColor = 2;
};

class C_TableBuyVolume : public C_TableVolume {
public:
    C_TableBuyVolume() : C_TableVolume(0) {}
    void vSetColumns(C_GridView& tGrid) override;
};
class C_TableSellVolume : public C_TableVolume {
public:
    C_TableSellVolume() : C_TableVolume(1) {}
    void vSetColumns(C_GridView& tGrid) override;
};
class C_TableRemainLimit : public C_TableOI {
public:
    C_TableRemainLimit() : C_TableOI(2) {}
    void vSetColumns(C_GridView& tGrid) override;
};
class C_TableIncreaseRemain : public C_TableOI {
public:
    C_TableIncreaseRemain() : C_TableOI(3) {}
    void vSetColumns(C_GridView& tGrid) override;
};
class C_TableStockMoneyBuy : public C_TableOI {
public:
    C_TableStockMoneyBuy() : C_TableOI(4) {}
    void vSetColumns(C_GridView& tGrid) override;
};
class C_TableTotal : public C_TableOI {
public:
    C_TableTotal() : C_TableOI(5) {}
    void vSetColumns(C_GridView& tGrid) override;
};
class C_TableMoneyStockSub : public C_TableOI {
public:
    C_TableMoneyStockSub() : C_TableOI(6) {}
    void vDefaultSort() override { vSortByColumn("當沖率"); }
    void vSetColumns(C_GridView& tGrid) override;
};
class C_TableBorrowStock : public C_TableVolume {
public:
    C_TableBorrowStock() : C_TableVolume(7) {}
    void vDefaultSort() override { vSortByColumn("借券增減"); }
    void vSetColumns(C_GridView& tGrid) override;
};

}  // namespace N_TableOI
