/*
 * Keeps one record per commodity of a kernel and tells registered mailboxes when records meet
 * numbered conditions. vConstructCurInfos fills the store; vRoutine then drains two channels, one
 * whose notices add, delete or recheck records, and one whose ticks update the records' tick state
 * and feed a ring of 30 messages per condition. Registering creates the set or ring that the
 * checks rely on, so a registered condition without one is logged as a logic error. Sets and index
 * hold plain pointers to records owned by m_mRecords, so a record must leave its sets before it is
 * destroyed.
 */
#include "kernel/BKCurStatus.h"

#include "foundation/BugOut.h"
#include "kernel/ApKernel.h"
#include "kernel/CurStatus.h"
#include "kernel/Kernel.h"
#include "kernel/KernelLookup.h"
#include "kernel/TEKDivTranslate.h"
#include "kernel/UserNotes.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

using N_ApKernel::C_CurStatus;
using N_System::N_Channel::C_Channel;
using N_System::N_Channel::C_ChannelPtr;

namespace {

constexpr double kEpsilon = 2.220446049250313e-16;  // 2^-52

std::string sKeyText(const T_StockInfoKeys& k) { return T_StockInfoKeys::sKeyText(k); }

// Copies at most uRoom - 1 bytes and ends the text with a 0. uRoom must be at least 1, since 0 - 1
// would wrap to a huge length.
void vCopyText(char* pOut, size_t uRoom, const std::string& s) {
    const size_t n = s.size() < uRoom - 1 ? s.size() : uRoom - 1;
    std::memcpy(pOut, s.data(), n);
    pOut[n] = 0;
}

}  // namespace

// ---- parameters ---------------------------------------------------------------

bool T_TickConditionParam::bMatch(int32_t iYesterdayVolume, int32_t iLast, int32_t iReference,
                                  const T_BKTickNotice& n) const {
    // Today's total in percent of yesterday's volume, 0 when there was none: 1500 against 1000
    // gives 150.0. Multiplying by 100.0 first makes the whole calculation floating point, so the
    // fraction is kept.
    const double dRatio = iYesterdayVolume != 0 ? n.iTotalVolume * 100.0 / iYesterdayVolume : 0.0;
    // Change in percent of the reference: 10500 against 10000 gives 5.0, 9500 gives -5.0. A price
    // of 0 counts as no price and gives no change.
    const double dChange =
        iReference != 0 && iLast != 0 && iLast != iReference ? (double(iLast) - iReference) * 100.0 / iReference : 0.0;
    bool bChange;
    // Mode 5 wants a change at or above the threshold, mode 9 one at or below it, so a fall is
    // asked for with a negative number: with -3.0, a change of -5.0 matches and -2.0 does not. A
    // threshold of 0 switches the test off in both modes; with another mode nothing matches.
    if (iMode == 5) {
        bChange = std::fabs(dChangeThreshold) < kEpsilon || dChange >= dChangeThreshold;
    } else if (iMode == 9) {
        bChange = std::fabs(dChangeThreshold) < kEpsilon || dChange <= dChangeThreshold;
    } else {
        bChange = false;
    }
    // A ratio of 0 switches this test off in the same way; the minimum tick volume has no such
    // exception.
    const bool bRatio = std::fabs(dVolumeRatio) < kEpsilon || dRatio >= dVolumeRatio;
    return bChange && bRatio && n.iVolume >= iMinTickVolume;
}

// ---- one commodity ------------------------------------------------------------

C_OneBKCurInfo::~C_OneBKCurInfo() = default;

// Also runs on an existing record whose commodity is set up again. Handle, texts, flags and tick
// state are replaced, but the slots in m_aiSlot are left alone, because the sets still list this
// record. Without a ready handle nothing is changed.
bool C_OneBKCurInfo::vInitial(const T_StockInfoKeys& tKey, std::unique_ptr<C_CurStatus> pHandle,
                              const C_BKCurStatusField* pField) {
    if (!pHandle || !pHandle->bIsReady()) return false;
    m_pHandle = std::move(pHandle);
    // vAdvanceCounter does not produce -1, so a reader that remembers a running counter sees the
    // new handle as a change.
    m_iCounter = -1;
    m_pField = pField;
    m_sInputCode = m_pHandle->sGetTextByName("輸入碼", "");
    m_sName = m_pHandle->sGetTextByName("名稱", "");
    m_sContractName = m_pHandle->sGetTextByName("合約名稱", "");
    m_tKey = tKey;
    m_abCondition.fill(false);
    vClearTickState();
    return true;
}

// A previous high or low of 0 means that no tick has been seen, so the first tick after a clear
// cannot count as a new high or low.
void C_OneBKCurInfo::vClearTickState() {
    m_bAtLimitUp = m_bAtLimitDown = m_bLeftLimitUp = m_bLeftLimitDown = false;
    m_bNewHigh = m_bNewLow = false;
    m_iPrevHigh = m_iPrevLow = 0;
    m_iMarkedRun = m_iUnmarkedRun = m_iBigRun = 0;
}

// Runs from 1 to kCounterWrap and back to 1; the -1 of a fresh handle also goes to 1. Readers may
// compare for equality only, as a later value can be the smaller one.
void C_OneBKCurInfo::vAdvanceCounter() { m_iCounter = m_iCounter >= 1 && m_iCounter < kCounterWrap ? m_iCounter + 1 : 1; }

int32_t C_OneBKCurInfo::lInt32(int32_t iId) const {
    // Ids 140 to 145 are the user notes, which exist as text only and are served by String.
    if (!m_pField || (iId >= 140 && iId <= 145)) return 0;
    return m_pField->lInt32(iId, m_pHandle.get());
}

void C_OneBKCurInfo::vInt32s(const int32_t* aiId, size_t n, int32_t* aiOut) const {
    if (m_pField) m_pField->vInt32s(aiId, n, m_pHandle.get(), aiOut);
    else std::fill(aiOut, aiOut + n, 0);
}

// Name and contract name are cached in the record. An empty cache is asked for again on each call,
// so a text that arrives after the record was made is still picked up; once filled, it is served
// from here until the next vInitial.
void C_OneBKCurInfo::String(int32_t iId, std::string& sOut) {
    sOut.clear();
    if (!m_pField) return;
    switch (iId) {
    case 0:
        if (m_sName.empty()) m_pField->String(0, m_pHandle.get(), m_sName);
        sOut = m_sName;
        return;
    case 1:
        sOut = m_sInputCode;
        return;
    case 2:
        if (m_sContractName.empty()) m_pField->String(2, m_pHandle.get(), m_sContractName);
        sOut = m_sContractName;
        return;
    default:
        break;
    }
    if (iId >= 140 && iId <= 145) {
        // Maps the ids to notes 1 to 6: 140 is note 1 and 145 is note 6. With no note store the
        // text stays empty.
        if (I_UserNotes* p = pUserNotes()) sOut = p->sGetNote(m_sInputCode, iId - 139);
        return;
    }
    m_pField->String(iId, m_pHandle.get(), sOut);
}

// Derives the condition from the current field values and brings the membership in tSet into line
// with it. True means that the record has just joined or left the set, which the callers turn into
// a message; an unchanged membership gives false.
bool C_OneBKCurInfo::bCheckCurCondition(int32_t iCondition, T_CurConditionMembers& tSet, bool bForce) {
    bool bTrue;
    switch (iCondition) {
    case 0:
        iBugOut(0, "[C_OneBKCurInfo]bCheckCurCondition(E_CUR_Notify)不走這[%d]", 1244);
        return false;
    // The value 3 of field 130 meets conditions 1 and 2 alike, so a record can be in both sets at
    // once.
    case 1: { const int32_t v = lInt32(130); bTrue = v == 1 || v == 3; break; }
    case 2: { const int32_t v = lInt32(130); bTrue = v == 2 || v == 3; break; }
    case 3: bTrue = lInt32(131) == 1; break;
    case 4: bTrue = lInt32(131) == 2; break;
    case 5: { const int32_t v = lInt32(132); bTrue = v == 1 || v == 2; break; }
    case 6: bTrue = lInt32(133) != 0; break;
    case 7: bTrue = lInt32(134) == 1; break;
    case 8: bTrue = lInt32(136) != 0; break;
    case 9: { const int32_t v = lInt32(137); bTrue = v == 2 || v == 3; break; }
    default:
        iBugOut(0, "[C_OneBKCurInfo]bCheckCurCondition(%d)漏加條件", iCondition);
        return false;
    }
    bool& rFlag = m_abCondition[static_cast<size_t>(iCondition)];
    // Quick way out while the flag is unchanged. bForce passes it when the flag may disagree with
    // the set: after a new handle the flag is false while the slot may still be 4, and if the
    // condition is now false too, only a forced check takes the record out.
    if (bTrue == rFlag && !bForce) return false;
    rFlag = bTrue;
    // The set, not the flag, says whether this is news: a new handle
    // clears the flags of a record the sets still hold.
    if (bTrue == bInSet(iCondition)) return false;
    if (bTrue) {
        vJoinSet(iCondition, tSet);
        return true;
    }
    return bLeaveSet(iCondition, tSet);
}

// The size before push_back is the index the record is about to get. It must not be in the set
// yet: a second entry would overwrite the slot, and the first could no longer be removed.
void C_OneBKCurInfo::vJoinSet(int32_t iCondition, T_CurConditionMembers& tSet) {
    m_aiSlot[static_cast<size_t>(iCondition)] = static_cast<int32_t>(tSet.vRecords.size());
    tSet.vRecords.push_back(this);
}

// Removes in constant time by moving the last record into the gap, so the order of a set is not
// kept. Taking A out of A, B, C puts C into slot 0 and leaves C, B.
bool C_OneBKCurInfo::bLeaveSet(int32_t iCondition, T_CurConditionMembers& tSet) {
    int32_t& rSlot = m_aiSlot[static_cast<size_t>(iCondition)];
    if (rSlot < 0) return false;
    C_OneBKCurInfo* pLast = tSet.vRecords.back();
    tSet.vRecords[static_cast<size_t>(rSlot)] = pLast;
    pLast->m_aiSlot[static_cast<size_t>(iCondition)] = rSlot;
    tSet.vRecords.pop_back();
    // Must come last: when this record is itself the last one, the write through pLast has just
    // set the same slot to a valid index.
    rSlot = -1;
    return true;
}

// Writes to each listed record, so the records must still exist. A slot left behind would later
// send bLeaveSet to a position in a set that no longer holds the record.
void C_OneBKCurInfo::vForgetMembers(int32_t iCondition, T_CurConditionMembers& tSet) {
    for (C_OneBKCurInfo* p : tSet.vRecords) p->m_aiSlot[static_cast<size_t>(iCondition)] = -1;
    tSet.vRecords.clear();
    tSet.mLeft.clear();
}

// Compares this tick with what the previous one left behind, so it must run exactly once per tick
// and before bCheckTickCondition reads the results.
void C_OneBKCurInfo::vUpdateTickState(const T_BKTickNotice& n) {
    // Needs the old at-limit flag and so comes before its update. A commodity at the limit whose
    // next tick has byAtLimitUp 0 gets the left flag for that tick; the tick after it clears the
    // flag again.
    m_bLeftLimitUp = m_bAtLimitUp && n.byAtLimitUp == 0;
    m_bAtLimitUp = n.byAtLimitUp != 0;
    m_bLeftLimitDown = m_bAtLimitDown && n.byAtLimitDown == 0;
    m_bAtLimitDown = n.byAtLimitDown != 0;

    const int32_t iHigh = lInt32(8);
    // Only a rise over a known earlier high counts: from 100 to 101 it can be a new high, staying
    // at 101 is none. Without a parameter object the flag stays false.
    m_bNewHigh = m_pHighParam && m_iPrevHigh != 0 && m_iPrevHigh < iHigh &&
                 m_pHighParam->bMatch(lInt32(26), lInt32(6), lInt32(12), n);
    // Stored even if the parameters turned the tick down, so a rejected high is not offered again
    // by the next tick at the same price.
    m_iPrevHigh = iHigh;
    const int32_t iLow = lInt32(9);
    m_bNewLow = m_pLowParam && m_iPrevLow != 0 && m_iPrevLow > iLow &&
                m_pLowParam->bMatch(lInt32(26), lInt32(6), lInt32(12), n);
    m_iPrevLow = iLow;

    // The two runs exclude each other, and a tick without volume ends both. The marks 1, 1, 0 on
    // ticks with volume give marked runs of 1, 2, 0 and unmarked runs of 0, 0, 1.
    if (n.iVolume == 0) {
        m_iMarkedRun = m_iUnmarkedRun = 0;
    } else if (n.byTradeSideMark) {
        ++m_iMarkedRun;
        m_iUnmarkedRun = 0;
    } else {
        ++m_iUnmarkedRun;
        m_iMarkedRun = 0;
    }
    // Counts consecutive ticks of at least the threshold; one smaller tick, or a field reader
    // without a layout, puts the run back to 0.
    if (m_pField && m_pField->pGetLayout() && n.iVolume >= m_pField->iBigOrderThreshold()) {
        ++m_iBigRun;
    } else {
        m_iBigRun = 0;
    }
}

// Judges one condition from the state that vUpdateTickState left and, if it holds, fills in the
// commodity's part of the message. The notice, board, kind and condition number are added by the
// caller.
bool C_OneBKCurInfo::bCheckTickCondition(int32_t iCondition, T_BKTickMessage& m) {
    const bool bRunsKnown = m_pField != nullptr;
    bool bTrue;
    switch (iCondition) {
    case 0: bTrue = true; break;
    case 1: bTrue = m_bAtLimitUp; break;
    case 2: bTrue = m_bAtLimitDown; break;
    case 3: bTrue = m_bLeftLimitUp; break;
    case 4: bTrue = m_bLeftLimitDown; break;
    case 5: bTrue = m_bNewHigh; break;
    case 6:
        bTrue = bRunsKnown && m_pField->bRunReached(m_iMarkedRun);
        m.iRun = m_iMarkedRun;
        break;
    case 7:
        bTrue = bRunsKnown && m_pField->bRunReached(m_iUnmarkedRun);
        m.iRun = m_iUnmarkedRun;
        break;
    case 8:
        // Holds on each tick of a big-order run from the first on, whereas conditions 6 and 7
        // leave it to bRunReached which run lengths count.
        bTrue = m_iBigRun != 0;
        m.iRun = m_iBigRun;
        break;
    case 9: bTrue = m_bNewLow; break;
    default:
        iBugOut(0, "[C_OneBKCurInfo]bCheckTickCondition(%d)漏加條件", iCondition);
        return false;
    }
    if (!bTrue) return false;
    vCopyText(m.szInputCode, sizeof m.szInputCode, m_sInputCode);
    std::string sName;
    String(0, sName);
    vCopyText(m.szName, sizeof m.szName, sName);
    m.iReference = lInt32(12);
    m.iDecimals = lInt32(3);
    m.iInsideVolume = lInt32(24);
    m.iOutsideVolume = lInt32(25);
    m.iOpen = lInt32(7);
    m.iYesterdayVolume = lInt32(26);
    return true;
}

// ---- the store ----------------------------------------------------------------

size_t C_BKCurStatus::C_RecordIndex::uHash(const T_StockInfoKeys& k) {
    // Packs key bytes 0 to 7 into a and 8 to 10 into b, then mixes both. The last fold brings high
    // bits down, because the callers keep only the low bits through their mask.
    uint64_t a = 0;
    std::memcpy(&a, k.abyKey, 8);
    const uint64_t b = uint64_t(k.abyKey[8]) | uint64_t(k.abyKey[9]) << 8 | uint64_t(k.abyKey[10]) << 16;
    uint64_t h = (a ^ (b << 40)) * 0x9E3779B97F4A7C15ull;
    h ^= (b + (h >> 29)) * 0xC2B2AE3D27D4EB4Full;
    return static_cast<size_t>(h ^ (h >> 32));
}

C_OneBKCurInfo* C_BKCurStatus::C_RecordIndex::pFind(const T_StockInfoKeys& tKey) const {
    if (m_vSlots.empty()) return nullptr;
    // The mask works as a modulo only for a power of two, which vGrow ensures by starting at 64
    // and doubling.
    const size_t uMask = m_vSlots.size() - 1;
    for (size_t i = uHash(tKey) & uMask;; i = (i + 1) & uMask) {
        const T_Slot& t = m_vSlots[i];
        if (!t.p) return nullptr;  // never full: a free slot ends every run
        if (std::memcmp(t.tKey.abyKey, tKey.abyKey, sizeof tKey.abyKey) == 0) return t.p;
    }
}

void C_BKCurStatus::C_RecordIndex::vSet(const T_StockInfoKeys& tKey, C_OneBKCurInfo* p) {
    if (!p) {
        vErase(tKey);
        return;
    }
    // Keeps the table at most half full, which leaves the free slots that end the probing loops.
    // With 64 slots the 33rd key makes 2 * 33 = 66 and doubles the table; an empty table gets its
    // first slots here too.
    if (2 * (m_uUsed + 1) > m_vSlots.size()) vGrow();
    const size_t uMask = m_vSlots.size() - 1;
    for (size_t i = uHash(tKey) & uMask;; i = (i + 1) & uMask) {
        T_Slot& t = m_vSlots[i];
        if (!t.p) {
            t.tKey = tKey;
            t.p = p;
            ++m_uUsed;
            return;
        }
        if (std::memcmp(t.tKey.abyKey, tKey.abyKey, sizeof tKey.abyKey) == 0) {
            t.p = p;
            return;
        }
    }
}

void C_BKCurStatus::C_RecordIndex::vErase(const T_StockInfoKeys& tKey) {
    if (m_vSlots.empty()) return;
    const size_t uMask = m_vSlots.size() - 1;
    size_t i = uHash(tKey) & uMask;
    for (;; i = (i + 1) & uMask) {
        if (!m_vSlots[i].p) return;
        if (std::memcmp(m_vSlots[i].tKey.abyKey, tKey.abyKey, sizeof tKey.abyKey) == 0) break;
    }
    // Moves back the later entries of the run that may sit there, so that
    // no lookup stops at the freed slot before its entry.
    for (size_t j = (i + 1) & uMask; m_vSlots[j].p; j = (j + 1) & uMask) {
        // With the gap at 5 and an entry at 7, a home of 6 stays, since its lookup starts behind
        // the gap, while a home of 5 or 4 moves to 5. The second form serves a run that wraps: gap
        // 62, entry at 1 and home 63 stays.
        const size_t uHome = uHash(m_vSlots[j].tKey) & uMask;
        // Stays when its home lies cyclically in (i, j].
        const bool bStays = i <= j ? (i < uHome && uHome <= j) : (i < uHome || uHome <= j);
        if (bStays) continue;
        // The place the entry came from is the new gap, and the scan goes on with it to the end of
        // the run. Only the final gap is emptied.
        m_vSlots[i] = m_vSlots[j];
        i = j;
    }
    m_vSlots[i] = T_Slot{};
    --m_uUsed;
}

void C_BKCurStatus::C_RecordIndex::vClear() {
    m_vSlots.clear();
    m_uUsed = 0;
}

void C_BKCurStatus::C_RecordIndex::vGrow() {
    std::vector<T_Slot> vOld;
    vOld.swap(m_vSlots);
    // A home slot depends on the mask, so each entry is placed anew instead of being copied
    // across. The count restarts at 0 because vSet counts them again; the doubled table has room,
    // so vSet does not grow it in turn.
    m_vSlots.resize(vOld.empty() ? 64 : vOld.size() * 2);
    m_uUsed = 0;
    for (const T_Slot& t : vOld)
        if (t.p) vSet(t.tKey, t.p);
}

// Rebuilds the list of routes that messages are sent to. It must follow each change of mByName, or
// a removed mailbox would stay in the list and a new one would get nothing. Channels that give no
// route are left out.
void C_BKCurStatus::T_Mailboxes::vRelist() {
    vRoutes.clear();
    for (const auto& [sName, p] : mByName)
        if (N_System::N_Channel::T_ChannelRoute* r = p->pSendRoute()) vRoutes.push_back(r);
}

C_BKCurStatus::~C_BKCurStatus() {
    m_iBoard = -1;
    m_sName.clear();
    m_sNoticeChannel.clear();
    m_sTickChannel.clear();
    m_mSets.clear();
    m_mRecords.clear();
    m_oFind.vClear();
    m_mCodes.clear();
    m_mRings.clear();
    m_mCurRegistry.clear();
    m_mTickRegistry.clear();
    m_oNotices.vClose();
    m_oTicks.vClose();
}

// Sets names and opens listeners only; the records come with vConstructCurInfos. An empty channel
// name means that this kind of notice is not listened to, and vRoutineBody then skips it.
bool C_BKCurStatus::bInitial(int32_t iBoard, const std::string& sName, const std::string& sNoticeChannel,
                             const std::string& sTickChannel) {
    if (sName.empty()) return false;
    m_iBoard = iBoard;
    m_sName = sName;
    m_sNoticeChannel = sNoticeChannel;
    m_sTickChannel = sTickChannel;
    if (!sNoticeChannel.empty()) m_oNotices.iOpenListener(sNoticeChannel);
    if (!sTickChannel.empty()) m_oTicks.iOpenListener(sTickChannel);
    return true;
}

// Without a kernel vAddCurInfo does nothing, so notices cannot add records until the next rebuild
// finds one.
void C_BKCurStatus::vForgetKernel() {
    m_pKernel = nullptr;
    m_oField.vClear();
}

void C_BKCurStatus::vConstructCurInfos(N_ApKernel::C_ApKernel* pManager) {
    try {
        iBugOut(0, "[C_BKCurStatus]重建[%s]商品 start[%d]", m_sName.c_str(), 1804);
        // Clears before looking for the kernel, so registered mailboxes get their reset message
        // even if none is found. Registrations survive the rebuild with empty sets; adding records
        // below does not evaluate conditions, which happens with later notices.
        vClear();
        N_ApKernel::C_ApKernel* pList = pManager ? pManager : N_ApKernel::pGetLookupManager();
        if (!pList) return;
        N_ApKernel::C_Kernel* pKernel = pList->pFindKernel(m_sName.c_str());
        if (!pKernel || !pKernel->pGetCurStatusStructInfo()) {
            vForgetKernel();
            return;
        }
        m_pKernel = pKernel;
        m_oField.vSetLayout(pKernel->pGetCurStatusStructInfo());
        m_oField.vInitial();
        std::vector<T_StockInfoKeys> vKeys;
        pKernel->vGetAllKeys(vKeys, "", "");
        for (const T_StockInfoKeys& k : vKeys) {
            if (m_oFind.bHas(k)) {
                iBugOut(0, "[C_BKCurStatus]重覆建商品[%s][%d]", sKeyText(k).c_str(), 1835);
                continue;
            }
            vAddCurInfo(k);
        }
        iBugOut(0, "[C_BKCurStatus]共重建[%s]商品[%d]筆 end[%d]", m_sName.c_str(), iRecordCount(), 1850);
    } catch (const std::exception&) {
        iBugOut(0, "[Exception] C_BKCurStatus::vConstructCurInfos(%s)", m_sName.c_str());
        vForgetKernel();
    }
}

void C_BKCurStatus::vClear() {
    // Both resets come before the records are destroyed, because emptying the sets writes to the
    // records they list.
    vResetCurConditions();
    vResetTickConditions();
    m_mRecords.clear();
    m_oFind.vClear();
    m_mCodes.clear();
    vForgetKernel();
}

void C_BKCurStatus::vAddCurInfo(const T_StockInfoKeys& tKey) {
    if (!m_pKernel) return;
    auto pHandle = std::make_unique<C_CurStatus>();
    pHandle->vAttach(m_pKernel, tKey);
    if (!pHandle->bIsReady()) return;
    // Creates an empty entry for a new key, which must go again if vInitial fails, or the loops
    // over m_mRecords would meet a null pointer. An existing record is reused in place, so the
    // pointers to it in the sets and the index stay valid.
    std::unique_ptr<C_OneBKCurInfo>& p = m_mRecords[tKey];
    const bool bNew = !p;
    if (bNew) p = std::make_unique<C_OneBKCurInfo>();
    if (!p->vInitial(tKey, std::move(pHandle), &m_oField)) {
        if (bNew) m_mRecords.erase(tKey);
        return;
    }
    m_oFind.vSet(tKey, p.get());
    p->vSetTickParams(m_pHighParam, m_pLowParam);
    m_mCodes[p->sInputCode()] = tKey;
    // A commodity deleted while in a set comes back into its place there.
    for (auto& [iCondition, tSet] : m_mSets) {
        if (tSet.mLeft.empty() || p->bInSet(iCondition)) continue;
        auto l = tSet.mLeft.find(p->sInputCode());
        if (l == tSet.mLeft.end()) continue;
        tSet.mLeft.erase(l);
        p->vJoinSet(iCondition, tSet);
    }
}

void C_BKCurStatus::vDeleteCurInfo(const T_StockInfoKeys& tKey) {
    auto it = m_mRecords.find(tKey);
    if (it == m_mRecords.end()) return;
    // A reference into the record, so the record is erased last. It must also have left its sets
    // and the index by then, or they would keep a pointer to a destroyed object.
    const std::string& sCode = it->second->sInputCode();
    auto c = m_mCodes.find(sCode);
    if (c == m_mCodes.end()) {
        iBugOut(0, "[C_BKCurStatus]邏輯錯誤，有BKCurInfo沒有ID對應[%s][%s][%s]", m_sName.c_str(), sKeyText(tKey).c_str(),
                sCode.c_str());
    } else {
        m_mCodes.erase(c);
    }
    // Its code and key stay in the sets it was in, as they always did.
    for (auto& [iCondition, tSet] : m_mSets) {
        if (!it->second->bInSet(iCondition)) continue;
        tSet.mLeft.emplace(it->second->sInputCode(), it->second->rKey());
        it->second->bLeaveSet(iCondition, tSet);
    }
    m_oFind.vErase(tKey);
    m_mRecords.erase(it);
}

// A std::exception is logged and ends this pass only; it does not reach the caller.
void C_BKCurStatus::vRoutine() {
    try {
        vRoutineBody();
    } catch (const std::exception&) {
        iBugOut(0, "[Exception] C_BKCurStatus::vRoutine(%s)", m_sName.c_str());
    }
}

// Takes at most kNoticesPerPass notices from each channel per call, those with a wrong length
// included. The current-status channel goes first, so a record added in this pass is already there
// for its ticks.
void C_BKCurStatus::vRoutineBody() {
    if (!m_sNoticeChannel.empty()) {
        const unsigned char* pData = nullptr;
        int iSize = 0;
        bool bMore = m_oNotices.bFront(pData, iSize);
        for (int32_t i = 0; i < kNoticesPerPass && bMore; ++i) {
            if (iSize != static_cast<int>(sizeof(T_BKCurNotice))) {
                iBugOut(0, "[C_BKCurStatus]通知長度有誤[%s][%d]", m_sName.c_str(), iSize);
                bMore = m_oNotices.bNextFront(pData, iSize);
                continue;
            }
            T_BKCurNotice n;
            // Copied before the queue moves on, since bNextFront points pData at the next notice.
            // The copy also avoids relying on the alignment of the packet's bytes.
            std::memcpy(&n, pData, sizeof n);
            // The next one is looked at only within this pass's share.
            if (i + 1 < kNoticesPerPass) bMore = m_oNotices.bNextFront(pData, iSize);
            else m_oNotices.vPopFront();
            if (bEmptyBKKey(n.tKey)) continue;
            C_OneBKCurInfo* pInfo = pRecord(n.tKey);
            // Kind 1 deletes, kind 0 reports a change and kind 2 sets the record up with a new
            // handle. A change for a commodity without a record is handled like kind 2, so it
            // creates the record instead of being lost.
            if (n.iKind == 1) {
                vDeleteCurInfo(n.tKey);
            } else if (n.iKind == 0 && pInfo) {
                vCheckCurCondRegistryList(*pInfo, false);
                pInfo->vAdvanceCounter();
            } else if (n.iKind == 0 || n.iKind == 2) {
                vAddCurInfo(n.tKey);
                // Looked up again because vAddCurInfo may have added nothing. The check is forced
                // since a new handle has cleared the condition flags.
                if (C_OneBKCurInfo* pNow = pRecord(n.tKey)) vCheckCurCondRegistryList(*pNow, true);
            } else {
                iBugOut(0, "[C_BKCurStatus]收到不明的通知[%s][%d][%s]", m_sName.c_str(), n.iKind, sKeyText(n.tKey).c_str());
            }
        }
    }
    if (!m_sTickChannel.empty()) {
        const unsigned char* pData = nullptr;
        int iSize = 0;
        bool bMore = m_oTicks.bFront(pData, iSize);
        for (int32_t i = 0; i < kNoticesPerPass && bMore; ++i) {
            if (iSize != static_cast<int>(sizeof(T_BKTickNotice))) {
                iBugOut(0, "[C_BKCurStatus]Tick通知長度有誤[%s][%d]", m_sName.c_str(), iSize);
                bMore = m_oTicks.bNextFront(pData, iSize);
                continue;
            }
            T_BKTickNotice n;
            std::memcpy(&n, pData, sizeof n);
            if (i + 1 < kNoticesPerPass) bMore = m_oTicks.bNextFront(pData, iSize);
            else m_oTicks.vPopFront();
            if (C_OneBKCurInfo* pInfo = pRecord(n.tKey)) vCheckTickCondRegistryList(*pInfo, n);
        }
    }
}

namespace {

// One message to every mailbox of a condition, in name order, one copy of
// it for all of them.
void vSendToMailboxes(const std::vector<N_System::N_Channel::T_ChannelRoute*>& vRoutes, const void* pData, int iLength) {
    if (!vRoutes.empty())
        N_System::N_Channel::C_Channel::iSendToRoutes(vRoutes.data(), static_cast<int>(vRoutes.size()), pData, iLength);
}

}  // namespace

// The message carries only a kind and the condition, not the members. Kind 1 says that there is a
// set to look at or that it has changed, kind 3 that it was emptied.
void C_BKCurStatus::vSendCur(int32_t iKind, int32_t iCondition) {
    auto r = m_mCurRegistry.find(iCondition);
    if (r == m_mCurRegistry.end()) return;
    const T_BKCurMessage m{iKind, iCondition};
    vSendToMailboxes(r->second.vRoutes, &m, sizeof m);
}

void C_BKCurStatus::vSendTick(const T_BKTickMessage& m) {
    const int32_t iCondition = m.iCondition;  // a packed member: no reference to it
    auto r = m_mTickRegistry.find(iCondition);
    if (r == m_mTickRegistry.end()) return;
    vSendToMailboxes(r->second.vRoutes, &m, sizeof m);
}

// Evaluates only conditions that have an entry in the registry. The set for each is made by its
// first registration and dropped with its last, so a missing one is an error that ends the whole
// loop.
void C_BKCurStatus::vCheckCurCondRegistryList(C_OneBKCurInfo& r, bool bForce) {
    for (auto& [iCondition, mMailboxes] : m_mCurRegistry) {
        auto s = m_mSets.find(iCondition);
        if (s == m_mSets.end()) {
            iBugOut(0, "[C_BKCurStatus]vCheckCurCondRegistryList(%d)邏輯錯誤[%d]", iCondition, 1943);
            return;
        }
        if (r.bCheckCurCondition(iCondition, s->second, bForce)) vSendCur(1, iCondition);
    }
}

void C_BKCurStatus::vCheckTickCondRegistryList(C_OneBKCurInfo& r, const T_BKTickNotice& n) {
    if (m_mTickRegistry.empty()) return;
    // Once per tick and outside the loop: repeated for each condition, it would count runs several
    // times and lose the left-limit flags.
    r.vUpdateTickState(n);
    for (auto& [iCondition, mMailboxes] : m_mTickRegistry) {
        auto ring = m_mRings.find(iCondition);
        if (ring == m_mRings.end()) {
            iBugOut(0, "[C_BKCurStatus]vCheckTickCondRegistryList(%d)邏輯錯誤[%d]", iCondition, 2116);
            return;
        }
        T_BKTickMessage m{};
        if (!r.bCheckTickCondition(iCondition, m)) continue;
        m.tNotice = n;
        m.iBoard = m_iBoard;
        m.iKind = 0;
        m.iCondition = iCondition;
        T_TickConditionRing& g = ring->second;
        // Steps round the ring, from 29 back to 0, and overwrites the oldest message once 30 are
        // held. The message is stored before it is sent, so a mailbox that then asks for the ring
        // finds it there.
        g.iNewest = (g.iNewest + 1) % 30;
        g.vRing[static_cast<size_t>(g.iNewest)] = m;
        vSendTick(m);
    }
}

// A mailbox may register for several conditions, with a channel of its own for each, but only once
// for the same condition.
bool C_BKCurStatus::bRegisterCurCondition(const std::string& sMailbox, int32_t iCondition) {
    T_Mailboxes& tMailboxes = m_mCurRegistry[iCondition];
    if (tMailboxes.mByName.count(sMailbox)) {
        iBugOut(0, "[C_BKCurStatus]Cur條件[%d]重覆註冊[%s][%d]", iCondition, sMailbox.c_str(), 1967);
        return false;
    }
    C_ChannelPtr p(new C_Channel);
    p->iOpenBroadcaster(sMailbox);
    tMailboxes.mByName[sMailbox] = p;
    tMailboxes.vRelist();
    vPrepareCurCondition(iCondition, *p);
    return true;
}

// A mailbox that joins an existing set is told at once, even if the set is empty. The first one
// makes the set and hears only if some record has joined it.
void C_BKCurStatus::vPrepareCurCondition(int32_t iCondition, C_Channel& rMailbox) {
    const T_BKCurMessage m{1, iCondition};
    if (m_mSets.count(iCondition)) {
        rMailbox.iSend(&m, sizeof m);
        return;
    }
    T_CurConditionMembers& tSet = m_mSets[iCondition];
    bool bChanged = false;
    // Forced because vForgetMembers resets slots but not flags: a flag still true from an earlier
    // registration would otherwise keep its record out of the new set. The |= has no short cut, so
    // the remaining records are checked after the first hit too.
    for (auto& [k, r] : m_mRecords) bChanged |= r->bCheckCurCondition(iCondition, tSet, true);
    if (bChanged) rMailbox.iSend(&m, sizeof m);
}

void C_BKCurStatus::vUnRegisterCurCondition(const std::string& sMailbox, int32_t iCondition) {
    auto r = m_mCurRegistry.find(iCondition);
    if (r == m_mCurRegistry.end()) {
        iBugOut(0, "[C_BKCurStatus]Cur條件註冊列表[%d]找不到[%d]", iCondition, 1991);
        return;
    }
    if (!r->second.mByName.erase(sMailbox)) {
        iBugOut(0, "[C_BKCurStatus]Cur條件[%d]重覆反註冊[%s][%d]", iCondition, sMailbox.c_str(), 2000);
        return;
    }
    r->second.vRelist();
    if (!r->second.mByName.empty()) return;
    auto s = m_mSets.find(iCondition);
    if (s == m_mSets.end()) {
        iBugOut(0, "[C_BKCurStatus]Cur條件成立暫存區[%d]找不到[%d]", iCondition, 2015);
    } else {
        // Resets the slots before the set goes. Left as they were, they would make records look
        // like members of a set created later for the same condition.
        C_OneBKCurInfo::vForgetMembers(iCondition, s->second);
        m_mSets.erase(s);
    }
    m_mCurRegistry.erase(r);
}

bool C_BKCurStatus::bRegisterTickCondition(const std::string& sMailbox, int32_t iCondition,
                                           const T_TickConditionParam* pHigh, const T_TickConditionParam* pLow) {
    // Only the pointers are kept, here and in the records, so the objects must live until they are
    // replaced. One pair serves the whole store: the latest registration also changes what earlier
    // mailboxes get, and a null turns the new-high or new-low condition off.
    m_pHighParam = pHigh;
    m_pLowParam = pLow;
    for (auto& [k, r] : m_mRecords) r->vSetTickParams(pHigh, pLow);
    return bRegisterTickCondition(sMailbox, iCondition);
}

bool C_BKCurStatus::bRegisterTickCondition(const std::string& sMailbox, int32_t iCondition) {
    T_Mailboxes& tMailboxes = m_mTickRegistry[iCondition];
    if (tMailboxes.mByName.count(sMailbox)) {
        iBugOut(0, "[C_BKCurStatus]Tick條件[%d]重覆註冊[%s][%d]", iCondition, sMailbox.c_str(), 2150);
        return false;
    }
    C_ChannelPtr p(new C_Channel);
    p->iOpenBroadcaster(sMailbox);
    tMailboxes.mByName[sMailbox] = p;
    tMailboxes.vRelist();
    vPrepareTickCondition(iCondition, *p);
    return true;
}

// With a ring in place, the new mailbox gets a kind 1 message, as there may be older messages to
// fetch. A first registration makes an empty ring and restarts the tick state of the records,
// which conditions already registered share.
void C_BKCurStatus::vPrepareTickCondition(int32_t iCondition, C_Channel& rMailbox) {
    if (m_mRings.count(iCondition)) {
        T_BKTickMessage m{};
        m.iBoard = m_iBoard;
        m.iKind = 1;
        m.iCondition = iCondition;
        rMailbox.iSend(&m, sizeof m);
        return;
    }
    m_mRings[iCondition] = T_TickConditionRing{};
    for (auto& [k, r] : m_mRecords) r->vClearTickState();
}

void C_BKCurStatus::vUnRegisterTickCondition(const std::string& sMailbox, int32_t iCondition) {
    auto r = m_mTickRegistry.find(iCondition);
    if (r == m_mTickRegistry.end()) {
        iBugOut(0, "[C_BKCurStatus]Tick條件註冊列表[%d]找不到[%d]", iCondition, 2189);
        return;
    }
    // The ring and the entry stay: a later registrant gets the old ring.
    if (!r->second.mByName.erase(sMailbox))
        iBugOut(0, "[C_BKCurStatus]Tick條件[%d]重覆反註冊[%s][%d]", iCondition, sMailbox.c_str(), 2198);
    // With the last mailbox gone the route list is empty: ticks are still checked and stored in
    // the ring, but nothing is sent.
    r->second.vRelist();
}

bool C_BKCurStatus::bGetCurConditionRespond(int32_t iCondition, T_CurConditionSet& tOut) {
    auto s = m_mSets.find(iCondition);
    if (s == m_mSets.end()) {
        iBugOut(0, "[C_BKCurStatus]bGetCurConditionRespond(%d)邏輯錯誤[%d]", iCondition, 2028);
        return false;
    }
    // Adds to tOut without clearing it. Commodities deleted while they were members are reported
    // too, from mLeft.
    for (const C_OneBKCurInfo* p : s->second.vRecords) tOut.emplace(p->sInputCode(), p->rKey());
    tOut.insert(s->second.mLeft.begin(), s->second.mLeft.end());
    return true;
}

// The same members as a plain list: first the records in slot order, which bLeaveSet shuffles,
// then the deleted ones. vOut is appended to, not cleared.
bool C_BKCurStatus::bGetCurConditionMembers(int32_t iCondition, std::vector<T_CurConditionMember>& vOut) {
    auto s = m_mSets.find(iCondition);
    if (s == m_mSets.end()) {
        iBugOut(0, "[C_BKCurStatus]bGetCurConditionRespond(%d)邏輯錯誤[%d]", iCondition, 2028);
        return false;
    }
    vOut.reserve(vOut.size() + s->second.vRecords.size() + s->second.mLeft.size());
    for (const C_OneBKCurInfo* p : s->second.vRecords) vOut.push_back({p->sInputCode(), p->rKey()});
    for (const auto& [sCode, k] : s->second.mLeft) vOut.push_back({sCode, k});
    return true;
}

bool C_BKCurStatus::bGetTickConditionRespond(int32_t iCondition, std::multimap<uint32_t, T_BKTickMessage>& mOut) {
    auto ring = m_mRings.find(iCondition);
    if (ring == m_mRings.end()) {
        iBugOut(0, "[C_BKCurStatus]bGetTickConditionRespond(%d)邏輯錯誤[%d]", iCondition, 2228);
        return false;
    }
    const T_TickConditionRing& g = ring->second;
    // Goes from the oldest slot to the newest: with iNewest 4 it visits 5 to 29 and then 0 to 4.
    // Slots not yet used have an empty key and are skipped. The multimap keeps equal times in the
    // order of insertion, so such messages stay in order of arrival.
    for (int32_t i = 1; i <= 30; ++i) {
        const T_BKTickMessage& m = g.vRing[static_cast<size_t>((g.iNewest + i) % 30)];
        if (bEmptyBKKey(m.tNotice.tKey)) continue;
        mOut.emplace(static_cast<uint32_t>(m.tNotice.iTime), m);
    }
    return true;
}

// The sets are emptied but stay in m_mSets, because vCheckCurCondRegistryList needs one for each
// registered condition.
void C_BKCurStatus::vResetCurConditions() {
    for (auto& [iCondition, tSet] : m_mSets) C_OneBKCurInfo::vForgetMembers(iCondition, tSet);
    for (auto& [iCondition, mMailboxes] : m_mCurRegistry) vSendCur(3, iCondition);
}

void C_BKCurStatus::vResetTickConditions() {
    // The rings too are replaced by empty ones and not removed, so that vCheckTickCondRegistryList
    // still finds them.
    for (auto& [iCondition, g] : m_mRings) g = T_TickConditionRing{};
    for (auto& [iCondition, mMailboxes] : m_mTickRegistry) {
        T_BKTickMessage m{};
        m.iBoard = m_iBoard;
        m.iKind = 3;
        m.iCondition = iCondition;
        vSendTick(m);
    }
}

// The caller keeps iLastSeen for each commodity. Several changes between two calls are reported as
// one, and an unknown commodity leaves iLastSeen untouched.
bool C_BKCurStatus::bCheckCurNotify(const T_StockInfoKeys& tKey, int32_t& iLastSeen) {
    const C_OneBKCurInfo* p = pRecord(tKey);
    if (!p || p->iChangeCounter() == iLastSeen) return false;
    iLastSeen = p->iChangeCounter();
    return true;
}

// The keys of the map are the field ids asked for, and only their values are written. For an
// unknown commodity the map stays as it was; the double and string getters work the same way.
bool C_BKCurStatus::bGetCurInt32(const T_StockInfoKeys& tKey, std::map<int32_t, int32_t>& mOut) {
    const C_OneBKCurInfo* p = pRecord(tKey);
    if (!p) return false;
    for (auto& [id, v] : mOut) v = p->lInt32(id);
    return true;
}

bool C_BKCurStatus::bGetCurInt32s(const T_StockInfoKeys& tKey, const int32_t* aiId, size_t n, int32_t* aiOut) {
    const C_OneBKCurInfo* p = pRecord(tKey);
    if (!p) return false;
    p->vInt32s(aiId, n, aiOut);
    return true;
}

bool C_BKCurStatus::bGetCurDouble(const T_StockInfoKeys& tKey, std::map<int32_t, double>& mOut) {
    const C_OneBKCurInfo* p = pRecord(tKey);
    if (!p) return false;
    for (auto& [id, v] : mOut) v = m_oField.dDouble(id, p->pHandle());
    return true;
}

bool C_BKCurStatus::bGetCurString(const T_StockInfoKeys& tKey, std::map<int32_t, std::string>& mOut) {
    C_OneBKCurInfo* p = pRecord(tKey);
    if (!p) return false;
    for (auto& [id, v] : mOut) p->String(id, v);
    return true;
}

namespace {

using N_ApKernel::I_HisDataLookup;

I_HisDataLookup* pManagerOf(N_ApKernel::C_Kernel* pKernel) { return pKernel ? pKernel->pGetHisDataManager() : nullptr; }

}  // namespace

// The code-based getters too answer only for commodities of the store, so
// that board 2 asks the OTC manager only for OTC codes.
I_HisDataLookup* C_BKCurStatus::pManagerFor(const std::string& sCode) const {
    return m_mCodes.count(sCode) ? pManagerOf(m_pKernel) : nullptr;
}

namespace {

}  // namespace

// The map is both question and answer: only its first entry is served, with its key passed on to
// the manager and its value filled in. bGetRSV and bGetDIF follow the same pattern.
bool C_BKCurStatus::bGetMALine(const std::string& sCode, std::map<std::string, N_ApKernel::T_KBarValues>& m) {
    I_HisDataLookup* p = pManagerFor(sCode);
    return p && !m.empty() && p->bGetMaLines(sCode, m.begin()->first, m.begin()->second);
}

bool C_BKCurStatus::bGetRSV(const std::string& sCode, std::map<std::string, N_ApKernel::T_RsvData>& m) {
    I_HisDataLookup* p = pManagerFor(sCode);
    return p && !m.empty() && p->bGetRsv(sCode, m.begin()->first, m.begin()->second);
}

bool C_BKCurStatus::bGetDIF(const std::string& sCode, std::map<std::string, N_ApKernel::T_DifData>& m) {
    I_HisDataLookup* p = pManagerFor(sCode);
    return p && !m.empty() && p->bGetDif(sCode, m.begin()->first, m.begin()->second);
}

bool C_BKCurStatus::bGetHisRecord(const std::string& sCode, std::map<std::string, N_ApKernel::T_BullIndexCache>& m) {
    I_HisDataLookup* p = pManagerFor(sCode);
    // Here the key of the entry is not passed on; only the value is filled.
    return p && !m.empty() && p->bGetDifVectors(sCode, m.begin()->second);
}

// Serves up to two entries in key order. The result speaks for the first alone, so a failure on
// the second goes unreported.
bool C_BKCurStatus::bGetHisPair(const std::string& sCode, std::map<std::string, N_ApKernel::C_TEK_DivTranslate>& m) {
    I_HisDataLookup* p = pManagerFor(sCode);
    if (!p || !p->bIsReady() || m.empty()) return false;
    auto it = m.begin();
    const bool bFound = p->bGetDivTranslate(sCode, it->second);
    if (++it != m.end()) p->bGetDivTranslate(sCode, it->second);
    return bFound;
}

// Starts from the commodity key instead of the input code; the record supplies both to the
// manager.
bool C_BKCurStatus::bGetJ2(const T_StockInfoKeys& tKey, std::map<std::string, N_ApKernel::T_J2Data>& m) {
    auto it = m_mRecords.find(tKey);
    I_HisDataLookup* p = pManagerOf(m_pKernel);
    if (it == m_mRecords.end() || !p || m.empty()) return false;
    return p->bGetJ2(it->second->sInputCode(), m.begin()->first, it->second->rKey(), m.begin()->second);
}

void C_BKCurStatus::vSetUserNoteToDataBase(const T_StockInfoKeys& tKey, const std::string& sNote, int32_t iNote) {
    auto it = m_mRecords.find(tKey);
    if (it == m_mRecords.end()) return;
    if (I_UserNotes* p = pUserNotes()) p->vSetNote(it->second->sInputCode(), iNote, sNote);
    // The note is not part of the kernel's data, so the counter is advanced by hand to let
    // bCheckCurNotify report the change. This happens even when there is no note store.
    it->second->vAdvanceCounter();
}
