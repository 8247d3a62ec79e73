#include "frame/FrameStrip.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace {

// A record whose layout (name -> index) and values a test sets, counting
// the lookups by name.
class C_LayoutCommodity : public N_Frame::I_FrameCommodity {
public:
    int iFieldIndex(const std::string& sName) override {
        ++m_iLookups;
        auto it = m_mLayout.find(sName);
        return it == m_mLayout.end() ? -1 : it->second;
    }
    bool bHasValue(int i) override { return lGetValue(i) != 0; }
    int64_t lGetValue(int i) override { return m_mValues.count(i) ? m_mValues[i] : 0; }
    std::string sGetText(int) override { return {}; }
    uint64_t uLayoutSerial() override { return m_uSerial; }

    std::map<std::string, int> m_mLayout;
    std::map<int, int64_t> m_mValues;
    uint64_t m_uSerial = 1;
    int m_iLookups = 0;
};

struct T_StatusFieldsFixture {
    T_StatusFieldsFixture() : p(new C_LayoutCommodity), f(std::unique_ptr<N_Frame::I_FrameCommodity>(p)) {
        p->m_mLayout = {{"成交價", 3}, {"參考價", 5}};
        p->m_mValues = {{3, 1000}, {5, 990}};
    }
    C_LayoutCommodity* p;
    N_Frame::T_StatusFields f;
};

// The names are looked up once while the layout stands; values are read
// every time, so a change after quiet passes shows at the next read.
TEST(StatusFields, IndexesAreKeptWhileTheLayoutStandsButValuesAreReadEachTime) {
    T_StatusFieldsFixture x;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(x.f.lGet("成交價"), 1000);
        EXPECT_EQ(x.f.lGet("參考價"), 990);
    }
    EXPECT_EQ(x.p->m_iLookups, 2);
    x.p->m_mValues[3] = 1010;
    EXPECT_EQ(x.f.lGet("成交價"), 1010);
    EXPECT_TRUE(x.f.bHas("參考價"));
    EXPECT_EQ(x.p->m_iLookups, 2);
}

// A new record (another layout, a field it lacked before) is looked up anew;
// a commodity that cannot tell (serial 0) is looked up on every read.
TEST(StatusFields, ANewLayoutSerialOrNoneLooksTheNamesUpAgain) {
    T_StatusFieldsFixture x;
    EXPECT_EQ(x.f.lGet("成交量"), 0);  // not in this layout
    EXPECT_EQ(x.f.lGet("成交價"), 1000);
    x.p->m_mLayout = {{"成交價", 7}, {"成交量", 8}};
    x.p->m_mValues = {{3, 1000}, {7, 2000}, {8, 55}};
    EXPECT_EQ(x.f.lGet("成交價"), 1000) << "same serial: the kept index";
    ++x.p->m_uSerial;
    EXPECT_EQ(x.f.lGet("成交價"), 2000);
    EXPECT_EQ(x.f.lGet("成交量"), 55);
    x.p->m_uSerial = 0;
    const int iBefore = x.p->m_iLookups;
    x.f.lGet("成交價");
    x.f.lGet("成交價");
    EXPECT_EQ(x.p->m_iLookups, iBefore + 2);
}

// Another commodity put in its place starts with no kept index, even with
// the same serial.
TEST(StatusFields, AnotherCommodityInItsPlaceIsLookedUpAnew) {
    T_StatusFieldsFixture x;
    EXPECT_EQ(x.f.lGet("成交價"), 1000);
    auto* q = new C_LayoutCommodity;
    q->m_mLayout = {{"成交價", 1}};
    q->m_mValues = {{1, 42}};
    x.f.m_p.reset(q);
    EXPECT_EQ(x.f.lGet("成交價"), 42);
}

}  // namespace
