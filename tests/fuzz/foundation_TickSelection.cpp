// Any bytes as what a tick selection reads of a commodity's tick reader
// (C_TickSelection::vLoad, then every tick of the selection): the
// commodity's key, its two texts, its contract record (selectors at bytes
// 34 and 35, or none), its kind and the continuous contract's mapping, and
// the counts of the two tick stores. Every tick is a store's entry or its
// default; the attached keys' texts end within their fields.
#include "foundation/TickSelection.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A tick store whose size and entries come from the input. Its entries must not be resized once
// the selection has loaded, since bOwns compares raw addresses inside m_vEntries.
class C_FuzzStore : public I_TickListStore {
public:
    bool bAttach(const T_TickListKey& tKey) override {
        // A text filling its whole field without a zero byte would be read past its end, so such a
        // key aborts the run.
        if (std::memchr(tKey.szFirst, 0, sizeof tKey.szFirst) == nullptr ||
            std::memchr(tKey.szSecond, 0, sizeof tKey.szSecond) == nullptr)
            std::abort();
        m_bAttached = true;
        // An empty store reports failure here, although it has already recorded the attachment.
        return m_iCount > 0;
    }
    void vDetach() override { m_bAttached = false; }
    int iCount() override { return m_iCount; }
    const uint8_t* pEntryAt(int i) override {
        // Entries lie 20 bytes apart, so entry 3 starts at byte 60; an index below 0 or from
        // m_iCount up gets the zeroed default.
        return i >= 0 && i < m_iCount ? &m_vEntries[static_cast<size_t>(i) * 20] : m_abyDefault;
    }
    bool bOwns(const uint8_t* p) const {
        // All 20 bytes must lie inside the vector, but p need not fall on an entry's start.
        return p == m_abyDefault || (!m_vEntries.empty() && p >= m_vEntries.data() && p + 20 <= m_vEntries.data() + m_vEntries.size());
    }
    int m_iCount = 0;
    std::vector<uint8_t> m_vEntries;
    uint8_t m_abyDefault[20] = {};
    bool m_bAttached = false;
};

class C_FuzzReader : public I_TickSelectionReader {
public:
    bool bIsReady() override { return m_bReady; }
    const uint8_t* pGetKey() override { return m_abyKey; }
    std::string sGetCode() override { return m_sCode; }
    std::string sGetSecondText() override { return m_sSecond; }
    const uint8_t* pGetContractRecord() override { return m_bRecord ? m_abyRecord : nullptr; }
    int iGetKind() override { return m_iKind; }
    // The mask maps whatever index is asked for onto the two stores.
    I_TickListStore& rStore(int i) override { return m_aStores[i & 1]; }
    int32_t lGetFuturesMapValue() override { return m_lMap; }
    int32_t& rRememberedMapValue() override { return m_lRemembered; }
    bool bCurrentDiffersFromBase() override { return m_bDiffers; }
    bool bBaseTexts(std::string& sCode, std::string& sSecond) override {
        // Both texts are filled even when the result is false, and differ from the reader's own
        // unless one is empty or the two commute.
        sCode = m_sSecond + m_sCode;
        sSecond = m_sCode + m_sSecond;
        return m_bBase;
    }
    bool bGetCurrentContractEntry(uint8_t& by1, uint8_t& by2) override {
        by1 = m_abyRecord[0];
        by2 = m_abyRecord[1];
        return true;
    }
    bool bGetOptionPair(uint8_t& by1, uint8_t& by2) override {
        by1 = m_abyRecord[2];
        by2 = m_abyRecord[3];
        return true;
    }
    bool m_bReady = true, m_bRecord = false, m_bDiffers = false, m_bBase = false;
    uint8_t m_abyKey[11] = {};
    uint8_t m_abyRecord[36] = {};
    std::string m_sCode, m_sSecond;
    int m_iKind = 0;
    int32_t m_lMap = 0, m_lRemembered = 0;
    C_FuzzStore m_aStores[2];
};

// The bytes read in turn; zeros past the end.
struct T_Bytes {
    const uint8_t* p;
    size_t n;
    // Once n is 0 the pointer stays put, so a short input still gives every field a value.
    uint8_t by() { return n ? (--n, *p++) : 0; }
    std::string sText() {
        const size_t u = by() % 40;
        std::string s;
        for (size_t i = 0; i < u; ++i) s += static_cast<char>(by());
        return s;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // At most 2653 bytes are ever read: 49 up to the map value, 80 for the texts, 2522 for the
    // stores and 2 selectors.
    if (size > 4096) return 0;
    T_Bytes in{data, size};
    C_FuzzReader r;
    const uint8_t byFlags = in.by();
    // Bit 0 is inverted, so an empty input gives a ready reader.
    r.m_bReady = (byFlags & 1) == 0;
    r.m_bRecord = (byFlags & 2) != 0;
    r.m_bDiffers = (byFlags & 4) != 0;
    r.m_bBase = (byFlags & 8) != 0;
    r.m_iKind = byFlags >> 4 & 3;
    // The top two bits give modes 0 to 2, with 3 wrapping to 0: flags 0xD6 mean kind 1, mode 0.
    const int iMode = (byFlags >> 6) % 3;
    for (uint8_t& b : r.m_abyKey) b = in.by();
    for (uint8_t& b : r.m_abyRecord) b = in.by();
    r.m_lMap = in.by();
    r.m_sCode = in.sText();
    r.m_sSecond = in.sText();
    for (C_FuzzStore& s : r.m_aStores) {
        s.m_iCount = in.by() % 64;
        s.m_vEntries.resize(static_cast<size_t>(s.m_iCount) * 20);
        for (uint8_t& b : s.m_vEntries) b = in.by();
    }
    const uint8_t by1 = in.by(), by2 = in.by();
    C_TickSelection sel(&r);
    vFuzzReached();
    sel.vLoad(by1, by2, iMode);
    const int n = sel.iCount();
    // Runs from one before the first tick to one past the last, so both out-of-range sides are
    // asked for too.
    for (int i = -1; i <= n; ++i) {
        const uint8_t* p = sel.pTickAt(i);
        if (r.m_bReady && !r.m_aStores[0].bOwns(p) && !r.m_aStores[1].bOwns(p)) std::abort();
    }
    sel.bHasChanged();
    sel.vClear();
    return 0;
}
