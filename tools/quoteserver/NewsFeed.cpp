#include "NewsFeed.h"

#include <cstring>

namespace N_QuoteServer {

namespace {

void vPutLe(T_NewsPacket& v, size_t uAt, uint64_t x, int iBytes) {
    for (int i = 0; i < iBytes; ++i) v[uAt + size_t(i)] = uint8_t(x >> (8 * i));
}
uint16_t wLe16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

const char* const kNewsStocks[] = {"2330", "2317", "2454", "1101", "2603", "2882"};

}  // namespace

std::vector<T_NewsPacket> C_NewsFeed::vItemPackets(uint16_t wSource, uint16_t wSerial, int32_t iTime,
                                                   uint8_t byImportance, const std::string& sHeadline,
                                                   const std::string& sStory) {
    std::vector<T_NewsPacket> v;
    T_NewsPacket h(21, 0);
    h[0] = ',';
    h[1] = 0x7F;
    vPutLe(h, 2, wSource, 2);
    h[8] = byImportance;
    vPutLe(h, 9, uint32_t(iTime), 4);
    vPutLe(h, 13, wSerial, 2);
    vPutLe(h, 15, sHeadline.size(), 2);
    vPutLe(h, 17, sStory.size(), 4);
    v.push_back(h);
    const std::string* apParts[2] = {&sHeadline, &sStory};
    for (uint8_t byPart = 0; byPart < 2; ++byPart) {
        const std::string& s = *apParts[byPart];
        for (size_t i = 0; i * 37 < s.size(); ++i) {
            const std::string sPiece = s.substr(i * 37, 37);
            T_NewsPacket f(9 + sPiece.size(), 0);
            f[0] = '.';
            f[1] = 0x7F;
            f[2] = byPart;
            vPutLe(f, 3, wSource, 2);
            vPutLe(f, 5, wSerial, 2);
            vPutLe(f, 7, i, 2);
            std::memcpy(f.data() + 9, sPiece.data(), sPiece.size());
            v.push_back(f);
        }
    }
    return v;
}

std::vector<T_NewsPacket> C_NewsFeed::vKeep(uint16_t wSource, uint16_t wSerial, T_Item t, bool bSend) {
    std::vector<T_NewsPacket> v;
    if (bSend) v = vItemPackets(wSource, wSerial, t.iTime, t.byImportance, t.sHeadline, t.sStory);
    else m_setHeld.insert(wSource | (uint32_t(wSerial) << 16));
    // The next day's items are sent, never kept for the answers of today.
    if (t.iTime < iTimeField(1, 0)) m_mItems[wSource][wSerial] = std::move(t);
    return v;
}

std::vector<T_NewsPacket> C_NewsFeed::vScenario(const std::vector<uint8_t>& vPicksFile) {
    std::vector<T_NewsPacket> vOut;
    auto vAdd = [&](std::vector<T_NewsPacket> v) { vOut.insert(vOut.end(), v.begin(), v.end()); };
    const int iAt = 9 * 3600 + 30 * 60;
    // General news, stories of 0, 1 and 5 fragments; 1020/4, 1020/6 and
    // 1021/2 are left out until asked for.
    const struct {
        uint16_t wSource, wSerial;
        uint8_t byImportance;
        const char* pszHeadline;
        size_t uStory;
        bool bSend;
    } aTable[] = {
        {1020, 1, 1, "TSMC raises capex\x7C\x60" "2330;14;3", 0, true},
        {1020, 2, 2, "Hon Hai monthly sales\x7C\x60" "2317;2", 30, true},
        {1020, 3, 0, "Shipping rates climb\x7C\x60" "2603", 170, true},
        {1020, 4, 0, "Cement prices steady\x7C\x60" "1101;3", 60, false},
        {1020, 5, 0, "Bank dividends announced", 12, true},
        {1020, 6, 1, "MediaTek new chip\x7C\x60" "2454;14", 90, false},
        {1020, 7, 0, "Market closes higher\x7C\x60" ";;2", 40, true},
        {1021, 1, 0, "Exports up in December", 50, true},
        {1021, 2, 2, "Central bank holds rates", 20, false},
        {1021, 3, 0, "Futures volume record", 0, true},
    };
    for (const auto& r : aTable) {
        std::string sStory;
        for (size_t i = 0; i < r.uStory; ++i) sStory += char('a' + (i + r.wSerial) % 26);
        vAdd(vKeep(r.wSource, r.wSerial, {iTimeField(0, iAt + r.wSerial * 60), r.byImportance, r.pszHeadline, sStory},
                   r.bSend));
    }
    // The advisor source whose story is the featured-quote file.
    vAdd(vKeep(0x0123, 1,
               {iTimeField(0, iAt + 600), 0, "Advisor picks",
                "KCwzGbrrv++z+Lv5EQAA\r\n" + std::string(vPicksFile.begin(), vPicksFile.end())},
               true));
    // Emergency announcements: 2 comes after 3.
    for (uint16_t w : {uint16_t(3), uint16_t(2), uint16_t(5)})
        vAdd(vKeep(9966, w, {iTimeField(0, iAt + 700 + w), 0, "Emergency", "Emergency notice " + std::to_string(w)},
                   true));
    return vOut;
}

std::vector<T_NewsPacket> C_NewsFeed::vNextDay() {
    return vKeep(1020, 1, {iTimeField(1, 8 * 3600), 0, "Next day opens", "first of the day"}, true);
}

std::vector<T_NewsPacket> C_NewsFeed::vNextHeadline(int iSecondOfDay) {
    const int iSide = int(dwNext() >> 16) % 2;
    const uint16_t wSource = uint16_t(1020 + iSide);
    const uint16_t wSerial = m_awNextSerial[iSide]++;
    const char* pszStock = kNewsStocks[(dwNext() >> 16) % 6];
    const std::string sHeadline = std::string("Market note ") + std::to_string(wSerial) + " on " + pszStock +
                                  "\x7C\x60" + pszStock + ";" + char('1' + (dwNext() >> 16) % 9);
    std::string sStory;
    const size_t uLength = (dwNext() >> 16) % 185;
    for (size_t i = 0; i < uLength; ++i) sStory += char('a' + (dwNext() >> 16) % 26);
    return vKeep(wSource, wSerial, {iTimeField(0, iSecondOfDay), uint8_t((dwNext() >> 16) % 3), sHeadline, sStory},
                 true);
}

bool C_NewsFeed::bAnswer(const uint8_t* p, int n, std::vector<T_NewsPacket>& v) {
    if (n != 9 || p[0] != 0x3E || p[1] != 0x7F || p[2] != 7) return false;
    const uint16_t wSource = wLe16(p + 3), wFirst = wLe16(p + 5), wLast = wLe16(p + 7);
    auto it = m_mItems.find(wSource);
    if (it == m_mItems.end()) return true;
    const bool bAll = wFirst == 0 && wLast == 0;
    for (const auto& [wSerial, t] : it->second) {
        if (!bAll && (wSerial < wFirst || wSerial > wLast)) continue;
        const auto vItem = vItemPackets(wSource, wSerial, t.iTime, t.byImportance, t.sHeadline, t.sStory);
        m_setHeld.erase(wSource | (uint32_t(wSerial) << 16));
        v.insert(v.end(), vItem.begin(), vItem.end());
    }
    return true;
}

}  // namespace N_QuoteServer
