/*
 * Binds a commodity key to the kernel through a record link and serves the tick selection with the
 * key's texts, trade date, change checks and two tick watches. bBind drops the old binding,
 * resolves near and far keys, then gets the tick table, the watches and the tick entry. vLoad
 * fetches the texts on first use and keeps them until the next binding. The change checks compare
 * a kernel counter with a remembered copy, so asking also uses up the change. The link is not
 * owned and must stay valid while it is held here.
 */
#include "kernel/TickValueReader.h"

#include "kernel/FutureRow.h"
#include "foundation/LittleEndian.h"

#include <cstring>

namespace {

using N_LittleEndian::u16;

// Stops at the first zero byte or after uMax bytes, so a field filled to its full width needs no
// terminator.
std::string sTickValueReaderText(const uint8_t* p, size_t uMax) {
    size_t n = 0;
    while (n < uMax && p[n]) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

bool bTickValueReaderNearFar(uint8_t b) { return b == 0xFF || b == 0xFE; }
bool bTickValueReaderZero(const T_StockInfoKeys& k) {
    for (uint8_t b : k.abyKey)
        if (b) return false;
    return true;
}

// An unbound reader's stores: nothing attached, no ticks.
class C_NoStore : public I_TickListStore {
public:
    bool bAttach(const T_TickListKey&) override { return false; }
    void vDetach() override {}
    int iCount() override { return 0; }
    const uint8_t* pEntryAt(int) override { return m_aby; }

private:
    uint8_t m_aby[20] = {};
};

}  // namespace

C_TickValueReader::C_TickValueReader() : m_selection(this) {}

// The selection is built on this reader, not copied, because it reads through the reader it was
// given.
C_TickValueReader::C_TickValueReader(const C_TickValueReader& o) : m_selection(this) { *this = o; }

C_TickValueReader& C_TickValueReader::operator=(const C_TickValueReader& o) {
    if (this == &o) return *this;
    vReset();
    m_pQuery.reset();
    if (o.m_bHasKey) {
        if (o.m_pQuery) {
            bSetKey(&o.m_tKey, o.m_pQuery.get(), o.m_pLink);
        } else {
            bBind(&o.m_tKey, o.m_pLink);
        }
    }
    // These copies come last: binding runs vClearBinding, which sets both to 0.
    m_iIndexEntry = o.m_iIndexEntry;
    m_iStreamCopy = o.m_iStreamCopy;
    return *this;
}

C_TickValueReader::~C_TickValueReader() {
    // The selection is cleared while the watches still exist, since it reaches them through
    // rStore; vClearBinding keeps the same order.
    if (m_bBound) m_selection.vClear();
    vGiveBackWatches();
}

void C_TickValueReader::vGiveBackWatches() {
    for (auto& p : m_pWatch) {
        if (p) p->vDetach();
        p.reset();
    }
}

// Leaves m_pQuery alone, because bSetKey stores the new query record just before bBind calls this.
// m_tCurrent stays too; vReset clears it.
void C_TickValueReader::vClearBinding() {
    if (m_bBound) m_selection.vClear();
    vGiveBackWatches();
    m_iType = RT_OLD;
    m_tKey = T_StockInfoKeys();
    m_bHasKey = false;
    m_tResolved = T_StockInfoKeys();
    m_bBound = false;
    m_pLink = nullptr;
    m_sCode.clear();
    m_sName.clear();
    m_bLoaded = false;
    m_iFuturesCopy = 0;
    m_iEntry = 0;
    m_pTickTable = nullptr;
    m_iTickEntry = 0;
    m_iIndexEntry = 0;
    m_iStreamCopy = 0;
}

void C_TickValueReader::vReset() {
    vClearBinding();
    m_tCurrent = T_StockInfoKeys();
}

bool C_TickValueReader::bSetKey(const T_StockInfoKeys* pKey, const T_ReaderQuery* pQuery, I_KernelRecordLink* pLink) {
    if (!pQuery) return false;
    m_pQuery = std::make_unique<T_ReaderQuery>(*pQuery);
    return bBind(pKey, pLink);
}

// Without a tick table this returns false with the key, link and record entry already set, so the
// texts can still be loaded while bIsReady stays false and rStore answers with the empty store.
bool C_TickValueReader::bBind(const T_StockInfoKeys* pKey, I_KernelRecordLink* pLink) {
    if (!pKey || !pLink) return false;
    const T_StockInfoKeys tKey = *pKey;  // the key may be one of ours
    vClearBinding();
    m_tKey = tKey;
    m_bHasKey = true;
    m_iType = iReaderType(m_tKey);
    m_pLink = pLink;
    T_StockInfoKeys tMapped;
    if (pLink->bMapNearFarKey(m_iType, m_tKey, tMapped)) m_tResolved = tMapped;
    // A key without a near or far mapping leaves the resolved key all zero, and the lookup then
    // uses the key itself.
    const T_StockInfoKeys tLookup = bTickValueReaderZero(m_tResolved) ? m_tKey : m_tResolved;
    m_tCurrent = m_tKey;
    if (bTickValueReaderNearFar(m_tKey.abyKey[0]) && pLink->bMapNearFarKeyOrSelf(m_iType, m_tKey, tMapped)) m_tCurrent = tMapped;
    m_iEntry = pLink->iGetFuturesRecord(tLookup);
    m_pTickTable = pLink->pGetTickTable(m_iType);
    if (!m_pTickTable) return false;
    for (auto& p : m_pWatch) p = m_pTickTable->pNewWatch();
    T_ContractKey tStream;
    if (m_iType != RT_OLD) {
        std::memcpy(tStream.abyKey, tLookup.abyKey, 11);
    } else if (const T_StockInfoKeys* pStream = pGetStreamKey()) {
        std::memcpy(tStream.abyKey, pStream->abyKey, 11);
    }
    m_iTickEntry = pLink->iGetTickEntry(tStream);
    m_bBound = true;
    return true;
}

// pProduct points into the caller's tProduct, so that record must live as long as the pointer is
// used. A missing product record is no failure: the result is still true and pProduct stays null.
bool C_TickValueReader::bLiveNew(T_LiveRecord& tRecord, T_LiveRecord& tProduct, const uint8_t*& pProduct) {
    pProduct = nullptr;
    const bool b = m_iType == RT_FUTURES ? m_pLink->bCopyFuturesCurStatus(m_tKey, tRecord)
                                         : m_pLink->bCopyOptionRecord(m_tKey, tRecord);
    if (!b || m_iType != RT_OPTIONS) return b;
    const uint8_t* r = tRecord.ab;
    T_StockInfoKeys tKey;
    tKey.vSet(r[3], u16(r, 1), 0xF0, 1, 'C');
    if (m_pLink->bCopyOptionRecord(tKey, tProduct)) pProduct = tProduct.ab;
    return true;
}

void C_TickValueReader::vLoad() {
    if (m_bLoaded) return;
    // Returning here leaves m_bLoaded false, so a later call tries again once the kernel is ready.
    if (!m_bHasKey || !m_pLink || !m_pLink->bIsReady(m_iType, m_iEntry)) return;
    if (m_iType == RT_OLD) {
        const uint8_t* r = nullptr;
        if (m_tKey.wKind() == 95) {
            if (!m_pQuery) return;
            r = m_pLink->pGetKindRecordByCode(*m_pQuery);
            if (r) vSetCommodityKey(m_tKey, u16(r, 22), u16(r, 20));
        } else {
            r = m_pLink->pGetKindRecord(m_tKey);
        }
        if (!r) return;
        m_sCode = sTickValueReaderText(r, 16);
        const std::string sLong = sTickValueReaderText(r + 39, 21);
        // The 21-byte name at offset 39 wins; the 16-byte one at offset 10 serves when that is
        // empty.
        m_sName = sLong.empty() ? sTickValueReaderText(r + 10, 16) : sLong;
        m_bLoaded = true;
        return;
    }
    if (m_iType == RT_FUTURES || m_iType == RT_OPTIONS) {
        T_LiveRecord tRecord, tProduct;
        const uint8_t* pProduct = nullptr;
        if (!bLiveNew(tRecord, tProduct, pProduct)) return;
        const uint8_t* r = tRecord.ab;
        vLiveContractTexts(*m_pLink, m_iType == RT_FUTURES, m_tKey.abyKey[0], r, pProduct, m_sCode, m_sName);
        m_bLoaded = true;
        return;
    }
    m_bLoaded = true;  // an empty key has no texts
}

std::string C_TickValueReader::sGetCode() {
    vLoad();
    return m_sCode;
}

std::string C_TickValueReader::sGetName() {
    vLoad();
    return m_sName;
}

// A near or far key names no stream itself: futures answer with the resolved key, other types with
// null. The pointer is to a member, so rebinding changes what it shows.
const T_StockInfoKeys* C_TickValueReader::pGetStreamKey() {
    vLoad();
    if (!m_bHasKey) return nullptr;
    if (!bTickValueReaderNearFar(m_tKey.abyKey[0])) return &m_tKey;
    return m_iType == RT_FUTURES ? &m_tResolved : nullptr;
}

bool C_TickValueReader::bGetTradeDayBlock(uint8_t* pBlock) {
    if (!pBlock || !m_pLink || !m_bHasKey || !m_pLink->bIsReady(m_iType, m_iEntry)) return false;
    // Other types succeed with the block untouched, which is why the caller has to zero it first.
    if (m_iType != RT_FUTURES && m_iType != RT_OPTIONS) return true;
    T_LiveRecord tRecord, tProduct;
    const uint8_t* pProduct = nullptr;
    if (!bLiveNew(tRecord, tProduct, pProduct)) return false;
    const uint8_t* r = tRecord.ab;
    // With a product record just bytes 34 and 35 are written, the month and day, from the option's
    // own record if it has a trade date and else from the product's. Without one, 40 bytes are
    // copied from the live record.
    if (pProduct) {
        const bool bOwn = N_FutureRow::bHasTradeDate(r);
        pBlock[34] = bOwn ? N_FutureRow::byTradeMonth(r) : N_FutureRow::byTradeMonth(pProduct);
        pBlock[35] = bOwn ? N_FutureRow::byTradeDay(r) : N_FutureRow::byTradeDay(pProduct);
        return true;
    }
    std::memcpy(pBlock, r + N_FutureRow::kDecimals, 40);
    return true;
}

uint8_t C_TickValueReader::iGetTradeMonth() {
    uint8_t a[40] = {};
    return bGetTradeDayBlock(a) ? a[34] : 0;
}

uint8_t C_TickValueReader::iGetTradeDay() {
    uint8_t a[40] = {};
    return bGetTradeDayBlock(a) ? a[35] : 0;
}

// The selection can reach the same remembered copy through rRememberedMapValue, so a change taken
// by one side is no longer seen by the other. After binding the copy is 0, and any other value
// counts as a change.
bool C_TickValueReader::bFuturesStoreChanged() {
    if (!m_pLink) return false;
    const int32_t v = m_pLink->iGetFuturesValue();
    if (v == m_iFuturesCopy) return false;
    m_iFuturesCopy = v;
    return true;
}

bool C_TickValueReader::bStreamChanged() {
    if (!m_pLink) return false;
    const int32_t v = m_iType == RT_FUTURES || m_iType == RT_OPTIONS ? m_pLink->iGetTickCounter(m_iType, m_iTickEntry) : 0;
    if (v == m_iStreamCopy) return false;
    m_iStreamCopy = v;
    return true;
}

// The result points to a member buffer that the next call overwrites.
const uint8_t* C_TickValueReader::pGetContractRecord() {
    std::memset(m_abyBlock, 0, sizeof m_abyBlock);
    return bGetTradeDayBlock(m_abyBlock) ? m_abyBlock : nullptr;
}

// An index other than 0 or 1, or a watch not attached by a binding, gets one static empty store
// shared by all readers, so callers need no null check.
I_TickListStore& C_TickValueReader::rStore(int i) {
    static C_NoStore s_none;
    I_TickListStore* p = (i == 0 || i == 1) ? m_pWatch[i].get() : nullptr;
    return p ? *p : s_none;
}

bool C_TickValueReader::bCurrentDiffersFromBase() { return std::memcmp(m_tCurrent.abyKey, m_tResolved.abyKey, 7) != 0; }

// A scratch reader is bound to the current key so that this reader's own texts and watches stay as
// they are; its destructor gives the extra watches back.
bool C_TickValueReader::bBaseTexts(std::string& sCode, std::string& sSecond) {
    C_TickValueReader tScratch;
    if (!tScratch.bBind(&m_tCurrent, m_pLink)) return false;
    sCode = tScratch.sGetCode();
    sSecond = tScratch.sGetName();
    return true;
}

bool C_TickValueReader::bGetCurrentContractEntry(uint8_t& by1, uint8_t& by2) {
    return m_pLink && m_pLink->bGetCurrentContractEntry(by1, by2);
}

bool C_TickValueReader::bGetOptionPair(uint8_t& by1, uint8_t& by2) { return m_pLink && m_pLink->bGetOptionPair(by1, by2); }
