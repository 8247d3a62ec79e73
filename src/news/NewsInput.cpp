/*
 * Turns news packets into stored items and asks again for serials that did not arrive. A header
 * packet opens collectors for an item's headline and story, fragment packets fill them, and a
 * completed text goes to the store. The gap tracker then flags the serial as received, queues its
 * key for the database and looks for holes among the flags. Requests, the change of source and the
 * timed flush run from vRoutine, so it has to be called regularly. Nothing here takes a lock:
 * callers must serialize access to the store, tracker and processor.
 */
#include "news/NewsKernel.h"

#include "foundation/BugOut.h"
#include "foundation/LittleEndian.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr uint32_t kNewsRequestPeriod = 1000;
constexpr uint32_t kNewsRoundRobinPeriod = 5000;
constexpr uint32_t kNewsFlushPeriod = 5000;
constexpr int kNewsIdleRounds = 5;
constexpr int kNewsGapSpan = 20;
constexpr char kFeaturedQuoteMarker[] = "KCwzGbrrv++z+Lv5EQAA\r\n";
// Without the terminating null, so this is also the offset of the first byte behind the marker.
constexpr size_t kFeaturedQuoteMarkerLength = sizeof kFeaturedQuoteMarker - 1;

// A fragment carries up to 37 bytes of text, rounded up here: 0 bytes need no fragment, 37 need
// one and 38 need two.
uint16_t wFragmentCount(uint32_t uLength) { return uint16_t((uLength + 36) / 37); }

}  // namespace

// Waiting starts at the last part, so fragments arriving in order cost a single scan, made when
// the last one comes in.
void C_NewsFragments::vReset(uint16_t n) {
    m_vParts.assign(n, {});
    m_iAwaited = n ? n - 1u : 0u;
}

// True once the set is complete. The scan runs only when the awaited part arrives, as the set
// cannot be complete without it. With three parts arriving as 2, 0, 1: part 2 triggers a scan that
// finds 0 missing, part 0 one that finds 1 missing, and part 1 completes the set. A repeated part
// overwrites its text; an index out of range is ignored.
bool C_NewsFragments::bPut(uint16_t i, std::string sText) {
    if (i >= m_vParts.size()) return false;
    m_vParts[i].first = 1;
    m_vParts[i].second = std::move(sText);
    if (i != m_iAwaited) return false;
    for (size_t j = 0; j < m_vParts.size(); ++j) {
        if (!m_vParts[j].first) {
            m_iAwaited = uint32_t(j);
            return false;
        }
    }
    return true;
}

bool C_NewsFragments::bJoin(std::string& sOut) const {
    sOut.clear();
    for (const auto& part : m_vParts) {
        if (!part.first) return false;
        sOut += part.second;
    }
    return true;
}

// Looks for the newest missing serial not yet asked for and extends it downwards over missing
// neighbours, to at most kNewsGapSpan serials. In a mark, first means received and second means
// asked. With ten slots and only 5 and 9 received, the first call gives 6 to 8. Slot 0 is never
// part of a range.
bool T_NewsSerialMarks::bFindGap(uint16_t& wFirst, uint16_t& wLast) {
    if (bComplete || vMarks.empty()) return false;
    for (size_t i = vMarks.size() - 1; i >= 1; --i) {
        if (vMarks[i].first || vMarks[i].second) continue;
        vMarks[i].second = 1;
        wLast = uint16_t(i);
        size_t j = i;
        int iTaken = 1;
        while (j - 1 > 0 && !vMarks[j - 1].first && iTaken < kNewsGapSpan) --j, ++iTaken;
        wFirst = uint16_t(j);
        return true;
    }
    // The pass found nothing left to ask, so the asked flags are dropped and the next pass may
    // request serials that are still missing.
    for (auto& m : vMarks) m.second = 0;
    bComplete = std::all_of(vMarks.begin(), vMarks.end(), [](const auto& m) { return m.first != 0; });
    return false;
}

// The tick count wraps at 32 bits, so dwEnd can be smaller than dwStart. With dwStart 0xFFFFFF00
// and dwEnd 0x2E8, a tick of 0x100 is still inside the period and 0x300 is past it. Without a
// wrap, a tick before dwStart also counts as expired.
bool T_NewsTimer::bExpired(uint32_t dwNow) const {
    if (dwStart <= dwEnd) return dwNow < dwStart || dwNow > dwEnd;
    return dwNow > dwEnd && dwNow < dwStart;
}

C_NewsGapTracker::C_NewsGapTracker(C_NewsDataBase& rStore, const T_NewsHost& rHost)
    : m_rStore(rStore), m_rHost(rHost), m_bQueueWrites(!rHost.bLanClient) {
    m_quoteBroadcaster.iOpenBroadcaster("更新精選報價");
}

// Flags what the store has loaded as received. Queueing is off meanwhile, or items just read from
// the database would be queued for writing back. m_bEnabled must be set first, because
// vMarkReceived does nothing without it. Going from the highest serial down sizes a source's marks
// once.
void C_NewsGapTracker::vAttach() {
    m_bEnabled = true;
    m_bQueueWrites = false;
    for (const auto& [wSource, pSource] : m_rStore.m_mSources)
        for (auto it = pSource->mItems.rbegin(); it != pSource->mItems.rend(); ++it)
            vMarkReceived(tNewsKey(wSource, it->first));
    m_sDate = m_rStore.m_sDate;
    m_bHasCurrent = !m_mMarks.empty();
    if (m_bHasCurrent) m_wCurrent = m_mMarks.begin()->first;
    m_bQueueWrites = !m_rHost.bLanClient;
    m_vQueue.clear();
}

// Marks and quote serials are valid for one date. If they were kept, low serials of a new day
// would pass for received, and quotes would be refused as older than the last one.
void C_NewsGapTracker::vTakeDate(const std::string& sDate) {
    if (sDate == m_sDate) return;
    m_mMarks.clear();
    m_bHasCurrent = false;
    m_vQuoteFiles.clear();
    m_sDate = sDate;
}

void C_NewsGapTracker::vMarkReceived(T_NewsKey k) {
    if (!m_bEnabled) return;
    const uint16_t wSource = wKeySource(k), wSerial = wKeySerial(k);
    T_NewsSerialMarks& marks = m_mMarks[wSource];
    if (wSerial >= marks.vMarks.size()) {
        // Slots opened below the new serial count as missing: a first serial of 5 leaves 0 to 4
        // unreceived for bFindGap to discover.
        marks.vMarks.resize(size_t(wSerial) + 1, {0, 0});
        marks.bComplete = false;
    }
    marks.vMarks[wSerial].first = 1;
    m_bHasCurrent = true;
    m_wCurrent = wSource;
    // The source that just delivered becomes current and gets a full round robin period, so its
    // gaps are asked for before those of the next source.
    m_tRoundRobin.vRestart(N_Platform::dwGetTickCount(), kNewsRoundRobinPeriod);
    // Gap requests are paced by their answers: the arrival of the last serial asked for allows the
    // next request.
    if (!m_bMayRequest && wSource == m_wLastSource && wSerial == m_wLastSerial) m_bMayRequest = true;
    if (m_bQueueWrites) m_vQueue.push_back(k);
}

// Serials are inclusive at both ends and go out in little-endian order.
void C_NewsGapTracker::vSend(uint16_t wSource, uint16_t wFirst, uint16_t wLast) {
    uint8_t a[9] = {0x3E, 0x7F, 7};
    N_LittleEndian::vPut<uint16_t>(a, 3, wSource);
    N_LittleEndian::vPut<uint16_t>(a, 5, wFirst);
    N_LittleEndian::vPut<uint16_t>(a, 7, wLast);
    if (m_rHost.fnSendRequest) m_rHost.fnSendRequest(a, 9);
}

void C_NewsGapTracker::vNextSource() {
    if (m_mMarks.empty()) {
        m_bHasCurrent = false;
        return;
    }
    // upper_bound gives the next higher source and wraps to the lowest. It also works if
    // m_wCurrent has no marks, and a lone source follows itself.
    auto it = m_bHasCurrent ? m_mMarks.upper_bound(m_wCurrent) : m_mMarks.begin();
    if (it == m_mMarks.end()) it = m_mMarks.begin();
    m_wCurrent = it->first;
    m_bHasCurrent = true;
}

void C_NewsGapTracker::vRoutine(uint32_t dwNow) {
    if (!m_bEnabled) return;
    if (m_tRequest.bExpired(dwNow)) {
        // Without an answer, a new request waits for the idle count. The round that sends leaves
        // it at 1, four more bring it to 5, and the fifth round after the request may ask again.
        if ((m_bMayRequest || m_iIdle >= kNewsIdleRounds) && m_bHasCurrent) {
            auto it = m_mMarks.find(m_wCurrent);
            uint16_t wFirst = 0, wLast = 0;
            if (it != m_mMarks.end() && it->second.bFindGap(wFirst, wLast)) {
                vSend(m_wCurrent, wFirst, wLast);
                m_wLastSource = m_wCurrent;
                m_wLastSerial = wLast;
                m_bMayRequest = false;
            }
            m_iIdle = 0;
        }
        if (!m_bMayRequest && m_iIdle < kNewsIdleRounds) ++m_iIdle;
        m_tRequest.vRestart(dwNow, kNewsRequestPeriod);
    }
    if (m_tRoundRobin.bExpired(dwNow)) {
        vNextSource();
        m_tRoundRobin.vRestart(dwNow, kNewsRoundRobinPeriod);
    }
    // A LAN client queues no keys, so it has nothing to flush.
    if (m_rHost.bLanClient) return;
    if (m_tFlush.bExpired(dwNow)) {
        if (!m_vQueue.empty()) vFlush();
        m_tFlush.vRestart(dwNow, kNewsFlushPeriod);
    }
}

// Writes the queued items in one transaction when the database is open. The queue holds only keys,
// and their items are looked up through the store, so this must run before the store moves to
// another day.
void C_NewsGapTracker::vFlush() {
    const bool bOpen = m_rStore.m_bOpen;
    if (bOpen) m_rStore.bExecute("BEGIN TRANSACTION;");
    for (T_NewsKey k : m_vQueue) m_rStore.bSaveItem(k);
    if (bOpen && m_rStore.m_bOpen) m_rStore.bExecute("COMMIT TRANSACTION;");
    m_vQueue.clear();
}

// Asks at once for a gap of this source, without waiting for the request timer or m_bMayRequest.
// It returns false if the source has no marks or bFindGap offers nothing. The request is recorded
// as the last one, so vMarkReceived recognizes its answer.
bool C_NewsGapTracker::bRequestGapsNow(uint16_t wSource, uint32_t dwNow) {
    auto it = m_mMarks.find(wSource);
    if (it == m_mMarks.end()) return false;
    m_bHasCurrent = true;
    m_wCurrent = wSource;
    uint16_t wFirst = 0, wLast = 0;
    if (!it->second.bFindGap(wFirst, wLast)) return false;
    vSend(wSource, wFirst, wLast);
    m_wLastSource = wSource;
    m_wLastSerial = wLast;
    if (!m_rHost.bLanClient) vFlush();
    if (m_tRoundRobin.bExpired(dwNow)) {
        vNextSource();
        m_tRoundRobin.vRestart(dwNow, kNewsRoundRobinPeriod);
    }
    return true;
}

// Leaves the marks and the last request untouched, so the pacing in vRoutine is unaffected. The
// source must already have marks.
bool C_NewsGapTracker::bRequestOne(uint16_t wSource, uint16_t wSerial) {
    if (!m_bEnabled || !m_mMarks.count(wSource)) return false;
    vSend(wSource, wSerial, wSerial);
    if (!m_rHost.bLanClient) vFlush();
    return true;
}

void C_NewsGapTracker::vSaveQuoteFile(T_NewsKey k, const std::string& sStory) {
    if (sStory.compare(0, kFeaturedQuoteMarkerLength, kFeaturedQuoteMarker) != 0) return;
    const uint16_t wSource = wKeySource(k), wSerial = wKeySerial(k);
    auto it = std::find_if(m_vQuoteFiles.begin(), m_vQuoteFiles.end(),
                           [wSource](const auto& p) { return p.first == wSource; });
    if (it == m_vQuoteFiles.end()) {
        m_vQuoteFiles.emplace_back(wSource, wSerial);
    } else {
        // Gaps are requested from the newest serial down, so an older quote can arrive after a
        // newer one and must not replace it. An equal serial is written again.
        if (it->second > wSerial) return;
        it->second = wSerial;
    }
    char szName[32];
    // Four hex digits of the source: 255 gives 00FF.Q01.
    std::snprintf(szName, sizeof szName, "%04X.Q01", unsigned(wSource));
    if (FILE* f = N_Platform::pOpenFile(m_rHost.sFolder + szName, "wb")) {
        std::fwrite(sStory.data() + kFeaturedQuoteMarkerLength, 1, sStory.size() - kFeaturedQuoteMarkerLength, f);
        std::fclose(f);
    }
    m_quoteBroadcaster.iSend(&wSource, 2);
}

C_NewsPacketProcessor::C_NewsPacketProcessor(C_NewsDataBase& rStore, C_NewsGapTracker& rTracker,
                                             const T_NewsHost& rHost)
    : m_rStore(rStore), m_rTracker(rTracker), m_rHost(rHost) {}

int C_NewsPacketProcessor::iProcessPacket(const uint8_t* p, uint16_t wLength) {
    // Two bytes are enough to tell the packet kinds apart; each handler checks the length it needs
    // itself.
    if (!m_bEnabled || !p || wLength < 2 || p[1] != 0x7F) return 0;
    if (p[0] == ',') vHeader(p, wLength);
    else if (p[0] == '.') vFragment(p, wLength);
    return 0;
}

void C_NewsPacketProcessor::vClearCollectors() {
    m_mHeadlines.clear();
    m_mStories.clear();
    m_vOpenOrder.clear();
}

C_NewsFragments& C_NewsPacketProcessor::rCollector(std::map<T_NewsKey, C_NewsFragments>& m, T_NewsKey k) {
    auto it = m.find(k);
    if (it != m.end()) return it->second;
    // Collectors that never complete would otherwise stay for the day.
    while (uOpenCollectors() >= kMaxCollectors && !m_vOpenOrder.empty()) {
        // A key may stand in the order twice, once for its headline and once for its story. Both
        // collectors go at the first entry, and erasing at the second finds nothing.
        const T_NewsKey kOld = m_vOpenOrder.front();
        m_vOpenOrder.erase(m_vOpenOrder.begin());
        m_mHeadlines.erase(kOld);
        m_mStories.erase(kOld);
    }
    m_vOpenOrder.push_back(k);
    return m[k];
}

void C_NewsPacketProcessor::vHeader(const uint8_t* p, uint16_t wLength) {
    // The last field read, the story length, ends at byte 20.
    if (wLength < 21) return;
    const uint16_t wSource = N_LittleEndian::u16(p, 2);
    const uint8_t byImportance = p[8];
    const int32_t iTime = N_LittleEndian::i32(p, 9);
    const uint16_t wSerial = N_LittleEndian::u16(p, 13);
    const uint16_t wHeadlineLength = N_LittleEndian::u16(p, 15);
    const uint32_t uStoryLength = N_LittleEndian::u32(p, 17);
    if (uStoryLength > kMaxStoryLength) {
        iBugOut(0, "[NEWS] header %u/%u with a story of %u bytes dropped", unsigned(wSource), unsigned(wSerial),
                unsigned(uStoryLength));
        return;
    }
    const T_NewsKey k = tNewsKey(wSource, wSerial);
    std::string sDate, sTime;
    if (bNewsTimeTexts(iTime, sDate, sTime)) {
        const std::string sOldDate = m_rStore.m_sDate;
        // Items completed since the last flush belong to the day they came in.
        if (!sOldDate.empty() && sDate > sOldDate) m_rTracker.vFlush();
        if (!m_rStore.bOnHeader(k, sDate, sTime, byImportance)) return;
        if (m_rStore.m_sDate != sOldDate) {
            // A key holds source and serial but no date, so fragments of the new day would
            // otherwise land in collectors of the old one.
            vClearCollectors();
            m_wHighestEmergency = 0;
        }
        m_rTracker.vTakeDate(sDate);
        if (m_rHost.bConsultantMedia && bIsAdvisorSource(wSource) && m_rHost.fnPlayAlarm) m_rHost.fnPlayAlarm();
    }
    rCollector(m_mHeadlines, k).vReset(wFragmentCount(wHeadlineLength));
    const uint16_t wStoryParts = wFragmentCount(uStoryLength);
    // A repeated header restarts the headline but keeps an open story collector with the parts it
    // already has.
    if (!m_mStories.count(k) && wStoryParts != 0) rCollector(m_mStories, k).vReset(wStoryParts);
}

void C_NewsPacketProcessor::vFragment(const uint8_t* p, uint16_t wLength) {
    // Nine bytes of header and at most 37 of text.
    if (wLength > 46 || wLength < 9) return;
    const uint8_t byPart = p[2];
    const uint16_t wSource = N_LittleEndian::u16(p, 3);
    const uint16_t wSerial = N_LittleEndian::u16(p, 5);
    const uint16_t wIndex = N_LittleEndian::u16(p, 7);
    const T_NewsKey k = tNewsKey(wSource, wSerial);
    std::string sText(reinterpret_cast<const char*>(p) + 9, size_t(wLength) - 9);
    std::string sJoined;
    if (byPart == 0) {
        auto it = m_mHeadlines.find(k);
        if (it == m_mHeadlines.end()) return;
        if (!it->second.bPut(wIndex, std::move(sText)) || !it->second.bJoin(sJoined)) return;
        m_rStore.vOnHeadline(k, sJoined);
        m_mHeadlines.erase(it);
        // With its story still open the item is not received yet. Marking it now would hide the
        // gap if story fragments were lost.
        if (!m_mStories.count(k)) m_rTracker.vMarkReceived(k);
    } else if (byPart == 1) {
        auto it = m_mStories.find(k);
        if (it == m_mStories.end()) return;
        if (!it->second.bPut(wIndex, std::move(sText)) || !it->second.bJoin(sJoined)) return;
        m_rStore.vOnStory(k, sJoined);
        m_mStories.erase(it);
        m_rTracker.vMarkReceived(k);
        m_rTracker.vSaveQuoteFile(k, sJoined);
        if (wSource == kEmergencyNewsSource) {
            iBugOut(0, "9966---第[%d]則新聞,新聞內容[%s]", int(wSerial), sJoined.c_str());
            // Serials restart with the day: the highest posted is reset then.
            if (wSerial > m_wHighestEmergency) {
                m_wHighestEmergency = wSerial;
                if (m_rHost.fnPostEmergency) m_rHost.fnPostEmergency(sJoined);
            }
        }
    }
    // The key leaves the opening order once neither collector is left; remove takes out both of
    // its entries.
    if (!m_mHeadlines.count(k) && !m_mStories.count(k))
        m_vOpenOrder.erase(std::remove(m_vOpenOrder.begin(), m_vOpenOrder.end(), k), m_vOpenOrder.end());
}
