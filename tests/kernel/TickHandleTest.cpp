// Tick handles, range views of a series and the hand-over of back-fills.
#include "support/FakeRecordKernel.h"

#include "kernel/Tick.h"
#include "kernel/TickBackFillQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using N_ApKernel::C_Tick;

namespace {

T_StockInfoKeys tTickHandleKey(uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 0, wCode);
    return k;
}

class C_RecordingQueue : public N_ApKernel::I_TickBackFillQueue {
public:
    C_RecordingQueue() { N_ApKernel::vSetTickBackFillQueue(this); }
    ~C_RecordingQueue() override { N_ApKernel::vSetTickBackFillQueue(nullptr); }
    void vQueue(N_System::N_Memory::C_SharePtr<N_ApKernel::T_TickData> p, const char* pszMode) override {
        m_vRanges.push_back(p->sGetRange() + "/" + pszMode);
        m_iUseCounts.push_back(p.iUseCount());
    }
    std::vector<std::string> m_vRanges;
    std::vector<int> m_iUseCounts;
};

class TickHandle : public ::testing::Test {
protected:
    void SetUp() override {
        T_FakeSeries& s = m_oKernel.m_mSeries[tTickHandleKey(2330)];
        s.vToday = {{32400, 500}, {32410, 501}, {32420, 502}};
        s.vPrevious = {{32400, 490}};
        m_oKernel.m_mSeriesByName["N225"].vToday = {{1, 2}};
    }
    C_FakeRecordKernel m_oKernel;
};

TEST_F(TickHandle, CountAndValuesOnlyWhileOpen) {
    C_Tick h;
    EXPECT_FALSE(h.bIsUsable());
    h.vLock();
    EXPECT_EQ(h.iGetCount(), 0);
    EXPECT_EQ(h.oGetRow(0).iGetInt32ByIndex(0), 0);

    h.vAttach(&m_oKernel, tTickHandleKey(2330), nullptr);
    ASSERT_TRUE(h.bIsUsable());
    EXPECT_EQ(h.iGetCount(), 0);
    EXPECT_EQ(h.oGetRow(1).iGetInt32ByName("時間"), 0);
    h.vLock();
    EXPECT_EQ(h.iGetCount(), 3);
    EXPECT_EQ(h.oGetRow(1).iGetInt32ByName("時間"), 32410);
    EXPECT_EQ(h.oGetRow(2).iGetInt32ByName("成交價"), 502);  // the first of two
    EXPECT_EQ(h.oGetRow(2).iGetInt32ByIndex(2), 50200);
    EXPECT_EQ(h.oGetRow(2).iGetInt32ByIndex(3), 0);  // index equal to the field count
    EXPECT_EQ(h.oGetRow(2).iGetInt32ByName("沒有"), 0);
    h.vUnlock();
    EXPECT_EQ(h.iGetCount(), 0);
    EXPECT_EQ(N_ApKernel::C_TickRow(nullptr, 0).iGetInt32ByName("時間"), 0);

    C_Tick hUnknown;
    hUnknown.vAttach(&m_oKernel, tTickHandleKey(1), nullptr);
    EXPECT_FALSE(hUnknown.bIsUsable());
}

TEST_F(TickHandle, DestroyingOrReassigningAnOpenHandleUnlocksIt) {
    T_FakeSeries& s = m_oKernel.m_mSeries[tTickHandleKey(2330)];
    {
        C_Tick h;
        h.vAttach(&m_oKernel, tTickHandleKey(2330), nullptr);
        h.vLock();
        h.vLock();  // no nesting count
        EXPECT_EQ(s.iLocks, 2);
    }
    EXPECT_EQ(s.iUnlocks, 1);
    C_Tick h, hOther;
    h.vAttach(&m_oKernel, tTickHandleKey(2330), nullptr);
    hOther.vAttach(&m_oKernel, tTickHandleKey(2330), nullptr);
    h.vLock();
    h = hOther;
    EXPECT_EQ(s.iUnlocks, 2);
    EXPECT_FALSE(h.bIsOpen());
    EXPECT_TRUE(h.bIsUsable());
}

TEST_F(TickHandle, CopiesCloneTheSeriesButNotTheIdentityRecord) {
    C_Tick h;
    h.vAttachNameID(&m_oKernel, T_NameID{7, "N225"});
    ASSERT_TRUE(h.bIsUsable());
    EXPECT_EQ(h.rNameID().iID, 7);
    C_Tick oCopy(h);
    EXPECT_TRUE(oCopy.bIsUsable());
    EXPECT_EQ(oCopy.pGetKernel(), &m_oKernel);
    EXPECT_NE(oCopy.pGetData(), h.pGetData());
    EXPECT_EQ(oCopy.rNameID().iID, 0);
    EXPECT_EQ(oCopy.rNameID().sName, "");
    C_Tick& rSame = oCopy;
    N_ApKernel::T_TickData* pData = oCopy.pGetData();
    oCopy = rSame;
    EXPECT_EQ(oCopy.pGetData(), pData);
}

// Taking a handle over gives what assigning it gives (kernel, key, series,
// closed, the identity record kept), with the source's own series object.
TEST_F(TickHandle, TakingOverGivesWhatAssigningGivesWithTheSameSeries) {
    T_FakeSeries& s = m_oKernel.m_mSeries[tTickHandleKey(2330)];
    struct T_Case {
        const char* pszName;
        bool bOpenSource, bOpenTarget, bAttached;
    };
    const T_Case aCases[] = {
        {"closed", false, false, true},
        {"open source", true, false, true},
        {"open target", false, true, true},
        {"both open", true, true, true},
        {"empty source", false, true, false},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        C_Tick hAssigned, hTaken, hSource, hSource2;
        hAssigned.vAttachNameID(&m_oKernel, T_NameID{7, "N225"});
        hTaken.vAttachNameID(&m_oKernel, T_NameID{7, "N225"});
        if (c.bAttached) {
            hSource.vAttach(&m_oKernel, tTickHandleKey(2330), nullptr);
            hSource2.vAttach(&m_oKernel, tTickHandleKey(2330), nullptr);
        }
        if (c.bOpenTarget) {
            hAssigned.vLock();
            hTaken.vLock();
        }
        if (c.bOpenSource) {
            hSource.vLock();
            hSource2.vLock();
        }
        const int iLocks = s.iLocks, iUnlocks = s.iUnlocks;
        hAssigned = hSource;
        { C_Tick hGone(std::move(hSource)); }  // the assigned source ends
        const int iAssignUnlocks = s.iUnlocks - iUnlocks;
        N_ApKernel::T_TickData* pData = hSource2.pGetData();
        hTaken.vTakeFrom(hSource2);
        EXPECT_EQ(s.iUnlocks - iUnlocks - iAssignUnlocks, iAssignUnlocks);
        EXPECT_EQ(s.iLocks, iLocks);
        EXPECT_EQ(hTaken.pGetData(), pData);
        EXPECT_EQ(hTaken.bIsUsable(), hAssigned.bIsUsable());
        EXPECT_EQ(hTaken.bIsOpen(), hAssigned.bIsOpen());
        EXPECT_EQ(hTaken.pGetKernel(), hAssigned.pGetKernel());
        EXPECT_EQ(hTaken.rNameID().iID, hAssigned.rNameID().iID);
        EXPECT_EQ(hTaken.rNameID().iID, 7);
        hTaken.vLock();
        hAssigned.vLock();
        EXPECT_EQ(hTaken.iGetCount(), hAssigned.iGetCount());
        EXPECT_EQ(hTaken.iGetCount(), c.bAttached ? 3 : 0);
        EXPECT_FALSE(hSource2.bIsUsable());
        EXPECT_EQ(hSource2.pGetData(), nullptr);
    }
}

TEST(TickRange, EachRangeNameGivesItsParts) {
    T_FakeSeries s;
    struct T_Case {
        const char* pszRange;
        std::vector<std::string> vParts;  // ranges of index 0, 1, 2
    };
    const T_Case aCases[] = {
        {"當日TICK", {"當日TICK", "", ""}},
        {"前日TICK", {"前日TICK", "", ""}},
        {"雙日TICK", {"當日TICK", "前日TICK", ""}},
        {"同日TICK", {"當日TICK", "前日TICK", ""}},
        {"其他", {"", "", ""}},
    };
    for (const T_Case& c : aCases) {
        T_FakeTickData d(&s, c.pszRange);
        for (int i = 0; i < 3; ++i) {
            auto p = d.oGetRange(i);
            EXPECT_EQ(p.bEmpty() ? std::string() : p->sGetRange(), c.vParts[size_t(i)]) << c.pszRange << " " << i;
        }
    }
}

TEST_F(TickHandle, BackFillHandsOverOnePartPerDay) {
    C_RecordingQueue oQueue;
    C_Tick hToday, hTwoDays;
    hToday.vAttach(&m_oKernel, tTickHandleKey(2330), nullptr);
    m_oKernel.m_sRange = N_ApKernel::kszRangeTwoDays;
    hTwoDays.vAttach(&m_oKernel, tTickHandleKey(2330), nullptr);
    hToday.vForEachTickData("A");
    EXPECT_EQ(oQueue.m_vRanges, (std::vector<std::string>{"當日TICK/A"}));
    hTwoDays.vForEachTickData("B");
    EXPECT_EQ(oQueue.m_vRanges, (std::vector<std::string>{"當日TICK/A", "當日TICK/B", "前日TICK/B"}));
    // The queue is handed a reference of its own.
    EXPECT_EQ(oQueue.m_iUseCounts[0], 2);

    C_Tick hEmpty;
    hEmpty.vForEachTickData("C");
    EXPECT_EQ(oQueue.m_vRanges.size(), 3u);
}

}  // namespace
