#pragma once
// The small files of the trade-report screens: the main screen's settings
// record TD_CONF.DAT (per window), the font size TDUSER.FNT and the account
// list ACCOUNT.SAV (node folder), the fee rates DEAL.INF and the deal
// query's column layout DEAL.FMT (node folder, else DEALSYS\), with the
// column format every query screen keeps.
//
// Files are named under the data root through the path layer; the node id
// names a folder only when it is eight hexadecimal characters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace N_TradeReport {

#pragma pack(push, 1)
struct T_TdScreenConfig {
    int16_t nFontSize;          // 0
    int16_t nDealFormat;        // 2: 0..4
    int16_t nDealModeKey;       // 4: 0 or 1072..1076
    int16_t nReserved6;         // 6
    int16_t nKeepAccount;       // 8
    int16_t nQueryHighlight;    // 10
    int16_t nDepositCheckDigit; // 12
    int16_t nMarginCheckDigit;  // 14
    int16_t anDealSort[5];      // 16: per display format
    int16_t anSpare[5];         // 26: not read
    uint8_t cReserved36;        // 36
    uint8_t cKeepSort;          // 37: screen 373
    uint8_t cLoanSort;          // 38: screen 372
    uint8_t cComboSort;         // 39: screen 375
    uint8_t cFutureSort;        // 40: screen 374
};
#pragma pack(pop)
static_assert(sizeof(T_TdScreenConfig) == 41);
static_assert(offsetof(T_TdScreenConfig, nDealFormat) == 2 && offsetof(T_TdScreenConfig, nDealModeKey) == 4 &&
              offsetof(T_TdScreenConfig, nKeepAccount) == 8 && offsetof(T_TdScreenConfig, nQueryHighlight) == 10 &&
              offsetof(T_TdScreenConfig, nDepositCheckDigit) == 12 &&
              offsetof(T_TdScreenConfig, nMarginCheckDigit) == 14 && offsetof(T_TdScreenConfig, anDealSort) == 16 &&
              offsetof(T_TdScreenConfig, cReserved36) == 36 && offsetof(T_TdScreenConfig, cKeepSort) == 37 &&
              offsetof(T_TdScreenConfig, cFutureSort) == 40);

constexpr const char* kTdConfigFile = "TD_CONF.DAT";

// The defaults; the font is the screen's third font size, at most 24.
void vDefaultTdConfig(T_TdScreenConfig& t);
// Reads the calling window's TD_CONF.DAT; a missing file or one of another
// size gives the defaults, written at once (false then).
bool bLoadTdConfig(T_TdScreenConfig& t);
// Written on leaving only when any byte differs from the copy taken at the entry.
bool bSaveTdConfigIfChanged(const T_TdScreenConfig& tNow, const T_TdScreenConfig& tAtEntry);
// The two check-digit flags as one value (depository low, margin high).
inline uint32_t uTdCheckDigitFlags(const T_TdScreenConfig& t) {
    return uint16_t(t.nDepositCheckDigit) | (uint32_t(uint16_t(t.nMarginCheckDigit)) << 16);
}

// The node folder "<node id>\", empty when the node id is not eight
// hexadecimal characters (it would otherwise name any path).
bool bIsTdNodeId(const std::string& s);
std::string sTdNodeFolder();
constexpr const char* kTdSystemFolder = "DEALSYS\\";

// TDUSER.FNT: the stored value, 0 when missing or short.
int16_t iReadTdFontSize();
bool bSaveTdFontSize(int16_t nSize);

// ACCOUNT.SAV: an int16 count and 8-byte NUL-padded accounts. Only valid
// account texts are taken; a count beyond the bytes takes the whole ones.
std::vector<std::string> vParseTdAccountList(const uint8_t* p, size_t n);
std::vector<uint8_t> vTdAccountListBytes(const std::vector<std::string>& vAccounts);
bool bLoadTdAccountList(std::vector<std::string>& vAccounts);
// The same, false also for a damaged file: no count, fewer readable
// accounts than it lists, or bytes after them. Such a file is kept aside as
// ACCOUNT.SAV.bad; vAccounts then holds the accounts of it that read whole
// (those of the count, in its format), and psCopy the copy's path ("-" when
// none could be made; "" for a file that read whole or could not be read).
bool bLoadTdAccountListWhole(std::vector<std::string>& vAccounts, std::string* psCopy = nullptr);
bool bSaveTdAccountList(const std::vector<std::string>& vAccounts);

#pragma pack(push, 1)
struct T_TdColumn {
    uint8_t cCode;        // below 80 a column; 'P', 'R', 'S', 'T', 'U' a setting
    uint8_t cTitleKind;   // the setting's value for a setting entry
    char szTitle1[9];
    char szTitle2[9];
    int8_t cWidth;        // half-width characters
    uint8_t cShown;
};
#pragma pack(pop)
static_assert(sizeof(T_TdColumn) == 22);
constexpr uint8_t kTdSettingCode = 80;

// The deal query's catalogue: code, two title lines, default width.
struct T_TdCatalogueEntry {
    uint8_t cCode;
    const char* pszTitle1;
    const char* pszTitle2;
    int8_t cWidth;
};
extern const T_TdCatalogueEntry kTdDealCatalogue[23];
// The five column orders of the deal query, 14 codes each.
constexpr int kTdOrderLength = 14;
extern const uint8_t kTdDealOrders[5][kTdOrderLength];

// An entry of a built-in table: title kind 2, the first 8 bytes of each line.
T_TdColumn tTdColumn(uint8_t cCode, const char* pszTitle1, const char* pszTitle2, int iWidth);

struct T_TdColumnFormat {
    int16_t nCount = 0;
    int16_t nSecondCount = 0;
    int16_t nR = 0, nP = 1, nU = 0, nT = 0, nS = 0;
    std::vector<T_TdColumn> vEntries;
    float fBrokerFee = 0.001425f;
    float fTaxFee = 0.003f;

    // DEAL.INF in DEALSYS\; a missing file is created with the default lines.
    // The save keeps a file with a rate that does not read as "DEAL.INF.bad"
    // first, and leaves it as it is while no copy can be made.
    void vLoadFees();
    void vSaveFees() const;
    // Parses one line of DEAL.INF (at most 78 characters are looked at); a
    // rate's line without a number is traced and noted, and vLoadFees then
    // keeps the file as "DEAL.INF.bad".
    void vParseFeeLine(const std::string& sLine);
    bool m_bFeeLineUnread = false;
    // The file's rate lines parsed in turn; false when it cannot be opened.
    bool bReadFees(const std::string& sFile);

    bool bResetDealFormat();
    bool bLoadDealFmt();
    // Takes the entries of a DEAL.FMT image (size / 22 of them).
    bool bTakeDealFmt(const uint8_t* p, size_t n);
    bool bDefaultDealColumns();
    // At most the order's 14 codes, each taking the first entry of its
    // code; the entries no code took follow in their previous order.
    bool bReorderDealColumns(int iOrder);
    int iTakeSettings(int iEntries);
    int iColumnWidth(uint8_t cCode) const;
    void vSetEntries(std::vector<T_TdColumn> v);
};

}  // namespace N_TradeReport
