/*
 * Reads numbered fields out of live quote records of three shapes: old-form records, futures and
 * options. Binding a key picks the shape, sizes a baseline buffer and loads the texts, flags and
 * value bytes; later calls fetch the record again and either decode a field or compare it with
 * that baseline. The field functions share one mode argument, so reading, change testing and
 * refreshing use the same offsets. Binding must come first, because without a link the getters
 * answer zero. A load that fails is tried again by the next read, test or refresh.
 */
#include "kernel/CurValueReader.h"

#include "kernel/FutureRow.h"
#include "kernel/XnameRow.h"
#include "foundation/BugOut.h"
#include "foundation/LittleEndian.h"
#include "platform/Big5.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// Atomic, so one thread may set the link while others fetch it. The pointer is not owned here.
std::atomic<I_KernelRecordLink*> g_pLink{nullptr};

using N_LittleEndian::i32;
using N_LittleEndian::u16;

// Stops at a zero byte or at uMax, so a field filled to its full width needs no terminator.
std::string sCurValueReaderText(const uint8_t* p, size_t uMax) {
    size_t n = 0;
    while (n < uMax && p[n]) ++n;
    return std::string(reinterpret_cast<const char*>(p), n);
}

std::string sCurValueReaderCut(const std::string& s, size_t uMax) { return s.substr(0, N_Platform::uBig5CutPos(s, uMax)); }

// Length of the value part kept as the baseline. It must reach past the last field that bOldField
// maps for the kind: in kind 4, field 71 lies at 77 + 4 * 29 = 193 and ends at 197, within 203.
// Zero marks a kind that bBind refuses.
int32_t iCopySize(uint16_t wKind) {
    switch (wKind) {
    case 0: case 5: return 88;
    case 1: case 3: case 6: return 86;
    case 2: return 102;
    case 4: return 203;
    case 112: return 144;
    case 95: return 196;
    default: return 0;
    }
}

// The last raw field, 44, lies at 169 and is 2 bytes wide, which gives 171.
constexpr int32_t kNewValueSize = 171;
constexpr int32_t kNewValueAt = 9;

// Where an old-kind field lies in the value part: position and width (4
// signed, 2 and 1 unsigned); false when the kind has no such field.
bool bOldField(uint16_t wKind, int32_t f, int32_t& iAt, int32_t& iWidth) {
    iWidth = 4;
    // Kinds 0 to 6 share these 18 fields: field 1 lies at 0 and field 18 at 68. Their further
    // fields start at 76.
    if (wKind <= 6 && f >= 1 && f <= 18) {
        iAt = 4 * (f - 1);
        return true;
    }
    switch (wKind) {
    case 0: case 5:
        if (f == 21 || f == 22) { iAt = f == 21 ? 76 : 80; return true; }
        if (f == 23) { iAt = 84; iWidth = 1; return true; }
        return false;
    case 1:
        if (f == 26 || f == 27) { iAt = f == 26 ? 76 : 80; return true; }
        return false;
    case 2:
        if (f >= 30 && f <= 35) { iAt = 76 + 4 * (f - 30); return true; }
        return false;
    case 3:
        if (f == 38) { iAt = 76; return true; }
        return false;
    case 4:
        if (f == 41) { iAt = 76; iWidth = 1; return true; }
        if (f >= 42 && f <= 71) { iAt = 77 + 4 * (f - 42); return true; }
        return false;
    case 6:
        if (f == 74 || f == 75) { iAt = f == 74 ? 76 : 80; return true; }
        return false;
    case 112:
        if (f >= 78 && f <= 92) { iAt = 4 * (f - 78); return true; }
        if (f >= 93 && f <= 95) { iAt = 60 + 2 * (f - 93); iWidth = 2; return true; }
        return false;
    case 95: {
        // Indexed by field number, as the order in the record is irregular: field 9 lies at 72 but
        // field 10 at 68. The two -1 entries only fill slots 0 and 1, which the range test keeps
        // from being read.
        static const int32_t aAt[17] = {-1, -1, 24, 28, 32, 36, 40, 52, 56, 72, 68, 60, 64, 76, 80, 44, 48};
        if (f >= 2 && f <= 16) { iAt = aAt[f]; return true; }
        return false;
    }
    default:
        return false;
    }
}

int32_t iRead(const uint8_t* p, int32_t iAt, int32_t iWidth) {
    return iWidth == 4 ? i32(p, iAt) : iWidth == 2 ? u16(p, iAt) : p[iAt];
}

bool bCurValueReaderNearFar(uint8_t b) { return b == 0xFF || b == 0xFE; }

}  // namespace

bool I_KernelRecordLink::bGetOptionKeys(std::vector<T_StockInfoKeys>& vKeys, uint8_t, uint16_t, uint8_t) {
    vKeys.clear();
    static std::atomic<bool> s_bTraced{false};
    // The exchange lets a single caller in the whole process write the trace, even when several
    // threads arrive together.
    if (!s_bTraced.exchange(true)) iBugOut(0, "kernel record link without options kernel: no option keys");
    return false;
}

void vSetKernelRecordLink(I_KernelRecordLink* pLink) { g_pLink.store(pLink); }
I_KernelRecordLink* pKernelRecordLink() { return g_pLink.load(); }

// Byte 3 decides first: zero means an old-form key, or an empty one if its code is zero too.
// Otherwise a zero dwValue4 means futures and any other value an option.
int32_t iReaderType(const T_StockInfoKeys& k) {
    if (k.abyKey[3] == 0) return k.wCode() != 0 ? RT_OLD : RT_EMPTY;
    return k.dwValue4() == 0 ? RT_FUTURES : RT_OPTIONS;
}

// Both texts are changed in place, and an empty one stays empty. With m = 0x53 the month is 3 and
// the year digit 5: code "AB" becomes "ABH5" and name "N" becomes "N5-03"; in the new form they
// become "ABH" and "N03". Month byte 0 changes nothing.
void vBuildContractName(uint8_t m, std::string& sCode, std::string& sName, bool bNewForm) {
    if (m == 0) return;
    char cLetter = ' ', cYear = ' ';
    int32_t iMonth = 0;
    if (m == 255) {
        cLetter = bNewForm ? 'A' : '@';
        cYear = 'N';
    } else if (m == 254) {
        cLetter = bNewForm ? 'B' : '@';
        cYear = 'F';
    } else {
        // A low nibble of 0 or 13 to 15 is no month: the letter stays blank and the name gets only
        // the year character.
        const int32_t n = m & 0x0F;
        if (n >= 1 && n <= 12) {
            cLetter = "FGHJKMNQUVXZ"[n - 1];
            iMonth = n;
        }
        // 159 is 0x9F, the last value whose high nibble is a decimal digit; above it the year is
        // left blank.
        cYear = m <= 159 ? static_cast<char>('0' + (m >> 4)) : ' ';
    }
    char a[96];
    if (!sCode.empty()) {
        if (bNewForm) {
            std::snprintf(a, sizeof a, "%s%c", sCode.c_str(), cLetter);
        } else {
            std::snprintf(a, sizeof a, "%s%c%c", sCode.c_str(), cLetter, cYear);
        }
        sCode = sCurValueReaderCut(a, 15);
    }
    if (!sName.empty()) {
        if (m == 255) {
            std::snprintf(a, sizeof a, "%s近", sName.c_str());
        } else if (m == 254) {
            std::snprintf(a, sizeof a, "%s遠", sName.c_str());
        } else if (iMonth) {
            if (bNewForm) {
                std::snprintf(a, sizeof a, "%s%02d", sName.c_str(), iMonth);
            } else {
                std::snprintf(a, sizeof a, "%s%c-%02d", sName.c_str(), cYear, iMonth);
            }
        } else {
            std::snprintf(a, sizeof a, "%s%c", sName.c_str(), cYear);
        }
        sName = sCurValueReaderCut(a, 20);
    }
}

// ---- the value reader -------------------------------------------------------------

C_CurValueReader::C_CurValueReader(const C_CurValueReader& o) { *this = o; }

// The baseline is not copied. Binding again takes a new one from the live record, so changes the
// source had yet to report are not seen as changes by the copy.
C_CurValueReader& C_CurValueReader::operator=(const C_CurValueReader& o) {
    if (this == &o) return *this;
    vReset();
    m_pQuery.reset();
    m_bHasKey = false;
    if (!o.m_bHasKey) return *this;
    const T_StockInfoKeys tKey = o.m_tKey;
    if (o.m_pQuery) {
        bSetKey(&tKey, o.m_pQuery.get(), o.m_pLink);
    } else {
        bBind(&tKey, o.m_pLink);
    }
    return *this;
}

// Leaves the key, its flag and the query record alone. bSetKey relies on this, since it stores the
// query before bBind calls here.
void C_CurValueReader::vReset() {
    m_iType = RT_OLD;
    m_tResolved.vClear();
    m_pLink = nullptr;
    m_sCode.clear();
    m_sName.clear();
    m_bLoaded = false;
    m_vCopy.clear();
    m_byFlags = 0;
    m_iNumber = 0;
    m_iEntry = 0;
}

bool C_CurValueReader::bSetKey(const T_StockInfoKeys* pKey, const T_ReaderQuery* pQuery, I_KernelRecordLink* pLink) {
    if (!pQuery) return false;
    m_pQuery = std::make_unique<T_ReaderQuery>(*pQuery);
    return bBind(pKey, pLink);
}

// A null argument leaves the earlier binding untouched. When only the load fails, key and link
// stay set, so a later vLoad can still succeed.
bool C_CurValueReader::bBind(const T_StockInfoKeys* pKey, I_KernelRecordLink* pLink) {
    if (!pKey || !pLink) return false;
    vReset();
    m_tKey = *pKey;
    m_bHasKey = true;
    m_iType = iReaderType(m_tKey);
    m_pLink = pLink;
    T_StockInfoKeys tMapped;
    if (pLink->bMapNearFarKey(m_iType, m_tKey, tMapped)) m_tResolved = tMapped;
    // The mapped key serves only to find the futures entry below; the record copies go on asking
    // with m_tKey.
    const T_StockInfoKeys tLookup = bEmptyKey(m_tResolved) ? m_tKey : m_tResolved;
    int32_t iSize = 0;
    if (m_iType == RT_OLD) {
        iSize = iCopySize(m_tKey.wKind());
        if (iSize == 0) return false;
    } else if (m_iType == RT_FUTURES || m_iType == RT_OPTIONS) {
        iSize = kNewValueSize;
    }
    // Must be sized before vLoad, which checks the size for old-form records and copies straight
    // into the buffer for the others.
    m_vCopy.assign(static_cast<size_t>(iSize), 0);
    vLoad();
    if (!m_bLoaded) return false;
    m_iEntry = pLink->iGetFuturesRecord(tLookup);
    return true;
}

bool C_CurValueReader::bEmptyKey(const T_StockInfoKeys& k) {
    for (uint8_t b : k.abyKey)
        if (b) return false;
    return true;
}

const uint8_t* C_CurValueReader::pOldRecord() {
    if (m_tKey.wKind() == 95) return m_pQuery ? m_pLink->pGetKindRecordByCode(*m_pQuery) : nullptr;
    return m_pLink->pGetKindRecord(m_tKey);
}

// Does nothing once loaded. Each early return leaves m_bLoaded false, so the next call tries
// again.
void C_CurValueReader::vLoad() {
    if (m_bLoaded) return;
    if (!m_bHasKey || !m_pLink || !m_pLink->bIsReady(m_iType, m_iEntry)) return;
    if (m_iType == RT_OLD) {
        const uint8_t* r = nullptr;
        if (m_tKey.wKind() == 95) {
            if (!m_pQuery) return;
            // T_ReaderQuery starts with iQuery 18, so a query left at that default goes by its id
            // text unless the key's code is 1.
            if (m_tKey.wCode() == 1 || m_pQuery->iQuery < 18) {
                r = m_pLink->pGetKindRecordByCode(*m_pQuery);
            } else {
                r = m_pLink->pGetSectorRecordByText(m_pQuery->szId);
            }
            // The key is rewritten from the record found, so its kind is checked again below
            // against the buffer that bBind sized.
            if (r) vSetCommodityKey(m_tKey, u16(r, 22), u16(r, 20));
        } else {
            r = m_pLink->pGetKindRecord(m_tKey);
        }
        if (!r || iCopySize(m_tKey.wKind()) != static_cast<int32_t>(m_vCopy.size()) || m_vCopy.empty()) return;
        m_sCode = sCurValueReaderText(r, 16);
        // The 21-byte text at 39 is preferred; the 16-byte one at 10 serves when it is blank.
        const std::string sLong = sCurValueReaderText(r + 39, 21);
        m_sName = sLong.empty() ? sCurValueReaderText(r + 10, 16) : sLong;
        m_byFlags = N_XnameRow::byPriceFormat(r);
        std::memcpy(m_vCopy.data(), r + 62, m_vCopy.size());
        m_bLoaded = true;
        return;
    }
    if (m_iType == RT_FUTURES || m_iType == RT_OPTIONS) {
        T_LiveCopies t;
        if (!bLiveNew(t, m_byFlags, m_iNumber)) return;
        const uint8_t* r = t.tRecord.ab;
        vLiveContractTexts(*m_pLink, m_iType == RT_FUTURES, m_tKey.abyKey[0], r, t.pProduct, m_sCode, m_sName);
        std::memcpy(m_vCopy.data(), r + kNewValueAt, kNewValueSize);
        m_bLoaded = true;
        return;
    }
    m_bLoaded = true;  // an empty key answers nothing
}

int32_t C_CurValueReader::iLiveRecordByte(size_t uAt) {
    if ((m_iType != RT_FUTURES && m_iType != RT_OPTIONS) || uAt >= 16 || !m_pLink || !m_pLink->bIsReady(m_iType, m_iEntry))
        return -1;
    T_LiveRecord r;
    return bCopyLive(r) ? r.ab[uAt] : -1;
}

// Callers check link and type first: m_pLink is used untested, and any type but futures is asked
// of the options side.
bool C_CurValueReader::bCopyLive(T_LiveRecord& r) {
    return m_iType == RT_FUTURES ? m_pLink->bCopyFuturesCurStatus(m_tKey, r) : m_pLink->bCopyOptionRecord(m_tKey, r);
}

void vLiveContractTexts(I_KernelRecordLink& rLink, bool bFutures, uint8_t byKeyMonth, const uint8_t* r,
                        const uint8_t* pProduct, std::string& sCode, std::string& sName) {
    bool bNewForm = false;
    std::string sProduct;
    // A product found in the table supplies the code and switches to the new form, which leaves
    // the year out. Otherwise the code comes from the record, then from the product record.
    if (bFutures && rLink.bFindProduct(r[3], u16(r, 1), sProduct)) {
        sCode = sProduct;
        bNewForm = true;
    } else {
        sCode = sCurValueReaderText(r + N_FutureRow::kCode, 16);
        if (sCode.empty() && pProduct) sCode = sCurValueReaderText(pProduct + N_FutureRow::kCode, 16);
    }
    sName = sCurValueReaderText(r + N_FutureRow::kName, 16);
    if (sName.empty() && pProduct) sName = sCurValueReaderText(pProduct + N_FutureRow::kName, 16);
    // A near or far month in the key wins over the record's own month byte, so the texts keep the
    // near or far mark.
    vBuildContractName(bCurValueReaderNearFar(byKeyMonth) ? byKeyMonth : r[0], sCode, sName, bNewForm);
}

// On success t.pProduct may point into t itself, so t must stay in place and must not be copied
// while the pointer is in use.
bool C_CurValueReader::bLiveNew(T_LiveCopies& t, uint8_t& byFlags, int32_t& iNumber) {
    t.pProduct = nullptr;
    if (!bCopyLive(t.tRecord)) return false;
    const uint8_t* r = t.tRecord.ab;
    byFlags = N_FutureRow::byDecimals(r);
    iNumber = i32(r, 188);
    if (m_iType != RT_OPTIONS) return true;
    T_StockInfoKeys tProduct;
    tProduct.vSet(r[3], u16(r, 1), 0xF0, 1, 'C');
    // An option without a product record still succeeds, with its own flags and number.
    if (!m_pLink->bCopyOptionRecord(tProduct, t.tProduct)) return true;
    const uint8_t* pProduct = t.pProduct = t.tProduct.ab;
    const uint8_t o = N_FutureRow::byDecimals(r), p = N_FutureRow::byDecimals(pProduct);
    // Each nibble is merged by itself, and its top bit says whether the option's own value counts.
    // With o = 0x0A and p = 0x9B the low nibble comes from the option and the high one from the
    // product, giving 0x9A.
    byFlags = static_cast<uint8_t>(((o & 0x08) ? (o & 0x0F) : (p & 0x0F)) | ((o & 0x80) ? (o & 0xF0) : (p & 0xF0)));
    if (iNumber == 0) iNumber = i32(pProduct, 188);
    return true;
}

int32_t C_CurValueReader::lGetOldValue(int32_t f, int32_t iMode) {
    if (m_iType != RT_OLD || !m_pLink || !m_pLink->bIsReady(m_iType, m_iEntry)) return 0;
    const uint8_t* r = pOldRecord();
    if (!r) return 0;
    const uint16_t wKind = m_tKey.wKind();
    // Takes the whole value part and the flags at once; f is ignored.
    if (iMode == 2) {
        if (!m_vCopy.empty()) std::memcpy(m_vCopy.data(), r + 62, m_vCopy.size());
        m_byFlags = N_XnameRow::byPriceFormat(r);
        return 0;
    }
    if (f == 98) {
        if (iMode == 0) return N_XnameRow::byPriceFormat(r) != m_byFlags ? 1 : 0;
        // Bit 3 marks the low three bits as valid: 0x0B gives 3, while 0x03 gives the default 2.
        return (N_XnameRow::byPriceFormat(r) & 0x08) ? (N_XnameRow::byPriceFormat(r) & 7) : 2;
    }
    if (wKind == 95 && f == 0) return u16(r, 60);
    int32_t iAt = 0, iWidth = 4;
    if (!bOldField(wKind, f, iAt, iWidth)) return 0;
    const int32_t iLive = iRead(r + 62, iAt, iWidth);
    if (iMode == 1) return iLive;
    // A field the baseline does not cover counts as unchanged, which also keeps the read inside
    // the buffer.
    if (iAt + iWidth > static_cast<int32_t>(m_vCopy.size())) return 0;
    if (iLive == iRead(m_vCopy.data(), iAt, iWidth)) return 0;
    // An index record reports each change once.
    if (wKind == 95) std::memcpy(m_vCopy.data() + iAt, r + 62 + iAt, static_cast<size_t>(iWidth));
    return 1;
}

// Offsets count from the value part, not from the record start. The baseline buffer must have the
// size bBind gave it.
int32_t C_CurValueReader::lGetRawValue(int32_t f, int32_t iMode) {
    if (m_iType != RT_FUTURES && m_iType != RT_OPTIONS) return 0;
    if (!m_pLink || !m_pLink->bIsReady(m_iType, m_iEntry)) return 0;
    T_LiveRecord tLive;
    if (!bCopyLive(tLive)) return 0;
    const uint8_t* v = tLive.ab + kNewValueAt;
    if (iMode == 2) {
        std::memcpy(m_vCopy.data(), v, kNewValueSize);
        return 0;
    }
    int32_t iAt, iWidth;
    if (f == 1) {
        iAt = 0;
        iWidth = 1;
    } else if (f >= 2 && f <= 42) {
        // Field 2 lies at 1 and field 42 at 161, so the four-byte run ends at 165, where field 43
        // starts.
        iAt = 1 + 4 * (f - 2);
        iWidth = 4;
    } else if (f == 43 || f == 44) {
        iAt = f == 43 ? 165 : 169;
        iWidth = 2;
    } else {
        return 0;
    }
    const int32_t iLive = iRead(v, iAt, iWidth);
    if (iMode == 1) return iLive;
    return iLive != iRead(m_vCopy.data(), iAt, iWidth) ? 1 : 0;
}

int32_t C_CurValueReader::lGetNewValue(int32_t f, int32_t iMode) {
    if (m_iType != RT_FUTURES && m_iType != RT_OPTIONS) return 0;
    if (!m_pLink || !m_pLink->bIsReady(m_iType, m_iEntry)) return 0;
    T_LiveCopies t;
    uint8_t byFlags = 0;
    int32_t iNumber = 0;
    if (!bLiveNew(t, byFlags, iNumber)) return 0;
    const uint8_t* r = t.tRecord.ab;
    const uint8_t* pProduct = t.pProduct;
    if (iMode == 2) {
        m_byFlags = byFlags;
        m_iNumber = iNumber;
        return 0;
    }
    // Only these three fields have a baseline; fields 50 to 54 can be read but never report a
    // change.
    if (iMode == 0) {
        switch (f) {
        case 47: return (byFlags & 0x0F) != (m_byFlags & 0x0F) ? 1 : 0;
        case 49: return (byFlags & 0xF0) != (m_byFlags & 0xF0) ? 1 : 0;
        case 48: return iNumber != m_iNumber ? 1 : 0;
        default: return 0;
        }
    }
    // An option with a day of its own, else its product's.
    auto day = [&](int32_t iAt) {
        // The two bytes are taken as a pair: if either is zero, both come from the product.
        // Without a product record, as with futures, the record's own bytes are used.
        const uint8_t* p = pProduct && !(r[iAt] && r[iAt + 1]) ? pProduct : r;
        return p;
    };
    switch (f) {
    case 47: return (byFlags & 0x08) ? (byFlags & 7) : 2;
    case 48: return iNumber;
    // Without bit 7 the answer is 0: 0xB0 gives 3, but 0x30 gives 0.
    case 49: return (byFlags & 0x80) ? (byFlags >> 4 & 7) : 0;
    case 50: return day(221)[221];
    case 51: return day(221)[222];
    case 52: return day(233)[233];
    case 53: return day(233)[234];
    case 54: return i32(r, 235);
    default: return 0;
    }
}

int32_t C_CurValueReader::lGetValue(int32_t f) {
    vLoad();
    if (m_iType == RT_OLD) return lGetOldValue(f, 1);
    if (m_iType == RT_FUTURES || m_iType == RT_OPTIONS) {
        // A raw zero falls through to lGetNewValue, which answers 0 for fields 1 to 44, so the
        // result is still zero.
        if (f >= 1 && f <= 44)
            if (const int32_t v = lGetRawValue(f, 1)) return v;
        return lGetNewValue(f, 1);
    }
    return 0;
}

// Asking does not move the baseline, except for kind 95, where lGetOldValue takes over the changed
// field and a second call answers false until it changes again. For the rest a change shows until
// vRefresh, or until the value returns to the baseline.
bool C_CurValueReader::bHasValue(int32_t f) {
    vLoad();
    if (m_iType == RT_OLD) return lGetOldValue(f, 0) != 0;
    if (m_iType == RT_FUTURES || m_iType == RT_OPTIONS) return lGetRawValue(f, 0) != 0 || lGetNewValue(f, 0) != 0;
    return false;
}

void C_CurValueReader::vRefresh() {
    vLoad();
    if (m_iType == RT_OLD) {
        lGetOldValue(0, 2);
    } else if (m_iType == RT_FUTURES || m_iType == RT_OPTIONS) {
        // Both calls are needed: the first renews the value bytes, the second the merged flags and
        // the number. Code and name keep the texts from the load.
        lGetRawValue(0, 2);
        lGetNewValue(0, 2);
    }
}
