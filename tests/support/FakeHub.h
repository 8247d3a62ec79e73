/*
 * Answers the update hub's queries from maps that a test fills: current values through rAdd,
 * derived records directly in the public members. The caller passes a map whose keys are the
 * fields or names it wants, and the hub fills in the values without adding keys. Constructing the
 * object installs it as the global reader and destroying it sets that reader to null, so only one
 * should live at a time.
 */
#pragma once
// An update hub over a few commodities: per board, key -> values by field id.
#include "kernel/DIRodeReader.h"

#include <cstring>
#include <map>
#include <string>

// iCounter is the change number that bCheckCurNotify compares; a test alters it to announce new
// values, since writing to the maps does not.
struct T_FakeCommodity {
    std::map<int32_t, int32_t> mInt;
    std::map<int32_t, double> mDouble;
    std::map<int32_t, std::string> mText;
    int32_t iCounter = 0;
};

class C_FakeHub : public I_DIRodeReader {
public:
    C_FakeHub() { vSetDIRodeReader(this); }
    ~C_FakeHub() override { vSetDIRodeReader(nullptr); }

    // Creates the commodity on first use and returns the same one afterwards. The reference stays
    // valid while others are added.
    T_FakeCommodity& rAdd(int32_t iBoard, const T_StockInfoKeys& key) { return m_mBoards[iBoard][sKey(key)]; }

    // An unknown commodity returns false and leaves m untouched. A known one returns true even if
    // fields are missing: with only field 1 held as 50, asking for 1 and 2 gives 50 and 0. Failed
    // queries count in m_iIntCalls too.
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
    // A field that is not held comes back as empty text, still with true.
    bool bGetCurString(int32_t b, const T_StockInfoKeys& k, std::map<int32_t, std::string>& m) override {
        const T_FakeCommodity* p = pFind(b, k);
        if (!p) return false;
        for (auto& kv : m) {
            auto it = p->mText.find(kv.first);
            kv.second = it == p->mText.end() ? std::string() : it->second;
        }
        return true;
    }
    // Derived records are looked up by the code text rather than by the commodity key, so they
    // need no rAdd.
    bool bGetRSV(int32_t b, const std::string& c, std::map<std::string, T_RSVRecord>& m) override {
        return bNamed(m_mRSV, b, c, m);
    }
    bool bGetMALines(int32_t b, const std::string& c, std::map<std::string, T_MALineRecord>& m) override {
        return bNamed(m_mMALines, b, c, m);
    }
    bool bGetDIF(int32_t b, const std::string& c, std::map<std::string, T_DIFRecord>& m) override {
        return bNamed(m_mDIF, b, c, m);
    }
    bool bGetSeries(int32_t b, const std::string& c, std::map<std::string, T_SeriesRecord>& m) override {
        return bNamed(m_mSeries, b, c, m);
    }
    bool bGetDivTranslate(int32_t b, const std::string& c, std::map<std::string, T_DivTranslateRecord>& m) override {
        return bNamed(m_mDiv, b, c, m);
    }
    // J2 records by board and name, for any key of the board.
    bool bGetJ2(int32_t b, const T_StockInfoKeys&, std::map<std::string, T_J2Record>& m) override {
        bool bAny = false;
        for (auto& kv : m) {
            // Cleared before the lookups, so a name that is not held does not keep what the caller
            // had in it.
            kv.second = T_J2Record();
            auto ib = m_mJ2.find(b);
            if (ib == m_mJ2.end()) continue;
            auto in = ib->second.find(kv.first);
            if (in == ib->second.end()) continue;
            kv.second = in->second;
            bAny = true;
        }
        return bAny;
    }
    // Any difference counts, a lower number included. With 3 here and 0 at the caller, the first
    // call returns true and sets the caller's to 3, and the next returns false. A new commodity
    // starts at 0, so a caller that also starts at 0 hears nothing until the number is altered.
    bool bCheckCurNotify(int32_t b, const T_StockInfoKeys& k, int32_t& iCounter) override {
        const T_FakeCommodity* p = pFind(b, k);
        if (!p || p->iCounter == iCounter) return false;
        iCounter = p->iCounter;
        return true;
    }
    int32_t eGetRegistMode(const T_StockInfoKeys& k) override {
        // Boards are visited in ascending order, so a key held on several gives the lowest board
        // number.
        for (auto& b : m_mBoards)
            if (b.second.count(sKey(k))) return b.first;
        return -1;
    }
    // Accepts every key, known or not, and lists repeated requests again, so a test can count
    // them.
    bool bRegisterCommodityPush(const T_StockInfoKeys& k) override {
        m_vPushed.push_back(k);
        return true;
    }

    // Derived records by board, then code, then record name.
    template <class T>
    using T_Named = std::map<int32_t, std::map<std::string, std::map<std::string, T>>>;
    // Filled as m_mRSV[board][code][name]; the maps below work alike, except that m_mJ2 has no
    // code level.
    T_Named<T_RSVRecord> m_mRSV;
    T_Named<T_DIFRecord> m_mDIF;
    T_Named<T_SeriesRecord> m_mSeries;
    T_Named<T_DivTranslateRecord> m_mDiv;
    T_Named<T_MALineRecord> m_mMALines;
    std::map<int32_t, std::map<std::string, T_J2Record>> m_mJ2;

    int32_t m_iIntCalls = 0;
    std::vector<T_StockInfoKeys> m_vPushed;

private:
    // True when any asked name is held; the others come back zeroed.
    template <class T>
    static bool bNamed(const T_Named<T>& src, int32_t b, const std::string& c, std::map<std::string, T>& m) {
        bool bAny = false;
        for (auto& kv : m) {
            // The reset comes first because each failed lookup skips to the next name. With one of
            // two names held, the result is true and the other record is a default one.
            kv.second = T();
            auto ib = src.find(b);
            if (ib == src.end()) continue;
            auto ic = ib->second.find(c);
            if (ic == ib->second.end()) continue;
            auto in = ic->second.find(kv.first);
            if (in == ic->second.end()) continue;
            kv.second = in->second;
            bAny = true;
        }
        return bAny;
    }
    // The explicit length keeps zero bytes inside the key. Without it the text would end at the
    // first one, and different keys could become equal.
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
