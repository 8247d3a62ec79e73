#pragma once
// A data root with name tables of every old kind: kind 0 holds 1101, 2330
// and 2603 (code words 1-3), kinds 1-6 one commodity each (code words 11,
// 21, ... 61), the kind-112 list 7777 and 7778 (code words 5 and 6).
#include "support/DecodeTestRoot.h"

#include "decode/LegacyData.h"
#include "decode/NameTableWriter.h"
#include "tickfile/OldTickManager.h"

#include <vector>

struct T_LegacyCommodity {
    uint8_t byKind;
    uint16_t wCode;
    const char* pszCode;
};

inline const std::vector<T_LegacyCommodity>& rLegacyUniverse() {
    static const std::vector<T_LegacyCommodity> v = {
        {0, 1, "1101"}, {0, 2, "2330"}, {0, 3, "2603"}, {1, 11, "6488"}, {2, 21, "03001P"},
        {3, 31, "TWI1"}, {4, 41, "TX1"}, {5, 51, "9101"}, {6, 61, "T61"},
    };
    return v;
}

class LegacyTestRoot : public DecodeTestRoot {
protected:
    void TearDown() override {
        // A clear of a closed manager would stay pending for the next open.
        if (rOldTickManager().bIsOpen()) {
            vClearAllTick();
            vFlushTicks();
        }
        vExitLegacyData(0);
        DecodeTestRoot::TearDown();
    }
    // The old tick manager's flush, the test clock moved past the tick
    // files' write window; then its counts and ticks.
    void vFlushTicks() {
        m_clock.m_dwTick += 1000;
        vFlushOldTicks();
    }
    int iTicks(uint16_t wCode, uint16_t wKind) {
        vFlushTicks();
        return iTickCount(wCode, wKind);
    }
    int iFlushedTicks(uint16_t wCode, std::vector<NTick::NKernel::T_ONETICK>& v, uint16_t wKind) {
        vFlushTicks();
        return iGetTicks(wCode, v, wKind);
    }
    int iFlushedTick(uint16_t wCode, NTick::NKernel::T_ONETICK* p, int32_t iNumber, uint16_t wKind) {
        vFlushTicks();
        return iGetOneTick(wCode, p, iNumber, wKind);
    }
    static void vWriteNames(const std::vector<T_LegacyCommodity>& names = rLegacyUniverse()) {
        using W = C_NameTableWriter;
        W w;
        // The kind directory: categories 0-6 name the markets of kinds 0-6.
        w.vAddHeader({0, 6, 0, 0, 0, 0, 0, 0});
        std::vector<T_StockNameRecord> recs;
        for (const T_LegacyCommodity& c : names) recs.push_back(W::tStock(c.byKind, c.wCode, c.pszCode, "名"));
        w.vAddStocks(recs);
        w.vAddCategories({W::tCategory(0, "上市", "K0", "0"), W::tCategory(1, "上櫃", "K1", "1"),
                          W::tCategory(2, "權證", "K2", "2"), W::tCategory(3, "摩台", "K3", "3"),
                          W::tCategory(4, "台指", "K4", "4"), W::tCategory(5, "存託", "K5", "5"),
                          W::tCategory(6, "其他", "K6", "6")});
        ASSERT_TRUE(w.bWrite("XNAME8.STK"));
        C_SectionFileWriter s;
        s.vAddSection(7, C_SectionFileWriter::aNameList({{"7777", "興櫃", 112, 5}, {"7778", "興二", 112, 6}}, true));
        ASSERT_TRUE(s.bWrite("ONAME2.STK"));
    }
};
