#pragma once
// One stock of the update hub (current-status values and derived records)
// and its stock grid row, for the tests of the stock grid columns: a column
// is made by its title as the source makes it and asked for its cell and
// sort values over that row.
#include "screens/sector/KindQuoColumns.h"
#include "screens/sector/KindQuoData.h"
#include "screens/sector/KindQuoIndicatorColumns.h"

#include "support/FakeHub.h"
#include "gui/QuoteCellFormat.h"
#include "kernel/TEKDivTranslate.h"
#include "shell/SystemConfig.h"
#include "support/CompactDigits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace N_KindQuoTest {

using N_ClassQuo::T_KindQuoRow;
using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::T_CellInfo;

// The derived records of the stock 2330 (code "2330").
class C_Records : public N_ClassQuo::I_KindQuoRecords {
public:
    C_Records() { N_ClassQuo::vSetKindQuoRecords(this); }
    ~C_Records() override { N_ClassQuo::vSetKindQuoRecords(nullptr); }
    template <class T>
    static bool bFill(const std::map<std::string, T>& src, std::map<std::string, T>& m) {
        bool b = false;
        for (auto& kv : m) {
            auto it = src.find(kv.first);
            kv.second = it == src.end() ? T() : it->second;
            b = b || it != src.end();
        }
        return b;
    }
    bool bGetRSV(int32_t, const std::string&, std::map<std::string, N_ApKernel::T_RsvData>& m) override {
        return bFill(mRsv, m);
    }
    bool bGetMALine(int32_t, const std::string&, std::map<std::string, N_ApKernel::T_KBarValues>& m) override {
        return bFill(mMa, m);
    }
    bool bGetDIF(int32_t, const std::string&, std::map<std::string, N_ApKernel::T_DifData>& m) override {
        return bFill(mDif, m);
    }
    bool bGetHisRecord(int32_t, const std::string&, std::map<std::string, N_ApKernel::T_BullIndexCache>& m) override {
        return bFill(mVec, m);
    }
    bool bGetHisPair(int32_t, const std::string&, std::map<std::string, N_ApKernel::C_TEK_DivTranslate>&) override {
        return false;
    }
    bool bGetJ2(int32_t, const T_StockInfoKeys&, std::map<std::string, N_ApKernel::T_J2Data>& m) override {
        return bFill(mJ2, m);
    }
    std::map<std::string, N_ApKernel::T_RsvData> mRsv;
    std::map<std::string, N_ApKernel::T_KBarValues> mMa;
    std::map<std::string, N_ApKernel::T_DifData> mDif;
    std::map<std::string, N_ApKernel::T_BullIndexCache> mVec;
    std::map<std::string, N_ApKernel::T_J2Data> mJ2;
};

// 2026-03-10 09:00 local as the trade date, and day numbers around it.
constexpr int32_t kToday = 20522 * 86400;
constexpr int32_t kDay = 86400;

class KindQuoColumnTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_tSaved = g_tConfig;
        m_tSavedCells = N_GUI::N_Controls::rQuoteCellSettings();
        g_tConfig.bDivUse = false;
        m_tKey = tStockKey(0, 2330);
        vStock(0);
    }
    void TearDown() override {
        g_tConfig = m_tSaved;
        N_GUI::N_Controls::rQuoteCellSettings() = m_tSavedCells;
    }
    // The stock on a board (market) with its code and trade date.
    void vStock(int32_t iBoard) {
        // One hub at a time: the old one unregisters itself first.
        m_hub.reset();
        m_hub = std::make_unique<C_FakeHub>();
        T_FakeCommodity& c = m_hub->rAdd(iBoard, m_tKey);
        c.mText = {{1, "2330"}};
        c.mInt = {{3, 2}, {62, kToday}};
        m_row = T_KindQuoRow();
        m_row.iMarket = iBoard;
        m_row.tKey = m_tKey;
        m_iBoard = iBoard;
    }
    T_FakeCommodity& rStock() { return m_hub->rAdd(m_iBoard, m_tKey); }
    void vInt(int32_t id, int32_t v) { rStock().mInt[id] = v; }
    void vDouble(int32_t id, double v) { rStock().mDouble[id] = v; }
    // Today's open, high, low, last and reference.
    void vToday(int32_t O, int32_t H, int32_t L, int32_t P, int32_t Ref = 0) {
        vInt(7, O);
        vInt(8, H);
        vInt(9, L);
        vInt(6, P);
        if (Ref) vInt(12, Ref);
    }
    // The column of a title as the source makes it (null when not made).
    C_GridView::I_Item* pColumn(const std::string& t) {
        C_GridView::I_Item* p = N_ClassQuo::pNewIndicatorColumn(t);
        if (!p) p = N_ClassQuo::pNewBullIndexColumn(t);
        if (p) m_vOwned.emplace_back(p);
        return p;
    }
    T_CellInfo tCell(const std::string& t) {
        C_GridView::I_Item* p = pColumn(t);
        T_CellInfo c;
        EXPECT_NE(p, nullptr) << t;
        if (!p) return c;
        m_row.mCells.clear();
        p->vGetCellInfo(&m_row, &c, false);
        return c;
    }
    int32_t iValue(const std::string& t) {
        C_GridView::I_Item* p = pColumn(t);
        EXPECT_NE(p, nullptr) << t;
        return p ? p->iGetIntValue(&m_row) : 0;
    }
    double dValue(const std::string& t) {
        C_GridView::I_Item* p = pColumn(t);
        EXPECT_NE(p, nullptr) << t;
        return p ? p->dGetValue(&m_row) : 0;
    }
    // A text with its compact digits written as {d}.
    static std::string sShow(const std::string& s) { return N_TestSupport::sCompactShown(s, '{', '}'); }

    T_SystemConfig m_tSaved;
    N_GUI::N_Controls::T_QuoteCellSettings m_tSavedCells;
    std::unique_ptr<C_FakeHub> m_hub;
    C_Records m_rec;
    T_StockInfoKeys m_tKey;
    T_KindQuoRow m_row;
    int32_t m_iBoard = 0;
    std::vector<std::unique_ptr<C_GridView::I_Item>> m_vOwned;
};

}  // namespace N_KindQuoTest
