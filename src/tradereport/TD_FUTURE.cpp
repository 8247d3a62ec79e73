/*
 * Reads an account's DEALDATA file into fixed-size records, groups and sorts them by order number,
 * and draws them as pages of futures and options order lines. bQuery runs the steps in a fixed
 * order: clear, read, collect through bTakeImage, sort through bSortBy, then draw through
 * vShowPage. The sort has to come before the drawing because vBuildLines tells orders apart only
 * by a change of order number from one record to the next. The display mode acts while records are
 * collected, whereas the g_tConfig.bNonOrder switch acts when the lines are built, which happens
 * again for each page drawn.
 */
#include "tradereport/TD_FUTURE.h"

#include "display/DrawApi.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/WholeFile.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"
#include "tradereport/TD_DEAL.h"
#include "tradereport/TdAccountWatcher.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace N_TradeReport {

namespace {

// Upper bound on the bytes taken from one file. 67,108,864 bytes hold 123,135 whole records of
// 545, and the 289 bytes left over are dropped in bTakeImage as a partial tail.
constexpr size_t kTdFutureMaxFileBytes = size_t(64) << 20;

// The built-in columns: code, title, width.
struct T_TdFutureColumn {
    // Also the index of the field in a record, except in leg records, where iTdMovedField gives
    // the place.
    uint8_t cCode;
    const char* pszTitle;
    int iWidth;
};
// The order of the entries matters: bSortBy treats positions 8 and 9 specially, which here are the
// deal price (18) and the deal quantity (15).
constexpr T_TdFutureColumn kTdFutureColumns[10] = {
    {13, "委託時間", 8}, {10, "委託號", 6}, {12, "商   品  名   稱", 16}, {4, "委託", 4},  {3, "買賣", 4},
    {1, "委託價", 9},    {0, "委託量", 6}, {6, "異動", 4},                 {18, "成交價", 9}, {15, "成交量", 6},
};

// The first n characters of a field (at most 16), cut at a NUL.
std::string sTdFirstOf(const uint8_t* pRecord, int iField, int n) {
    // A record starts with two bytes, then fields of 16 characters set 17 bytes apart, so field 10
    // starts at byte 172. An index out of range gives an empty text instead of a read outside the
    // record.
    if (iField < 0 || iField >= kTdDealFieldCount || n <= 0) return {};
    const uint8_t* p = pRecord + 2 + 17 * iField;
    std::string s(reinterpret_cast<const char*>(p), size_t(std::min(n, 16)));
    const size_t uNul = s.find('\0');
    if (uNul != std::string::npos) s.resize(uNul);
    return s;
}

std::string sTdFutTrim(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Clamped before the cast, so an oversized quantity stays at the int32 limit instead of wrapping
// to another sign. Text that is not a number arrives here as 0.
int32_t iTdFutNumber(const std::string& s) {
    const int64_t ll = llTdDealNumber(s);
    return static_cast<int32_t>(std::clamp<int64_t>(ll, INT32_MIN, INT32_MAX));
}

// Drops one byte, not one character; an empty text is returned as it is.
std::string sTdDropLast(const std::string& s) { return s.empty() ? s : s.substr(0, s.size() - 1); }

bool bTdFillKind(uint8_t c) { return c == '3' || c == '5'; }

enum E_TdFutureChange { kTdNew, kTdChange, kTdCancel };

}  // namespace

// Turns a price held in hundredths into text, with fewer decimals as it grows: 9999 gives 99.990,
// 12345 gives 123.45, 123450 gives 1234.5 and 1234500 gives 12345. Zero means no price and leaves
// the cell blank.
std::string sTdFuturePrice(int32_t p, const std::string& sName) {
    if (p == 0) return {};
    char sz[40];
    if ((sName.size() >= 6 && sName.compare(2, 4, "台指") == 0) || p / 1000000 >= 1) {
        std::snprintf(sz, sizeof sz, "%ld", long(p / 100));
    } else {
        const char* pszFormat = p / 10000 < 1 ? "%.3f" : p / 100000 < 1 ? "%.2f" : "%.1f";
        std::snprintf(sz, sizeof sz, pszFormat, double(p) / 100.0);
    }
    return sz;
}

C_TD_FUTURE::C_TD_FUTURE(I_TdQueryHost* pHost) : C_TD_DATA(pHost) {}

C_TD_FUTURE::~C_TD_FUTURE() = default;

int C_TD_FUTURE::bInitial() {
    std::vector<T_TdColumn> v;
    for (const T_TdFutureColumn& c : kTdFutureColumns) v.push_back(tTdColumn(c.cCode, " ", c.pszTitle, c.iWidth));
    m_pFormat->vSetEntries(std::move(v));
    m_nDisplayMode = m_pFormat->nP;
    vLayoutColumns();
    return 1;
}

void C_TD_FUTURE::vShowTitle(int iMode) {
    // -1 redraws the title with the mode already set. The mode is shared with the deal query, so a
    // change here shows there too.
    if (iMode != -1) rTdTitleMode() = iMode;
    if (m_pHost) m_pHost->vDrawTdTitle("期貨(選擇權)成交回報查詢系統" + sTdTitleTail(rTdTitleMode(), m_nDisplayMode));
}

// Only stores the mode and reports whether the command was one of its own. Fills are joined while
// the file is read, so records already collected keep their form until the next bQuery.
bool C_TD_FUTURE::bModeCommand(int iCommand) {
    if (iCommand == 1075) m_nDisplayMode = 0;
    else if (iCommand == 1076) m_nDisplayMode = 1;
    else return false;
    return true;
}

// Reads a field by column code whatever the record's layout. Leg records keep some fields
// elsewhere, so code that needs a column's value should come through here and not index the record
// directly.
std::string C_TD_FUTURE::sField(const T_Record& r, int iCode) const {
    if (bTdLegKind(r[0])) {
        const int iField = iTdMovedField(iCode);
        return sTdFirstOf(r.data(), iField, iTdMovedWidth(iField));
    }
    // For other records the width comes from the column entries, so a code without an entry gives
    // an empty text, which counts as 0 when read as a number.
    for (const T_TdColumn& c : m_pFormat->vEntries)
        if (c.cCode == iCode) return sTdFirstOf(r.data(), iCode, c.cWidth);
    return {};
}

void C_TD_FUTURE::vClearRecords() {
    m_vRecords.clear();
    m_vLines.clear();
    std::fill(std::begin(m_anSortOrder), std::end(m_anSortOrder), int16_t(-1));
    m_nRowCount = 0;
    m_nDetailCount = 0;
}

// Keeps a copy of a record of kind '2' to '5', up to kMaxRows. In display mode 1 a fill may
// instead be added to the order's newest record, so the sequence of the file decides what is
// joined.
void C_TD_FUTURE::vTakeRecord(const uint8_t* p) {
    const uint8_t c = p[0];
    if (c < '2' || c > '5' || m_vRecords.size() >= size_t(kMaxRows)) return;
    T_Record r;
    std::memcpy(r.data(), p, r.size());
    if (bTdFillKind(c)) {
        const std::string sNumber = sField(r, 10);
        // Searches from the end and stops at the first record of the same order, joined or not.
        // Fills at one price with another record of that order between them therefore stay apart.
        for (size_t i = m_vRecords.size(); i-- > 0;) {
            T_Record& o = m_vRecords[i];
            if (sField(o, 10) != sNumber) continue;
            // The newest record of the order: a fill at its price joins it.
            const std::string sPrice = sField(r, 18);
            // The price must be a number other than 0, otherwise a fill without a price would
            // match an order record whose price field is blank.
            if (m_nDisplayMode == 1 && iTdFutNumber(sPrice) != 0 && sField(o, 18) == sPrice) {
                const int64_t llSum = int64_t(iTdFutNumber(sField(o, 15))) + iTdFutNumber(sField(r, 15));
                // The sum has to go back to the place sField reads it from, which differs for a
                // leg record.
                const int iField = bTdLegKind(o[0]) ? iTdMovedField(15) : 15;
                const int iWidth = bTdLegKind(o[0]) ? iTdMovedWidth(iField) : m_pFormat->iColumnWidth(15);
                char sz[24];
                // Left-aligned and padded with blanks to the column width, so no old digits remain
                // behind the new ones: 3 and 2 in a column of 6 become "5" and five blanks. The
                // terminating NUL is not copied.
                std::snprintf(sz, sizeof sz, "%-*lld", std::clamp(iWidth, 1, 16), static_cast<long long>(llSum));
                std::memcpy(o.data() + 2 + 17 * iField, sz, std::min<size_t>(std::strlen(sz), 16));
                return;
            }
            break;
        }
        // A fill of an order not collected is a line of its own (it carries
        // its order number and time); it is never left empty.
    }
    m_vRecords.push_back(r);
}

// Adds to the records already held, so the caller clears first. An image of 1100 bytes gives two
// records and leaves 10 bytes out. The result is false when no record was kept, even if the image
// was not empty.
bool C_TD_FUTURE::bTakeImage(const uint8_t* p, size_t n) {
    if (n % kTdDealRecordSize != 0)
        iBugOut(0, "[TdFuture] DEALDATA: %zu bytes are not whole records of %d; the last %zu left out", n,
                kTdDealRecordSize, n % kTdDealRecordSize);
    for (size_t at = 0; at + kTdDealRecordSize <= n; at += kTdDealRecordSize) vTakeRecord(p + at);
    m_nRowCount = static_cast<int16_t>(m_vRecords.size());
    return !m_vRecords.empty();
}

// Takes the entry first as a position among the shown columns, then as an index into all entries;
// anything else sorts by order number (10).
int C_TD_FUTURE::iCodeOfEntry(int16_t nEntry) const {
    if (nEntry >= 0 && nEntry < m_nShownCount) return m_pFormat->vEntries[size_t(m_anShown[nEntry])].cCode;
    if (nEntry >= 0 && size_t(nEntry) < m_pFormat->vEntries.size()) return m_pFormat->vEntries[size_t(nEntry)].cCode;
    return 10;
}

int C_TD_FUTURE::bSortBy(int16_t nEntry) {
    if (m_vRecords.empty()) return 0;
    // The groups of order numbers in the order they first appear.
    std::vector<std::string> vNumbers;
    // Holds record indexes per order number. The map itself iterates by text, so vNumbers keeps
    // the order of first appearance. Map nodes do not move, which lets vKeys point at the vectors.
    std::map<std::string, std::vector<size_t>> mGroups;
    for (size_t i = 0; i < m_vRecords.size(); ++i) {
        const std::string s = sField(m_vRecords[i], 10);
        auto& v = mGroups[s];
        if (v.empty()) vNumbers.push_back(s);
        v.push_back(i);
    }
    const int iCode = iCodeOfEntry(nEntry);
    std::vector<std::pair<std::string, const std::vector<size_t>*>> vKeys;
    for (const std::string& s : vNumbers) {
        const std::vector<size_t>& v = mGroups[s];
        const T_Record& f = m_vRecords[v[0]];
        // The order's second record, or its only one when there is no second.
        const T_Record& second = m_vRecords[v[v.size() > 1 ? 1 : 0]];
        std::string sKey;
        if (iCode == 4) {
            const std::string s4 = sField(f, 4);
            sKey = (s4.size() > 4 ? s4.substr(s4.size() - 4) : s4) + sField(f, 5);
        } else if (iCode == 6) {
            // The change text is taken from the second record, since the first is normally the
            // order itself.
            sKey = sField(second, 6);
        } else if (nEntry == 8 || nEntry == 9) {
            // Deal price and quantity come from the first fill when it directly follows the order;
            // otherwise the first record supplies the key.
            sKey = sField(bTdFillKind(second[0]) ? second : f, iCode);
        } else {
            sKey = sField(f, iCode);
        }
        if (sKey.size() > 60) sKey.resize(60);
        vKeys.emplace_back(sKey, &v);
    }
    // Stable, so orders with equal keys stay in the order they first appeared. Whole groups move
    // and the records inside each keep their file order, which vBuildLines relies on.
    std::stable_sort(vKeys.begin(), vKeys.end(),
                     [](const auto& a, const auto& b) { return iCompareTdTextKeys(a.first, b.first) < 0; });
    std::vector<T_Record> vSorted;
    vSorted.reserve(m_vRecords.size());
    for (const auto& k : vKeys)
        for (size_t i : *k.second) vSorted.push_back(m_vRecords[i]);
    m_vRecords.swap(vSorted);
    bFillSortOrder(int(m_vRecords.size()));
    m_nSortEntry = nEntry;
    return 1;
}

void C_TD_FUTURE::vBuildLines(bool bNoOrderReports) {
    // One line per record plus a spare. The cursor c moves on by at most one per record, so after
    // three records it is at most 3, still a valid index, and the resize at the end cuts the spare
    // off.
    m_vLines.assign(m_vRecords.size() + 1, T_TdFutureLine{});
    const int iLast = int(m_vLines.size()) - 1;
    int c = 0, o = 0, f = 0;
    std::string sPrevious = m_vRecords.empty() ? std::string() : sField(m_vRecords[0], 10);
    for (const T_Record& r : m_vRecords) {
        const bool bLeg = bTdLegKind(r[0]);
        const std::string sNumber = sField(r, 10);
        // A new order number starts all three cursors at the next free line, so its fills cannot
        // land on the previous order.
        if (sNumber != sPrevious) o = f = c;
        sPrevious = sNumber;
        // Decided by the deal quantity, not by the record kind that vTakeRecord and bSortBy test.
        const bool bFill = iTdFutNumber(sField(r, 15)) != 0;
        const std::string sChange = sTdFutTrim(sField(r, 6));
        // Any other text, a blank one included, counts as new, so ordinary fills take the kTdNew
        // branches too.
        const E_TdFutureChange e = sChange == "改量" || sChange == "改價" ? kTdChange : sChange == "取消" ? kTdCancel : kTdNew;
        // The order's first fill lands on the order's line; a fill whose
        // order has no line of its own keeps its line (never the order before).
        if (!bNoOrderReports && bFill && f == o && c > o) c = c - 1;
        // Cancelling an order without fills marks the order's own line. Once a fill has moved f
        // past o, the cancel gets a line of its own.
        if (e == kTdCancel && f == o && c == o + 1) c = o;
        c = std::min(c, iLast);
        f = std::min(f, iLast);
        T_TdFutureLine& L = m_vLines[size_t(c)];
        T_TdFutureLine& F = m_vLines[size_t(f)];
        L.bUsed = true;
        F.bUsed = true;
        auto vBuySell = [&](const std::string& sSecond) {
            L.sBuySell = sTdFutTrim(sField(r, 3));
            L.nBuy = L.sBuySell.find("買進") != std::string::npos ? 1 : 0;
            if (bLeg) L.sSecondBuySell = sTdFutTrim(sSecond);
        };
        auto vName = [&] {
            L.sName = sTdDropLast(sField(r, 12));
            if (bLeg) L.sSecondName = sTdDropLast(sTdFirstOf(r.data(), 4, 16));
        };
        if (!bNoOrderReports) {
            // A cancel without legs leaves the quantity alone, so on the order's own line the
            // ordered amount stays visible.
            if (e == kTdNew) L.iOrderQuantity = iTdFutNumber(sField(r, 0));
            else if (e == kTdChange) L.iOrderQuantity = iTdFutNumber(sField(r, 17));
            else if (bLeg) L.iOrderQuantity = iTdFutNumber(sField(r, 16)) - iTdFutNumber(sField(r, 17));
            if (e != kTdCancel) L.iOrderPrice = iTdFutNumber(sField(r, 1));
            if (e == kTdNew) vBuySell(sTdFirstOf(r.data(), 6, 4));
            if (e != kTdCancel) {
                L.sTradeKind = sField(r, 4).substr(0, 2);
                L.sMarket = sField(r, 5).substr(0, 2);
            }
            if (!bFill && sChange != "下單") L.sChange = sChange;
            if (e == kTdNew) {
                L.sOrderNumber = sTdFutTrim(sNumber);
                vName();
                L.sOrderTime = sTdFutTrim(sField(r, 13));
            }
        } else {
            // In this mode quantity and price come only from records that are neither fills nor
            // cancels, so a fill's line does not repeat them.
            if (!bFill && e != kTdCancel) {
                L.iOrderQuantity = iTdFutNumber(sField(r, 0));
                L.iOrderPrice = iTdFutNumber(sField(r, 1));
            }
            if (e == kTdNew) vBuySell(sTdFirstOf(r.data(), 4, 16));
            if (e != kTdCancel) {
                const std::string s4 = sField(r, 4);
                L.sTradeKind = s4.size() > 4 ? s4.substr(s4.size() - 4) : s4;
                L.sMarket = sField(r, 5).substr(0, 4);
            } else if (bFill && f == o) {
                F.sMarket = sField(r, 5).substr(0, 4);
            }
            if (sChange != "下單") L.sChange = sChange;
            // The first line of an order gets its number and name even when the record there is a
            // change or a cancel.
            if (e == kTdNew || c == o) {
                L.sOrderNumber = sTdFutTrim(sNumber);
                vName();
            }
            if (e == kTdNew && !bFill) L.sOrderTime = sTdFutTrim(sField(r, 13));
        }
        // Written for each record, not just fills; F can be another line than L.
        F.iFillQuantity = iTdFutNumber(sField(r, 15));
        F.iFillPrice = iTdFutNumber(sField(r, 18));
        if (bLeg) F.iSecondFillPrice = iTdFutNumber(sTdFirstOf(r.data(), 8, 9));
        if (bFill) ++f;
        if (!bNoOrderReports && e == kTdChange) o = ++f;
        if (c < iLast) {
            ++c;
            // The next line inherits the side, because changes and cancels do not set it and it
            // picks the colour of the row.
            m_vLines[size_t(c)].nBuy = m_vLines[size_t(c - 1)].nBuy;
        }
    }
    // No line is shown that nothing wrote into.
    m_vLines.resize(size_t(std::min<int>(c, int(m_vLines.size()))));
    m_vLines.erase(std::remove_if(m_vLines.begin(), m_vLines.end(), [](const T_TdFutureLine& l) { return !l.bUsed; }),
                   m_vLines.end());
    m_nDetailCount = static_cast<int16_t>(std::min<size_t>(m_vLines.size(), size_t(kMaxRows)));
}

namespace {

// Loads the file and notes its size and time in the key. It fails for a null key, an empty path, a
// missing file or something that is not a regular file; st is used only after stat has succeeded.
bool bTdReadFutureFile(T_TdQueryKey* pKey, std::vector<uint8_t>& v) {
    const std::string sPath = pKey ? sTdDealDataPath(pKey->szAccount) : std::string();
    const std::string sNative = sPath.empty() ? std::string() : N_Platform::sNativePath(sPath);
    struct stat st;
    std::istringstream f;
    if (!sNative.empty() && ::stat(sNative.c_str(), &st) == 0 && S_ISREG(st.st_mode)) bOpenWholeNative(sNative, f);
    else f.setstate(std::ios::failbit);
    if (!f) return false;
    pKey->iFileSize = static_cast<int32_t>(st.st_size);
    pKey->iFileTime = static_cast<int32_t>(st.st_mtime);
    v.resize(std::min<size_t>(size_t(st.st_size), kTdFutureMaxFileBytes));
    f.read(reinterpret_cast<char*>(v.data()), std::streamsize(v.size()));
    // Shrinks the buffer to the bytes really read, so a short read leaves no zero-filled records
    // at the end.
    v.resize(size_t(std::max<std::streamsize>(0, f.gcount())));
    return true;
}

}  // namespace

// Clears before reading, so a failed query leaves an empty list and not the previous account's.
// Returns 0 with a message when the file cannot be read, and 0 without one when it holds no usable
// record.
int C_TD_FUTURE::bQuery(T_TdQueryKey* pKey, int16_t nSortEntry, int16_t nFirstRow) {
    vClearRecords();
    vClearListArea();
    std::vector<uint8_t> v;
    if (!bTdReadFutureFile(pKey, v)) {
        vShowErrorMessage(0, "尚無成交回報資料", 0);
        iBugOut(0, "[TdFuture] 尚無成交回報資料");
        return 0;
    }
    if (!bTakeImage(v.data(), v.size())) return 0;
    if (bSortBy(nSortEntry) == 1) {
        m_nSortEntry = nSortEntry;
        vShowPage(pKey, nFirstRow);
    }
    // Traced after the page is drawn, because the line count is set by vBuildLines inside
    // vShowPage.
    iBugOut(0, "[TdFuture] %s: %zu reports, %d lines", pKey->szAccount, m_vRecords.size(), int(m_nDetailCount));
    return 1;
}

void C_TD_FUTURE::vPut(int x, int y, const std::string& s, int iColour) const {
    vTextOutThirdFont(x, y, s, uint32_t(iColour));
    // Passes on what was drawn, so the output can be observed without reading the screen.
    if (m_fnProbe) m_fnProbe(x, y, s, iColour);
}

void C_TD_FUTURE::vShowPage(T_TdQueryKey*, int16_t nFirstRow) {
    const int F = iGetFontSize(), X = iGetMaxX(), H = iGetScreenHeight();
    vSetFillStyle(1, 0);
    vDrawBar(2, 3 * F + 16, X - 2, H - 3 * F / 4 - 2 * F + 13);
    vSetColor(7);
    ::vDrawLine(2, H - 2 * F - 3 * F / 4 - 7, X - 2, H - 2 * F - 3 * F / 4 - 7);
    // Rebuilt for each page, so a changed setting takes effect without reading the file again.
    vBuildLines(g_tConfig.bNonOrder);
    const int iRows = iRowsPerPage();
    m_iDisplayLines = 0;
    // nFirstRow counts order lines, not screen rows: a two-leg line is one step here but takes two
    // rows. A negative start is taken as 0.
    for (int i = std::max<int>(0, nFirstRow); i < m_nDetailCount; ++i) {
        const T_TdFutureLine& d = m_vLines[size_t(i)];
        const int iNeeded = d.bSecondLeg() ? 2 : 1;
        // A two-line order is never split by the page's end.
        if (m_iDisplayLines + iNeeded > iRows) break;
        vDrawDetailLine(m_iDisplayLines++, d, false);
        if (iNeeded == 2) vDrawDetailLine(m_iDisplayLines++, d, true);
    }
}

// Draws one screen row of a line; bSecond selects the second leg, for which quantities, trade kind
// and change stay blank because they belong to the whole order.
void C_TD_FUTURE::vDrawDetailLine(int iLine, const T_TdFutureLine& d, bool bSecond) {
    const int iColour = d.nBuy == 1 ? 13 : 11;
    const int T = iGetThirdFontSize(), y = iRowY(iLine);
    for (int n = 0; n < m_nShownCount; ++n) {
        const T_TdColumn c = m_pFormat->vEntries[size_t(m_anShown[n])];
        std::string s;
        int iCellColour = iColour;
        char sz[40];
        switch (c.cCode) {
        case 0:
            if (!bSecond && d.iOrderQuantity != 0) s = std::to_string(d.iOrderQuantity);
            iCellColour = 15;
            break;
        case 1:
            if (!bSecond) {
                s = sTdFuturePrice(d.iOrderPrice, d.sName);
            } else {
                std::snprintf(sz, sizeof sz, "%.3f", double(d.iOrderPrice) / 1000.0);
                s = sz;
            }
            break;
        case 3: s = bSecond ? d.sSecondBuySell : d.sBuySell; break;
        case 4:
            if (!bSecond) s = sTdFutTrim(d.sTradeKind) + sTdFutTrim(d.sMarket);
            break;
        case 6:
            if (!bSecond) s = d.sChange;
            break;
        case 10:
            s = d.sOrderNumber;
            if (bSecond) {
                // The box reaches above the text of the second row, tying both rows of the order
                // together.
                vDrawRectangleColor(m_anColumnX[n], y - T - 4, m_anColumnX[n] + 10 * T - 3, y + T, 8);
                if (m_fnProbe) m_fnProbe(m_anColumnX[n], y - T - 4, "[]", 8);
            }
            break;
        case 12:
            s = sTdFutTrim(bSecond ? d.sSecondName : d.sName);
            iCellColour = 14;
            break;
        case 13: s = d.sOrderTime; break;
        case 15:
            if (!bSecond && d.iFillQuantity != 0) s = std::to_string(d.iFillQuantity);
            iCellColour = 15;
            break;
        // Both legs are formatted by the first leg's name.
        case 18: s = sTdFuturePrice(bSecond ? d.iSecondFillPrice : d.iFillPrice, d.sName); break;
        default: break;
        }
        // Right-aligns by padding on the left: "12" in a column of 6 gets four blanks. A longer
        // text is drawn uncut.
        if (c.cWidth > 0 && int(s.size()) < c.cWidth) s.insert(0, size_t(c.cWidth) - s.size(), ' ');
        vPut(m_anColumnX[n], y, s, iCellColour);
    }
}

}  // namespace N_TradeReport
