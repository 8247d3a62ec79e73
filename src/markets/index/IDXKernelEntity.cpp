/*
 * Keeps the current record of each index and its three kinds of ticks, and tells the rest of the
 * program when they change. The pump takes in the dynamic packets, and two local channels bring
 * the parsed kinds of record back here: current records get their names and a notice, tick records
 * are merged with a cached tick and stored. Names and codes come from the kind file, and ids are
 * turned into keys through the record, the fixed table or a number in the id. bInitial must
 * succeed before the tick managers are run; after that vRoutine drives everything, with
 * m_routineLock held while records are drained.
 */
#include "markets/index/IDXKernelEntity.h"

#include "decode/SecondsCount.h"
#include "foundation/BugOut.h"
#include "kernel/DyPacketRecord.h"
#include "kernel/Kernel.h"
#include "kernel/TickBackFillLink.h"
#include "markets/index/IDXIds.h"
#include "markets/stock/StockKernelEntity.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "shell/AppAccessors.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace N_ApKernel::N_Kernel {

namespace {

// Field ids inside a current record. The value of kFieldIndex packs a whole key, kind word above
// code word, which bKeyFromID takes apart.
constexpr int32_t kFieldName = 1, kFieldCode = 2, kFieldInputCode = 3, kFieldIndex = 54;
constexpr const char* kszLogin = "Client登入";

std::string sFront(N_System::N_Channel::C_Channel& c) {
    const char* p = reinterpret_cast<const char*>(c.pFrontData());
    return p ? std::string(p, strnlen(p, static_cast<size_t>(c.iFrontSize()))) : std::string();
}

// The integer of a value; false for none.
bool bValueInt(const C_DyValueHolder& o, int32_t& iOut) {
    const uint8_t* p = o.pGetData();
    if (!p) return false;
    int32_t iDecimals = 0;
    const int32_t i = iDyValueToInt32(p, iDecimals);
    if (i != kDyNoValue32) {
        iOut = i;
        return true;
    }
    // A value that the 32-bit reading cannot give is tried as 64-bit, and then just its low 32
    // bits are kept.
    const int64_t ll = llDyValueToInt64(p, iDecimals);
    if (ll == kDyNoValue64) return false;
    iOut = static_cast<int32_t>(ll);
    return true;
}

// iOut stays as it was when the field is absent or holds no value, so callers set their default
// beforehand.
bool bRecordInt(const T_DyPacketRecord& r, int32_t iFieldId, int32_t& iOut) {
    C_DyValueHolder o;
    return r.bGetValue(iFieldId, o) && bValueInt(o, iOut);
}

std::string sFieldText(C_DyCurStatus& r, int32_t iFieldId) {
    C_DyValuePtr p = r.oGetValueIfKnown(iFieldId);
    return p && p->pGetData() ? p->sGetText() : std::string();
}

void vSetFieldText(C_DyCurStatus& r, int32_t iFieldId, const std::string& s) {
    uint8_t ab[260];
    const int32_t n = iEncodeDyText(s.c_str(), ab);
    if (n > 0) r.oGetValue(iFieldId)->bSetData(ab, n);
}

// No trade date yet (0) is the date number 0, not the day before the count begins.
int32_t iYmdOf(int32_t lSeconds) {
    if (lSeconds == 0) return 0;
    T_PacketDate d{};
    T_PacketTime t{};
    vSecondsToDateTime(lSeconds, d, t);
    // Year 2024, month 3, day 5 gives 20240305. A negative result is turned into 0, the same
    // number as no date.
    const int32_t i = d.iYear * 10000 + d.byMonth * 100 + d.byDay;
    return i < 0 ? 0 : i;
}

// Each tick kind: its cache's sequence and time fields.
struct T_KindFields {
    int32_t iSequence, iTime;
};
// Indexed by tick kind. The time fields are the ids iIDXTickFieldOffset puts at offset 0 for the
// same kind (50, 95, 50), so the two must be changed together.
constexpr T_KindFields kKindFields[3] = {{48, 50}, {60, 95}, {220, 50}};

// Writes one 32-bit value at a byte offset. The test refuses -1, the mark of an unused field, and
// an offset whose four bytes would pass the end of the tick.
template <typename Tick>
void vPut(Tick& t, int iOffset, int32_t i) {
    if (iOffset >= 0 && iOffset + 4 <= static_cast<int>(sizeof(Tick)))
        std::memcpy(reinterpret_cast<uint8_t*>(&t) + iOffset, &i, 4);
}

}  // namespace

// Gives the byte offset in the tick structure of a kind where a field's value is stored, or -1 for
// a field the kind does not keep. The offsets mirror the layout of T_IDX_Tick, T_IDX_BSTick and
// T_IDX_TSTick, so a change to those structures has to be repeated here.
int iIDXTickFieldOffset(int iKind, int32_t id) {
    // Totals and overall orders: the index and order statistics ticks.
    auto iCommon = [](int32_t f) {
        // Ids under one case share a slot: when a record carries both 9 and 38, the later one in
        // its value list stays.
        switch (f) {
        case 7: return 4;
        case 9: case 38: return 8;
        case 49: case 69: return 12;
        case 68: case 70: return 16;
        default: return -1;
        }
    };
    switch (iKind) {
    case 0:
        if (id == 50) return 0;
        // Field 157 becomes 97 and lands at 20 + 1 * 4 = 24, the same slot as field 97 itself.
        if (id >= 156 && id <= 159) id -= 60;  // the fixed-price twins
        if (id >= 96 && id <= 99) return 20 + (id - 96) * 4;
        return iCommon(id);
    case 1:
        if (id == 95) return 0;
        // The twins of this kind span sixty ids: 215 becomes 155, the last slot, at 20 + 59 * 4 =
        // 256.
        if (id >= 156 && id <= 215) id -= 60;
        if (id >= 96 && id <= 155) return 20 + (id - 96) * 4;
        return iCommon(id);
    case 2:
        if (id == 50) return 0;
        // Here the twins lie twelve ids up: 83 becomes 71 at offset 4, and 94 becomes 82 at offset
        // 48.
        if (id >= 83 && id <= 94) id -= 12;
        if (id >= 71 && id <= 82) return 4 + (id - 71) * 4;
        return -1;
    default:
        return -1;
    }
}

C_IDXKernelEntity::C_IDXKernelEntity(N_ApKernel::C_Kernel* pKernel)
    : m_pKernel(pKernel), m_oPump(m_oDy, "Channel#5F3") {
    m_oKinds.bLoad(m_sKindFile);
    m_oHisData.vSetOwnerKernel(pKernel);
}

// The history work is stopped before anything is dropped, and the current records are saved last;
// vSave writes in mode 1 and does nothing in the others.
C_IDXKernelEntity::~C_IDXKernelEntity() {
    m_oHisData.vStop();
    m_oTradeCache.vClear();
    m_oBuySellCache.vClear();
    m_oTradeStatCache.vClear();
    vSave();
}

// A day file of index ticks, order statistics or trade statistics found
// damaged and set aside asks for each index's day again at the first look at
// it, as the index's tick screen asks: the range views of its tick handle of
// that kind. The breadth counts' view builds no request: they are not asked.
void C_IDXKernelEntity::vRefillIndexDays() {
    // The callback keeps the bare pointer, not a copy of the text, so a kind passed here has to
    // outlive the tick managers; null and string literals do.
    auto fnRefill = [](const char* pszKind) {
        return [pszKind](const T_IDXKeyWithIDName& k) { vRefillDayByTickHandle(k.stKey, pszKind); };
    };
    if (C_IDXTradeTickManager* p = m_oTicks.pTrade()) p->vSetDayRefill(fnRefill(nullptr));
    if (C_IDXBSTickManager* p = m_oTicks.pBuySell()) p->vSetDayRefill(fnRefill("委買賣"));
    if (C_IDXTSTickManager* p = m_oTicks.pTradeStat()) p->vSetDayRefill(fnRefill("成交統計"));
}

// Loads the stored state, then opens the channels. The modes come first because the steps after
// them depend on them. A current file that cannot be read is logged and start goes on, but a
// failure of the tick managers returns false before any of the record channels is open.
bool C_IDXKernelEntity::bInitial(const char* pszMode) {
    vModesFromAccess(pszMode, m_iMode, m_iTickMode);
    vLoadTodayDateFile();
    if (m_oDy.bLoadFile(m_sCurFile)) {
        iBugOut(0, "[IDXKernel] %s Load OK All[%d]AliveSymbol[%d]", m_sCurFile.c_str(), m_oDy.iSize(),
                m_oDy.iCountValid());
    } else {
        iBugOut(0, "[IDXKernel] %s Load Fail", m_sCurFile.c_str());
    }
    // This comes before the history start because it fills an empty store with the ids of the kind
    // file; on a first run the history would otherwise get no codes.
    vApplyKindNamesAll();
    if (m_oDy.iSize() > 0) {
        std::vector<std::string> vIds;
        m_oDy.vGetNames(vIds);
        m_oHisData.vStop();
        m_oHisData.vSetStockCodes(vIds);
        m_oHisData.bStart(0);
    }
    m_oHisDataUpdate.iOpenListener("HisDataUpdate");
    if (!m_oTicks.bInitial(m_iTickMode)) return false;
    vRefillIndexDays();
    // vRoutine and vClear leave the tick managers alone until this is set.
    m_bTicksReady = true;
    // The pump gets the same two channel names that the listeners open next, which is how the
    // records it forwards come back to vDrainTickNotify and vDrainCurNotify.
    m_oPump.vOpenForwardChannels("0x5F3IDXTick", "0x5F3IDXCur");
    m_oTickRecords.iOpenListener("0x5F3IDXTick");
    m_oCurRecords.iOpenListener("0x5F3IDXCur");
    m_oClientLogin.iOpenListener(kszLogin);
    m_oCurNotice.iOpenBroadcaster("IDXKernelToDIRode");
    m_oTickNotice.iOpenBroadcaster("IDXKernelToDIRode(Tick)");
    return true;
}

void C_IDXKernelEntity::vLoadTodayDateFile() {
    FILE* f = N_Platform::pOpenFile(m_sTradeDateFile, "rb");
    if (!f) return;
    uint8_t ab[8];
    // The buffer is larger than the six bytes expected, so a longer file shows up as 7 or 8 and is
    // ignored like a short one. Four of the six bytes are the date; the other two are not used.
    const size_t n = std::fread(ab, 1, sizeof ab, f);
    std::fclose(f);
    if (n == 6) {
        int32_t l;
        std::memcpy(&l, ab, 4);
        vSetTradeDate(l);
    }
    const int32_t iYmd = iYmdOf(m_lTradeDate);
    if (iYmd != m_iTradeYmd) m_iTradeYmd = iYmd;
    iBugOut(0, "vLoadTodayDateFile[IDX][%d]", m_iTradeYmd);
}

void C_IDXKernelEntity::vSetTradeDate(int32_t lSeconds) {
    if (lSeconds == m_lTradeDate) return;
    m_lTradeDate = lSeconds;
    T_PacketDate d{};
    T_PacketTime t{};
    vSecondsToDateTime(lSeconds, d, t);
    // The day and month are stamped on the tick keys built from now on, so ticks handled before
    // the date is set carry the earlier ones.
    m_byDay = d.byDay;
    m_byMonth = d.byMonth;
    const int32_t iYmd = iYmdOf(lSeconds);
    if (iYmd != m_iTradeYmd) m_iTradeYmd = iYmd;
}

void C_IDXKernelEntity::vProcessPacket(const uint8_t* p, int iLength) {
    if (!p || iLength <= 0) return;
    if (p[0] == 'Z') {
        // A date packet is exactly eight bytes with the seconds count at offset 4. It is copied
        // out because the packet need not be aligned for a 32-bit read.
        if (iLength != 8) return;
        int32_t l;
        std::memcpy(&l, p + 4, 4);
        vSetTradeDate(l);
    } else if (p[0] == '~' || p[0] == 0x7F) {
        vOnUDCountPacket(p, iLength);
    }
}

void C_IDXKernelEntity::vOnUDCountPacket(const uint8_t* p, int iLength) {
    if (!p || iLength != static_cast<int>(kIDXBreadthPacketSize) || p[0] != '~') return;
    T_StockInfoKeys tKey;
    // The breadth packet carries no id that is read here, so it is filed under the fixed breadth
    // id; when that gives no key the packet is dropped.
    if (!bKeyFromID(tKey, kIDXBreadthID)) return;
    if (C_IDXUDTickManager* pManager = m_oTicks.pBreadth())
        bHandOverBreadthPacket(*pManager, p, static_cast<size_t>(iLength), tKey, m_byMonth, m_byDay);
}

// ---- ids and keys ------------------------------------------------------

bool C_IDXKernelEntity::bKeyFromID(T_StockInfoKeys& tKey, const std::string& sID) {
    if (m_iMode == 2) return false;
    int32_t iIndex = 0;
    auto vIndexOf = [&](C_DyCurStatus& r) {
        C_DyValuePtr p = r.oGetValueIfKnown(kFieldIndex);
        int32_t i = 0;
        if (p && p->pGetData()) {
            C_DyValueHolder o;
            // bValueInt reads a holder, so the record's block is shared into a local one. A record
            // without the value leaves iIndex 0, which leads to the table below.
            o.vShareBlock(*p);
            if (bValueInt(o, i)) iIndex = i;
        }
    };
    if (C_DyCurStatusPtr p = m_oDy.oFind(sID)) {
        vIndexOf(*p);
    } else {
        std::vector<std::string> vAlive;
        m_oDy.vGetAliveNames(vAlive);
        for (const std::string& s : vAlive) {
            C_DyCurStatusPtr pr = m_oDy.oFind(s);
            if (!pr) continue;
            const std::string sInput = sFieldText(*pr, kFieldInputCode);
            // The record's input code has to be the beginning of the given text, not the whole of
            // it: "1000" is found by "1000X". The first match ends the search even if it holds no
            // index value.
            if (sID.compare(0, sInput.size(), sInput) == 0) {
                vIndexOf(*pr);
                break;
            }
        }
    }
    uint16_t wKind, wCode;
    if (iIndex > 0) {
        // A value of 0x005F1000 gives kind word 0x5F and code word 0x1000.
        wKind = static_cast<uint16_t>(static_cast<uint32_t>(iIndex) >> 16);
        wCode = static_cast<uint16_t>(iIndex);
    } else {
        wKind = kIDXCommodityKind;
        wCode = iIDXIDToCode(sID);
        if (wCode == 0) {
            const char* psz = sID.c_str();
            // Skips "M_0", so an id such as "M_010399", which the table lacks, is read as 10399.
            // The minimum keeps the pointer inside an id shorter than three characters.
            if (!sID.empty() && sID[0] == 'M') psz += std::min<size_t>(3, sID.size());
            wCode = static_cast<uint16_t>(iSectorCodeToKind(std::atoi(psz)));
        }
    }
    // Read as signed, so 0 and code words from 0x8000 up give no key.
    if (static_cast<int16_t>(wCode) <= 0) return false;
    tKey.vClear();
    tKey.vSetCode(wCode);
    tKey.vSetKind(wKind);
    return true;
}

// The reverse of bKeyFromID for keys of the index kind. The fixed table goes first; for a code it
// lacks, such as 10200, the text "M_010200" is looked up among the input codes of the kind file.
// Empty when neither knows the code.
std::string C_IDXKernelEntity::sIDOfKey(const T_StockInfoKeys& tKey) {
    if (tKey.wKind() != kIDXCommodityKind) return {};
    std::string s = sIDXCodeToID(tKey.wCode());
    return s.empty() ? sMapOldCode(sIDXOldCodeText(tKey.wCode())) : s;
}

bool C_IDXKernelEntity::bLoadKindXml() {
    std::lock_guard<std::mutex> h(m_ownKindsLock);
    return bReadKindXml(m_sKindFile, m_mOwnKinds);
}

std::string C_IDXKernelEntity::sMapOldCode(const std::string& sText) {
    bool bEmpty;
    {
        // The lock is let go before the file is read, because bLoadKindXml takes the same mutex
        // and std::mutex cannot be taken twice by one thread. While no kind is known, each call
        // tries the file again.
        std::lock_guard<std::mutex> h(m_ownKindsLock);
        bEmpty = m_mOwnKinds.empty();
    }
    if (bEmpty) bLoadKindXml();
    std::lock_guard<std::mutex> h(m_ownKindsLock);
    for (const auto& [sType, vKinds] : m_mOwnKinds)
        for (const T_KindAttributes& v : vKinds)
            if (v[KA_O] == sText) return v[KA_P];
    return {};
}

bool C_IDXKernelEntity::bFindOwnKind(const std::string& sCode, std::string& sType, T_KindAttributes& vKind) {
    sMapOldCode(sCode);  // reads the file when no kind is known yet
    std::lock_guard<std::mutex> h(m_ownKindsLock);
    for (const auto& [sGroup, vKinds] : m_mOwnKinds)
        for (const T_KindAttributes& v : vKinds)
            if (v.size() > KA_P && (v[KA_O] == sCode || v[KA_P] == sCode)) {
                sType = sGroup;
                // A copy, so the caller can use it after the lock is released. Both outputs are
                // written on a match and left alone otherwise.
                vKind = v;
                return true;
            }
    return false;
}

// Brings the name, code and input code of one record in line with the kind file. False when there
// is no such record or the file does not list the id.
bool C_IDXKernelEntity::bApplyKindNames(const std::string& sID) {
    C_DyCurStatusPtr p = m_oDy.oFind(sID);
    if (!p) return false;
    // The file comes with the login: kinds missing at start are read once it is there.
    if (m_oKinds.rKinds().empty() && !m_bKindsTried) {
        // Limits the attempts to one until vDrainCurNotify clears the flag; without it, each
        // record would read the file again while it is absent.
        m_bKindsTried = true;
        m_oKinds.bLoad(m_sKindFile);
    }
    T_KindAttributes v;
    if (!m_oKinds.bFindKind(v, sID)) {
        std::lock_guard<std::recursive_mutex> h(p->rLock());
        // An id the kind file does not list is marked not alive rather than removed, so its record
        // can still be found by name.
        p->vSetAliveFlag(0);
        return false;
    }
    static const struct {
        int32_t iField;
        int iAttribute;
        const char* pszLog;
    } kPairs[] = {{kFieldName, KA_SNAME, "[IDXKernel] 名稱重覆 Cur[%s]Xml[%s]"},
                  {kFieldCode, KA_P, "[IDXKernel] 代碼重覆 Cur[%s]Xml[%s]"},
                  {kFieldInputCode, KA_O, "[IDXKernel] 輸入碼重覆 Cur[%s]Xml[%s]"}};
    for (const auto& t : kPairs) {
        const std::string sCur = sFieldText(*p, t.iField);
        const std::string& sXml = v[static_cast<size_t>(t.iAttribute)];
        // Equal texts are not written again. A text that differs is logged when it replaces an
        // earlier one, but not when it fills an empty field.
        if (sCur == sXml) continue;
        if (!sCur.empty()) iBugOut(0, t.pszLog, sCur.c_str(), sXml.c_str());
        vSetFieldText(*p, t.iField, sXml);
    }
    return true;
}

void C_IDXKernelEntity::vApplyKindNamesAll() {
    if (m_oDy.iSize() == 0) m_oDy.vLoadKindIds(m_sKindFile);
    std::vector<std::string> vIds;
    m_oDy.vGetNames(vIds);
    for (const std::string& s : vIds) bApplyKindNames(s);
}

void C_IDXKernelEntity::vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys) {
    std::vector<std::string> vIds;
    m_oDy.vGetAliveNames(vIds);
    for (const std::string& s : vIds) {
        T_StockInfoKeys k;
        // Keys are added to what the caller's list already holds, and an id without a key is left
        // out.
        if (bKeyFromID(k, s)) vKeys.push_back(k);
    }
}

// ---- routine -----------------------------------------------------------

void C_IDXKernelEntity::vSave() {
    if (m_iMode != 1) return;
    if (!m_oDy.bSaveFile(m_sCurFile)) iBugOut(0, "[IDXKernel] %s Save Fail", m_sCurFile.c_str());
}

void C_IDXKernelEntity::vTakeLogins() {
    const bool bLogin = bTakeClientLogins(m_oClientLogin);
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // Both times move on only when a save was due, and they do so whether or not vSave wrote
    // anything, so a failed save waits for the next turn.
    if (!bSaveDueInWindow(m_dwLastSave, m_dwNextSave, dwNow, bLogin)) return;
    if (bLogin) iBugOut(0, "[IDXKernel]Client Login 寫IDX CurrentStatus檔案");
    vSave();
    m_dwLastSave = dwNow;
    m_dwNextSave = dwNow + kSaveIntervalMs;
}

void C_IDXKernelEntity::vDrainCurNotify() {
    std::lock_guard<std::recursive_mutex> h(m_routineLock);
    // Gives bApplyKindNames one new attempt at the kind file for this pass.
    m_bKindsTried = false;
    for (int n = 0; n < kDrainLimit && m_oCurRecords.bHasMessage(); ++n) {
        const int iSize = m_oCurRecords.iFrontSize();
        T_DyPacketRecord r;
        // A record that is too large or does not parse is skipped but still taken off the channel
        // below; left at the front, it would block those behind it.
        if (iSize <= kDyRecordMax && r.bParse(m_oCurRecords.pFrontData(), iSize)) {
            const std::string sID = r.sGetKeyText();
            bApplyKindNames(sID);
            T_StockInfoKeys k;
            if (bKeyFromID(k, sID)) {
                uint8_t ab[15] = {};
                // The notice is four zero bytes followed by the eleven bytes of the key;
                // vProcessHisDataUpdate sends the same form.
                std::memcpy(ab + 4, k.abyKey, 11);
                m_oCurNotice.iSend(ab, sizeof ab);
            }
        }
        m_oCurRecords.vPopFront();
    }
    vTakeLogins();
}

// Merges a tick record into the cached tick of its index and copies the result out. Fields the
// record does not carry keep the value the cache supplies, so a partial record still gives a whole
// tick.
template <typename Tick>
bool C_IDXKernelEntity::bBuildTick(C_IDXTickCache<Tick>& oCache, const T_DyPacketRecord& r, const std::string& sID,
                                   int iKind, uint32_t& dwNumber, bool& bRepeat, Tick& tOut) {
    int32_t iSequence = 0, iTime = 0;
    // The result is not tested: a record without the field counts as number 0.
    bRecordInt(r, kKindFields[iKind].iSequence, iSequence);
    const bool bHasTime = bRecordInt(r, kKindFields[iKind].iTime, iTime);
    // A record with no time, or one earlier than kFreshTickTime, is passed to the cache as a
    // continuation; a later time is not.
    const bool bContinues = !bHasTime || iTime < kFreshTickTime;
    dwNumber = static_cast<uint32_t>(iSequence);
    Tick& t = oCache.rRecord(sID, dwNumber, bContinues, bRepeat);
    for (const T_DyPacketValue& v : r.vGetValues()) {
        int32_t i;
        const int iOffset = iIDXTickFieldOffset(iKind, v.iFieldId);
        if (iOffset >= 0 && bValueInt(v.oValue, i)) vPut(t, iOffset, i);
    }
    tOut = t;
    return true;
}

// Takes tick records off the channel, completes each one through the cache of its kind and hands
// it to that kind's manager. A tick that is new and no repeat is added with vAddTickA; the others
// go through vAddTickB.
void C_IDXKernelEntity::vDrainTickNotify() {
    std::lock_guard<std::recursive_mutex> h(m_routineLock);
    int iTaken = 0;
    while (m_oTickRecords.bHasMessage()) {
        const int iSize = m_oTickRecords.iFrontSize();
        T_DyPacketRecord r;
        bool bStored = false;
        if (iSize <= kDyRecordMax && r.bParse(m_oTickRecords.pFrontData(), iSize)) {
            const std::string sID = r.sGetKeyText();
            const int iType = r.iGetFlag();
            bApplyKindNames(sID);
            T_StockInfoKeys k;
            if (iType >= 3 && iType <= 8 && bKeyFromID(k, sID)) {
                // The flag holds both the kind and whether the tick is new: 3 is a new tick of
                // kind 0, 6 gives kind 1 and not new, 7 gives kind 2 and new.
                const int iKind = (iType - 3) / 2;
                const bool bNew = iType % 2 == 1;
                const T_IDXKeyWithIDName tKey =
                    tMakeIDXKey(k, sID.substr(0, 15).c_str(), static_cast<uint8_t>(iKind), m_byMonth, m_byDay);
                uint32_t dwNumber = 0;
                bool bRepeat = false;
                if (iKind == IDX_TICK_TRADE) {
                    T_IDX_Tick t{};
                    bBuildTick(m_oTradeCache, r, sID, iKind, dwNumber, bRepeat, t);
                    if (C_IDXTradeTickManager* pm = m_oTicks.pTrade()) {
                        if (bNew && !bRepeat) {
                            pm->vAddTickA(tKey, dwNumber, t);
                            // Notices go out for new trade ticks alone. The key fills bytes 0 to
                            // 10, the time starts at 11, the price at 23 and the total volume at
                            // 31; the rest stays zero.
                            uint8_t ab[kTickNoticeSize] = {};
                            std::memcpy(ab, k.abyKey, 11);
                            std::memcpy(ab + 11, &t.iTime, 4);
                            std::memcpy(ab + 23, &t.iPrice, 4);
                            std::memcpy(ab + 31, &t.iTotalVolume, 4);
                            m_oTickNotice.iSend(ab, sizeof ab);
                        } else {
                            pm->vAddTickB(tKey, dwNumber, t);
                        }
                        bStored = true;
                    }
                } else if (iKind == IDX_TICK_BUYSELL) {
                    T_IDX_BSTick t{};
                    bBuildTick(m_oBuySellCache, r, sID, iKind, dwNumber, bRepeat, t);
                    if (C_IDXBSTickManager* pm = m_oTicks.pBuySell()) {
                        if (bNew && !bRepeat) pm->vAddTickA(tKey, dwNumber, t);
                        else pm->vAddTickB(tKey, dwNumber, t);
                        bStored = true;
                    }
                } else {
                    T_IDX_TSTick t{};
                    bBuildTick(m_oTradeStatCache, r, sID, iKind, dwNumber, bRepeat, t);
                    if (C_IDXTSTickManager* pm = m_oTicks.pTradeStat()) {
                        if (bNew && !bRepeat) pm->vAddTickA(tKey, dwNumber, t);
                        else pm->vAddTickB(tKey, dwNumber, t);
                        bStored = true;
                    }
                }
            }
        }
        m_oTickRecords.vPopFront();
        ++iTaken;
        // Skipped records count too, but the pass ends on a stored one. With a limit of 100 the
        // earliest stop is after the 102nd message, and unusable ones beyond that are cleared
        // until a tick is stored or the channel is empty.
        if (bStored && iTaken - 1 > kTickPassLimit) break;
    }
}

void C_IDXKernelEntity::vProcessHisDataUpdate() {
    if (!m_oHisDataUpdate.bHasMessage()) return;
    // The text is copied before the pop, which gives up the front message. One message is handled
    // per pass, and the notices below follow whatever its text says.
    const std::string s = sFront(m_oHisDataUpdate);
    m_oHisDataUpdate.vPopFront();
    if (s == "UpDateGorvatVerData") {
        m_oHisData.vStop();
        m_oHisData.bStart(0);
    }
    // The keys of this kernel ("新大盤類股") of kind word 0x5F, every index
    // of the fixed table, are told about: the hub's copy of their period
    // rates (週幅 to 年幅, read from the history just converted) is renewed
    // only by such a notice, and a key of kind word 0 exists only for a
    // record carrying an INDEX value, which served index records do not, so
    // telling only those would leave every index's rates stale until the
    // next packet of that index (after the close: the next day).
    std::vector<T_StockInfoKeys> vKeys;
    if (m_pKernel) m_pKernel->vGetAllKeys(vKeys, nullptr, nullptr);
    for (const T_StockInfoKeys& k : vKeys) {
        if (k.wKind() != kIDXCommodityKind || k.wCode() == 0) continue;
        uint8_t ab[15] = {};
        std::memcpy(ab + 4, k.abyKey, 11);
        m_oCurNotice.iSend(ab, sizeof ab);
    }
}

// Renews the entity's own kinds at once but leaves m_oKinds and the records to the next vRoutine,
// which changes them under the routine lock.
void C_IDXKernelEntity::vRequestKindReload() {
    bLoadKindXml();
    m_bKindReload = true;
}

void C_IDXKernelEntity::vRoutine() {
    // Reads and clears the flag in one step, so a request arriving during the reload is kept for
    // the next pass.
    if (m_bKindReload.exchange(false)) {
        std::lock_guard<std::recursive_mutex> h(m_routineLock);
        if (!m_oKinds.bLoad(m_sKindFile)) iBugOut(0, "[IDXKernel] %s not read again", m_sKindFile.c_str());
        vApplyKindNamesAll();
    }
    // Runs before the two drains so that records forwarded now can be handled in the same pass.
    m_oPump.iDrain(kDrainLimit);
    if (m_iTickMode != 3 && m_bTicksReady) m_oTicks.vRoutine();
    vDrainCurNotify();
    vDrainTickNotify();
    vProcessHisDataUpdate();
}

// Acts on the two clearing reasons and ignores any other text, a null reason and mode 2. The
// records keep their ids; their values and the stored ticks are what is cleared.
void C_IDXKernelEntity::vClear(const char* pszReason) {
    if (m_iMode == 2 || !pszReason) return;
    const std::string s(pszReason);
    if (s != "手動清盤" && s != "清盤") return;
    {
        // The drains fill these caches under the same lock, so a tick is not half merged when its
        // cache is emptied.
        std::lock_guard<std::recursive_mutex> h(m_routineLock);
        m_oTradeCache.vClear();
        m_oBuySellCache.vClear();
        m_oTradeStatCache.vClear();
    }
    m_oDy.bClearValues();
    if (m_iTickMode != 3 && m_bTicksReady) m_oTicks.vClear();
    N_System::N_Channel::C_Channel oReload;
    oReload.iOpenBroadcaster("需要重新Reload的Kernel");
    static const char kszName[] = "新大盤類股";
    // sizeof counts the closing zero, so receivers get a terminated name.
    oReload.iSend(kszName, sizeof kszName);
    iBugOut(0, "[新大盤類股]廣播異動畫面");
}

}  // namespace N_ApKernel::N_Kernel
