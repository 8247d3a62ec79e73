#pragma once
// What the two balance queries share, the depository balance (C_TD_KEEP)
// and the margin balance (C_TD_LOAN): the deal query whose day's trades
// join the back office's balances, the column list laid out once, the row at
// a sort position and the cell that a probe sees as the screen draws it;
// with the text helpers of the back office's lines.
#include "tradereport/TD_DATA.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace N_TradeReport {

class C_TD_DEAL;
struct T_DealRow;

// A column of a balance query: code, title, width, shown at first.
struct T_TdBalanceColumn {
    uint8_t cCode;
    const char* pszTitle;
    int iWidth;
    bool bShown;
};

class C_TdBalanceQuery : public C_TD_DATA {
public:
    // Every text the page draws (x, y, text, colour).
    std::function<void(int, int, const std::string&, int)> m_fnProbe;
    // The stock name of a code; empty when not known.
    std::function<std::string(const std::string&)> m_fnStockName;

protected:
    // The deal query loads the day's trades; without one the query makes its own.
    C_TdBalanceQuery(I_TdQueryHost* pHost, C_TD_DEAL* pDeal);
    ~C_TdBalanceQuery() override;

    // The column entries of the list, laid out.
    void vSetColumns(const T_TdBalanceColumn* pColumns, size_t uCount);
    // The index of the row at sort position i among uRows rows; -1 past them.
    int iRowAt(int i, size_t uRows) const;
    void vPutCell(int iLine, int iPosition, const std::string& s, int iColour) const;

    C_TD_DEAL* m_pDeal;

private:
    std::unique_ptr<C_TD_DEAL> m_pOwnDeal;
};

// The program's name of a stock code (the name table), empty when not known.
std::string sTdProgramStockName(const std::string& sCode);
// The columns iFrom..iTo of a back-office line hold a number (digits and
// blanks); a shorter line or another character is traced and false.
bool bTdBalanceNumberOk(const std::string& sLine, int iFrom, int iTo, const char* pszFile);
// A code of the deal rows (blanks removed) left-aligned in six blanks.
std::string sTdSixCharCode(const std::string& sCode);
// The trading unit of a stock (shares a lot): the program's, 1000 without one.
int iTdProgramUnit(const std::string& sCode);
// The text of the deal query's first column entry of the code in a deal
// row; empty without one.
std::string sTdDealColumn(const C_TD_DEAL& d, const T_DealRow& r, int iCode);
// The text without its leading and trailing blanks.
std::string sTdWithoutBlanks(const std::string& s);
// The text cut or filled with blanks to n characters.
std::string sTdFixed(const std::string& s, size_t n);

}  // namespace N_TradeReport
