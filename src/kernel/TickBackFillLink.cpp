#include "kernel/TickBackFillLink.h"

#include "feed/TickReqManger.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "kernel/TickData.h"

#include <memory>

namespace N_ApKernel {
namespace {

std::string sCell(C_DataSetTable* pTable, const char* pszColumn) {
    if (!pTable || !pTable->pBody() || pTable->pBody()->iRowCount() <= 0) return "";
    return pTable->tBegin().tGetCell(pszColumn).sGetString();
}

class C_TickDataView : public I_TickRangeView {
public:
    explicit C_TickDataView(N_System::N_Memory::C_SharePtr<T_TickData> p) : m_p(std::move(p)) {}
    void vLock() override { m_p->vLock(); }
    void vUnlock() override { m_p->vUnlock(); }
    int iGetCount() override { return m_p->iGetCount(); }
    bool bHasTickAt(int i) override { return m_p->bHasTickAt(i); }
    int iGetBackFillBatch() override { return m_p->iGetBackFillBatch(); }
    std::vector<uint8_t> vBackFillRequest(const std::string& sRange) override {
        C_DataSetTable t;
        m_p->vMakeBackFillRequest(sRange.c_str(), t);
        if (!t.pBody() || t.pBody()->iRowCount() <= 0) return {};
        C_DataSetRow row = t.tBegin();
        const int32_t iLength = row.tGetCell("結構長度").lGetInt32();
        int iSize = 0;
        const uint8_t* p = row.tGetCell("補Tick封包結構").pGetBinary(iSize);
        if (!p || iLength <= 0) return {};
        // Never more than the bytes the table holds.
        return std::vector<uint8_t>(p, p + std::min(iLength, iSize));
    }

private:
    N_System::N_Memory::C_SharePtr<T_TickData> m_p;
};

C_TickBackFillLink g_link;

}  // namespace

void C_TickBackFillLink::vQueue(N_System::N_Memory::C_SharePtr<T_TickData> pRange, const char* pszMode) {
    if (pRange.bEmpty()) return;
    C_DataSet tSet;
    pRange->vDescribe(tSet);
    C_DataSetTable* pTable = tSet.pFindTable("C_Tick");
    rTickReqManger().vReqTickDataBackFill(std::make_shared<C_TickDataView>(pRange), sCell(pTable, "strKey"),
                                          sCell(pTable, "TickName"), sCell(pTable, "Command"),
                                          pszMode ? pszMode : "");
}

void vAttachTickBackFill(bool bAttach) { vSetTickBackFillQueue(bAttach ? &g_link : nullptr); }

}  // namespace N_ApKernel
