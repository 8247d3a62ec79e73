/*
 * Routes registrations, value queries and note writes to one status store per board, and treats
 * board 2, which has no store, as boards 0 and 1 together. A client registers a mailbox name for a
 * board and condition, then asks the matching respond method for the answer. The methods that look
 * up a board hold one recursive lock, since the board 2 branches call the same method again for 0
 * and 1. vConstructAll and vClearAll fill and empty the stores, and vRoutine drains the hub
 * channel before it runs each store once.
 */
#include "kernel/DIRode.h"

#include "foundation/BugOut.h"
#include "foundation/Singleton.h"
#include "kernel/TEKDivTranslate.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "shell/AppAccessors.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

using N_System::N_Channel::C_Channel;
using Hold = std::lock_guard<std::recursive_mutex>;

namespace {

struct T_BoardRow {
    int32_t iBoard;
    const char* pszName;
    const char* pszNotice;
    const char* pszTick;
};

// Board 2 must stay out of this table: the combined handling of boards 0 and 1 starts only when
// pStore finds no entry for 2. Row order does not matter, because the stores end up in a map
// sorted by board number.
constexpr T_BoardRow kBoards[] = {
    {0, "上市", "StkKrnlAToDIRode", "StkKrnlAToDIRode(Tick)"},
    {1, "上櫃", "StkKrnlBToDIRode", "StkKrnlBToDIRode(Tick)"},
    {6, "台指", "TFEKernelToDIRode", "TFEKernelToDIRode(Tick)"},
    {3, "新大盤類股", "IDXKernelToDIRode", "IDXKernelToDIRode(Tick)"},
    {7, "摩根", "TWIKernelToDIRode", "TWIKernelToDIRode(Tick)"},
    {5, "興櫃", "OCSKrnlCToDIRode", "OCSKrnlCToDIRode(Tick)"},
    {4, "權證", "StkKrnlCToDIRode", "StkKrnlCToDIRode(Tick)"},
};

}  // namespace

C_DIRode::C_DIRode() {
    m_oHub.iOpenListener(kHubChannel);
    for (const T_BoardRow& r : kBoards) vInsertBKCurStatus(r.iBoard, r.pszName, r.pszNotice, r.pszTick);
    // Collects raw pointers in ascending board order (0, 1, 3, 4, 5, 6, 7) and leaves out boards
    // whose store failed to initialise. The map owns the stores and gains no entry after this, so
    // the pointers hold until the destructor.
    for (auto& [iBoard, p] : m_mBoards)
        if (p) m_vStores.push_back(p.get());
}

C_DIRode::~C_DIRode() {
    Hold h(m_lock);
    // The borrowed pointers go before the stores they point at.
    m_vStores.clear();
    m_mBoards.clear();
    m_oHub.vClose();
}

C_DIRode& C_DIRode::rInstance() { return N_System::N_Memory::C_Singleton<C_DIRode>::rInstance(); }

// The caller edits this shared record in place through the reference; bRegisterTickMailbox passes
// its address to the store, so it has to be filled before that call.
T_TickConditionParam& C_DIRode::rNewHighParam() {
    static T_TickConditionParam s_t{0.0, 0.0, 0, 5};
    return s_t;
}

// Used like rNewHighParam, but a separate record that starts with 9 instead of 5 in its last
// field.
T_TickConditionParam& C_DIRode::rNewLowParam() {
    static T_TickConditionParam s_t{0.0, 0.0, 0, 9};
    return s_t;
}

void C_DIRode::vInsertBKCurStatus(int32_t iBoard, const char* pszName, const char* pszNotice, const char* pszTick) {
    // A repeated board number keeps the first store. Replacing it would destroy an object that
    // others may already point at.
    if (m_mBoards.count(iBoard)) {
        iBugOut(0, "[C_DIRode] vInsertBKCurStatus(%d,%s) 重覆初始盤別", iBoard, pszName);
        return;
    }
    auto p = std::make_unique<C_BKCurStatus>();
    if (!p->bInitial(iBoard, pszName ? pszName : "", pszNotice, pszTick)) {
        iBugOut(0, "[C_BKCurStatus]初始化失敗(%s,%s,%s)", pszName ? pszName : "", pszNotice, pszTick);
        p.reset();
    }
    // A failed store is still entered, as a null pointer. pStore then reports the board as known
    // but empty, so requests for it fail without the log line for an unlisted board.
    m_mBoards[iBoard] = std::move(p);
}

// Takes no lock itself; the callers hold m_lock. Board 2 yields null with bMissing true, while a
// listed board whose store failed yields null with bMissing false, so callers test both results.
C_BKCurStatus* C_DIRode::pStore(int32_t iBoard, bool& bMissing) {
    auto it = m_mBoards.find(iBoard);
    bMissing = it == m_mBoards.end();
    return bMissing ? nullptr : it->second.get();
}

std::string C_DIRode::sMailboxName(int32_t iBoard, int32_t iCondition) const {
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    // Packs the time of day so that different milliseconds give different stamps: 13:05:09.250
    // becomes 130000000 + 500000 + 9000 + 250 + 1 = 130509251. The largest, at 23:59:59.999, is
    // 235960000 and fits an int32_t.
    const int32_t iStamp = t.iHour * 10000000 + t.iMinute * 100000 + t.iSecond * 1000 + t.iMillisecond + 1;
    // Four numbers of at most 11 characters plus 14 fixed ones make 58, so the name is not cut.
    char a[100] = {};
    std::snprintf(a, sizeof a, "DIRode[%d][%d][%d][%d]", iGetCurrentScreenIndex(), iBoard, iCondition, iStamp);
    return a;
}

// ---- current-status conditions ------------------------------------------------

bool C_DIRode::bRegisterCurCondition(const std::string& sMailbox, int32_t iBoard, int32_t iCondition) {
    // The lock may already be held here, by bRegisterCurMailbox or by this method's own board 2
    // branch; a plain mutex would deadlock.
    Hold h(m_lock);
    bool bMissing;
    C_BKCurStatus* p = pStore(iBoard, bMissing);
    // Both boards or neither: if board 0 refuses, board 1 is not asked, and if board 1 refuses,
    // the registration just made on board 0 is taken back. A false result therefore leaves no half
    // registration behind.
    if (bMissing && iBoard == kBothListedBoards) {
        if (!bRegisterCurCondition(sMailbox, 0, iCondition)) return false;
        if (bRegisterCurCondition(sMailbox, 1, iCondition)) return true;
        vUnRegisterCurCondition(sMailbox, 0, iCondition);
        return false;
    }
    if (bMissing) iBugOut(0, "[C_DIRode] bRegisterCurCondition(%d) 漏加盤別", iBoard);
    // An unlisted board, say 9, has been logged by now and gives false; so does a listed board
    // without a store.
    return p && p->bRegisterCurCondition(sMailbox, iCondition);
}

void C_DIRode::vUnRegisterCurCondition(const std::string& sMailbox, int32_t iBoard, int32_t iCondition) {
    Hold h(m_lock);
    bool bMissing;
    C_BKCurStatus* p = pStore(iBoard, bMissing);
    // Mirrors the registration: the same mailbox name was entered on both boards, so it has to
    // leave both.
    if (bMissing && iBoard == kBothListedBoards) {
        vUnRegisterCurCondition(sMailbox, 0, iCondition);
        vUnRegisterCurCondition(sMailbox, 1, iCondition);
        return;
    }
    if (bMissing) iBugOut(0, "[C_DIRode] vUnRegisterCurCondition(%d) 漏加盤別", iBoard);
    if (p) p->vUnRegisterCurCondition(sMailbox, iCondition);
}

bool C_DIRode::bGetCurConditionRespond(int32_t iBoard, int32_t iCondition, T_CurConditionSet& tOut) {
    Hold h(m_lock);
    bool bMissing;
    C_BKCurStatus* p = pStore(iBoard, bMissing);
    // Both boards write into the same tOut, board 0 first, and their results are dropped. True
    // here means only that both were asked, so the caller has to look at tOut to see whether there
    // is anything in it.
    if (bMissing && iBoard == kBothListedBoards) {
        bGetCurConditionRespond(0, iCondition, tOut);
        bGetCurConditionRespond(1, iCondition, tOut);
        return true;
    }
    if (bMissing) iBugOut(0, "[C_DIRode] bGetCurConditionRespond(%d) 漏加盤別", iBoard);
    return p && p->bGetCurConditionRespond(iCondition, tOut);
}

bool C_DIRode::bGetCurConditionKeys(int32_t iBoard, int32_t iCondition, std::vector<T_StockInfoKeys>& vOut) {
    Hold h(m_lock);
    using T_Member = C_BKCurStatus::T_CurConditionMember;
    std::vector<T_Member> v;
    bool bMissing;
    C_BKCurStatus* p = pStore(iBoard, bMissing);
    if (bMissing && iBoard == kBothListedBoards) {
        // As the answer by code: a code of both boards keeps board 0's entry.
        C_BKCurStatus* p0 = pStore(0, bMissing);
        // bMissing is overwritten by these two lookups and not read again; the null checks cover
        // an absent store as well as a failed one.
        C_BKCurStatus* p1 = pStore(1, bMissing);
        if (p0) p0->bGetCurConditionMembers(iCondition, v);
        // Marks where board 0's members end and board 1's begin, which works because the members
        // are appended to v.
        const size_t uFirst = v.size();
        if (p1) p1->bGetCurConditionMembers(iCondition, v);
        // With nothing from one of the boards there can be no code shared between them, so the
        // sort is skipped.
        if (uFirst > 0 && v.size() > uFirst) {
            // The views are taken only now, when v has stopped growing, because a reallocation
            // could move the text they refer to. The removal below shifts only elements from
            // uFirst on, so the viewed ones stay in place.
            std::vector<std::string_view> vCodes;
            vCodes.reserve(uFirst);
            for (size_t i = 0; i < uFirst; ++i) vCodes.push_back(v[i].sCode);
            std::sort(vCodes.begin(), vCodes.end());
            // Drops board 1 members whose code board 0 also has. With A, B from board 0 and B, C
            // from board 1, uFirst is 2, the second B goes and A, B, C remain.
            v.erase(std::remove_if(v.begin() + static_cast<std::ptrdiff_t>(uFirst), v.end(),
                                   [&](const T_Member& t) { return std::binary_search(vCodes.begin(), vCodes.end(), t.sCode); }),
                    v.end());
        }
        for (const T_Member& t : v) vOut.push_back(t.tKey);
        return true;
    }
    if (bMissing) iBugOut(0, "[C_DIRode] bGetCurConditionKeys(%d) 漏加盤別", iBoard);
    // On failure vOut keeps what the caller had in it, since the members are first gathered in v.
    if (!p || !p->bGetCurConditionMembers(iCondition, v)) return false;
    for (const T_Member& t : v) vOut.push_back(t.tKey);
    return true;
}

bool C_DIRode::bRegisterCurMailbox(C_Channel& rEndpoint, int32_t iBoard, int32_t iCondition) {
    Hold h(m_lock);
    const std::string sName = sMailboxName(iBoard, iCondition);
    // The endpoint listens before the store learns the name, so a message sent right after
    // registration already has a listener. A refusal closes the endpoint again.
    rEndpoint.iOpenListener(sName);
    if (bRegisterCurCondition(sName, iBoard, iCondition)) return true;
    rEndpoint.vClose();
    iBugOut(0, "[C_DIRode]註冊失敗(%s)[%d]", sName.c_str(), 153);
    return false;
}

void C_DIRode::vUnRegisterCurMailbox(C_Channel& rEndpoint, int32_t iBoard, int32_t iCondition) {
    Hold h(m_lock);
    // The name is read back from the endpoint because it contains a time stamp and cannot be
    // rebuilt. Board and condition must be those used to register; the endpoint itself is left
    // open for the caller to close.
    const std::string sName = rEndpoint.sGetName();
    if (sName.empty()) {
        iBugOut(0, "[C_DIRode]反註冊(%s)邏輯有誤[%d]", sName.c_str(), 168);
        return;
    }
    vUnRegisterCurCondition(sName, iBoard, iCondition);
}

// ---- tick conditions ----------------------------------------------------------

bool C_DIRode::bRegisterTickCondition(const std::string& sMailbox, int32_t iBoard, int32_t iCondition) {
    // Two null records select the store's registration without parameters.
    return bRegisterTickCondition(sMailbox, iBoard, iCondition, nullptr, nullptr);
}

bool C_DIRode::bRegisterTickCondition(const std::string& sMailbox, int32_t iBoard, int32_t iCondition,
                                      const T_TickConditionParam* pHigh, const T_TickConditionParam* pLow) {
    Hold h(m_lock);
    bool bMissing;
    C_BKCurStatus* p = pStore(iBoard, bMissing);
    // The same all-or-nothing rule as for the current conditions, with both boards given the same
    // parameter records.
    if (bMissing && iBoard == kBothListedBoards) {
        if (!bRegisterTickCondition(sMailbox, 0, iCondition, pHigh, pLow)) return false;
        if (bRegisterTickCondition(sMailbox, 1, iCondition, pHigh, pLow)) return true;
        vUnRegisterTickCondition(sMailbox, 0, iCondition);
        return false;
    }
    if (bMissing) iBugOut(0, "[C_DIRode] bRegisterTickCondition(%d) 漏加盤別", iBoard);
    if (!p) return false;
    // One record is enough to choose the form with parameters, and the other pointer may then be
    // null. Only when both are null is the short form used.
    return pHigh || pLow ? p->bRegisterTickCondition(sMailbox, iCondition, pHigh, pLow)
                         : p->bRegisterTickCondition(sMailbox, iCondition);
}

void C_DIRode::vUnRegisterTickCondition(const std::string& sMailbox, int32_t iBoard, int32_t iCondition) {
    Hold h(m_lock);
    bool bMissing;
    C_BKCurStatus* p = pStore(iBoard, bMissing);
    // Removes the name from both boards, whichever of them still has it.
    if (bMissing && iBoard == kBothListedBoards) {
        vUnRegisterTickCondition(sMailbox, 0, iCondition);
        vUnRegisterTickCondition(sMailbox, 1, iCondition);
        return;
    }
    if (bMissing) iBugOut(0, "[C_DIRode] vUnRegisterTickCondition(%d) 漏加盤別", iBoard);
    if (p) p->vUnRegisterTickCondition(sMailbox, iCondition);
}

bool C_DIRode::bGetTickConditionRespond(int32_t iBoard, int32_t iCondition,
                                        std::multimap<uint32_t, T_BKTickMessage>& mOut) {
    Hold h(m_lock);
    bool bMissing;
    C_BKCurStatus* p = pStore(iBoard, bMissing);
    // Answers of both boards go into one multimap, so entries with equal keys can stand side by
    // side. The result is true even if neither board had anything.
    if (bMissing && iBoard == kBothListedBoards) {
        bGetTickConditionRespond(0, iCondition, mOut);
        bGetTickConditionRespond(1, iCondition, mOut);
        return true;
    }
    if (bMissing) iBugOut(0, "[C_DIRode] bGetTickConditionRespond(%d) 漏加盤別", iBoard);
    return p && p->bGetTickConditionRespond(iCondition, mOut);
}

bool C_DIRode::bRegisterTickMailbox(C_Channel& rEndpoint, int32_t iBoard, int32_t iCondition) {
    Hold h(m_lock);
    const std::string sName = sMailboxName(iBoard, iCondition);
    rEndpoint.iOpenListener(sName);
    // Both addresses are non-null, so mailboxes registered here go through the store's form with
    // parameters whatever the condition is.
    if (bRegisterTickCondition(sName, iBoard, iCondition, &rNewHighParam(), &rNewLowParam())) return true;
    rEndpoint.vClose();
    iBugOut(0, "[C_DIRode]註冊失敗(%s)[%d]", sName.c_str(), 288);
    return false;
}

void C_DIRode::vUnRegisterTickMailbox(C_Channel& rEndpoint, int32_t iBoard, int32_t iCondition) {
    Hold h(m_lock);
    // As with the current mailboxes, the endpoint must still carry its registered name; an empty
    // one is logged and nothing is removed.
    const std::string sName = rEndpoint.sGetName();
    if (sName.empty()) {
        iBugOut(0, "[C_DIRode]反註冊(%s)邏輯有誤[%d]", sName.c_str(), 303);
        return;
    }
    vUnRegisterTickCondition(sName, iBoard, iCondition);
}

bool C_DIRode::bRegisterAlarmKernel(C_Channel& rEndpoint, int32_t iBoard) {
    Hold h(m_lock);
    char a[100] = {};
    // Unlike the other mailboxes this name has no screen index or stamp, so it is the same on each
    // call for a board: board 6 gives DIRode[AlarmKernel][6].
    std::snprintf(a, sizeof a, "DIRode[AlarmKernel][%d]", iBoard);
    rEndpoint.iOpenListener(a);
    // Registers for condition 0 without parameter records. For board 2 the one name, ending in
    // [2], is entered on boards 0 and 1.
    if (bRegisterTickCondition(a, iBoard, 0)) return true;
    rEndpoint.vClose();
    iBugOut(0, "[C_DIRode]註冊失敗(DIRodeToAlarmKernel)[%d]", 348);
    return false;
}

// ---- values -------------------------------------------------------------------

bool C_DIRode::bCheckCurNotify(int32_t iBoard, const T_StockInfoKeys& tKey, int32_t& iLastSeen) {
    Hold h(m_lock);
    bool bMissing;
    C_BKCurStatus* p = pStore(iBoard, bMissing);
    // Board 1 is asked only if board 0 reports nothing, and both work on the same iLastSeen.
    if (bMissing && iBoard == kBothListedBoards)
        return bCheckCurNotify(0, tKey, iLastSeen) || bCheckCurNotify(1, tKey, iLastSeen);
    if (bMissing) iBugOut(0, "[C_DIRode] bCheckCurNotify(%d) 漏加盤別", iBoard);
    return p && p->bCheckCurNotify(tKey, iLastSeen);
}

bool C_DIRode::bGetCurInt32(int32_t iBoard, const T_StockInfoKeys& tKey, std::map<int32_t, int32_t>& mOut) {
    Hold h(m_lock);
    bool bMissing;
    C_BKCurStatus* p = pStore(iBoard, bMissing);
    // Board 0 has precedence: once it answers true, board 1 is not asked. The other value getters
    // follow the same order.
    if (bMissing && iBoard == kBothListedBoards) return bGetCurInt32(0, tKey, mOut) || bGetCurInt32(1, tKey, mOut);
    if (bMissing) iBugOut(0, "[C_DIRode] bGetCurInt32(%d) 漏加盤別", iBoard);
    return p && p->bGetCurInt32(tKey, mOut);
}

// aiId and aiOut must each have n elements. The caller supplies the storage, so no map is built
// for the request.
bool C_DIRode::bGetCurInt32s(int32_t iBoard, const T_StockInfoKeys& tKey, const int32_t* aiId, size_t n,
                             int32_t* aiOut) {
    Hold h(m_lock);
    bool bMissing;
    C_BKCurStatus* p = pStore(iBoard, bMissing);
    if (bMissing && iBoard == kBothListedBoards)
        return bGetCurInt32s(0, tKey, aiId, n, aiOut) || bGetCurInt32s(1, tKey, aiId, n, aiOut);
    if (bMissing) iBugOut(0, "[C_DIRode] bGetCurInt32(%d) 漏加盤別", iBoard);
    return p && p->bGetCurInt32s(tKey, aiId, n, aiOut);
}

bool C_DIRode::bGetCurDouble(int32_t iBoard, const T_StockInfoKeys& tKey, std::map<int32_t, double>& mOut) {
    Hold h(m_lock);
    bool bMissing;
    C_BKCurStatus* p = pStore(iBoard, bMissing);
    if (bMissing && iBoard == kBothListedBoards) return bGetCurDouble(0, tKey, mOut) || bGetCurDouble(1, tKey, mOut);
    if (bMissing) iBugOut(0, "[C_DIRode] bGetCurInt32(%d) 漏加盤別", iBoard);
    return p && p->bGetCurDouble(tKey, mOut);
}

bool C_DIRode::bGetCurString(int32_t iBoard, const T_StockInfoKeys& tKey, std::map<int32_t, std::string>& mOut) {
    Hold h(m_lock);
    bool bMissing;
    C_BKCurStatus* p = pStore(iBoard, bMissing);
    if (bMissing && iBoard == kBothListedBoards) return bGetCurString(0, tKey, mOut) || bGetCurString(1, tKey, mOut);
    if (bMissing) iBugOut(0, "[C_DIRode] bGetCurString(%d) 漏加盤別", iBoard);
    return p && p->bGetCurString(tKey, mOut);
}

void C_DIRode::vSetUserNoteToDataBase(int32_t iBoard, const T_StockInfoKeys& tKey, const std::string& sNote,
                                      int32_t iNote) {
    Hold h(m_lock);
    bool bMissing;
    C_BKCurStatus* p = pStore(iBoard, bMissing);
    // A write has no first match to stop at, so the note goes to both boards. No result comes back
    // from either.
    if (bMissing && iBoard == kBothListedBoards) {
        vSetUserNoteToDataBase(0, tKey, sNote, iNote);
        vSetUserNoteToDataBase(1, tKey, sNote, iNote);
        return;
    }
    if (bMissing) iBugOut(0, "[C_DIRode] vSetUserNoteToDataBase(%d) 漏加盤別", iBoard);
    if (p) p->vSetUserNoteToDataBase(tKey, sNote, iNote);
}

// Key and Map are deduced from the arguments and must match the signature of the member function
// passed as pfn. The body is visible only in this source file, so new getters built on it belong
// here too.
template <typename Key, typename Map>
bool C_DIRode::bDerived(int32_t iBoard, const Key& tKey, Map& mOut, bool (C_BKCurStatus::*pfn)(const Key&, Map&)) {
    Hold h(m_lock);
    bool bMissing;
    C_BKCurStatus* p = pStore(iBoard, bMissing);
    if (bMissing && iBoard == kBothListedBoards)
        return bDerived(0, tKey, mOut, pfn) || bDerived(1, tKey, mOut, pfn);
    if (bMissing) iBugOut(0, "[C_DIRode] bGetCurInt32(%d) 漏加盤別", iBoard);
    return p && (p->*pfn)(tKey, mOut);
}

bool C_DIRode::bGetMALine(int32_t iBoard, const std::string& sCode,
                          std::map<std::string, N_ApKernel::T_KBarValues>& mOut) {
    return bDerived(iBoard, sCode, mOut, &C_BKCurStatus::bGetMALine);
}

bool C_DIRode::bGetRSV(int32_t iBoard, const std::string& sCode, std::map<std::string, N_ApKernel::T_RsvData>& mOut) {
    return bDerived(iBoard, sCode, mOut, &C_BKCurStatus::bGetRSV);
}

bool C_DIRode::bGetDIF(int32_t iBoard, const std::string& sCode, std::map<std::string, N_ApKernel::T_DifData>& mOut) {
    return bDerived(iBoard, sCode, mOut, &C_BKCurStatus::bGetDIF);
}

bool C_DIRode::bGetHisRecord(int32_t iBoard, const std::string& sCode,
                             std::map<std::string, N_ApKernel::T_BullIndexCache>& mOut) {
    return bDerived(iBoard, sCode, mOut, &C_BKCurStatus::bGetHisRecord);
}

bool C_DIRode::bGetHisPair(int32_t iBoard, const std::string& sCode,
                           std::map<std::string, N_ApKernel::C_TEK_DivTranslate>& mOut) {
    return bDerived(iBoard, sCode, mOut, &C_BKCurStatus::bGetHisPair);
}

bool C_DIRode::bGetJ2(int32_t iBoard, const T_StockInfoKeys& tKey, std::map<std::string, N_ApKernel::T_J2Data>& mOut) {
    // Looked up by commodity key where the other derived getters use the code, so Key becomes
    // T_StockInfoKeys.
    return bDerived(iBoard, tKey, mOut, &C_BKCurStatus::bGetJ2);
}

// Searches in ascending board order and returns the first board whose store has the key, so 2 is
// never returned. Since 0 is a valid board, callers must compare with -1 to detect a miss.
int32_t C_DIRode::eGetRegistMode(const T_StockInfoKeys& tKey) {
    Hold h(m_lock);
    for (auto& [iBoard, p] : m_mBoards)
        if (p && p->bHasKey(tKey)) return iBoard;
    iBugOut(0, "[C_DIRode] eGetRegistMode(%s) 找不到盤別", T_StockInfoKeys::sKeyText(tKey).c_str());
    return -1;
}

// ---- lifecycle and routine ------------------------------------------------------

void C_DIRode::vConstructAll() {
    Hold h(m_lock);
    for (auto& [iBoard, p] : m_mBoards)
        if (p) p->vConstructCurInfos(m_pKernelList);
}

// Empties the stores but keeps the objects, so the pointers in m_vStores stay usable and
// vConstructAll can fill them again.
void C_DIRode::vClearAll() {
    Hold h(m_lock);
    for (auto& [iBoard, p] : m_mBoards)
        if (p) p->vClear();
}

void C_DIRode::vRoutine() {
    // Declared before the batch and so destroyed after it: the batch ends while the lock is still
    // held.
    Hold h(m_lock);
    // The mailboxes hear of this pass's messages once, at its end.
    N_System::N_Channel::C_TrafficBatch batch;
    const unsigned char* pData = nullptr;
    int iSize = 0;
    for (bool b = m_oHub.bFront(pData, iSize); b; b = m_oHub.bNextFront(pData, iSize)) {
        // Only a terminated text within the message counts.
        const void* pEnd = pData && iSize > 0 ? std::memchr(pData, 0, static_cast<size_t>(iSize)) : nullptr;
        // The terminator check comes first because the comparison reads up to a zero byte and
        // would otherwise run past the message. Null, empty or unterminated messages are skipped,
        // as is any other text.
        if (pEnd && N_Platform::bBig5EqualNoCase(reinterpret_cast<const char*>(pData), kRebuild)) {
            vClearAll();
            vConstructAll();
        }
    }
    // Runs after the channel is drained, so a rebuild requested in this pass is already in effect
    // for the stores.
    for (C_BKCurStatus* p : m_vStores) p->vRoutine();
}

// Sums over the stores that initialised; bNoticesPending compares this and the tick sum with zero.
int32_t C_DIRode::iCurBacklog() {
    int32_t n = 0;
    for (C_BKCurStatus* p : m_vStores) n += p->iCurBacklog();
    return n;
}

int32_t C_DIRode::iTickBacklog() {
    int32_t n = 0;
    for (C_BKCurStatus* p : m_vStores) n += p->iTickBacklog();
    return n;
}

bool bDIRodeGetCurString(int32_t iBoard, const T_StockInfoKeys& tKey, std::map<int32_t, std::string>& mOut) {
    return C_DIRode::rInstance().bGetCurString(iBoard, tKey, mOut);
}

// The result is true even if some board has no store; such boards are passed over.
bool bCreateUpdateHub() {
    C_DIRode::rInstance().vConstructAll();
    return true;
}

void vClearUpdateHub() {
    // The check keeps teardown from reaching for a singleton that has already been destroyed.
    if (!N_System::N_Memory::C_Singleton<C_DIRode>::bDestroyed()) C_DIRode::rInstance().vClearAll();
}
