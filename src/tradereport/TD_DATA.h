#pragma once
// What every trade-report query screen shares: the base C_TD_DATA of the
// deal, margin, depository, futures and combined queries with its column
// layout and titles, the page geometry, the quantity and amount texts; the
// key record with the key input bar at the foot of the screen; and the
// request exchange with the back-office program through DEALQRY\.
#include "tradereport/TdSettingsFiles.h"

#include <cstdint>
#include <memory>
#include <string>

struct T_InputEvent;

namespace N_TradeReport {

#pragma pack(push, 1)
struct T_TdQueryKey {
    char szAccount[11];
    char szPassword[9];
    char szStockCode[7];
    int32_t iFileSize;
    int32_t iFileTime;
    int16_t nSpare;

    void vClear();
    // Copies the account; clears the password, the stock code, size, time and spare.
    void vSetAccount(const std::string& s);
    void vSetPassword(const std::string& s);
    // Six blanks overwritten from the left by the code; empty clears it.
    void vSetStockCode(const std::string& s);
    void vCopyKey(const T_TdQueryKey& t);
    // Wipes the password (after the exchange that needed it).
    void vWipePassword();
};
#pragma pack(pop)
static_assert(sizeof(T_TdQueryKey) == 37);

// The main screen's services a query object draws through (its title box).
class I_TdQueryHost {
public:
    virtual ~I_TdQueryHost() = default;
    virtual void vDrawTdTitle(const std::string& sTitle) = 0;
};

class C_TD_DATA {
public:
    static constexpr int kMaxRows = 2000;
    static constexpr int kMaxColumns = 32;

    explicit C_TD_DATA(I_TdQueryHost* pHost = nullptr);
    virtual ~C_TD_DATA();
    C_TD_DATA(const C_TD_DATA&) = delete;
    C_TD_DATA& operator=(const C_TD_DATA&) = delete;

    // Loads the screen's column entries; 0 on failure.
    virtual int bInitial() = 0;
    virtual void vShowTitle(int iMode) = 0;
    virtual int bSortBy(int16_t nEntry) = 0;
    virtual int bQuery(T_TdQueryKey* pKey, int16_t nSortEntry, int16_t nFirstRow) = 0;
    virtual void vShowPage(T_TdQueryKey* pKey, int16_t nFirstRow) = 0;
    virtual int iPageLock() { return -1; }
    virtual int16_t iGetRowCount() { return m_nRowCount; }

    bool bFillSortOrder(int n);
    void vLayoutColumns();
    void vDrawColumnTitles(int iChosen);
    std::string sQuantityText(int64_t llValue) const;
    std::string sAmountText(double dValue) const;

    // Geometry of the calling screen.
    static int iRowsPerPage();
    static int iRowY(int iRow);
    static void vClearListArea();
    // A cell: the text right-aligned in blanks as wide as the column.
    void vDrawCell(int iRow, int iPosition, const std::string& sText, int iColour) const;
    // Paging from the first row: back by a page when it stays at 0 or
    // above, on by a page when the rows reach past it and the lock is off.
    int16_t nPageUp(int16_t nFirstRow) const;
    int16_t nPageDown(int16_t nFirstRow);

    int16_t m_nRowCount = 0;
    int16_t m_nShownCount = 0;
    int16_t m_anShown[kMaxColumns] = {};
    int16_t m_anColumnX[kMaxColumns] = {};
    int16_t m_anTitleX[kMaxColumns] = {};
    int16_t m_anSortOrder[kMaxRows];
    int16_t m_nDepositCheckDigit = 1;
    int16_t m_nMarginCheckDigit = 0;
    int16_t m_nDisplayMode = 0;
    std::unique_ptr<T_TdColumnFormat> m_pFormat;

protected:
    I_TdQueryHost* m_pHost;
};

// Text helpers of the amounts: signs, blanks and money marks removed, and
// thousands marks inserted (at most 19 characters; a longer result is left
// without marks).
void vStripSign(std::string& s);
void vStripBlanks(std::string& s);
void vStripMoneyMarks(std::string& s);
void vInsertThousands(std::string& s);
void vInsertThousandsDollar(std::string& s);

// Sort keys of the members: a text key compares over at most 60 bytes and
// stops at a NUL.
int iCompareTdTextKeys(const std::string& a, const std::string& b);

// The key input bar: account, password, stock code.
enum E_TdKeyField { kTdAccountField = 0, kTdPasswordField = 1, kTdStockField = 2 };
int iTdKeyFieldX(int iField);
int iTdKeyBarY();
void vDrawKeyField(int iField, int iGround, const std::string& sText);
void vDrawKeyFields(int iFocused, int iCount, const std::string asTexts[3]);
// One pass of the trade-report screens' key loops: presents the screen,
// waits 10 ms and reads an event. Without one, a scripted key is offered
// and false answered; with one, the program-wide keys are filtered first.
bool bTdPollEvent(T_InputEvent& ev);
// The key of an event. A typed character comes as a character event and its
// key; the key alone counts, so that one keypress is one key.
int iTdEventKey(const T_InputEvent& ev);
// Edits the field's text: 1 on Enter, 0 on ESC or the exit request. The
// stock field takes at most 6 characters (the key's stock code), the others 8.
int iEditKeyField(std::string& sText, int iField, int iFirstKey);

// The request exchange. The request is appended to DEALQRY\<node>.QRY; the
// answer is <node>\<code>.RST in the working folder (the node's folder),
// counted only when it is not older than the request just written.
constexpr int kTdRequestSize = 29;
bool bMakeTdRequest(const T_TdQueryKey& key, int16_t nCode, const std::string& sNodeId, uint8_t aOut[kTdRequestSize]);
bool bWriteQueryRequest(const T_TdQueryKey& key, int16_t nCode);
bool bSendQueryRequest(const T_TdQueryKey& key, int16_t nCode);
int16_t iWaitQueryResult(int16_t nCode);

}  // namespace N_TradeReport
