#pragma once
// The right-hand side of the price-volume table: one of three views of the
// commodity's price-volume data, each a list of horizontal bars (one per
// price row) over an information panel. Mode 0 accumulates the analysed
// days with the cursor day's share inside every row and shows the pressure
// and support prices; modes 1 and 2 show the cursor day sorted by price or
// by volume in a paged table.
#include "chart/framework/ChartManager.h"
#include "chart/framework/ScaledValue.h"
#include "history/PQHisFileFormat.h"

#include <cstdint>
#include <memory>
#include <vector>

class C_PQ_SOURCE;
class C_PQ_KCHART;

struct T_PQ_RECT {
    int16_t left = 0, top = 0, right = 0, bottom = 0;
};

// What a view reads of its screen.
class I_PQ_VIEW_OWNER {
public:
    virtual ~I_PQ_VIEW_OWNER() = default;
    virtual C_PQ_SOURCE* pPQSource() const = 0;
    virtual C_PQ_KCHART* pPQKChart() const = 0;
    // The marked price (the K chart's horizontal line).
    virtual T_ScaledValue tMarkedPrice() const = 0;
    // N bars of the window (the range's last bar + 1 under a date range),
    // n bars shown, the cursor offset c from the newest (1 = newest).
    virtual int iWindowBars() const = 0;
    virtual int iBarsShown() const = 0;
    virtual int iCursorOffset() const = 0;
    // The date range {start, end}; start 0 or below: none.
    virtual int16_t sRangeStart() const = 0;
    virtual uint16_t uRangeEnd() const = 0;
    virtual int iDecayRate() const = 0;
    virtual int iDecayDays() const = 0;
    virtual int iLinesShown() const = 0;
    virtual int iLinePeriod(int i) const = 0;
};

// The decimals of the views' integer prices: the source's for stocks; the
// futures source keeps every price in hundredths whatever the contract's
// decimals, so 2 for futures and options.
int iPQPriceDecimals(C_PQ_SOURCE* pSource);
// "%ld" of an integer price in a cleared box 7 half-width characters wide,
// the last two digits (four above 2 decimals) as small digits, colour 14.
void vDrawPQPrice(int x, int y, int32_t lPrice, int iDecimals);

enum E_PQ_MODE { PQ_ACCUMULATED = 0, PQ_BY_PRICE = 1, PQ_BY_QUANTITY = 2 };

class C_PQ_STOCK_VIEW : public SWITCH_SET<unsigned int> {
public:
    explicit C_PQ_STOCK_VIEW(I_PQ_VIEW_OWNER& rOwner);
    // Takes over the owner and both rectangles of the view it replaces.
    explicit C_PQ_STOCK_VIEW(const C_PQ_STOCK_VIEW& rOld);

    virtual void vSetListRect(const T_PQ_RECT& r);
    virtual void vSetPanelRect(const T_PQ_RECT& r);
    virtual void vLoadDay() = 0;
    virtual int iSelectedPrice();
    virtual void vDrawList() = 0;
    virtual void vDrawPanel() = 0;
    virtual void vDrawPanelFrame() = 0;
    virtual void vRecompute() = 0;
    virtual bool bMoveSelection(int iRows);
    virtual int iSelectPrice(int32_t lPrice) = 0;
    virtual void vDrawSelection();
    virtual ~C_PQ_STOCK_VIEW();
    virtual void vLayoutRows(const T_PQ_ITEM* p, int n);

    // The marked price as an integer price: value x 10^d + 0.5, truncated.
    int32_t iScreenPrice() const;
    // The day of the bar under the cursor; 0 before the first bar.
    int32_t iCursorDay() const;
    void vSelectScreenPrice() { iSelectPrice(iScreenPrice()); }

    virtual int iMode() const = 0;
    int iSelected() const { return m_iSelected; }
    int iRowY(int r) const { return m_iFirstY + r * m_iPitch; }
    int iPitch() const { return m_iPitch; }
    int iBarHeight() const { return m_iBarHeight; }
    float fScale() const { return m_fScale; }
    const std::vector<T_PQ_ITEM>& rDay() const { return m_vDay; }
    const T_PQ_RECT& rListRect() const { return m_rcList; }
    const T_PQ_RECT& rPanelRect() const { return m_rcPanel; }
    I_PQ_VIEW_OWNER& rOwner() const { return m_rOwner; }

protected:
    // A bar of a volume on row r, iTopInset/iBottomInset inside the row.
    void vDrawRowBar(int r, int32_t lVolume, int iColour, int iTopInset = 0, int iBottomInset = 0) const;
    virtual int iRowCount() const = 0;
    int iDecimals() const;

    I_PQ_VIEW_OWNER& m_rOwner;
    T_PQ_RECT m_rcList;
    T_PQ_RECT m_rcPanel;
    std::vector<T_PQ_ITEM> m_vDay;
    int m_iSelected = -1;
    int m_iFirstY = 0;
    int m_iPitch = 0;
    int m_iBarHeight = 0;
    float m_fScale = 1;
};

class C_PQ_ACCU_VIEW : public C_PQ_STOCK_VIEW {
public:
    explicit C_PQ_ACCU_VIEW(I_PQ_VIEW_OWNER& rOwner);
    explicit C_PQ_ACCU_VIEW(const C_PQ_STOCK_VIEW& rOld);
    ~C_PQ_ACCU_VIEW() override;

    void vSetPanelRect(const T_PQ_RECT& r) override;
    void vLoadDay() override;
    int iSelectedPrice() override;
    void vDrawList() override;
    void vDrawPanel() override;
    void vDrawPanelFrame() override;
    void vRecompute() override;
    int iSelectPrice(int32_t lPrice) override;
    void vLayoutRows(const T_PQ_ITEM* p, int n) override;
    int iMode() const override { return PQ_ACCUMULATED; }

    // The days of the range (or the last n shown bars) into the list with
    // the weights of the decay; the list's count.
    int iAccumulate(T_PQ_ITEM* pList, int16_t sStart, uint16_t uEnd, int iDecayRate, int iDecayDays) const;
    void vComputeLevels();
    // The cursor day inside each accumulated row: 15 highlighted, 7 not. A
    // day price without a row is skipped (traced once per view).
    void drawDayBars(bool bHighlight);

    int iAccuCount() const { return m_iAccuCount; }
    const T_PQ_ITEM* pAccu() const { return m_pAccu.get(); }
    int32_t lPressurePrice() const { return m_lPressurePrice; }
    int32_t lPressureVolume() const { return m_lPressureVolume; }
    int32_t lSupportPrice() const { return m_lSupportPrice; }
    int32_t lSupportVolume() const { return m_lSupportVolume; }
    int iTopInset() const { return m_iTopInset; }
    int iBottomInset() const { return m_iBottomInset; }
    int iMissingTraces() const { return m_iMissingTraces; }

private:
    int iRowCount() const override { return m_iAccuCount; }
    void vInit();

    std::unique_ptr<T_PQ_ITEM[]> m_pAccu;
    int m_iAccuCount = 0;
    int32_t m_lUpper = 0, m_lLower = 0;
    int32_t m_lPressurePrice = -1, m_lPressureVolume = 0;
    int32_t m_lSupportPrice = -1, m_lSupportVolume = 0;
    int m_iTopInset = 0, m_iBottomInset = 0;
    int m_aiColumn[3] = {0, 0, 0};
    int m_aiRow[6] = {0, 0, 0, 0, 0, 0};
    int m_iMissingTraces = 0;
};

class C_PQ_DAY_VIEW : public C_PQ_STOCK_VIEW {
public:
    C_PQ_DAY_VIEW(I_PQ_VIEW_OWNER& rOwner, bool bByQuantity);
    C_PQ_DAY_VIEW(const C_PQ_STOCK_VIEW& rOld, bool bByQuantity);

    void vSetPanelRect(const T_PQ_RECT& r) override;
    void vLoadDay() override;
    void vDrawList() override;
    void vDrawPanel() override;
    void vDrawPanelFrame() override;
    void vRecompute() override;
    bool bMoveSelection(int iRows) override;
    int iSelectPrice(int32_t lPrice) override;

    int iRowsPerColumn() const { return m_iRowsPerColumn; }
    int iRowsPerPage() const { return m_iRowsPerPage; }
    int iPage() const { return m_iRowsPerPage > 0 && m_iSelected > 0 ? m_iSelected / m_iRowsPerPage : 0; }
    bool bFrameRedrawAsked() const { return m_bRedrawFrame; }
    // The mark of a price on the cursor bar: "OC", "C", "O" or "".
    const char* pszMark(int32_t lPrice) const;

private:
    int iRowCount() const override { return static_cast<int>(m_vDay.size()); }
    void vDrawTableRow(int i, bool bSelected);

    bool m_bByQuantity;
    int m_iMiddle = 0;
    int m_iHeadingY = 0;
    int m_iSeparatorY = 0;
    int m_iRowsPerColumn = 0;
    int m_iRowsPerPage = 0;
    int m_iColumnOffset = 0;
    bool m_bRedrawFrame = false;
};

class C_SORTED_BY_PRICE : public C_PQ_DAY_VIEW {
public:
    explicit C_SORTED_BY_PRICE(I_PQ_VIEW_OWNER& r) : C_PQ_DAY_VIEW(r, false) {}
    explicit C_SORTED_BY_PRICE(const C_PQ_STOCK_VIEW& r) : C_PQ_DAY_VIEW(r, false) {}
    int iMode() const override { return PQ_BY_PRICE; }
};

class C_SORTED_BY_QUANTITY : public C_PQ_DAY_VIEW {
public:
    explicit C_SORTED_BY_QUANTITY(I_PQ_VIEW_OWNER& r) : C_PQ_DAY_VIEW(r, true) {}
    explicit C_SORTED_BY_QUANTITY(const C_PQ_STOCK_VIEW& r) : C_PQ_DAY_VIEW(r, true) {}
    int iMode() const override { return PQ_BY_QUANTITY; }
};

// The view of a mode, new or replacing an old one.
std::unique_ptr<C_PQ_STOCK_VIEW> pNewPQView(int iMode, I_PQ_VIEW_OWNER& rOwner, const C_PQ_STOCK_VIEW* pOld);
