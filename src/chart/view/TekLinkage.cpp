// Linked screens follow each other's commodity on the channels
// "連動機制#00" ... "連動機制#09"; the kernels announce a manual clearing of a
// market on "需要重新Reload的Kernel", which ends a chart of that market.
#include "chart/view/TekScreen.h"

#include "chart/framework/TekDoc.h"
#include "feed/NameID.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/IdText.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/Commodity.h"
#include "kernel/CurValueReader.h"
#include "lists/NavigatorServices.h"
#include "lists/Shuttle.h"
#include "shell/AppAccessors.h"
#include "shell/LinkTexts.h"
#include "shell/ScreenCodes.h"
#include "shell/SystemConfig.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
using N_System::N_Channel::C_Channel;

constexpr const char* kReloadChannel = "需要重新Reload的Kernel";

// The number is padded to two digits, so channel 3 gives "連動機制#03". Both ends build the name here
// and must agree on it; the callers let only 0 to 9 through.
std::string sChannelName(int iChannel) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "連動機制#%02d", iChannel);
    return sz;
}

// The front message's text within its length up to its NUL; false (and the
// message dropped) when it holds no NUL.
bool bTakeText(C_Channel& c, std::string& sText) {
    const unsigned char* p = nullptr;
    int n = 0;
    if (!c.bFront(p, n)) return false;
    // The search stops at n, since the message need not hold a NUL. Five bytes "ab\0cd" give uLen
    // 2 and the text "ab"; five bytes without a NUL give uLen 5, which equals n and counts as
    // unterminated.
    const size_t uLen = p && n > 0 ? ::strnlen(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : 0;
    const bool bTerminated = p && n > 0 && uLen < static_cast<size_t>(n);
    if (bTerminated) sText.assign(reinterpret_cast<const char*>(p), uLen);
    // The pop comes after the copy, because p may point into the front message. It also happens
    // for a rejected message, which would otherwise stay in front and block the ones behind it.
    c.vPopFront();
    return bTerminated;
}

// Empty fields are kept, because iTakeLinkMessage tells the two message forms apart by the number
// of parts. "a,,b" gives three parts, and an empty text gives one empty part.
std::vector<std::string> vSplitAtCommas(const std::string& s) {
    std::vector<std::string> v;
    size_t i = 0;
    for (;;) {
        const size_t j = s.find(',', i);
        v.push_back(s.substr(i, j == std::string::npos ? std::string::npos : j - i));
        if (j == std::string::npos) return v;
        i = j + 1;
    }
}

// A futures or option record of the index futures' route (0x94 in its
// fourth byte), whatever the commodity's own flags say.
bool bIndexFuturesRecord(const C_Commodity& o) {
    const T_StockInfoKeys* pKey = o.pGetKey();
    I_KernelRecordLink* pLink = pKernelRecordLink();
    if (!pKey || !pLink) return false;
    C_CurValueReader r;
    if (!r.bBind(pKey, pLink)) return false;
    return r.iLiveRecordByte(3) == 0x94;
}

// Both spellings of the minute section count, with and without the two spaces.
bool bTekLinkageMinuteSection(const std::string& s) { return s.find("分  線") != std::string::npos || s.find("分線") != std::string::npos; }
}  // namespace

// Announces the navigator's current commodity in one of two forms that iTakeLinkMessage reads
// back: "技術分析,<id>,<text>" for a list entry, "技術分析,<key text>" for a stock key. The navigator must
// already stand on the new commodity when this is called.
void FO_TEK_SCREEN::vSendLinkage(C_SHUTTLE& rNavigator) {
    if (!g_tConfig.bQuoControl || m_iLinkChannel < 0 || m_iLinkChannel > 9) return;
    std::string sItem;
    if (rNavigator.m_bIdCurrent) {
        const T_IdText t = rNavigator.GetCurId();
        sItem = std::to_string(t.iId) + "," + t.sText;
    } else {
        sItem = T_StockInfoKeys::sKeyText(rNavigator.m_CurStock.tKey);
    }
    if (sItem.size() > 100) sItem.resize(100);
    std::string sText = "技術分析," + sItem;
    if (sText.size() > 255) sText.resize(255);
    C_Channel out;
    out.iOpenBroadcaster(sChannelName(m_iLinkChannel));
    // The extra byte sends the closing NUL, without which bTakeText drops the message.
    out.iSend(sText.c_str(), static_cast<int>(sText.size()) + 1);
    N_Shell::vSetLastLinkText(N_Shell::kLinkChart, m_iLinkChannel, sText);
    out.vClose();
}

// Finds the sector list entry of the navigator's current index by comparing texts, and returns -1
// when the list has none.
int FO_TEK_SCREEN::iIndexListPosition(C_SHUTTLE& rNavigator) {
    std::string sCode = std::to_string(iSectorKindToCode(rNavigator.m_CurStock.tKey.wCode()));
    // Codes longer than four characters are listed with a prefix: 12345 is looked up as
    // "M_012345", while 1234 stays as it is.
    if (sCode.size() > 4) sCode = "M_0" + sCode;
    for (size_t i = 0; i < rNavigator.m_vSectorKinds.size(); ++i) {
        const T_SectorKind& t = rNavigator.m_vSectorKinds[i];
        // The length is bounded by the array, which may be filled to its end without a NUL.
        if (std::string(t.szText, ::strnlen(t.szText, sizeof t.szText)) == sCode) return static_cast<int>(i);
    }
    return -1;
}

// Closes what is open first, so a second call starts afresh. The listened channel is noted even
// when no link listener is opened; iTakeLinkMessage tests the pointer as well and opens one later
// if linking becomes possible.
void FO_TEK_SCREEN::vOpenListeners() {
    vCloseListeners();
    m_pReloadListener = std::make_unique<C_Channel>();
    m_pReloadListener->iOpenListener(kReloadChannel);
    m_iListenChannel = m_iLinkChannel;
    if (g_tConfig.bQuoControl && m_iListenChannel >= 0 && m_iListenChannel <= 9) {
        m_pLinkListener = std::make_unique<C_Channel>();
        m_pLinkListener->iOpenListener(sChannelName(m_iListenChannel));
    }
}

void FO_TEK_SCREEN::vCloseListeners() {
    if (m_pLinkListener) m_pLinkListener->vClose();
    if (m_pReloadListener) m_pReloadListener->vClose();
    m_pLinkListener.reset();
    m_pReloadListener.reset();
}

// Takes at most one message a call. The result is 0 to stay on the chart or the screen to leave
// for.
int FO_TEK_SCREEN::iTakeReloadMessage() {
    if (!m_pReloadListener || !m_pReloadListener->bHasMessage() || !m_pDoc) return 0;
    std::string sText;
    if (!bTakeText(*m_pReloadListener, sText)) return 0;
    const C_Commodity& o = m_pDoc->m_oCommodity;
    // The fifth character must be one of the twelve futures month letters; the length is tested
    // first so that index 4 exists.
    const bool bMonthFutures = (o.bIsTwiFutures() || o.bIsTfeFutures()) && o.sGetCode().size() >= 5 &&
                               std::strchr("FGHJKMNQUVXZ", o.sGetCode()[4]) != nullptr;
    bool bLeave = false;
    if (sText == "台指期貨,手動清盤")
        bLeave = bMonthFutures || o.bIsOption() || o.bIsIntlFinance() || bIndexFuturesRecord(o);
    else if (sText == "DUroExchange清盤" || sText == "InternationalKernel清盤") bLeave = bIsDynamicCommodity(o);
    if (!bLeave) return 0;
    iBugOut(0, "★技術分析收到[%s]回報價★", sText.c_str());
    return SCREEN_QUOTE_MAIN;
}

// Takes at most one message a call and moves the navigator to the announced commodity. It returns
// this screen's own code, so that the chart is built again, or 0 when nothing is to change.
int FO_TEK_SCREEN::iTakeLinkMessage(C_SHUTTLE& rNavigator) {
    if (!g_tConfig.bQuoControl || m_iLinkChannel < 0 || m_iLinkChannel > 9) return 0;
    // The channel can change while the chart runs; the listener is then replaced here, at the next
    // idle pass.
    if (m_iLinkChannel != m_iListenChannel || !m_pLinkListener) {
        if (m_pLinkListener) m_pLinkListener->vClose();
        m_pLinkListener = std::make_unique<C_Channel>();
        m_pLinkListener->iOpenListener(sChannelName(m_iLinkChannel));
        m_iListenChannel = m_iLinkChannel;
    }
    if (!m_pLinkListener->bHasMessage()) return 0;
    std::string sText;
    if (!bTakeText(*m_pLinkListener, sText)) return 0;
    iBugOut(0, "[連動機制#%02d]技術分析接收[%s]", m_iLinkChannel, sText.c_str());
    m_vLinkParts = vSplitAtCommas(sText);
    if (m_vLinkParts.empty() || m_vLinkParts[0] != "技術分析" || !m_pDoc) return 0;
    const bool bMinute = bTekLinkageMinuteSection(m_pDoc->sGetIniSection());
    if (m_vLinkParts.size() == 2) {
        T_StockInfoKeys tKey;
        vSetStockKeyFromText(tKey, m_vLinkParts[1].c_str());
        C_Commodity o(tKey);
        if (!o.bIsValid()) return 0;
        if (bMinute && o.bIsKind112()) {
            iBugOut(0, "[連動機制#%02d]技術分析為分線，連動商品[%s]為興櫃，不產生連動", m_iLinkChannel, o.sGetName().c_str());
            return 0;
        }
        // A commodity already shown is skipped, except for an option, which is opened again even
        // when it is the same.
        if (o.bSameCommodity(m_pDoc->m_oCommodity) && !o.bIsOption()) {
            iBugOut(0, "[連動機制#%02d]技術分析商品相同，不需要再切換至[%s]", m_iLinkChannel, o.sGetName().c_str());
            return 0;
        }
        rNavigator.iSetListType(0);
        // The key has to be set before the sector search below, because iIndexListPosition reads
        // it from the navigator.
        rNavigator.iSetCurStockKey(o.rLocator());
        // An index the sector list holds is opened by its entry; any other
        // commodity (an index it does not hold too) by its own key.
        if (const int i = o.iGetOldKind() == 95 ? iIndexListPosition(rNavigator) : -1; i >= 0)
            vSetPendingSectorEntry(rNavigator, i);
        else
            vClearPendingSectorEntry(rNavigator);
        return m_iScreenCode;
    }
    // Three parts name a list entry by id and text. The navigator then goes by its current id, not
    // by a stock key, so list type 24 is set and no sector entry may stay pending.
    if (m_vLinkParts.size() == 3) {
        T_NameID n;
        n.iID = std::atoi(m_vLinkParts[1].c_str());
        n.sName = m_vLinkParts[2];
        C_Commodity o(n);
        if (!o.bIsValid()) return 0;
        if (bMinute && o.bIsKind112()) return 0;
        if (o.bSameCommodity(m_pDoc->m_oCommodity) && !o.bIsOption()) return 0;
        vClearPendingSectorEntry(rNavigator);
        rNavigator.iSetListType(24);
        rNavigator.vSetCurId(T_IdText(n.iID, n.sName));
        return m_iScreenCode;
    }
    return 0;
}
