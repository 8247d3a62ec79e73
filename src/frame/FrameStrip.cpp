/*
 * Draws the frame's strips of index values, leading index, advance and decline counts and world
 * indexes. vRedraw() clears a strip, draws it with its labels and restarts its timing, while
 * vUpdate() is for frequent calls and paints only what is due. The first three strips decide that
 * by comparing their values with those last shown; the world strip goes by tick deadlines,
 * scrolling one item away before it draws the next. A strip with a negative coordinate in its
 * rectangle is left undrawn.
 */
#include "frame/FrameStrip.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/ScreenSetting.h"
#include "frame/ScreenHelpers.h"
#include "gui/QuoteCellPainter.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace N_Frame {

namespace {

uint32_t dwNow() { return N_Platform::dwGetTickCount(); }
// Due when now is at or past the deadline, with the tick count's wrap.
bool bPassed(uint32_t dwDue) { return N_Platform::iTickDiff(dwNow(), dwDue) >= 0; }

void vBlack(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { vFillBox(x1, y1, x2, y2, 0); }

// The minute of the day on the market's clock: the local time moved by the
// server's offset, as the frame's clock shows it (the same as the local time
// while the two clocks agree).
int iMarketMinuteOfDay() {
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    // The offset can push the time over midnight either way. 23:59:30 plus 60 seconds gives 86430,
    // which wraps to 30, minute 0; 00:00:10 minus 30 gives -20, which becomes 86380, minute 1439.
    int64_t s = (t.iHour * 3600LL + t.iMinute * 60LL + t.iSecond + rFrameServices().iServerTimeOffset()) % 86400;
    if (s < 0) s += 86400;
    return static_cast<int>(s / 60);
}

}  // namespace

// ---- cells ---------------------------------------------------------------

// The strips' two cells are the quote-cell painters of the toolkit.
void vDrawIndexValueCell(int32_t x, int32_t y, int64_t v, int64_t r) {
    // The painter takes 32-bit values, so both are narrowed here.
    N_GUI::vDrawPriceChangeCompact(x, y, static_cast<int32_t>(v), static_cast<int32_t>(r));
}

void vDrawThousandthsValueCell(int32_t x, int32_t y, int64_t v) { N_GUI::vDrawThousandthsCell(x, y, static_cast<int32_t>(v)); }

// ---- base ----------------------------------------------------------------

void C_FrameStrip::vReset() {
    m_rcArea = T_StripRect{};
    m_iGap = 2;
    m_iKind = STRIP_SCROLL_DOWN;
    // Deadlines equal to the present tick count as passed, so a strip is due at once after a
    // reset.
    m_uStepDue = m_uStepLast = m_uSwitchDue = m_uSwitchLast = dwNow();
    m_iStepTicks = m_iSwitchTicks = 0;
    m_iStep = 1;
    m_iRemaining = 0;
    m_bForce = false;
    m_bShownKnown = false;
}

// Answers whether anything differs from the last call and remembers the new set. A caller that
// gets true has to draw, because the next call with the same values answers false.
bool C_FrameStrip::bShownValuesChanged(std::initializer_list<int64_t> values) {
    // The place and font size go in front of the values, so a strip that was moved or resized is
    // painted again even when its figures stand still.
    const int64_t aPlace[] = {m_rcArea.left, m_rcArea.top, m_rcArea.right, m_rcArea.bottom, m_iFontHeight, m_iGap};
    const size_t nPlace = sizeof aPlace / sizeof aPlace[0];
    // The sizes are compared before the contents, since both std::equal calls rely on m_vShown
    // being long enough.
    const bool bSame = m_bShownKnown && m_vShown.size() == nPlace + values.size() &&
                       std::equal(aPlace, aPlace + nPlace, m_vShown.begin()) &&
                       std::equal(values.begin(), values.end(), m_vShown.begin() + nPlace);
    if (bSame) return false;
    m_vShown.assign(aPlace, aPlace + nPlace);
    m_vShown.insert(m_vShown.end(), values.begin(), values.end());
    m_bShownKnown = true;
    return true;
}

bool C_FrameStrip::bLaidOut() const {
    return m_rcArea.left >= 0 && m_rcArea.top >= 0 && m_rcArea.right >= 0 && m_rcArea.bottom >= 0;
}

bool C_FrameStrip::bStepDue() const { return bPassed(m_uStepDue); }
bool C_FrameStrip::bSwitchDue() const { return bPassed(m_uSwitchDue); }

void C_FrameStrip::vArmSwitch() {
    m_uSwitchLast = dwNow();
    // The unsigned sum may wrap round; bPassed() compares by difference, so the deadline still
    // works.
    m_uSwitchDue = m_uSwitchLast + static_cast<uint32_t>(m_iSwitchTicks) * kStripTickMs;
}

// Moves the picture by one step and counts the distance down. vAfterRedraw() sets that distance,
// so a font height of 16 with a step of 1 takes sixteen calls.
void C_FrameStrip::vScrollStep() {
    if (m_iRemaining == 0) return;
    // The strip's right and bottom are its neighbours' first column and row;
    // the drawing calls take last pixels. The rolled band is thus the item's
    // rows (top + 1 to top + F), and a roll of F leaves none of it behind.
    const int32_t x1 = m_rcArea.left + 1, y1 = m_rcArea.top + 1, x2 = m_rcArea.right - 2, y2 = m_rcArea.bottom - 2;
    switch (m_iKind) {
        case STRIP_SCROLL_LEFT: vScrollLeft(x1, y1, x2, y2, m_iStep, 0, 0); break;
        case STRIP_SCROLL_RIGHT: vScrollRight(x1, y1, x2, y2, m_iStep); break;
        case STRIP_SCROLL_UP: vScrollUp(x1, y1, x2, y2, m_iStep, 0); break;
        case STRIP_SCROLL_DOWN: vScrollDown(x1, y1, x2, y2, m_iStep, 0); break;
        case STRIP_STOP: m_iRemaining = 0; return;
        // Nothing moves for this kind, but the deadline and the remaining distance below still
        // advance.
        case STRIP_STATIC: break;
        default: return;
    }
    m_uStepLast = dwNow();
    m_uStepDue = m_uStepLast + static_cast<uint32_t>(m_iStepTicks) * kStripTickMs;
    // A step that does not divide the distance ends below zero: 20 with a step of 8 goes 12, 4,
    // -4. The world strip therefore tests for more than 0, not for 0.
    m_iRemaining -= m_iStep;
}

// Sets how far the fresh item has to travel before it is gone. The argument counts only for
// scrolling left; the other directions take the strip's width or the font height, and the
// remaining kinds keep the old distance.
void C_FrameStrip::vAfterRedraw(int32_t iLeftDistance) {
    switch (m_iKind) {
        case STRIP_SCROLL_LEFT: m_iRemaining = iLeftDistance; break;
        case STRIP_SCROLL_RIGHT: m_iRemaining = m_rcArea.right - m_rcArea.left; break;
        case STRIP_SCROLL_UP:
        case STRIP_SCROLL_DOWN: m_iRemaining = m_iFontHeight; break;
        default: break;
    }
    vArmSwitch();
}

// Looks a field name up once per record layout and keeps the answer. The caller must have checked
// m_p for null, as bHas() and lGet() do.
int T_StatusFields::iIndex(const char* pszField) const {
    const uint64_t uSerial = m_p->uLayoutSerial();
    if (uSerial == 0) return m_p->iFieldIndex(pszField);
    // The object is compared as well as the serial, because another commodity could carry the same
    // number with a different layout.
    if (uSerial != m_uSerial || m_p.get() != m_pIndexed) {
        m_vIndexes.clear();
        m_uSerial = uSerial;
        m_pIndexed = m_p.get();
    }
    for (const auto& [sName, i] : m_vIndexes)
        if (sName == pszField) return i;
    const int i = m_p->iFieldIndex(pszField);
    // A missing field is kept too, as -1, so its name is not searched for again until the layout
    // changes.
    m_vIndexes.emplace_back(pszField, i);
    return i;
}

bool T_StatusFields::bHas(const char* pszField) const {
    if (!m_p) return false;
    const int i = iIndex(pszField);
    return i >= 0 && m_p->bHasValue(i);
}

// Answers 0 for a missing commodity or field, which looks the same as a real 0; use bHas() where
// the difference matters.
int64_t T_StatusFields::lGet(const char* pszField) const {
    if (!m_p) return 0;
    const int i = iIndex(pszField);
    return i >= 0 ? m_p->lGetValue(i) : 0;
}

// ---- index strip ---------------------------------------------------------

C_IndexStrip::C_IndexStrip()
    : m_oListed(rFrameServices().pMakeCommodity("1000")), m_oOtc(rFrameServices().pMakeCommodity("4000")) {}

void C_IndexStrip::vDrawHalf(const T_StatusFields& c, int32_t x, int32_t y, const char* pszLabel) {
    const int32_t hh = h();
    // Labels are drawn only by a forced redraw. An update does not clear the strip, so they stay
    // on screen between redraws.
    if (m_bForce) {
        vTextOut(x, y, pszLabel, 14);
        vTextOut(x + 17 * hh, y, "量", 14);
    }
    if (c.bHas("成交價") || c.bHas("參考價") || m_bForce) {
        const int64_t r = c.lGet("參考價");
        int64_t v = c.lGet("成交價");
        // Without a traded price the reference stands in for it, so the cell shows the reference
        // with no change.
        if (v == 0) v = r;
        vDrawIndexValueCell(x + m_iFontHeight, y, v, r);
    }
    // A forced draw paints the cell even without a value, with 0 for the volume.
    if (c.bHas("成交量") || m_bForce) vDrawThousandthsValueCell(x + 19 * hh, y, c.lGet("成交量"));
}

void C_IndexStrip::vDraw() {
    const int32_t x = m_rcArea.left, y = m_rcArea.top, r = m_rcArea.right;
    vDrawHalf(m_oListed, x, y, "權");
    vDrawHalf(m_oOtc, r / 2 + m_iGap / 2, y, "櫃");
}

void C_IndexStrip::vUpdate() {
    if (!bLaidOut()) return;
    if (!bShownValuesChanged({m_oListed.lGet("成交價"), m_oListed.lGet("參考價"), m_oListed.lGet("成交量"),
                              m_oOtc.lGet("成交價"), m_oOtc.lGet("參考價"), m_oOtc.lGet("成交量")}))
        return;
    vDraw();
}

void C_IndexStrip::vRedraw(bool bForce) {
    if (!bLaidOut()) return;
    // The redraw does not record what it shows, so the first vUpdate() after it paints the values
    // once more.
    vForgetShownValues();
    vBlack(m_rcArea.left + 1, m_rcArea.top + 1, m_rcArea.right - 1, m_rcArea.bottom - 1);
    m_bForce = bForce;
    vDraw();
    // The flag holds for this one draw; left set, it would make later updates draw labels and
    // empty cells.
    m_bForce = false;
    vAfterRedraw(10 * h());
}

// ---- leading strip -------------------------------------------------------

C_LeadingIndexStrip::C_LeadingIndexStrip()
    : m_oListed(rFrameServices().pMakeCommodity("1000")), m_oLeading(rFrameServices().pMakeCommodity("1000LI")) {}

// Gives 0 for "no estimate": nothing traded yet, or a service that answered 0 or handed the input
// back. Showing the input would pass the present volume off as a forecast.
int64_t C_LeadingIndexStrip::iEstimatedVolume() {
    const int64_t v = m_oListed.lGet("成交量");
    if (v <= 0) return 0;
    const int64_t e = rFrameServices().lEstimateDayVolume(v);
    return (e > 0 && e != v) ? e : 0;
}

void C_LeadingIndexStrip::vDrawEstimate(int32_t x, int32_t y) {
    const int64_t e = iEstimatedVolume();
    if (e == 0) return;
    const int32_t hh = h();
    // The label starts one font height left of the volume cell, and the box is nine half-widths
    // wide. With a font height of 16 and hh = 8 it covers x + 136 to x + 207, while the figure
    // starts at x + 152.
    const int32_t xe = x + 19 * hh - m_iFontHeight;
    vBlack(xe, y, xe + 9 * hh - 1, y + m_iFontHeight - 1);
    vTextOut(xe, y, "估       ", 10);
    vDrawThousandthsValueCell(x + 19 * hh, y, e);
}

void C_LeadingIndexStrip::vDraw() {
    const int32_t x = m_rcArea.left, y = m_rcArea.top;
    // Five-minute slots from 08:30, rounded down also before it.
    const int iMinutes = iMarketMinuteOfDay() - 510;
    // Plain division rounds towards zero and would put 08:29 (-1 minute) in slot 0, showing the
    // leading index too early. This form gives -1 for it, and -2 for 08:24.
    const int s = iMinutes >= 0 ? iMinutes / 5 : -((-iMinutes + 4) / 5);
    const int n = rFrameServices().iTradingMinutes() / 5;
    if (m_bForce) vTextOut(x, y, "領", 14);
    // With 270 trading minutes n is 54, so slots 0 to 68 pass and the value is drawn from 08:30
    // until just before 14:15. The change is measured against the listed index's reference price,
    // not one of the leading index's own.
    if (s >= 0 && s < n + 15 && (m_oLeading.bHas("成交價") || m_bForce))
        vDrawIndexValueCell(x + m_iFontHeight, y, m_oLeading.lGet("成交價"), m_oListed.lGet("參考價"));
    if (m_oListed.bHas("成交量") || m_bForce) vDrawEstimate(x, y);
}

void C_LeadingIndexStrip::vUpdate() {
    if (!bLaidOut()) return;
    // The five-minute slot decides whether the leading index shows.
    const int64_t iMinute = iMarketMinuteOfDay();
    // The estimate is compared in its own right, since it can move while the traded volume stands
    // still.
    if (!bShownValuesChanged({iMinute, rFrameServices().iTradingMinutes(), m_oLeading.lGet("成交價"),
                              m_oListed.lGet("參考價"), m_oListed.lGet("成交量"), iEstimatedVolume()}))
        return;
    vDraw();
}

void C_LeadingIndexStrip::vRedraw(bool bForce) {
    if (!bLaidOut()) return;
    vForgetShownValues();
    vBlack(m_rcArea.left, m_rcArea.top, m_rcArea.right, m_rcArea.bottom);
    m_bForce = bForce;
    vDraw();
    m_bForce = false;
    vAfterRedraw(10 * h());
}

// ---- advance/decline strip -----------------------------------------------

C_AdvanceDeclineStrip::C_AdvanceDeclineStrip()
    : m_oListed(rFrameServices().pMakeCommodity("1000")), m_oOtc(rFrameServices().pMakeCommodity("4000")) {}

// Draws the five counts of one market, 0 for the listed half on the left and otherwise the other
// on the right. Each count clears its own cell first, so an update needs no clearing of the whole
// strip.
void C_AdvanceDeclineStrip::vDrawMarket(int iMarket, bool bLabels) {
    const T_StatusFields& c = iMarket == 0 ? m_oListed : m_oOtc;
    const int32_t x = m_rcArea.left, y = m_rcArea.top, r = m_rcArea.right;
    const int32_t G = m_iGap, P = m_iRowPitch, F = m_iFontHeight, hh = h();
    // With r = 400, G = 2 and hh = 8, the rise and fall labels start at a = 151 and b = 360 and
    // the right half begins at m = 201; the left half's last cell ends at 198, clear of it.
    const int32_t a = r / 2 - G / 2 - 6 * hh, b = r - 5 * hh, u = x - hh, m = r / 2 + G / 2;
    const int32_t iHalfRight = iMarket == 0 ? r / 2 - G / 2 - 1 : r;
    auto vCount = [&](int32_t cx, int32_t cy, int32_t cx2, const char* pszField) {
        vBlack(cx, cy, cx2, cy + P - 1);
        char ac[16];
        // Padding to three places keeps the figures right-aligned: 7 is drawn as two blanks and a
        // 7.
        std::snprintf(ac, sizeof ac, "%3d", static_cast<int>(c.lGet(pszField)));
        vTextOut(cx, cy, ac, 15);
    };
    struct T_Item {
        const char* pszLabel;
        int iColor;
        int32_t lx, ly, cx, cx2;
        const char* pszField;
    };
    const int32_t p = iMarket == 0 ? a : b;
    const int32_t iUpX = p + F;
    T_Item items[5];
    if (iMarket == 0) {
        items[2] = {"漲停", 12, u, y, u + 4 * hh, u + 4 * hh + 3 * hh - 1, "漲停家數"};
        items[3] = {"跌停", 11, u + 7 * hh, y, u + 11 * hh, u + 11 * hh + 3 * hh - 1, "跌停家數"};
        items[4] = {"平", 10, u + 15 * hh - G, y, u + 17 * hh - G, iHalfRight, "平盤家數"};
    } else {
        items[2] = {"漲停", 12, m, y, m + 4 * hh, m + 4 * hh + 3 * hh - 1, "漲停家數"};
        items[3] = {"跌停", 11, m + 8 * hh, y, m + 12 * hh, m + 12 * hh + 3 * hh - 1, "跌停家數"};
        items[4] = {"平", 10, m + 16 * hh, y, m + 18 * hh, m + 18 * hh + 3 * hh - 1, "平盤家數"};
    }
    // These two rows lie above the strip's own rectangle, at two row pitches and one over its top.
    // The clearing in vRedraw() does not reach them; only their cells are blacked, in vCount.
    items[0] = {"漲", 12, p, y - 2 * P, iUpX, iHalfRight, "上漲家數"};
    items[1] = {"跌", 11, p, y - P, iUpX, iHalfRight, "下跌家數"};
    for (const T_Item& it : items) {
        if (bLabels) vTextOut(it.lx, it.ly, it.pszLabel, static_cast<uint32_t>(it.iColor));
        vCount(it.cx, it.ly, it.cx2, it.pszField);
    }
}

void C_AdvanceDeclineStrip::vUpdate() {
    if (!bLaidOut()) return;
    static const char* const apszFields[] = {"上漲家數", "下跌家數", "漲停家數", "跌停家數", "平盤家數"};
    auto lField = [&](int iMarket, int i) { return (iMarket == 0 ? m_oListed : m_oOtc).lGet(apszFields[i]); };
    // All ten counts are compared together, so a change in one market also repaints the other when
    // that has values.
    if (!bShownValuesChanged({lField(0, 0), lField(0, 1), lField(0, 2), lField(0, 3), lField(0, 4), lField(1, 0),
                              lField(1, 1), lField(1, 2), lField(1, 3), lField(1, 4)}))
        return;
    for (int iMarket : {1, 0}) {
        const T_StatusFields& c = iMarket == 0 ? m_oListed : m_oOtc;
        bool bAny = false;
        // A market without a single one of the five fields is skipped, so zeros do not replace
        // what is on screen.
        for (const char* f : apszFields) bAny = bAny || c.bHas(f);
        if (bAny) vDrawMarket(iMarket, false);
    }
}

void C_AdvanceDeclineStrip::vRedraw(bool bForce) {
    if (!bLaidOut()) return;
    vForgetShownValues();
    vBlack(m_rcArea.left, m_rcArea.top, m_rcArea.right, m_rcArea.bottom);
    m_bForce = bForce;
    vDrawMarket(0, true);
    vDrawMarket(1, true);
    m_bForce = false;
    vAfterRedraw(10 * h());
}

// ---- world strip -----------------------------------------------------------

void C_IndexSlot::vClear() {
    m_pCommodity.reset();
    m_iName = m_iReference = m_iDecimals = m_iPrice = m_iVolume = m_iAmount = -1;
}

// Makes the slot's commodity and looks its fields up once, so drawing needs no names. A field the
// record lacks stays -1 and is read as 0 or as an empty name. When no commodity can be made the
// slot stays empty, which vUpdate() takes as a reason to reload.
bool C_IndexSlot::bSet(const T_NameID& tKey) {
    vClear();
    m_pCommodity = rFrameServices().pMakeCommodity(tKey);
    if (!m_pCommodity) return false;
    m_iName = m_pCommodity->iFieldIndex("名稱");
    m_iReference = m_pCommodity->iFieldIndex("參考價");
    m_iDecimals = m_pCommodity->iFieldIndex("小數位數");
    m_iPrice = m_pCommodity->iFieldIndex("成交價");
    m_iVolume = m_pCommodity->iFieldIndex("總成交量");
    m_iAmount = m_pCommodity->iFieldIndex("總成交金額");
    return true;
}

C_UserIndexStrip::C_UserIndexStrip() { vReload(); }

C_UserIndexStrip::~C_UserIndexStrip() {
    // Writes one trace line with the last text of each item that was drawn. The m_vShown used here
    // holds the texts stored by vDrawItem(), not the numbers the other strips compare.
    std::string sLine;
    for (const std::string& s : m_vShown)
        if (!s.empty()) sLine += (sLine.empty() ? "" : "; ") + s;
    if (!sLine.empty()) iBugOut(0, "[世界指數] 顯示 %s", sLine.c_str());
}

void C_UserIndexStrip::vArmReload(uint32_t dwMs) {
    m_uReloadLast = dwNow();
    m_uReloadDue = m_uReloadLast + dwMs;
}

void C_UserIndexStrip::vLoadItems() {
    const std::string sPath = sWindowSystemFile("RT_INDEX.DAT");
    std::vector<T_NameID> vKeys(10);
    C_DataSet ds;
    // A file that is missing, or there and not readable whole (kept aside by
    // the loader), gives the built-in list.
    if (!N_Platform::bPathExists(sPath) || !C_ScreenSetting::bLoadDataSet(ds, sPath)) {
        static const char* const apszFx[] = {"JPY", "EUR", "TWD"};
        static const char* const apszIdx[] = {"SHI", "KOR", "NAS", "DJI", "SP5", "NKI", "HSI"};
        // The three and seven built-in entries fill the ten keys exactly; one more would write
        // past the vector's end.
        int k = 0;
        for (const char* s : apszFx) vKeys[k++] = T_NameID{1024, s};
        for (const char* s : apszIdx) vKeys[k++] = T_NameID{1584, s};
    } else {
        // A file that loads but lacks this table leaves all ten slots empty; the built-in list is
        // not used then.
        if (C_DataSetTable* t = ds.pFindTable("自定國際指數商品")) {
            int k = 0;
            // A row without a usable id or symbol still uses up its place: if the second is bad,
            // slot 1 stays empty and the third goes to slot 2. Rows after the tenth are ignored.
            for (C_DataSetRow row = t->tBegin(); row.bIsValid() && k < 10; ++row, ++k) {
                T_NameID key{std::atoi(row.tGetCell("ServiceId").sGetString().c_str()),
                             row.tGetCell("SymbolId").sGetString()};
                if (key.iServiceId != 0 && !key.sSymbol.empty()) vKeys[k] = key;
            }
        }
    }
    for (int k = 0; k < 10; ++k)
        if (vKeys[k].iServiceId != 0 && !vKeys[k].sSymbol.empty()) m_vSlots[k].bSet(vKeys[k]);
}

void C_UserIndexStrip::vReload() {
    const T_StripRect r = m_rcArea;
    const int32_t f = m_iFontHeight, f2 = m_iFontHeight2, p = m_iRowPitch;
    const int32_t step = m_iStep, kind = m_iKind, st = m_iStepTicks, sw = m_iSwitchTicks;
    // The slots are empty only on the call from the constructor, when there is no layout to keep
    // yet. It must be read before the slots are cleared below.
    const bool bWasSet = !m_vSlots.empty();
    vReset();
    if (bWasSet) {
        // A reload keeps the frame's layout and display settings.
        m_rcArea = r;
        m_iFontHeight = f;
        m_iFontHeight2 = f2;
        m_iRowPitch = p;
        m_iStep = step;
        m_iKind = kind;
        m_iStepTicks = st;
        m_iSwitchTicks = sw;
    }
    m_iCurrent = 0;
    // Cleared before resizing, because resizing ten slots to ten would keep the old commodities.
    m_vSlots.clear();
    m_vSlots.resize(10);
    // Gives the new commodities five seconds before vUpdate() looks for empty slots again.
    vArmReload(5000);
    vLoadItems();
}

// Makes the text, colour and way of leaving from price p, reference q and d decimals. 15025
// against 15100 with two decimals gives "150.25(-0.75)" in colour 11, scrolling down; 17500
// against 17400 with none gives "17500(+100)" in colour 12, scrolling up.
C_UserIndexStrip::T_ItemText C_UserIndexStrip::tFormatItem(int64_t p, int64_t q, int64_t d, int32_t hh) {
    T_ItemText t;
    // With the price or the reference missing the change is 0, not the whole price.
    const int64_t c = (p >= 1 && q >= 1) ? p - q : 0;
    int64_t D = 1;
    // Stops at 18 because ten to the 18th is the largest power of ten a signed 64-bit value holds.
    for (int64_t i = 0; i < d && i < 18; ++i) D *= 10;
    char ac[96];
    if (D > 1) {
        char acPattern[32];
        std::snprintf(acPattern, sizeof acPattern, "%%1.%df(%%+1.%df)", static_cast<int>(d), static_cast<int>(d));
        const float fp = static_cast<float>(p) / static_cast<float>(D);
        const float fc = static_cast<float>(c) / static_cast<float>(D);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(ac, sizeof ac, acPattern, static_cast<double>(fp), static_cast<double>(fc));
#pragma GCC diagnostic pop
    } else {
        std::snprintf(ac, sizeof ac, "%llu(%+lld)", static_cast<unsigned long long>(p), static_cast<long long>(c));
    }
    t.sText = ac;
    if (c < 0) {
        t.iColor = 11;
        t.iKind = STRIP_SCROLL_DOWN;
        t.iStep = 1;
    } else if (c > 0) {
        t.iColor = 12;
        t.iKind = STRIP_SCROLL_UP;
        t.iStep = 1;
    } else {
        t.iColor = 15;
        t.iKind = STRIP_SCROLL_LEFT;
        // An unchanged item leaves sideways by hh pixels a step, against single pixels for the
        // vertical rolls.
        t.iStep = hh;
    }
    return t;
}

// Draws the item m_iCurrent names and moves the index on, so afterwards it names the next item and
// not the one on screen. An empty slot returns early without moving it; vUpdate() steps over
// those.
void C_UserIndexStrip::vDrawItem() {
    if (m_iCurrent >= 10 || m_vSlots.empty()) return;
    C_IndexSlot& s = m_vSlots[static_cast<size_t>(m_iCurrent)];
    if (!s.m_pCommodity) return;
    I_FrameCommodity& c = *s.m_pCommodity;
    const int32_t x = m_rcArea.left, y = m_rcArea.top, r = m_rcArea.right, hh = h();
    const std::string sName = s.m_iName >= 0 ? c.sGetText(s.m_iName) : std::string();
    vTextOut(x + 1, y + 1, sName, 14);
    // A name ending in a digit ("日經225") keeps a blank before its value, which
    // would otherwise read as more digits of it.
    const bool bGap = !sName.empty() && sName.back() >= '0' && sName.back() <= '9';
    // The name's byte count is taken as its number of columns: seven bytes ending in a digit, with
    // hh = 8, put the value at x + 1 + 8 * 8 = x + 65.
    const int32_t x2 = x + 1 + hh * (static_cast<int32_t>(sName.size()) + (bGap ? 1 : 0));
    // The number of half-width characters that fit up to the right edge: 220 pixels with a font
    // height of 16 give 27, and a longer value text is cut to that.
    const int32_t R = m_iFontHeight > 0 ? (r - x2) * 2 / m_iFontHeight : 0;
    auto lField = [&](int i) -> int64_t { return i >= 0 ? c.lGetValue(i) : 0; };
    const int64_t p = lField(s.m_iPrice), q = lField(s.m_iReference), d = lField(s.m_iDecimals);
    T_ItemText t = tFormatItem(p, q, d, hh);
    char acShown[160];
    std::snprintf(acShown, sizeof acShown, "%s 成交[%lld] 參考[%lld] 小數[%lld]", sName.c_str(), static_cast<long long>(p),
                  static_cast<long long>(q), static_cast<long long>(d));
    m_vShown[static_cast<size_t>(m_iCurrent)] = acShown;
    if (R >= 1 && static_cast<int32_t>(t.sText.size()) > R) t.sText.resize(static_cast<size_t>(R));
    vTextOut(x2, y + 1, t.sText, static_cast<uint32_t>(t.iColor));
    // The kind has to be set before vRedraw() reaches vAfterRedraw(), which chooses the scroll
    // distance by it.
    m_iKind = t.iKind;
    m_iStep = t.iStep;
    m_iCurrent = static_cast<int16_t>((m_iCurrent + 1) % 10);
}

void C_UserIndexStrip::vRedraw(bool bForce) {
    if (!bLaidOut()) return;
    // Up to its right and bottom edges, not over them: there the down count's
    // label and the limit counts' row begin, drawn only on a full redraw.
    vBlack(m_rcArea.left, m_rcArea.top, m_rcArea.right - 1, m_rcArea.bottom - 1);
    m_bForce = bForce;
    vDrawItem();
    m_bForce = false;
    // An unchanged item moves h() pixels a step, so this distance takes it nineteen steps to
    // leave.
    vAfterRedraw(19 * h());
}

void C_UserIndexStrip::vUpdate() {
    if (!bLaidOut()) return;
    // Looks for empty slots after the first five seconds and then every ten. One empty slot
    // reloads all ten, but only with the server link up, as a retry without it would bring nothing
    // new.
    if (bPassed(m_uReloadDue)) {
        bool bEmptySlot = false;
        for (const C_IndexSlot& s : m_vSlots) bEmptySlot = bEmptySlot || !s.m_pCommodity;
        if (!m_vSlots.empty() && bEmptySlot && rFrameServices().bIsTSConnected()) vReload();
        vArmReload(10000);
    }
    if (m_iCurrent < 10 && !m_vSlots.empty() && m_vSlots[static_cast<size_t>(m_iCurrent)].m_pCommodity) {
        if (m_iKind == STRIP_STATIC) {
            vDrawItem();
        } else if (bSwitchDue() && m_iStepTicks > 0 && bStepDue()) {
            // The switch deadline holds a fresh item still for a while, then each step deadline
            // moves it once. When the distance is used up, the next item is drawn and its wait
            // begins. With m_iStepTicks at 0 none of this runs and the item stays.
            if (m_iRemaining > 0)
                vScrollStep();
            else
                vRedraw(false);
        }
        return;
    }
    // The next slot is empty, so one place is skipped per call; the item on screen stays until a
    // filled slot comes up.
    m_iCurrent = static_cast<int16_t>((m_iCurrent + 1) % 10);
}

}  // namespace N_Frame
