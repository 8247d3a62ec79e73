/*
 * Turns the warrant XML file into three maps: facts by warrant code, warrant codes by underlying
 * stock and warrant codes by issuer. A lookup by warrant code compares file times and may start
 * the loader thread; the list lookups only read what is already there. The loader reads and parses
 * into maps of its own without holding the lock, then moves them in under m_mutex together with
 * the file time and the loaded flag. The mutex is recursive because methods that hold it call
 * others that take it again.
 */
#include "screens/derivatives/SubsInfo.h"

#include "foundation/BugOut.h"
#include "foundation/XmlDocument.h"
#include "gui/TextSearch.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace N_TRANS_SUBS {

namespace {

// The NAME values of the KIND elements that bParse accepts; elements of another kind are skipped
// with all their warrants.
const char* const kCallKind = "認購權證";
const char* const kPutKind = "認售權證";

}  // namespace

// Stops the thread while this object is still whole, because vRun works through m_rList.
C_ThreadOfSubInfo::~C_ThreadOfSubInfo() { vStop(); }

bool C_ThreadOfSubInfo::vStart() { return bStart(0); }

void C_ThreadOfSubInfo::vRun() { m_rList.vLoad(); }

C_SubsInfoList::C_SubsInfoList(std::string sFile) : m_sFile(std::move(sFile)) {}

// The loader writes to the maps, times and flags of this object, so it has to end before any
// member is destroyed. bParse looks at the stop flag and gives up early.
C_SubsInfoList::~C_SubsInfoList() { m_oLoader.vStop(); }

void C_SubsInfoList::vSetLoadGate(std::function<void()> fnGate) {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_fnGate = std::move(fnGate);
}

int64_t C_SubsInfoList::llFileTime() const {
    // The full resolution of the file time: a download that replaces the
    // file within the same second still changes it.
    std::error_code ec;
    const std::filesystem::path p(N_Platform::sNativePath(m_sFile));
    const auto t = std::filesystem::last_write_time(p, ec);
    // The file clock's epoch may lie after today (libstdc++: 2174), so a
    // real time can be negative: only kNoFile means that there is no file.
    if (ec) return kNoFile;
    const int64_t llTime = static_cast<int64_t>(t.time_since_epoch().count());
    // Keeps a real time off the two marker values: the smallest result for an existing file is
    // INT64_MIN + 2.
    return llTime < kNotLoaded + 1 ? kNotLoaded + 1 : llTime;
}

bool C_SubsInfoList::bIsSubsXmlChanged() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    const int64_t t = llFileTime();
    // Compared with the loaded file's time, not with that of the last attempt: while nothing is
    // loaded the stored value is kNotLoaded, so any existing file counts as changed.
    return t != kNoFile && t != m_llFileTime.load(std::memory_order_acquire);
}

bool C_SubsInfoList::vClearSubsInfo() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_oLoader.bRunning()) return false;
    m_bLoaded.store(false, std::memory_order_release);
    m_tMaps = T_Maps();
    m_llFileTime.store(kNotLoaded, std::memory_order_release);
    return true;
}

// The caller holds m_mutex and has checked that no load runs; with one running, vClearSubsInfo
// would leave the old maps in place. The old list is dropped before the new one is read, so
// lookups fail in between.
void C_SubsInfoList::vStartLoadLocked() {
    vClearSubsInfo();
    m_bTried = true;
    if (!m_oLoader.vStart()) iBugOut(0, "[讀SUBS.XML檔]無法建立讀檔執行緒");
    // Counted once the loader runs: whoever sees the count sees the load
    // running (or already ended), never a load that is still to begin.
    m_iLoadsStarted.fetch_add(1, std::memory_order_acq_rel);
}

void C_SubsInfoList::vReloadSubsInfo() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_oLoader.bRunning()) return;
    vStartLoadLocked();
}

bool C_SubsInfoList::bApplyReloadRule() {
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_oLoader.bRunning()) return false;
    const int64_t t = llFileTime();
    // m_bTried is needed besides the time: m_llAttemptTime starts as kNoFile, so a missing file
    // would look as if it had been tried. After that first load both sides are kNoFile, and no
    // further load starts until the file appears. The loader itself stores the attempt time, so a
    // running load must be ruled out before this comparison.
    if (!m_bTried || t != m_llAttemptTime.load(std::memory_order_acquire)) {
        vStartLoadLocked();
        return false;
    }
    return bIsLoaded();
}

bool C_SubsInfoList::bGetSubsInfo(const std::string& sCode, T_SubsInfo& tOut) {
    try {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        if (!bApplyReloadRule()) return false;
        auto it = m_tMaps.mCodes.find(sCode);
        if (it == m_tMaps.mCodes.end()) return false;
        // Copied under the lock, because the next load may replace the maps as soon as it is
        // released.
        tOut = it->second;
        return true;
    } catch (const std::exception&) {
        iBugOut(0, "[%s], OH!! 讀取權證XML檔資訊錯誤~~, LINE[%d]", "NOT SPEC", 192);
        return false;
    }
}

// The argument m refers to a map inside m_tMaps, whose content is read only under the lock taken
// here. A null pKey asks for the keys themselves, which come out in the map's sorted order. The
// reload rule is not applied, so these lookups start no load.
bool C_SubsInfoList::bListLookup(const std::map<std::string, std::vector<std::string>>& m, const std::string* pKey,
                                 std::vector<std::string>& vOut) {
    vOut.clear();
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (!bIsLoaded()) return false;
    if (!pKey) {
        for (const auto& [sKey, v] : m) vOut.push_back(sKey);
        return true;
    }
    auto it = m.find(*pKey);
    if (it == m.end()) return false;
    vOut = it->second;
    return true;
}

bool C_SubsInfoList::bGetSubsStockList(std::vector<std::string>& vOut) {
    return bListLookup(m_tMaps.mStocks, nullptr, vOut);
}
bool C_SubsInfoList::bGetSubsOfStock(const std::string& sStock, std::vector<std::string>& vOut) {
    return bListLookup(m_tMaps.mStocks, &sStock, vOut);
}
bool C_SubsInfoList::bGetSubsBrokerList(std::vector<std::string>& vOut) {
    return bListLookup(m_tMaps.mBrokers, nullptr, vOut);
}
bool C_SubsInfoList::bGetSubsOfBroker(const std::string& sBroker, std::vector<std::string>& vOut) {
    return bListLookup(m_tMaps.mBrokers, &sBroker, vOut);
}

// A false result can leave tMaps partly filled, so the caller must throw it away. The search
// starts inside XNAME or, without one, inside the first element found.
bool C_SubsInfoList::bParse(const std::string& sText, T_Maps& tMaps) const {
    C_XmlDocument doc;
    if (!doc.bParseText(sText)) return false;
    doc.vResetPos();
    if (!doc.bFindElement("XNAME")) {
        doc.vResetPos();
        if (!doc.bFindElement()) return false;
    }
    doc.bIntoElement();
    while (doc.bFindElement("KIND")) {
        const std::string sKind = doc.sGetElementAttribute(doc.iElement(), "NAME");
        if (sKind != kCallKind && sKind != kPutKind) continue;
        doc.bIntoElement();
        while (doc.bFindElement("STOCK")) {
            if (m_oLoader.bStopFlag()) return false;  // the program is leaving
            const int e = doc.iElement();
            auto a = [&](const char* pszName) { return doc.sGetElementAttribute(e, pszName); };
            const std::string sID = a("ID");
            std::vector<std::string> vStocks;
            N_GUI::vSplitString(doc.sGetElementData(e), ", ", vStocks);
            for (const std::string& u : vStocks) {
                // A warrant on several stocks is entered under each of them, but its facts are
                // stored once: for the codes A and B, mStocks gets the warrant under both and
                // strStock stays A. The entry is made before the duplicate test, otherwise B would
                // miss the warrant.
                tMaps.mStocks[u].push_back(sID);
                if (tMaps.mCodes.count(sID)) continue;
                T_SubsInfo t;
                t.strID = sID;
                t.strName = a("NAMEV2");
                if (t.strName.empty()) t.strName = a("NAME");
                t.strKind = sKind == kCallKind ? "C" : "P";
                t.strDropDate = a("DROPDATE");
                t.strStrike = a("PSTRIKE");
                t.strVolume = a("VOLUME");
                t.strRatio = a("RATIO");
                t.strRefStrike = a("REFPSTRIKE");
                t.strStyle = a("OTYPE") == "1" ? "美式" : "歐式";
                t.strExerStart = a("EXERSTART");
                t.strExerEnd = a("EXEREND");
                t.strStartDate = a("STARTDATE");
                t.strRefRatio = a("REFRATIO");
                t.strBroker = a("BROKER");
                t.strLastTxn = a("LAST_TXN");
                t.strIssueAmt = a("ISSUE_AMT");
                t.strIssuePrice = a("ISSUE_PRC");
                t.strIssueDate = a("ISSUE_YMD");
                t.strPremiumRate = a("PREMIUM_R");
                t.strLimitPrice = a("LIMIT_PRICE");
                t.strHisVolatility = a("HIS_VOLATILITY");
                t.strTD1Y = a("TD_1Y");
                t.strStrikeCurrCode = a("STRIKE_CURR_CODE");
                t.strStock = u;
                tMaps.mCodes.emplace(sID, std::move(t));
            }
            // Outside the loop over the stocks, so one element adds its warrant to the issuer's
            // list once, however many stocks it names.
            tMaps.mBrokers[a("BROKER")].push_back(sID);
        }
        // Returns to the level of the KIND elements, where the outer search has to go on.
        doc.bOutOfElement();
    }
    return true;
}

void C_SubsInfoList::vLoad() {
    iBugOut(0, "[讀SUBS.XML檔]開始");
    std::function<void()> fnGate;
    {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        fnGate = m_fnGate;
    }
    // Called on a copy and without the lock, so a gate that blocks does not hold up the lookups.
    if (fnGate) fnGate();
    // The time before the text: a file replaced while it is read shows a
    // newer time at the next lookup, which loads it again.
    const int64_t t = llFileTime();
    // Stored before the outcome is known, so a failed attempt counts for the reload rule too.
    m_llAttemptTime.store(t, std::memory_order_release);
    if (t == kNoFile) {
        iBugOut(0, "[讀SUBS.XML檔]沒有檔案[%s]", m_sFile.c_str());
        return;
    }
    std::error_code ec;
    const uintmax_t uSize = std::filesystem::file_size(N_Platform::sNativePath(m_sFile), ec);
    if (ec || uSize > kMaxFileBytes) {
        iBugOut(0, "[讀SUBS.XML檔]檔案過大或無法讀取[%s][%ju]", m_sFile.c_str(), ec ? uintmax_t{0} : uSize);
        return;
    }
    std::string sText;
    bool bRead = false;
    if (FILE* f = N_Platform::pOpenFile(m_sFile, "rb")) {
        char buf[65536];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && sText.size() <= kMaxFileBytes) sText.append(buf, n);
        // The size is tested again because the file may have grown since file_size: reading ends
        // once the text passes 16777216 bytes, at most one buffer over.
        bRead = !std::ferror(f) && sText.size() <= kMaxFileBytes;
        std::fclose(f);
    }
    T_Maps tMaps;
    if (!bRead || !bParse(sText, tMaps)) {
        if (!m_oLoader.bStopFlag()) iBugOut(0, "[讀SUBS.XML檔]讀取失敗[%s]", m_sFile.c_str());
        return;
    }
    {
        // Maps, time and flag change under one lock, so a lookup finds either no list or the
        // complete new one. The flag goes last because bIsLoaded reads it without the lock.
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_tMaps = std::move(tMaps);
        m_llFileTime.store(t, std::memory_order_release);
        m_bLoaded.store(true, std::memory_order_release);
    }
    iBugOut(0, "[讀SUBS.XML檔]結束");
}

C_SubsInfoList& rSubsInfoList() {
    static C_SubsInfoList s_list;
    return s_list;
}

bool bGetSubsInfo(const std::string& sCode, T_SubsInfo& tOut) { return rSubsInfoList().bGetSubsInfo(sCode, tOut); }
bool bGetSubsStockList(std::vector<std::string>& vOut) { return rSubsInfoList().bGetSubsStockList(vOut); }
bool bGetSubsOfStock(const std::string& sStock, std::vector<std::string>& vOut) {
    return rSubsInfoList().bGetSubsOfStock(sStock, vOut);
}
bool bGetSubsBrokerList(std::vector<std::string>& vOut) { return rSubsInfoList().bGetSubsBrokerList(vOut); }
bool bGetSubsOfBroker(const std::string& sBroker, std::vector<std::string>& vOut) {
    return rSubsInfoList().bGetSubsOfBroker(sBroker, vOut);
}
bool bIsSubsXmlChanged() { return rSubsInfoList().bIsSubsXmlChanged(); }
void vReloadSubsInfo() { rSubsInfoList().vReloadSubsInfo(); }

}  // namespace N_TRANS_SUBS
