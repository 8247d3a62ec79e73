#pragma once
// The tick streams of a weighted kind (a sector or market index category):
// one stream per data series of the category, each read through a tick
// reader of the category's query number, at the interface's row cursor.
#include "foundation/SharePtr.h"
#include "kernel/CurStatusInterface.h"
#include "kernel/TickInterface.h"
#include "kernel/TickValueReader.h"
#include "kernel/WeightKindCurStatus.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace N_APKernel::N_Interface_Tick {

class C_WeightKindTick : public N_APKernel::N_Interface::I_Tick {
public:
    static constexpr int kMaxId = 69;
    // Parts of a tick entry: time, bid, ask, value, total.
    enum E_Part : int { P_NONE = -1, P_TIME = 0, P_BID = 1, P_ASK = 2, P_VALUE = 3, P_TOTAL = 4 };

    // pCur: the commodity's current-status interface (may be null).
    // pIdentity: the id text (16 bytes) then the name text (16 bytes); null
    // leaves both empty. pLink null: the program's kernel record link.
    C_WeightKindTick(N_APKernel::N_Interface::I_CurStatus* pCur, const void* pIdentity,
                     I_KernelRecordLink* pLink = nullptr);
    ~C_WeightKindTick() override;
    C_WeightKindTick(const C_WeightKindTick&) = delete;
    C_WeightKindTick& operator=(const C_WeightKindTick&) = delete;

    int iGetIdByName(const std::string& sName) override;
    int iGetValue(int iId) override;
    std::string sGetText(int iId) override;
    bool bIsChanged(int iId) override;
    bool bIsStreamChanged(int iId) override;
    int iGetRow() override { return m_iRow; }
    int iMoveRow(int iDelta) override { return m_iRow += iDelta; }
    void vSetRow(int iRow) override { m_iRow = iRow; }
    int iGetCount(int iId) override;
    void vBeginBatch() override;
    void vEndBatch() override;
    void vGetReaders(std::map<int, C_TickValueReader*>& mReaders) override;
    void vDump() override;
    void vPrepare(int iId) override { pReaderOf(iId); }
    bool bIsExtraRowCode(const std::string& sCode) override;

    int32_t iReferencePrice() const { return m_iReference; }
    bool bBatching() const { return m_bBatching; }

private:
    struct T_Field {
        int iQuery = 0;
        int iPart = P_NONE;
    };
    static T_Field tClassify(int iId);
    C_TickValueReader* pReaderOf(int iId);
    C_TickValueReader* pLoadedReaderOf(int iId);
    bool bHasOpeningRow(C_TickValueReader& r);
    void vAfterRead(C_TickValueReader& r);

    bool m_bBatching = false;
    std::map<std::string, int> m_mNames;
    N_System::N_Memory::C_SharePtr<T_WeightKindNameID> m_pIdentity;
    std::map<int, std::unique_ptr<C_TickValueReader>> m_mReaders;
    int32_t m_iRow = 0;
    std::set<C_TickValueReader*> m_sBatch;
    int32_t m_iReference = 0;
    N_APKernel::N_Interface::I_CurStatus* m_pCur;
    std::vector<std::string> m_vExtraCodes;
    I_KernelRecordLink* m_pLink;
};

}  // namespace N_APKernel::N_Interface_Tick
