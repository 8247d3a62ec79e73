/*
 * Lets readers outside the kernel walk the ticks of one symbol without copying them. The data
 * object passes its calls to one active kind, which turns dates of the symbol's live record into
 * keys and borrows the manager's tick vectors under them. vLock borrows, vUnlock gives back, and
 * row pointers hold only in between. bHasChanged works without open ranges by comparing dates and
 * the manager's counters with those last seen, so each poll uses up the change it reports. The
 * layout items at the end read single fields by byte offset from the row that pTickBytes returns.
 */
#include "markets/index/InternationalTickData.h"

#include "decode/SecondsCount.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/IdText.h"
#include "markets/stock/StockKernelATickData.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace N_ApKernel::N_Kernel {

namespace {

constexpr int32_t kFieldTradeTime = 50, kFieldSessions = 51;

// The day start and end (seconds counts) of the calendar day of a time.
void vDayWindow(int64_t llTime, int64_t& llFrom, int64_t& llTo) {
    // Both ends are inclusive: any time on a day gives 00:00:00 to 23:59:59 of that day, hence the
    // minus one.
    T_PacketDate d{};
    T_PacketTime t{};
    vSecondsToDateTime(llTime, d, t);
    llFrom = lDateTimeToSeconds(d, T_PacketTime{});
    llTo = llFrom + kSecondsPerDay - 1;
}

// The back-fill text: "first,last" of the kind's own day, or
// "id,day,first,last" of a day the caller names (the chart's forced
// back-fill asks for both of its days so). The packet always names this
// series' own id. False for any other number of parts.
bool bSplitDatedBackFill(const char* pszRange, bool& bDated, int32_t& iDate, int32_t& iFirst, int32_t& iLast) {
    // The two-part form is tried first and leaves iDate untouched, so the caller must supply the
    // day when bDated is false. In the four-part form "7,20240105,0,599" the 7 is ignored and the
    // rest gives day 20240105, rows 0 to 599. Empty parts are dropped before the count.
    bDated = false;
    if (bSplitBackFillRange(pszRange, iFirst, iLast)) return true;
    if (!pszRange) return false;
    std::vector<std::string> v;
    std::string sPart;
    for (const char* p = pszRange;; ++p) {
        if (*p == ',' || *p == 0) {
            if (!sPart.empty()) v.push_back(sPart);
            sPart.clear();
            if (*p == 0) break;
        } else {
            sPart += *p;
        }
    }
    if (v.size() != 4) return false;
    // A day beyond int is out of the date range as much as one below it.
    const long long llDay = std::atoll(v[1].c_str());
    iDate = static_cast<int32_t>(std::clamp<long long>(llDay, INT32_MIN, INT32_MAX));
    bDated = true;
    iFirst = std::atoi(v[2].c_str());
    iLast = std::atoi(v[3].c_str());
    return true;
}

}  // namespace

// ---- kinds -------------------------------------------------------------

template <typename Traits>
T_GlobalTickData<Traits>::C_TickBase::~C_TickBase() {
    // Releasing goes through m_pEntity, so the entity must outlive every data object that still
    // has ranges open.
    vClose();
}

// Closes before the pointers change, because vClose finds the manager through the old m_pEntity.
// The seen dates start from the record's present values, so the attach itself is no date change.
// The range counters start at 0, so the first poll reports a change wherever the manager's counter
// is not 0.
template <typename Traits>
void T_GlobalTickData<Traits>::C_TickBase::vAttach(C_Kernel* pKernel, T_Entity* pEntity, const T_NameID& tNameID) {
    vClose();
    m_pKernel = pKernel;
    m_pEntity = pEntity;
    m_tNameID = tNameID;
    m_vRanges.assign(m_vDateFields.size(), T_Range{});
    m_vSeenDates.assign(m_vDateFields.size(), 0);
    for (size_t u = 0; u < m_vDateFields.size(); ++u) m_vSeenDates[u] = iFieldValue(m_vDateFields[u]);
}

// Folds every missing case into 0: no entity, no record, no field, an empty value and the no-value
// marker. A date or time of 0 therefore means "not known" to the callers.
template <typename Traits>
int32_t T_GlobalTickData<Traits>::C_TickBase::iFieldValue(int32_t iField) {
    if (!m_pEntity) return 0;
    C_DyCurStatusPtr p = m_pEntity->oFindCurStatus(m_tNameID);
    C_DyValuePtr v = p ? p->oGetValueIfKnown(iField) : C_DyValuePtr();
    if (!v || !v->pGetData()) return 0;
    const int32_t i = v->iGetInt32();
    return i == kDyNoValue32 ? 0 : i;
}

// The key takes only month and day from the YYYYMMDD date: 20240105 gives 20240105 / 100 % 100 = 1
// and 20240105 % 100 = 5. An unknown date gives month 0, day 0.
template <typename Traits>
typename Traits::T_Key T_GlobalTickData<Traits>::C_TickBase::tMakeKey(int32_t iField) {
    const int32_t iDate = iFieldValue(iField);
    return tMakeGlobalTickKey<T_Key>(m_tNameID.sName.c_str(), static_cast<uint8_t>(iDate / 100 % 100),
                                     static_cast<uint8_t>(iDate % 100));
}

// The held vector is released under the stored key before a new key is made, since the record's
// date may have moved on since it was acquired. Opening an open range thus swaps it rather than
// holding it twice, and one vClose is enough after several vOpen calls. Without a manager the
// range stays null and counts 0 rows.
template <typename Traits>
void T_GlobalTickData<Traits>::C_TickBase::vOpenRange(size_t u) {
    T_Manager* pManager = m_pEntity ? m_pEntity->pTickManager() : nullptr;
    T_Range& r = m_vRanges[u];
    if (r.pTicks && pManager) pManager->vReleaseTicks(r.tKey);
    r.pTicks = nullptr;
    r.tKey = tMakeKey(m_vDateFields[u]);
    if (pManager) r.pTicks = pManager->pAcquireTicks(r.tKey);
}

template <typename Traits>
void T_GlobalTickData<Traits>::C_TickBase::vOpen() {
    for (size_t u = 0; u < m_vRanges.size(); ++u) vOpenRange(u);
}

// Uses the key each range was acquired with, not one made from the record's present date. Clearing
// the pointer makes a second call harmless; byCounter stays, so change polling carries on across a
// close.
template <typename Traits>
void T_GlobalTickData<Traits>::C_TickBase::vClose() {
    T_Manager* pManager = m_pEntity ? m_pEntity->pTickManager() : nullptr;
    for (T_Range& r : m_vRanges) {
        if (r.pTicks && pManager) pManager->vReleaseTicks(r.tKey);
        r.pTicks = nullptr;
    }
}

template <typename Traits>
int T_GlobalTickData<Traits>::C_TickBase::iCount() {
    return m_vRanges.empty() ? 0 : m_vRanges.back().iCount();
}

// The reference points into the manager's vector and must not be used after vClose. Rows out of
// range get the zero tick, whose time of 0 reads as "no tick" in bHasTickAt.
template <typename Traits>
const typename Traits::T_Tick& T_GlobalTickData<Traits>::C_TickBase::rTickAt(int iRow) {
    if (m_vRanges.empty()) return m_tZero;
    const T_Range& r = m_vRanges.back();
    if (!r.pTicks || iRow < 0 || iRow >= r.iCount()) return m_tZero;
    return (*r.pTicks)[static_cast<size_t>(iRow)];
}

// The key is made afresh from the record, so this works on a closed range and follows a date
// change at once. The counter read is stored, so the same change is not reported twice.
template <typename Traits>
bool T_GlobalTickData<Traits>::C_TickBase::bRangeChanged(size_t u) {
    T_Manager* pManager = m_pEntity ? m_pEntity->pTickManager() : nullptr;
    if (!pManager) return false;
    T_Range& r = m_vRanges[u];
    const T_Key k = tMakeKey(m_vDateFields[u]);
    const uint8_t by = pManager->byCounter(pManager->iCounterSlot(k));
    const bool bChanged = by != r.byCounter;
    r.byCounter = by;
    return bChanged;
}

template <typename Traits>
bool T_GlobalTickData<Traits>::C_TickBase::bDateChanged() {
    bool bChanged = false;
    // Runs through all fields even after a difference, so that no old date is left behind to be
    // reported at the next poll.
    for (size_t u = 0; u < m_vDateFields.size(); ++u) {
        const int32_t i = iFieldValue(m_vDateFields[u]);
        if (i != m_vSeenDates[u]) bChanged = true;
        m_vSeenDates[u] = i;
    }
    return bChanged;
}

template <typename Traits>
bool T_GlobalTickData<Traits>::C_TickBase::bChanged() {
    bool bChanged = bDateChanged();
    // bRangeChanged stands left of the || on purpose: the other way round, a change already found
    // would skip the call and leave that range's counter stale.
    for (size_t u = 0; u < m_vRanges.size(); ++u) bChanged = bRangeChanged(u) || bChanged;
    return bChanged;
}

template <typename Traits>
int T_GlobalTickData<Traits>::C_TickDataC::iCount() {
    return this->m_vRanges[0].iCount() + this->m_vRanges[1].iCount();
}

// Range 0 is the previous trade day and range 1 today. With 300 and 200 ticks, row 299 is the last
// of the previous day, row 300 is today's row 0, and row 500 gives the zero tick.
template <typename Traits>
const typename Traits::T_Tick& T_GlobalTickData<Traits>::C_TickDataC::rTickAt(int iRow) {
    const int iPrevious = this->m_vRanges[0].iCount();
    const T_Range& r = iRow < iPrevious ? this->m_vRanges[0] : this->m_vRanges[1];
    const int i = iRow < iPrevious ? iRow : iRow - iPrevious;
    if (!r.pTicks || iRow < 0 || i >= r.iCount()) return this->rZero();
    return (*r.pTicks)[static_cast<size_t>(i)];
}

// Resets the scan results along with the window. The previous count of -1 differs from the 0 of an
// empty day and makes the next vOpen scan; until then m_iStart of -1 makes the kind count no rows.
template <typename Traits>
void T_GlobalTickData<Traits>::C_TickDataD::vLocateSameDay() {
    // The record has no "最後成交時間": the day is that of 成交時間.
    vDayWindow(this->iFieldValue(kFieldTradeTime), m_llFrom, m_llTo);
    m_bLocated = true;
    m_bSettled = false;
    m_iStart = -1;
    m_iPreviousCount = -1;
}

// Finds the first row inside the window, passing over rows with time 0. A hit in the previous
// trade day wins over one in today's ticks, being the earlier. If that day runs from 22:00 on the
// 4th to 02:00 on the 5th and the window is the 5th, the start is its first tick after midnight.
// The timed tick before it proves that the day's beginning was found, so the result is settled and
// later opens keep it.
template <typename Traits>
void T_GlobalTickData<Traits>::C_TickDataD::vScan() {
    auto iFirstInside = [&](const T_Range& r) {
        for (int i = 0; i < r.iCount(); ++i) {
            const int64_t t = (*r.pTicks)[static_cast<size_t>(i)].iTime;
            if (t != 0 && t >= m_llFrom && t <= m_llTo) return i;
        }
        return -1;
    };
    const T_Range& rPrevious = this->m_vRanges[0];
    const T_Range& rToday = this->m_vRanges[1];
    m_iStart = iFirstInside(rToday);
    m_bStartInPrevious = false;
    if (const int i = iFirstInside(rPrevious); i >= 0) {
        m_iStart = i;
        m_bStartInPrevious = true;
    }
    m_iPreviousCount = rPrevious.iCount();
    bool bBefore = false;
    const T_Range& rStart = m_bStartInPrevious ? rPrevious : rToday;
    for (int i = 0; i < m_iStart; ++i)
        if ((*rStart.pTicks)[static_cast<size_t>(i)].iTime != 0) bBefore = true;
    m_bSettled = bBefore || (m_bStartInPrevious && m_iStart == 0) || m_iPreviousCount == 0;
}

// An unsettled start is looked for again when the previous day's tick count differs from that of
// the last scan, or while that day still has rows without a time, as one of them could turn out to
// be an earlier start.
template <typename Traits>
bool T_GlobalTickData<Traits>::C_TickDataD::bNeedRescan() {
    if (m_bSettled) return false;
    const T_Range& rPrevious = this->m_vRanges[0];
    if (rPrevious.iCount() != m_iPreviousCount) return true;
    for (int i = 0; i < rPrevious.iCount(); ++i)
        if ((*rPrevious.pTicks)[static_cast<size_t>(i)].iTime == 0) return true;
    return false;
}

// Before the first vLocateSameDay the window is 0 to -1, which holds no time, so bChanged then
// finds it left and locates it.
template <typename Traits>
bool T_GlobalTickData<Traits>::C_TickDataD::bLeftWindow() {
    const int64_t t = this->iFieldValue(kFieldTradeTime);
    return t < m_llFrom || t > m_llTo;
}

// The ranges are opened first because vScan reads through them. The start row is kept over close
// and reopen. A new trade day is not noticed here but in bChanged, so a reader has to poll that to
// move the window.
template <typename Traits>
void T_GlobalTickData<Traits>::C_TickDataD::vOpen() {
    C_TickBase::vOpen();
    if (!m_bLocated) vLocateSameDay();
    if (m_iPreviousCount < 0 || bNeedRescan()) vScan();
}

// Counts from the start row to the end of today's ticks. With 300 previous ticks, a start at row
// 250 and 200 ticks today, that is 50 + 200 = 250. The start row outlives vClose while the ranges
// then count 0, so max keeps the result from going negative.
template <typename Traits>
int T_GlobalTickData<Traits>::C_TickDataD::iCount() {
    if (m_iStart < 0) return 0;
    const int iToday = this->m_vRanges[1].iCount();
    if (!m_bStartInPrevious) return std::max(0, iToday - m_iStart);
    return std::max(0, this->m_vRanges[0].iCount() - m_iStart) + iToday;
}

template <typename Traits>
const typename Traits::T_Tick& T_GlobalTickData<Traits>::C_TickDataD::rTickAt(int iRow) {
    if (m_iStart < 0 || iRow < 0) return this->rZero();
    const T_Range& rPrevious = this->m_vRanges[0];
    const T_Range& rToday = this->m_vRanges[1];
    // With 300 previous ticks and a start at 250, row 0 is previous row 250, and row 50 becomes
    // 300 and then today's row 0.
    int i = iRow + m_iStart;
    if (m_bStartInPrevious) {
        if (i < rPrevious.iCount()) return (*rPrevious.pTicks)[static_cast<size_t>(i)];
        i -= rPrevious.iCount();
    }
    if (!rToday.pTicks || i >= rToday.iCount()) return this->rZero();
    return (*rToday.pTicks)[static_cast<size_t>(i)];
}

template <typename Traits>
bool T_GlobalTickData<Traits>::C_TickDataD::bChanged() {
    // bDateChanged comes first so that its seen dates are refreshed on each poll. The early return
    // leaves the range counters unread, so the next poll may report a change as well.
    if (this->bDateChanged() || bLeftWindow()) {
        vLocateSameDay();
        return true;
    }
    bool bChanged = false;
    for (size_t u = 0; u < this->m_vRanges.size(); ++u) bChanged = this->bRangeChanged(u) || bChanged;
    return bChanged;
}

// ---- the data object ---------------------------------------------------

template <typename Traits>
T_GlobalTickData<Traits>::T_GlobalTickData(C_Kernel* pKernel, T_Entity* pEntity, const T_NameID& tNameID)
    : T_GlobalTickDataBase(pEntity ? pEntity->rTexts().pszTickDataName : "", kszRangeToday),
      m_pKernel(pKernel),
      m_pEntity(pEntity),
      m_tNameID(tNameID) {
    vSetRange(kszRangeToday);
}

template <typename Traits>
T_GlobalTickData<Traits>::~T_GlobalTickData() = default;

// The cloned kind starts with closed ranges, so a copy needs its own vLock before it shows any
// ticks.
template <typename Traits>
T_GlobalTickData<Traits>::T_GlobalTickData(const T_GlobalTickData& o)
    : T_GlobalTickDataBase(o.m_sTickKind, o.m_sRange),
      m_pKernel(o.m_pKernel),
      m_pEntity(o.m_pEntity),
      m_tNameID(o.m_tNameID),
      m_pKind(o.m_pKind ? o.m_pKind->pClone() : nullptr) {}

template <typename Traits>
bool T_GlobalTickData<Traits>::bHasOvernightSession() {
    if (!m_pEntity) return false;
    C_DyCurStatusPtr p = m_pEntity->oFindCurStatus(m_tNameID);
    C_DyValuePtr v = p ? p->oGetValueIfKnown(kFieldSessions) : C_DyValuePtr();
    if (!v || !v->pGetData()) return false;
    const std::string sBytes = v->sGetBytes();
    C_DataSetTable t;
    if (!bDyValueToTable(reinterpret_cast<const uint8_t*>(sBytes.data()), t)) return false;
    // A closing time past midnight is counted on from the session's day: 05:00 of the next day is
    // 86400 + 18000 = 104400. A close at exactly 86400 is not overnight.
    for (C_DataSetRow r = t.tBegin(); r.bIsValid(); ++r)
        if (r.tGetCell("收盤時間").lGetInt32() > kSecondsPerDay) return true;
    return false;
}

// Dropping the old kind releases its ranges, and the new one is closed until the next vLock. The
// overnight test is made only here, so a record or session table that arrives later does not bring
// "同日TICK" back until the range is set again. m_sRange keeps the name after this replacement, and
// vDescribe passes it on.
template <typename Traits>
void T_GlobalTickData<Traits>::vSetRange(const char* pszRange) {
    std::string s = pszRange ? pszRange : kszRangeToday;
    m_pKind.reset();
    if (s == kszRangeSameDay && !bHasOvernightSession()) s = kszRangeToday;
    m_sRange = s;
    if (s == kszRangePrevious) m_pKind = std::make_unique<C_TickDataB>();
    else if (s == kszRangeTwoDays) m_pKind = std::make_unique<C_TickDataC>();
    else if (s == kszRangeSameDay) m_pKind = std::make_unique<C_TickDataD>();
    else m_pKind = std::make_unique<C_TickDataA>();
    if (m_pKernel || m_pEntity) m_pKind->vAttach(m_pKernel, m_pEntity, m_tNameID);
}

template <typename Traits>
void T_GlobalTickData<Traits>::vLock() {
    if (m_pKind) m_pKind->vOpen();
}

template <typename Traits>
void T_GlobalTickData<Traits>::vUnlock() {
    if (m_pKind) m_pKind->vClose();
}

template <typename Traits>
int T_GlobalTickData<Traits>::iGetCount() {
    return m_pKind ? m_pKind->iCount() : 0;
}

template <typename Traits>
bool T_GlobalTickData<Traits>::bHasChanged() {
    return m_pKind && m_pKind->bChanged();
}

template <typename Traits>
bool T_GlobalTickData<Traits>::bHasTickAt(int iTickNo) {
    return m_pKind && m_pKind->bHasTickAt(iTickNo);
}

// Never null: without a tick it points at a zero tick. Bytes of a real tick belong to the manager
// and must be read before vUnlock.
template <typename Traits>
const uint8_t* T_GlobalTickData<Traits>::pTickBytes(int iRow) {
    static const T_Tick kZero{};
    return reinterpret_cast<const uint8_t*>(m_pKind ? &m_pKind->rTickAt(iRow) : &kZero);
}

// Leaves tTable untouched when the text cannot be split or the date is out of range. Without a day
// in the text the date comes from the record, where an unknown one reads as 0.
template <typename Traits>
void T_GlobalTickData<Traits>::vMakeBackFillRequest(const char* pszRange, C_DataSetTable& tTable) {
    int32_t iFirst = 0, iLast = 0, iDate = 0;
    bool bDated = false;
    if (!m_pKind || !bSplitDatedBackFill(pszRange, bDated, iDate, iFirst, iLast)) return;
    if (!bDated) iDate = m_pKind->iTradeDate();
    if (iDate < C_InternationalChannelPump::kFirstDate || iDate > C_InternationalChannelPump::kLastDate) {
        if (!m_pEntity || !m_pEntity->rTexts().bForeignExchange)
            iBugOut(0, "[國指Kernel] 用錯誤日期發回補要求封包[%d]", iDate);
        return;
    }
    // The ID as a tick key holds it, never more than its 40 bytes.
    const size_t uID = strnlen(m_tNameID.sName.c_str(), kGlobalIDSize);
    // The unwritten bytes are zero, so the ID gets its NUL without a further write. The fixed part
    // is 2 + 4 * 4 = 18 bytes; an ID of 3 bytes makes a packet of 18 + 3 + 1 = 22.
    uint8_t ab[18 + kGlobalIDSize + 1] = {'8', 'T'};
    const uint32_t dwTable = static_cast<uint32_t>(m_pEntity ? m_pEntity->rTexts().iTable : Traits::rTexts().iTable);
    std::memcpy(ab + 2, &dwTable, 4);
    std::memcpy(ab + 6, &iDate, 4);
    std::memcpy(ab + 10, &iFirst, 4);
    std::memcpy(ab + 14, &iLast, 4);
    std::memcpy(ab + 18, m_tNameID.sName.data(), uID);
    vWriteBackFillRequest(tTable, ab, static_cast<int>(uID + 19));
}

template <typename Traits>
void T_GlobalTickData<Traits>::vDescribe(C_DataSet& tDataSet) {
    if (!m_pKernel || !m_pKind) return;
    C_DataSetTable* t = tDataSet.pTable("C_Tick");
    if (!t) return;
    C_DataSetTableRef r(t);
    for (const char* psz : {"strKey", "TickName", "Command"}) r.bAddStringColumn(psz, "");
    C_DataSetRow tRow = t->tBegin();
    tRow.vAppendRow();
    tRow.tGetCell("strKey").vSetString(T_IdText(m_tNameID.iID, m_tNameID.sName).sToText());
    tRow.tGetCell("TickName").vSetString(m_sTickKind);
    tRow.tGetCell("Command").vSetString(m_sRange);
}

// The member bodies are in this source file and the header declares these instances extern, so a
// further traits type needs its own line here.
template struct T_GlobalTickData<T_InternationalTraits>;
template struct T_GlobalTickData<T_GlobalForeignExchangeTraits>;

// ---- the tick layouts --------------------------------------------------

namespace {

// Tells which of the three getters holds the field's real value: a 4-byte integer, an 8-byte
// integer or a double.
enum E_Reading : uint8_t { R_INT32, R_VOLUME, R_AMOUNT };

// Each field answers through one getter only. The others give a stand-by result: iGetInt32 returns
// kDyNoValue32 for volume and amount, llGetInt64 returns it for the amount and 0 for 4-byte
// fields, and dGetDouble returns 0.0 for all but the amount.
struct T_InternationalTickDataItem : N_ApKernel::T_TickStructItem {
    T_InternationalTickDataItem(const char* pszName, const char* pszType, int iOffset, E_Reading e)
        : T_TickStructItem(pszName, pszType), m_iOffset(iOffset), m_e(e) {}
    // Tick data of another class fails the cast and gives null, which the getters turn into 0.
    const uint8_t* pBytes(N_ApKernel::T_TickData* pData, int iRow) {
        auto* p = dynamic_cast<T_GlobalTickDataBase*>(pData);
        return p ? p->pTickBytes(iRow) : nullptr;
    }
    int32_t iGetInt32(N_ApKernel::T_TickData* pData, int iRow) override {
        if (m_e != R_INT32) return kDyNoValue32;
        const uint8_t* p = pBytes(pData, iRow);
        int32_t i = 0;
        if (p) std::memcpy(&i, p + m_iOffset, 4);
        return i;
    }
    int64_t llGetInt64(N_ApKernel::T_TickData* pData, int iRow) override {
        if (m_e == R_AMOUNT) return kDyNoValue32;
        if (m_e != R_VOLUME) return 0;
        const uint8_t* p = pBytes(pData, iRow);
        int64_t ll = 0;
        // Copied rather than read through a cast pointer, since offsets 20 and 28 are not
        // multiples of 8.
        if (p) std::memcpy(&ll, p + m_iOffset, 8);
        return ll;
    }
    double dGetDouble(N_ApKernel::T_TickData* pData, int iRow) override {
        if (m_e != R_AMOUNT) return 0.0;
        const uint8_t* p = pBytes(pData, iRow);
        double d = 0.0;
        if (p) std::memcpy(&d, p + m_iOffset, 8);
        return d;
    }
    int m_iOffset;
    E_Reading m_e;
};

struct T_InternationalTickDataItemRow {
    const char* pszName;
    const char* pszType;
    int iOffset;
    E_Reading e;
};
// The offsets must match the 36-byte tick, whose last field takes bytes 28 to 35. The order
// matters too: the exchange-rate layout leaves out the last row and picks the volume by its index
// 5.
constexpr T_InternationalTickDataItemRow kInternationalTickDataItems[] = {
    {"時間", "Int32", 0, R_INT32},     {"開盤價", "Int32", 4, R_INT32},   {"最高價", "Int32", 8, R_INT32},
    {"最低價", "Int32", 12, R_INT32},  {"成交價", "Int32", 16, R_INT32},  {"成交量", "Int64", 20, R_VOLUME},
    {"成交金額", "Int64", 28, R_AMOUNT},
};

}  // namespace

C_InternationalTickStructInfo::C_InternationalTickStructInfo() {
    for (const T_InternationalTickDataItemRow& r : kInternationalTickDataItems) iAddItem(std::make_unique<T_InternationalTickDataItem>(r.pszName, r.pszType, r.iOffset, r.e));
}

C_GlobalForeignExchangeTickStructInfo::C_GlobalForeignExchangeTickStructInfo() {
    // The amount is kept in the files but shown by no item; the volume keeps
    // the type word "Int32" while it reads through its 64-bit form.
    for (size_t i = 0; i + 1 < sizeof kInternationalTickDataItems / sizeof kInternationalTickDataItems[0]; ++i)
        iAddItem(std::make_unique<T_InternationalTickDataItem>(kInternationalTickDataItems[i].pszName, i == 5 ? "Int32" : kInternationalTickDataItems[i].pszType, kInternationalTickDataItems[i].iOffset,
                                          kInternationalTickDataItems[i].e));
}

}  // namespace N_ApKernel::N_Kernel
