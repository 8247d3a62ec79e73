/*
 * Watches the commodities named by the alarm conditions and queues a message when a condition is
 * met. Notices arrive in one mailbox per market; a pass drains them into a set of changed
 * commodities, and a plan per commodity leads to its view, its watches and its value memory, so
 * only conditions naming it are tested. The plans rest on indexes that point into the loaded
 * settings, so SetData has to come before evaluation. C_AlarmKernel runs the passes on its own
 * thread with m_lock held, while m_restartLock keeps restarts and clearing apart and m_messageHold
 * lets the message routine work without waiting for a pass.
 */
#include "alarm/AlarmKernel.h"

#include "alarm/AlarmFlags.h"
#include "alarm/ConditionStateFile.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTypeInfo.h"
#include "foundation/FolderUtil.h"
#include "foundation/LittleEndian.h"
#include "foundation/Singleton.h"
#include "formula/DecisionRuntime.h"
#include "formula/data/FormulaStockKey.h"
#include "kernel/DIRode.h"
#include "lists/StockListServices.h"
#include "platform/Clock.h"
#include "platform/ThreadSys.h"

#include <cstdio>
#include <cstring>

namespace N_Alarm {

// An atomic of its own, not a member behind the kernel lock: vTestCondition runs with that lock
// held, and an abort that needed the lock would wait until the run was over.
std::atomic<bool> g_bRobotAbort{false};

namespace {

constexpr const char* kszKernelSource = "AlarmKernel.cpp";
// How long the work routine waits for a notice before it looks again
// without one (a notice or the stop wakes it sooner).
constexpr uint32_t kIdleLookMs = 1000;
constexpr const char* kszGoldGroup = "黃金股設定";
constexpr const char* kszRobotGroup = "機器人黃金";
constexpr const char* kszStateOn = "警示";
constexpr const char* kszStateOff = "不警示";
// The hub's 146-byte notice: key at 0, kind at 58, condition number at 62.
constexpr int kNoticeKindAt = 58;
constexpr int kNoticeConditionAt = 62;
// The condition number takes 4 bytes from 62, so 62 + 4 = 66 bytes are the least that lets key,
// kind and number be read.
constexpr int kNoticeBytes = 66;

T_AlarmKernelParts& rInstalledParts() {
    static T_AlarmKernelParts s;
    return s;
}

std::mutex& rExecutableTextLock() {
    static std::mutex s;
    return s;
}
std::string& rExecutableText() {
    static std::string s;
    return s;
}
// Returns a copy made under the lock, so callers can format it afterwards while another thread
// sets a new text.
std::string sExecutableText() {
    std::lock_guard<std::mutex> hold(rExecutableTextLock());
    return rExecutableText();
}

// The group Name begins with the prefix (its first 10 bytes compared).
bool bNameBegins(const std::string& sName, const char* pszPrefix) {
    const size_t n = std::strlen(pszPrefix);
    // A longer name counts too: 黃金股設定2 matches 黃金股設定. A name shorter than the prefix fails on the
    // size test.
    return sName.size() >= n && sName.compare(0, n, pszPrefix) == 0;
}

bool bBuiltInKind(const T_AlarmCondition& c) {
    return c.DecFile == kszDefaultConditionFile || c.DecFile == kszTrendLineFile;
}

// Holds no state of its own and only forwards, so the one static instance can serve each core
// whose parts name no hub.
class C_ProgramAlarmKernelHub : public I_AlarmKernelHub {
public:
    bool bRegisterAlarmKernel(N_System::N_Channel::C_Channel& rMailbox, int32_t iMarket) override {
        return C_DIRode::rInstance().bRegisterAlarmKernel(rMailbox, iMarket);
    }
    void vUnRegisterTickCondition(const std::string& sMailbox, int32_t iMarket, int32_t iCondition) override {
        C_DIRode::rInstance().vUnRegisterTickCondition(sMailbox, iMarket, iCondition);
    }
    void vRegisterCommodityList(const std::vector<T_StockInfoKeys>& vKeys) override {
        rStockListServices().vRegisterCommodityList(vKeys);
    }
    void vUnregisterCommodityList(const std::vector<T_StockInfoKeys>& vKeys) override {
        rStockListServices().vUnregisterCommodityList(vKeys);
    }
};

// A strategy condition on the newest bar: the commodity's data run live,
// the last value of the condition's result series.
double dProgramStrategyValue(C_DecisionRuntime&, C_DecisionStockData& rData) { return rData.dRealtimeValue(); }

// A commodity's view during one evaluation: the hub's values are copied
// once, however many conditions read them.
class C_EvaluationView final : public C_IRealTime {
public:
    explicit C_EvaluationView(C_RealTimeData& r) : m_r(r) {}
    bool bIsValid() const override { return m_r.bIsValid(); }
    bool bIsListed() const override { return m_r.bIsListed(); }
    bool bIsOtc() const override { return m_r.bIsOtc(); }
    bool bIsIndex() const override { return m_r.bIsIndex(); }
    bool bIsIndexFuture() const override { return m_r.bIsIndexFuture(); }
    bool bIsMsciFuture() const override { return m_r.bIsMsciFuture(); }
    const std::string& sGetName() const override { return m_r.sGetName(); }
    const std::string& sGetCode() const override { return m_r.sGetCode(); }
    const T_StockInfoKeys* pGetKey() const override { return m_r.pGetKey(); }
    std::string sGetStockID() const override { return m_r.sGetStockID(); }
    bool bRefreshValues() override { return pRefreshQuote() != nullptr; }
    const T_RealTimeValues* pGetValues() const override { return m_r.pGetValues(); }
    const T_QuoteValues* pRefreshQuote() override {
        // A null answer is remembered as well: a commodity without a quote is asked once in an
        // evaluation, not once per condition.
        if (!m_bRefreshed) {
            m_pQuote = m_r.pRefreshQuote();
            m_bRefreshed = true;
        }
        return m_pQuote;
    }

private:
    C_RealTimeData& m_r;
    bool m_bRefreshed = false;
    const T_QuoteValues* m_pQuote = nullptr;
};

std::string sMailboxName(int32_t iMarket) {
    char a[64];
    // Market 6 gives "DIRode[AlarmKernel][6]". vCloseMailboxes unregisters by this text, so it
    // must agree with the name the hub registered. The longest number needs 33 bytes with the
    // ending zero, well within the buffer.
    std::snprintf(a, sizeof a, "DIRode[AlarmKernel][%d]", iMarket);
    return a;
}

}  // namespace

I_AlarmKernelHub& rProgramAlarmKernelHub() {
    static C_ProgramAlarmKernelHub s;
    return s;
}

// Has to run before the first rAlarmKernel(): the default constructor hands the installed parts to
// its core at once, and that core works with its own copy.
void vInstallAlarmKernelParts(const T_AlarmKernelParts& tParts) { rInstalledParts() = tParts; }

void vSetAlarmExecutableText(const std::string& s) {
    std::lock_guard<std::mutex> hold(rExecutableTextLock());
    rExecutableText() = s;
}

// ---- the core -----------------------------------------------------------------

C_AlarmKernelCore::C_AlarmKernelCore(const T_AlarmKernelParts& tParts)
    : m_tParts(tParts),
      m_pHub(tParts.pHub ? tParts.pHub : &rProgramAlarmKernelHub()),
      m_pMemory(std::make_unique<C_AlarmValueMemory>()),
      m_pMessage(std::make_shared<C_AlarmMessage>()) {
    // The constructor fills the gap in the core's copy, so ProcessFS2Alarm can call fnStrategy
    // without testing it.
    if (!m_tParts.fnStrategy) m_tParts.fnStrategy = dProgramStrategyValue;
    m_pMessage->vSetPopup(m_tParts.pPopup);
    if (m_tParts.fnSound) m_pMessage->vSetSoundPlayer(m_tParts.fnSound);
    m_pMessage->bOpenDayFile(m_sAlarmFolder.c_str());
    m_pSettings = std::make_unique<C_AlarmKernelSettings>(m_sAlarmFolder, &m_commodities, m_pMessage.get(), this,
                                                          m_tParts.pStates, m_tParts.pSources);
    m_pSettings->vSetGeneration(-1);
}

C_AlarmKernelCore::~C_AlarmKernelCore() {
    vCloseMailboxes();
    if (!m_vSubscribed.empty()) vReleaseSubscriptions();
}

void C_AlarmKernelCore::vSetRootFolder(const char* pszRoot) {
    if (!pszRoot) {
        m_sRootFolder = ".\\";
        m_sAlarmFolder = ".\\UserAlam\\";
    } else {
        m_sRootFolder = pszRoot;
        if (!m_sRootFolder.empty() && m_sRootFolder.back() != '\\') m_sRootFolder += '\\';
        m_sAlarmFolder = m_sRootFolder + "UserAlam\\";
        if (!bPathExists(m_sRootFolder)) bMakeDirectoryTree(m_sRootFolder);
        m_pMessage->bOpenDayFile(m_sAlarmFolder.c_str());
    }
    // The settings are read from the new folder at the next start.
    const int32_t iGeneration = m_pSettings->iGeneration();
    // Watches made from the old settings must not be used after this; SetData builds them anew
    // from the new object. The generation is carried over so that callers do not see the number
    // change through a change of folder alone.
    m_pSettings = std::make_unique<C_AlarmKernelSettings>(m_sAlarmFolder, &m_commodities, m_pMessage.get(), this,
                                                          m_tParts.pStates, m_tParts.pSources);
    m_pSettings->vSetGeneration(iGeneration);
}

void C_AlarmKernelCore::SetData() {
    // The index is built from what was just loaded and points into it, so the two steps cannot be
    // swapped, and a load without the second would leave the watches on earlier entries.
    m_pSettings->SetData();
    vBuildWatchIndex();
}

void C_AlarmKernelCore::vBuildWatchIndex() {
    // The index and the plans point into m_vWatchLists, so they are emptied together. A plan left
    // over would lead to watches that are gone.
    m_mWatchIndex.clear();
    m_vWatchLists.clear();
    m_mIdTexts.clear();
    m_mPlans.clear();
    std::unordered_map<std::string, std::vector<T_Watch>> mLists;
    C_AlarmGroupRegistry& rRegistry = m_pSettings->rRegistry();
    for (size_t n = 0; n < rRegistry.uGroupCount(); ++n) {
        T_AlarmGroupEntry* pGroup = rRegistry.pGroupAt(n);
        if (!pGroup) continue;
        for (size_t m = 0; m < pGroup->vOrderList.size(); ++m) {
            T_AlarmConditionEntry* pEntry = pGroup->pEntryAt(m);
            if (!pEntry) continue;
            const uint32_t uLabel = m_pMemory ? m_pMemory->uLabel(pGroup->Index, pEntry->tCondition.AlarmConditionID) : 0;
            // Kind, label and the two group marks are settled here, so a pass compares no names. A
            // changed Name or DecFile therefore shows only after a rebuild, whereas the switches
            // are read at each evaluation.
            const T_Watch w{pGroup, pEntry, uLabel,
                            static_cast<int16_t>(C_DefaultCaculate::iKindOf(pEntry->tCondition)),
                            bNameBegins(pGroup->Name, kszGoldGroup), bNameBegins(pGroup->Name, kszRobotGroup)};
            for (const std::string& sText : pEntry->tCondition.KeyID) mLists[sText].push_back(w);
        }
    }
    // A list is known by its entries (an entry gives the rest of a watch).
    std::map<std::vector<const T_AlarmConditionEntry*>, size_t> mDistinct;
    std::vector<std::pair<const std::string*, size_t>> vTexts;
    vTexts.reserve(mLists.size());
    for (auto& [sText, vWatches] : mLists) {
        std::vector<const T_AlarmConditionEntry*> vEntries;
        vEntries.reserve(vWatches.size());
        for (const T_Watch& w : vWatches) vEntries.push_back(w.pEntry);
        // Texts watched by the same entries share one list. If P and Q both hold texts X and Y,
        // and P alone holds Z, then X and Y get list 0 with P and Q, and Z gets list 1 with P:
        // three texts, two lists. The size passed in is the number a new list would take; a known
        // one returns its earlier number.
        auto [it, bNew] = mDistinct.emplace(std::move(vEntries), m_vWatchLists.size());
        if (bNew) m_vWatchLists.push_back(std::move(vWatches));
        vTexts.emplace_back(&sText, it->second);
    }
    // Pointers are taken only now, after the last list was added. Taken in the loop above they
    // would break when the vector grows and moves its elements, which is why vTexts carries
    // numbers.
    for (const auto& [pText, uList] : vTexts) m_mWatchIndex.emplace(*pText, &m_vWatchLists[uList]);
}

void C_AlarmKernelCore::vPass(bool bSessionsOpen) {
    // False when no settings are loaded, when no new key came in, or while a session is open,
    // since notices are then taken out without being read.
    if (!bCheckBKChannel(bSessionsOpen)) return;
    vEvaluateChanged();
    m_sChanged.clear();
}

bool C_AlarmKernelCore::bCheckBKChannel(bool bSessionsOpen) {
    m_bTookNotices = false;
    if (!bLoaded()) return false;
    bool bNew = false;
    for (auto& [iMarket, pMailbox] : m_mMailboxes) {
        N_System::N_Channel::C_Channel& r = *pMailbox;
        const int iQueued = r.iQueueSize();
        // Set for discarded and skipped notices too: vRun uses it to tell a busy mailbox from an
        // empty one, and then does not settle into the long wait.
        if (iQueued > 0) m_bTookNotices = true;
        // A mailbox this far behind loses its oldest kDiscardBacklog notices unread. Those
        // commodities are tested again at their next notice, and the reading below goes on with
        // what is left.
        if (iQueued >= kDiscardBacklog) {
            int iDiscarded = 0;
            while (iDiscarded < kDiscardBacklog && r.bHasMessage()) {
                r.vPopFront();
                ++iDiscarded;
            }
            iBugOut(0, "[C_AlarmKernel]盤別[%d]更新商品過多，共[%d]筆不列入處理", iMarket, iDiscarded);
        }
        // The limit gives each market its turn and lets the pass end, and with it the hold on the
        // kernel lock. What remains waits for the next pass.
        for (int i = 0; i < kNoticesPerPass; ++i) {
            const unsigned char* p = nullptr;
            int iLength = 0;
            if (!r.bFront(p, iLength)) break;
            if (!bSessionsOpen && p && iLength >= kNoticeBytes) {
                const int32_t iKind = N_LittleEndian::i32(p, kNoticeKindAt);
                const int32_t iCondition = N_LittleEndian::i32(p, kNoticeConditionAt);
                // The kernel's mailboxes are registered under condition 0, so any other number is
                // not meant for it; the notice is logged and dropped.
                if (iCondition != 0) {
                    iBugOut(0, "[C_AlarmKernel]DIRode似乎丟錯頻道[%d]", iCondition);
                } else if (iKind == 0) {
                    T_StockInfoKeys tKey;
                    std::memcpy(tKey.abyKey, p, sizeof tKey.abyKey);
                    // Several notices for one commodity in a pass lead to a single evaluation,
                    // because the set keeps one key and only the first insert reports it as new.
                    if (m_sChanged.insert(tKey).second) bNew = true;
                } else if (iKind == 3) {
                    // Forgets the keys gathered so far, those of other markets included, while
                    // notices read later still add theirs. bNew may stay true, and the evaluation
                    // then walks a shorter or empty set.
                    m_sChanged.clear();
                } else if (iKind != 1) {
                    iBugOut(0, "[C_AlarmKernel]bCheckBKChannel[%d]邏輯錯誤", iKind);
                }
            } else if (!bSessionsOpen) {
                // Shorter than the hub's notice: read nothing of it.
                iBugOut(0, "[C_AlarmKernel]bCheckBKChannel short notice [%d]", iLength);
            }
            // Taken out whatever it held, skipped and short notices too, or the next turn would
            // meet the same one again.
            r.vPopFront();
        }
    }
    return bNew;
}

void C_AlarmKernelCore::vCloseMailboxes() {
    // The hub is told while the channels still exist; clearing the map destroys them.
    for (auto& [iMarket, pMailbox] : m_mMailboxes) m_pHub->vUnRegisterTickCondition(sMailboxName(iMarket), iMarket, 0);
    m_mMailboxes.clear();
}

void C_AlarmKernelCore::vReleaseSubscriptions() {
    if (m_vSubscribed.empty()) return;
    m_pHub->vUnregisterCommodityList(m_vSubscribed);
    m_vSubscribed.clear();
}

std::vector<int32_t> C_AlarmKernelCore::vMailboxMarkets() const {
    std::vector<int32_t> v;
    for (const auto& [iMarket, p] : m_mMailboxes) v.push_back(iMarket);
    return v;
}

int C_AlarmKernelCore::iQueued(int32_t iMarket) const {
    auto it = m_mMailboxes.find(iMarket);
    return it == m_mMailboxes.end() ? 0 : it->second->iQueueSize();
}

void C_AlarmKernelCore::vRegisterWatchedCommodities(const T_WatchedKeys& sKeys) {
    if (!bLoaded()) return;
    // The old registrations go first because m_vSubscribed is filled again below, and the hub must
    // get back just the list it was given. This happens for an empty key set as well, which leaves
    // nothing registered.
    vCloseMailboxes();
    vReleaseSubscriptions();
    if (sKeys.empty()) return;
    for (const T_StockInfoKeys& tKey : sKeys) {
        // Key bytes 2 and 3 form a little-endian number: 04 00 reads as 4 and is subscribed. Keys
        // of other kinds are not subscribed but still get a view and a mailbox.
        const uint16_t wKind = N_LittleEndian::u16(tKey.abyKey, 2);
        if (wKind == 2 || wKind == 3 || wKind == 4 || wKind == 7) m_vSubscribed.push_back(tKey);
        m_commodities.vAddCommodity(tKey);
        if (C_RealTimeData* pView = m_commodities.pFind(tKey)) vOpenMailbox(*pView);
    }
    if (m_vSubscribed.empty()) return;
    iBugOut(0, "AlarmKn: Register size  %d", static_cast<int>(m_vSubscribed.size()));
    m_pHub->vRegisterCommodityList(m_vSubscribed);
}

void C_AlarmKernelCore::vOpenMailbox(C_RealTimeData& rView) {
    int32_t iMarket;
    // The first test that holds decides, so a view answering both as index and as listed goes to
    // market 3, not 0.
    if (rView.bIsIndex()) iMarket = 3;
    else if (rView.bIsOtc()) iMarket = 1;
    else if (rView.bIsListed()) iMarket = 0;
    else if (rView.bIsIndexFuture()) iMarket = 6;
    else if (rView.bIsMsciFuture()) iMarket = 7;
    else {
        iBugOut(0, "[C_AlarmKernel]邏輯有誤[%s][%s][%d]", rView.sGetStockID().c_str(), kszKernelSource, __LINE__);
        return;
    }
    // One mailbox serves all commodities of a market, so the second one of a market has nothing
    // left to do.
    if (m_mMailboxes.count(iMarket)) return;
    // On the heap so that the channel keeps its address when the pointer moves into the map: the
    // hub was given a reference to it.
    auto p = std::make_unique<N_System::N_Channel::C_Channel>();
    // A refused mailbox stays in the map, closed: that market has no alarms
    // until the next start.
    m_pHub->bRegisterAlarmKernel(*p, iMarket);
    m_mMailboxes.emplace(iMarket, std::move(p));
}

void C_AlarmKernelCore::vEvaluateChanged() {
    if (!bLoaded()) return;
    for (const T_StockInfoKeys& tKey : m_sChanged) vEvaluateOne(tKey);
}

const C_AlarmKernelCore::T_CommodityPlan* C_AlarmKernelCore::pPlanOf(const T_StockInfoKeys& tKey) {
    if (auto it = m_mPlans.find(tKey); it != m_mPlans.end()) return &it->second;
    // Only a whole road is kept: a commodity not registered yet, or without
    // a text or a watch, is looked for again at its next change.
    C_RealTimeData* pRegistered = m_commodities.pFind(tKey);
    if (!pRegistered) return nullptr;
    auto itText = m_mIdTexts.find(tKey);
    if (itText == m_mIdTexts.end()) {
        // A notice carries a key but conditions hold texts, so the key is written out in the form
        // KeyID uses. The text is kept, as making it again for each change would be wasted work.
        N_FormulaData::C_StockIDKey oScratch(m_tParts.pSources);
        oScratch.m_oKey = tKey;
        if (!oScratch.bMakeIDText() || !oScratch.pszStockID()[0]) return nullptr;
        itText = m_mIdTexts.emplace(tKey, oScratch.pszStockID()).first;
    }
    // The conditions whose KeyID holds the text, in group and condition
    // order (the same walk as every group and condition with a set lookup).
    auto itWatch = m_mWatchIndex.find(itText->second);
    if (itWatch == m_mWatchIndex.end()) return nullptr;
    T_CommodityPlan t;
    // A plan owns nothing. Its pointers lead into the commodity list, the watch lists and the
    // value memory, and it is dropped when the watch index is rebuilt.
    t.pView = pRegistered;
    t.pWatches = itWatch->second;
    t.pSlots = m_pMemory ? &m_pMemory->rSlots(tKey) : nullptr;
    return &m_mPlans.emplace(tKey, t).first->second;
}

void C_AlarmKernelCore::vEvaluateOne(const T_StockInfoKeys& tKey) {
    const T_CommodityPlan* pPlan = pPlanOf(tKey);
    if (!pPlan) return;
    C_EvaluationView oView(*pPlan->pView);
    C_IRealTime* pView = &oView;
    C_AlarmValueMemory::T_Slots* pSlots = pPlan->pSlots;
    // The thresholds read the commodity's values once, at the first of them.
    const bool bValid = pPlan->pView->C_RealTimeData::bIsValid();
    const T_QuoteValues* pQuote = nullptr;
    bool bQuoteRead = false;
    for (const T_Watch& w : *pPlan->pWatches) {
        T_AlarmGroupEntry* pGroup = w.pGroup;
        // Skipped before the value memory is touched: while the group or the condition is off, its
        // slot keeps what the last test left there.
        if (pGroup->Switch != 1) continue;
        T_AlarmConditionEntry* pEntry = w.pEntry;
        const T_AlarmCondition& c = pEntry->tCondition;
        if (c.Switch != 1) continue;
        const bool bGold = w.bGold;
        const bool bRobot = w.bRobot;
        bool r;
        double dValue;
        // Three roads: threshold kinds share one read of the quote, the trend line needs the whole
        // view and goes through m_default, and kNotBuiltIn runs the strategy on the data bound to
        // this key.
        if (w.iKind >= 0 && w.iKind != C_DefaultCaculate::kTrendLineKind) {
            if (!bQuoteRead) {
                pQuote = bValid ? oView.pRefreshQuote() : nullptr;
                bQuoteRead = true;
            }
            r = pQuote && C_DefaultCaculate::bQuoteMeets(w.iKind, c, *pQuote);
            dValue = r ? 1 : 0;
        } else if (w.iKind != C_DefaultCaculate::kNotBuiltIn) {
            // A negative kind other than kNotBuiltIn never reaches bProcessKind and counts as not
            // met.
            r = w.iKind >= 0 && m_default.bProcessKind(w.iKind, c, pView);
            dValue = r ? 1 : 0;
        } else {
            dValue = ProcessFS2Alarm(pEntry->pRuntime(), pEntry->pDataOfKey(tKey));
            // The yes or no serves the gold state, while the memory is given the value itself:
            // strategy results 1 and 2 both make r true but reach bDecide as different numbers.
            r = dValue > 0;
        }
        // The memory knows a condition by its group's Index and its
        // AlarmConditionID, not by positions that a reload may move.
        bool bHit = pSlots && C_AlarmValueMemory::bDecide(C_AlarmValueMemory::rSlot(*pSlots, w.uLabel), c.ActionMode, dValue);
        // Cleared after bDecide and not before it, so a robot group goes through the same decision
        // as the others and only its message is withheld.
        if (bRobot) bHit = false;
        if (bGold) {
            // Takes r, not bHit: the gold screen shows whether the condition holds now, whatever
            // its ActionMode makes of it. Gold groups queue no message.
            vNoteGoldState(c, tKey, r, *pView);
            continue;
        }
        if (bHit) vQueueAlarm(c, *pGroup, *pView);
    }
}

// Kept out of the pass's loop, as the rare steps they are.
[[gnu::noinline]] void C_AlarmKernelCore::vNoteGoldState(const T_AlarmCondition& c, const T_StockInfoKeys& tKey,
                                                         bool r, C_IRealTime& rView) {
    // Commas turn into spaces before the text becomes the map key, so conditions named "A,B" and
    // "A B" share one set of states.
    std::string sText = c.Text;
    for (char& ch : sText)
        if (ch == ',') ch = ' ';
    auto& mKeys = m_mGold[sText];
    const std::string sKeyText = T_StockInfoKeys::sKeyText(tKey);
    auto it = mKeys.find(sKeyText);
    // The first state seen is stored without a log line; only a later change from on to off or
    // back is reported.
    if (it == mKeys.end()) {
        mKeys.emplace(sKeyText, r);
    } else if (it->second != r) {
        iBugOut(0, "[%s] ID[%s] Name[%s], 黃金操盤畫面的警示條件[%s]從[%s]改為[%s]", sExecutableText().c_str(),
                rView.sGetCode().c_str(), rView.sGetName().c_str(), sText.c_str(), it->second ? kszStateOn : kszStateOff,
                r ? kszStateOn : kszStateOff);
        it->second = r;
    }
}

[[gnu::noinline]] void C_AlarmKernelCore::vQueueAlarm(const T_AlarmCondition& c, const T_AlarmGroupEntry& rGroup,
                                                      C_IRealTime& rView) {
    T_AlarmMessage t;
    t.sConditionText = c.Text;
    t.sAlarmMsg = c.AlarmMsg;
    t.sSound = c.Sound;
    t.sName = rView.sGetName();
    t.sCode = rView.sGetCode();
    t.sGroupName = rGroup.Name;
    m_pMessage->vAddMessage(t);
}

double C_AlarmKernelCore::ProcessFS2Alarm(C_DecisionRuntime* pRuntime, C_DecisionStockData* pData) {
    // No runtime, or no data bound for this commodity, gives 0 and so no alarm. An exception also
    // ends as 0, which lets the pass go on with the remaining conditions.
    if (!pRuntime || !pData) return 0;
    try {
        return m_tParts.fnStrategy(*pRuntime, *pData);
    } catch (...) {
        iBugOut(0, "AlarmKernel ProcessFS2Alarm exception");
        return 0;
    }
}

void C_AlarmKernelCore::vTestCondition(const std::string& sGroupIndex, const T_AlarmCondition& c,
                                       C_DataSetTableBody& rOut) {
    static const char* const kszKeyColumn = "商品Key";
    static const char* const kszNameColumn = "條件名稱";
    // Columns are added only when absent, so the results of several conditions can be gathered in
    // one table.
    if (rOut.iFindColumn(kszKeyColumn) < 0) rOut.bAddColumn(kszKeyColumn, DSTYPE_STRING);
    if (rOut.iFindColumn(kszNameColumn) < 0) rOut.bAddColumn(kszNameColumn, DSTYPE_STRING);
    const int iKeyColumn = rOut.iFindColumn(kszKeyColumn);
    const int iNameColumn = rOut.iFindColumn(kszNameColumn);
    const bool bBuiltIn = bBuiltInKind(c);
    // A separate entry with a runtime filled from the stored state: the test does not advance the
    // live condition's strategy, and it leaves the value memory alone.
    T_AlarmConditionEntry tTemporary;
    if (!bBuiltIn) {
        T_ConditionDataMap mRead;
        C_ConditionStateFiles files;
        I_AlarmStrategyStates* pStates = m_tParts.pStates ? m_tParts.pStates : &files;
        // Without a stored state there is nothing to run; the table keeps its two columns and
        // gains no row.
        if (!pStates->bLoadStrategyState(m_sAlarmFolder, sGroupIndex, c.AlarmConditionID, tTemporary.rRuntime(), mRead))
            return;
        for (auto& [sStockID, pData] : mRead) tTemporary.bBindConditionData(sStockID, pData, m_tParts.pSources);
        // Objects left in mRead were not bound and go with it.
    }
    std::string sName = c.Text;
    if (!c.Argument.empty()) {
        sName += "(";
        // With two arguments the name becomes the text followed by "(first,second)"; without
        // arguments it gets no brackets.
        for (size_t i = 0; i < c.Argument.size(); ++i) sName += (i ? "," : "") + sFormatArgument(c.Argument[i]);
        sName += ")";
    }
    bool bCancelled = false;
    for (const std::string& sText : c.KeyID) {
        // Looked at before each commodity, so an abort takes effect once the commodity in hand is
        // finished.
        if (g_bRobotAbort.load()) {
            bCancelled = true;
            break;
        }
        N_FormulaData::C_StockIDKey oScratch(m_tParts.pSources);
        oScratch.bParse(sText.c_str());
        if (!oScratch.bValid() || !oScratch.pszStockID()[0]) continue;
        const T_StockInfoKeys tKey = oScratch.rKey();
        // The commodity may be one that no condition watches. It is added so that a view exists,
        // but no mailbox is opened for it here.
        m_commodities.vAddCommodity(tKey);
        C_RealTimeData* pView = m_commodities.pFind(tKey);
        if (!pView) continue;
        const bool bHit = bBuiltIn ? m_default.bProcessDefaultCondition(c, pView)
                                   : ProcessFS2Alarm(tTemporary.pRuntime(), tTemporary.pDataOfKey(tKey)) != 0;
        if (!bHit) continue;
        const int iRow = rOut.iAppendRow();
        if (std::string* p = rOut.pText(iKeyColumn, iRow)) *p = sText;
        if (std::string* p = rOut.pText(iNameColumn, iRow)) *p = sName;
    }
    // Rows found before the abort go too, so a broken-off run cannot be taken for a complete
    // result.
    if (bCancelled) rOut.vClear();
}

int32_t C_AlarmKernelCore::iCountGoldAlarmsOn() const {
    int32_t n = 0;
    for (const auto& [sText, mKeys] : m_mGold)
        for (const auto& [sKey, bOn] : mKeys) n += bOn ? 1 : 0;
    return n;
}

void C_AlarmKernelCore::vShowMapAlarmKeys() const {
    const std::string sExe = sExecutableText();
    for (const auto& [sText, mKeys] : m_mGold) {
        int i = 0;
        for (const auto& [sKeyText, bOn] : mKeys) {
            // States that are off take no number, so the lines of each condition count 1, 2, 3
            // without gaps.
            if (!bOn) continue;
            T_StockInfoKeys tKey;
            // The gold map keeps only the key's text, so the key is read back from it to find code
            // and name.
            vSetStockKeyFromText(tKey, sKeyText.c_str());
            T_CommodityLocator tLocator;
            tLocator.vSetKey(tKey);
            iBugOut(0, "[%s], [%d] ID[%s], Name[%s], Condition[%s]", sExe.c_str(), ++i, tLocator.sGetCode().c_str(),
                    tLocator.sGetName().c_str(), sText.c_str());
        }
    }
}

// ---- the kernel ---------------------------------------------------------------

C_AlarmKernel::C_AlarmKernel() : C_AlarmKernel(rInstalledParts()) {}

C_AlarmKernel::C_AlarmKernel(const T_AlarmKernelParts& tParts) : m_tParts(tParts) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    vNewCore();
}

C_AlarmKernel::~C_AlarmKernel() {
    {
        // The thread is stopped before the core is released, because vRun uses the core up to its
        // last step, the return of the subscriptions.
        std::lock_guard<std::mutex> restart(m_restartLock);
        vStop();
    }
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    try {
        m_pCore.reset();
        m_bCore = 0;
    } catch (...) {
        iBugOut(0, "AlarmKernel Destructor Error!!");
    }
}

void C_AlarmKernel::vNewCore() {
    // The old core goes first, so its mailboxes are unregistered before a new core can register
    // the same names. Should the constructor throw, m_bCore stays 0 and the other methods act as
    // without a core. Callers hold m_lock.
    m_pCore.reset();
    m_bCore = 0;
    m_pCore = std::make_unique<C_AlarmKernelCore>(m_tParts);
    m_bCore = 1;
    std::lock_guard<std::mutex> hold(m_messageHold);
    m_pMessage = m_pCore->pMessage();
}

void C_AlarmKernel::vSetRootFolder(const char* pszRoot) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!m_bCore) return;
    m_pCore->vSetRootFolder(pszRoot);
    std::lock_guard<std::mutex> hold2(m_messageHold);
    m_pMessage = m_pCore->pMessage();
}

std::string C_AlarmKernel::sGetRootFolder(const std::string& sDefault) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_bCore ? m_pCore->sRootFolder() : sDefault;
}

bool C_AlarmKernel::bRestart() {
    // Held from the stop to the start, so that neither a second restart nor vClearAll can come in
    // between.
    std::lock_guard<std::mutex> restart(m_restartLock);
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        if (!m_bCore) return false;
    }
    // The work routine takes the kernel lock on every pass: wait for it
    // without holding the lock.
    vStop();
    return bStart(N_Platform::THREAD_PRIORITY_BELOW_NORMAL);
}

void C_AlarmKernel::vClearAll() {
    std::lock_guard<std::mutex> restart(m_restartLock);
    vStop();
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    try {
        m_iSessions = 0;
        // The new core has no settings, and the thread is not started here; bRestart does both.
        vNewCore();
    } catch (...) {
        iBugOut(0, "C_AlarmKernel::vClearAll Error[%d]", __LINE__);
    }
}

void C_AlarmKernel::vRoutine() {
    std::shared_ptr<C_AlarmMessage> p;
    {
        std::lock_guard<std::mutex> hold(m_messageHold);
        // The shared pointer keeps the message object alive through the call even if vClearAll
        // replaces the core meanwhile. Only m_messageHold is taken, so a long pass does not hold
        // this routine up.
        p = m_pMessage;
    }
    if (!p) return;
    try {
        p->vRoutine();
    } catch (...) {
        iBugOut(0, "[Exception] C_AlarmKernel::vRoutine()");
    }
}

int32_t C_AlarmKernel::iGetSettingsGeneration() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_bCore ? m_pCore->iGeneration() : 0;
}

int32_t C_AlarmKernel::iGetMessageTimer() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_bCore ? m_pCore->pMessage()->iMessageTimer() : 0;
}

void C_AlarmKernel::vSetMessageTimer(int32_t i) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_bCore) m_pCore->pMessage()->vSetMessageTimer(i);
}

bool C_AlarmKernel::bSaveConditionStateLocked(const std::string& sAlarmFolder, const std::string& sIndex,
                                              const std::string& sConditionID, const std::string& sRuntime,
                                              const std::map<std::string, std::string>& mStates) {
    // The kernel lock keeps this write apart from vTestCondition, which reads the stored state
    // under the same lock.
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return bSaveConditionState(sAlarmFolder, sIndex, sConditionID, sRuntime, mStates);
}

void C_AlarmKernel::vTestCondition(const std::string& sGroupIndex, const T_AlarmCondition& c,
                                   C_DataSetTableBody& rOut) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_bCore) m_pCore->vTestCondition(sGroupIndex, c, rOut);
}

bool C_AlarmKernel::bQueryMessages(const T_AlarmMessageQuery& q, C_DataSetTableBody& rOut) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_bCore && m_pCore->pMessage()->bQueryMessages(q, rOut);
}

void C_AlarmKernel::vShowMapAlarmKeys() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    try {
        if (m_bCore) m_pCore->vShowMapAlarmKeys();
    } catch (...) {
        iBugOut(0, "[Exception] C_AlarmKernel::vShowMapAlarmKeys()");
    }
}

int32_t C_AlarmKernel::iCountGoldAlarmsOn() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_bCore ? m_pCore->iCountGoldAlarmsOn() : 0;
}

void C_AlarmKernel::vCopyGoldStates(T_GoldStates& mOut) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // Without a core mOut keeps what the caller had in it.
    if (m_bCore) mOut = m_pCore->rGoldStates();
}

void C_AlarmKernel::vReplaceGoldStates(const T_GoldStates& m) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_bCore) m_pCore->rGoldStates() = m;
}

void C_AlarmKernel::vClearGoldStates() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (m_bCore) m_pCore->rGoldStates().clear();
}

void C_AlarmKernel::vEnterSession() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    ++m_iSessions;
}

void C_AlarmKernel::vLeaveSession() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    // Stays at 0 or above: vClearAll sets the count to 0, and a session entered before that may
    // still leave afterwards.
    if (m_iSessions > 0) --m_iSessions;
}

int32_t C_AlarmKernel::iSessionCount() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_iSessions;
}

bool C_AlarmKernel::bWithCore(const std::function<void(C_AlarmKernelCore&)>& fn) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!m_bCore) return false;
    // Runs with the lock held. The lock is recursive, so fn may call the kernel's plain methods,
    // but not bRestart or vClearAll: they wait for the work routine, which may itself be waiting
    // for this lock. The reference must not be kept, as vClearAll replaces the core.
    fn(*m_pCore);
    return true;
}

void C_AlarmKernel::vSetLoadHook(std::function<void()> fn) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_fnLoadHook = std::move(fn);
}

void C_AlarmKernel::vRun() {
    vTraceRunning("C_AlarmKernel");
    try {
        {
            std::lock_guard<std::recursive_mutex> hold(m_lock);
            if (!m_bCore) return;
            // Settings are loaded once per start, before the first pass; changed settings reach
            // the watches through a restart. The hook follows under the same lock, so it sees a
            // loaded core before any pass.
            m_pCore->SetData();
            if (m_fnLoadHook) m_fnLoadHook();
        }
        while (!bStopFlag()) {
            // Armed before the pass looks at the mailboxes: a notice sent
            // after that look ends the wait below.
            const uint64_t uSeen = N_System::N_Channel::uChannelTraffic();
            bool bTook = false;
            {
                std::lock_guard<std::recursive_mutex> hold(m_lock);
                if (m_bCore) {
                    m_pCore->vPass(m_iSessions > 0);
                    // Read while the lock is still held, since it belongs to the pass just made.
                    bTook = m_pCore->bTookNotices();
                }
            }
            // Empty mailboxes (or none): a pass a millisecond would find
            // nothing, and each costs the sleep's wake. The next notice, or
            // the stop, ends the wait at once.
            if (!bTook) N_System::N_Channel::vWaitForChannelTraffic(uSeen, kIdleLookMs);
            // Slept without the lock: while notices keep coming, this millisecond is where other
            // callers get their turn at the kernel.
            N_Platform::vSleep(1);
        }
        {
            std::lock_guard<std::recursive_mutex> hold(m_lock);
            // Only the subscriptions are given back; the mailboxes stay until the next
            // registration or the core's destructor closes them.
            if (m_bCore) m_pCore->vReleaseSubscriptions();
        }
        vTraceOutRun("C_AlarmKernel");
    } catch (...) {
        // The run ends here, and no condition is evaluated until the kernel is started again.
        vTraceException("C_AlarmKernel", kszKernelSource, __LINE__);
    }
}

C_AlarmKernel& rAlarmKernel() { return N_System::N_Memory::C_Singleton<C_AlarmKernel>::rInstance(); }

}  // namespace N_Alarm
