/*
 * Shows one commodity's ticks as a paged list on two screens, the spread list (478) and the index
 * list (472), over a common screen loop. An entry function picks the font and restores the
 * lower-strip setting, bInit binds the ticks and builds the list, and iRun then works until some
 * step or key yields the code of the next screen. C_TickListRows follows the tick count and makes
 * row objects as it grows; a row keeps its tick index and reads the store again when a column is
 * asked for. Keys go through the shared iOnKey first, then the screen's iKindKey, then the list.
 * The panel font and m_byLower must be set before bInit, and bInit must succeed before iRun.
 */
#include "screens/indextick/TickListScreen.h"

#include "decode/MarketStats.h"
#include "decode/SecondsCount.h"
#include "display/InfoPopup.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "foundation/SharedSettingRows.h"
#include "frame/LayoutScenario.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenFrame.h"
#include "frame/ScreenHelpers.h"
#include "frame/WebPages.h"
#include "frame/ServiceKeys.h"
#include "gui/Application.h"
#include "gui/Clock.h"
#include "kernel/Commodity.h"
#include "kernel/CommodityPush.h"
#include "kernel/CurStatus.h"
#include "kernel/Data.h"
#include "kernel/Kernel.h"
#include "kernel/Tick.h"
#include "kernel/TickBackFillLink.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"
#include "lists/KindCode.h"
#include "lists/Shuttle.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "screens/quote/ReadWriteScreen.h"
#include "screens/tick/FutureTickTrend.h"
#include "screens/tick/StripTickSetFile.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// A price equal to this value counts as absent: sSpreadListPrice then gives a blank text instead
// of a number.
constexpr int32_t kNoValue = -100000000;

// Null until vSetTickListMenuRunner sets it. While it is null, the screens open their menus
// through T_PopMenuCall; once set, it serves both list screens.
PFN_RunTickListMenu g_pfnTickListMenu = nullptr;

int32_t iTickListKey(const char* pszName) { return iKeyNameToCodeSafe(pszName); }

}  // namespace

N_Frame::T_TitleItem tTickListTitleItem(const char* psz, int iWidth, int iType, int iId) {
    N_Frame::T_TitleItem t;
    std::snprintf(t.sTitle, sizeof t.sTitle, "%s", psz);
    t.iWidth = iWidth;
    t.iType = iType;
    t.iAlign = 2;
    t.iId = iId;
    return t;
}

namespace {

// The lists write in the third font.
void vThirdFontText(int x, int y, std::string_view s, uint32_t dwColor, int, int) { vTextOutThirdFont(x, y, s, dwColor); }

}  // namespace

// ---- flags, texts ----------------------------------------------------------------------

int32_t iTickListFrameMode(uint8_t by) {
    // The full nibble is tested first because 15 also has bits 4 and 2 set and would otherwise end
    // in mode 3. Bit 4 wins over bit 2, so 12 gives mode 3, 10 gives mode 1, and 8 or 0 gives mode
    // 4.
    if ((by & 0x0F) == 0x0F) return 5;
    if (by & 4) return 3;
    if (by & 2) return 1;
    return 4;
}

// Steps the strips through the cycle 15, 4, 2, 0 and back to 15. Values loaded from a setting word
// join it at the matching place: 12 goes on to 2, 10 to 0, and 8 to 15.
uint8_t byNextTickListLower(uint8_t by) {
    if ((by & 0x0F) == 0x0F) return 4;
    if (by & 4) return 2;
    if (by & 2) return 0;
    return 15;
}

// The reverse of pszSpreadListLowerWord, but not to the same byte: 4 is saved as LOWER_NEWS and
// comes back as 12. Both give frame mode 3 and the same next step, so the difference does not
// show. An unknown or absent word gives 15.
uint8_t bySpreadListLowerOf(const std::string& s) {
    if (s == "LOWER_NONE") return 8;
    if (s == "LOWER_LOWER") return 10;
    if (s == "LOWER_NEWS") return 12;
    return 15;
}

const char* pszSpreadListLowerWord(uint8_t by) {
    if ((by & 0x0F) == 0x0F) return "LOWER_ALL";
    if (by & 4) return "LOWER_NEWS";
    if (by & 2) return "LOWER_LOWER";
    return "LOWER_NONE";
}

// Formats a signed price without a decimal point: zero padding guarantees one whole digit before
// the d decimals, which are then recoded by vTickListDecimalGlyphs. With d = 2, 5 becomes "+005",
// -5 becomes "-005" and 0 becomes "000". iColour follows the sign, 12 above zero, 11 below and 15
// at zero.
std::string sSpreadListPrice(int32_t v, int d, int& iColour) {
    if (v == kNoValue) {
        iColour = 11;
        return " ";
    }
    // The width is computed from d, so a count outside 0 to 9 is treated as no decimals, the same
    // limit vTickListDecimalGlyphs applies.
    if (d < 0 || d > 9) d = 0;
    char sz[32];
    if (v < 0) std::snprintf(sz, sizeof sz, "%0*ld", d + 2, static_cast<long>(v));
    else if (v == 0) std::snprintf(sz, sizeof sz, "%0*ld", d + 1, 0L);
    else std::snprintf(sz, sizeof sz, "+%0*ld", d + 1, static_cast<long>(v));
    std::string s(sz);
    vTickListDecimalGlyphs(s, d);
    iColour = v < 0 ? 11 : v == 0 ? 15 : 12;
    return s;
}

// Marks the decimals by moving the last d digits down by 0x20 instead of inserting a point, so the
// text keeps its length. With d = 2, "+125" keeps "+1" while '2' and '5' become 0x12 and 0x15.
// Characters that are not digits stay, and a text shorter than d ends the loop early.
void vTickListDecimalGlyphs(std::string& s, int d) {
    if (d < 0 || d > 9) d = 0;
    for (int i = 0; i < d && i < static_cast<int>(s.size()); ++i) {
        char& c = s[s.size() - 1 - static_cast<size_t>(i)];
        if (c >= '0' && c <= '9') c = static_cast<char>(c - 0x20);
    }
}

// Gives 0, meaning stay, for every text but the one compared here; that one is traced with the
// caller's name and leads to the main quote screen.
int32_t iTickListReloadNotice(const std::string& s, const char* pszWho) {
    if (!N_Platform::bBig5EqualNoCase(s, "台指期貨,手動清盤")) return 0;
    iBugOut(0, "★%s收到[%s]回報價★", pszWho, s.c_str());
    return SCREEN_QUOTE_MAIN;
}

const N_Frame::T_HelpMenuRow kTickListPagingRows[4] = {
    {"PGUP", "PGUP", "上一頁"},
    {"PGDN", "PGDN", "下一頁"},
    {"HOME", "HOME", "第一筆價位"},
    {"END", "END", "最後一筆價位"},
};

// Limits the look at the store to about once a second. The time is stamped before the store is
// asked, so a null or unchanged store also waits the full interval again.
bool bTickListPollDue(uint32_t& dwPolled, N_ApKernel::C_Tick* p) {
    constexpr uint32_t kPollMs = 990;
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // The unsigned difference stays right when the tick counter wraps: polled at 0xFFFFFF00 and
    // now 0x00000100 gives 512 ms, which is not due yet.
    if (dwNow - dwPolled < kPollMs) return false;
    dwPolled = dwNow;
    return p && p->pGetData() && p->pGetData()->bHasChanged();
}

// Adds 46800 seconds, 13 hours, before splitting off the time of day; sSpreadListTime adds 5 hours
// instead. The same stored value therefore reads 8 hours later here, and the two must not be
// exchanged. Zero and negative times give "00:00:00".
std::string sIndexListTime(int32_t t) {
    if (t < 1) return "00:00:00";
    T_PacketDate d{};
    T_PacketTime tm{};
    // Widened to 64 bits before the addition, so a time near the top of int32_t cannot overflow.
    vSecondsToDateTime(static_cast<int64_t>(t) + 46800, d, tm);
    char sz[16];
    std::snprintf(sz, sizeof sz, "%02d:%02d:%02d", tm.byHour, tm.byMinute, tm.bySecond);
    return sz;
}

std::string sSpreadListTime(int32_t t) {
    if (t < 1) return "00:00:00";
    T_PacketDate d{};
    T_PacketTime tm{};
    vSecondsToDateTime(static_cast<int64_t>(t) + 18000, d, tm);
    char sz[16];
    std::snprintf(sz, sizeof sz, "%02d:%02d:%02d", tm.byHour, tm.byMinute, tm.bySecond);
    return sz;
}

// ---- titles ----------------------------------------------------------------------------

C_TickListTitle::C_TickListTitle(const char* pszSection, std::vector<N_Frame::T_TitleItem> vItems)
    : N_Frame::C_QuoTitle(pszSection), m_vItems(std::move(vItems)) {
    m_sIniFile = sTaskFile("TickTITL.INI");
    // m_pItems points into m_vItems' own storage, so items must not be added or removed later
    // without setting m_pItems and m_iItems again.
    m_pItems = m_vItems.data();
    m_iItems = static_cast<int>(m_vItems.size());
}

// The default columns are the ids 0 to 4 in order, the ids iColumnValue answers; fewer are written
// when iMax is smaller, and the result says how many.
int C_TickListTitle::iDefaultIds(int32_t* pi, int iMax) {
    const int n = std::min(iMax, 5);
    for (int i = 0; i < n; ++i) pi[i] = i;
    return n;
}

namespace {

std::vector<N_Frame::T_TitleItem> vIndexListItems(bool bSigned, int iScreenWidth) {
    const bool bWide = iScreenWidth >= 1024;
    // Signed prices take type 0 like the time column, whose value the rows hand over as text;
    // unsigned ones take type 1 and are handed over as numbers. The type must match what the row
    // class fills in iColumnValue, s or l.
    const int w = bWide ? 9 : 8, iPriceKind = bSigned ? 0 : 1;
    return {tTickListTitleItem("  時間  ", 8, 0, 0), tTickListTitleItem("    買進", w, iPriceKind, 1),
            tTickListTitleItem("    賣出", w, iPriceKind, 2), tTickListTitleItem("    成交", w, iPriceKind, 3),
            tTickListTitleItem(bWide ? "    量" : "   量", bWide ? 6 : 5, 2, 4)};
}

}  // namespace

C_IndexTickListTitleBase::C_IndexTickListTitleBase(bool bSigned, int iScreenWidth)
    : C_TickListTitle("IndexTickList", vIndexListItems(bSigned, iScreenWidth)) {}

// ---- the rows ----------------------------------------------------------------------------

int C_IndexSrdTickListInfo::iColumnValue(int iId, std::string& s, int32_t& l) {
    // A row can outlive its tick: when the store shrinks, m_iTaken drops but the row object stays.
    // Such a row answers -1, no value, instead of reading past the ticks.
    if (!m_pSource || m_iTick < 0 || m_iTick >= m_pSource->m_iTaken) return -1;
    using D = C_TickListRows;
    switch (iId) {
    case 0: s = sSpreadListTime(m_pSource->iTick(m_iTick, D::T_TIME)); return 0x0F00;
    case 1:
    case 2:
    case 3: {
        int iColour = 15;
        s = sSpreadListPrice(m_pSource->iTick(m_iTick, iId == 1 ? D::T_BID : iId == 2 ? D::T_ASK : D::T_PRICE),
                             m_iDecimals, iColour);
        // The result carries the text colour in its second byte: colour 12 gives 0x0C00, and the
        // 0x0F00 of the other columns is colour 15.
        return iColour << 8;
    }
    case 4: l = m_pSource->iTick(m_iTick, D::T_VOLUME); return 0x0F00;
    default: return -1;
    }
}

int C_IndexTickListInfo::iColumnValue(int iId, std::string& s, int32_t& l) {
    if (!m_pSource || m_iTick < 0 || m_iTick >= m_pSource->m_iTaken) return -1;
    using D = C_TickListRows;
    // Colours a price against the reference stored in this row when it was taken, so a later
    // change of the reference does not recolour the rows above.
    auto iReferenceColour = [&](int32_t v) { return (v > m_iReference ? 12 : v < m_iReference ? 11 : 15) << 8; };
    switch (iId) {
    case 0: s = sIndexListTime(m_pSource->iTick(m_iTick, D::T_TIME)); return 0x0F00;
    case 1:
    case 2:
    case 3:
        l = m_pSource->iTick(m_iTick, iId == 1 ? D::T_BID : iId == 2 ? D::T_ASK : D::T_PRICE);
        return iReferenceColour(l);
    case 4:
        l = m_pSource->iTick(m_iTick, D::T_VOLUME);
        // The volume takes colour 12 only when the tick traded above its bid; a trade exactly at
        // the bid gets 11, as one below it does.
        return (m_pSource->iTick(m_iTick, D::T_PRICE) > m_pSource->iTick(m_iTick, D::T_BID) ? 12 : 11) << 8;
    default: return -1;
    }
}

C_TickListRows::C_TickListRows() = default;
// Defaulted here, behind the kernel headers, so that the owned C_Commodity, C_CurStatus and C_Tick
// are destroyed where their types are complete.
C_TickListRows::~C_TickListRows() = default;

N_Frame::I_Stock_Info* C_TickListRows::pRow(int i) {
    // Checked against m_iTaken as well as the vector, because after a shrink m_vRows still holds
    // more rows than there are ticks. Null means no such row.
    return i >= 0 && i < m_iTaken && i < static_cast<int>(m_vRows.size()) ? m_vRows[static_cast<size_t>(i)] : nullptr;
}

// Binds the list to one commodity: registers it, opens its status and ticks, looks up field
// indexes, asks for a back-fill and takes the ticks already there. Success depends on the
// commodity being valid, not on having ticks, so an empty list opens and fills later through
// iPollChanged.
bool C_TickListRows::bBind(const T_StockInfoKeys& tKey, const char* pszKind) {
    m_tKey = T_StockInfoKeys();
    // Only the first four key bytes are taken over; the rest of m_tKey keeps its default values.
    std::memcpy(m_tKey.abyKey, tKey.abyKey, 4);
    // The registration stays when the screen ends.
    bRegisterCommodityPush(m_tKey);
    m_pCommodity = std::make_unique<C_Commodity>(m_tKey);
    m_pCur = std::make_unique<N_ApKernel::C_CurStatus>();
    m_pTick = std::make_unique<N_ApKernel::C_Tick>();
    // The list reads the fields it shows: it keeps no snapshot of them.
    m_pCommodity->oGetCurStatusFields(*m_pCur);
    m_pCommodity->oGetTick(*m_pTick, pszKind);
    if (N_ApKernel::T_TickData* p = m_pTick->pGetData()) {
        // The range is set before the first lock and before bTakeRows counts, since iTick and the
        // rows address ticks by their position within it.
        p->vSetRange("同日TICK");
        m_pTick->vLock();
        m_pTick->vUnlock();
    }
    // While the status is not ready, the name, the reference and the decimals keep the values they
    // had.
    if (m_pCur->bIsReady()) {
        m_iNameField = m_pCur->iGetIndexByName("名稱");
        m_iReferenceField = m_pCur->iGetIndexByName("參考價");
        m_iDecimalsField = m_pCur->iGetIndexByName("小數位數");
        m_sName = m_pCur->sGetTextByIndex(m_iNameField, "");
        m_iReference = m_pCur->iGetInt32ByIndex(m_iReferenceField);
        m_iDecimals = m_pCur->iGetInt32ByIndex(m_iDecimalsField);
    }
    N_ApKernel::C_TickStructInfo* pInfo =
        m_pTick->bIsUsable() && m_pTick->pGetKernel() ? m_pTick->pGetKernel()->pGetTickStructInfo() : nullptr;
    // The names must stand in the order of the T_ field numbers, because m_aiTick is indexed by
    // them. A field without an index stays at -1, and iTick then reads it as 0.
    static const char* const kNames[T_COUNT] = {"時間", "委買價", "委賣價", "成交價", "成交量"};
    for (int i = 0; i < T_COUNT; ++i) m_aiTick[i] = pInfo ? pInfo->iGetIndexByName(kNames[i]) : -1;
    vBackFill(false);
    m_dwPolled = N_Platform::dwGetTickCount();
    // Comes after the status fields are looked up, since the rows made here copy the reference and
    // decimals.
    bTakeRows();
    return m_pCommodity->bIsValid();
}

// Reads one field of one tick in a pass of its own. The count is checked again inside the pass
// because the store may have shrunk since the rows were taken. A missing store, field or tick
// reads as 0, which the time column shows as "00:00:00".
int32_t C_TickListRows::iTick(int i, int iField) {
    if (!m_pTick || iField < 0 || iField >= T_COUNT || m_aiTick[iField] < 0) return 0;
    N_ChartGUI::C_TickPass pass(m_pTick.get());
    if (i < 0 || i >= m_pTick->iGetCount()) return 0;
    return m_pTick->oGetRow(i).iGetInt32ByIndex(m_aiTick[iField]);
}

// The first count includes the forced requests, so 5 requests with 2 of them forced leave
// m_iBackFills at 5 and m_iForcedBackFills at 2.
void C_TickListRows::vBackFill(bool bForced) {
    vReqTickBackFillByName(m_tKey, bForced, false);
    ++m_iBackFills;
    if (bForced) ++m_iForcedBackFills;
}

// Brings the rows in line with the store's tick count and tells whether anything changed. Growth
// adds rows at the end; a fall, such as 100 ticks to 40, lowers m_iTaken, keeps the row objects
// for reuse and forces a back-fill.
bool C_TickListRows::bTakeRows() {
    if (!m_pTick || !m_pTick->bIsUsable()) return false;
    int n = 0;
    {
        // The pass covers only the count and is closed before a back-fill is requested or the
        // status record is held.
        N_ChartGUI::C_TickPass pass(m_pTick.get());
        n = m_pTick->iGetCount();
    }
    if (n < m_iTaken) {
        // Rows already made stay; the store is asked for its ticks again.
        m_iTaken = n;
        vBackFill(true);
        return true;
    }
    if (n == m_iTaken) return false;
    if (m_pCur) {
        // The new rows' reference and decimals as the record holds them now,
        // both in one hold; kept as they were while the record does not read.
        const int aiField[2] = {m_iReferenceField, m_iDecimalsField};
        int32_t aiNow[2] = {0, 0};
        N_ApKernel::C_RecordHold hold(m_pCur->pGetData());
        if (m_pCur->bIsReady()) {
            m_pCur->vGetInt32sByIndex(aiField, 2, aiNow);
            if (m_iReferenceField >= 0) m_iReference = aiNow[0];
            if (m_iDecimalsField >= 0) m_iDecimals = aiNow[1];
        }
    }
    const size_t uRows = static_cast<size_t>(n);
    size_t uMade = m_vRows.size();
    // The new places are null until the loop below fills them. Growing m_vRows moves only
    // pointers; the row objects stay in their blocks, so pointers already given out by pRow remain
    // valid.
    if (uMade < uRows) m_vRows.resize(uRows);
    while (uMade < uRows) {
        if (m_vRowBlocks.empty() || m_uBlockUsed == m_vRowBlocks.back()->m_uSize) {
            // At least what is missing; else as many as are made, so the blocks double.
            constexpr size_t kFirstBlock = 64;
            // Example: 10 ticks open a block of 64. At 100 ticks the remaining 54 places are used
            // first, then 36 rows are missing while 64 are made, so the next block again has 64
            // places and 36 of them are used.
            m_vRowBlocks.push_back(pNewRows(std::max(uRows - uMade, std::max(kFirstBlock, uMade))));
            m_uBlockUsed = 0;
        }
        I_RowBlock& b = *m_vRowBlocks.back();
        const size_t uTake = std::min(uRows - uMade, b.m_uSize - m_uBlockUsed);
        b.vPlaces(m_uBlockUsed, m_vRows.data() + uMade, m_vRows.data() + uMade + uTake);
        m_uBlockUsed += uTake;
        uMade += uTake;
    }
    C_TickListInfo* const* const ppEnd = m_vRows.data() + n;
    // Starts at m_iTaken and not at the newly made rows, so that rows left over from a shrink get
    // the current reference and decimals too. After 100 ticks fell to 40, growth to 120 fills rows
    // 40 to 119.
    for (C_TickListInfo* const* pp = m_vRows.data() + m_iTaken; pp != ppEnd; ++pp) {
        C_TickListInfo& r = **pp;
        r.m_pSource = this;
        r.m_iTick = static_cast<int>(pp - m_vRows.data());
        r.m_iReference = m_iReference;
        r.m_iDecimals = m_iDecimals;
    }
    m_iTaken = n;
    return true;
}

// The 2 reports changed rows; iRun compares the list's answer to key 0 with the same number.
int C_TickListRows::iPollChanged(int) {
    if (!bTickListPollDue(m_dwPolled, m_pTick.get())) return 0;
    return bTakeRows() ? 2 : 0;
}

// ---- the frame of the lists --------------------------------------------------------------

void vSetTickListMenuRunner(PFN_RunTickListMenu pfn) { g_pfnTickListMenu = pfn; }

// The second test covers a counter that wrapped between setting and checking: due at 0xFFFFFF00
// and now 0x00000010 counts as due although now is the smaller number.
bool C_TickListScreen::bTimerDue(uint32_t dwNow, uint32_t dwDue) {
    return dwNow >= dwDue || ((dwNow >> 28) == 0 && (dwDue >> 28) == 0xF);
}

C_TickListScreen::C_TickListScreen(C_SHUTTLE* pNavigator)
    : m_pNavigator(pNavigator), m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()),
      m_pLogo(std::make_unique<N_Frame::T_LogoBox>()) {
    // Both countdowns start when the screen is built; bBind makes its own first back-fill request,
    // so the next automatic one waits for the full interval.
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_dwBackFillDue = dwNow + kBackFillMs;
    m_dwCounterDue = dwNow + kCounterMs;
}

C_TickListScreen::~C_TickListScreen() {
    // Already empty for the derived screens here, whose destructors release the list themselves.
    m_pList.reset();
    m_pFrame.reset();
}

// Works out the list's area and builds the list. It reads m_byLower and m_iPanelFont, which the
// entry function must have set, and returns false with no list made when the source cannot be
// bound.
bool C_TickListScreen::bInit() {
    m_iLeft = 0;
    m_iTop = 0;
    m_iRight = iGetScreenWidth();
    m_iBottom = iGetScreenHeight();
    m_iFont = iGetFontSize() > 0 ? iGetFontSize() : 16;
    m_iHeaderHeight = m_iFont + 2;
    m_pFrame->m_iMode = iTickListFrameMode(m_byLower);
    m_pFrame->vLayout();
    // m_iFrameTop is known only after vLayout has run for the chosen mode; when it is not
    // positive, the list may use the whole screen height.
    const int iUsable = m_pFrame->m_iFrameTop > 0 ? m_pFrame->m_iFrameTop : m_iBottom;
    m_iListLeft = m_iLeft + m_iFrameWidth;
    // The header strip is the font size plus 2: with font 16 and, say, a border 2 wide, the list
    // starts at 0 + 2 + 18 = 20.
    m_iListTop = m_iTop + m_iFrameWidth + m_iHeaderHeight;
    m_iListRight = m_iRight - m_iFrameWidth;
    m_iListBottom = iUsable - 1 - m_iFrameWidth;
    if (!bBindSource()) return false;
    m_pList = std::make_unique<N_Frame::C_ListScreen>(m_iListLeft, m_iListTop, m_iListRight, m_iListBottom);
    m_pList->vSetFontSize(m_iPanelFont, m_iPanelFont);
    m_pList->m_bSplit = true;
    m_pList->m_bCursorOn = false;
    m_pList->m_pfnTextOut = &vThirdFontText;
    // The list keeps plain pointers to the title and rows that belong to the derived screen. They
    // must be set before bCreateViews and must outlive the list.
    m_pList->m_pTitle = &rTitle();
    m_pList->m_pData = &rData();
    m_pList->bCreateViews();
    return true;
}

std::string C_TickListScreen::sPageText() {
    char sz[24];
    // An empty list still counts as one page, and both numbers stop at 999 so the text keeps its
    // seven characters, for example "002/014".
    const int n = m_pList ? std::max(1, m_pList->iPageCount()) : 1;
    std::snprintf(sz, sizeof sz, "%03d/%03d", std::min(m_iPage, 999), std::min(n, 999));
    return sz;
}

void C_TickListScreen::vDrawPages() {
    // The counter's field is four and a half font sizes wide, 72 pixels at font 16. The index
    // screen's caption stops one pixel left of it, so a change here must be made in that
    // vDrawCaption too.
    const int x = m_iRight - m_iFont * 9 / 2;
    vSetFillStyle(1, 0);
    vDrawBar(x, 0, m_iRight - 1, m_iFont - 1);
    vTextOut(x, 0, sPageText(), 15);
}

// The box is at least seven half-width characters wide and grows to the left for longer codes.
// With a right edge of 800 and font 16, four characters give 743, the usual place, while eight
// give min(743, 733) = 733.
int iTickCodeBoxLeft(int iRight, int iFont, size_t nChars) {
    const int h = iFont / 2;
    // The text's last column stays left of the right border at iRight - 2.
    const int iFit = iRight - 3 - static_cast<int>(nChars) * h;
    return std::min(iRight - 7 * h - 1, iFit);
}

void C_TickListScreen::vDrawCodeBox() {
    const int s = m_iFont;
    std::string sCodeText = sCode();
    char sz[16] = {};
    std::snprintf(sz, sizeof sz, "%s", sCodeText.c_str());
    // The second conversion is tried only when the first reports failure. The length is taken
    // after both, since the box must fit the text as shown.
    if (!bToDisplayCode(sz, sizeof sz, 1)) bConvertLetterCode(sz, 1);
    const int x1 = iTickCodeBoxLeft(m_iRight, s, std::strlen(sz)), y1 = m_iBottom - s - 1, x2 = m_iRight - 2,
              y2 = m_iBottom - 2;
    vSetFillStyle(1, 0);
    vDrawBar(x1, y1, x2, y2);
    vDrawRectangleColor(x1, y1, x2, y2, 1);
    vTextOut(x1 + 1, y1, sz, 15);
    m_bBoxDue = false;
}

void C_TickListScreen::vDrawAll() {
    N_Frame::vClearToTVModeArea();
    m_pFrame->bUpdate(1);
    if (m_bBoxDue) vDrawCodeBox();
    if (m_pList) m_pList->vDraw();
    vSetColor(3);
    // Draws the border as nested rectangles, each one pixel further out, so it grows away from the
    // list and covers none of its cells.
    for (int i = 0; i < m_iFrameWidth; ++i)
        vDrawRectangle(m_iListLeft - 1 - i, m_iListTop - 1 - i, m_iListRight + i, m_iListBottom + i);
    N_Frame::vDrawLogoBox(*m_pLogo, 0, 0, iLogoFontKind());
    vDrawCaption();
    vDrawPages();
}

// Moves the list and m_iPage together; the page number is counted here, so a jump made past this
// method would leave the counter wrong. The arrow keys turn whole pages like PGUP and PGDN, and at
// the first or last page only the redraw remains.
void C_TickListScreen::vPaging(int32_t k) {
    if (!m_pList) return;
    const int n = std::max(1, m_pList->iPageCount());
    switch (k) {
    // END and HOME go to the list's last and first row, across pages (the
    // list screen's own END and HOME stay on the page shown).
    case KEY_END:
        // With no rows the jump goes to row 0 instead of -1.
        m_pList->vJumpToRow(std::max(0, m_pList->m_pData ? m_pList->m_pData->iRowCount() - 1 : 0));
        m_iPage = n;
        break;
    case KEY_HOME:
        m_pList->vJumpToRow(0);
        m_iPage = 1;
        break;
    case KEY_PGUP:
    case KEY_UP:
        if (m_iPage > 1) {
            m_pList->iOnKey(KEY_PGUP);
            --m_iPage;
        }
        break;
    case KEY_PGDN:
    case KEY_DOWN:
        if (m_iPage < n) {
            m_pList->iOnKey(KEY_PGDN);
            ++m_iPage;
        }
        break;
    default: return;
    }
    m_pList->vDraw();
    vDrawPages();
}

// Returns the key code of the menu line chosen, or 0 when the menu was left without a choice.
int32_t C_TickListScreen::iRunMenu(int32_t x, int32_t y) {
    const std::string sText = sMenu();
    std::string r;
    if (g_pfnTickListMenu) {
        r = g_pfnTickListMenu(sText, x, y);
    } else {
        N_PopMenu::T_PopMenuCall call(sText);
        if (call.bRun(2, 0, nullptr)) r = call.m_sReturn;
    }
    return r.empty() ? 0 : iTickListKey(r.c_str());
}

// Stores the new value while reporting it, so each change is reported once. A missing shuttle or
// an unreadable value counts as no change.
bool C_TickListScreen::bFuturesValueChanged() {
    int32_t v = 0;
    if (!m_pNavigator || !rFutureTickServices().bFuturesValue(v) || v == m_pNavigator->m_iNearFarHandle) return false;
    m_pNavigator->m_iNearFarHandle = v;
    return true;
}

// Answers 0 to stay and any other value to end iRun with that screen code.
int32_t C_TickListScreen::iOnKey(int32_t k, int32_t x, int32_t y) {
    if (k == 0) return 0;
    if (k == KEY_CLOSING) return SCREEN_START;
    if (k == KEY_REDRAW) return iOwnCode();
    if (k == 'L' || k == 'l') {
        // The new strips are not laid out in place: the screen ends with its own code, and iRun
        // writes the setting on the way out for the next start to load.
        m_byLower = byNextTickListLower(m_byLower);
        m_bLowerChanged = true;
        return iOwnCode();
    }
    if (k == KEY_F1) {
        const int32_t c = iRunMenu(-1, -1);
        // The choice is posted to the input queue and arrives as a later key, whereas the right
        // button's menu runs its choice at once through iOnKey.
        if (c > 0) bPostKey(c, 0);
        return 0;
    }
    if (k == MOUSE_LBUTTON_DBLCLK) {
        // A positive hit is itself the code of the screen to open. The menu mark is tested before
        // the plain 0 case, which would otherwise open the news.
        const int h = m_pFrame->iHitTest(x, y);
        if (h > 0) return h;
        if (N_Frame::iFindHotArea(m_pLogo->mAreas, x, y) == 0) return iOnKey(KEY_F1, x, y);
        if (h == 0) return iOnKey(iTickListKey("C_N"), x, y);
        return 0;
    }
    if (k == MOUSE_RBUTTON_DOWN) {
        for (;;) {
            const std::string sText = sMenu();
            std::string r;
            if (g_pfnTickListMenu) {
                r = g_pfnTickListMenu(sText, x, y);
            } else {
                N_PopMenu::T_PopMenuCall call(sText);
                if (call.bRun(1, 0, nullptr)) r = call.m_sReturn;
            }
            // This choice is no key but a request to show the menu again at the same place, hence
            // the loop.
            if (r == "重新顯示選單") continue;
            const int32_t c = r.empty() ? 0 : iTickListKey(r.c_str());
            return c > 0 ? iOnKey(c, x, y) : 0;
        }
    }
    if (k == (KEY_CTRL | 'B')) {
        vBackFill(true);
        // A forced request also restarts the countdown, so an automatic one does not follow right
        // behind it.
        m_dwBackFillDue = N_Platform::dwGetTickCount() + kBackFillMs;
        return 0;
    }
    const int32_t r = iKindKey(k);
    // iKindKey gives -1 for keys it leaves to the code below; 0 or more is a final answer. Asking
    // it first lets a screen take over even the paging keys.
    if (r >= 0) return r;
    switch (k) {
    case KEY_PGUP:
    case KEY_PGDN:
    case KEY_UP:
    case KEY_DOWN:
    case KEY_HOME:
    case KEY_END: vPaging(k); return 0;
    default: break;
    }
    if (m_pList && m_pList->iOnKey(k) != 0) {
        int iRow = 0;
        // When the list handled the key itself, the page is derived from its cursor: row 45 with
        // 20 rows a page gives 45 / 20 + 1 = 3.
        if (m_pList->bGetCursorRow(iRow) && m_pList->iRowsPerPage() > 0) m_iPage = iRow / m_pList->iRowsPerPage() + 1;
        vDrawPages();
    }
    return 0;
}

// Each turn updates the frame, runs the screen's own step, handles one key, polls for new rows and
// checks the two timers, then sleeps 10 ms. Any non-zero result ends it and becomes the next
// screen.
int32_t C_TickListScreen::iRun() {
    vDrawAll();
    int32_t r = 0;
    int32_t iMouseX = -1, iMouseY = -1;
    while (r == 0) {
        m_pFrame->bUpdate(0);
        r = iStep();
        if (r != 0) break;
        // The first turn acts as if END had been pressed, so the list opens on its newest rows.
        int32_t k = m_bFirstPass ? KEY_END : iNextTickScreenKey(iMouseX, iMouseY);
        m_bFirstPass = false;
        r = iOnKey(k, iMouseX, iMouseY);
        if (r != 0) break;
        // The list polls its rows; a list on its last page follows new ones.
        if (m_pList && m_pList->m_pData) {
            // Must be worked out before the poll: a reader on page 3 of 3 would no longer seem to
            // be on the last page once new rows make it 4, and the list would stop following. On
            // an earlier page only the counter is redrawn.
            const bool bLast = m_iPage >= std::max(1, m_pList->iPageCount());
            if (m_pList->iOnKey(0) == 2) {
                if (bLast) vPaging(KEY_END);
                else vDrawPages();
            }
        }
        if (m_bBoxDue) vDrawCodeBox();
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        if (bTimerDue(dwNow, m_dwCounterDue)) {
            m_dwCounterDue = dwNow + kCounterMs;
            // A changed futures value ends the screen with its own code, so it is opened again
            // instead of being updated in place.
            if (bFuturesValueChanged()) r = iOwnCode();
        }
        if (bTimerDue(dwNow, m_dwBackFillDue)) {
            vBackFill(false);
            m_dwBackFillDue = dwNow + kBackFillMs;
        }
        if (r == 0) N_Platform::vSleep(10);
    }
    // Reached from each way out of the loop, so a strip change is saved once, whichever key or
    // notice ended the screen.
    if (m_bLowerChanged) vSaveLower();
    return r;
}

// ---- screen 478 ------------------------------------------------------------------------------

C_SpreadTickListScreen::C_SpreadTickListScreen(C_SHUTTLE* pNavigator)
    : C_TickListScreen(pNavigator), m_tTitle(iGetScreenWidth()), m_pApp(std::make_unique<N_GUI::C_Application>()),
      m_pMarquee(std::make_unique<N_GUI::N_Controls::C_Marquee>()) {
    m_pApp->vAddControl(m_pMarquee.get());
}

C_SpreadTickListScreen::~C_SpreadTickListScreen() {
    // The list points to m_tTitle and m_tData, members of this class that are gone before the base
    // destructor runs, so it has to be released here.
    m_pList.reset();
    // Taken off the application while the marquee still exists.
    if (m_pApp && m_pMarquee) m_pApp->vRemoveControl(m_pMarquee.get());
}

void C_SpreadTickListScreen::vLoadLower() {
    C_DataSet ds;
    std::string s;
    if (C_ScreenSetting::bLoadSetting(ds))
        if (C_DataSetTable* t = ds.pFindTable("共用設定"))
            for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
                if (r.tGetCell("名稱").sGetString() == "Lower_Status") s = r.tGetCell("Data").sGetString();
    m_byLower = bySpreadListLowerOf(s);
}

void C_SpreadTickListScreen::vSaveLower() {
    if (N_Frame::bLayoutReloadPending()) return;
    // The word is stored rather than the byte, so 12 and 4 both become LOWER_NEWS.
    const char* pszWord = pszSpreadListLowerWord(m_byLower);
    C_DataSet ds;
    // The settings are read first so that the strip status is changed within them and the other
    // entries are written back.
    C_ScreenSetting::bLoadSetting(ds);
    vSetSharedLowerStatus(ds, pszWord, "共用設定", true);
    if (!C_ScreenSetting::bSaveSetting(ds)) iBugOut(0, "[iSpreadTickList] SETTING.DAT 存檔失敗");
}

bool C_SpreadTickListScreen::bBindSource() {
    m_tTitle.iLoadUsingItem();
    if (!m_pNavigator) return false;
    return m_tData.bBind(m_pNavigator->m_CurStock.tKey);
}

std::string C_SpreadTickListScreen::sCode() { return m_tData.m_pCommodity ? m_tData.m_pCommodity->sGetCode() : std::string(); }

void C_SpreadTickListScreen::vDrawCaption() {
    const int f = m_iPanelFont;
    const int x = m_iLeft + 4 * f;
    vSetFillStyle(1, 0);
    vDrawBar(x, 1, 10 * f - 1, f);
    // The length is in bytes, not characters. A name of 9 bytes or more scrolls in a field five
    // font sizes wide; a shorter one is drawn once and stands still.
    m_bMarquee = m_tData.m_sName.size() >= 9;
    if (m_bMarquee) {
        m_pMarquee->vSetRect(x, 1, 5 * f, f);
        m_pMarquee->vSetColors(14, 0, 0, 0);
        m_pMarquee->vSetFontSize(f);
        m_pMarquee->vSetText(m_tData.m_sName);
        m_pMarquee->vDraw();
    } else {
        vTextOutSize(x, 1, m_tData.m_sName, 14, f);
    }
    vTextOutSize(10 * f, 1, " 分時明細", 14, f);
}

int32_t C_SpreadTickListScreen::iStep() {
    // The marquee moves only through these timer calls, once per turn of iRun; a standing name
    // needs none.
    if (m_bMarquee && m_pApp) m_pApp->vRunTimers();
    return 0;
}

std::string C_SpreadTickListScreen::sMenu() const {
    static const N_Frame::T_HelpMenuRow kRows[] = {
        {"ESC", "ESC", "返回"},
        {"C_B", "C_B", "即時資料補送"},
        N_Frame::oHelpRows(kTickListPagingRows),
    };
    return N_Frame::sHelpMenuText(kRows, false);
}

int32_t C_SpreadTickListScreen::iKindKey(int32_t k) {
    // Leaves back to the chart; the other keys get -1 and keep the handling they have in the
    // shared iOnKey.
    if (k == KEY_ESC || k == KEY_SPACE) return SCREEN_SPREAD_TICK_CHART;
    return -1;
}

void C_SpreadTickListScreen::vBackFill(bool bForced) { m_tData.vBackFill(bForced); }

// ---- the entry ---------------------------------------------------------------------------------

int32_t iSpreadTickListScreen(C_SHUTTLE* pNavigator) {
    const int s = iGetFontSize();
    // Maps the screen font to one of four list fonts: up to 20 gives 16, 21 to 24 gives 20, 25 to
    // 32 gives 24, and larger ones 32. The index screen writes the ranges differently but with the
    // same result.
    const int f = s > 32 ? 32 : s >= 25 ? 24 : s <= 20 ? 16 : 20;
    bSetThirdFontSize(f);
    auto p = std::make_unique<C_SpreadTickListScreen>(pNavigator);
    p->m_iPanelFont = f;
    // The setting must be loaded before bInit, which lays out the frame from it. If bInit fails,
    // no loop runs and the international finance board opens instead.
    p->vLoadLower();
    if (!p->bInit()) return SCREEN_INTL_FINANCE_BOARD;
    const int32_t r = p->iRun();
    iBugOut(0, "[價差分時明細] %s 筆數[%d] 回補[%d] 強迫回補[%d] 下一畫面[%d]",
            T_StockInfoKeys::sKeyText(p->m_tData.m_tKey).c_str(), p->m_tData.m_iTaken, p->m_tData.m_iBackFills,
            p->m_tData.m_iForcedBackFills, r);
    return r;
}

void vRegisterSpreadTickListScreen() {
    vRegisterEntry("iSpreadTickList", [](T_EntryCall&) {
        // The shuttle is fetched when the entry is called, not when it is registered.
        return iRunGuardedScreen("iSpreadTickList", [] {
            return iSpreadTickListScreen(&rReadyScreenShuttle());
        });
    });
}

// ---- screen 472 ------------------------------------------------------------------------------

C_IndexTickListScreen::C_IndexTickListScreen(C_SHUTTLE* pNavigator)
    : C_TickListScreen(pNavigator), m_tTitle(iGetScreenWidth()), m_pRecord(std::make_unique<C_ReadWrite_SCREEN>()),
      m_pReload(std::make_unique<N_System::N_Channel::C_Channel>()) {}

C_IndexTickListScreen::~C_IndexTickListScreen() {
    // Released before the members it points to, as in the spread screen; the reload channel is
    // closed after it.
    m_pList.reset();
    m_pReload->vClose();
}

// False when the record cannot be read or packed; the entry function then does not open the
// screen. Otherwise the strip flag is taken from it.
bool C_IndexTickListScreen::bReadRecord() {
    T_PackedScreen p{};
    if (!m_pRecord->bReadSetting() || !m_pRecord->bToPacked(&p)) return false;
    m_byLower = p.lower_flag;
    return true;
}

void C_IndexTickListScreen::vSaveLower() {
    if (N_Frame::bLayoutReloadPending()) return;
    T_PackedScreen p{};
    // Packs the record held since bReadRecord, replaces the strip flag alone and unpacks it again,
    // so its other fields are saved as they were.
    if (!m_pRecord->bToPacked(&p)) return;
    p.lower_flag = m_byLower;
    m_pRecord->vFromPacked(p);
    if (!m_pRecord->bSaveSetting()) iBugOut(0, "[iIndexTickList] NQUOSCRN.SET 存檔失敗");
}

int32_t C_IndexTickListScreen::iOnReloadNotice(const std::string& s) {
    return iTickListReloadNotice(s, "國際金融分時明細");
}

bool C_IndexTickListScreen::bBindSource() {
    m_tTitle.iLoadUsingItem();
    if (!m_pNavigator) return false;
    T_StockInfoKeys k;
    // The key is copied before the list type changes, so whatever iSetListType does to the
    // shuttle's current stock, the same commodity is selected again and bound.
    std::memcpy(k.abyKey, m_pNavigator->m_CurStock.tKey.abyKey, 4);
    m_pNavigator->iSetListType(16);
    T_CommodityLocator loc;
    loc.vSetKey(k);
    m_pNavigator->iSetCurStockKey(loc);
    return m_tData.bBind(k);
}

std::string C_IndexTickListScreen::sCode() { return m_tData.m_pCommodity ? m_tData.m_pCommodity->sGetCode() : std::string(); }

void C_IndexTickListScreen::vDrawCaption() {
    const int f = m_iPanelFont;
    const std::string sName = m_tData.m_pCommodity ? m_tData.m_pCommodity->sGetName() : std::string();
    char sz[96];
    std::snprintf(sz, sizeof sz, "%s 分時明細", sName.c_str());
    vSetFillStyle(1, 0);
    vDrawBar(4 * f, 1, m_iRight - m_iFont * 9 / 2 - 1, f);
    vTextOutSize(4 * f, 1, sz, 14, f);
}

std::string C_IndexTickListScreen::sMenu() const {
    static const N_Frame::T_HelpMenuRow kRows[] = {
        {"ESC", "ESC", "返回"},
        {"F3", "F3", "自選股票報價"},
        {"F4", "F4", "上市股票報價"},
        {"F8", "F8", "技術分析"},
        N_Frame::oHelpSeparator("\t", N_Frame::E_HelpMenuRow::SeparatorPair),
        {"C_B", "C_B", "即時資料補送"},
        {"C_N", "C_N", "即時新聞總覽"},
        {"S_F1", "S_F1", "交易所公告"},
        {"S_F2", "S_F2", "交易所緊急公告"},
        N_Frame::oHelpSeparator("\t", N_Frame::E_HelpMenuRow::SeparatorPair),
        N_Frame::oHelpRows(kTickListPagingRows),
    };
    return N_Frame::sHelpMenuText(kRows, false);
}

void C_TickListScreen::vSetActiveQuoteType(uint8_t byType) {
    C_ReadWrite_SCREEN rw;
    // Reads the record before changing it, so that only the quote type differs when it is saved.
    rw.bReadSetting();
    rw.bSetQuoType(byType);
    rw.bSaveSetting();
}

void C_TickListScreen::vShowBoard(int32_t k) {
    const T_Board* p = k == (KEY_SHIFT | KEY_F1) ? pExchangeBoard() : pEmergencyBoard();
    C_InfoPopup popup;
    // Without a board the popup gets an empty text of length 1; otherwise the board's records are
    // passed as one block of kBoardRecords times kBoardRecordSize bytes.
    popup.iShow(p ? reinterpret_cast<const char*>(p->ab) : "", 0, p ? kBoardRecords * kBoardRecordSize : 1, 0);
    popup.vClose();
}

int32_t C_TickListScreen::iReloadStep(N_System::N_Channel::C_Channel& rReload, bool& bOpen, const char* pszWho) {
    // Tried again on each call until the listener opens; bOpen belongs to the caller and keeps the
    // state between calls.
    if (!bOpen) bOpen = rReload.iOpenListener("需要重新Reload的Kernel") >= 0;
    while (bOpen && rReload.bHasMessage()) {
        const std::string s = sChannelFrontText(rReload);
        // Removed before it is judged, so a notice that ends the screen is not met again; messages
        // behind it stay in the channel.
        rReload.vPopFront();
        if (const int32_t r = iTickListReloadNotice(s, pszWho)) return r;
    }
    return 0;
}

int32_t C_IndexTickListScreen::iKindKey(int32_t k) {
    switch (k) {
    case KEY_TAB: {
        // TAB also turns on the strip switch, which iIndexFinanceTickListScreen checks on entry;
        // ENTER opens the same screen and leaves the switch alone.
        T_StripTickSetting f;
        if (f.bOpen()) {
            f.vSetStripSwitch(true);
            f.vClose();
        }
        return SCREEN_STRIP_TICKS;
    }
    case KEY_ENTER: return SCREEN_STRIP_TICKS;
    case KEY_ESC:
    case KEY_SPACE: return SCREEN_INTL_FINANCE_TICK_BOARD;
    case KEY_F3: return iSelfSelectQuoteScreen();
    case KEY_F4: vSetActiveQuoteType(1); return SCREEN_QUOTE_MAIN;
    case KEY_ALT | KEY_F7: vSetActiveQuoteType(16); return SCREEN_INTERNATIONAL_INDICES;
    case KEY_F8:
    case KEY_F9: {
        vSetActiveQuoteType(16);
        if (m_pNavigator) {
            m_pNavigator->iSetListType(16);
            T_CommodityLocator loc;
            // The charts open on the shuttle's m_tSecondKey, so it is made the current stock
            // before leaving; without a shuttle only the quote type is set.
            loc.vSetKey(m_pNavigator->m_tSecondKey);
            m_pNavigator->iSetCurStockKey(loc);
        }
        return k == KEY_F8 ? SCREEN_DAY_CHART : SCREEN_MINUTE_CHART;
    }
    case KEY_SHIFT | KEY_F1:
    // This and the three cases below answer with a screen code instead of 0, so iRun ends after
    // the action rather than going on over the old drawing.
    case KEY_SHIFT | KEY_F2: vShowBoard(k); return SCREEN_INDEX_TICK_LIST;
    case KEY_SHIFT | KEY_F11: N_Frame::vOpenWebPage("基本分析", ""); return SCREEN_INDEX_TICK_LIST;
    case KEY_CTRL | 'I': N_Frame::bRunServiceKey(k); return SCREEN_INDEX_TICK_LIST;
    case KEY_CTRL | 'N': N_Frame::bRunServiceKey(k); return SCREEN_INDEX_TICK_LIST;
    default: return -1;
    }
}

void C_IndexTickListScreen::vBackFill(bool bForced) { m_tData.vBackFill(bForced); }

int32_t C_IndexTickListScreen::iStep() {
    // The notice comes first, so a reload ends the screen before any rows are traced.
    if (const int32_t r = iReloadStep(*m_pReload, m_bReloadOpen, "國際金融分時明細")) return r;
    if (!m_bRowsTraced && m_tData.m_iTaken > 0) {
        // Once, so a scripted run can wait for the rows.
        m_bRowsTraced = true;
        // Summed in 64 bits, since the volumes of many ticks together can exceed int32_t.
        long long llVolume = 0;
        for (int i = 0; i < m_tData.m_iTaken; ++i) llVolume += m_tData.iTick(i, C_TickListRows::T_VOLUME);
        iBugOut(0, "[指數分時明細] %s 列數[%d] 量[%lld]", T_StockInfoKeys::sKeyText(m_tData.m_tKey).c_str(),
                m_tData.m_iTaken, llVolume);
    }
    return 0;
}

int32_t iIndexFinanceTickListScreen(C_SHUTTLE* pNavigator) {
    {
        T_StripTickSetting f;
        // Checked before any screen is built: with the switch on, the strip screen opens in place
        // of this list. A setting that does not open counts as off.
        const bool bStrip = f.bOpen() && f.m_iStripSwitch != 0;
        f.vClose();
        if (bStrip) return SCREEN_STRIP_TICKS;
    }
    const int s = iGetFontSize();
    const int f = s < 21 ? 16 : s < 25 ? 20 : s < 33 ? 24 : 32;
    bSetThirdFontSize(f);
    auto p = std::make_unique<C_IndexTickListScreen>(pNavigator);
    p->m_iPanelFont = f;
    // The order matters, because bInit lays out the frame from the strip flag that bReadRecord
    // loads. Either failure leads to the international finance board.
    if (!p->bReadRecord() || !p->bInit()) return SCREEN_INTL_FINANCE_BOARD;
    const int32_t r = p->iRun();
    iBugOut(0, "[指數分時明細] %s 筆數[%d] 回補[%d] 下一畫面[%d]", T_StockInfoKeys::sKeyText(p->m_tData.m_tKey).c_str(),
            p->m_tData.m_iTaken, p->m_tData.m_iBackFills, r);
    return r;
}

void vRegisterIndexTickListScreen() {
    vRegisterEntry("iIndexTickList", [](T_EntryCall&) {
        return iRunGuardedScreen("iIndexTickList", [] {
            return iIndexFinanceTickListScreen(&rReadyScreenShuttle());
        });
    });
}
