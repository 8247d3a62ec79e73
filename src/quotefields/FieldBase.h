#pragma once
// The base of every quote grid column: it declares the hub fields it needs,
// fetches them for one row at a time, formats the row's cell, compares it
// with the row's cached cell and gives the sort keys.
//
// The request maps hold the values of the row fetched last; they are zeroed
// before every fetch, so a commodity the hub does not answer for formats as
// empty or zero, never as the row before it.
#include "gui/GridView.h"
#include "kernel/DIRodeReader.h"
#include "quotefields/QuoteRow.h"

#include <cstdint>
#include <map>
#include <string>

namespace N_Quote {
namespace C_Quote_Field {

using N_GUI::N_Controls::T_CellInfo;

class C_Field_Base : public N_GUI::N_Controls::C_GridView::I_Item {
public:
    C_Field_Base() = default;
    explicit C_Field_Base(std::string sTitle) : I_Item(std::move(sTitle)) {}
    ~C_Field_Base() override;

    // The grid's column operations.
    bool bIsChanged(void* pRow, int32_t iPosition) override;
    void vGetCellInfo(void* pRow, T_CellInfo* pInfo, bool bFlag) override;
    int32_t iGetIntValue(void* pRow) override;
    double dGetValue(void* pRow) override;
    std::string sGetText(void* pRow) override;

    virtual bool bRefresh(T_QuoteRow& row, int32_t iPosition);
    void vGetCellInfo(T_QuoteRow& row, T_CellInfo& out);
    // The cell as the grid last drew it (a fresh one for a cell it has not
    // drawn), read without taking the row's change: a reader beside the grid
    // (the cell dump) that updated the cached cell would keep the grid from
    // ever drawing the new value.
    void vShownCellInfo(T_QuoteRow& row, T_CellInfo& out);
    // The cell's value now, nothing cached (a row off the screen).
    void vFreshCellInfo(T_QuoteRow& row, T_CellInfo& out);
    int32_t iGetSortInt(T_QuoteRow& row);
    double dGetSortDouble(T_QuoteRow& row);
    std::string sGetSortText(T_QuoteRow& row);

    virtual void vDeclareData() = 0;
    virtual bool bIsRowUpdated(T_QuoteRow& row);
    virtual void vFormat(T_QuoteRow& row, T_CellInfo& cell) = 0;
    virtual int32_t iGetValue() { return 0; }
    virtual double dGetValue() { return 0.0; }
    virtual void sGetValue(std::string& sOut) { sOut.clear(); }

    void vSetParam(int32_t i) { m_iData = i; }
    int32_t iGetParam() const { return m_iData; }
    const std::string& sTitle() const { return m_sName; }
    void vSetTitle(const std::string& s) { m_sName = s; }

    // Fills every declared request for the row.
    void vFetch(T_QuoteRow& row);

    // A fresh cell as a column starts it, and the cell of a row without commodity.
    static T_CellInfo tFreshCell();
    static T_CellInfo tEmptyCell();
    static bool bStringEquals(const T_CellInfo& a, const T_CellInfo& b);

protected:
    // The fetched value of a declared field (0 or empty when not declared).
    int32_t I(int32_t iId) const;
    double D(int32_t iId) const;
    const std::string& S(int32_t iId) const;
    int32_t IndexI(int32_t iId) const;
    // Hub int 3 "小數位數".
    int32_t iDecimals() const { return I(3); }

    std::map<int32_t, int32_t> m_mInt;
    std::map<int32_t, double> m_mDouble;
    std::map<int32_t, std::string> m_mString;
    std::map<int32_t, int32_t> m_mIndexInt;
    std::map<std::string, T_RsvBarsRecord> m_mRSV;
    std::map<std::string, T_MALineRecord> m_mMALines;
    std::map<std::string, T_DifStateRecord> m_mDIF;
    std::map<std::string, T_SeriesRecord> m_mSeries;
    std::map<std::string, T_J2Record> m_mJ2;
    std::map<std::string, T_DivTranslateRecord> m_mDivTranslate;
    bool m_bRSVFound = false;
    bool m_bMALinesFound = false;
    bool m_bDIFFound = false;
    bool m_bSeriesFound = false;
    bool m_bJ2Found = false;
    std::string m_sCode;                 // the row's code text at the last fetch with a lookup by code, else empty
    T_QuoteRow* m_pCurRow = nullptr;     // the row of the last int or double sort request
};

}  // namespace C_Quote_Field
}  // namespace N_Quote
