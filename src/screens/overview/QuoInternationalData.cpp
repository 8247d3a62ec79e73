/*
 * Turns a list of identifiers into quote rows and formats each row into the four cells the grid
 * draws. Filling the list resolves a window of rows around the start position on the calling
 * thread, then leaves the other positions to a loader thread. Both publish rows through atomic
 * slots, so a reader meets either no row yet or a whole one. Cells read the row's status handle at
 * each request, while marks kept in the row carry a price change from the price column to the two
 * columns after it.
 */
#include "screens/overview/QuoInternationalData.h"

#include "feed/NameID.h"
#include "kernel/Commodity.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace N_QuoInternational {

namespace {

constexpr int32_t kWide = INT32_MAX;  // the int32 of a field that holds a wider number

// The second read goes by name, so pszName must name the same field as index i; a negative index
// means the field was not found.
int64_t llByIndex(const N_ApKernel::C_CurStatus& h, int32_t i, const char* pszName) {
    if (i < 0) return 0;
    const int32_t v = h.iGetInt32ByIndex(i);
    return v == kWide ? h.llGetInt64ByName(pszName) : v;
}

// The last d characters of a digit text moved into the compact digits.
void vCompact(std::string& s, int32_t d) {
    // '0' (0x30) becomes 0x10, so "12345" with d = 2 keeps "123" and turns '4', '5' into 0x14,
    // 0x15. The text must hold at least d characters.
    for (size_t i = s.size() - static_cast<size_t>(d); i < s.size(); ++i) s[i] = static_cast<char>(s[i] - 0x20);
}

class C_Item : public C_GridView::I_Item {
public:
    using I_Item::I_Item;
    // Valid because pGetRow hands the grid T_IntlQuoteRow pointers as void*; null stays null and
    // is tested by the callers.
    static T_IntlQuoteRow* pRow(void* p) { return static_cast<T_IntlQuoteRow*>(p); }
    static void vBlank(T_CellInfo* pInfo, int32_t iColor) {
        pInfo->strData.clear();
        pInfo->iTextColor = iColor;
        pInfo->iTextColorKind = 0;
        pInfo->iBackColor = 0;
        pInfo->iBackColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
    }
};

class C_Item0 : public C_Item {
public:
    C_Item0() : C_Item("名稱") {}
    bool bIsChanged(void*, int32_t) override { return false; }
    void vGetCellInfo(void* p, T_CellInfo* pInfo, bool) override {
        if (!pInfo) return;
        // The flashing row's name stands out in green.
        vBlank(pInfo, m_bFlashing ? 2 : 14);
        if (T_IntlQuoteRow* r = pRow(p)) pInfo->strData = r->oCur.sGetTextByName("名稱", "");
    }
    void vDrawCell(void* p, N_GUI::N_Controls::T_GridCell* pCell, bool bSelected,
                   N_GUI::N_Controls::T_GridViewState* pState, N_GUI::N_Controls::T_RowColours* pColours,
                   int32_t iStyle, bool bFlashing) override {
        // vGetCellInfo has no flashing parameter, so the state travels in this member during the
        // base class's drawing and is cleared again afterwards.
        m_bFlashing = bFlashing;
        C_Item::vDrawCell(p, pCell, bSelected, pState, pColours, iStyle, bFlashing);
        m_bFlashing = false;
    }

private:
    bool m_bFlashing = false;
};

class C_Item1 : public C_Item {
public:
    C_Item1() : C_Item("成交價") {}
    bool bIsChanged(void* p, int32_t) override {
        T_IntlQuoteRow* r = pRow(p);
        if (!r) return false;
        // Starts a new mark cycle and overwrites the old mark, so this column has to be asked
        // before the change and percentage columns of the same row.
        r->byChanged = r->oCur.bIsFieldChanged("成交價") ? 1 : 0;
        r->byShown = 0;
        return r->byChanged != 0;
    }
    void vGetCellInfo(void* p, T_CellInfo* pInfo, bool) override {
        if (!pInfo) return;
        vBlank(pInfo, 15);
        T_IntlQuoteRow* r = pRow(p);
        if (!r) return;
        vIntlPriceCell(llIntlField(r->oCur, "成交價"), llIntlReference(*r), iIntlDecimals(*r), *pInfo);
    }
};

// The change and percentage columns share one test of the row's mark.
class C_MarkedItem : public C_Item {
public:
    C_MarkedItem(const char* pszName, int32_t* piFlashes) : C_Item(pszName), m_piFlashes(piFlashes) {}
    // With byChanged 1 and byShown 0, the first call sets byShown and answers true, the second
    // clears byChanged, counts one flash and answers true, and a third answers false. Each call
    // uses up a step, so a column must ask just once per pass.
    bool bIsChanged(void* p, int32_t) override {
        T_IntlQuoteRow* r = pRow(p);
        if (!r || r->byChanged == 0) return false;
        if (r->byShown) {
            r->byChanged = 0;
            if (m_piFlashes) ++*m_piFlashes;
        } else {
            r->byShown = 1;
        }
        return true;
    }

private:
    int32_t* m_piFlashes;
};

class C_Item2 : public C_MarkedItem {
public:
    explicit C_Item2(int32_t* piFlashes) : C_MarkedItem("漲跌", piFlashes) {}
    void vGetCellInfo(void* p, T_CellInfo* pInfo, bool) override {
        if (!pInfo) return;
        vBlank(pInfo, 15);
        T_IntlQuoteRow* r = pRow(p);
        if (!r) return;
        vIntlChangeCell(llIntlField(r->oCur, "成交價"), llIntlReference(*r), iIntlDecimals(*r), *pInfo);
    }
};

class C_Item3 : public C_MarkedItem {
public:
    explicit C_Item3(int32_t* piFlashes) : C_MarkedItem("漲跌幅", piFlashes) {}
    void vGetCellInfo(void* p, T_CellInfo* pInfo, bool) override {
        if (!pInfo) return;
        vBlank(pInfo, 15);
        T_IntlQuoteRow* r = pRow(p);
        if (!r) return;
        vIntlPercentCell(llIntlField(r->oCur, "成交價"), llIntlReference(*r), *pInfo);
    }
};

}  // namespace

int64_t llIntlField(const N_ApKernel::C_CurStatus& h, const std::string& sName) {
    return llByIndex(h, h.iGetIndexByName(sName), sName.c_str());
}

int32_t iIntlDecimals(T_IntlQuoteRow& r) {
    // A missing field leaves the index at -1, so the lookup is repeated at the next call; a found
    // index is kept for the row's life.
    if (r.iDecimalsIndex < 0) r.iDecimalsIndex = r.oCur.iGetIndexByName("小數位數");
    // From a server record: never more digits than a cell can show.
    return r.iDecimalsIndex < 0 ? 0 : std::clamp<int32_t>(r.oCur.iGetInt32ByIndex(r.iDecimalsIndex), 0, 8);
}

int64_t llIntlReference(T_IntlQuoteRow& r) {
    if (r.iReferenceIndex < 0) r.iReferenceIndex = r.oCur.iGetIndexByName("參考價");
    return llByIndex(r.oCur, r.iReferenceIndex, "參考價");
}

std::string sIntlValueText(int64_t v, int32_t d) {
    if (v == 0) return std::string();
    d = std::clamp<int32_t>(d, 0, 8);
    char sz[32];
    // At least d + 1 digits; the sign takes one more place.
    std::snprintf(sz, sizeof sz, "%0*lld", static_cast<int>(v < 0 ? d + 2 : d + 1), static_cast<long long>(v));
    std::string s = sz;
    vCompact(s, d);
    return s;
}

void vIntlPriceCell(int64_t p, int64_t r, int32_t d, T_CellInfo& t) {
    // A price of 0 gives an empty text, yet the colour is still chosen by comparing it with the
    // reference.
    t.strData = sIntlValueText(p, d);
    t.iTextColor = p == r ? 15 : p > r ? 12 : 11;
}

void vIntlChangeCell(int64_t p, int64_t r, int32_t d, T_CellInfo& t) {
    t.strData.clear();
    t.iTextColor = 15;
    if (p == 0 || r == 0) return;
    const int64_t v = p - r;
    if (v == 0) return;
    // Only the plus is added here, as the number text brings its own minus: 10150 against 10000
    // with d = 2 gives "+1" and a compact "50".
    t.strData = (v > 0 ? "+" : "") + sIntlValueText(v, d);
    t.iTextColor = v > 0 ? 12 : 11;
}

void vIntlPercentCell(int64_t p, int64_t r, T_CellInfo& t) {
    t.strData.clear();
    t.iTextColor = 15;
    if (p == 0 || r == 0 || p == r) return;
    // Single precision, as the list has always computed it.
    const float f = static_cast<float>(p - r) * 100.0f / static_cast<float>(r);
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.2f", static_cast<double>(f));
    std::string s = sz;
    const size_t uDot = s.find('.');
    // The steps below need exactly two digits after a point; any other form, such as a decimal
    // comma from the locale, leaves the cell blank. For 10150 against 10000, "1.50" becomes "150",
    // then "+1", compact "50" and "%".
    if (uDot == std::string::npos || uDot + 3 != s.size()) return;
    s.erase(uDot, 1);
    vCompact(s, 2);
    s += '%';
    t.strData = (p > r ? "+" : "") + s;
    t.iTextColor = p > r ? 12 : 11;
}

// ---- loader ------------------------------------------------------------------------

std::unique_ptr<T_IntlQuoteRow> pResolveIntlRow(const T_IdText& tId) {
    T_NameID t;
    t.iID = tId.iId;
    t.sName = tId.sText;
    C_Commodity c(t);
    if (!c.bIsValid()) return nullptr;
    auto p = std::make_unique<T_IntlQuoteRow>();
    // A new row starts out marked as changed.
    p->byChanged = 1;
    c.oGetCurStatus(p->oCur);
    return p;
}

// Stops the thread here, while the members vRun uses still exist; the base destructor runs only
// after they are gone.
C_InitCurStatusInfo::~C_InitCurStatusInfo() { vStop(); }

bool C_InitCurStatusInfo::vStart(const std::vector<T_IdText>& vIds, T_Slots* pRows, int32_t iFirst, int32_t iLast) {
    // A previous run leaves before the rows it writes are handed on.
    vStop();
    m_pRows = pRows;
    m_vIds = vIds;
    m_iFirst = iFirst;
    m_iLast = iLast;
    {
        std::lock_guard<std::mutex> g(m_csDone);
        // Cleared before the thread starts, since a short run could otherwise set it to true first
        // and have that overwritten, leaving vWaitDone blocked.
        m_bDone = false;
    }
    if (bStart()) return true;
    std::lock_guard<std::mutex> g(m_csDone);
    // No thread will report the end, so it is set here to keep vWaitDone from blocking.
    m_bDone = true;
    return false;
}

void C_InitCurStatusInfo::vWaitDone() {
    std::unique_lock<std::mutex> g(m_csDone);
    m_cvDone.wait(g, [this] { return m_bDone; });
}

void C_InitCurStatusInfo::vRun() {
    const int32_t n = static_cast<int32_t>(m_vIds.size());
    auto vResolve = [&](int32_t i) {
        std::unique_ptr<T_IntlQuoteRow> p = pResolveIntlRow(m_vIds[static_cast<size_t>(i)]);
        // The release store pairs with the acquire load in pListRow, so a reader that sees the
        // pointer also sees the filled row. The slot takes over ownership; vFreeRows deletes it.
        if (p && m_pRows) (*m_pRows)[static_cast<size_t>(i)].store(p.release(), std::memory_order_release);
    };
    // With n = 500 and a window of 50..250, the loops resolve 0..49 and 251..499. The stop flag is
    // tested before each row, and a stopped run still reports itself done below.
    if (m_iFirst >= 0 && m_iFirst < n)
        for (int32_t i = 0; i < m_iFirst && !bStopFlag(); ++i) vResolve(i);
    if (m_iLast >= 0 && m_iLast < n)
        for (int32_t i = m_iLast + 1; i < n && !bStopFlag(); ++i) vResolve(i);
    std::lock_guard<std::mutex> g(m_csDone);
    m_bDone = true;
    m_cvDone.notify_all();
}

// ---- rows ----------------------------------------------------------------------------

C_QuoInternationalData::C_QuoInternationalData() {
    // Whichever of the two marked columns comes second clears the mark and counts it.
    m_vItems = {new C_Item0, new C_Item1, new C_Item2(&m_iFlashes), new C_Item3(&m_iFlashes)};
}

C_QuoInternationalData::~C_QuoInternationalData() { vFreeRows(); }

void C_QuoInternationalData::vFreeRows() {
    // The loader must end first, since it stores into the slots that are deleted and replaced
    // here. Row pointers handed out earlier are invalid afterwards.
    m_oLoader.vStop();
    for (auto& a : m_vRows) delete a.exchange(nullptr);
    m_vRows = C_InitCurStatusInfo::T_Slots();
    m_vSort.clear();
}

void C_QuoInternationalData::vFillRows(const std::vector<T_IdText>& vIds, int32_t a) {
    vFreeRows();
    m_vIds = vIds;
    m_iFirst = m_iLast = -1;
    const int32_t n = static_cast<int32_t>(vIds.size());
    // Has to come before the clamp, whose upper bound would be -1 for an empty list.
    if (n == 0) return;
    // A saved position past the list would leave every row empty.
    a = std::clamp<int32_t>(a, 0, n - 1);
    // For n = 1000, a = 150 gives 50..250; for n = 60, a = 30 gives 0..59 and the loader has
    // nothing left to resolve.
    const int32_t b = std::max(a - kWindow, 0);
    const int32_t c = std::min(a + kWindow, n - 1);
    m_vRows = C_InitCurStatusInfo::T_Slots(static_cast<size_t>(n));
    for (int32_t i = b; i <= c; ++i) {
        const T_IdText& t = vIds[static_cast<size_t>(i)];
        if (t.iId == 0 || t.sText.empty()) continue;
        m_vRows[static_cast<size_t>(i)].store(pResolveIntlRow(t).release(), std::memory_order_release);
    }
    m_iFirst = b;
    m_iLast = c;
    // The loader keeps the address of m_vRows, so the vector must not be replaced or resized until
    // the loader has stopped.
    m_oLoader.vStart(m_vIds, &m_vRows, b, c);
}

T_IntlQuoteRow* C_QuoInternationalData::pListRow(int32_t i) {
    if (i < 0 || i >= static_cast<int32_t>(m_vRows.size())) return nullptr;
    T_IntlQuoteRow* p = m_vRows[static_cast<size_t>(i)].load(std::memory_order_acquire);
    // A position whose row is not resolved gets the shared empty row, not null, so null means
    // outside the list. Marks and indexes written through it are common to all such positions.
    return p ? p : &m_tEmpty;
}

int32_t C_QuoInternationalData::iListIndex(int32_t iDisplay) const {
    if (iDisplay < 0 || iDisplay >= static_cast<int32_t>(m_vIds.size())) return -1;
    if (m_vSort.empty()) return iDisplay;
    // With m_vSort {2, 0, 1}, display index 0 shows list position 2; a sort shorter than the list
    // gives -1 past its end, which pListRow turns into null.
    return iDisplay < static_cast<int32_t>(m_vSort.size()) ? m_vSort[static_cast<size_t>(iDisplay)] : -1;
}

void* C_QuoInternationalData::pGetRow(int32_t iIndex) { return pListRow(iListIndex(iIndex)); }

}  // namespace N_QuoInternational
