#pragma once
// The server's real-time news: items kept per source and day, sent as a
// 21-byte header and fragments of up to 37 bytes, and sent again on the
// client's 9-byte request (3E 7F 07, source, first, last; 0/0 the whole
// source). The "news" scenario plays a fixed table with holes; the market
// scenarios add a headline every few simulated minutes.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace N_QuoteServer {

using T_NewsPacket = std::vector<uint8_t>;

class C_NewsFeed {
public:
    // iDayStart: the trade date's 00:00 as UTC seconds of its calendar day.
    C_NewsFeed(uint32_t dwSeed, int64_t llDayStart) : m_dwState(dwSeed * 2654435761u + 1), m_llDayStart(llDayStart) {}

    // The scenario's table; the items it leaves out are only answered.
    std::vector<T_NewsPacket> vScenario(const std::vector<uint8_t>& vPicksFile);
    // One headline of 1020 or 1021 at the second of the day.
    std::vector<T_NewsPacket> vNextHeadline(int iSecondOfDay);
    // A request of the client: true when it was one (v gets the answer).
    bool bAnswer(const uint8_t* p, int n, std::vector<T_NewsPacket>& v);
    // Every item the table left out has been asked for and sent.
    bool bHeldItemsSent() const { return m_setHeld.empty(); }
    // The table's last item: a header of the next day.
    std::vector<T_NewsPacket> vNextDay();

    static std::vector<T_NewsPacket> vItemPackets(uint16_t wSource, uint16_t wSerial, int32_t iTime,
                                                  uint8_t byImportance, const std::string& sHeadline,
                                                  const std::string& sStory);

private:
    struct T_Item {
        int32_t iTime;
        uint8_t byImportance;
        std::string sHeadline, sStory;
    };
    int32_t iTimeField(int iDayOffset, int iSecondOfDay) const {
        return int32_t(m_llDayStart + int64_t(iDayOffset) * 86400 + iSecondOfDay + 46800);
    }
    uint32_t dwNext() { return m_dwState = m_dwState * 1103515245u + 12345u; }
    std::vector<T_NewsPacket> vKeep(uint16_t wSource, uint16_t wSerial, T_Item t, bool bSend);

    uint32_t m_dwState;
    int64_t m_llDayStart;
    std::map<uint16_t, std::map<uint16_t, T_Item>> m_mItems;
    uint16_t m_awNextSerial[2] = {1, 1};
    std::set<uint32_t> m_setHeld;  // source | serial << 16
};

}  // namespace N_QuoteServer
