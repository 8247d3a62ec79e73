#pragma once
// The update hub: between the market kernels' change and tick notices and
// everyone who wants to hear of changes (screens, alert boards, the alarm
// kernel). One background store per board; board 2 stands for boards 0
// (上市) and 1 (上櫃) together. One lock serialises every operation and the
// hub routine.
#include "foundation/Channel.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/BKCurStatus.h"
#include "kernel/KernelServices.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace N_ApKernel {
class C_ApKernel;
}

class C_DIRode : public N_ApKernel::I_UpdateHub {
public:
    static constexpr const char* kHubChannel = "TARNKrnlToDIRode";
    static constexpr const char* kRebuild = "重建DIRode";
    static constexpr int32_t kBothListedBoards = 2;

    // The seven boards with their kernels' notice and tick channels.
    C_DIRode();
    ~C_DIRode() override;
    C_DIRode(const C_DIRode&) = delete;
    C_DIRode& operator=(const C_DIRode&) = delete;

    // The process-wide hub, made on first use.
    static C_DIRode& rInstance();

    bool bRegisterCurMailbox(N_System::N_Channel::C_Channel& rEndpoint, int32_t iBoard, int32_t iCondition);
    void vUnRegisterCurMailbox(N_System::N_Channel::C_Channel& rEndpoint, int32_t iBoard, int32_t iCondition);
    bool bRegisterCurCondition(const std::string& sMailbox, int32_t iBoard, int32_t iCondition);
    void vUnRegisterCurCondition(const std::string& sMailbox, int32_t iBoard, int32_t iCondition);
    bool bGetCurConditionRespond(int32_t iBoard, int32_t iCondition, T_CurConditionSet& tOut);
    // The same commodities' keys, appended in no order (board 2: board 0's,
    // then board 1's).
    bool bGetCurConditionKeys(int32_t iBoard, int32_t iCondition, std::vector<T_StockInfoKeys>& vOut);

    bool bRegisterTickMailbox(N_System::N_Channel::C_Channel& rEndpoint, int32_t iBoard, int32_t iCondition);
    void vUnRegisterTickMailbox(N_System::N_Channel::C_Channel& rEndpoint, int32_t iBoard, int32_t iCondition);
    bool bRegisterTickCondition(const std::string& sMailbox, int32_t iBoard, int32_t iCondition);
    bool bRegisterTickCondition(const std::string& sMailbox, int32_t iBoard, int32_t iCondition,
                                const T_TickConditionParam* pHigh, const T_TickConditionParam* pLow);
    void vUnRegisterTickCondition(const std::string& sMailbox, int32_t iBoard, int32_t iCondition);
    bool bGetTickConditionRespond(int32_t iBoard, int32_t iCondition, std::multimap<uint32_t, T_BKTickMessage>& mOut);
    bool bRegisterAlarmKernel(N_System::N_Channel::C_Channel& rEndpoint, int32_t iBoard);

    bool bCheckCurNotify(int32_t iBoard, const T_StockInfoKeys& tKey, int32_t& iLastSeen);
    bool bGetCurInt32(int32_t iBoard, const T_StockInfoKeys& tKey, std::map<int32_t, int32_t>& mOut);
    // The same for n ids into an array, the record read in one hold.
    bool bGetCurInt32s(int32_t iBoard, const T_StockInfoKeys& tKey, const int32_t* aiId, size_t n, int32_t* aiOut);
    bool bGetCurDouble(int32_t iBoard, const T_StockInfoKeys& tKey, std::map<int32_t, double>& mOut);
    bool bGetCurString(int32_t iBoard, const T_StockInfoKeys& tKey, std::map<int32_t, std::string>& mOut);
    void vSetUserNoteToDataBase(int32_t iBoard, const T_StockInfoKeys& tKey, const std::string& sNote, int32_t iNote);
    // The board's derived-data records by input code (J2 by key): the first
    // entry of the map names the series ("MA線", "日RSV"/"分RSV",
    // "日DIF"/"分DIF", "日J2"/"分J2") and receives the record.
    bool bGetMALine(int32_t iBoard, const std::string& sCode, std::map<std::string, N_ApKernel::T_KBarValues>& mOut);
    bool bGetRSV(int32_t iBoard, const std::string& sCode, std::map<std::string, N_ApKernel::T_RsvData>& mOut);
    bool bGetDIF(int32_t iBoard, const std::string& sCode, std::map<std::string, N_ApKernel::T_DifData>& mOut);
    bool bGetHisRecord(int32_t iBoard, const std::string& sCode,
                       std::map<std::string, N_ApKernel::T_BullIndexCache>& mOut);
    bool bGetHisPair(int32_t iBoard, const std::string& sCode,
                     std::map<std::string, N_ApKernel::C_TEK_DivTranslate>& mOut);
    bool bGetJ2(int32_t iBoard, const T_StockInfoKeys& tKey, std::map<std::string, N_ApKernel::T_J2Data>& mOut);
    int32_t eGetRegistMode(const T_StockInfoKeys& tKey);

    void vConstructAll();
    void vClearAll();
    void vRoutine() override;
    bool bNoticesPending() override { return iCurBacklog() != 0 || iTickBacklog() != 0; }
    int32_t iCurBacklog();
    int32_t iTickBacklog();

    // Tests and tools give the hub a kernel list of their own; null: the
    // program's kernel manager.
    void vSetKernelList(N_ApKernel::C_ApKernel* pList) { m_pKernelList = pList; }
    // The process-wide parameter records of the new-high and new-low tick
    // conditions that the alert board fills before it registers.
    static T_TickConditionParam& rNewHighParam();
    static T_TickConditionParam& rNewLowParam();

private:
    void vInsertBKCurStatus(int32_t iBoard, const char* pszName, const char* pszNotice, const char* pszTick);
    // The store of a board: null with bMissing false when its entry holds
    // none, null with bMissing true when the board is not in the map.
    C_BKCurStatus* pStore(int32_t iBoard, bool& bMissing);
    std::string sMailboxName(int32_t iBoard, int32_t iCondition) const;
    // The derived-data getters' board dispatch: board 2 asks 0, then 1.
    template <typename Key, typename Map>
    bool bDerived(int32_t iBoard, const Key& tKey, Map& mOut,
                  bool (C_BKCurStatus::*pfn)(const Key&, Map&));

    std::recursive_mutex m_lock;
    N_System::N_Channel::C_Channel m_oHub;
    std::map<int32_t, std::unique_ptr<C_BKCurStatus>> m_mBoards;
    // The same stores in board order, for the routine and the backlogs
    // (the boards are fixed at construction).
    std::vector<C_BKCurStatus*> m_vStores;
    N_ApKernel::C_ApKernel* m_pKernelList = nullptr;
};

// The application cycle's steps: build every board's records after the
// kernels started, and clear them at teardown (clients are told).
bool bCreateUpdateHub();
void vClearUpdateHub();

// The hub's text getter through the process-wide hub.
bool bDIRodeGetCurString(int32_t iBoard, const T_StockInfoKeys& tKey, std::map<int32_t, std::string>& mOut);
