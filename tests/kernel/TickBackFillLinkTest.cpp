#include "feed/TickReqManger.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "kernel/TickBackFillLink.h"
#include "kernel/TickData.h"

#include <gtest/gtest.h>

namespace {

struct T_FakeRange : N_ApKernel::T_TickData {
    T_TickData* pClone() const override { return new T_FakeRange(*this); }
    void vLock() override {}
    void vUnlock() override {}
    int iGetCount() override { return 3; }
    bool bHasChanged() override { return false; }
    bool bHasTickAt(int i) override { return i != 1; }
    int iGetBackFillBatch() override { return 200; }
    void vDescribe(C_DataSet& ds) override {
        C_DataSetTable* p = ds.pTable("C_Tick");
        C_DataSetTableRef ref(p);
        ref.bAddStringColumn("strKey", "");
        ref.bAddStringColumn("TickName", "");
        ref.bAddStringColumn("Command", "");
        C_DataSetRow row = p->tBegin();
        row.vAppendRow();
        row.tGetCell("strKey").vSetString("R03120034000000000M0000");
        row.tGetCell("TickName").vSetString("當日TICK");
        row.tGetCell("Command").vSetString("C1");
    }
    void vMakeBackFillRequest(const char* pszRange, C_DataSetTable& t) override {
        C_DataSetTableRef ref(&t);
        ref.bAddInt32Column("結構長度");
        ref.bAddBinaryColumn("補Tick封包結構");
        C_DataSetRow row = t.tBegin();
        row.vAppendRow();
        const std::string s = std::string("REQ ") + pszRange;
        row.tGetCell("補Tick封包結構").vSetBinary(s.data(), int(s.size()));
        row.tGetCell("結構長度").vSetInt32(int32_t(s.size()) + 50);  // longer than the bytes: cut to them
    }
};

TEST(TickBackFillLink, RangeViewsBecomeSecondListRequests) {
    rTickReqManger().vClear();
    N_ApKernel::vAttachTickBackFill(true);
    N_System::N_Memory::C_SharePtr<N_ApKernel::T_TickData> p(new T_FakeRange());
    N_ApKernel::rTickBackFillQueue().vQueue(p, "強迫回補");
    N_ApKernel::rTickBackFillQueue().vQueue(p, "正常回補");  // the same view: one request
    auto v = rTickReqManger().vSecondList();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].cpKey, "R03120034000000000M0000");
    EXPECT_EQ(v[0].TickName, "當日TICK");
    EXPECT_EQ(v[0].Command, "C1");
    EXPECT_EQ(v[0].Status, -1);
    ASSERT_TRUE(v[0].pTickData);
    EXPECT_EQ(v[0].pTickData->iGetBackFillBatch(), 200);
    EXPECT_FALSE(v[0].pTickData->bHasTickAt(1));
    const std::vector<uint8_t> vPacket = v[0].pTickData->vBackFillRequest("0,5");
    EXPECT_EQ(std::string(vPacket.begin(), vPacket.end()), "REQ 0,5");
    N_ApKernel::vAttachTickBackFill(false);
    rTickReqManger().vClear();
}

}  // namespace
