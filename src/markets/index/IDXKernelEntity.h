#pragma once
// The working object behind the index kernel ("新大盤類股"): the dynamic
// store of the index records keyed by index id, the pump of the dynamic
// index packets ("Channel#5F3"), the index kinds of SKINDIDX.XML, the four
// tick managers and the caches the ticks are built from, the notices to the
// update hub, the status file CVS_IDX.DAT and the derived-data thread.
#include "decode/IDXKind.h"
#include "foundation/Channel.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/DyCommodityTable.h"
#include "kernel/DyPacketPump.h"
#include "markets/index/HisDataManger.h"
#include "markets/index/IDXTickCache.h"
#include "tickfile/IDXTickManagers.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class T_DyPacketRecord;

namespace N_ApKernel {
class C_Kernel;
}

namespace N_ApKernel::N_Kernel {

class C_IDXKernelEntity {
public:
    static constexpr int32_t kDrainLimit = 5002;
    static constexpr int32_t kTickPassLimit = 501;
    static constexpr uint32_t kSaveIntervalMs = 60000;
    // Ticks timed from 13:30:01 on (seconds after midnight) start from zeros.
    static constexpr int32_t kFreshTickTime = 48601;
    static constexpr int32_t kTickNoticeSize = 54;

    explicit C_IDXKernelEntity(N_ApKernel::C_Kernel* pKernel);
    ~C_IDXKernelEntity();
    C_IDXKernelEntity(const C_IDXKernelEntity&) = delete;
    C_IDXKernelEntity& operator=(const C_IDXKernelEntity&) = delete;

    // "唯讀", "讀寫" or another text; false when a tick manager fails.
    bool bInitial(const char* pszMode);
    void vRoutine();
    // The packets of "IDXKernelPacket": 'Z' (8 bytes), '~' and 0x7F.
    void vProcessPacket(const uint8_t* pData, int iLength);
    // "手動清盤" or "清盤"; nothing in access mode 2.
    void vClear(const char* pszReason);
    void vSave();
    void vLoadTodayDateFile();
    void vSetTradeDate(int32_t lSeconds);

    // Ids and keys.
    bool bKeyFromID(T_StockInfoKeys& tKey, const std::string& sID);
    // The record id a key names; empty for a key of another kind.
    std::string sIDOfKey(const T_StockInfoKeys& tKey);
    std::string sMapOldCode(const std::string& sText);
    // The first kind of SKINDIDX.XML whose O or P is the code, with the
    // ETYPE of its market group; false when none.
    bool bFindOwnKind(const std::string& sCode, std::string& sType, T_KindAttributes& vKind);
    bool bLoadKindXml();
    // A new SKINDIDX.XML: the old-code map now, the kinds' names on the
    // routine's next pass (from any thread).
    void vRequestKindReload();
    bool bApplyKindNames(const std::string& sID);
    void vApplyKindNamesAll();
    // The keys of the alive records, in id order.
    void vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys);

    // Steps of the routine, public for the tests.
    void vDrainCurNotify();
    void vDrainTickNotify();
    void vOnUDCountPacket(const uint8_t* pData, int iLength);
    void vProcessHisDataUpdate();

    C_DyCommodityTable& rDy() { return m_oDy; }
    C_DyPacketPump& rPump() { return m_oPump; }
    C_IDXTickManagers& rTicks() { return m_oTicks; }
    C_HisDataManger& rHisData() { return m_oHisData; }
    const C_IDXKind& rKinds() const { return m_oKinds; }
    int iMode() const { return m_iMode; }
    int iTickMode() const { return m_iTickMode; }
    int32_t lTradeDate() const { return m_lTradeDate; }
    int32_t iTradeYmd() const { return m_iTradeYmd; }
    uint8_t byMonth() const { return m_byMonth; }
    uint8_t byDay() const { return m_byDay; }

    // Program paths (tests point them elsewhere).
    std::string m_sCurFile = "CVS_IDX.DAT";
    std::string m_sTradeDateFile = "CVS_TI.DAT";
    std::string m_sKindFile = "SKINDIDX.XML";

private:
    void vTakeLogins();
    void vRefillIndexDays();
    template <typename Tick>
    bool bBuildTick(C_IDXTickCache<Tick>& oCache, const T_DyPacketRecord& r,
                    const std::string& sID, int iKind, uint32_t& dwNumber, bool& bRepeat, Tick& tOut);

    N_ApKernel::C_Kernel* m_pKernel;
    C_IDXKind m_oKinds;
    bool m_bKindsTried = false;
    int32_t m_lTradeDate = 0;
    C_DyCommodityTable m_oDy;
    C_DyPacketPump m_oPump;
    C_IDXTickManagers m_oTicks;
    bool m_bTicksReady = false;
    std::recursive_mutex m_routineLock;
    int m_iMode = 2;
    int m_iTickMode = 3;
    int32_t m_iTradeYmd = 0;
    uint8_t m_byMonth = 0;
    uint8_t m_byDay = 0;
    uint32_t m_dwLastSave = 0;
    uint32_t m_dwNextSave = 0;
    N_System::N_Channel::C_Channel m_oTickRecords;
    N_System::N_Channel::C_Channel m_oCurRecords;
    N_System::N_Channel::C_Channel m_oClientLogin;
    N_System::N_Channel::C_Channel m_oCurNotice;
    N_System::N_Channel::C_Channel m_oTickNotice;
    N_System::N_Channel::C_Channel m_oHisDataUpdate;
    C_HisDataManger m_oHisData;
    C_IDXTickCache<T_IDX_Tick> m_oTradeCache;
    C_IDXTickCache<T_IDX_BSTick> m_oBuySellCache;
    C_IDXTickCache<T_IDX_TSTick> m_oTradeStatCache;
    std::mutex m_ownKindsLock;
    std::atomic<bool> m_bKindReload{false};
    T_KindMap m_mOwnKinds;
};

// The place of a dynamic field in the tick record of a kind (0 index, 1
// order statistics, 2 trade statistics); -1 where it has none.
int iIDXTickFieldOffset(int iKind, int32_t iFieldId);

}  // namespace N_ApKernel::N_Kernel
