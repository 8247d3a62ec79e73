#pragma once
// The user list editor's model: the working list of the self-select and
// user-sector editors, the boards (which market the panes show), the
// category, stock and search panes, adding, deleting and moving items under
// the list limit, the typed search, loading and saving.
//
// Items carry their kind with them (a name-table row, a futures entry, an
// emerging stock, a sector index) instead of being folded into one number,
// so that no two kinds of item can collide or overflow, and an emerging
// stock or sector index keeps its meaning in either editor.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class C_StockList;

namespace N_GridViewSetSelf {

// What the model reads of the name table, the futures sets and the
// kernels; the program's one is over the process-wide tables.
class I_UserListSources {
public:
    struct T_Record {
        uint8_t byKind = 0;
        uint16_t wCode = 0;
        std::string sCode;
        std::string sShortName;
        std::string sName;
    };
    virtual ~I_UserListSources() = default;
    // Rows of the stock name table.
    virtual int32_t iRowCount() = 0;
    virtual bool bGetRecord(int32_t iRow, T_Record& t) = 0;
    // The row of a kind and code; -1 when absent.
    virtual int32_t iFindRow(int32_t iKind, uint16_t wCode) = 0;
    // Every row of an old kind, in table order.
    virtual void vKindRows(int32_t iKind, std::vector<int32_t>& v) = 0;
    // The categories of a board (positions in the category table).
    virtual void vCategories(int32_t iBoard, std::vector<int32_t>& v) = 0;
    virtual bool bGetCategory(int32_t iCategory, std::string& sCode, std::string& sName) = 0;
    // The rows of a category, each once, in table order.
    virtual void vCategoryRows(int32_t iCategory, std::vector<int32_t>& v) = 0;
    // The locator names a futures commodity.
    virtual bool bIsFuture(const T_CommodityLocator& t) = 0;
    // The futures commodities of market 0 in mode 2: "台指", then "摩根".
    virtual void vFutureKeys(std::vector<T_StockInfoKeys>& v) = 0;
    virtual bool bIsTaiexFuture(const T_StockInfoKeys& k) = 0;   // "台指"
    virtual bool bIsMsciFuture(const T_StockInfoKeys& k) = 0;    // "摩根"
    // A futures key's code and names (display form; commodity name).
    virtual std::string sFutureCode(const T_StockInfoKeys& k) = 0;
    virtual std::string sFutureDisplayName(const T_StockInfoKeys& k) = 0;
    virtual std::string sFutureName(const T_StockInfoKeys& k) = 0;
    // The keys of a kernel ("興櫃", "新大盤類股"); none when it is missing.
    virtual void vKernelKeys(const char* pszKernel, std::vector<T_StockInfoKeys>& v) = 0;
    // The commodity of a kind and code word: its code and name.
    virtual std::string sCommodityCode(uint16_t wKind, uint16_t wCode) = 0;
    virtual std::string sCommodityName(uint16_t wKind, uint16_t wCode) = 0;
    // Entries of the name table's kind directory; whether a kind has rows.
    virtual int32_t iKindDirectoryCount() = 0;
    virtual bool bKindHasRows(int32_t iKind) = 0;
    // Public index code of a sector-index kind and back (0 when absent).
    virtual int32_t iSectorKindToCode(int32_t iKind) = 0;
    virtual int32_t iSectorCodeToKind(int32_t iCode) = 0;
    // The locator saved for an old key (its row looked up but for kinds 112 and 95)
    // and for a futures key.
    virtual T_CommodityLocator tLocatorOf(uint16_t wKind, uint16_t wCode) = 0;
    virtual T_CommodityLocator tLocatorOfKey(const T_StockInfoKeys& k) = 0;
    // The key-in box's lookup of a typed text within a market (0-6): a
    // short text names a category (iCategory >= 0) or a code-prefix group
    // (iCategory -1, out its first stock); -1 when nothing is found.
    virtual int32_t iLookUpKeyIn(const std::string& sText, int32_t iMode, T_CommodityLocator& out,
                                 int32_t& iCategory) = 0;
    // The stock rows whose code begins with the prefix, in table order.
    virtual void vCodePrefixRows(const std::string& sPrefix, std::vector<int32_t>& v) = 0;
};
// The sources over the process-wide name table, futures sets and kernels.
I_UserListSources& rProgramUserListSources();

// One item of the working list or of a pane.
struct T_UserListItem {
    enum E_Kind : uint8_t { NONE, ROW, FUTURE, EMERGING, SECTOR };
    E_Kind eKind = NONE;
    int32_t iValue = 0;   // the row, the futures entry, the code word, the public index code
    bool operator==(const T_UserListItem& o) const { return eKind == o.eKind && iValue == o.iValue; }
    bool operator!=(const T_UserListItem& o) const { return !(*this == o); }
};

// A pane row: code (at most 8 bytes shown) and name (at most 28).
struct T_CodeNameRow {
    std::string sCode;
    std::string sName;
    int32_t iNameColour = 15;
    int32_t iCursorBack = 8;
    void vSet(const std::string& c, const std::string& n, int32_t iColour, int32_t iBack);
};

// A line of the chosen-list box.
struct T_ChosenLine {
    std::string sText;
    int32_t iColour = 15;
};

// What a save writes through: the navigator's list, the list marks and the
// alarm settings.
class I_UserListStore {
public:
    virtual ~I_UserListStore() = default;
    // The list's entries as read from the file (cleared and sized for n).
    virtual void vLoad(const std::string& sName, int32_t n, uint8_t cFileType,
                       std::vector<T_CommodityLocator>& v) = 0;
    virtual void vSetLocators(const std::vector<T_CommodityLocator>& v) = 0;
    virtual bool bSaveFile(const std::string& sName) = 0;
    virtual void vLoadListMarks(const std::string& sName) = 0;
    virtual void vRefreshAlarmSettings(const std::string& sStatus) = 0;
};

class C_UserListModel {
public:
    static constexpr const char* kAddLine = "<<新增商品>>";

    explicit C_UserListModel(I_UserListSources& rSources);

    // Set by the self-select or user-sector editor before loading.
    int32_t m_iLimit = 500;
    std::string m_sLimitMsg;
    std::string m_sStatusText;
    std::string m_sListFile;    // "USERSTK.DAT" or "KINDSTK.DAT"
    std::string m_sListFileN;   // the numbered list
    bool m_bWithWarrants = true;
    // Shows a message; asks yes or no. Both default to answering nothing.
    std::function<void(const std::string&)> m_fnMessage;
    std::function<bool(const std::string&)> m_fnAskYesNo;

    void vSetSectorIndexes(const std::vector<std::pair<std::string, std::string>>& vKinds);
    void vLoadEmergingIds();
    // Loads the numbered list through the store into the working list.
    void vLoadList(I_UserListStore& rStore);
    void vLoadEntries(const std::vector<T_CommodityLocator>& vEntries);
    void vDetectBoard();
    // Sets the board (6 is kept as 112) and shows it.
    void vSetBoard(int32_t iBoard);
    void vShowBoard();
    // The F2 step: the self-select editor's 0, 1, 2, 95, 3, 4, 112, further
    // kinds with rows (5 and 7 never); the user sector editor's kinds 0, 1
    // and 8 up with rows. The board is set and shown.
    void vNextSelfBoard();
    void vNextKindBoard();
    void vLoadStocks(int32_t iCategoryPos);
    void vFillStockRows();
    void vFillCategoryRows();
    void vFillChosenList();
    std::string sBoardCaption() const { return m_sCaption; }

    // The chosen-list cursor (0 … items; items = the "<<新增商品>>" line).
    int32_t iCursor() const { return m_iCursor; }
    void vSetCursor(int32_t c);
    void vAddItem(const T_UserListItem& t);
    // Adds the stock-pane row r.
    void vAddStockRow(int32_t r);
    void vDeleteItem();
    // 134 up, 136 down; true when moved.
    bool bMoveItem(int32_t iKey);
    // The category pane's row chosen: its stocks.
    void vChooseCategory(int32_t iPos);
    void vOnKeyInText(const std::string& sText);
    // The typed text looked up as a commodity within the board's market: a
    // text of at most 3 bytes shows the category it names or the found
    // stock's code-prefix group; a longer one adds the commodity at the
    // chosen-list cursor and shows it in its category under the stock
    // cursor. The self-select editor (bSelf) also takes futures and
    // emerging stocks. -1 when nothing was found or shown.
    int32_t iLocateKeyIn(const std::string& sText, bool bSelf);
    // A category of the name table on its market's board, under the
    // category cursor; the stock cursor on its first stock.
    void vShowCategory(int32_t iCategory, bool bSelf);
    // The stocks whose code begins with the commodity's first two
    // characters, under the single group "%d類股".
    void vShowCodePrefixGroup(const T_CommodityLocator& t, bool bSelf);
    void vFilterStocks(const std::vector<std::string>& vTokens);
    std::vector<T_CommodityLocator> vBuildLocators() const;
    // Writes the list (numbered name, then current name), renews the list
    // marks and, for a stock list, the alarm settings; false, with a
    // message, when a write fails.
    bool bSave(I_UserListStore& rStore);

    const std::vector<T_UserListItem>& vItems() const { return m_vItems; }
    std::vector<T_UserListItem> m_vItems;
    int32_t m_iBoard = 0;      // displayDataType
    int32_t m_iCategoryCursor = 0;
    int32_t m_iStockCursor = 0;
    uint8_t m_cFileType = 0;   // 31 for an emerging-stock list
    std::vector<int32_t> m_vCategories;
    std::vector<T_UserListItem> m_vStockIds;
    std::vector<T_UserListItem> m_vSearchIds;
    std::vector<T_CodeNameRow> m_CategoryRows, m_StockRows, m_SearchRows;
    std::vector<T_ChosenLine> m_vChosen;
    std::vector<T_StockInfoKeys> m_vFutureKeys;
    std::vector<int32_t> m_vEmergingCodes;
    std::vector<int32_t> m_vSectorCodes;
    std::vector<T_CodeNameRow> m_vSectorRows;

private:
    bool bShowCategory(int32_t iCategory, bool bSelf);
    bool bShowCodePrefixGroup(const T_CommodityLocator& t, bool bSelf);
    void vShowBoardCaption();
    void vShowMessage() const;
    void vCollectCategories();
    T_CodeNameRow tRowOf(const T_UserListItem& t, bool bSearch) const;
    int32_t iNameColourOf(uint8_t byKind) const;
    I_UserListSources& m_r;
    int32_t m_iRows = 0;
    int32_t m_iCursor = 0;
    std::string m_sCaption;
};

// The store over a navigator's list, the window's list marks and the
// background alarm settings.
class C_StockListStore : public I_UserListStore {
public:
    explicit C_StockListStore(C_StockList& r) : m_rList(r) {}
    void vLoad(const std::string& sName, int32_t n, uint8_t cFileType, std::vector<T_CommodityLocator>& v) override;
    void vSetLocators(const std::vector<T_CommodityLocator>& v) override;
    bool bSaveFile(const std::string& sName) override;
    void vLoadListMarks(const std::string& sName) override;
    void vRefreshAlarmSettings(const std::string& sStatus) override;

private:
    C_StockList& m_rList;
};

}  // namespace N_GridViewSetSelf
