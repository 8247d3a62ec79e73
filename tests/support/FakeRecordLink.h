/*
 * Records are raw byte vectors that a test creates with rKind or rNew and then fills at chosen
 * offsets with the vPut helpers. Sector-kind lookups return a pointer into the stored vector,
 * while futures and options lookups copy the bytes into the caller's record. The maps are public,
 * so records by query and products are entered directly.
 */
#pragma once
// Kernel records as the kernel link hands them out: sector-kind records by
// kind and code (and by query record), futures and options records by key,
// the futures store's product table.
#include "kernel/CurValueReader.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using T_Record = std::vector<uint8_t>;

// Uses memcpy because the offset need not be aligned for the type; the bytes are in the host's
// order. Nothing checks or grows the vector, so the offset plus the size written must fit within
// it.
inline void vPut32(T_Record& r, size_t at, int32_t v) { std::memcpy(r.data() + at, &v, 4); }
inline void vPut16(T_Record& r, size_t at, uint16_t v) { std::memcpy(r.data() + at, &v, 2); }
// The ending zero is not copied; in a fresh record the zero fill behind the text ends it, but a
// shorter text over a longer one leaves the old tail.
inline void vPutText(T_Record& r, size_t at, const char* psz) { std::memcpy(r.data() + at, psz, std::strlen(psz)); }

// The kernels' records as the kernel link hands them out.
class C_FakeLink : public I_KernelRecordLink {
public:
    bool bIsReady(int32_t, int32_t) override { return m_bReady; }
    bool bMapNearFarKey(int32_t, const T_StockInfoKeys&, T_StockInfoKeys&) override { return false; }
    int32_t iGetFuturesRecord(const T_StockInfoKeys&) override { return 0; }
    // Kind and code share one number: kind 2 with code 5 looks up 0x00020005, the key rKind stores
    // under.
    const uint8_t* pGetKindRecord(const T_StockInfoKeys& k) override { return pFind(m_mKinds, uint32_t(k.wKind()) << 16 | k.wCode()); }
    const uint8_t* pGetKindRecordByCode(const T_ReaderQuery& q) override {
        // The id and query number are joined with '#', so "AB" with query 3 is stored as "AB#3".
        auto it = m_mByCode.find(std::string(q.szId) + "#" + std::to_string(q.iQuery));
        return it == m_mByCode.end() ? nullptr : it->second.data();
    }
    const uint8_t* pGetSectorRecordByText(const char*) override { return nullptr; }
    bool bCopyFuturesCurStatus(const T_StockInfoKeys& k, T_LiveRecord& r) override { return bCopy(m_mFutures, k, r); }
    bool bCopyOptionRecord(const T_StockInfoKeys& k, T_LiveRecord& r) override { return bCopy(m_mOptions, k, r); }
    bool bFindProduct(uint8_t byRoute, uint16_t wIndex, std::string& s) override {
        // A product is filed under its route in the upper bits and its index in the lower 16:
        // route 1 with index 2 is 0x00010002.
        auto it = m_mProducts.find(uint32_t(byRoute) << 16 | wIndex);
        if (it == m_mProducts.end()) return false;
        s = it->second;
        return true;
    }

    T_Record& rKind(uint16_t wKind, uint16_t wCode) {
        T_Record& r = m_mKinds[uint32_t(wKind) << 16 | wCode];
        // Asking again for the same kind and code clears the record to zeros, including fields set
        // before. The returned reference stays valid while other records are added.
        r.assign(300, 0);
        vPut16(r, 20, wCode);
        vPut16(r, 22, wKind);
        return r;
    }
    T_Record& rNew(std::map<std::string, T_Record>& m, const T_StockInfoKeys& k) {
        // The explicit length keeps zero bytes inside the key. bCopy builds its lookup key from
        // the same 11 bytes, so the two must change together.
        T_Record& r = m[std::string(reinterpret_cast<const char*>(k.abyKey), 11)];
        r.assign(300, 0);
        r[0] = k.abyKey[0];
        r[1] = k.abyKey[1];
        r[2] = k.abyKey[2];
        r[3] = k.abyKey[3];
        return r;
    }

    bool m_bReady = true;
    std::map<uint32_t, T_Record> m_mKinds;
    std::map<std::string, T_Record> m_mByCode;
    std::map<std::string, T_Record> m_mFutures, m_mOptions;
    std::map<uint32_t, std::string> m_mProducts;

private:
    static const uint8_t* pFind(std::map<uint32_t, T_Record>& m, uint32_t k) {
        auto it = m.find(k);
        return it == m.end() ? nullptr : it->second.data();
    }
    // The record's bytes, zeros behind a shorter one.
    static bool bCopy(std::map<std::string, T_Record>& m, const T_StockInfoKeys& k, T_LiveRecord& r) {
        auto it = m.find(std::string(reinterpret_cast<const char*>(k.abyKey), 11));
        if (it == m.end()) return false;
        std::memset(r.ab, 0, sizeof r.ab);
        // A record longer than the target is cut to fit. If the key is not found, the function
        // returns earlier and leaves the caller's record unchanged.
        std::memcpy(r.ab, it->second.data(), std::min(it->second.size(), sizeof r.ab));
        return true;
    }
};

inline T_StockInfoKeys tOld(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}
