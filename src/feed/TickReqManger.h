#pragma once
// The one process-wide queue of tick back-fill requests. Screens and tick
// handles ask for the ticks of a commodity that the kernels do not hold;
// every millisecond the application routine advances the most recently
// requested one by one step: ask for the newest tick, look at what is held,
// ask for what is missing in paced batches.
//
// The ticks themselves are the kernels'; the steps read them through
// I_TickBackFillSource (stocks, contracts, spreads, indexes) and
// I_TickRangeView (a range view of a tick handle).
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#pragma pack(push, 1)
struct T_TickReqKey {
    uint8_t abyKey[11] = {};
    uint8_t abyReserved[32] = {};
    uint8_t byMonth = 0;
    uint8_t byDay = 0;
};
#pragma pack(pop)
static_assert(sizeof(T_TickReqKey) == 45);
// The 11 key bytes, then month, then day.
bool bTickReqKeyLess(const T_TickReqKey& a, const T_TickReqKey& b);

using T_TickRange = std::pair<int32_t, int32_t>;

struct T_TickReqInfo {
    enum : int { TYPE_KEY = 0, TYPE_CONTRACT = 1, TYPE_RAW = 2, TYPE_LENDING = 3 };
    int iType = TYPE_KEY;
    int iKind = 0;
    std::string sID;
    T_TickReqKey tKey;
    std::string sCode, sName;  // at most 15 bytes each
    int32_t iNameId = 18;
    int64_t llPri = 0;
    int iStep = 0;
    int iForced = 0;
    std::vector<T_TickRange> vRanges;
    int iNextRange = 0;
    std::vector<uint8_t> vPacket;
    int iNoHandle = 0;  // runs without the commodity's ticks
};

// A range view of one commodity's ticks (the tick data of a tick handle).
class I_TickRangeView {
public:
    virtual ~I_TickRangeView() = default;
    virtual void vLock() = 0;
    virtual void vUnlock() = 0;
    virtual int iGetCount() = 0;
    virtual bool bHasTickAt(int iTickNo) = 0;
    // Ticks per request; 0 when the view asks for everything at once.
    virtual int iGetBackFillBatch() = 0;
    // The raw request packet for "from,to" (empty: nothing to send).
    virtual std::vector<uint8_t> vBackFillRequest(const std::string& sRange) = 0;
};

struct T_TickRequest {
    std::shared_ptr<I_TickRangeView> pTickData;
    std::string cpKey, Command, TickName, Mode;
    std::vector<T_TickRange> vRanges;
    int Status = 0;
    int64_t Priority = 0;
    int SendCmdNo = 0;
};

// What the steps read of the kernels: the held ticks of a commodity as a
// missing mark per tick number (its size is the count). False when the
// commodity or its tick handle cannot be had.
class I_TickBackFillSource {
public:
    virtual ~I_TickBackFillSource() = default;
    // Today's stock ticks (tick watch on the stock tick manager).
    virtual bool bStockTicks(const T_TickReqKey& tKey, std::vector<bool>& vMissing) = 0;
    virtual bool bHKStockTicks(const T_TickReqKey& tKey, std::vector<bool>& vMissing) = 0;
    virtual bool bLendingTicks(const T_TickReqKey& tKey, std::vector<bool>& vMissing) = 0;
    // The contract resolver's tick selection of the key's day.
    virtual bool bContractTicks(const T_TickReqKey& tKey, std::vector<bool>& vMissing) = 0;
    virtual bool bSpreadTicks(const T_TickReqKey& tKey, std::vector<bool>& vMissing) = 0;
    virtual bool bIndexTicks(const T_TickReqInfo& tEntry, std::vector<bool>& vMissing) = 0;
};

// The request packets the steps send (the builders of the request door).
class I_TickRequestSender {
public:
    virtual ~I_TickRequestSender() = default;
    virtual void vReqTicks(const uint8_t* pbyKey, int32_t iFrom, int32_t iTo) = 0;
    virtual void vReqLendingTicks(const uint8_t* pbyKey, int32_t iFrom, int32_t iTo) = 0;
    virtual void vReqSpreadTicks(const uint8_t* pbyKey, int32_t iFrom, int32_t iTo) = 0;
    virtual void vReqKeyTicks(const uint8_t* pbyKey, int32_t iFrom, int32_t iTo, uint8_t byMonth, uint8_t byDay) = 0;
    virtual void vSendRaw(const uint8_t* p, int iLength) = 0;
};

class C_TickReqManger {
public:
    static constexpr int kMaxFirstList = 500;
    static constexpr int kMaxSecondList = 250;
    static constexpr int kMaxRawPacket = 500;
    static constexpr uint32_t kUnitMs = 55;
    // Runs without the commodity's ticks before an entry is given up.
    static constexpr int kNoHandleTries = 3;
    static constexpr const char* kForcedMode = "強迫回補";
    static constexpr const char* kNormalMode = "正常回補";

    C_TickReqManger();

    // Neighbours (null: the request door, no tick source, the session).
    void vSetSource(I_TickBackFillSource* p) { m_pSource = p; }
    void vSetSender(I_TickRequestSender* p) { m_pSender = p; }
    void vSetConnectionProbe(std::function<bool()> fn) { m_fnConnected = std::move(fn); }
    void vSetLanClientProbe(std::function<bool()> fn) { m_fnLanClient = std::move(fn); }

    // Entry points.
    void vReqTickBackFillOne(const T_TickReqKey& tKey, const std::string& sCode, const std::string& sName,
                             int32_t iNameId, bool bForced);
    // The previous-day flag only travels with a forwarded request.
    void vReqTickBackFill(const T_TickReqKey& tKey, bool bForced, bool bPreviousDay = false);
    void vReqTickBackFillByKey(const uint8_t* pbyKey, bool bForced);
    void vReqLendingTickBackFill(const uint8_t* pbyKey, bool bForced);
    void vReqHKStockTickBackFill(const uint8_t* pbyKey, bool bForced);
    void vReqRawTickBackFill(const uint8_t* p, int iLength);
    void vReqTickDataBackFill(std::shared_ptr<I_TickRangeView> pData, const std::string& sKey,
                              const std::string& sTickName, const std::string& sCommand, const std::string& sMode);

    // A request that a kernel makes while it holds its own lock: the next
    // vProcess with the session up runs it first, before it takes the
    // manager's lock, so that a kernel's lock is never taken before the
    // manager's (the steps take the kernels' locks inside it). fn holds no
    // kernel: it looks the commodity up when it runs.
    void vAskLater(std::function<void()> fn);

    void vProcess();
    void vSelectNext();
    void vDebugDump();
    void vClear();

    bool bIsLanClient() { return bLanClient(); }
    // Runs fn under the manager's lock (recursive: fn may call the entry points).
    void vWithLock(const std::function<void()>& fn) {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        fn();
    }
    // The request builders the steps send through.
    I_TickRequestSender& rRequestSender() { return rSender(); }

    // For tests and the dump.
    std::vector<T_TickReqInfo> vFirstList();
    std::vector<T_TickRequest> vSecondList();
    uint32_t dwDeadline() const { return m_dwDeadline; }

    // Step functions (vProcess routes to them).
    void vStockProcess();
    void vHKStockProcess();
    void vStockSSBProcess();
    void vContractProcess();
    void vSpreadProcess();
    void vIndexProcess();
    void vRawPacketProcess();
    void vTickDataProcess();
    void vSendTickDataRange(T_TickRequest& t, int32_t iFrom, int32_t iTo);

private:
    enum E_StockKind { STOCK, HK_STOCK, LENDING };
    void vStockMachine(E_StockKind e);
    void vContractMachine(bool bSpread);
    void vKeyEntry(int iType, const uint8_t* pbyKey, bool bForced, uint16_t wMarket, bool bHK);
    void vRunAskedLater();
    void vRemoveCurrent();
    void vRemoveCurrentTwo();
    bool bNoHandle(T_TickReqInfo& e);
    void vDeadlineUnits(uint32_t dwUnits);
    void vDeadlineMs(uint32_t dwMs);
    // The request time, milliseconds since local midnight: the later
    // request goes first, and one stamped before midnight keeps its lead.
    int64_t llNextPriority();
    I_TickRequestSender& rSender();
    bool bLanClient() { return m_fnLanClient && m_fnLanClient(); }

    std::recursive_mutex m_lock;
    std::vector<T_TickReqInfo> m_vectReqInfo;
    int m_iCurReqInfo = 0;
    uint32_t m_dwDeadline = 0;
    std::vector<T_TickRequest> m_vectRequest;
    uint8_t m_bySecondChosen = 0;
    int m_iVectCurTwo = 0;
    I_TickBackFillSource* m_pSource = nullptr;
    I_TickRequestSender* m_pSender = nullptr;
    std::function<bool()> m_fnConnected;
    std::function<bool()> m_fnLanClient;
    std::mutex m_askLock;  // taken alone: no other lock is taken under it
    std::vector<std::function<void()>> m_vAskLater;
};

C_TickReqManger& rTickReqManger();
// Due when the tick count is at or above the deadline, or has wrapped past
// zero (a count below 0x10000000 against a deadline at or above 0xF0000000).
bool bDeadlinePassed(uint32_t dwNow, uint32_t dwDeadline);
