/*
 * Supplies a quote grid with its rows and columns. Each row holds the named fields of one
 * commodity, and each column object turns one of them into cell text, colours and a change flag.
 * vLoadRows fills the rows around the first shown one at once and leaves the rest to a thread.
 * That thread never touches m_vRows: it queues finished rows under m_lock, and the row getters
 * copy them in when the grid next asks. A new load therefore has to stop the thread before it
 * replaces anything.
 */
#include "screens/derivatives/SUBSQuoData.h"

#include "decode/StockNameLookup.h"
#include "kernel/Commodity.h"
#include "lists/KindCode.h"
#include "platform/Clock.h"
#include "screens/derivatives/SubsInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace N_SUBSQuo {

using N_GUI::N_Controls::GRID_NO_COLOR;

namespace {

// Rows loaded at once on each side of the first row, so at most 201 before the thread takes over.
constexpr int32_t kWindow = 100;

// A field text cut to 9 characters in its shown form.
std::string sShownCode(const std::string& s) {
    // The zeroed buffer terminates the copied bytes and leaves bMakeDisplayCode room to lengthen
    // the code in place.
    char sz[24] = {};
    std::memcpy(sz, s.data(), std::min<size_t>(s.size(), 9));
    bMakeDisplayCode(sz, static_cast<int32_t>(sizeof sz));
    return sz;
}

void vPlain(T_CellInfo& t, int32_t iColor) {
    t.iTextColor = iColor, t.iTextColorKind = 0;
    t.iBackColorKind = GRID_NO_COLOR;
}

}  // namespace

// ------------------------------------------------------------------ columns

// One column: its binding name and the kind of cell it makes.
class C_SUBSQuoData::C_Field : public N_GUI::N_Controls::C_GridView::I_Item {
public:
    // The kind picks both the change test and the cell format, while m_sName says which field is
    // read. The change, expiry, ratio, strike and previous-volume kinds read fixed sources
    // instead, so renaming such a column does not change its data.
    enum E_Kind {
        kName, kPrice, kTrade, kVolume, kVolumeDouble, kPriceFilled, kIntRowFill, kChange, kChangePercent, kExpiry,
        kRatio, kStrike, kIntBlack, kCode, kReference, kPrevVolume, kTradeMode, kBlank
    };
    C_Field(C_SUBSQuoData& rData, const char* pszName, E_Kind eKind)
        : I_Item(pszName), m_rData(rData), m_eKind(eKind) {}

    // Asking can alter the row: the trade test stores its result, and the change columns may note
    // the trade price they saw. A repeated question can therefore get another answer.
    bool bIsChanged(void* pRow, int32_t) override {
        T_SUBSQuoRow* r = static_cast<T_SUBSQuoRow*>(pRow);
        if (!r) return false;
        switch (m_eKind) {
        case kName: case kExpiry: case kRatio: case kStrike: case kCode: case kBlank:
            return I_Item::bIsChanged(pRow, 0);
        case kTrade:
            // The assignment is intended: the result is kept in the row for the change columns
            // that are asked later.
            return r->bTradeChanged = r->bIsFieldChanged(m_sName);
        case kChange:
        case kChangePercent: {
            // With the trade column asked first, its stored flag already answers for this row, and
            // no second comparison is needed.
            if (m_rData.m_bTradeColumnFirst) return r->bTradeChanged;
            // 成交 hidden or after this column: a change test of its own.
            const int32_t iTrade = r->iGetInt32ByName("成交價");
            // Each of the two columns has its own slot; with a shared one, the first asked would
            // use up the change and the second would miss it. If 1000 was seen and the trade is
            // 1005, the answer is true and 1005 is noted; the next call gives false.
            int32_t& iSeen = r->aiTradeSeen[m_eKind == kChange ? 0 : 1];
            const bool b = iSeen != iTrade;
            iSeen = iTrade;
            return b;
        }
        case kPrevVolume:
            return r->bIsFieldChanged("昨收量");
        default:
            return r->bIsFieldChanged(m_sName);
        }
    }

    void vGetCellInfo(void* pRow, T_CellInfo* p, bool bSelected) override {
        T_SUBSQuoRow* r = static_cast<T_SUBSQuoRow*>(pRow);
        if (!r || !p) return;
        T_CellInfo& t = *p;
        switch (m_eKind) {
        case kName:
            t.strData = r->sGetTextByName("名稱", "");
            vPlain(t, bSelected ? 2 : 14);
            return;
        case kPrice:
        case kTrade:
        case kPriceFilled: {
            const int32_t v = r->iGetInt32ByName(m_sName);
            // A price of 0 means no price and gives an empty cell. Only the filled kind then
            // paints its own background.
            if (v != 0) return vFormatPriceCell(*r, v, t);
            t.strData.clear();
            t.iBackColor = 0;
            t.iBackColorKind = m_eKind == kPriceFilled ? 0 : GRID_NO_COLOR;
            return;
        }
        case kVolume:
            return r->vFormatVolumeCell(r->iGetInt32ByName(m_sName), t);
        case kVolumeDouble:
            return r->vFormatVolumeDouble(r->iGetInt32ByName(m_sName), t);
        case kPrevVolume:
            // The value comes from dGetPrevVolume and not from the column's own field; the change
            // test above watches 昨收量.
            return r->vFormatVolumeDouble(r->dGetPrevVolume(), t);
        case kIntRowFill:
            t.strData = std::to_string(r->iGetInt32ByName(m_sName));
            t.iTextColor = 15, t.iTextColorKind = 0;
            // The background follows the fill colour of the row, so these cells blend in with its
            // index cells' colouring.
            t.iBackColor = r->m_tIndex.iFillColor, t.iBackColorKind = r->m_tIndex.iFillColorKind;
            return;
        case kIntBlack:
            t.strData = std::to_string(r->iGetInt32ByName(m_sName));
            t.iTextColor = 15, t.iTextColorKind = 0;
            t.iBackColor = 0, t.iBackColorKind = GRID_NO_COLOR;
            return;
        case kChange:
        case kChangePercent:
            return vChangeCell(*r, t);
        case kExpiry: {
            t.strData.clear();
            const T_StockInfoKeys k = r->oGetKey();
            // Only keys of kind 2 have a date looked up; other kinds, an unknown code or an empty
            // date leave the cell blank.
            if (k.wKind() == 2) {
                char sz[24] = {};
                const int32_t iRow = iFindStockRowByKindCode(2, k.wCode());
                if (iRow >= 0 && iGetStockDateText(iRow, sz) > 0) t.strData = sz;
            }
            vPlain(t, 15);
            return;
        }
        case kRatio:
        case kStrike: {
            // Cleared first, so that a row without a code, or a code the list does not know, shows
            // nothing instead of earlier text.
            t.strData.clear();
            vPlain(t, 15);
            const std::string sCode = r->sGetTextByName("代碼", "");
            if (sCode.empty()) return;
            N_TRANS_SUBS::C_SubsInfoList& rList = N_TRANS_SUBS::rSubsInfoList();
            // A new SUBS.XML loads again before the strike is looked up.
            if (m_eKind == kStrike) rList.bApplyReloadRule();
            N_TRANS_SUBS::T_SubsInfo tInfo;
            // The list is searched by the shown form of the code, not by the raw field text.
            if (rList.bGetSubsInfo(sShownCode(sCode), tInfo)) t.strData = m_eKind == kStrike ? tInfo.strStrike : tInfo.strRatio;
            return;
        }
        case kCode:
            t.strData = sShownCode(r->sGetTextByName(m_sName, ""));
            t.iTextColor = 15, t.iTextColorKind = 0;
            t.iBackColor = 0, t.iBackColorKind = GRID_NO_COLOR;
            return;
        case kReference: {
            const int32_t v = r->iGetInt32ByName(m_sName);
            if (v == 0) {
                t.strData.clear();
                t.iBackColor = 0, t.iBackColorKind = 0;
                return;
            }
            int32_t iColor = 15;
            t.strData = pFormatPrice(*r, v, iColor);
            // The text colour stays 15 whatever pFormatPrice does with iColor, as a reference
            // price is neither up nor down.
            vPlain(t, 15);
            return;
        }
        case kTradeMode: {
            // Only the low byte counts: 0x41 shows as "A", while 0 shows nothing.
            const uint8_t c = static_cast<uint8_t>(r->iGetInt32ByName(m_sName) & 0xFF);
            // A byte of 0x80 or more alone would be half a Big5 character: none shown.
            t.strData = c == 0 || c >= 0x80 ? std::string() : std::string(1, static_cast<char>(c));
            vPlain(t, 15);
            return;
        }
        case kBlank:
            return;
        }
    }

private:
    // 漲跌 and 漲幅 of the trade against the reference.
    void vChangeCell(T_SUBSQuoRow& r, T_CellInfo& t) const {
        const int32_t iRef = r.iGetInt32ByName("參考價"), iTrade = r.iGetInt32ByName("成交價");
        t.iTextColorKind = 0;
        t.iBackColor = 0, t.iBackColorKind = GRID_NO_COLOR;
        t.strData.clear();
        // Without both prices there is no change to show; the test also keeps the division below
        // from a zero reference.
        if (iRef == 0 || iTrade == 0) return;
        const int32_t iDiff = iTrade - iRef;
        // An unchanged price gives an empty cell, not a zero.
        if (iDiff == 0) {
            t.iTextColor = 15;
            return;
        }
        if (m_eKind == kChange) {
            int32_t iColor = 15;
            t.strData = pFormatPrice(r, iDiff, iColor);
        } else {
            float p = static_cast<float>(iDiff) / static_cast<float>(iRef);
            // The sign is dropped here, so a falling percentage is told from a rising one by
            // colour 11 and the missing "+".
            p = std::fabs(static_cast<float>(p * 100.0));
            // "%.4f", then the first two decimals compact and "%" after them.
            char sz[48];
            std::snprintf(sz, sizeof sz, "%.4f", static_cast<double>(p));
            std::string s(sz);
            // The point is removed and the two decimals move from 0x30-0x39 down to 0x10-0x19, the
            // codes of the compact digits. Reference 1000 and trade 1025 give 2.5, then "2.5000",
            // then "2", the bytes 0x15 and 0x10, and "%". Further decimals are cut, not rounded.
            const size_t uDot = s.find('.');
            if (uDot != std::string::npos && uDot + 2 < s.size())
                s = s.substr(0, uDot) + static_cast<char>(s[uDot + 1] - 0x20) + static_cast<char>(s[uDot + 2] - 0x20) + "%";
            t.strData = s;
        }
        if (iDiff > 0) {
            t.strData = "+" + t.strData;
            t.iTextColor = 12;
        } else {
            t.iTextColor = 11;
        }
    }

    C_SUBSQuoData& m_rData;
    const E_Kind m_eKind;
};

// Makes a small class per column that only fixes its binding name and kind. N is just a label and
// no display place; the constructor sets the order.
#define TQ_SUBSQUO_ITEM(N, NAME, KIND)                                                 \
    class C_SUBSQuoData::C_Item##N : public C_Field {                                  \
    public:                                                                            \
        explicit C_Item##N(C_SUBSQuoData& rData) : C_Field(rData, NAME, C_Field::KIND) {} \
    };
TQ_SUBSQUO_ITEM(0, "名稱", kName)
TQ_SUBSQUO_ITEM(1, "委買價一", kPrice)
TQ_SUBSQUO_ITEM(2, "委賣價一", kPrice)
TQ_SUBSQUO_ITEM(3, "成交價", kTrade)
TQ_SUBSQUO_ITEM(4, "現成交量", kVolume)
TQ_SUBSQUO_ITEM(5, "總成交量", kVolumeDouble)
TQ_SUBSQUO_ITEM(6, "委買量一", kIntBlack)
TQ_SUBSQUO_ITEM(7, "委賣量一", kIntBlack)
TQ_SUBSQUO_ITEM(8, "代碼", kCode)
TQ_SUBSQUO_ITEM(9, "最高價", kPriceFilled)
TQ_SUBSQUO_ITEM(10, "最低價", kPriceFilled)
TQ_SUBSQUO_ITEM(11, "參考價", kReference)
TQ_SUBSQUO_ITEM(12, "昨收量", kPrevVolume)
TQ_SUBSQUO_ITEM(13, "交易模式", kTradeMode)
TQ_SUBSQUO_ITEM(14, "內盤量", kIntRowFill)
TQ_SUBSQUO_ITEM(15, "外盤量", kIntRowFill)
TQ_SUBSQUO_ITEM(16, "輸入碼", kCode)
TQ_SUBSQUO_ITEM(17, "漲跌", kChange)
TQ_SUBSQUO_ITEM(18, "開盤價", kPrice)
TQ_SUBSQUO_ITEM(19, "量的單位", kIntRowFill)
TQ_SUBSQUO_ITEM(20, "量增率", kBlank)
TQ_SUBSQUO_ITEM(21, "振幅", kBlank)
TQ_SUBSQUO_ITEM(22, "買賣氣", kBlank)
TQ_SUBSQUO_ITEM(23, "停板量", kBlank)
TQ_SUBSQUO_ITEM(24, "今定盤", kBlank)
TQ_SUBSQUO_ITEM(25, "昨定盤", kBlank)
TQ_SUBSQUO_ITEM(26, "狀態", kBlank)
TQ_SUBSQUO_ITEM(27, "區間量", kBlank)
TQ_SUBSQUO_ITEM(28, "區漲幅", kBlank)
TQ_SUBSQUO_ITEM(29, "標的股", kBlank)
TQ_SUBSQUO_ITEM(30, "到期日", kExpiry)
TQ_SUBSQUO_ITEM(31, "漲幅", kChangePercent)
TQ_SUBSQUO_ITEM(32, "行使比例", kRatio)
TQ_SUBSQUO_ITEM(33, "履約價", kStrike)
#undef TQ_SUBSQUO_ITEM

// ------------------------------------------------------------------ rows

C_SUBSQuoData::C_SUBSQuoData() {
    // 成交價 (item 3) stands before 漲跌 (17) and 漲幅 (31), so when the columns are asked in this order
    // the trade flag is fresh by the time they reuse it.
    m_vItems = {new C_Item0(*this),  new C_Item1(*this),  new C_Item2(*this),  new C_Item3(*this),  new C_Item4(*this),
                new C_Item5(*this),  new C_Item9(*this),  new C_Item10(*this), new C_Item14(*this), new C_Item15(*this),
                new C_Item17(*this), new C_Item31(*this), new C_Item18(*this), new C_Item30(*this), new C_Item32(*this),
                new C_Item33(*this), new C_Item6(*this),  new C_Item7(*this),  new C_Item8(*this),  new C_Item11(*this),
                new C_Item12(*this), new C_Item13(*this), new C_Item16(*this), new C_Item19(*this), new C_Item20(*this),
                new C_Item21(*this), new C_Item22(*this), new C_Item23(*this), new C_Item24(*this), new C_Item25(*this),
                new C_Item26(*this), new C_Item27(*this), new C_Item28(*this), new C_Item29(*this)};
}

// The thread writes into this object's queue and lock, so it has to end before any member is
// destroyed.
C_SUBSQuoData::~C_SUBSQuoData() { vStopThread(); }

void C_SUBSQuoData::vStopThread() { m_oThread.vStop(); }

// Used by the loading caller and by the thread, so it works on nothing but the key and its own new
// row. An invalid key gives an empty row, never null.
std::unique_ptr<T_SUBSQuoRow> C_SUBSQuoData::pMakeRow(const T_StockInfoKeys& tKey) {
    auto p = std::make_unique<T_SUBSQuoRow>();
    C_Commodity c(tKey);
    if (c.bIsValid()) c.oGetCurStatus(*p);
    return p;
}

void C_SUBSQuoData::vLoadRows(const std::vector<T_StockInfoKeys>& vKeys, int32_t iFirst) {
    // Stopped first, since a thread still running would queue rows under the indexes of the old
    // list.
    vStopThread();
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_vFilled.clear();
        m_bFilled.store(false);
    }
    m_vRows.clear();
    // The sort order holds positions in the old list and would point to wrong rows in the new one.
    m_vSortIndex.clear();
    m_iLo = 0, m_iHi = -1;
    const int32_t n = static_cast<int32_t>(vKeys.size());
    // An empty list starts no thread, and the clamp below needs an upper bound of at least 0.
    if (n == 0) return;
    // A first row left by a longer list: inside this one.
    iFirst = std::clamp(iFirst, 0, n - 1);
    // With 500 keys and first row 250, rows 150 to 350 load now and the thread takes 0 to 149 and
    // 351 to 499. With first row 30 the window is cut to 0 to 130.
    m_iLo = std::max(0, iFirst - kWindow);
    m_iHi = std::min(n - 1, iFirst + kWindow);
    // Each position gets an empty row at once, so the row count is right from the start and no
    // pointer is null while the thread is still working.
    for (int32_t i = 0; i < n; ++i) m_vRows.push_back(std::make_unique<T_SUBSQuoRow>());
    for (int32_t i = m_iLo; i <= m_iHi; ++i) {
        // A key of this kind keeps its empty row here.
        if (vKeys[size_t(i)].wKind() == 0x00FF) continue;
        m_vRows[size_t(i)] = pMakeRow(vKeys[size_t(i)]);
    }
    m_oThread.bStart(vKeys, m_iLo, m_iHi);
}

void C_SUBSQuoData::vAdoptFilledRows() {
    // Runs on each row access, so the usual case of nothing new costs one atomic read and no lock.
    if (!m_bFilled.load(std::memory_order_acquire)) return;
    std::lock_guard<std::mutex> hold(m_lock);
    // Into the row objects the grid already knows: their addresses stay.
    for (auto& [i, p] : m_vFilled)
        if (i >= 0 && i < static_cast<int32_t>(m_vRows.size())) *m_vRows[size_t(i)] = *p;
    m_vFilled.clear();
    // Cleared while the lock is held; otherwise a row queued in between could lose its flag and
    // stay unseen.
    m_bFilled.store(false, std::memory_order_release);
}

bool C_SUBSQuoData::bRowsComplete() {
    vAdoptFilledRows();
    // The thread may queue its last row after the adoption above and then end. The flag is tested
    // last for that reason: the answer is false, and the next call takes the row in.
    return !m_oThread.bRunning() && !m_bFilled.load(std::memory_order_acquire);
}

// Takes a position in the loaded key order, while pGetRow takes the position shown in the grid.
T_SUBSQuoRow* C_SUBSQuoData::pListRow(int32_t i) {
    vAdoptFilledRows();
    return i >= 0 && i < static_cast<int32_t>(m_vRows.size()) ? m_vRows[size_t(i)].get() : nullptr;
}

void* C_SUBSQuoData::pGetRow(int32_t iIndex) {
    vAdoptFilledRows();
    if (iIndex < 0 || iIndex >= iGetRowCount()) return nullptr;
    // With a sort order of {2, 0, 1}, grid row 0 is list row 2. An empty order means the list is
    // shown as loaded.
    if (!m_vSortIndex.empty()) {
        if (iIndex >= static_cast<int32_t>(m_vSortIndex.size())) return nullptr;
        return pListRow(m_vSortIndex[size_t(iIndex)]);
    }
    return m_vRows[size_t(iIndex)].get();
}

int32_t C_SUBSQuoData::iGetRowCount() { return static_cast<int32_t>(m_vRows.size()); }

// ------------------------------------------------------------------ thread

C_InitCurStatusInfo::~C_InitCurStatusInfo() { vStop(); }

bool C_InitCurStatusInfo::bStart(const std::vector<T_StockInfoKeys>& vKeys, int32_t iLo, int32_t iHi) {
    // The running thread reads the keys and bounds without a lock, so it must be stopped before
    // they are replaced. The keys are copied, so the caller's list may go away.
    vStop();
    m_vKeys = vKeys;
    m_iLo = iLo, m_iHi = iHi;
    return C_Thread::bStart(0);
}

void C_InitCurStatusInfo::vRun() {
    const int32_t n = static_cast<int32_t>(m_vKeys.size());
    auto fill = [this](int32_t i) {
        // The row is built outside the lock, so a reader waits only for the short append and not
        // for the quote lookup.
        std::unique_ptr<T_SUBSQuoRow> p = C_SUBSQuoData::pMakeRow(m_vKeys[size_t(i)]);
        std::lock_guard<std::mutex> hold(m_rData.m_lock);
        m_rData.m_vFilled.emplace_back(i, std::move(p));
        m_rData.m_bFilled.store(true, std::memory_order_release);
    };
    // Rows before the window come first, then those after it. The stop flag is tested between
    // rows, so a stop waits for at most the row in progress.
    if (m_iLo >= 0 && m_iLo < n)
        for (int32_t i = 0; i < m_iLo && i < n && !bStopFlag(); ++i) fill(i);
    if (m_iHi >= 0 && m_iHi < n)
        for (int32_t i = m_iHi + 1; i < n && !bStopFlag(); ++i) fill(i);
}

}  // namespace N_SUBSQuo
