/*
 * Turns saved commodity locators into kind-tagged items, lets them be edited beside panes of
 * candidates, and turns them back into locators on saving. A board change collects categories,
 * loads the stock ids of one category or of the whole board, and then builds the display rows from
 * those ids. Ids and rows are parallel vectors matched by index, as are the items and the lines of
 * the chosen list, so a change to one must reach the other. m_iBoard and m_cFileType are shared by
 * nearly every step, and a file type of 31 turns categories off.
 */
#include "lists/UserListModel.h"

#include "foundation/BugOut.h"
#include "gui/TextSearch.h"
#include "platform/Big5.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace N_GridViewSetSelf {

namespace {

// Cuts at the position uBig5CutPos gives and not at uMax itself, because a plain byte cut could
// split a two-byte Big5 character.
std::string sCut(const std::string& s, size_t uMax) { return s.substr(0, N_Platform::uBig5CutPos(s, uMax)); }

bool bHiddenSector(const std::string& sName) { return sName == "創新板" || sName == "戰略板"; }

// "H-1234" becomes "701234". The length stays the same, so the 8-byte cut made later by vSet is
// not affected.
std::string sWarrantForm(const std::string& s) {
    return s.compare(0, 2, "H-") == 0 ? "70" + s.substr(2) : s;
}

}  // namespace

// The stored text is already cut, so the typed search, which runs over these rows, sees only these
// first 8 and 28 bytes.
void T_CodeNameRow::vSet(const std::string& c, const std::string& n, int32_t iColour, int32_t iBack) {
    sCode = sCut(c, 8);
    sName = sCut(n, 28);
    iNameColour = iColour;
    iCursorBack = iBack;
}

// The futures keys are read once here. FUTURE items hold an index into m_vFutureKeys, so
// reordering or reloading that vector while items exist would make them name other commodities.
// The sources are kept by reference and must outlive the model.
C_UserListModel::C_UserListModel(I_UserListSources& rSources) : m_r(rSources) {
    m_iRows = m_r.iRowCount();
    m_r.vFutureKeys(m_vFutureKeys);
}

void C_UserListModel::vShowMessage() const {
    if (m_fnMessage) m_fnMessage(m_sLimitMsg);
}

// Fills m_vSectorCodes and m_vSectorRows in step; a skipped entry goes into neither, so one index
// serves both.
void C_UserListModel::vSetSectorIndexes(const std::vector<std::pair<std::string, std::string>>& vKinds) {
    m_vSectorCodes.clear();
    m_vSectorRows.clear();
    for (const auto& [sCode, sName] : vKinds) {
        if (sName.empty() || bHiddenSector(sName)) continue;
        // A code starting with M has its number read from the third character on, at most six
        // characters: "MX1234" gives 1234. An M code of one or two characters gives 0.
        const int32_t n = !sCode.empty() && sCode[0] == 'M'
                              ? (sCode.size() > 2 ? std::atoi(sCode.substr(2, 6).c_str()) : 0)
                              : std::atoi(sCode.c_str());
        m_vSectorCodes.push_back(n);
        T_CodeNameRow t;
        // From 10000 up the code column is left blank and only the name shows; the number itself
        // is still kept in m_vSectorCodes.
        t.vSet(n < 10000 ? sCode : std::string(), sName, 12, 8);
        m_vSectorRows.push_back(t);
    }
}

void C_UserListModel::vLoadEmergingIds() {
    std::vector<T_StockInfoKeys> v;
    m_r.vKernelKeys("興櫃", v);
    m_vEmergingCodes.clear();
    for (const T_StockInfoKeys& k : v) m_vEmergingCodes.push_back(k.wCode());
}

void C_UserListModel::vLoadList(I_UserListStore& rStore) {
    std::vector<T_CommodityLocator> v;
    rStore.vLoad(m_sListFileN, m_iRows, m_cFileType, v);
    vLoadEntries(v);
}

// Replaces the working list. Futures and sector indexes that are no longer known are dropped,
// while a stock whose row is not found leaves a NONE item in its place until vFillChosenList
// removes it. The futures test comes first because the kind tests below apply only to keys in the
// old form.
void C_UserListModel::vLoadEntries(const std::vector<T_CommodityLocator>& vEntries) {
    m_vItems.clear();
    std::vector<T_StockInfoKeys> vSectorKeys;
    m_r.vKernelKeys("新大盤類股", vSectorKeys);
    for (const T_CommodityLocator& e : vEntries) {
        const uint16_t wKind = e.tKey.wKind();
        const uint16_t wCode = e.tKey.wCode();
        if (m_r.bIsFuture(e)) {
            const auto it = std::find(m_vFutureKeys.begin(), m_vFutureKeys.end(), e.tKey);
            if (it != m_vFutureKeys.end())
                m_vItems.push_back({T_UserListItem::FUTURE, static_cast<int32_t>(it - m_vFutureKeys.begin())});
        } else if (!e.tKey.bIsNewForm() && wKind == 112) {
            // One emerging stock is enough to mark the whole list as type 31, which
            // vCollectCategories and the category views then go by.
            m_vItems.push_back({T_UserListItem::EMERGING, wCode});
            m_cFileType = 31;
        } else if (!e.tKey.bIsNewForm() && wKind == 95) {
            const bool bKnown = std::any_of(vSectorKeys.begin(), vSectorKeys.end(),
                                            [&](const T_StockInfoKeys& k) { return k.wCode() == wCode; });
            if (bKnown) m_vItems.push_back({T_UserListItem::SECTOR, m_r.iSectorKindToCode(wCode)});
        } else {
            const int32_t r = m_r.iFindRow(wKind, wCode);
            m_vItems.push_back(r >= 0 ? T_UserListItem{T_UserListItem::ROW, r} : T_UserListItem{});
        }
    }
}

// The first item alone decides the board, so this belongs after vLoadEntries. A leading NONE item
// or an empty list gives board 0. When the first item's record cannot be read, or its future
// belongs to neither set, the board stays as it was.
void C_UserListModel::vDetectBoard() {
    if (m_vItems.empty()) {
        m_iBoard = 0;
        return;
    }
    const T_UserListItem& d = m_vItems.front();
    switch (d.eKind) {
    case T_UserListItem::EMERGING: m_iBoard = 112; break;
    case T_UserListItem::SECTOR: m_iBoard = 95; break;
    case T_UserListItem::NONE: m_iBoard = 0; break;
    case T_UserListItem::ROW: {
        I_UserListSources::T_Record t;
        if (m_r.bGetRecord(d.iValue, t)) m_iBoard = t.byKind;
        break;
    }
    case T_UserListItem::FUTURE: {
        const T_StockInfoKeys& k = m_vFutureKeys[static_cast<size_t>(d.iValue)];
        if (m_r.bIsMsciFuture(k)) m_iBoard = 3;
        else if (m_r.bIsTaiexFuture(k)) m_iBoard = 4;
        break;
    }
    }
    // Kind 6 and kind 112 both stand for the emerging board; inside the model it is held as 112,
    // which is what the other methods compare against.
    if (m_iBoard == 6) m_iBoard = 112;
}

void C_UserListModel::vSetBoard(int32_t iBoard) {
    m_iBoard = iBoard == 6 ? 112 : iBoard;
    vShowBoard();
}

// Steps through the kinds modulo the directory count, with 95 put in between 2 and 3. From board 1
// with no rows of kind 2, the first pass reaches 2 without stopping and the second turns it into
// 95. Boards 95 and 3 are taken on that path without asking for rows. The pass limit ends the
// search when no kind has rows.
void C_UserListModel::vNextSelfBoard() {
    const int32_t k = m_r.iKindDirectoryCount();
    int32_t b = m_iBoard == 112 ? 6 : m_iBoard;
    for (int32_t i = 0; i <= k + 2; ++i) {
        if (b == 2) {
            b = 95;
            break;
        }
        if (b == 95) {
            b = 3;
            break;
        }
        // The count may be 0, and the remainder by 0 must not be computed; board 0 is used then.
        b = k > 0 ? (b + 1) % k : 0;
        if (b != 5 && b != 7 && m_r.bKindHasRows(b)) break;
    }
    vSetBoard(b);
}

// With ten kinds, a step from board 1 passes over 2 to 7 and tries 8, then 9, then 0. The loop
// makes one pass more than there are kinds, so it can come back to the kind it started from.
void C_UserListModel::vNextKindBoard() {
    const int32_t k = m_r.iKindDirectoryCount();
    int32_t b = m_iBoard == 112 ? 6 : m_iBoard;
    for (int32_t i = 0; i <= k; ++i) {
        b = k > 0 ? (b + 1) % k : 0;
        if ((b < 2 || b > 7) && m_r.bKindHasRows(b)) break;
    }
    vSetBoard(b);
}

void C_UserListModel::vCollectCategories() {
    m_vCategories.clear();
    if (m_cFileType == 31) return;
    std::vector<int32_t> v;
    // The emerging board's categories are kind 6's.
    m_r.vCategories(m_iBoard == 112 ? 6 : m_iBoard, v);
    for (int32_t c : v) {
        // With m_bWithWarrants set, a category numbered 199 stays and one numbered 200 goes. A
        // code that is not a number counts as 0 and stays, as does a category that cannot be read.
        if (m_bWithWarrants) {
            std::string sCode, sName;
            if (m_r.bGetCategory(c, sCode, sName) && std::atoi(sCode.c_str()) >= 200) continue;
        }
        m_vCategories.push_back(c);
    }
}

// The order matters: the file type is reset first, or vCollectCategories would return nothing
// after an emerging list; the categories must exist before vLoadStocks can take the first one; and
// the rows are built from the ids it leaves.
void C_UserListModel::vShowBoard() {
    if (m_iBoard != 112) m_cFileType = 0;
    vCollectCategories();
    vLoadStocks(0);
    vFillCategoryRows();
    m_iCategoryCursor = 0;
    m_iStockCursor = 0;
    vShowBoardCaption();
}

void C_UserListModel::vShowBoardCaption() {
    static const std::pair<int32_t, const char*> kCaptions[] = {
        {0, "上市股票(F2)"}, {1, "上櫃股票(F2)"}, {2, "權  證(F2)"},   {3, "摩根期貨(F2)"},
        {4, "台指期貨(F2)"}, {5, "存  託(F2)"},   {95, "分類指數(F2)"}, {112, "興  櫃(F2)"},
    };
    for (const auto& [b, psz] : kCaptions)
        if (b == m_iBoard) {
            m_sCaption = psz;
            return;
        }
    // No caption is set for an unlisted board unless the file type is 31; the former caption stays
    // and the board is logged.
    if (m_cFileType == 31) m_sCaption = "興  櫃(F2)";
    else iBugOut(0, "Unknown Type, displayDataType[%d], cFileType[%d]", m_iBoard, m_cFileType);
}

// Loads ids only; vFillStockRows must follow to bring the rows in line. Any categories take
// precedence over the futures and whole-kind branches, so emptying m_vCategories beforehand is how
// a caller gets all the rows of a kind. A position out of range falls back to the first category.
void C_UserListModel::vLoadStocks(int32_t iCategoryPos) {
    m_vStockIds.clear();
    std::vector<int32_t> v;
    if (m_iBoard == 112) {
        std::vector<T_StockInfoKeys> vKeys;
        m_r.vKernelKeys("興櫃", vKeys);
        for (const T_StockInfoKeys& k : vKeys) m_vStockIds.push_back({T_UserListItem::EMERGING, k.wCode()});
    } else if (m_iBoard == 95) {
        for (int32_t c : m_vSectorCodes) m_vStockIds.push_back({T_UserListItem::SECTOR, c});
    } else if (!m_vCategories.empty()) {
        const size_t p = iCategoryPos >= 0 && static_cast<size_t>(iCategoryPos) < m_vCategories.size()
                             ? static_cast<size_t>(iCategoryPos)
                             : 0;
        m_r.vCategoryRows(m_vCategories[p], v);
        // A row is kept only when it does not occur among those before it: 5, 7, 5 gives 5, 7.
        // Order is preserved.
        for (size_t i = 0; i < v.size(); ++i)
            if (std::find(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v[i]) ==
                v.begin() + static_cast<std::ptrdiff_t>(i))
                m_vStockIds.push_back({T_UserListItem::ROW, v[i]});
    } else if (m_iBoard == 3 || m_iBoard == 4) {
        for (size_t k = 0; k < m_vFutureKeys.size(); ++k) {
            const bool b = m_iBoard == 3 ? m_r.bIsMsciFuture(m_vFutureKeys[k]) : m_r.bIsTaiexFuture(m_vFutureKeys[k]);
            if (b) m_vStockIds.push_back({T_UserListItem::FUTURE, static_cast<int32_t>(k)});
        }
    } else {
        m_r.vKindRows(m_iBoard, v);
        for (int32_t r : v) m_vStockIds.push_back({T_UserListItem::ROW, r});
    }
    // Boards 0 to 2 share one search set that spans their kinds whatever category is shown, so
    // typed text can find a stock of a neighbouring market. Kind 2 joins it only with
    // m_bWithWarrants.
    if (m_iBoard >= 0 && m_iBoard <= 2) {
        m_vSearchIds.clear();
        for (int32_t iKind = 0; iKind <= (m_bWithWarrants ? 2 : 1); ++iKind) {
            m_r.vKindRows(iKind, v);
            for (int32_t r : v) m_vSearchIds.push_back({T_UserListItem::ROW, r});
        }
    }
}

int32_t C_UserListModel::iNameColourOf(uint8_t byKind) const { return byKind == 0 ? 14 : byKind == 1 ? 10 : 15; }

T_CodeNameRow C_UserListModel::tRowOf(const T_UserListItem& t, bool bSearch) const {
    T_CodeNameRow o;
    switch (t.eKind) {
    case T_UserListItem::ROW: {
        I_UserListSources::T_Record rec;
        m_r.bGetRecord(t.iValue, rec);
        std::string sCode = rec.sCode;
        // Search rows mix several kinds, so the record's own kind decides there; in the stock pane
        // the board does.
        const bool bWarrantForm = bSearch ? rec.byKind != 0 && rec.byKind != 1 : m_iBoard == 2;
        if (bWarrantForm) sCode = sWarrantForm(sCode);
        o.vSet(sCode, rec.sShortName.empty() ? rec.sName : rec.sShortName, iNameColourOf(rec.byKind), 8);
        break;
    }
    case T_UserListItem::FUTURE: {
        const T_StockInfoKeys& k = m_vFutureKeys[static_cast<size_t>(t.iValue)];
        o.vSet(m_r.sFutureCode(k), m_r.sFutureDisplayName(k), 15, 8);
        break;
    }
    case T_UserListItem::EMERGING: {
        const auto w = static_cast<uint16_t>(t.iValue);
        o.vSet(m_r.sCommodityCode(112, w), m_r.sCommodityName(112, w), 15, 8);
        break;
    }
    case T_UserListItem::SECTOR: {
        const auto it = std::find(m_vSectorCodes.begin(), m_vSectorCodes.end(), t.iValue);
        // Reuses the row prepared by vSetSectorIndexes; an index not in that table gets a row made
        // from its number and commodity name.
        if (it != m_vSectorCodes.end()) o = m_vSectorRows[static_cast<size_t>(it - m_vSectorCodes.begin())];
        else o.vSet(std::to_string(t.iValue), m_r.sCommodityName(95, static_cast<uint16_t>(t.iValue)), 12, 8);
        break;
    }
    case T_UserListItem::NONE: break;
    }
    return o;
}

// Needs the ids from vLoadStocks and makes one row for each, in the same order. The search rows
// stay empty on boards other than 0 to 2.
void C_UserListModel::vFillStockRows() {
    m_StockRows.clear();
    m_SearchRows.clear();
    if (m_iBoard == 95) {
        // The pane's rows and ids stay parallel: hidden rows never became ids.
        std::vector<T_UserListItem> vIds;
        for (size_t i = 0; i < m_vSectorRows.size(); ++i) {
            if (bHiddenSector(m_vSectorRows[i].sName)) continue;
            m_StockRows.push_back(m_vSectorRows[i]);
            vIds.push_back({T_UserListItem::SECTOR, m_vSectorCodes[i]});
        }
        m_vStockIds = vIds;
        return;
    }
    for (const T_UserListItem& t : m_vStockIds) m_StockRows.push_back(tRowOf(t, false));
    if (m_iBoard >= 0 && m_iBoard <= 2)
        for (const T_UserListItem& t : m_vSearchIds) m_SearchRows.push_back(tRowOf(t, true));
}

// Refills the stock rows as well, so callers need no separate vFillStockRows. Sector and emerging
// boards end with an empty category pane.
void C_UserListModel::vFillCategoryRows() {
    vFillStockRows();
    m_CategoryRows.clear();
    if (m_iBoard == 95 || m_iBoard == 112) return;
    for (int32_t c : m_vCategories) {
        std::string sCode, sName;
        m_r.bGetCategory(c, sCode, sName);
        T_CodeNameRow t;
        // A category without a code has its name cut to 14 bytes, half of what a name beside a
        // code may take.
        if (sCode.empty()) t.vSet("", sCut(sName, 14), 14, 8);
        else t.vSet(sCode, sName, 14, 8);
        m_CategoryRows.push_back(t);
    }
}

// Rebuilds the chosen lines from the items and must run after the items change. NONE items go
// first, so that line i and item i are the same commodity.
void C_UserListModel::vFillChosenList() {
    m_cFileType = m_iBoard == 112 ? 31 : 0;
    m_vItems.erase(std::remove(m_vItems.begin(), m_vItems.end(), T_UserListItem{}), m_vItems.end());
    m_vChosen.clear();
    for (const T_UserListItem& t : m_vItems) {
        T_ChosenLine l;
        switch (t.eKind) {
        case T_UserListItem::ROW: {
            I_UserListSources::T_Record rec;
            m_r.bGetRecord(t.iValue, rec);
            l.sText = rec.sShortName.empty() ? rec.sName : rec.sShortName;
            l.iColour = iNameColourOf(rec.byKind);
            break;
        }
        case T_UserListItem::FUTURE:
            l.sText = m_r.sFutureName(m_vFutureKeys[static_cast<size_t>(t.iValue)]);
            break;
        case T_UserListItem::EMERGING:
            l.sText = m_r.sCommodityName(112, static_cast<uint16_t>(t.iValue));
            break;
        case T_UserListItem::SECTOR:
            l.sText = tRowOf(t, false).sName;
            l.iColour = 12;
            break;
        case T_UserListItem::NONE: break;
        }
        m_vChosen.push_back(l);
    }
    // The adding line exists only below the limit: with a limit of 500, 499 items give 500 lines,
    // and 500 items also give 500 lines, all of them items.
    if (static_cast<int32_t>(m_vItems.size()) < m_iLimit) m_vChosen.push_back({kAddLine, 15});
    vSetCursor(m_iCursor);
}

void C_UserListModel::vSetCursor(int32_t c) {
    const int32_t n = static_cast<int32_t>(m_vChosen.size());
    // The empty case is taken apart because clamp needs an upper bound no lower than 0.
    m_iCursor = n == 0 ? 0 : std::clamp(c, 0, n - 1);
}

// Inserts at the chosen-list cursor. An item already in the list is moved there once the user
// agrees; with no question callback set, the answer counts as no.
void C_UserListModel::vAddItem(const T_UserListItem& t) {
    if (t.eKind == T_UserListItem::NONE) return;
    if (std::find(m_vItems.begin(), m_vItems.end(), t) != m_vItems.end()) {
        if (static_cast<int32_t>(m_vItems.size()) > m_iLimit) {
            vShowMessage();
            return;
        }
        if (!m_fnAskYesNo || !m_fnAskYesNo("取代現有股名?")) return;
        // The old entry goes before the limit is tested, so a full list can still take a
        // replacement: 500 items become 499 and then 500 again.
        m_vItems.erase(std::remove(m_vItems.begin(), m_vItems.end(), t), m_vItems.end());
    }
    int32_t c = m_iCursor;
    const int32_t n = static_cast<int32_t>(m_vItems.size());
    // No lines means the chosen list has not been filled, so the cursor points at nothing and the
    // item goes to the end.
    if (m_vChosen.empty()) {
        if (n < m_iLimit) m_vItems.push_back(t);
        else vShowMessage();
        c = static_cast<int32_t>(m_vItems.size());
    } else {
        if (n >= m_iLimit) {
            vShowMessage();
            return;
        }
        // The removal above may have left the cursor past the end. With A, B, C and the cursor at
        // 3, adding A again leaves two items, so 3 becomes 2 and the result is B, C, A.
        c = std::min(c, n);
        m_vItems.insert(m_vItems.begin() + c, t);
        // After an append the cursor moves on to the adding line, so that the next item follows
        // this one. After an insertion in the middle it stays on the new item.
        if (c == n) c = static_cast<int32_t>(m_vItems.size());
    }
    vFillChosenList();
    vSetCursor(c);
    // Appending the item that fills the last place also shows the message: with a limit of 500 the
    // cursor is then 500, above 499. Filling the list from the middle does not.
    if (c > m_iLimit - 1) vShowMessage();
}

void C_UserListModel::vAddStockRow(int32_t r) {
    if (r >= 0 && static_cast<size_t>(r) < m_vStockIds.size()) vAddItem(m_vStockIds[static_cast<size_t>(r)]);
}

// On the adding line nothing happens. Otherwise the cursor keeps its position and so stands on the
// item that followed the deleted one.
void C_UserListModel::vDeleteItem() {
    const int32_t c = m_iCursor;
    if (c < 0 || c >= static_cast<int32_t>(m_vItems.size())) return;
    m_vItems.erase(m_vItems.begin() + c);
    vFillChosenList();
    vSetCursor(c);
}

// The cursor moves even when no item does: 136 on the last item of a list that is not full steps
// to the adding line and returns false. Other keys change nothing.
bool C_UserListModel::bMoveItem(int32_t iKey) {
    const int32_t n = static_cast<int32_t>(m_vItems.size());
    const int32_t c = m_iCursor;
    if (m_vChosen.empty() || c >= n) return false;
    const int32_t e = std::clamp(iKey == 134 ? c - 1 : iKey == 136 ? c + 1 : c, 0,
                                 static_cast<int32_t>(m_vChosen.size()) - 1);
    m_iCursor = e;
    if (e == c || e >= n) return false;
    // Lines and items are swapped together, which keeps them parallel without refilling the list.
    std::swap(m_vChosen[static_cast<size_t>(c)], m_vChosen[static_cast<size_t>(e)]);
    std::swap(m_vItems[static_cast<size_t>(c)], m_vItems[static_cast<size_t>(e)]);
    return true;
}

void C_UserListModel::vChooseCategory(int32_t iPos) {
    vLoadStocks(iPos);
    vFillStockRows();
    m_iStockCursor = 0;
}

// Splits the text at blanks and line breaks, and a row must contain every token. Text without
// tokens brings back the board's categories and its first category's stocks.
void C_UserListModel::vOnKeyInText(const std::string& sText) {
    std::string s = sText;
    std::replace(s.begin(), s.end(), '\r', ' ');
    std::replace(s.begin(), s.end(), '\n', ' ');
    std::vector<std::string> vTokens;
    N_GUI::vSplitString(s, " ", vTokens);
    // Without categories vLoadStocks takes the whole board, so the search is not confined to the
    // category shown before. The category pane stays empty while the result is shown.
    m_vCategories.clear();
    vLoadStocks(0);
    vFillCategoryRows();
    if (!sText.empty() && !vTokens.empty()) {
        vFilterStocks(vTokens);
    } else {
        vCollectCategories();
        vLoadStocks(0);
        vFillCategoryRows();
    }
    m_iCategoryCursor = 0;
    m_iStockCursor = 0;
}

int32_t C_UserListModel::iLocateKeyIn(const std::string& sText, bool bSelf) {
    if (sText.empty()) return -1;
    // Boards outside 1 to 6, such as 95 and 112, are looked up as market 0.
    const int32_t iMode = m_iBoard >= 1 && m_iBoard <= 6 ? m_iBoard : 0;
    T_CommodityLocator t;
    int32_t iCategory = -1;
    const int32_t r = m_r.iLookUpKeyIn(sText, iMode, t, iCategory);
    // A category can be found with a negative result, so only both being negative is a miss; this
    // is also why the returned value is raised to at least 0 below.
    if (r < 0 && iCategory < 0) return -1;
    const bool bFuture = m_r.bIsFuture(t);
    const bool bEmerging = !bFuture && !t.tKey.bIsNewForm() && t.tKey.wKind() == 112;
    if (!bSelf && bEmerging) return -1;
    if (sText.size() <= 3) {
        const bool bShown = iCategory >= 0 ? bShowCategory(iCategory, bSelf) : bShowCodePrefixGroup(t, bSelf);
        return bShown ? std::max(r, 0) : -1;
    }
    T_UserListItem tItem;
    int32_t iBoard = 0;
    if (bFuture) {
        // Outside the self-select editor the search result is set to the end on purpose, which
        // makes futures count as not found.
        const auto it = bSelf ? std::find(m_vFutureKeys.begin(), m_vFutureKeys.end(), t.tKey) : m_vFutureKeys.end();
        if (it == m_vFutureKeys.end()) return -1;
        if (m_r.bIsMsciFuture(*it)) iBoard = 3;
        else if (m_r.bIsTaiexFuture(*it)) iBoard = 4;
        else return -1;
        tItem = {T_UserListItem::FUTURE, static_cast<int32_t>(it - m_vFutureKeys.begin())};
    } else if (bEmerging) {
        iBoard = 112;
        tItem = {T_UserListItem::EMERGING, t.tKey.wCode()};
    } else {
        const int32_t iRow = m_r.iFindRow(t.tKey.wKind(), t.tKey.wCode());
        I_UserListSources::T_Record rec;
        if (iRow < 0 || !m_r.bGetRecord(iRow, rec)) return -1;
        iBoard = rec.byKind;
        tItem = {T_UserListItem::ROW, iRow};
    }
    // Must come before the searches below, since it rebuilds the categories and stock ids they run
    // through.
    vSetBoard(iBoard);
    // Its category: the first of the board's categories that holds it.
    for (size_t p = 0; tItem.eKind == T_UserListItem::ROW && p < m_vCategories.size(); ++p) {
        std::vector<int32_t> v;
        m_r.vCategoryRows(m_vCategories[p], v);
        if (std::find(v.begin(), v.end(), tItem.iValue) == v.end()) continue;
        m_iCategoryCursor = static_cast<int32_t>(p);
        vLoadStocks(m_iCategoryCursor);
        vFillStockRows();
        break;
    }
    const auto it = std::find(m_vStockIds.begin(), m_vStockIds.end(), tItem);
    m_iStockCursor = it == m_vStockIds.end() ? 0 : static_cast<int32_t>(it - m_vStockIds.begin());
    // The outcome of adding is not reported: the result is 0 or more even when the user declines
    // the replacement or the list is full.
    vAddItem(tItem);
    return std::max(r, 0);
}

void C_UserListModel::vShowCategory(int32_t iCategory, bool bSelf) { bShowCategory(iCategory, bSelf); }

// The category's first stock gives the board. Nothing is shown for an emerging list, an empty
// category or, outside the self-select editor, a first stock of a kind other than 0 and 1.
bool C_UserListModel::bShowCategory(int32_t iCategory, bool bSelf) {
    if (m_cFileType == 31) return false;
    std::vector<int32_t> v;
    m_r.vCategoryRows(iCategory, v);
    I_UserListSources::T_Record rec;
    if (v.empty() || !m_r.bGetRecord(v.front(), rec)) return false;
    if (!bSelf && rec.byKind != 0 && rec.byKind != 1) return false;
    vSetBoard(rec.byKind);
    // Searches from the back and turns the reverse position into a forward one: for 9 in 4, 9, 12
    // the distance to rend is 2, so the cursor becomes 1. A category the board leaves out keeps
    // the first one shown.
    const auto it = std::find(m_vCategories.rbegin(), m_vCategories.rend(), iCategory);
    if (it != m_vCategories.rend()) {
        m_iCategoryCursor = static_cast<int32_t>(m_vCategories.rend() - it) - 1;
        vChooseCategory(m_iCategoryCursor);
    }
    iBugOut(0, "[C_UserListModel] category %d shown on board %d: %d stocks", iCategory, m_iBoard,
            static_cast<int>(m_vStockIds.size()));
    return true;
}

void C_UserListModel::vShowCodePrefixGroup(const T_CommodityLocator& t, bool bSelf) { bShowCodePrefixGroup(t, bSelf); }

// Sets the board directly and not through vSetBoard, which would load the board's own categories
// and stocks in place of the group.
bool C_UserListModel::bShowCodePrefixGroup(const T_CommodityLocator& t, bool bSelf) {
    if (m_cFileType == 31) return false;
    I_UserListSources::T_Record rec;
    const int32_t iRow = m_r.iFindRow(t.tKey.wKind(), t.tKey.wCode());
    // The name table's code is preferred; the locator's own code serves when the row is not found
    // or cannot be read.
    const std::string sCode = iRow >= 0 && m_r.bGetRecord(iRow, rec) ? rec.sCode : t.sGetCode();
    if (sCode.size() < 2) return false;
    const std::string sPrefix = sCode.substr(0, 2);
    std::vector<int32_t> v;
    m_r.vCodePrefixRows(sPrefix, v);
    if (v.empty() || !m_r.bGetRecord(v.front(), rec)) return false;
    if (!bSelf && rec.byKind != 0 && rec.byKind != 1) return false;
    // The group stands on its first stock's board, so the caption and F2 go on from that market.
    m_iBoard = rec.byKind == 6 ? 112 : rec.byKind;
    if (m_iBoard != 112) m_cFileType = 0;
    m_vCategories.clear();
    m_vStockIds.clear();
    for (int32_t r : v) m_vStockIds.push_back({T_UserListItem::ROW, r});
    vFillStockRows();
    T_CodeNameRow tGroup;
    // The number drops a leading zero: prefix "23" gives "23類股" and "05" gives "5類股".
    tGroup.vSet("", std::to_string(std::atoi(sPrefix.c_str())) + "類股", 14, 8);
    m_CategoryRows.assign(1, tGroup);
    m_iCategoryCursor = 0;
    m_iStockCursor = 0;
    vShowBoardCaption();
    iBugOut(0, "[C_UserListModel] %s shown on board %d: %d stocks from %s", tGroup.sName.c_str(), m_iBoard,
            static_cast<int>(m_StockRows.size()), m_StockRows.front().sCode.c_str());
    return true;
}

// Boards 0 to 2 are filtered from the wider search set, others from the pane itself. The result is
// collected in copies because the source may be the very vectors replaced at the end.
void C_UserListModel::vFilterStocks(const std::vector<std::string>& vTokens) {
    const bool bSearch = m_iBoard >= 0 && m_iBoard <= 2;
    const std::vector<T_CodeNameRow>& vRows = bSearch ? m_SearchRows : m_StockRows;
    const std::vector<T_UserListItem>& vIds = bSearch ? m_vSearchIds : m_vStockIds;
    std::vector<T_CodeNameRow> vKeptRows;
    std::vector<T_UserListItem> vKeptIds;
    for (size_t i = 0; i < vRows.size() && i < vIds.size(); ++i) {
        // Code and name are joined and blanks removed, so a token may match in either or run
        // across the two; only the first 99 bytes count.
        std::string s = (vRows[i].sCode + vRows[i].sName).substr(0, 99);
        s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
        const bool bAll = std::all_of(vTokens.begin(), vTokens.end(),
                                      [&](const std::string& t) { return N_GUI::iFindBig5(s, t) >= 0; });
        if (!bAll) continue;
        vKeptRows.push_back(vRows[i]);
        vKeptIds.push_back(vIds[i]);
    }
    // A complete code typed comes before the longer codes holding it.
    std::vector<T_CodeNameRow> vFrontRows;
    std::vector<T_UserListItem> vFrontIds;
    for (const std::string& t : vTokens) {
        // The index advances only when nothing is taken out, since erasing brings the next row to
        // the same place. A row moved for one token is gone for the later ones and cannot appear
        // twice.
        for (size_t i = 0; i < vKeptRows.size();) {
            // Lengths are compared: for "2330", kept rows with four-byte codes move ahead of one
            // with the code "023301", and otherwise the order stays.
            if (vKeptRows[i].sCode.size() == t.size()) {
                vFrontRows.push_back(vKeptRows[i]);
                vFrontIds.push_back(vKeptIds[i]);
                vKeptRows.erase(vKeptRows.begin() + static_cast<std::ptrdiff_t>(i));
                vKeptIds.erase(vKeptIds.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    if (!vFrontRows.empty()) {
        vFrontRows.insert(vFrontRows.end(), vKeptRows.begin(), vKeptRows.end());
        vFrontIds.insert(vFrontIds.end(), vKeptIds.begin(), vKeptIds.end());
        vKeptRows.swap(vFrontRows);
        vKeptIds.swap(vFrontIds);
    }
    m_StockRows = std::move(vKeptRows);
    m_vStockIds = std::move(vKeptIds);
}

// The inverse of vLoadEntries. NONE items and rows whose record cannot be read are left out, so
// the result can be shorter than the item list.
std::vector<T_CommodityLocator> C_UserListModel::vBuildLocators() const {
    std::vector<T_CommodityLocator> v;
    for (const T_UserListItem& t : m_vItems) {
        switch (t.eKind) {
        case T_UserListItem::EMERGING: v.push_back(m_r.tLocatorOf(112, static_cast<uint16_t>(t.iValue))); break;
        case T_UserListItem::SECTOR: v.push_back(m_r.tLocatorOf(95, static_cast<uint16_t>(t.iValue))); break;
        case T_UserListItem::ROW: {
            I_UserListSources::T_Record rec;
            if (!m_r.bGetRecord(t.iValue, rec)) break;
            v.push_back(m_r.tLocatorOf(rec.byKind, rec.wCode));
            break;
        }
        case T_UserListItem::FUTURE: v.push_back(m_r.tLocatorOfKey(m_vFutureKeys[static_cast<size_t>(t.iValue)])); break;
        case T_UserListItem::NONE: break;
        }
    }
    return v;
}

// Both files are attempted even when the first write fails. The marks follow the current file
// alone, while the alarm settings wait for both and are skipped for an emerging list. If both
// writes fail, the message names the numbered file.
bool C_UserListModel::bSave(I_UserListStore& rStore) {
    rStore.vSetLocators(vBuildLocators());
    const bool bNumbered = rStore.bSaveFile(m_sListFileN);
    const bool bCurrent = rStore.bSaveFile(m_sListFile);
    if (bCurrent) rStore.vLoadListMarks(m_sListFile);
    if (!bNumbered || !bCurrent) {
        const std::string sFile = !bNumbered ? m_sListFileN : m_sListFile;
        iBugOut(0, "[C_UserListModel] %s 寫入失敗", sFile.c_str());
        if (m_fnMessage) m_fnMessage(sFile + " 寫入失敗, 清單未儲存。");
        return false;
    }
    if (m_cFileType == 0) rStore.vRefreshAlarmSettings(m_sStatusText);
    return true;
}

}  // namespace N_GridViewSetSelf
