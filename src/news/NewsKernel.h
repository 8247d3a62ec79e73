#pragma once
// The real-time news kernel: the news day in memory and in its day file
// NEWS\yy-mm-dd.N, the reassembly of the server's news packets, the gap
// requests that make the day complete, and the cursors the news screens read
// through.
//
// Three threads meet here: the kernel manager (packets), the application
// routine (gap requests, flushes) and the screens (cursors). One mutex of
// the entity guards the store, the tracker and the collectors; the sources
// of a day are held by shared ownership, so a cursor of a screen keeps its
// day's source alive across a day switch and re-resolves its item by serial
// under the same lock.
#include "foundation/Channel.h"
#include "foundation/SQLiteDb.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// Source type in the low 16 bits, serial in the high 16 bits.
using T_NewsKey = uint32_t;
inline constexpr T_NewsKey tNewsKey(uint16_t wSource, uint16_t wSerial) {
    return uint32_t(wSource) | (uint32_t(wSerial) << 16);
}
inline constexpr uint16_t wKeySource(T_NewsKey k) { return uint16_t(k & 0xFFFF); }
inline constexpr uint16_t wKeySerial(T_NewsKey k) { return uint16_t(k >> 16); }

inline constexpr uint16_t kEmergencyNewsSource = 9966;
// General news sources; the others are advisor sources.
inline constexpr bool bIsAdvisorSource(uint16_t w) { return w < 1000 || w > 1999; }

struct T_NewsItem {
    std::string tTime;
    std::string tHeadline;
    std::string tStory;
    std::string tStocks;
    std::string tTypes;
    uint8_t iImportance = 0;
    int32_t iColorFront = 0;
};

// A completed headline text cut into its parts: headline, 0x7C 0x60, then
// "stocks;types;colour".
struct T_HeadlineParts {
    std::string sHeadline;
    std::string sStocks;
    std::string sTypes;
    int32_t iColor = 0;
};
T_HeadlineParts tSplitHeadline(const std::string& sText);

struct T_NewsSource {
    std::map<uint16_t, T_NewsItem> mItems;
    int32_t iHeadlineCount = 0;
    int32_t iStoryCount = 0;
    void vSetHeadline(uint16_t wSerial, const T_HeadlineParts& t);
};
using T_NewsSourcePtr = std::shared_ptr<T_NewsSource>;

// Header time field to the item's date and time: the value less 46800
// seconds, broken down as UTC. False for a value below 46800.
bool bNewsTimeTexts(int32_t iTime, std::string& sDate, std::string& sTime);

// What the kernel needs of the program. Folder is a program path ("NEWS\").
struct T_NewsHost {
    std::string sFolder = "NEWS\\";
    bool bLanClient = false;
    bool bHaveDosClient = false;
    bool bConsultantMedia = false;
    std::function<void(const uint8_t*, int)> fnSendRequest;  // the 9-byte request
    std::function<void(const std::string&)> fnPostEmergency;
    std::function<void()> fnPlayAlarm;  // "AlarmWav.wav", not looping, not waiting
};

class C_NewsDataBase {
public:
    explicit C_NewsDataBase(const T_NewsHost& rHost);
    ~C_NewsDataBase();

    // At start only: keeps the newest five day files and item folders; the
    // newest file names the news date.
    void vCleanFolder();
    void vOpenDb();
    void vLoadDb();
    void vCloseDB();
    bool bSaveItem(T_NewsKey k);
    // False when the header carries an older day than the store's: the day
    // only moves forward, such a header makes no item.
    bool bOnHeader(T_NewsKey k, const std::string& sDate, const std::string& sTime, uint8_t byImportance);
    void vOnHeadline(T_NewsKey k, const std::string& sText);
    void vOnStory(T_NewsKey k, const std::string& sText);

    bool bExecute(const char* pszSql) { return m_db.iExec(pszSql) > 0 || m_db.iLastErrorCode() == 0; }

    std::map<uint16_t, T_NewsSourcePtr> m_mSources;
    std::string m_sDate;
    bool m_bOpen = false;
    T_NewsKey m_tLastHeadline = 0;
    T_NewsKey m_tLastStory = 0;
    int32_t m_iHeadlineCount = 0;
    int32_t m_iStoryCount = 0;

private:
    T_NewsItem* pFindItem(T_NewsKey k);
    void vWriteItemFile(T_NewsKey k, const T_NewsItem& t);

    const T_NewsHost& m_rHost;
    C_SQLiteDb m_db;
};

class C_NewsFragments {
public:
    void vReset(uint16_t n);
    bool bPut(uint16_t i, std::string sText);
    bool bJoin(std::string& sOut) const;

private:
    std::vector<std::pair<uint8_t, std::string>> m_vParts;
    uint32_t m_iAwaited = 0;
};

struct T_NewsSerialMarks {
    std::vector<std::pair<uint8_t, uint8_t>> vMarks;  // received, requested
    bool bComplete = false;
    bool bFindGap(uint16_t& wFirst, uint16_t& wLast);
};

// A closed tick window [start, end], wrapping when the end lies below the start.
struct T_NewsTimer {
    uint32_t dwStart = 0;
    uint32_t dwEnd = 0;
    bool bExpired(uint32_t dwNow) const;
    void vRestart(uint32_t dwNow, uint32_t dwPeriod) { dwStart = dwNow, dwEnd = dwNow + dwPeriod; }
};

class C_NewsGapTracker {
public:
    C_NewsGapTracker(C_NewsDataBase& rStore, const T_NewsHost& rHost);

    void vAttach();
    void vTakeDate(const std::string& sDate);
    void vMarkReceived(T_NewsKey k);
    void vRoutine(uint32_t dwNow);
    bool bRequestGapsNow(uint16_t wSource, uint32_t dwNow);
    bool bRequestOne(uint16_t wSource, uint16_t wSerial);
    void vSaveQuoteFile(T_NewsKey k, const std::string& sStory);
    void vFlush();
    bool bHasMarks(uint16_t wSource) const { return m_mMarks.count(wSource) != 0; }

private:
    void vSend(uint16_t wSource, uint16_t wFirst, uint16_t wLast);
    void vNextSource();

    C_NewsDataBase& m_rStore;
    const T_NewsHost& m_rHost;
    bool m_bEnabled = false;
    T_NewsTimer m_tRequest, m_tRoundRobin, m_tFlush;
    std::map<uint16_t, T_NewsSerialMarks> m_mMarks;
    bool m_bHasCurrent = false;
    uint16_t m_wCurrent = 0;
    std::string m_sDate;
    uint16_t m_wLastSource = 0, m_wLastSerial = 0;
    bool m_bMayRequest = true;
    int32_t m_iIdle = 0;
    bool m_bQueueWrites = true;
    std::vector<T_NewsKey> m_vQueue;
    N_System::N_Channel::C_Channel m_quoteBroadcaster;
    std::vector<std::pair<uint16_t, uint16_t>> m_vQuoteFiles;
};

class C_NewsPacketProcessor {
public:
    // Headers whose story is longer are dropped, and no more collectors
    // than this stay open (the oldest goes first).
    static constexpr uint32_t kMaxStoryLength = 64 * 1024;
    static constexpr size_t kMaxCollectors = 4096;

    C_NewsPacketProcessor(C_NewsDataBase& rStore, C_NewsGapTracker& rTracker, const T_NewsHost& rHost);
    int iProcessPacket(const uint8_t* p, uint16_t wLength);
    void vClearCollectors();
    size_t uOpenCollectors() const { return m_mHeadlines.size() + m_mStories.size(); }

private:
    void vHeader(const uint8_t* p, uint16_t wLength);
    void vFragment(const uint8_t* p, uint16_t wLength);
    C_NewsFragments& rCollector(std::map<T_NewsKey, C_NewsFragments>& m, T_NewsKey k);

    C_NewsDataBase& m_rStore;
    C_NewsGapTracker& m_rTracker;
    const T_NewsHost& m_rHost;
    std::map<T_NewsKey, C_NewsFragments> m_mHeadlines;
    std::map<T_NewsKey, C_NewsFragments> m_mStories;
    std::vector<T_NewsKey> m_vOpenOrder;  // creation order, for the cap
    uint16_t m_wHighestEmergency = 0;
    bool m_bEnabled = true;
};

class C_NewsKernelEntity {
public:
    explicit C_NewsKernelEntity(T_NewsHost tHost);
    ~C_NewsKernelEntity();

    std::shared_ptr<std::mutex> m_pLock = std::make_shared<std::mutex>();
    T_NewsHost m_tHost;
    C_NewsDataBase m_store;
    C_NewsGapTracker m_tracker;
    C_NewsPacketProcessor m_processor;
};

// A copyable read position in one source of a news day.
class C_NewsCursor {
public:
    C_NewsCursor() = default;

    void vSeek(uint16_t wSerial);
    C_NewsCursor tNext();
    C_NewsCursor tPrev();
    bool bIsValid() const;
    std::string sGetTime() const;
    std::string sGetHeadline() const;
    std::string sGetStory() const;
    std::string sGetStocks() const;
    std::string sGetTypes() const;
    int iGetImportance() const;
    int32_t iGetColorFront() const;
    int iGetSerial() const { return m_iState == 1 ? m_wSerial : 0; }
    int iGetSourceHeadlineCount() const;
    int iGetSourceStoryCount() const;
    int iGetState() const { return m_iState; }
    bool bHasSource() const { return m_pSource != nullptr; }

private:
    friend class C_NewsKernel;
    C_NewsCursor(std::shared_ptr<std::mutex> pLock, T_NewsSourcePtr pSource);
    std::string sField(std::string T_NewsItem::* pField) const;
    void vStandOnNewest();

    std::shared_ptr<std::mutex> m_pLock;
    T_NewsSourcePtr m_pSource;
    uint16_t m_wSerial = 0;
    int m_iState = 0;  // 0 not started, 1 on an item, 2 past the newest, 3 before the oldest
};

// The process-wide kernel. Every reader tests bIsReady first; each
// operation answers an empty cursor or text when the kernel is not ready.
class C_NewsKernel {
public:
    static void vStart(T_NewsHost tHost);
    static void vStop();
    static bool bIsReady();

    static C_NewsCursor tOpenSource(uint16_t wSource);
    static C_NewsCursor tGetSource(uint16_t wSource);
    static C_NewsCursor tGetLatest();
    static std::string sGetNewsDate();
    static void vReloadDb();
    static int iGetHeadlineCount();
    static bool bRequestGapsNow(uint16_t wSource);
    static bool bRequestOne(uint16_t wSource, uint16_t wSerial);
    static bool bHasMarks(uint16_t wSource);
    static bool bLanClient();

    // The packet and routine entries of the kernel manager and the routine.
    static void vTakePacket(const uint8_t* p, int iLength);
    static void vRoutine();
};
