#pragma once
// The history editor of international indexes and exchange rates, whose day
// and minute files hold floats: close, open, high, low and the amount
// (成交金額). Minute keys are shown eight hours (480 minutes) later than
// stored, the time the charts draw them at.
#include "convert/HisEditFiles.h"
#include "history/HisRecord.h"
#include "kernel/CurStatus.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class C_Commodity;

namespace N_HisFloatEdit {

using T_FloatDay = KIV::CommonFloatRecord<short, 11>;
using T_FloatMinute = KIV::CommonFloatRecord<long, 7>;
constexpr int kMinuteShift = 480;

// The record field of value column c (0 close .. 3 low, 4 the amount in F7).
int iFieldOfColumn(int iColumn);
// A cell's text: prices with the commodity's decimals (8 characters at most),
// the amount without decimals (10 at most).
std::string sFormatFloatCell(float fValue, int iColumn, int iDecimals);
// "yyyymmdd" of a day, or its "mmdd" for a minute row.
std::string sFloatDate(int iDay, bool bMinute);
// Day and "hh:mm" of a stored minute key, both after the shift.
int iShiftedDay(int32_t iKey);
std::string sFloatTime(int32_t iKey);

// The entry over a float cell: digits and points up to the width; Enter
// reads the leading digits with at most one point. An empty Enter, Esc, the
// closing code and a redraw request store nothing.
class C_FloatEntry {
public:
    enum E_State { Typing, Confirmed, Cancelled };
    explicit C_FloatEntry(int iWidth) : m_iWidth(iWidth) {}
    E_State eKey(int iKey);
    const std::string& sText() const { return m_sText; }
    float fValue() const { return m_fValue; }
    bool bRedraw() const { return m_bRedraw; }

private:
    int m_iWidth;
    std::string m_sText;
    float m_fValue = 0;
    bool m_bRedraw = false;
};

// The day page's cursor: records newest first, Up and Down within the page.
class C_FloatDayPager {
public:
    C_FloatDayPager(int iRows, int iLinesPerPage);
    bool bKey(int iKey, bool bCellKeys);
    int iLines() const { return m_iTop < m_iPage ? m_iTop : m_iPage; }
    int iRowAtCursor() const { return m_iTop - 1 - m_iLine; }
    int m_iTop, m_iLine = 0, m_iColumn = 5;

private:
    int m_iRows, m_iPage;
};

// Day of the shifted key to the indexes of that day's records, file order.
int iGroupMinutesByDay(const std::vector<T_FloatMinute>& v, std::map<int, std::vector<size_t>>& m);

// Writes each record whose flag is set into the record with its key.
N_HisEdit::T_SaveCount tSaveFloatDays(const N_HisEdit::T_OpenFile<T_FloatDay>& fnOpen, const std::string& sWhat,
                                      const std::vector<T_FloatDay>& v, const std::vector<char>& vChanged);
N_HisEdit::T_SaveCount tSaveFloatMinutes(const N_HisEdit::T_OpenFile<T_FloatMinute>& fnOpen,
                                         const std::string& sWhat, const std::vector<T_FloatMinute>& v,
                                         const std::vector<char>& vChanged);

}  // namespace N_HisFloatEdit

class C_HisFloatEditor {
public:
    explicit C_HisFloatEditor(std::function<int()> fnKey = {});
    ~C_HisFloatEditor();

    // cKind: 'D' day, '5' five-minute, '1' one-minute bars.
    int iEdit(const C_Commodity& oCommodity, bool bMulti, char cKind);
    bool bLoadCommodity(const C_Commodity& oCommodity);
    void vDrawPage(char cKind);
    int iEditDays(std::vector<N_HisFloatEdit::T_FloatDay>& v, std::vector<char>& vChanged);
    int llEditMinutes(std::vector<N_HisFloatEdit::T_FloatMinute>& v, std::vector<char>& vChanged);

    N_ApKernel::C_CurStatus m_oCurStatus;
    std::unique_ptr<C_Commodity> m_pCommodity;
    std::string m_sMarket, m_sCode, m_sName;
    int32_t m_iDecimals = 2;
    bool m_bFutures = false;
    char m_cKind = 'D';

private:
    int iNextKey();
    void vDrawCells(int iLine, bool bCursor, int iColumn, const char* pszDate, const char* pszTime,
                    const float* pValues);
    int iKeyInCell(int iLine, int iColumn, int iFirstKey, float& fOut);
    // The entries of the day and the minute page.
    int iKeyInFloatDayValue(int iLine, int iColumn, int iFirstKey, float& fOut) {
        return iKeyInCell(iLine, iColumn, iFirstKey, fOut);
    }
    int iKeyInFloatMinuteValue(int iLine, int iColumn, int iFirstKey, float& fOut) {
        return iKeyInCell(iLine, iColumn, iFirstKey, fOut);
    }
    std::function<int()> m_fnKey;
};
