#pragma once
// The working objects behind the world-index kernel ("國際指數", table
// 0x630) and the exchange-rate kernel ("國際外匯", table 0x400): one dynamic
// record per symbol ID, the pump of their channel, the status file, the
// display order of Mapping.TBL, the client-login save, the changed-file
// notices, and the tick notice queue that files their ticks in the day's
// "National" and "FChange" files. The two differ only by the texts and
// rules of T_GlobalKernelTexts and by their tick records.
#include "feed/NameID.h"
#include "foundation/Channel.h"
#include "kernel/DyCommodityTable.h"
#include "markets/index/InternationalChannelPump.h"
#include "shell/MappingTable.h"
#include "tickfile/InternationalTickFiles.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace N_ApKernel::N_Kernel {

// What the two kernels say and do differently.
struct T_GlobalKernelTexts {
    const char* pszKernelName;     // "國際指數"
    int32_t iTable;                // market word and table id
    const char* pszPacketChannel;  // "Channel#630"
    const char* pszTickNotify;     // "GF_國際指數_Tick_Notify"
    const char* pszCurNotify;      // "GF_國際指數_CurStatusNotify"
    const char* pszStatusFile;     // "GBF_Cur.dat"
    const char* pszTickDataName;   // "國際指數Tick"
    const char* pszTickInitFail;
    const char* pszSaveFail;
    const char* pszLoginSave;
    const char* pszReloadName;    // the changed-file notice
    const char* pszClearNotice;   // the manual clear's notice
    const char* pszDumpStart;
    const char* pszDumpEnd;
    const char* pszTickLog;       // "[InterFut Kernel]"
    const char* pszEmptyIdLog;
    const char* pszSourceFile;
    // The exchange rates: any market word names a record, no Mapping.TBL
    // order, one changed file a pass, the whole tick queue a pass, no load
    // log, no bad-date log of the back-fill.
    bool bForeignExchange;
};
extern const T_GlobalKernelTexts kInternationalTexts;
extern const T_GlobalKernelTexts kGlobalForeignExchangeTexts;

// Everything but the ticks.
class C_GlobalKernelEntityBase {
public:
    static constexpr int32_t kChangedFileLimit = 5002;
    static constexpr uint32_t kLoginSaveWindowMs = 30000;

    explicit C_GlobalKernelEntityBase(const T_GlobalKernelTexts& rTexts);
    virtual ~C_GlobalKernelEntityBase();
    C_GlobalKernelEntityBase(const C_GlobalKernelEntityBase&) = delete;
    C_GlobalKernelEntityBase& operator=(const C_GlobalKernelEntityBase&) = delete;

    // "唯讀", "讀寫" or another text; false when the tick manager cannot be opened.
    bool bInitial(const char* pszMode);
    void vRoutine();
    // Writes the status file, in cur-status mode 1 only.
    void vSaveCurStatus();
    // "手動清盤": records not alive, ticks cleared, the reload notice.
    void vClearAll();
    void vGetAllKeys(std::vector<T_NameID>& vOut);
    void vShowAll();
    C_DyCurStatusPtr oFindCurStatus(const T_NameID& tNameID);

    // Steps of the routine, public for the tests.
    void vProcessChangedFiles();
    void vProcessClientLogin();
    virtual void vProcessTickNotifyQueue() = 0;

    const T_GlobalKernelTexts& rTexts() const { return m_rTexts; }
    C_DyCommodityTable& rDy() { return m_oDy; }
    C_InternationalChannelPump& rPump() { return m_oPump; }
    std::recursive_mutex& rLock() { return m_lock; }
    int iCurStatusMode() const { return m_iCurStatusMode; }
    int iTickMode() const { return m_iTickMode; }

    // The status file, a program path (tests point it elsewhere).
    std::string m_sStatusFile;

protected:
    virtual bool bCreateTickManager() = 0;
    virtual void vFlushTicks() = 0;
    virtual void vClearTicks() = 0;
    virtual void vDropTickManager() = 0;

    const T_GlobalKernelTexts& m_rTexts;
    std::recursive_mutex m_lock;
    uint32_t m_dwLastSave = 0;
    uint32_t m_dwNextSave = 0;
    C_DyCommodityTable m_oDy;
    C_InternationalChannelPump m_oPump;
    N_System::N_Channel::C_Channel m_oChangedFiles;
    N_System::N_Channel::C_Channel m_oTickNotify;
    N_System::N_Channel::C_Channel m_oClientLogin;
    N_System::N_Channel::C_Channel m_oCurNotify;
    int m_iCurStatusMode = 2;
    int m_iTickMode = 3;
    C_MappingTable m_oMapping;
};

struct T_InternationalTraits {
    using T_Key = T_InternationalalTickKey;
    using T_Tick = T_Internationalal_Tick;
    using T_Manager = C_InternationalTickManager;
    static const T_GlobalKernelTexts& rTexts() { return kInternationalTexts; }
};
struct T_GlobalForeignExchangeTraits {
    using T_Key = T_GlobalForeignExchangealTickKey;
    using T_Tick = T_GlobalForeignExchangeal_Tick;
    using T_Manager = C_GlobalForeignExchangeTickManager;
    static const T_GlobalKernelTexts& rTexts() { return kGlobalForeignExchangeTexts; }
};

template <typename Traits>
class T_GlobalKernelEntity : public C_GlobalKernelEntityBase {
public:
    using T_Key = typename Traits::T_Key;
    using T_Tick = typename Traits::T_Tick;
    using T_Manager = typename Traits::T_Manager;
    // A pass of the world indexes ends once a tick is stored after this many.
    static constexpr int kTickPassLimit = 500;

    T_GlobalKernelEntity() : C_GlobalKernelEntityBase(Traits::rTexts()) {}
    ~T_GlobalKernelEntity() override;

    void vProcessTickNotifyQueue() override;
    // One tick notice; true when a tick was stored.
    bool bHandleTickNotice(const uint8_t* p, int32_t iLength);

    // Null before initialisation.
    T_Manager* pTickManager() const { return m_opTickManager.get(); }

protected:
    bool bCreateTickManager() override;
    void vFlushTicks() override;
    void vClearTicks() override;
    void vDropTickManager() override;

private:
    std::unique_ptr<T_Manager> m_opTickManager;
};

using C_InternationalKernelEntity = T_GlobalKernelEntity<T_InternationalTraits>;
using C_GlobalForeignExchangeKernelEntity = T_GlobalKernelEntity<T_GlobalForeignExchangeTraits>;
extern template class T_GlobalKernelEntity<T_InternationalTraits>;
extern template class T_GlobalKernelEntity<T_GlobalForeignExchangeTraits>;

}  // namespace N_ApKernel::N_Kernel
