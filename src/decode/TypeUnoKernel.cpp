/*
 * Receives the quote packets of one kernel, keeps their rows in a status store, hands their ticks
 * to a tick manager and answers row and sector-kind queries. The kernel class holds the recursive
 * lock and forwards to an entity, which owns the store, the queues, the tick manager and the
 * kinds. A packet goes through bProcess to the packet shell, which works on the store; the store's
 * tick notices come back through a queue that vPumpOneTick empties one by one. bInitial has to
 * succeed first, because queries and saves depend on a store whose indexes are built. Saves run on
 * a deadline checked as packets arrive, on a client login and at destruction.
 */
#include "decode/TypeUnoKernel.h"

#include "decode/PacketShell.h"
#include "decode/SecondsCount.h"
#include "decode/TradingClockFile.h"
#include "decode/XnameCurStatus.h"
#include "kernel/XnameRow.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/StringFIFO.h"
#include "kernel/KernelFactory.h"
#include "kernel/KernelLink.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "tickfile/StockTickFiles.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

namespace N_ApKernel::N_Kernel {

using Hold = std::lock_guard<std::recursive_mutex>;
using NTick::NKernel::T_OldStockInfoKeysWithNameID;

namespace {

// Bytes of the stack buffer one queue block is popped into, for tick notices and raw packets
// alike.
constexpr int32_t kPumpBuffer = 1024;

// Copies a text into a 16-byte field, at most 15 characters.
void vCopy15(char (&sz)[16], const std::string& s) {
    // The fill comes first: it supplies the terminating zero, and bGetKindList passes fields of a
    // record it has not initialised.
    std::memset(sz, 0, sizeof sz);
    std::memcpy(sz, s.data(), s.size() < 15 ? s.size() : 15);
}

// Counts bytes, not characters of a multi-byte text.
std::string sCut(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

// Null stands for the groups that name no single market type. bGetKindList handles 0 and 1 and
// refuses numbers outside 0 to 4 before it uses the result as a map key.
const char* groupType(int iGroup) {
    switch (iGroup) {
    case 2: return "STKTYPE";
    case 3: return "OTCTYPE";
    case 4: return "TSEOTH";
    default: return nullptr;
    }
}

// A folder name of four digits forming a month and day.
bool bIsDayFolderName(const std::string& s) {
    if (s.size() != 4) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    // Month and day are checked apart from each other: "0231" gives 2 and 31 and passes, "1301"
    // gives month 13 and fails.
    const int m = (s[0] - '0') * 10 + (s[1] - '0'), d = (s[2] - '0') * 10 + (s[3] - '0');
    return m >= 1 && m <= 12 && d >= 1 && d <= 31;
}

}  // namespace

// The kernel's byte-block queues, handed to the store as its notify queues.
class C_TypeUnoKernelEntity::C_Queue : public I_NotifyQueue {
public:
    bool bPush(const void* p, int32_t n) override { return m_oFifo.bPush(p, n); }
    int iPop(int iSize, void* p) { return m_oFifo.iPop(iSize, p); }
    bool bEmpty() const { return m_oFifo.bEmpty(); }

private:
    W_StringFIFO m_oFifo;
};

// Compares five bytes from the start of abyKey and nothing after them, so keys that agree there
// share one counter slot whatever else they hold.
bool C_TypeUnoKernelEntity::T_FirstFive::operator()(const T_OldStockInfoKeysWithNameID& a,
                                                     const T_OldStockInfoKeysWithNameID& b) const {
    return std::memcmp(a.abyKey, b.abyKey, 5) < 0;
}

// An unknown status mode turns into the unused mode, and that in turn forces the tick mode to
// none: (5, 1) ends as not-use and TICKMODE_NONE. The second initialiser reads m_iCurStatusMode,
// so that member has to stay declared before m_iTickMode.
C_TypeUnoKernelEntity::C_TypeUnoKernelEntity(int32_t iCurStatusMode, int32_t iTickMode)
    : m_iCurStatusMode(iCurStatusMode == 0 || iCurStatusMode == 1 ? iCurStatusMode : C_TypeUnoKernel::CUR_STATUS_MODE_NOT_USE),
      m_iTickMode(iTickMode >= 0 && iTickMode <= 2 && m_iCurStatusMode != C_TypeUnoKernel::CUR_STATUS_MODE_NOT_USE
                      ? iTickMode
                      : NTick::NKernel::TICKMODE_NONE) {}

// The status file is written while the store still exists, and the queued notices are drained
// while the manager can still take them. Only then are the parts released.
C_TypeUnoKernelEntity::~C_TypeUnoKernelEntity() {
    if (m_iCurStatusMode == 1) vSaveCurStatus();
    if (m_iTickMode == NTick::NKernel::TICKMODE_WRITE) vTidyIndexFolder();
    // The notices still queued are ticks too: the manager takes them, and
    // its file set writes them at its end.
    while (m_opTickNotifyQueue && !m_opTickNotifyQueue->bEmpty()) vPumpOneTick();
    // The store keeps plain pointers to the queues that are released ahead of it, so nothing may
    // make it push a notice from here on.
    m_opTickManager.reset();
    m_opTickNotifyQueue.reset();
    m_opCurStatusQueue.reset();
    m_opRawQueue.reset();
    m_opPacketShell.reset();
    m_opCurStatus.reset();
    m_mCounterSlots.clear();
    m_vCounters.clear();
    m_mKinds.clear();
}

// The result is false in every case, so a failing step of bInitial can log and return in one
// statement.
bool C_TypeUnoKernelEntity::bFail(const char* pszText) {
    iBugOut(0, "%s", pszText);
    return false;
}

// The month and day derived here are stamped on later ticks and name the day folder that
// vTidyIndexFolder keeps. A first date of 0 equals the initial value and returns at once, which
// leaves the month at 0 and the tidying off.
void C_TypeUnoKernelEntity::vSetTradeDate(uint32_t dwSeconds) {
    if (dwSeconds == m_dwTradeDate) return;
    m_dwTradeDate = dwSeconds;
    T_PacketDate d{};
    T_PacketTime t{};
    vSecondsToDateTime(dwSeconds, d, t);
    m_byMonth = d.byMonth;
    m_byDay = d.byDay;
}

// Needs m_sDataFolder to be set. When the file gives no date, the date stays as it was until a 'Z'
// packet brings one.
void C_TypeUnoKernelEntity::vLoadTradeDate() {
    T_TradingClock t{};
    if (bReadTradingClockFile(m_sDataFolder + "CVS_TI.DAT", t)) vSetTradeDate(static_cast<uint32_t>(t.lDate));
}

// Returns false at the first step that fails, with the parts made so far left in place; m_bTimer
// is then not set, so bProcess starts no timed save.
bool C_TypeUnoKernelEntity::bInitial(const char* pszCurStatusFile, const char* pszTickFolder) {
    if (m_iCurStatusMode == C_TypeUnoKernel::CUR_STATUS_MODE_NOT_USE)
        return bFail("TypeUnoKernel initial失敗, m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE");
    m_sCurStatusFile = pszCurStatusFile ? pszCurStatusFile : "";
    // The folder keeps its trailing backslash so that file names can be appended directly:
    // "D:\Q\CUR_XN.DAT" gives "D:\Q\". A bare "CUR_XN.DAT" gives an empty folder, and the data
    // files are then opened relative to the working directory.
    const size_t uCut = m_sCurStatusFile.rfind('\\');
    m_sDataFolder = uCut == std::string::npos ? std::string() : m_sCurStatusFile.substr(0, uCut + 1);
    vLoadTradeDate();

    // InitFirst opens the tables, the load fills the row list, and InitTable then indexes what was
    // loaded. The load is refused before InitFirst, and lookups find nothing before InitTable.
    m_opCurStatus = std::make_unique<L_XnameCurStatus>();
    if (!m_opCurStatus->InitFirst()) return bFail("TypeUnoKernel initial失敗, m_opCurStatus->InitFirst() == false");
    // A missing or damaged file starts an empty store; the server's rows follow.
    if (!m_opCurStatus->bLoadFile(m_sCurStatusFile)) iBugOut(0, "TypeUnoKernel %s not loaded", m_sCurStatusFile.c_str());
    if (!m_opCurStatus->InitTable()) return bFail("TypeUnoKernel initial失敗, m_opCurStatus->InitTable() == false");

    m_opPacketShell = std::make_unique<L_PacketShell_Stock>();
    if (!m_opPacketShell->Init()) return bFail("TypeUnoKernel initial失敗, m_opPacketShell->Init() == false");

    if (!bReadKindIndex()) iBugOut(0, "TypeUnoKernel %sSKINDIDX.XML not read: no sector kinds yet", m_sDataFolder.c_str());

    m_opRawQueue = std::make_unique<C_Queue>();
    m_opCurStatusQueue = std::make_unique<C_Queue>();
    // Without a tick mode neither the tick queue nor the manager exists, and the store is given a
    // null tick queue below.
    if (m_iTickMode != NTick::NKernel::TICKMODE_NONE) {
        m_opTickNotifyQueue = std::make_unique<C_Queue>();
        m_opTickManager = std::make_unique<NTick::NKernel::C_GenericKernelTickManager>();
        const std::string sTick = pszTickFolder ? pszTickFolder : "";
        iBugOut(0, "TU bInitial m_opTickManager[%s]", sTick.c_str());
        if (!m_opTickManager->bInitial(sTick, m_iTickMode))
            return bFail("TypeUnoKernel initial失敗, m_opTickManager->bInitial(cpTickPathName, m_iTickMode) == false");
        m_opTickManager->rStore().m_iCacheLimit = 600;
        m_sTickFolder = sTick;
    }
    // The two nulls are the breadth and short-sale queues, which this kernel does not have. The
    // entity remains the owner of the others.
    m_opCurStatus->vSetQueues(m_opTickNotifyQueue.get(), nullptr, nullptr, m_opCurStatusQueue.get(), m_opRawQueue.get());

    // The first timed save falls due 356.4 seconds from now: a start at 1000 gives a deadline of
    // 357400.
    m_dwSaveStart = N_Platform::dwGetTickCount();
    m_dwSaveDeadline = m_dwSaveStart + C_TypeUnoKernel::kSaveIntervalMs;
    m_bTimer = true;
    iBugOut(0, "TypeUnoKernel initial OK");
    return true;
}

// The file is read into a local map that replaces the old one only on success, so a failed reload
// leaves the previous kinds in use.
bool C_TypeUnoKernelEntity::bReadKindIndex() {
    const std::string sFile = m_sDataFolder + "SKINDIDX.XML";
    T_KindMap m;
    if (!bReadKindXml(sFile, m)) return false;
    m_mKinds = std::move(m);
    return true;
}

// True means that the packet shell handled a row packet. A date packet returns false even though
// its date is taken.
bool C_TypeUnoKernelEntity::bProcess(const uint8_t* p, int n) {
    if (!p || n <= 0) return false;
    switch (p[0]) {
    case '~':
    case 0x7F: return false;
    case 'Z':
        // The seconds count sits in the last four of the eight bytes and is copied out, as p + 4
        // need not be aligned for a direct 32-bit read.
        if (n == 8) {
            uint32_t dw;
            std::memcpy(&dw, p + 4, 4);
            vSetTradeDate(dw);
        }
        return false;
    case '_':
    case 'a':
    case 'm': break;
    case 'P':
        // A 'P' packet carries its inner type in the fourth byte, hence the length test before
        // p[3]. It goes on to the packet shell whole, with its leading bytes.
        if (n > 3 && (p[3] == '_' || p[3] == 'a' || p[3] == 'm')) break;
        return false;
    default: return false;
    }
    if (m_iCurStatusMode == C_TypeUnoKernel::CUR_STATUS_MODE_NOT_USE) return false;
    bool bDone = false;
    // The shell takes a 16-bit length; without the bound, 65536 bytes would be passed as 0.
    if (m_opPacketShell && m_opCurStatus && n <= 0xFFFF)
        bDone = m_opPacketShell->bProcess(m_opCurStatus.get(), p, static_cast<uint16_t>(n));
    // Nothing reads the change notices of this kernel: they are dropped.
    if (m_opCurStatusQueue && m_opRawQueue) {
        uint8_t ab[kPumpBuffer];
        // One block leaves each queue per round; the 4 bytes are the row key that the store's
        // vNotify pushes. Without this drain both queues would grow with the packets.
        while (!m_opCurStatusQueue->bEmpty() && !m_opRawQueue->bEmpty()) {
            m_opRawQueue->iPop(sizeof ab, ab);
            m_opCurStatusQueue->iPop(4, ab);
        }
    }
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // The deadline is tested by difference because a 32-bit millisecond count wraps after about
    // 49.7 days. The test runs only after a handled packet, so a quiet feed brings no timed save.
    // In mode 0 the deadline moves on without a file being written.
    if (bDone && m_bTimer && N_Platform::iTickDiff(dwNow, m_dwSaveDeadline) >= 0) {
        if (m_iCurStatusMode == 1) vSaveCurStatus();
        m_dwSaveStart = dwNow;
        m_dwSaveDeadline = dwNow + C_TypeUnoKernel::kSaveIntervalMs;
    }
    // At most one notice is taken per packet, even when the shell did not handle this one. A
    // packet that queued several leaves the others to later packets or to the destructor.
    if (m_iTickMode != NTick::NKernel::TICKMODE_NONE) vPumpOneTick();
    return bDone;
}

// Pops one notice, decodes it, advances the counter of its key if one is registered, and passes
// the tick to the manager. A notice that fails to decode is used up without a tick.
void C_TypeUnoKernelEntity::vPumpOneTick() {
    if (!m_opTickNotifyQueue || m_opTickNotifyQueue->bEmpty()) return;
    uint8_t ab[kPumpBuffer];
    const int n = m_opTickNotifyQueue->iPop(sizeof ab, ab);
    // The decoder drops a notice of price 0. The number is the notice's
    // 32-bit count: its 16-bit copy stops at 65500 and would make every
    // later tick overwrite that one.
    N_ApKernel::N_Kernel::T_NoticeTick t{};
    if (!bDecodeTradeNotice(ab, static_cast<size_t>(n > 0 ? n : 0), true, t)) return;
    T_OldStockInfoKeysWithNameID k{};
    // The key started zeroed, so the bytes these two copies leave out stay 0. Month and day come
    // from the current trade date, not from the notice.
    std::memcpy(k.abyKey, t.abyKey, 4);
    std::memcpy(k.szID, t.szID, 15);
    k.byMonth = m_byMonth;
    k.byDay = m_byDay;
    if (!m_mCounterSlots.empty()) {
        auto it = m_mCounterSlots.find(k);
        if (it != m_mCounterSlots.end()) {
            uint32_t& r = m_vCounters[static_cast<size_t>(it->second)];
            // Counts 1 to 10000 and then starts again at 1, so 0 keeps the meaning of no tick
            // since registration: 9999 becomes 10000, and 10000 becomes 1.
            r = r < C_TypeUnoKernel::kCounterWrap ? r + 1 : 1;
        }
    }
    if (!m_opTickManager) return;
    if (t.bLive)
        m_opTickManager->vAddTickA(k, t.dwNumber, t.tTick);
    else
        m_opTickManager->vAddTickB(k, t.dwNumber, t.tTick);
}

// Does nothing while the manager is not open, so vRoutine can call it in each round.
void C_TypeUnoKernelEntity::vFlushTicks() {
    if (m_iTickMode != NTick::NKernel::TICKMODE_NONE && m_opTickManager && m_opTickManager->bIsOpen())
        m_opTickManager->vFlush();
}

// Only mode 1 writes a file, and only when the store's indexes are built; an uninitialised kernel
// therefore leaves an existing file alone.
void C_TypeUnoKernelEntity::vSaveCurStatus() {
    if (m_iCurStatusMode != 1 || !m_opCurStatus || !m_opCurStatus->bReady() || m_sCurStatusFile.empty()) return;
    // Written beside and renamed over, so a failed write keeps the old file.
    const std::string sTemp = m_sCurStatusFile + ".tmp";
    std::error_code ec;
    if (!m_opCurStatus->bSaveFile(sTemp)) {
        // Removes the partial temporary file; the status file itself has not been touched yet.
        std::filesystem::remove(N_Platform::sNativePath(sTemp), ec);
        iBugOut(0, "TypeUnoKernel %s not saved", m_sCurStatusFile.c_str());
        return;
    }
    // If the rename fails, the old status file stays in place and the temporary one is left beside
    // it for the next save to write over.
    std::filesystem::rename(N_Platform::sNativePath(sTemp), N_Platform::sNativePath(m_sCurStatusFile), ec);
    if (ec) iBugOut(0, "TypeUnoKernel %s not replaced: %s", m_sCurStatusFile.c_str(), ec.message().c_str());
}

// Both named reasons reset the rows and clear the ticks; "清盤" also flushes the cleared tick state
// at once. A null or other reason resets nothing and goes straight to the broadcast.
void C_TypeUnoKernelEntity::vClear(const char* pszReason) {
    if (m_iCurStatusMode == C_TypeUnoKernel::CUR_STATUS_MODE_NOT_USE) return;
    const std::string s = pszReason ? pszReason : "";
    if (s == "手動清盤" || s == "清盤") {
        if (m_opCurStatus) {
            iBugOut(0, "TUKernel bClearCurStatus()");
            // The rows stay with their identity; the day's values and the
            // side records of the day's packets go.
            if (m_opCurStatus->bReady())
                m_opCurStatus->vForEachRow([this](uint8_t* pRow) {
                    // Dropping a side record changes the side table, not the row index that
                    // vForEachRow is walking.
                    m_opCurStatus->vDropSideRecord(pRow);
                    vResetRowDayFields(pRow, false);
                });
        }
        if (m_iTickMode != NTick::NKernel::TICKMODE_NONE && m_opTickManager) {
            m_opTickManager->vClear();
            if (s == "清盤") m_opTickManager->vFlush();
        }
    }
    N_System::N_Channel::C_Channel oReload;
    oReload.iOpenBroadcaster("需要重新Reload的Kernel");
    static const char kszName[] = "大盤類股";
    // The size includes the terminating zero, so the receiver gets a complete C string.
    oReload.iSend(kszName, sizeof kszName);
    iBugOut(0, "[大盤類股]廣播異動畫面");
}

// Works in three steps: name the folders to keep, collect the other day folders while counting,
// then delete. Folders whose names are not four-digit days are counted but stay.
void C_TypeUnoKernelEntity::vTidyIndexFolder() {
    // Nothing is known to be old while the trade date is not.
    if (m_dwTradeDate == 0 || m_byMonth == 0 || m_sTickFolder.empty()) return;
    namespace fs = std::filesystem;
    std::string sFolder = m_sTickFolder;
    if (sFolder.back() != '\\') sFolder += '\\';
    const fs::path tIndex = N_Platform::sNativePath(sFolder + "Index");
    std::error_code ec;
    // symlink_status looks at the entry itself, so an "Index" that is a link is left alone as
    // well.
    if (!fs::is_directory(fs::symlink_status(tIndex, ec))) return;
    char szKeep[8];
    // Month 3 and day 7 give "0307", the same form as the folder names. Two byte values print as
    // six digits at most, which fits the eight bytes.
    std::snprintf(szKeep, sizeof szKeep, "%02d%02d", m_byMonth, m_byDay);
    const N_Platform::T_LocalTime tNow = N_Platform::tGetLocalTime();
    char szToday[8];
    std::snprintf(szToday, sizeof szToday, "%02d%02d", tNow.iMonth, tNow.iDay);
    // Paths are collected first and deleted after the loop, because removing entries during a
    // directory walk can upset the iterator.
    std::vector<fs::path> vDays;
    int iFolders = 0;
    for (fs::directory_iterator it(tIndex, ec), end; !ec && it != end; it.increment(ec)) {
        // Only real folders count and go: a link is never followed.
        if (!fs::is_directory(it->symlink_status(ec))) continue;
        ++iFolders;
        const std::string sName = it->path().filename().string();
        // The clock's own day is kept beside the trade date, as the two can differ.
        if (bIsDayFolderName(sName) && sName != szKeep && sName != szToday) vDays.push_back(it->path());
    }
    // The count includes the folders that are kept: with seven day folders, among them the trade
    // date and today, five are removed; with six, none.
    if (iFolders < 7) return;
    for (const fs::path& p : vDays) {
        // An error is logged and the next folder is still tried.
        fs::remove_all(p, ec);
        if (ec) iBugOut(0, "TypeUnoKernel %s not removed: %s", p.string().c_str(), ec.message().c_str());
    }
}

// Appends to the caller's list and returns true only if this call added something, so earlier
// entries do not count as a result. Groups 0 and 1 run through all market types and differ only in
// which code they report.
bool C_TypeUnoKernelEntity::bGetKindList(std::vector<T_KindListRecord>& v, int iGroup) const {
    if (m_iCurStatusMode == C_TypeUnoKernel::CUR_STATUS_MODE_NOT_USE || iGroup < 0 || iGroup > 4) return false;
    const size_t uBefore = v.size();
    auto add = [&](const T_KindAttributes& k, int iCode) {
        T_KindListRecord r;
        vCopy15(r.szCode, k[static_cast<size_t>(iCode)]);
        vCopy15(r.szName, k[KA_SNAME]);
        v.push_back(r);
    };
    if (iGroup <= 1) {
        for (const auto& [sType, vKinds] : m_mKinds)
            for (const T_KindAttributes& k : vKinds) add(k, iGroup == 0 ? KA_O : KA_P);
    } else {
        auto it = m_mKinds.find(groupType(iGroup));
        if (it != m_mKinds.end())
            for (const T_KindAttributes& k : it->second) add(k, KA_O);
    }
    return v.size() > uBefore;
}

// Returns the first match in map order, and an empty text when no kind has the code.
std::string C_TypeUnoKernelEntity::sGetPriceCode(const std::string& sSectorCode) const {
    for (const auto& [sType, vKinds] : m_mKinds)
        for (const T_KindAttributes& k : vKinds)
            if (k[KA_O] == sSectorCode) return k[KA_P];
    return {};
}

// Finds the kind by either of its codes, then takes the attribute's text as the code of the row to
// return. The first matching kind decides, even if its row does not exist.
const uint8_t* C_TypeUnoKernelEntity::pGetSeriesRow(const T_SeriesRequest& t) {
    // The bound also protects the index into the attribute array further down.
    if (t.iAttribute < 2 || t.iAttribute >= KA_COUNT) return nullptr;
    // The 16 bytes may be filled to the end without a terminating zero, so the length is measured
    // within the field.
    const std::string sCode(t.szCode, strnlen(t.szCode, sizeof t.szCode));
    for (const auto& [sType, vKinds] : m_mKinds)
        for (const T_KindAttributes& k : vKinds)
            if (k[KA_O] == sCode || k[KA_P] == sCode)
                return pGetRowByCode(sCut(k[static_cast<size_t>(t.iAttribute)], 15).c_str());
    return nullptr;
}

// Returns a pointer into the store, not a copy; later packets change the row behind it.
const uint8_t* C_TypeUnoKernelEntity::pGetRowByCode(const char* pszCode) {
    if (!pszCode || !pszCode[0] || !m_opCurStatus || !m_opCurStatus->bReady()) return nullptr;
    // The row's code text holds nine characters.
    return m_opCurStatus->pFindRowByText(sCut(pszCode, 9).c_str(), 1);
}

const uint8_t* C_TypeUnoKernelEntity::pGetRowByKey(const T_StockInfoKeys& tKey) {
    if (m_iCurStatusMode == C_TypeUnoKernel::CUR_STATUS_MODE_NOT_USE || !m_opCurStatus || !m_opCurStatus->bReady()) return nullptr;
    // With false a missing row is not created, so a query leaves the store as it was.
    return m_opCurStatus->pFindRow(N_XnameRow::uKey(tKey.wKind(), tKey.wCode()), false);
}

// The slot number is the counter's position in m_vCounters: the first key gets 0, the second 1.
// Counters are only appended while the entity lives, so a slot stays valid, and registering a key
// again returns its old slot.
int C_TypeUnoKernelEntity::iRegisterTickCounter(const T_OldStockInfoKeysWithNameID& tKey) {
    if (m_iTickMode == NTick::NKernel::TICKMODE_NONE) return 0;
    auto it = m_mCounterSlots.find(tKey);
    if (it != m_mCounterSlots.end()) return it->second;
    const int iSlot = static_cast<int>(m_vCounters.size());
    m_mCounterSlots.emplace(tKey, iSlot);
    m_vCounters.push_back(0);
    return iSlot;
}

// Gives 0 for an unknown slot as well as for a counter that has seen no tick. The sign is tested
// before the cast, which would turn -1 into a huge index.
uint32_t C_TypeUnoKernelEntity::iGetTickCounter(int iSlot) const {
    if (m_iTickMode == NTick::NKernel::TICKMODE_NONE || iSlot < 0 || static_cast<size_t>(iSlot) >= m_vCounters.size())
        return 0;
    return m_vCounters[static_cast<size_t>(iSlot)];
}

// The kernel.

C_TypeUnoKernel::C_TypeUnoKernel(int32_t iCurStatusMode, int32_t iTickMode) : C_Kernel("大盤類股", 0, "1,TW") {
    Hold h(m_lock);
    m_pEntity = std::make_unique<C_TypeUnoKernelEntity>(iCurStatusMode, iTickMode);
    // Opened last, with the entity already in place, because vProcessPacket drops its data without
    // one.
    bOpenOwnChannel("TUKernelPacket");
}

// The final save and the draining of the ticks run inside the entity's destructor, here under the
// lock, which is released before the mutex member itself is destroyed.
C_TypeUnoKernel::~C_TypeUnoKernel() {
    Hold h(m_lock);
    m_pEntity.reset();
}

bool C_TypeUnoKernel::bInitial(const char* pszCurStatusFile, const char* pszTickFolder) {
    Hold h(m_lock);
    if (!m_pEntity || !m_pEntity->bInitial(pszCurStatusFile, pszTickFolder)) return false;
    // Listens only after a successful start, so no login can ask for a save of a store that is not
    // set up.
    m_oClientLogin.iOpenListener("Client登入");
    return true;
}

void C_TypeUnoKernel::vProcessPacket(const uint8_t* pData, int iLength) {
    Hold h(m_lock);
    if (m_pEntity) m_pEntity->bProcess(pData, iLength);
}

// Pumps the packets, answers logins with a save, then flushes the ticks. A std::exception from any
// step is logged and ends this round only, so the remaining steps wait for the next call.
void C_TypeUnoKernel::vRoutine() {
    try {
        vPump();
        bool bLogin = false;
        const unsigned char* p = nullptr;
        int n = 0;
        // Empties the whole channel before acting, so several waiting logins cause a single save.
        while (m_oClientLogin.bFront(p, n)) {
            static const char kszLogin[] = "Client登入";
            // Compares the text without its terminating zero, so a message may have one or carry
            // more after it. The length test comes first and keeps memcmp inside the message.
            bLogin |= n >= int(sizeof kszLogin) - 1 && std::memcmp(p, kszLogin, sizeof kszLogin - 1) == 0;
            m_oClientLogin.vPopFront();
        }
        if (bLogin) vSaveOnClientLogin();
        Hold h(m_lock);
        if (m_pEntity) m_pEntity->vFlushTicks();
    } catch (const std::exception&) {
        iBugOut(0, "[Kernel Exception][%s][%s][%d]", rName().c_str(), "..\\..\\..\\APKernel\\TUKernel", 1449);
    }
}

void C_TypeUnoKernel::vClear(const char* pszReason) {
    Hold h(m_lock);
    if (m_pEntity) m_pEntity->vClear(pszReason);
}

bool C_TypeUnoKernel::bReloadKindIndex() {
    Hold h(m_lock);
    return m_pEntity && m_pEntity->bReadKindIndex();
}

bool C_TypeUnoKernel::bGetKindList(std::vector<T_KindListRecord>& v, int iGroup) {
    Hold h(m_lock);
    return m_pEntity && m_pEntity->bGetKindList(v, iGroup);
}

std::string C_TypeUnoKernel::sGetPriceCode(const std::string& sSectorCode) {
    Hold h(m_lock);
    return m_pEntity ? m_pEntity->sGetPriceCode(sSectorCode) : std::string();
}

// The lock ends with the call while the returned pointer lives on. A reader that needs the row to
// hold still takes rLock() around both the call and the reading, which the recursive mutex
// permits. The same goes for the two row getters below.
const uint8_t* C_TypeUnoKernel::pGetSeriesRow(const T_SeriesRequest& tRequest) {
    Hold h(m_lock);
    return m_pEntity ? m_pEntity->pGetSeriesRow(tRequest) : nullptr;
}

const uint8_t* C_TypeUnoKernel::pGetRowByCode(const char* pszCode) {
    Hold h(m_lock);
    return m_pEntity ? m_pEntity->pGetRowByCode(pszCode) : nullptr;
}

const uint8_t* C_TypeUnoKernel::pGetRowByKey(const T_StockInfoKeys& tKey) {
    Hold h(m_lock);
    return m_pEntity ? m_pEntity->pGetRowByKey(tKey) : nullptr;
}

int C_TypeUnoKernel::iRegisterTickCounter(const T_OldStockInfoKeysWithNameID& tKey) {
    Hold h(m_lock);
    return m_pEntity ? m_pEntity->iRegisterTickCounter(tKey) : 0;
}

uint32_t C_TypeUnoKernel::iGetTickCounter(int iSlot) {
    Hold h(m_lock);
    return m_pEntity ? m_pEntity->iGetTickCounter(iSlot) : 0;
}

// The entity keeps ownership, so the pointer must not be used after the kernel is gone.
NTick::NKernel::C_GenericKernelTickManager* C_TypeUnoKernel::pGetTickManager() {
    Hold h(m_lock);
    return m_pEntity && m_pEntity->iTickMode() != NTick::NKernel::TICKMODE_NONE ? m_pEntity->pTickManager() : nullptr;
}

void C_TypeUnoKernel::vSaveOnClientLogin() {
    Hold h(m_lock);
    if (m_pEntity && m_pEntity->iCurStatusMode() == 1) m_pEntity->vSaveCurStatus();
}

C_TypeUnoKernel* pTypeUnoKernelOf(N_ApKernel::C_Kernel* p) { return dynamic_cast<C_TypeUnoKernel*>(p); }

// Creating and starting are separate steps: fnCreate only constructs the kernel from the link's
// two modes, and fnStart opens its files and reports failure through its result.
void vRegisterTypeUnoKernel() {
    C_KernelRegistry::T_Maker t;
    t.fnCreate = [](const std::string&, C_KernelLink& rLink) -> std::unique_ptr<C_Kernel> {
        return std::make_unique<C_TypeUnoKernel>(rLink.iMode(C_KernelLink::SECTOR_KIND), rLink.iSecondArgument());
    };
    t.fnStart = [](C_Kernel& r, const std::string&) {
        auto* p = pTypeUnoKernelOf(&r);
        // Neither path names an absolute folder, so the status file, the clock file and the kind
        // file are all looked up from the working directory.
        return p && p->bInitial("CUR_XN.DAT", ".\\TICK");
    };
    t.fnClear = [](C_Kernel& r, const char* pszReason) {
        if (auto* p = pTypeUnoKernelOf(&r)) p->vClear(pszReason);
    };
    rKernelRegistry().vRegister(KR_SECTOR_KIND, t);
}

}  // namespace N_ApKernel::N_Kernel
