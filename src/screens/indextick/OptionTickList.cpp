/*
 * Runs the time-and-sales list of one option: bid, ask, price and volume per tick, coloured
 * against the reference price. The entry loads the setup first, because the screen number and the
 * two-day flag it yields decide how bBindSource binds. bBindSource completes the navigator's
 * option key and hands it to the data object, which opens the tick store, registers for events,
 * asks for a back-fill and copies the records. Each later poll that is due replaces the whole
 * record vector, while the row objects stay and look their tick up by index. The setup is written
 * back when the screen object is destroyed.
 */
#include "screens/indextick/OptionTickList.h"

#include "decode/MarketStats.h"
#include "decode/SecondsCount.h"
#include "display/DrawApi.h"
#include "display/InfoPopup.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/IniFile.h"
#include "foundation/ScreenSetting.h"
#include "frame/Block.h"
#include "frame/LayoutScenario.h"
#include "frame/ScreenFrame.h"
#include "frame/ServiceKeys.h"
#include "gui/Application.h"
#include "gui/Clock.h"
#include "kernel/Commodity.h"
#include "kernel/CurValueReader.h"
#include "kernel/Kernel.h"
#include "kernel/Tick.h"
#include "kernel/TickData.h"
#include "lists/Shuttle.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "screens/derivatives/OptionQuoteTable.h"
#include "screens/derivatives/ComboKeyFile.h"
#include "screens/derivatives/OptionTickChart.h"
#include "screens/quote/ReadWriteScreen.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/IniRef.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Blocks until a key is pressed. The format must hold exactly one %s, and a text over 399 bytes is
// cut by snprintf.
void vErrorBox(const char* pszFormat, const char* pszArg) {
    char sz[400];
    std::snprintf(sz, sizeof sz, pszFormat, pszArg);
    vShowErrorMessage(0, sz, 0);
    iWaitKey();
}

// A key of the section; an empty value counts as missing.
bool bValue(C_IniFile* f, const char* pszKey, std::string& s) {
    const char* p = f ? f->pGetValue(pszKey, kOptionTickListSection) : nullptr;
    if (!p || !*p) return false;
    s = p;
    return true;
}

bool bHasSection(const C_IniFile& f, const char* pszSection) {
    for (const T_IniSection& t : f.vSections())
        if (t.bNamed && iIniCompareNoCase(t.sName, pszSection) == 0) return true;
    return false;
}

// The colour sits in the second byte, the form iColumnValue answers: 12 above the reference, 11
// below, 15 when equal. With reference 100, a price of 105 gives 12 << 8 = 3072.
int32_t iReferenceColour(int32_t v, int32_t iReference) {
    return (v > iReference ? 12 : v < iReference ? 11 : 15) << 8;
}

}  // namespace

// Any unknown or misspelt word falls to 15, the same value vLoadSetup starts from, so a damaged
// entry shows everything.
uint8_t byOptionListLowerOf(const std::string& s) {
    if (s == "LOWER_NEWS") return 4;
    if (s == "LOWER_LOWER") return 2;
    if (s == "LOWER_NONE") return 0;
    return 15;
}

// The reverse of byOptionListLowerOf for the values 0, 2, 4 and 15. Only the low four bits are
// tested for "all", so 0x1F also gives LOWER_ALL; a mixture such as 6 has no word of its own and
// is stored as LOWER_ALL too.
const char* pszOptionListLowerWord(uint8_t by) {
    if ((by & 0x0F) == 0x0F) return "LOWER_ALL";
    if (by == 4) return "LOWER_NEWS";
    if (by == 2) return "LOWER_LOWER";
    if (by == 0) return "LOWER_NONE";
    return "LOWER_ALL";
}

// Padded to five places before the last d digits are turned into decimal glyphs, so the caption
// can place the strike in a fixed field.
std::string sOptionListStrike(uint32_t dwStrike, int d) {
    char sz[24];
    std::snprintf(sz, sizeof sz, "%5ld", static_cast<long>(dwStrike));
    std::string s(sz);
    vTickListDecimalGlyphs(s, d);
    return s;
}

// The first number is the start in half font widths from the left edge, and each piece begins
// where the one before ends: 27 + 5 for the two wide characters and the bracket = 32, then CALL
// ends at 36 and PUT at 35. Any letter other than 'C' is drawn as a put.
std::vector<T_OptionListMark> vOptionListMarks(char c) {
    if (c == 'C') return {{27, "買權(", 10}, {32, "CALL", 12}, {36, ")", 10}};
    return {{27, "賣權(", 10}, {32, "PUT", 11}, {35, ")", 10}};
}

// ---- title -------------------------------------------------------------------------------

C_OptionTickListTitle::C_OptionTickListTitle()
    : C_TickListTitle("OptionTickList", {tTickListTitleItem(" 時間 ", 8, 0, 0), tTickListTitleItem("  買進", 6, 0, 1),
                                         tTickListTitleItem("  賣出", 6, 0, 2), tTickListTitleItem("  成交", 6, 1, 3),
                                         tTickListTitleItem("   量", 4, 2, 4)}) {}

// ---- rows --------------------------------------------------------------------------------

void C_OptionTickListInfo::vRefresh() {
    // Rows keep their own copy of decimals and reference. It is taken again when marked due or
    // when it differs from the source, so a changed reference recolours old rows without
    // rebuilding them.
    if (!m_pSource) return;
    if (m_bDecimalsDue || m_iDecimals != m_pSource->m_iDecimals) m_iDecimals = m_pSource->m_iDecimals;
    if (m_bReferenceDue || m_iReference != m_pSource->m_iReference) m_iReference = m_pSource->m_iReference;
    m_bDecimalsDue = m_bReferenceDue = false;
}

// Only columns 1 to 3 (bid, ask, price) carry decimals; time and volume answer 0.
int C_OptionTickListInfo::iColumnDecimals(int iId) {
    vRefresh();
    return iId >= 1 && iId <= 3 ? m_iDecimals : 0;
}

// Answers the colour in the second byte, or -1 when there is nothing to draw. Time, bid and ask
// are delivered as text in s; price and volume as a number in l, for the caller to format. The
// index is checked on every call because the record vector can shrink under a row that still
// exists.
int C_OptionTickListInfo::iColumnValue(int iId, std::string& s, int32_t& l) {
    if (!m_pSource || m_iTick < 0 || m_iTick >= static_cast<int>(m_pSource->m_vTicks.size())) return -1;
    vRefresh();
    const T_OptionTickRecord& t = m_pSource->m_vTicks[static_cast<size_t>(m_iTick)];
    switch (iId) {
    case 0: {
        s = sTaipeiTickTime(t.iTime);
        return 14 << 8;
    }
    case 1:
    case 2: {
        const int32_t v = iId == 1 ? t.iBid : t.iAsk;
        // A market order has no price to compare, so it shows M in the colour of its side: 12 for
        // bid, 11 for ask. This test must come before the number is formatted.
        if (v == kOptionMarketPrice) {
            s = "   M  ";
            return (iId == 1 ? 12 : 11) << 8;
        }
        if (v == 0) {
            s = "-";
            return 15 << 8;
        }
        // Cut to the six characters of the title's column.
        s = N_Frame::sQuoNumberText(v, m_iDecimals, 0, 6).substr(0, 6);
        return iReferenceColour(v, m_iReference);
    }
    case 3: l = t.iPrice; return iReferenceColour(t.iPrice, m_iReference);
    case 4: {
        l = t.iVolume;
        const bool bBidMarket = t.iBid == kOptionMarketPrice, bAskMarket = t.iAsk == kOptionMarketPrice;
        // With two real quotes, a trade at the bid price is coloured 11 and any other 12. For bid
        // 50, ask 52, a trade at 50 gives 11 and one at 52 gives 12.
        if (!bBidMarket && !bAskMarket) return (t.iPrice == t.iBid ? 11 : 12) << 8;
        // With a market order on one side the price comparison means nothing, so that side
        // decides: a market bid gives 12, also when both sides are market, and a market ask alone
        // gives 11.
        return (bBidMarket ? 12 : 11) << 8;
    }
    default: return -1;
    }
}

C_OptionTickListData::C_OptionTickListData() = default;

// Takes back the two registrations made in bBind. m_bRegistered is set only there, so an object
// that never got that far removes nothing.
C_OptionTickListData::~C_OptionTickListData() {
    I_OptionTableLinks& l = rOptionTableLinks();
    if (m_bRegistered && m_pNavigator && l.bHasEventBuffer() && !l.bLanEdition()) {
        const T_StockInfoKeys& u = m_pNavigator->m_CurStock.tKey;
        l.vRegisterSlotKey(u.bIsDynamic() ? 4 : u.wKind(), u.wCode(), false);
        l.vRegisterFilterKey(m_aUnderlying, false);
    }
}

// Bounded by m_iRows and not just by the vector, since m_vRows keeps spare rows after the tick
// count has dropped.
N_Frame::I_Stock_Info* C_OptionTickListData::pRow(int i) {
    return i >= 0 && i < m_iRows && i < static_cast<int>(m_vRows.size()) ? m_vRows[static_cast<size_t>(i)].get() : nullptr;
}

// Builds the nine-byte series key from two parts: bytes 0 to 3 name the underlying, bytes 4 to 8
// come from the navigator's second key. The underlying is that of the second key unless the
// current stock is a valid futures month, whose first four bytes then take its place. Answers
// false when byte 0 or byte 3 is still zero, though out is filled either way.
bool C_OptionTickListData::bSeriesKey(C_SHUTTLE& nav, T_StockInfoKeys& out) {
    const T_StockInfoKeys& panel = nav.m_tSecondKey;
    T_StockInfoKeys under;
    std::memcpy(under.abyKey, panel.abyKey, 4);
    C_Commodity cur(nav.m_CurStock.tKey);
    if (cur.bIsValid() && cur.bIsFutureMonthCode()) {
        T_StockInfoKeys k = *cur.pGetKey();
        // A first byte of 255 or 254 marks a near/far month key, which must be mapped to a real
        // contract before its bytes can serve as the underlying.
        if (k.abyKey[0] == 255 || k.abyKey[0] == 254) {
            T_StockInfoKeys t;
            I_KernelRecordLink* p = pKernelRecordLink();
            if (p && p->bMapNearFarKey(RT_FUTURES, k, t)) {
                k = t;
            } else {
                // A pseudo key that stands for no contract: the panel key's
                // underlying stays (the list of that series, or none).
                iBugOut(0, "[選擇權分時明細]近遠月[%s]沒有對應契約", T_StockInfoKeys::sKeyText(k).c_str());
                k = under;
            }
        }
        std::memcpy(under.abyKey, k.abyKey, 4);
    }
    out = T_StockInfoKeys();
    std::memcpy(out.abyKey, under.abyKey, 4);
    std::memcpy(out.abyKey + 4, panel.abyKey + 4, 5);
    return out.abyKey[0] != 0 && out.abyKey[3] != 0;
}

// A missing underlying is only logged, and an option that cannot be built still answers true, so
// bBindSource succeeds with an empty list. In that case the reader is not bound, nothing is
// registered and no back-fill is asked for.
bool C_OptionTickListData::bBind(C_SHUTTLE& nav, bool bTwoDay) {
    m_pNavigator = &nav;
    if (!bSeriesKey(nav, m_tSeries))
        iBugOut(0, "[選擇權分時明細]選擇權[%s]沒有標的", T_StockInfoKeys::sKeyText(m_tSeries).c_str());
    std::memcpy(m_aUnderlying.data(), m_tSeries.abyKey, 4);
    m_pOption = std::make_unique<C_Commodity>(m_tSeries);
    m_pTick = std::make_unique<N_ApKernel::C_Tick>();
    m_pReader = std::make_unique<C_CurValueReader>();
    const char* pszDay = bTwoDay ? "雙日TICK" : "同日TICK";
    // The tick object is filled first; only then is there data on which the range can be set.
    m_pOption->oGetTick(*m_pTick, nullptr);
    if (N_ApKernel::T_TickData* p = m_pTick->pGetData()) {
        // The day's range named and opened once: the store keeps the live
        // ticks only of opened series.
        p->vSetRange(pszDay);
        m_pTick->vLock();
        m_pTick->vUnlock();
    }
    if (!m_pOption->bIsValid()) {
        iBugOut(0, "[選擇權分時明細]選擇權[%s]無法建立", T_StockInfoKeys::sKeyText(m_tSeries).c_str());
        return true;
    }
    m_pReader->bBind(&m_tSeries, pKernelRecordLink());
    vReadValues();
    I_OptionTableLinks& l = rOptionTableLinks();
    // The slot key is the navigator's current stock, with kind 4 for a dynamic one; the filter key
    // is the four underlying bytes. The destructor uses the same condition to undo both.
    if (l.bHasEventBuffer() && !l.bLanEdition()) {
        const T_StockInfoKeys& u = nav.m_CurStock.tKey;
        l.vRegisterSlotKey(u.bIsDynamic() ? 4 : u.wKind(), u.wCode(), true);
        l.vRegisterFilterKey(m_aUnderlying, true);
        m_bRegistered = true;
    }
    // The back-fill is requested before the first copy, so ticks that arrive later are picked up
    // by the polls.
    vBackFill(false);
    m_dwPolled = N_Platform::dwGetTickCount();
    bCopyTicks();
    return true;
}

void C_OptionTickListData::vReadValues() {
    if (!m_pReader) return;
    const int32_t d = lGetPriceDecimals(*m_pReader), r = m_pReader->lGetValue(7);
    m_iStrikeDecimals = lGetStrikeDecimals(*m_pReader);
    // The version lets iPollChanged notice a new reference or decimals even when no tick was
    // added. It must be compared before the members are overwritten below.
    if (d != m_iDecimals || r != m_iReference) ++m_iValueVersion;
    m_iDecimals = d;
    m_iReference = r;
}

// Forced requests count in both counters, so m_iBackFills is the total that the entry logs at the
// end.
void C_OptionTickListData::vBackFill(bool bForced) {
    if (!m_pTick || !m_pTick->bIsUsable()) return;
    m_pTick->vForEachTickData(bForced ? "強迫回補" : "正常回補");
    ++m_iBackFills;
    if (bForced) ++m_iForcedBackFills;
}

bool C_OptionTickListData::bCopyTicks() {
    if (!m_pTick || !m_pTick->bIsUsable()) return false;
    return bTakeRecords(vCollectOptionTicks(*m_pTick));
}

// Takes over a fresh set of records and answers whether their number changed. Row objects are only
// ever added: going from 120 ticks to 80 leaves 120 rows, of which pRow hands out the first 80, so
// a row pointer held elsewhere stays valid.
bool C_OptionTickListData::bTakeRecords(std::vector<T_OptionTickRecord> v) {
    const int n = static_cast<int>(v.size());
    const int iWas = m_iCopied;
    m_vTicks = std::move(v);
    vReadValues();
    for (int i = static_cast<int>(m_vRows.size()); i < n; ++i) {
        auto p = std::make_unique<C_OptionTickListInfo>();
        p->m_pSource = this;
        p->m_iTick = i;
        m_vRows.push_back(std::move(p));
    }
    if (m_iRows == 0 && n > 0)
        iBugOut(0, "[選擇權分時明細]列數[%d] %s", n, T_StockInfoKeys::sKeyText(m_tSeries).c_str());
    m_iCopied = n;
    m_iRows = n;
    // Fewer ticks than last time means the store was emptied or restarted, so the missing part is
    // requested again.
    if (n < iWas) vBackFill(false);
    return n != iWas;
}

// The version is noted before the copy because bCopyTicks re-reads the values on its way. Answers
// 2 if the tick count or the values changed, else 0.
int C_OptionTickListData::iPollChanged(int) {
    if (!bTickListPollDue(m_dwPolled, m_pTick.get())) return 0;
    const int iVersion = m_iValueVersion;
    const bool bChanged = bCopyTicks();
    return bChanged || iVersion != m_iValueVersion ? 2 : 0;
}

// ---- the screen --------------------------------------------------------------------------

C_OptionTickListScreen::C_OptionTickListScreen(C_SHUTTLE* pNavigator)
    : C_TickListScreen(pNavigator), m_pApp(std::make_unique<N_GUI::C_Application>()),
      m_pMarquee(std::make_unique<N_GUI::N_Controls::C_Marquee>()),
      m_pReload(std::make_unique<N_System::N_Channel::C_Channel>()) {
    // The application gets a raw pointer, while this object owns the marquee; the destructor
    // therefore removes it before it is freed.
    m_pApp->vAddControl(m_pMarquee.get());
}

C_OptionTickListScreen::~C_OptionTickListScreen() {
    // Saved first, while all members are still whole.
    vSaveSetup();
    m_pList.reset();
    m_pReload->vClose();
    if (m_pApp && m_pMarquee) m_pApp->vRemoveControl(m_pMarquee.get());
}

// Every member gets its default before the file is opened, so each failure path leaves a usable
// setup: all lower panels, one list, flags at 0.
void C_OptionTickListScreen::vLoadSetup() {
    const std::string sPath = sTaskFile("SetupKIV.DAT");
    m_byLower = 15;
    m_iScreenNumber = m_iActiveScreen = 0;
    m_aiHalfScreen[0] = m_aiHalfScreen[1] = 0;
    {
        C_IniRef ref(sPath.c_str());
        C_IniFile* f = ref.bUsable() ? ref.pFile() : nullptr;
        if (!f) {
            vErrorBox(" Open file %s fail !!! ", sPath.c_str());
        } else if (!bHasSection(*f, kOptionTickListSection)) {
            // The defaults stay; the screen's end writes the section.
            vErrorBox(" Read file section [%s] fail !!! ", kOptionTickListSection);
        } else {
            std::string s;
            if (bValue(f, "LowerStatus", s)) m_byLower = byOptionListLowerOf(s);
            // A number out of range reads as 0, so a second list never
            // appears from a damaged file.
            auto iRanged = [&](const char* pszKey, int32_t iMax) {
                // Missing, empty and non-numeric values also give 0, as strtol answers 0 when it
                // finds no digits.
                std::string t;
                if (!bValue(f, pszKey, t)) return 0;
                char* pEnd = nullptr;
                const long v = std::strtol(t.c_str(), &pEnd, 10);
                return v >= 0 && v <= iMax ? static_cast<int32_t>(v) : 0;
            };
            m_iScreenNumber = iRanged("ScreenNumber", 1);
            // The upper limit is the screen number just read, so the order matters: with
            // ScreenNumber 0, a stored ActiveScreen of 1 reads as 0.
            m_iActiveScreen = iRanged("ActiveScreen", m_iScreenNumber);
            char szKey[32];
            // ScreenNumber is at most 1 here, which keeps the index inside the two flags.
            for (int i = 0; i <= m_iScreenNumber; ++i) {
                std::snprintf(szKey, sizeof szKey, "HalfScreenFlag[%d]", i);
                m_aiHalfScreen[i] = iRanged(szKey, 1);
            }
        }
    }
    m_bTwoDay = false;
    C_DataSet ds;
    // Without the table the list stays on one day; if it has several rows, the last one decides.
    if (C_ScreenSetting::bLoadSetting(ds))
        if (C_DataSetTable* t = ds.pFindTable(kOptionTickTable))
            for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) m_bTwoDay = r.tGetCell("Tick模式").sGetString() == "雙日Tick";
}

void C_OptionTickListScreen::vSaveSetup() {
    // While a layout reload is pending the file must not be overwritten with this screen's old
    // state.
    if (N_Frame::bLayoutReloadPending()) return;
    const std::string sPath = sTaskFile("SetupKIV.DAT");
    C_IniRef ref(sPath.c_str(), true);
    C_IniFile* f = ref.bUsable() ? ref.pFile() : nullptr;
    if (!f) {
        vErrorBox(" Open file %s fail !!! ", sPath.c_str());
        return;
    }
    auto bSet = [&](const char* pszKey, const std::string& sValue) {
        if (f->bSetValue(pszKey, sValue.c_str(), kOptionTickListSection)) return true;
        char sz[400];
        std::snprintf(sz, sizeof sz, " Write %s file, item [%s] fail !!! ", sPath.c_str(), pszKey);
        vShowErrorMessage(0, sz, 0);
        iWaitKey();
        return false;
    };
    // The first failed write ends the save before bSave is reached, after its own error box, so
    // the user sees one message and not one per item.
    if (!bSet("LowerStatus", pszOptionListLowerWord(m_byLower)) ||
        !bSet("ScreenNumber", std::to_string(m_iScreenNumber)) ||
        !bSet("ActiveScreen", std::to_string(m_iActiveScreen)))
        return;
    char szKey[32];
    for (int i = 0; i <= m_iScreenNumber && i < 2; ++i) {
        std::snprintf(szKey, sizeof szKey, "HalfScreenFlag[%d]", i);
        if (!bSet(szKey, std::to_string(m_aiHalfScreen[i]))) return;
    }
    // A release does not create a missing file: the first write would be lost.
    f->bSave();
}

int32_t C_OptionTickListScreen::iOnReloadNotice(const std::string& s) {
    return iTickListReloadNotice(s, "選擇權分時明細");
}

// m_iBindResult tells the entry why binding failed: -1 when no option key could be found, 0 for
// the other early returns.
bool C_OptionTickListScreen::bBindSource() {
    m_tTitle.iLoadUsingItem();
    m_iBindResult = 0;
    if (m_iScreenNumber != 0 || !m_pNavigator || !pKernelRecordLink()) return false;
    C_SHUTTLE& nav = *m_pNavigator;
    // A reference, not a copy: the key completed below is the one bBind reads again through the
    // navigator.
    T_StockInfoKeys& opt = nav.m_tSecondKey;
    const bool bKind = opt.abyKey[0] != 0 && opt.abyKey[3] != 0;
    const bool bStrike = opt.dwValue4() != 0 && opt.abyKey[8] != 0;
    if (!bKind || !bStrike) {
        T_StockInfoKeys f;
        if (!bReadComboKey(f)) {
            iBugOut(0, "[選擇權分時明細]選擇權代碼不全且讀不到[%s]", kComboKeyFile);
            m_iBindResult = -1;
            return false;
        }
        // Without an underlying the stored key is taken whole. With one, only strike and call/put
        // (bytes 4 to 8) are filled in, so the user's underlying is kept.
        if (!bKind) {
            opt = f;
        } else {
            std::memcpy(opt.abyKey + 4, f.abyKey + 4, 5);
        }
    }
    m_dwStrike = opt.dwValue4();
    m_bBound = m_tData.bBind(nav, m_bTwoDay);
    return m_bBound;
}

std::string C_OptionTickListScreen::sCode() { return m_tData.m_pOption ? m_tData.m_pOption->sGetCode() : std::string(); }

// Positions are multiples of the font size t. The name has 6t from 4t to 10t, the strike starts at
// 10.5t, and the bar clears up to 23t so that nothing of an earlier caption remains.
void C_OptionTickListScreen::vDrawCaption() {
    const int t = iGetThirdFontSize() > 0 ? iGetThirdFontSize() : m_iPanelFont;
    const int x = 4 * t;
    const std::string sName = m_tData.m_pOption ? m_tData.m_pOption->sGetName() : std::string();
    vSetFillStyle(1, 0);
    vDrawBar(x, 1, 19 * t, m_iFont);
    // Names of nine bytes or more scroll within the 6t field; shorter ones are drawn once.
    m_bMarquee = sName.size() >= 9;
    if (m_bMarquee) {
        m_pMarquee->vSetRect(x, 1, 6 * t, m_iFont);
        m_pMarquee->vSetColors(2, 0, 0, 0);
        m_pMarquee->vSetFontSize(t);
        m_pMarquee->vSetText(sName);
        m_pMarquee->vDraw();
    } else {
        vTextOutThirdFont(x, 1, sName, 2);
    }
    char sz[64];
    // The eleven blanks leave room for the call/put marks. In half widths the strike fills 21 to
    // 26, the marks lie between 27 and 37, and the last words begin at 37.
    std::snprintf(sz, sizeof sz, "%5s           分時明細",
                  sOptionListStrike(m_dwStrike, m_tData.m_iStrikeDecimals).c_str());
    vTextOutThirdFont(t * 21 / 2, 1, sz, 14);
    for (const T_OptionListMark& m : vOptionListMarks(static_cast<char>(m_tData.m_tSeries.abyKey[8])))
        vTextOutThirdFont(t * m.iHalfFonts / 2, 1, m.pszText, static_cast<uint32_t>(m.iColour));
}

int32_t C_OptionTickListScreen::iStep() {
    // Timers only need to run when the name scrolls.
    if (m_bMarquee && m_pApp) m_pApp->vRunTimers();
    return iReloadStep(*m_pReload, m_bReloadOpen, "選擇權分時明細");
}

std::string C_OptionTickListScreen::sMenu() const {
    static const N_Frame::T_HelpMenuRow kRows[] = {
        {"ESC", "ESC", "返回"},
        {"F3", "F3", "自選股票報價"},
        {"F4", "F4", "上市股票報價"},
        N_Frame::oHelpSeparator("\t", N_Frame::E_HelpMenuRow::SeparatorPair),
        {"C_N", "C_N", "即時新聞總覽"},
        {"C_B", "C_B", "即時資料補送"},
        {"A_T", "A_T", "分時價量轉文字檔"},
        {"S_F1", "S_F1", "交易所公告"},
        {"S_F2", "S_F2", "交易所緊急公告"},
        N_Frame::oHelpSeparator("\t", N_Frame::E_HelpMenuRow::SeparatorPair),
        N_Frame::oHelpRows(kTickListPagingRows),
    };
    return N_Frame::sHelpMenuText(kRows, false);
}

bool C_OptionTickListScreen::bExport() {
    // Option and tick objects exist only after a bind, so an export before that answers false.
    if (!m_tData.m_pOption || !m_tData.m_pTick || !m_pNavigator) return false;
    return bExportOptionTicksToText(*m_tData.m_pOption, *m_tData.m_pTick, *m_pNavigator);
}

// Answers the next screen's code, 0 to stay, or -1 for a key that is not handled here. The notice
// boards and the news key answer this screen's own code after they have run.
int32_t C_OptionTickListScreen::iKindKey(int32_t k) {
    switch (k) {
    case KEY_ESC:
    case KEY_SPACE: return SCREEN_OPTION_TICK_CHART;
    case KEY_F3: return iSelfSelectQuoteScreen();
    // The quote type is set before leaving, as the main quote screen is shared by several types.
    case KEY_F4: vSetActiveQuoteType(1); return SCREEN_QUOTE_MAIN;
    case KEY_SHIFT | KEY_F1:
    case KEY_SHIFT | KEY_F2: vShowBoard(k); return SCREEN_OPTION_TICK_LIST;
    case KEY_CTRL | 'N': N_Frame::bRunServiceKey(k); return SCREEN_OPTION_TICK_LIST;
    case KEY_ALT | 'T': bExport(); return 0;
    default: return -1;
    }
}

// ---- the entry -----------------------------------------------------------------------------

int32_t iOptionTickListScreen(C_SHUTTLE* pNavigator) {
    // The third font follows the main size during the visit, with 16 as fallback; the caption is
    // laid out with it.
    const int s = iGetFontSize() > 0 ? iGetFontSize() : 16;
    const int iThird = iGetThirdFontSize();
    bSetThirdFontSize(s);
    int32_t r = 0;
    {
        // The inner block ends the screen's life, and with it the setup save, before the font size
        // is restored.
        auto p = std::make_unique<C_OptionTickListScreen>(pNavigator);
        p->m_iPanelFont = s;
        p->vLoadSetup();
        if (!p->bInit()) {
            // 144 when the option key could not be found, 0 for any other failed start.
            r = p->m_iBindResult == -1 ? 144 : 0;
        } else {
            r = p->iRun();
        }
        iBugOut(0, "[選擇權分時明細] %s 筆數[%d] 回補[%d] 下一畫面[%d]",
                T_StockInfoKeys::sKeyText(p->m_tData.m_tSeries).c_str(), p->m_tData.m_iRows, p->m_tData.m_iBackFills,
                r);
    }
    // The third font size is put back whatever the way out.
    if (iThird > 0) bSetThirdFontSize(iThird);
    return r;
}

void vRegisterOptionTickListScreen() {
    // The navigator is looked up at each call and not at registration, so registering needs no
    // shuttle yet.
    vRegisterEntry("iOptionTickList", [](T_EntryCall&) {
        return iRunGuardedScreen("iOptionTickList", [] {
            return iOptionTickListScreen(&rReadyScreenShuttle());
        });
    });
}
