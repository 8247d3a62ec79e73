#pragma once
// The warrant list: the process-wide table of issued warrants that the
// server delivers as ".\SUBS\SUBS.XML". A background loader reads the file;
// the screens ask for one warrant's facts by code, for the warrants of an
// underlying stock or of an issuer. Nothing ever waits for a load: until
// one has finished every lookup answers false.
//
// The reload rule: a lookup starts a load only when none runs and either no
// load was tried yet or the file's modification time differs from the one
// seen at the last attempt, successful or not. A running load is never
// waited for, discarded or restarted, and a file that cannot be read or
// parsed is not tried again until it changes.
#include "foundation/Thread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace N_TRANS_SUBS {

// One warrant, every value as the file's text.
struct T_SubsInfo {
    std::string strID;             // warrant code (ID)
    std::string strName;           // NAMEV2, else NAME
    std::string strKind;           // "C" call, "P" put
    std::string strDropDate;       // DROPDATE
    std::string strStrike;         // PSTRIKE
    std::string strVolume;         // VOLUME, thousands of units
    std::string strRatio;          // RATIO, shares per warrant
    std::string strRefStrike;      // REFPSTRIKE
    std::string strStyle;          // "美式" when OTYPE is "1", else "歐式"
    std::string strExerStart;      // EXERSTART
    std::string strExerEnd;        // EXEREND, year/month/day
    std::string strStartDate;      // STARTDATE
    std::string strRefRatio;       // REFRATIO
    std::string strBroker;         // BROKER, the issuer
    std::string strLastTxn;        // LAST_TXN
    std::string strIssueAmt;       // ISSUE_AMT
    std::string strIssuePrice;     // ISSUE_PRC
    std::string strIssueDate;      // ISSUE_YMD
    std::string strPremiumRate;    // PREMIUM_R
    std::string strLimitPrice;     // LIMIT_PRICE, cap or floor; 0 or empty: none
    std::string strHisVolatility;  // HIS_VOLATILITY, percent
    std::string strTD1Y;           // TD_1Y, percent
    std::string strStrikeCurrCode; // STRIKE_CURR_CODE
    std::string strStock;          // the first underlying code
};

class C_SubsInfoList;

// The loader: one pass over the file into fresh maps, published under the
// list's lock at the end.
class C_ThreadOfSubInfo : public N_System::N_Thread::C_Thread {
public:
    explicit C_ThreadOfSubInfo(C_SubsInfoList& rList) : m_rList(rList) {}
    ~C_ThreadOfSubInfo() override;
    // Starts one load and returns once it has begun; false when no thread
    // could be made.
    bool vStart();

protected:
    void vRun() override;

private:
    C_SubsInfoList& m_rList;
};

class C_SubsInfoList {
public:
    // Files above this size are refused (traced).
    static constexpr uintmax_t kMaxFileBytes = 16u << 20;

    // sFile: the program path of the list file.
    explicit C_SubsInfoList(std::string sFile = ".\\SUBS\\SUBS.XML");
    ~C_SubsInfoList();
    C_SubsInfoList(const C_SubsInfoList&) = delete;
    C_SubsInfoList& operator=(const C_SubsInfoList&) = delete;

    // The facts of one warrant; applies the reload rule first.
    bool bGetSubsInfo(const std::string& sCode, T_SubsInfo& tOut);
    // The list lookups: the output cleared, filled only while loaded.
    bool bGetSubsStockList(std::vector<std::string>& vOut);
    bool bGetSubsOfStock(const std::string& sStock, std::vector<std::string>& vOut);
    bool bGetSubsBrokerList(std::vector<std::string>& vOut);
    bool bGetSubsOfBroker(const std::string& sBroker, std::vector<std::string>& vOut);
    // True when the file exists and its time differs from the loaded one.
    bool bIsSubsXmlChanged();
    // The reload rule alone (screens run it on entry and before a lookup of
    // their own); true when the list is loaded afterwards.
    bool bApplyReloadRule();
    // Starts a load unless one runs (the construction step's call).
    void vReloadSubsInfo();
    // Empties the list unless a load runs; false when one does.
    bool vClearSubsInfo();

    bool bIsLoaded() const { return m_bLoaded.load(std::memory_order_acquire); }
    bool bIsLoading() const { return m_oLoader.bRunning(); }
    // Loads attempted so far (tests count restarts).
    int iLoadsStarted() const { return m_iLoadsStarted.load(std::memory_order_acquire); }

    // Tests hold a load after its opening trace line until they release it.
    void vSetLoadGate(std::function<void()> fnGate);

private:
    friend class C_ThreadOfSubInfo;
    struct T_Maps {
        std::map<std::string, T_SubsInfo> mCodes;
        std::map<std::string, std::vector<std::string>> mStocks;
        std::map<std::string, std::vector<std::string>> mBrokers;
    };
    // The file's modification time in nanoseconds, -1 when it cannot be read.
    // The file's time; kNoFile when there is no file.
    static constexpr int64_t kNoFile = INT64_MIN;
    static constexpr int64_t kNotLoaded = INT64_MIN + 1;
    int64_t llFileTime() const;
    // The load itself, on the loader thread.
    void vLoad();
    bool bParse(const std::string& sText, T_Maps& tMaps) const;
    void vStartLoadLocked();
    bool bListLookup(const std::map<std::string, std::vector<std::string>>& m, const std::string* pKey,
                     std::vector<std::string>& vOut);

    const std::string m_sFile;
    std::recursive_mutex m_mutex;
    T_Maps m_tMaps;                            // under m_mutex
    std::atomic<bool> m_bLoaded{false};
    std::atomic<int64_t> m_llFileTime{kNotLoaded};   // the loaded file's time
    bool m_bTried = false;                      // under m_mutex
    std::atomic<int64_t> m_llAttemptTime{kNoFile};   // the time seen by the last attempt
    std::atomic<int> m_iLoadsStarted{0};
    std::function<void()> m_fnGate;            // under m_mutex; copied by the loader
    C_ThreadOfSubInfo m_oLoader{*this};
};

// The program's one list.
C_SubsInfoList& rSubsInfoList();

// The list's operations under their own names, on the program's list.
bool bGetSubsInfo(const std::string& sCode, T_SubsInfo& tOut);
bool bGetSubsStockList(std::vector<std::string>& vOut);
bool bGetSubsOfStock(const std::string& sStock, std::vector<std::string>& vOut);
bool bGetSubsBrokerList(std::vector<std::string>& vOut);
bool bGetSubsOfBroker(const std::string& sBroker, std::vector<std::string>& vOut);
bool bIsSubsXmlChanged();
void vReloadSubsInfo();

}  // namespace N_TRANS_SUBS
