/*
 * Serves quote values to tests from maps in memory, in place of a live reader. A hub makes itself
 * the current reader for as long as it lives; tests fill or edit a commodity through rAdd, and the
 * code under test reads it back through the I_DIRodeReader calls. Lookups go by board first, then
 * by the bytes of the key. The history calls have no records to give and answer false.
 */
#pragma once
// An update hub over a few commodities: per board, key -> values by field id.
#include "kernel/DIRodeReader.h"

#include <cstring>
#include <map>
#include <string>

struct T_FakeCommodity {
    std::map<int32_t, int32_t> mInt;
    std::map<int32_t, double> mDouble;
    std::map<int32_t, std::string> mText;
    int32_t iCounter = 0;
};

class C_FakeHub : public I_DIRodeReader {
public:
    C_FakeHub() { vSetDIRodeReader(this); }
    // Clears the reader and does not put back an earlier one, so after a second hub dies the outer
    // hub has to be set again.
    ~C_FakeHub() override { vSetDIRodeReader(nullptr); }

    // Creates the commodity on first use and returns the same record afterwards, so tests also
    // edit values through it. The reference stays valid when more are added, since map nodes do
    // not move.
    T_FakeCommodity& rAdd(int32_t iBoard, const T_StockInfoKeys& key) { return m_mBoards[iBoard][sKey(key)]; }

    // The keys already in m are the request. For a known commodity each gets its value or 0; for
    // an unknown one m stays as it came.
    bool bGetCurInt32(int32_t b, const T_StockInfoKeys& k, std::map<int32_t, int32_t>& m) override {
        ++m_iIntCalls;
        const T_FakeCommodity* p = pFind(b, k);
        if (!p) return false;
        for (auto& kv : m) {
            auto it = p->mInt.find(kv.first);
            kv.second = it == p->mInt.end() ? 0 : it->second;
        }
        return true;
    }
    bool bGetCurDouble(int32_t b, const T_StockInfoKeys& k, std::map<int32_t, double>& m) override {
        const T_FakeCommodity* p = pFind(b, k);
        if (!p) return false;
        for (auto& kv : m) {
            auto it = p->mDouble.find(kv.first);
            kv.second = it == p->mDouble.end() ? 0 : it->second;
        }
        return true;
    }
    bool bGetCurString(int32_t b, const T_StockInfoKeys& k, std::map<int32_t, std::string>& m) override {
        const T_FakeCommodity* p = pFind(b, k);
        if (!p) return false;
        for (auto& kv : m) {
            auto it = p->mText.find(kv.first);
            kv.second = it == p->mText.end() ? std::string() : it->second;
        }
        return true;
    }
    bool bGetRSV(int32_t, const std::string&, std::map<std::string, T_RSVRecord>&) override { return false; }
    bool bGetMALines(int32_t, const std::string&, std::map<std::string, T_MALineRecord>&) override { return false; }
    bool bGetDIF(int32_t, const std::string&, std::map<std::string, T_DIFRecord>&) override { return false; }
    bool bGetSeries(int32_t, const std::string&, std::map<std::string, T_SeriesRecord>&) override { return false; }
    bool bGetDivTranslate(int32_t, const std::string&, std::map<std::string, T_DivTranslateRecord>&) override {
        return false;
    }
    bool bGetJ2(int32_t, const T_StockInfoKeys&, std::map<std::string, T_J2Record>&) override { return false; }
    // True once per change: the caller's counter is brought level, so asking again gives false
    // until a test alters iCounter.
    bool bCheckCurNotify(int32_t b, const T_StockInfoKeys& k, int32_t& iCounter) override {
        const T_FakeCommodity* p = pFind(b, k);
        if (!p || p->iCounter == iCounter) return false;
        iCounter = p->iCounter;
        return true;
    }
    int32_t eGetRegistMode(const T_StockInfoKeys& k) override {
        // Boards are tried in ascending order, so a key held by two boards reports the lower.
        for (auto& b : m_mBoards)
            if (b.second.count(sKey(k))) return b.first;
        return -1;
    }
    bool bRegisterCommodityPush(const T_StockInfoKeys& k) override {
        m_vPushed.push_back(k);
        return true;
    }

    int32_t m_iIntCalls = 0;
    std::vector<T_StockInfoKeys> m_vPushed;

private:
    // The length is given because key bytes may be zero, which would end a C string early.
    static std::string sKey(const T_StockInfoKeys& k) { return std::string(reinterpret_cast<const char*>(k.abyKey), 11); }
    const T_FakeCommodity* pFind(int32_t b, const T_StockInfoKeys& k) const {
        auto ib = m_mBoards.find(b);
        if (ib == m_mBoards.end()) return nullptr;
        auto it = ib->second.find(sKey(k));
        return it == ib->second.end() ? nullptr : &it->second;
    }
    std::map<int32_t, std::map<std::string, T_FakeCommodity>> m_mBoards;
};

inline T_StockInfoKeys tStockKey(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}
