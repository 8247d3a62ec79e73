/*
 * Runs the screen that lists a chosen set of stock picks with live quotes and turns a row grey
 * when its price or volume passes a threshold from the pick file. A source id selects the file,
 * whose text goes through Base64 and LZO decoding into a data set, and C_MyData turns that set
 * into rows. The column objects read the quote again when the grid asks for a cell, so a row keeps
 * thresholds and last-seen values, not the text shown. The page loop turns keys and popup choices
 * into screen codes, and a positive code ends it. Choosing another source saves it and leaves with
 * this screen's own code, while a message on the refresh channel reloads the list in place.
 */
#include "screens/quote/AdvisorPicks.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyNameTable.h"
#include "display/KeyScript.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/Base64InStreamBuf.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/DataSetTypeInfo.h"
#include "foundation/ScreenSetting.h"
#include "foundation/StreamAdapter.h"
#include "foundation/WholeFile.h"
#include "frame/HelpMenus.h"
#include "frame/PopMenuWindow.h"
#include "frame/StockPageHelpers.h"
#include "frame/ScreenFrame.h"
#include "frame/ServiceKeys.h"
#include "frame/TechPortfolio.h"
#include "gui/Application.h"
#include "gui/GridViewEntity.h"
#include "gui/Lable.h"
#include "kernel/Commodity.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace N_AdvisorPicks {

using N_GUI::T_GuiEvent;
using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::C_GridViewEntity;
using N_GUI::N_Controls::GRID_NO_COLOR;
using N_GUI::N_Controls::T_CellInfo;
using N_GUI::N_Controls::T_GridColumn;
using N_GUI::N_Controls::T_GridRowStrip;
using N_GUI::N_Controls::T_RowColours;

namespace {

// A set with another name is refused twice: by bDecodePicks after decoding and by vLoad before it
// builds rows.
constexpr const char* kDataSetName = "20070920";
constexpr const char* kPicksTable = "設定";
constexpr const char* kChoiceTable = "投顧精選報價";
constexpr const char* kDefaultTitle = "精選股";
// A pick file of a few hundred picks is some kilobytes; these bound what a
// damaged or hostile file can make the reader hold.
constexpr size_t kMaxFileBytes = 4u << 20;
// The limits are 4,194,304 bytes of file text and 8,388,608 bytes after unpacking. Both are tested
// after a block is appended, so a buffer can pass its limit by at most one 4096-byte block before
// reading stops.
constexpr size_t kMaxDecodedBytes = 8u << 20;

// Paging codes of the source list, kept as they were: not the program's page keys KEY_PGUP/KEY_PGDN.
enum : int32_t {
    K_PGUP = 137,
    K_PGDN = 138,
};

// The layout names a pick row looks up, in the order of T_PickRow::aiIndex.
const char* const kFieldNames[10] = {"小數位數", "參考價", "成交價", "委買價一", "委賣價一",
                                     "漲停價",   "跌停價", "現成交量", "總成交量", "名稱"};
// These are positions in kFieldNames and in T_PickRow::aiIndex, from F_DEC = 0 to F_NAME = 9. A
// field added or moved here must be added or moved in the name list too, or a value is read under
// the wrong name.
enum { F_DEC, F_REF, F_PRICE, F_BID, F_ASK, F_UP, F_DOWN, F_TICK, F_VOLUME, F_NAME };

// Looks the field up by name once and keeps its index in the row; a negative index means not found
// yet, so a failed lookup is tried again on the next call. A missing field reads as 0, which
// callers cannot tell from a real 0.
int32_t iField(T_PickRow& r, int f) {
    if (r.aiIndex[f] < 0) r.aiIndex[f] = r.oCur.iGetIndexByName(kFieldNames[f]);
    return r.aiIndex[f] < 0 ? 0 : r.oCur.iGetInt32ByIndex(r.aiIndex[f]);
}

// Gives an empty string for a negative column, a table without a body or a column that is not
// text. vLoad can therefore pass the result of iFindColumn straight in, and an absent column acts
// like an empty cell.
std::string sCellString(C_DataSetTable* pTable, int iRow, int iColumn) {
    if (iColumn < 0) return std::string();
    const C_DataSetTableBody* b = pTable->pBody();
    if (!b || b->iColumnTypeAt(iColumn) != DSTYPE_STRING) return std::string();
    C_DataSetRow row(pTable);
    row.vSeek(iRow);
    return row.tGetCellAt(iColumn).sGetString();
}

// p printed with at least d + 1 digits, its last d digits small.
std::string sPriceText(int32_t p, int32_t d) {
    // The clamp to 0..8 keeps the small-digit loop inside the string, which has at least d + 1
    // characters.
    if (d < 0) d = 0;
    if (d > 8) d = 8;
    const bool bNeg = p < 0;
    // The sign is removed in 64 bits because the negative of the smallest int32_t does not fit in
    // 32.
    const int64_t a = bNeg ? -static_cast<int64_t>(p) : p;
    char sz[32];
    // The zero padding guarantees one full-size digit before the small ones: 5 with two decimals
    // becomes "005", while 1234 stays "1234".
    std::snprintf(sz, sizeof sz, "%0*lld", static_cast<int>(d + 1), static_cast<long long>(a));
    std::string s = sz;
    // Taking 0x20 from a digit moves '0'..'9' (0x30..0x39) to 0x10..0x19, the codes of the small
    // digits. For 1234 with d = 2, "12" stays as it is and the 3 and 4 become 0x13 and 0x14.
    for (size_t i = s.size() - static_cast<size_t>(d); i < s.size(); ++i) s[i] = static_cast<char>(s[i] - 0x20);
    return bNeg ? "-" + s : s;
}

// The cast is valid because C_MyData::pGetRow hands out T_PickRow pointers as void*; a data source
// with another row type could not share these columns.
T_PickRow* pRowOf(void* p) { return static_cast<T_PickRow*>(p); }

// The row's live values through its data source.
class C_Column : public C_GridView::I_Item {
public:
    C_Column(C_MyData& d, const char* pszName) : I_Item(pszName), m_d(d) {}

protected:
    // A null row counts as not live, and live is then left as the caller built it.
    bool bLive(void* pRow, T_PickLive& live) { return pRow && m_d.bReadLive(*pRowOf(pRow), live); }
    // Writes each colour field, so nothing stays from an earlier use of the same T_CellInfo. The
    // cell gets no background of its own unless the caller sets one afterwards.
    static void vPlain(T_CellInfo* p, int32_t iColor) {
        p->iTextColor = iColor;
        p->iTextColorKind = 0;
        p->iBackColor = 0;
        p->iBackColorKind = GRID_NO_COLOR;
    }
    C_MyData& m_d;
};

// Price cells of 成交價, 價高於 and 價低於.
class C_PriceColumn : public C_Column {
public:
    // iWhich selects the value: 0 the live price, 1 the upper threshold, 2 the lower one.
    C_PriceColumn(C_MyData& d, const char* pszName, int iWhich) : C_Column(d, pszName), m_iWhich(iWhich) {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        p->strData.clear();
        vPlain(p, 15);
        T_PickLive l;
        if (!pRow) return;
        // Read for the threshold cells too, since they need the decimals and the reference price.
        // When the row is not live they are still shown, using the defaults of T_PickLive.
        const bool bOk = bLive(pRow, l);
        const T_PickRow& r = *pRowOf(pRow);
        const int32_t v = m_iWhich == 0 ? (bOk ? l.lPrice : 0) : m_iWhich == 1 ? r.lPriceAbove : r.lPriceBelow;
        // 0 means no price yet or no threshold set, and the cell stays blank.
        if (v == 0) return;
        p->strData = sPriceText(v, l.iDecimals);
        // Colour depends on the side of the reference price, and the limit test sits inside that
        // branch. With a reference of 10000 and an upper limit of 11000, 10500 gets colour 12, and
        // 11000 gets 14 on background 4. A value equal to the reference keeps 15.
        if (v > l.lRef) {
            p->iTextColor = 12;
            if (l.lUpLimit != 0 && v == l.lUpLimit) {
                p->iTextColor = 14;
                p->iBackColor = 4;
                p->iBackColorKind = 0;
            }
        } else if (v < l.lRef) {
            p->iTextColor = 11;
            if (l.lDownLimit != 0 && v == l.lDownLimit) {
                p->iTextColor = 14;
                p->iBackColor = 9;
                p->iBackColorKind = 0;
            }
        }
    }
    // Asking also records the answer: the price is stored as seen, so a change is reported once
    // and a second call returns false until the price moves again. Thresholds do not change
    // between loads and are not reported.
    bool bIsChanged(void* pRow, int32_t) override {
        if (m_iWhich != 0 || !pRow) return false;
        T_PickLive l;
        if (!bLive(pRow, l)) return false;
        T_PickRow& r = *pRowOf(pRow);
        const bool b = l.lPrice != r.lSeenPrice;
        r.lSeenPrice = l.lPrice;
        return b;
    }

private:
    int m_iWhich;
};

class C_NameColumn : public C_Column {
public:
    explicit C_NameColumn(C_MyData& d) : C_Column(d, "名稱") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        vPlain(p, 15);
        T_PickLive l;
        if (!pRow) return;
        // A row whose code has no commodity, or whose quote is not ready, still shows its code, so
        // the pick does not vanish from the list.
        if (!bLive(pRow, l)) {
            p->strData = pRowOf(pRow)->sCode;
            return;
        }
        p->strData = l.sName.empty() ? pRowOf(pRow)->sCode : l.sName;
        // The two key words only choose the colour: with word 0 nonzero, word 1 equal to 0 gives
        // 14 and equal to 1 gives 10. Other keys keep 15.
        const uint16_t w1 = l.tKey.wWord(0), w2 = l.tKey.wWord(1);
        if (w1 != 0 && w2 == 0) p->iTextColor = 14;
        if (w1 != 0 && w2 == 1) p->iTextColor = 10;
    }
};

class C_ChangeColumn : public C_Column {
public:
    explicit C_ChangeColumn(C_MyData& d) : C_Column(d, "漲跌") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        p->strData.clear();
        vPlain(p, 15);
        T_PickLive l;
        if (!bLive(pRow, l)) return;
        // The difference is in the same scaled units as the price: 10550 against 10500 with two
        // decimals is 50, printed as "+0" followed by a small 5 and 0. A negative difference gets
        // its sign from sPriceText, so only the plus is added here.
        const int32_t d = l.lPrice - l.lRef;
        p->strData = sPriceText(d, l.iDecimals);
        if (d >= 1) {
            p->strData = "+" + p->strData;
            p->iTextColor = 12;
        } else if (d < 0) {
            p->iTextColor = 11;
        }
    }
};

// Count cells: 現成交量, 總成交量 and 量大於.
class C_CountColumn : public C_Column {
public:
    // iWhich selects the count: 0 the volume of the latest tick, 1 the total volume, 2 the volume
    // threshold. The threshold comes from the row and needs no live quote.
    C_CountColumn(C_MyData& d, const char* pszName, int iWhich) : C_Column(d, pszName), m_iWhich(iWhich) {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        p->strData.clear();
        vPlain(p, 15);
        if (!pRow) return;
        T_PickLive l;
        const bool bOk = bLive(pRow, l);
        const int32_t v = m_iWhich == 2 ? pRowOf(pRow)->lVolumeAbove : !bOk ? 0 : m_iWhich == 0 ? l.lTickVolume : l.lVolume;
        if (v != 0) p->strData = std::to_string(v);
    }
    // Works like the price column's check: each of the two live counts has its own seen value in
    // the row, updated by the call itself. The two columns therefore do not hide each other's
    // changes.
    bool bIsChanged(void* pRow, int32_t) override {
        if (m_iWhich == 2 || !pRow) return false;
        T_PickLive l;
        if (!bLive(pRow, l)) return false;
        T_PickRow& r = *pRowOf(pRow);
        int32_t& seen = m_iWhich == 0 ? r.lSeenTick : r.lSeenVolume;
        const int32_t v = m_iWhich == 0 ? l.lTickVolume : l.lVolume;
        const bool b = v != seen;
        seen = v;
        return b;
    }

private:
    int m_iWhich;
};

class C_RemarkColumn : public C_Column {
public:
    explicit C_RemarkColumn(C_MyData& d) : C_Column(d, "備註") {}
    void vGetCellInfo(void* pRow, T_CellInfo* p, bool) override {
        vPlain(p, 14);
        p->strData = pRow ? pRowOf(pRow)->sRemark : std::string();
    }
};

}  // namespace

// ---------------------------------------------------------------- thresholds

int32_t lThresholdOf(const std::string& sText, int32_t iDecimals) {
    // Leading spaces are skipped by hand so that text made only of spaces counts as empty.
    const char* p = sText.c_str();
    while (*p == ' ') ++p;
    if (*p == 0) return 0;
    char* pEnd = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const double v = std::strtod(p, &pEnd);
    if (pEnd == p || errno == ERANGE || !std::isfinite(v)) return 0;
    while (*pEnd == ' ') ++pEnd;
    // Only spaces may follow the number: "12 " is accepted, "12x" gives 0.
    if (*pEnd != 0) return 0;
    if (iDecimals < 0) iDecimals = 0;
    if (iDecimals > 9) iDecimals = 9;
    // Adding 0.5 makes the cast below round to nearest: "10.5" with two decimals gives 1050.5 and
    // then 1050.
    const double x = v * std::pow(10.0, iDecimals) + 0.5;
    // The test comes before the cast because converting an out-of-range double to int32_t is
    // undefined. Writing it as !(x >= 0.0) also catches NaN, and the upper bound is 2147483648,
    // exclusive.
    if (!(x >= 0.0) || x >= static_cast<double>(std::numeric_limits<int32_t>::max()) + 1.0) return 0;
    return static_cast<int32_t>(x);
}

// Any one threshold is enough, and 0 switches a threshold off. The comparisons are strict: with an
// upper threshold of 1050, a price of 1050 does not alarm and 1051 does.
bool bPickAlarmHit(const T_PickRow& r, int32_t lPrice, int32_t lVolume) {
    return (r.lPriceAbove != 0 && lPrice > r.lPriceAbove) || (r.lPriceBelow != 0 && lPrice < r.lPriceBelow) ||
           (r.lVolumeAbove != 0 && lVolume > r.lVolumeAbove);
}

// ---------------------------------------------------------------- pick files

std::string sPicksFileName(uint16_t w) {
    char sz[32];
    // Ids 0 to 2 are the user's own lists, so 1 gives SELECT1.Q01. Larger ids name a file in NEWS
    // by four hex digits: 2000 gives 07D0.Q01.
    if (w <= 2) {
        std::snprintf(sz, sizeof sz, "SELECT%d.Q01", w);
        return sFirstWindowFile(sz, true);
    }
    std::snprintf(sz, sizeof sz, ".\\NEWS\\%04X.Q01", w);
    return sz;
}

// Unpacks in the order Base64, LZO, data set. The caller's set is emptied first and filled only by
// the move at the end, so a false return never leaves half-read picks in it.
bool bDecodePicks(const std::string& sBytes, C_DataSet& set) {
    set.vClear();
    set.vSetName(std::string());
    std::istringstream text(sBytes);
    N_System::N_Convert::C_Base64InStreamBuf base64(text.rdbuf());
    N_System::N_IO::C_LzoInStream lzo(&base64);
    std::string sPlain;
    char ab[4096];
    // The last block is usually short: read() then fails but gcount() is still positive, so its
    // bytes are appended before the break below.
    while (lzo.read(ab, sizeof ab) || lzo.gcount() > 0) {
        sPlain.append(ab, static_cast<size_t>(lzo.gcount()));
        if (sPlain.size() > kMaxDecodedBytes) {
            iBugOut(0, "[vReadPicksFile] 解開後超過 %d 位元組, 不讀", static_cast<int>(kMaxDecodedBytes));
            return false;
        }
        if (!lzo) break;
    }
    // Can only be asked after the loop, since the Base64 layer decodes as the LZO stream pulls
    // from it.
    if (base64.bDamaged()) {
        iBugOut(0, "[vReadPicksFile] Base64 內容損壞");
        return false;
    }
    std::istringstream plain(sPlain);
    // Parsed into a local set, so damaged data does not reach the caller. The stream's state after
    // vRead is the sign of failure.
    C_DataSet read;
    read.vRead(plain);
    if (!plain) {
        iBugOut(0, "[vReadPicksFile] 資料集損壞(%d 位元組)", static_cast<int>(sPlain.size()));
        return false;
    }
    if (read.sGetName() != kDataSetName) {
        iBugOut(0, "[vReadPicksFile] 資料集名稱[%s]不是 %s", read.sGetName().c_str(), kDataSetName);
        return false;
    }
    set = std::move(read);
    return true;
}

// The reverse of bDecodePicks: data set, LZO, then Base64. The text can be read back only if the
// set carries the name in kDataSetName.
std::string sEncodePicks(const C_DataSet& set) {
    std::ostringstream packed;
    {
        // The inner scope flushes and ends the LZO stream before packed.str() is taken, so the
        // copy is made from finished output.
        N_System::N_IO::C_LzoOutStream lzo(packed);
        set.vWrite(lzo);
        lzo.flush();
    }
    return N_System::N_Convert::sBase64Encode(packed.str(), 76);
}

// Leaves the set without picks on each failure: a file that does not open, one over the size limit
// or one that fails to decode. A missing file is not logged, the other two are.
void vReadPicksFile(C_DataSet& set, uint16_t wSource) {
    set.vClear();
    const std::string sFile = sPicksFileName(wSource);
    std::istringstream f;
    bOpenWholeNative(N_Platform::sNativePath(sFile), f);
    if (!f) return;
    std::string s;
    char ab[4096];
    while (f.read(ab, sizeof ab) || f.gcount() > 0) {
        s.append(ab, static_cast<size_t>(f.gcount()));
        if (s.size() > kMaxFileBytes) {
            iBugOut(0, "[vReadPicksFile] %s 超過 %d 位元組, 不讀", sFile.c_str(), static_cast<int>(kMaxFileBytes));
            return;
        }
        if (!f) break;
    }
    if (!bDecodePicks(s, set)) iBugOut(0, "[vReadPicksFile] %s 無法讀取, 清單空白", sFile.c_str());
}

// ---------------------------------------------------------------- rows

C_MyData::C_MyData() {
    m_vItems.push_back(new C_NameColumn(*this));
    m_vItems.push_back(new C_PriceColumn(*this, "成交價", 0));
    m_vItems.push_back(new C_ChangeColumn(*this));
    m_vItems.push_back(new C_CountColumn(*this, "現成交量", 0));
    m_vItems.push_back(new C_CountColumn(*this, "總成交量", 1));
    m_vItems.push_back(new C_PriceColumn(*this, "價高於", 1));
    m_vItems.push_back(new C_PriceColumn(*this, "價低於", 2));
    m_vItems.push_back(new C_CountColumn(*this, "量大於", 2));
    m_vItems.push_back(new C_RemarkColumn(*this));
}

C_MyData::~C_MyData() = default;

// Replaces the whole list, so a T_PickRow pointer obtained earlier is dangling after this call.
// The row objects are allocated one by one, which keeps their addresses stable while the vector
// grows.
void C_MyData::vLoad(const C_DataSet& set) {
    m_vRows.clear();
    if (set.sGetName() != kDataSetName) return;
    C_DataSet copy(set);
    C_DataSetTable* t = copy.pFindTable(kPicksTable);
    const C_DataSetTableBody* b = t ? t->pBody() : nullptr;
    if (!b) return;
    const int cCode = b->iFindColumn("代碼"), cAbove = b->iFindColumn("價高於"), cBelow = b->iFindColumn("價低於");
    const int cVolume = b->iFindColumn("量大於"), cRemark = b->iFindColumn("備註");
    for (int i = b->iFirstRow(); i >= 0; i = b->iNextRow(i)) {
        if (!b->bIsRowValid(i)) continue;
        auto r = std::make_unique<T_PickRow>();
        r->sCode = sCellString(t, i, cCode);
        C_Commodity c(r->sCode.c_str());
        // A pick with an empty or unknown code is still added; it has no commodity, so bReadLive
        // refuses it and it cannot raise an alarm.
        if (!r->sCode.empty() && c.bIsValid()) {
            c.oGetCurStatus(r->oCur);
            r->bHasCommodity = true;
            if (const T_StockInfoKeys* k = c.pGetKey()) r->tKey = *k;
        }
        // Thresholds are scaled once, here, so the decimals must be known before they are parsed.
        // If the quote is not live, two are assumed: "35" becomes 3500. The volume threshold is a
        // plain count and uses none.
        int32_t iDecimals = 2;
        T_PickLive l;
        if (bReadLive(*r, l)) iDecimals = l.iDecimals;
        r->lPriceAbove = lThresholdOf(sCellString(t, i, cAbove), iDecimals);
        r->lPriceBelow = lThresholdOf(sCellString(t, i, cBelow), iDecimals);
        r->lVolumeAbove = lThresholdOf(sCellString(t, i, cVolume), 0);
        r->sRemark = sCellString(t, i, cRemark);
        m_vRows.push_back(std::move(r));
    }
}

bool C_MyData::bReadLive(T_PickRow& r, T_PickLive& l) {
    // Reset first, so a caller that goes on after a false return sees defaults rather than the
    // values of another row.
    l = T_PickLive();
    if (!r.bHasCommodity || !r.oCur.bIsReady()) return false;
    l.bValid = true;
    l.iDecimals = iField(r, F_DEC);
    l.lRef = iField(r, F_REF);
    l.lPrice = iField(r, F_PRICE);
    l.lUpLimit = iField(r, F_UP);
    l.lDownLimit = iField(r, F_DOWN);
    l.lTickVolume = iField(r, F_TICK);
    l.lVolume = iField(r, F_VOLUME);
    // The name is text, so it cannot go through iField, but its index is cached in the same way.
    if (r.aiIndex[F_NAME] < 0) r.aiIndex[F_NAME] = r.oCur.iGetIndexByName(kFieldNames[F_NAME]);
    l.sName = r.oCur.sGetTextByIndex(r.aiIndex[F_NAME], std::string());
    l.tKey = r.tKey;
    return true;
}

// Worked out from the current quote on each call; a row that is out of range or not live has no
// alarm.
bool C_MyData::bAlarmOf(int32_t i) {
    if (i < 0 || i >= iGetRowCount()) return false;
    T_PickRow& r = *m_vRows[static_cast<size_t>(i)];
    T_PickLive l;
    return bReadLive(r, l) && bPickAlarmHit(r, l.lPrice, l.lVolume);
}

void* C_MyData::pGetRow(int32_t i) {
    return i >= 0 && i < iGetRowCount() ? m_vRows[static_cast<size_t>(i)].get() : nullptr;
}

// Reports a row only when its alarm state flips, and stores the new state while doing so. A second
// call without a flip in between returns false, so the caller must act on the first true.
bool C_MyData::bIsRowDirty(int32_t i) {
    if (i < 0 || i >= iGetRowCount()) return false;
    T_PickRow& r = *m_vRows[static_cast<size_t>(i)];
    const bool b = bAlarmOf(i);
    if (b == r.bAlarm) return false;
    r.bAlarm = b;
    return true;
}

void C_MyData::vDrawRowBackground(T_RowColours* pColours, int32_t i, T_GridRowStrip* pStrip, bool bSelected) {
    // Uses the quote of this moment, not the state stored by bIsRowDirty. An index beyond the list
    // gives no alarm, so that strip is painted plain.
    const bool bAlarm = bAlarmOf(i);
    const uint32_t dwGrey = 0x777777;   // RGB(0x77, 0x77, 0x77)
    // Cell colours and painted strip are separate outputs, and either pointer may be null. Both
    // must follow the same alarm state, or text cells would differ from the bar behind them.
    if (pColours) *pColours = bAlarm ? T_RowColours{static_cast<int32_t>(dwGrey), COLOR_KIND_COLORREF} : T_RowColours{0, 0};
    if (!pStrip) return;
    const auto& rc = pStrip->tRect;
    if (bAlarm) vSetFillStyle(1, dwGrey, 0, COLOR_KIND_COLORREF);
    else vSetFillStyle(1, 0, 0, COLOR_KIND_INDEX);
    vDrawBar(rc.x, rc.y, rc.iRight(), rc.iBottom());
    // Drawn after the bar, which would otherwise cover the line; the selected row is marked along
    // its bottom edge only.
    if (bSelected) {
        vSetColor(14);
        vSetLineStyle(0, 0xFFFF, 1);
        vDrawLine(rc.x, rc.iBottom(), rc.iRight(), rc.iBottom());
    }
}

// ---------------------------------------------------------------- sources

std::vector<T_PickSource> vPickSources(int32_t iToday) {
    std::vector<T_PickSource> v = {{0, " 自設 1 精選股 "}, {1, " 自設 2 精選股 "}, {2, " 自設 3 精選股 "}};
    std::vector<T_TechPortfolioEntry> e;
    vLoadTechPortfolio(e);
    for (const T_TechPortfolioEntry& t : e) {
        // Ids 1000 to 1999 are not offered as pick lists.
        if (t.wId >= 1000 && t.wId < 2000) continue;
        // Both ends are inclusive, so an entry is still listed on its last day.
        if (t.tFirst.iValue() > iToday || t.tLast.iValue() < iToday) continue;
        v.push_back({t.wId, " " + t.sName1 + " " + t.sName2 + " " + "精選股"});
    }
    return v;
}

// Each row names a key that C_AdvisorPicksPage::iOnKey handles, because the menu's answer is
// replayed there as a key press.
std::string sPicksPopupMenuText() {
    static const N_Frame::T_HelpMenuRow kRows[] = {
        {"ESC", "ESC", "返回", "    ", " "},
        {"ENTER", "ENTER", "個股走勢圖", "    ", " "},
        {"F8", "F8", "技術分析", "    ", " "},
    };
    return N_Frame::sHelpMenuText(kRows, false);
}

// Falls back to source 0 and the default title when the settings, the table or a valid row is
// missing. Only the first valid row counts, and each column replaces its default only if it has
// the expected type.
T_PickSource tSavedPickSource() {
    T_PickSource t{0, kDefaultTitle};
    C_DataSet set;
    if (!C_ScreenSetting::bLoadSetting(set)) return t;
    C_DataSetTable* p = set.pFindTable(kChoiceTable);
    const C_DataSetTableBody* b = p ? p->pBody() : nullptr;
    if (!b) return t;
    const int cId = b->iFindColumn("SourceType"), cName = b->iFindColumn("SourceTypeName");
    for (int i = b->iFirstRow(); i >= 0; i = b->iNextRow(i)) {
        if (!b->bIsRowValid(i)) continue;
        C_DataSetRow row(p);
        row.vSeek(i);
        if (cId >= 0 && b->iColumnTypeAt(cId) == DSTYPE_INT32)
            t.wId = static_cast<uint16_t>(row.tGetCellAt(cId).lGetInt32());
        if (cName >= 0 && b->iColumnTypeAt(cName) == DSTYPE_STRING) t.sText = row.tGetCellAt(cName).sGetString();
        break;
    }
    return t;
}

bool bSavePickSource(const T_PickSource& t) {
    C_DataSet set;
    // The present settings are loaded first so that their other tables are written back with the
    // choice. The result is ignored: if nothing could be loaded, the choice is saved into a set
    // that starts without them.
    C_ScreenSetting::bLoadSetting(set);
    C_DataSetTable* p = set.pTable(kChoiceTable);
    C_DataSetTableRef ref(p);
    // A missing column has the type none.
    if (ref.iColumnType("SourceType") == DSTYPE_NONE) ref.bAddInt32Column("SourceType");
    if (ref.iColumnType("SourceTypeName") == DSTYPE_NONE) ref.bAddStringColumn("SourceTypeName", std::string());
    C_DataSetRow row(p);
    // Taken after the columns are added and not used again after a row is appended, so it does not
    // stand for an older state of the table.
    const C_DataSetTableBody* b = p->pBody();
    int iRow = -1;
    for (int i = b ? b->iFirstRow() : -1; i >= 0; i = b->iNextRow(i))
        if (b->bIsRowValid(i)) {
            iRow = i;
            break;
        }
    // The first valid row is overwritten, the same one tSavedPickSource reads. A row is appended
    // only when there is none, so repeated saves do not pile up rows.
    if (iRow < 0) iRow = row.iAppendRow();
    row.vSeek(iRow);
    row.tGetCell("SourceType").vSetInt32(t.wId);
    row.tGetCell("SourceTypeName").vSetString(t.sText);
    const bool bOk = C_ScreenSetting::bSaveSetting(set);
    if (!bOk) iBugOut(0, "[bChangePicksSource] SETTING.DAT 寫入失敗");
    return bOk;
}

// Shows the source list as a modal box with its own key loop. True means a new choice was saved;
// on Esc, on closing or on a failed save it returns false and the page keeps its list.
bool bChangePicksSource() {
    const N_Platform::T_LocalTime now = N_Platform::tGetLocalTime();
    const std::vector<T_PickSource> v = vPickSources(now.iYear * 10000 + now.iMonth * 100 + now.iDay);
    const int F = iGetFontSize() > 0 ? iGetFontSize() : 16;
    // As many rows as there are sources, limited by the screen height but at least three. With
    // height 480 and font 16 the limit is 29, so 40 sources show 29 rows and scroll.
    const int iRows = std::max(3, std::min<int>(static_cast<int>(v.size()), iGetScreenHeight() / F - 1));
    const int x = 3, y = 3, w = 13 * F, h = iRows * F;
    // The saved area reaches two pixels beyond the box on each side because draw() puts two frames
    // around it. vPutImage must use the same corner to restore it.
    const int32_t lSize = lImageSize(x - 2, y - 2, x + w + 1, y + h + 1);
    std::vector<uint8_t> vSaved(lSize > 0 ? static_cast<size_t>(lSize) : 0);
    if (lSize > 0) vGetImage(x - 2, y - 2, x + w + 1, y + h + 1, vSaved.data());
    int iCursor = 0, iTop = 0;
    auto draw = [&] {
        vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
        vSetFillStyle(1, 0);
        vDrawBar(x, y, x + w - 1, y + h - 1);
        vDrawRectangleColor(x - 1, y - 1, x + w, y + h, 15);
        vDrawRectangleColor(x - 2, y - 2, x + w + 1, y + h + 1, 7);
        for (int i = 0; i < iRows && iTop + i < static_cast<int>(v.size()); ++i) {
            const bool bCur = iTop + i == iCursor;
            if (bCur) {
                vSetFillStyle(1, 1);
                vDrawBar(x, y + i * F, x + w - 1, y + (i + 1) * F - 1);
            }
            vTextOut(x + F / 2, y + i * F, v[static_cast<size_t>(iTop + i)].sText, bCur ? 14 : 15);
        }
        vFlushScreen();
    };
    draw();
    int iChosen = -1;
    for (;;) {
        const int k = iWaitKey();
        if (k == KEY_ESC || k == KEY_CLOSING) break;
        if (k == KEY_ENTER) {
            iChosen = iCursor;
            break;
        }
        if (k == MOUSE_LBUTTON_DBLCLK) {
            int mx = 0, my = 0;
            if (bGetMousePos(mx, my) && mx >= x && mx < x + w && my >= y && my < y + h) {
                // The pixel offset divided by the row height gives the visible row: with font 16
                // and y = 3, a click at 40 is 37 / 16 = 2, two below iTop.
                const int i = iTop + (my - y) / F;
                if (i < static_cast<int>(v.size())) {
                    iChosen = i;
                    break;
                }
            }
            continue;
        }
        const int n = static_cast<int>(v.size());
        // Single steps wrap: with n = 5, going up from 0 gives (0 + 5 - 1) % 5 = 4. Page steps
        // stop at the first and last entry.
        if (k == KEY_UP || k == KEY_LEFT) iCursor = (iCursor + n - 1) % n;
        else if (k == KEY_DOWN || k == KEY_RIGHT) iCursor = (iCursor + 1) % n;
        else if (k == K_PGUP) iCursor = std::max(0, iCursor - iRows);
        else if (k == K_PGDN) iCursor = std::min(n - 1, iCursor + iRows);
        else continue;
        // Scrolls just far enough to keep the cursor visible. With five rows and iTop 0, moving to
        // entry 7 sets iTop to 3 and shows entries 3 to 7.
        if (iCursor < iTop) iTop = iCursor;
        if (iCursor >= iTop + iRows) iTop = iCursor - iRows + 1;
        draw();
    }
    // Restored before the choice is looked at, so the box disappears on both ways out.
    if (lSize > 0) vPutImage(x - 2, y - 2, vSaved.data());
    if (iChosen < 0) return false;
    const T_PickSource& t = v[static_cast<size_t>(iChosen)];
    iBugOut(0, "[bChangePicksSource] 選擇 %04X %s", t.wId, t.sText.c_str());
    return bSavePickSource(t);
}

// ---------------------------------------------------------------- the page

namespace {

// Joins title, grid, frame and rows. The children are members, so the control base and the grid
// only hold pointers to them, and the destructor has to undo those links.
class C_SelectionQuotationDialog : public N_GUI::C_Control {
public:
    C_SelectionQuotationDialog() {
        m_oTitle.vSetTextColor(14);
        m_oTitle.vSetBkColor(0);
        if (C_GridViewEntity* e = m_oGrid.m_pEntity.get()) {
            e->vSetOption("顯示游標");
            e->vSetOption("游標頁循環");
            e->vSetDataSource(&m_oRows);
        }
        vAddChild(&m_oTitle);
        vAddChild(&m_oGrid);
        vSetColumns();
    }
    ~C_SelectionQuotationDialog() override {
        vRemoveChild(&m_oGrid);
        vRemoveChild(&m_oTitle);
        // m_oRows is declared after m_oGrid and so is destroyed before it; without this the grid
        // would hold a pointer to a dead data source during its own destruction.
        if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->vSetDataSource(nullptr);
    }
    void vSetColumns() {
        const int F = iGetFontSize() > 0 ? iGetFontSize() : 16;
        T_GridColumn lead;
        lead.vSet("名稱", "名稱", 6, 0);
        m_oGrid.vSetLeaderColumn(lead);
        std::vector<T_GridColumn>* p = m_oGrid.pGetColumns();
        if (!p) return;
        // Cleared first, so a second call rebuilds the columns instead of appending them again.
        p->clear();
        struct T_Col {
            const char *pszHead, *pszItem;
            int iWidth, iStyle;
        };
        // The remark takes the rest of the width: the dialog's half-font
        // columns less 46 (the other widths and 8).
        const int iRemark = std::max(6, iGetScreenWidth() / (F / 2) - 46);
        const T_Col cols[] = {{"成交", "成交價", 4, 1},   {"漲跌", "漲跌", 4, 1},     {"現量", "現成交量", 4, 1},
                              {"總量", "總成交量", 6, 1}, {"價高", "價高於", 4, 1},   {"價低", "價低於", 4, 1},
                              {"量大", "量大於", 6, 1},   {"備註", "備註", iRemark, 0}};
        for (const T_Col& c : cols) {
            T_GridColumn g;
            g.vSet(c.pszHead, c.pszItem, c.iWidth, c.iStyle);
            p->push_back(g);
        }
        // The column vector is edited behind the grid's back, so the grid has to be told to lay
        // out again.
        if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->bNeedLayout = 1;
    }
    void vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) override {
        C_Control::vSetRect(x, y, w, h);
        const int F = iGetFontSize() > 0 ? iGetFontSize() : 16;
        m_oFrame.m_iMode = 5;
        m_oFrame.vLayout();
        m_oTitle.vSetFontSize(F);
        m_oTitle.vSetRect(x, y, w, F + 4);
        // The frame must be laid out before this, since its top edge limits the grid. With font
        // 16, y = 0 and a frame top of 440, the grid starts at 22 and is 416 high; it never gets
        // less than three rows of font height.
        const int32_t iBottom = m_oFrame.m_iFrameTop - 2;
        m_oGrid.vSetRect(x + 2, y + F + 6, w - 4, std::max<int32_t>(F * 3, iBottom - (y + F + 6)));
    }
    void vDraw() override {
        vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
        vSetFillStyle(1, 0);
        vDrawBar(m_iX, m_iY, m_iX + m_iWidth - 1, m_iY + m_iHeight - 1);
        m_oTitle.vDraw();
        m_oGrid.vDraw();
        m_oFrame.bUpdate(1);
    }
    // The downcast is valid because iRun registers the timer with &m_oDialog. It passes 0 to the
    // frame, where a full draw passes 1.
    static void vOnFrameTimer(N_GUI::C_Control* p, T_GuiEvent*) {
        static_cast<C_SelectionQuotationDialog*>(p)->m_oFrame.bUpdate(0);
    }

    N_GUI::N_Controls::C_Lable m_oTitle;
    N_Frame::C_ScreenFrame m_oFrame;
    C_GridView m_oGrid;
    C_MyData m_oRows;
};

class C_AdvisorPicksPage : public N_GUI::C_Application {
public:
    explicit C_AdvisorPicksPage(C_SHUTTLE* pShuttle) : m_pShuttle(pShuttle) {}
    // The dialog is a member and is destroyed before the C_Application base, so it has to be taken
    // off the application here.
    ~C_AdvisorPicksPage() override {
        vRemoveControl(&m_oDialog);
        m_oRefresh.vClose();
    }

    int32_t iRun() {
        if (m_pShuttle) m_pShuttle->iSetListType(19);
        m_oSettings.bSetQuoType(19);
        // The source must be known before the title is set and vReload runs, since its id selects
        // the file.
        m_tSource = tSavedPickSource();
        m_oDialog.m_oTitle.vSetText(m_tSource.sText);
        // Opened before the first load, so a refresh message sent while the file is being read can
        // be picked up by the loop.
        m_oRefresh.iOpenListener("更新精選報價");
        vReload();
        vAddControl(&m_oDialog);
        pSetTimer(&m_oDialog, C_SelectionQuotationDialog::vOnFrameTimer, 20);
        m_oDialog.m_oGrid.vSetFocus(true);
        vRedraw();
        int32_t iResult = 0;
        // 0 means stay on this page; a positive value is the code of the next screen and is
        // returned to the caller. The refresh check runs only when staying.
        while (iResult <= 0) {
            T_GuiEvent ev = N_GUI::vGetEvent();
            if (ev.iCode == 0) bOfferScriptedKey();
            if (ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode != 0) iResult = iOnKey(ev);
            else if (ev.iKind == N_GUI::GUI_EVENT_MOUSE && ev.iCode == MOUSE_RBUTTON_DOWN) iResult = iOnPopup(ev);
            else bDispatchEvent(&ev);
            if (iResult <= 0) bCheckRefresh();
        }
        return iResult;
    }

private:
    // Reads the file of the current source again and replaces the rows. It draws nothing, so the
    // caller must redraw.
    void vReload() {
        C_DataSet set;
        vReadPicksFile(set, m_tSource.wId);
        m_oDialog.m_oRows.vLoad(set);
        iBugOut(0, "[iAdvisorPicks] %04X %s %d 筆", m_tSource.wId, m_tSource.sText.c_str(),
                m_oDialog.m_oRows.iGetRowCount());
    }
    void vRedraw() {
        m_oDialog.vSetRect(0, 0, iGetScreenWidth(), iGetScreenHeight());
        m_oDialog.vDraw();
    }
    // The pointer is valid only until the next vReload. It is null when the cursor is outside the
    // list, as pGetRow checks the range.
    T_PickRow* pCursorRow() {
        if (!m_oDialog.m_oGrid.m_pEntity) return nullptr;
        return static_cast<T_PickRow*>(m_oDialog.m_oRows.pGetRow(m_oDialog.m_oGrid.m_pEntity->iGetAttribute("游標位置")));
    }
    // The stock under the cursor becomes the navigator's current stock.
    bool bHandCursorStock() {
        T_PickRow* r = pCursorRow();
        if (!r || !m_pShuttle) return false;
        T_CommodityLocator loc;
        loc.vSetKey(r->tKey);
        m_pShuttle->iSetCurStockKey(loc);
        iBugOut(0, "[iAdvisorPicks] 游標股票 %s", r->sCode.c_str());
        return true;
    }
    int32_t iOnKey(T_GuiEvent& ev) {
        switch (ev.iCode) {
        case KEY_ENTER: return bHandCursorStock() ? SCREEN_STOCK_TICK : 0;
        case KEY_ESC:
        case KEY_CLOSING: return SCREEN_START;
        case KEY_F2: return SCREEN_MARKET_TREND;
        case KEY_F3: {
            C_ReadWrite_SCREEN r;
            r.bReadSetting();
            const int32_t iType = N_Frame::iSelectUserStockList(r.iGetUserStockItem());
            r.bSetQuoType(static_cast<uint8_t>(iType));
            r.bSaveSetting();
            return SCREEN_QUOTE_MAIN;
        }
        case KEY_F4: {
            C_ReadWrite_SCREEN r;
            r.bSetQuoType(1);
            return SCREEN_QUOTE_MAIN;
        }
        case KEY_F5: return SCREEN_SECTOR_TREND;
        case KEY_F6: return SCREEN_MARKET_DETAIL;
        case KEY_F7: return SCREEN_WAVE_ANALYSIS;
        case KEY_F8: return bHandCursorStock() ? SCREEN_DAY_CHART : 0;
        case KEY_F9: return bHandCursorStock() ? SCREEN_MINUTE_CHART : 0;
        case KEY_CTRL | 'N':
            N_Frame::bRunServiceKey(ev.iCode);
            vRedraw();
            return 0;
        case KEY_REDRAW: vRedraw(); return 0;
        case KEY_TAB:
            // One block of rows or two side by side.
            if (auto* g = m_oDialog.m_oGrid.m_pEntity.get()) {
                // Toggles between 1 and 2; a value other than 2 becomes 2.
                g->vSetAttribute("區塊數量", g->iGetAttribute("區塊數量") == 2 ? 1 : 2);
                g->bNeedLayout = 1;
            }
            vRedraw();
            return 0;
        case KEY_ALT | 'N':
            // Returning this screen's own code starts it anew, and iRun then reads the saved
            // choice. The running page never changes m_tSource itself.
            if (bChangePicksSource()) return SCREEN_ADVISOR_PICKS;
            vRedraw();
            return 0;
        default: break;
        }
        // Keys without a case here, such as cursor movement, go on to the controls.
        bDispatchEvent(&ev);
        return 0;
    }
    int32_t iOnPopup(T_GuiEvent& ev) {
        // The cursor first moves to the row under the pointer.
        T_GuiEvent click = ev;
        click.iCode = 0xFFDC;
        bDispatchEvent(&click);
        N_PopMenu::T_PopMenuCall call(sPicksPopupMenuText());
        // Closing the menu without a choice gives no key, and the page stays.
        if (!call.bRun(1, 0, nullptr) || call.m_iKeyCode == 0) return 0;
        T_GuiEvent k;
        k.iKind = N_GUI::GUI_EVENT_KEY;
        k.iCode = call.m_iKeyCode;
        // The choice takes the same path as a real key press, so menu and keyboard cannot drift
        // apart.
        return iOnKey(k);
    }
    // One message per pass: a new version of the shown list reloads it.
    void bCheckRefresh() {
        if (!m_oRefresh.bHasMessage()) return;
        const unsigned char* p = m_oRefresh.pFrontData();
        const int n = m_oRefresh.iFrontSize();
        // The first two bytes hold the source id, low byte first: D0 07 is 0x07D0, or 2000. It is
        // compared before vPopFront because p points into the front message. Messages for other
        // sources or shorter than two bytes are dropped.
        const bool bOurs = p && n >= 2 && static_cast<uint16_t>(p[0] | p[1] << 8) == m_tSource.wId;
        m_oRefresh.vPopFront();
        if (!bOurs) return;
        vReload();
        vRedraw();
    }

    C_SHUTTLE* m_pShuttle;
    C_ReadWrite_SCREEN m_oSettings;
    C_SelectionQuotationDialog m_oDialog;
    N_System::N_Channel::C_Channel m_oRefresh;
    T_PickSource m_tSource;
};

}  // namespace

int32_t iAdvisorPicksScreen(C_SHUTTLE* pShuttle) {
    return iRunGuardedScreen("iAdvisorPicks", [pShuttle] {
        // The page lives inside the guarded call, so its destructor has closed the channel and
        // removed the dialog before the next screen code is acted on.
        C_AdvisorPicksPage page(pShuttle);
        return page.iRun();
    });
}

void vRegisterAdvisorPicksScreen() {
    vRegisterEntry("iAdvisorPicks", [](T_EntryCall&) {
        return iAdvisorPicksScreen(&rReadyScreenShuttle());
    });
}

}  // namespace N_AdvisorPicks
