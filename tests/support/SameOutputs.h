#pragma once
// Everything two per-stock states keep of their outputs, compared bit for
// bit: a run a function at a time against the bar-by-bar run.
#include <gtest/gtest.h>

#include <string>

#include "formula/ExecData.h"

inline void vExpectSameOutputs(CData& a, CData& b, const std::string& sWhat) {
    ASSERT_EQ(a.vOneDatas().size(), b.vOneDatas().size()) << sWhat;
    auto bits = [](const double* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n * sizeof(double)); };
    for (size_t f = 0; f < a.vOneDatas().size(); ++f) {
        const TOneData &x = a.vOneDatas()[f], &y = b.vOneDatas()[f];
        EXPECT_EQ(x.AssignBeginIndex, y.AssignBeginIndex) << sWhat << " entry " << f;
        EXPECT_EQ(x.SignEraseIndex, y.SignEraseIndex) << sWhat << " entry " << f;
        EXPECT_EQ(bits(x.Data.data(), x.Data.size()), bits(y.Data.data(), y.Data.size())) << sWhat << " entry " << f;
        EXPECT_EQ(bits(x.TempData, 6), bits(y.TempData, 6)) << sWhat << " entry " << f;
        EXPECT_EQ(bits(x.BackupTempData, 6), bits(y.BackupTempData, 6)) << sWhat << " entry " << f;
    }
    EXPECT_EQ(a.rStockData().rSignEraseIndex(), b.rStockData().rSignEraseIndex()) << sWhat;
}
