/*
 * Keeps option quotes by series in reference-counted slots, each with a list of calls and a list
 * of puts, and keeps change counters in a second slot store of the same design. A lookup finds the
 * series, then the strike, and creates what is absent. A slot whose count falls to 0 is emptied
 * and left in its deque for reuse, with a free count telling when a search for one pays. The store
 * can be saved to and loaded from a file. The free functions at the end reach one global store
 * through an atomic pointer and do nothing when it is null.
 */
#include "decode/OptionQuoteStore.h"

#include "decode/LegacyFile.h"
#include "foundation/BugOut.h"
#include "platform/Clock.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The position gives the month: F is 1, H is 3, Z is 12.
constexpr char kMonths[] = "FGHJKMNQUVXZ";
constexpr char kHeaderText[] = "VexaTFE_Option";

std::atomic<C_OptionQuoteStore*> g_pStore{nullptr};

bool bSameSeries(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, kSeriesKeySize) == 0; }

// 1-12, 0 for a letter outside the twelve (such a key gets no settlement day).
int iKeyMonth(const uint8_t* pKey) {
    for (int i = 0; i < 12; ++i)
        if (kMonths[i] == static_cast<char>(pKey[4])) return i + 1;
    return 0;
}

// 0 = Sunday.
int iWeekday(int y, int m, int d) {
    static const int t[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, so a leap day falls at the end of the
    // counted year. For 1 March 2024 the sum is 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 =
    // 5, a Friday.
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

std::deque<T_OptionQuote>* pList(T_OptionSeries& s, int iType) {
    if (iType == kCallQuotes) return &s.tCalls.dqQuotes;
    if (iType == kPutQuotes) return &s.tPuts.dqQuotes;
    return nullptr;
}

// Searches by the full 11-byte key. Growing a deque at its end leaves references to its other
// elements valid, so records handed out earlier survive the addition of a strike.
T_OptionQuote& rFindOrAddQuote(std::deque<T_OptionQuote>& dq, const uint8_t* pSeriesKey, int32_t lStrike) {
    uint8_t key[kQuoteKeySize];
    std::memcpy(key, pSeriesKey, kSeriesKeySize);
    std::memcpy(key + kSeriesKeySize, &lStrike, 4);
    for (T_OptionQuote& q : dq)
        if (std::memcmp(q.abKey, key, kQuoteKeySize) == 0) return q;
    T_OptionQuote& q = dq.emplace_back();
    std::memset(&q, 0, sizeof q);
    std::memcpy(q.abKey, key, kQuoteKeySize);
    const int day = iGetSettlementDay(key);
    // A key that yields no settlement day gets 28 here, whereas vLoad rejects such a key.
    q.bySettleDay = static_cast<uint8_t>(day ? day : 28);
    return q;
}

void vAppend(std::string& s, const void* p, size_t n) { s.append(static_cast<const char*>(p), n); }

// The first free slot while any is counted free, else a new one at the end.
template <class T, class F>
T& rTakeSlot(std::deque<T>& dq, int32_t& iFree, F bFree) {
    // A reused slot still holds its former contents, so the caller must clear it. The caller must
    // also raise the slot's own count, since the free count has already been lowered for it.
    if (iFree > 0)
        for (T& s : dq)
            if (bFree(s)) {
                --iFree;
                return s;
            }
    return dq.emplace_back();
}

}  // namespace

void T_OptionCounters::vMark(int iField) {
    if (iField < 0 || iField >= kOptionCounters) return;
    uint8_t& c = abCounter[iField];
    // Wraps from 255 to 1, so a field that has been marked never returns to 0.
    c = static_cast<uint8_t>(c == 255 ? 1 : c + 1);
}

void T_OptionCounters::vMarkAll() {
    for (int i = 0; i < kOptionCounters; ++i) vMark(i);
}

// Returns the day of the third Wednesday of the key's month, or 0 when the key gives none. The
// year is the next one, from this year on, that ends in the key's digit.
int iGetSettlementDay(const uint8_t* pKey) {
    if (!pKey) return 0;
    const int month = iKeyMonth(pKey);
    if (!month) return 0;
    const int now = N_Platform::tGetLocalTime().iYear;
    for (int y = now; y < now + 12; ++y) {
        if ('0' + y % 10 != pKey[5]) continue;
        // A digit that first matches nine years ahead is last year's: in 2024 a '3' would mean
        // 2033, so the key gives no day.
        if (y - now > 8) return 0;
        const int w = iWeekday(y, month, 1);
        // w is the weekday of the 1st. March 2024 starts on a Friday, so w = 5 and 25 - 5 = 20; a
        // month that starts on a Wednesday gives 18 - 3 = 15.
        return w <= 3 ? 18 - w : 25 - w;
    }
    return 0;
}

bool bIsContractExpired(const uint8_t* pKey, int iSettleDay) {
    if (!pKey) return false;
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    // Compares last digits of years: 1 means the key is from last year, and -9 is the same across
    // a decade, as with 2030 and '9'. In the same year the contract still runs on the settlement
    // day itself and expires the day after.
    const int d = t.iYear % 10 - (pKey[5] - '0');
    if (d == 1 || d == -9) return true;
    if (d != 0) return false;
    const int month = iKeyMonth(pKey);
    return t.iMonth > month || (t.iMonth == month && t.iDay > iSettleDay);
}

namespace {
// A limit of a reference price near the end of 32 bits keeps that end, with
// a trace line (the record's fields are 32-bit).
int32_t lOptionLimit(int64_t ll, const T_OptionQuote& q) {
    if (ll >= INT32_MIN && ll <= INT32_MAX) return static_cast<int32_t>(ll);
    const int32_t l = ll > 0 ? INT32_MAX : INT32_MIN;
    iBugOut(0, "[OptionQuote] %.7s limit %lld of the reference price %d is outside 32 bits: %d kept",
            reinterpret_cast<const char*>(q.abKey), static_cast<long long>(ll), q.lRefPrice, l);
    return l;
}
}  // namespace

void vResetOptionQuote(T_OptionQuote& q) {
    std::memset(q.alValue12, 0, sizeof q.alValue12);
    // The new reference must be taken before the fields below are cleared. With neither source
    // set, the old reference stays, so a second reset in a row gives the same limits.
    if (q.lLastClose != 0)
        q.lRefPrice = q.lLastClose;
    else if (q.alDay40[0] != 0)
        q.lRefPrice = q.alDay40[0];
    const int32_t r = q.lRefPrice;
    if (r != 0) {
        // Seven percent, rounded down to whole hundreds: r = 12345 gives 123 x 0.07 = 8.61, so x =
        // 8 and the limits are 13145 and 11545. The 64-bit sums keep a large reference from
        // overflowing before lOptionLimit bounds them.
        const int64_t x = static_cast<int64_t>(std::floor((r / 100) * 0.07));
        q.lUpLimit = lOptionLimit(int64_t{r} + 100 * x, q);
        q.lDownLimit = lOptionLimit(int64_t{r} - 100 * x, q);
    } else {
        q.lUpLimit = q.lDownLimit = 0;
    }
    std::memset(q.alDay40, 0, sizeof q.alDay40);
    std::memset(q.alDay128, 0, sizeof q.alDay128);
    q.lValue164 = 0;
    q.lLastClose = 0;
    q.lValue176 = 0;
    q.wValue180 = 0;
}

// Counter store.

T_OptionCounterSeries* C_OptionCounterStore::pFind(const uint8_t* pKey) {
    // A freed slot keeps its old key, so the subscriber test is what stops it from matching.
    for (T_OptionCounterSeries& s : m_dqSlots)
        if (s.iSubscribers > 0 && bSameSeries(s.abKey, pKey)) return &s;
    return nullptr;
}

// Returns the slot with 0 subscribers; until the caller raises that number, pFind cannot see it.
T_OptionCounterSeries& C_OptionCounterStore::rAdd(const uint8_t* pKey) {
    T_OptionCounterSeries* slot =
        &rTakeSlot(m_dqSlots, m_iFree, [](const T_OptionCounterSeries& c) { return c.iSubscribers <= 0; });
    std::memcpy(slot->abKey, pKey, kSeriesKeySize);
    slot->iSubscribers = 0;
    slot->dqCalls.clear();
    slot->dqPuts.clear();
    return *slot;
}

void C_OptionCounterStore::vSubscribe(const uint8_t* pKey) {
    if (!pKey) return;
    T_OptionCounterSeries* s = pFind(pKey);
    if (!s) s = &rAdd(pKey);
    ++s->iSubscribers;
}

void C_OptionCounterStore::vUnsubscribe(const uint8_t* pKey) {
    if (!pKey) return;
    T_OptionCounterSeries* s = pFind(pKey);
    if (!s) return;
    // The last unsubscribe discards the counters, which ends the life of pointers from pGet. One
    // call too many finds no series and so cannot count the slot free twice.
    if (--s->iSubscribers <= 0) {
        s->iSubscribers = 0;
        s->dqCalls.clear();
        s->dqPuts.clear();
        ++m_iFree;
    }
}

bool C_OptionCounterStore::bHas(const uint8_t* pKey) const {
    return pKey && const_cast<C_OptionCounterStore*>(this)->pFind(pKey) != nullptr;
}

T_OptionCounters* C_OptionCounterStore::pGet(const uint8_t* pKey, int iType, int32_t lStrike) {
    if (!pKey || (iType != kCallQuotes && iType != kPutQuotes)) return nullptr;
    T_OptionCounterSeries* s = pFind(pKey);
    if (!s) {
        s = &rAdd(pKey);
        // A series first met here gets one subscriber of its own, so that the next call finds the
        // same slot. A later vSubscribe makes it two.
        s->iSubscribers = 1;
    }
    std::deque<T_OptionCounters>& dq = iType == kCallQuotes ? s->dqCalls : s->dqPuts;
    for (T_OptionCounters& c : dq)
        if (c.lStrike == lStrike) return &c;
    T_OptionCounters& c = dq.emplace_back();
    c.lStrike = lStrike;
    return &c;
}

void C_OptionCounterStore::vReset() {
    m_dqSlots.clear();
    m_iFree = 0;
}

// Quote store.

C_OptionQuoteStore::C_OptionQuoteStore(bool bKeepAll) : m_bKeepAll(bKeepAll) {
    if (bKeepAll) vLoad();
}

C_OptionQuoteStore::~C_OptionQuoteStore() {
    // The exchange clears the global pointer only while it still names this store, so another
    // store set in the meantime stays attached. It needs a local copy because a failed exchange
    // overwrites the expected value.
    C_OptionQuoteStore* self = this;
    g_pStore.compare_exchange_strong(self, nullptr);
}

void C_OptionQuoteStore::vResetAll() {
    m_dqSlots.clear();
    m_iFree = 0;
}

T_OptionSeries* C_OptionQuoteStore::pFindSeries(const uint8_t* pSeriesKey) {
    std::lock_guard<std::recursive_mutex> hold(m_mx);
    if (!pSeriesKey) return nullptr;
    for (T_OptionSeries& s : m_dqSlots)
        if (s.iRefCount > 0 && bSameSeries(s.abKey, pSeriesKey)) return &s;
    return nullptr;
}

// Does not look for an existing series and needs a non-null key. The slot comes back with no
// references, so the caller must raise the count before pFindSeries can find it.
T_OptionSeries* C_OptionQuoteStore::pAddSeries(const uint8_t* pSeriesKey) {
    std::lock_guard<std::recursive_mutex> hold(m_mx);
    T_OptionSeries* slot = &rTakeSlot(m_dqSlots, m_iFree, [](const T_OptionSeries& o) { return o.iRefCount <= 0; });
    slot->byExpired = 0;
    slot->iRefCount = 0;
    slot->tCalls.dqQuotes.clear();
    slot->tPuts.dqQuotes.clear();
    std::memcpy(slot->abKey, pSeriesKey, kSeriesKeySize);
    return slot;
}

T_OptionQuote* C_OptionQuoteStore::pGetSeriesRecord(T_OptionSeries* pSlot, const uint8_t* pSeriesKey, int iType,
                                                    int32_t lStrike) {
    std::lock_guard<std::recursive_mutex> hold(m_mx);
    if (!pSlot || !pSeriesKey) return nullptr;
    std::deque<T_OptionQuote>* dq = pList(*pSlot, iType);
    return dq ? &rFindOrAddQuote(*dq, pSeriesKey, lStrike) : nullptr;
}

T_OptionQuote* C_OptionQuoteStore::pAddSeriesRecord(const uint8_t* pSeriesKey, int iType, int32_t lStrike) {
    std::lock_guard<std::recursive_mutex> hold(m_mx);
    // The type is checked before a slot is taken, so a wrong type leaves no empty series behind.
    if (!pSeriesKey || (iType != kCallQuotes && iType != kPutQuotes)) return nullptr;
    T_OptionSeries* slot = pAddSeries(pSeriesKey);
    ++slot->iRefCount;
    return pGetSeriesRecord(slot, pSeriesKey, iType, lStrike);
}

// Creating a series gives it one reference; finding an existing one adds none. Repeated calls
// therefore need no matching releases.
T_OptionQuote* C_OptionQuoteStore::pGetRecord(const uint8_t* pSeriesKey, int iType, int32_t lStrike) {
    std::lock_guard<std::recursive_mutex> hold(m_mx);
    if (!pSeriesKey || (iType != kCallQuotes && iType != kPutQuotes)) return nullptr;
    T_OptionSeries* slot = pFindSeries(pSeriesKey);
    if (!slot) return pAddSeriesRecord(pSeriesKey, iType, lStrike);
    return pGetSeriesRecord(slot, pSeriesKey, iType, lStrike);
}

bool C_OptionQuoteStore::bIsSeriesWanted(const uint8_t* pSeriesKey) {
    std::lock_guard<std::recursive_mutex> hold(m_mx);
    return m_bKeepAll || pFindSeries(pSeriesKey) != nullptr;
}

bool C_OptionQuoteStore::bReleaseSeries(const uint8_t* pSeriesKey) {
    std::lock_guard<std::recursive_mutex> hold(m_mx);
    T_OptionSeries* s = pFindSeries(pSeriesKey);
    if (!s) return false;
    // Dropping the last reference destroys the quotes, and with them the records that pointers
    // from pGetRecord refer to.
    if (--s->iRefCount <= 0) {
        s->iRefCount = 0;
        s->tCalls.dqQuotes.clear();
        s->tPuts.dqQuotes.clear();
        ++m_iFree;
    }
    return true;
}

void C_OptionQuoteStore::vDailyReset() {
    std::lock_guard<std::recursive_mutex> hold(m_mx);
    for (T_OptionSeries& s : m_dqSlots) {
        if (s.iRefCount <= 0) continue;
        for (T_OptionQuote& q : s.tCalls.dqQuotes) vResetOptionQuote(q);
        for (T_OptionQuote& q : s.tPuts.dqQuotes) vResetOptionQuote(q);
    }
}

bool C_OptionQuoteStore::bSave() {
    std::lock_guard<std::recursive_mutex> hold(m_mx);
    int32_t expired = 0;
    for (T_OptionSeries& s : m_dqSlots) {
        if (s.iRefCount <= 0) continue;
        // One quote speaks for the whole series, since month and year digit belong to the series
        // part of the key.
        const std::deque<T_OptionQuote>& dq = s.tPuts.dqQuotes.empty() ? s.tCalls.dqQuotes : s.tPuts.dqQuotes;
        if (!dq.empty() && bIsContractExpired(dq.front().abKey, dq.front().bySettleDay)) s.byExpired = 1;
        if (s.byExpired) ++expired;
    }
    T_OptionFileHeader h{};
    std::memcpy(h.acText, kHeaderText, sizeof h.acText);
    // Must equal the number of series the next loop writes, because vLoad discards a file that
    // holds fewer than its header says. Ten slots with two free and one expired give 7.
    h.nSeries = static_cast<int16_t>(iSlotsUsed() - m_iFree - expired);
    std::string out;
    vAppend(out, &h, sizeof h);
    for (const T_OptionSeries& s : m_dqSlots) {
        if (s.iRefCount <= 0 || s.byExpired) continue;
        // Each series is written as its record, then its calls, then its puts; vLoad reads in this
        // order and takes the list lengths from the record.
        T_OptionSeriesRecord r{};
        std::memcpy(r.abKey, s.abKey, kSeriesKeySize);
        r.nCalls = static_cast<int16_t>(s.tCalls.dqQuotes.size());
        r.nPuts = static_cast<int16_t>(s.tPuts.dqQuotes.size());
        vAppend(out, &r, sizeof r);
        for (const T_OptionQuote& q : s.tCalls.dqQuotes) vAppend(out, &q, sizeof q);
        for (const T_OptionQuote& q : s.tPuts.dqQuotes) vAppend(out, &q, sizeof q);
    }
    if (bReplaceFile(m_sFile, out)) return true;
    iBugOut(0, "[Option] %s cannot be written", m_sFile.c_str());
    return false;
}

void C_OptionQuoteStore::vLoad() {
    std::lock_guard<std::recursive_mutex> hold(m_mx);
    std::string bytes;
    if (!bReadWholeFile(m_sFile, bytes)) return;
    T_OptionFileHeader h{};
    if (bytes.size() < sizeof h) return;
    std::memcpy(&h, bytes.data(), sizeof h);
    if (std::memcmp(h.acText, kHeaderText, sizeof h.acText) != 0 || h.nSeries <= 0) return;
    size_t at = sizeof h;
    auto bTake = [&](void* p, size_t n) {
        // The position never passes the size, so the unsigned subtraction cannot wrap.
        if (bytes.size() - at < n) return false;
        std::memcpy(p, bytes.data() + at, n);
        at += n;
        return true;
    };
    // Every quote of a list must be whole and carry a usable key.
    auto bReadList = [&](std::deque<T_OptionQuote>& dq, int n) {
        for (int i = 0; i < n; ++i) {
            T_OptionQuote q;
            if (!bTake(&q, sizeof q)) return false;
            // The day is worked out again from today's date instead of being taken from the file.
            // One key without a day fails its list, and through it the whole load.
            const int day = iGetSettlementDay(q.abKey);
            q.bySettleDay = static_cast<uint8_t>(day);
            if (!day) {
                dq.clear();
                return false;
            }
            dq.push_back(q);
        }
        return true;
    };
    int read = 0;
    for (int i = 0; i < h.nSeries; ++i) {
        T_OptionSeriesRecord r{};
        if (!bTake(&r, sizeof r)) break;
        T_OptionSeries* slot = pAddSeries(r.abKey);
        if (!bReadList(slot->tCalls.dqQuotes, r.nCalls) || !bReadList(slot->tPuts.dqQuotes, r.nPuts)) break;
        // The reference is given once both lists are complete; a series cut short is not counted
        // in read, and the check below then empties the store.
        slot->iRefCount = 1;
        ++read;
    }
    if (read < h.nSeries) {
        iBugOut(0, "[Option] %s holds %d of %d series; the store starts empty", m_sFile.c_str(), read, h.nSeries);
        vResetAll();
    }
}

// The global store.

C_OptionQuoteStore* pGetOptionStore() { return g_pStore.load(std::memory_order_acquire); }
// Pairs with the acquire load above, so a thread that sees the pointer also sees the store as
// built. Ownership stays with the caller.
void vSetOptionStore(C_OptionQuoteStore* p) { g_pStore.store(p, std::memory_order_release); }

T_OptionQuote* pGetOptionRecord(const uint8_t* pSeriesKey, int iType, int32_t lStrike) {
    C_OptionQuoteStore* s = pGetOptionStore();
    return s ? s->pGetRecord(pSeriesKey, iType, lStrike) : nullptr;
}

bool bIsOptionSeriesWanted(const uint8_t* pSeriesKey) {
    C_OptionQuoteStore* s = pGetOptionStore();
    return s && s->bIsSeriesWanted(pSeriesKey);
}

bool bReleaseOptionSeries(const uint8_t* pSeriesKey) {
    C_OptionQuoteStore* s = pGetOptionStore();
    return s && s->bReleaseSeries(pSeriesKey);
}

void vSubscribeOptionCounters(const uint8_t* pSeriesKey) {
    C_OptionQuoteStore* s = pGetOptionStore();
    if (!s) return;
    // The counter store takes no lock itself, so these wrappers hold the quote store's lock around
    // each call.
    std::lock_guard<std::recursive_mutex> hold(s->rLock());
    s->rCounters().vSubscribe(pSeriesKey);
}

void vUnsubscribeOptionCounters(const uint8_t* pSeriesKey) {
    C_OptionQuoteStore* s = pGetOptionStore();
    if (!s) return;
    std::lock_guard<std::recursive_mutex> hold(s->rLock());
    s->rCounters().vUnsubscribe(pSeriesKey);
}

bool bHasOptionCounters(const uint8_t* pSeriesKey) {
    C_OptionQuoteStore* s = pGetOptionStore();
    if (!s) return false;
    std::lock_guard<std::recursive_mutex> hold(s->rLock());
    return s->rCounters().bHas(pSeriesKey);
}

T_OptionCounters* pGetOptionCounters(const uint8_t* pSeriesKey, int iType, int32_t lStrike) {
    C_OptionQuoteStore* s = pGetOptionStore();
    if (!s) return nullptr;
    std::lock_guard<std::recursive_mutex> hold(s->rLock());
    return s->rCounters().pGet(pSeriesKey, iType, lStrike);
}

void vDailyResetOptionStore() {
    if (C_OptionQuoteStore* s = pGetOptionStore()) s->vDailyReset();
}

void vSaveOptionStore() {
    // The result is dropped here; a failed write shows only in the trace line from bSave.
    if (C_OptionQuoteStore* s = pGetOptionStore()) s->bSave();
}
