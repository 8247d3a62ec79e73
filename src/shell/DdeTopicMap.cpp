/*
 * Keeps the conversations' topics and, under each, the items linked for advise, and turns their
 * values into text. A topic is resolved through the installed quote source, and its commodity
 * object then answers for field indexes, changes and values. The order is connect, start advise,
 * then repeated rounds of bCollectChanged and bFormatValue. The table functions pack a text into
 * the byte layout that goes to clients and read it back.
 */
#include "shell/DdeTopicMap.h"

#include "foundation/BugOut.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Stands in while no source is installed, so callers of rDdeQuoteSource need no null test. Every
// topic fails to resolve, and only the first failure is traced.
class C_NoDdeSource : public I_DdeQuoteSource {
public:
    std::unique_ptr<I_DdeCommodity> pResolve(const std::string& s) override {
        vTrace(s);
        return nullptr;
    }
    std::unique_ptr<I_DdeCommodity> pResolveOption(const std::string& s, int32_t, char) override {
        vTrace(s);
        return nullptr;
    }

private:
    void vTrace(const std::string& s) {
        if (!m_bTraced.exchange(true)) iBugOut(0, "[DDE] no market-data kernels attached: topic [%s] not found", s.c_str());
    }
    std::atomic<bool> m_bTraced{false};
};

C_NoDdeSource g_tNoSource;
std::atomic<I_DdeQuoteSource*> g_pSource{nullptr};

// The last column marks prices, which are shown with decimals; the other values are whole numbers.
// Rows without an English name are found by the Chinese one alone.
const T_DdeItemSpec kItems[] = {
    {"REF", "昨收", "參考價", "參考價", true},
    {"UPLIM", "漲停", "漲停價", "漲停價", true},
    {"DOWNLIM", "跌停", "跌停價", "跌停價", true},
    {"OPEN", "開盤", "開盤價", "開盤價", true},
    {"HIGH", "最高", "最高價", "最高價", true},
    {"LOW", "最低", "最低價", "最低價", true},
    {"BUY", "買進", "委買價一", "買進價", true},
    {"SELL", "賣出", "委賣價一", "賣出價", true},
    {"TRADE", "成交", "成交價", "成交價", true},
    {nullptr, "成交金額", "成交金額", "成交金額", false},
    {"REFVOL", "昨量", "昨收量", "昨收量", false},
    {"VOLUME", "總量", "總成交量", "總成交量", false},
    {nullptr, "總筆", "總成交筆", "總成交筆", false},
    {"VOLINC", "現量", "現成交量", "現成交量", false},
    {"INV", "內盤", "內盤量", "內盤量", false},
    {"OUTV", "外盤", "外盤量", "外盤量", false},
    {"UPLIM_VOL", "漲停量", "漲停板量", "漲停板量", false},
    {"DOWNLIM_VOL", "跌停量", "跌停板量", "跌停板量", false},
    {"FIX_VOL", "定盤量", "定盤量", "定盤量", false},
    {"REFFIX_VOL", "昨定盤量", "昨定盤量", "昨定盤量", false},
    {"BUY_VOL", "買量", "委買量一", "委買量一", false},
    {"SELL_VOL", "賣量", "委賣量一", "委賣量一", false},
    {"BUY_MATCH", "委買筆", "委買筆", "委買筆", false},
    {"SELL_MATCH", "委賣筆", "委賣筆", "委賣筆", false},
    {"BUY_ORDER", "委買量", "委買量", "委買量", false},
    {"SELL_ORDER", "委賣量", "委賣量", "委賣量", false},
    {"TOTAL_BUY_ORDER", "總委買筆", "總委買筆", "總委買筆", false},
    {"TOTAL_SELL_ORDER", "總委賣筆", "總委賣筆", "總委賣筆", false},
    {"TOTAL_BUY_MATCH", "總委買量", "總委買量", "總委買量", false},
    {"TOTAL_SELL_MATCH", "總委賣量", "總委賣量", "總委賣量", false},
    {"TERM_HIGH", "期最高價", "當期最高價", "當期最高價", true},
    {"TERM_LOW", "期最低價", "當期最低價", "當期最低價", true},
    {"SETTLEMENT_PRICE", "結算價", "結算價", "結算價", true},
    {"OPEN_INTEREST_ITEM", "未平倉", "未平倉量", "未平倉量", false},
    {"NAME", "股名", "股名", "股名", false},
};

bool bIsNameItem(const std::string& s) { return strcasecmp(s.c_str(), "NAME") == 0 || s == "股名"; }

// Parts of a text split at a separator; runs count as one, empty parts go.
std::vector<std::string> vParts(const std::string& s, char c) {
    std::vector<std::string> v;
    size_t i = 0;
    while (i <= s.size()) {
        size_t j = s.find(c, i);
        if (j == std::string::npos) j = s.size();
        if (j > i) v.push_back(s.substr(i, j - i));
        i = j + 1;
    }
    return v;
}

}  // namespace

void vSetDdeQuoteSource(I_DdeQuoteSource* p) { g_pSource = p; }

I_DdeQuoteSource& rDdeQuoteSource() {
    I_DdeQuoteSource* p = g_pSource;
    return p ? *p : g_tNoSource;
}

// English names match in any case, Chinese ones byte for byte. The null test must come first, as
// strcasecmp cannot take a null name.
const T_DdeItemSpec* pFindDdeItem(const std::string& sItem) {
    for (const T_DdeItemSpec& t : kItems) {
        if (t.pszEnglish && strcasecmp(sItem.c_str(), t.pszEnglish) == 0) return &t;
        if (sItem == t.pszChinese) return &t;
    }
    return nullptr;
}

// Texts are cut at 39 bytes, so p needs room for up to 52. The sixth word counts the length byte
// as well as the text: "12.50" gives 6 there, 5 in byte 12 and 18 bytes in all.
size_t iBuildXlTableText(uint8_t* p, const std::string& sText) {
    const size_t n = std::min<size_t>(sText.size(), 39);
    const uint16_t aw[] = {0x0010, 4, 1, 1, 0x0002, uint16_t(n + 1)};
    for (size_t i = 0; i < 6; ++i) {
        p[2 * i] = uint8_t(aw[i]);
        p[2 * i + 1] = uint8_t(aw[i] >> 8);
    }
    p[12] = uint8_t(n);
    std::memcpy(p + 13, sText.data(), n);
    return n + 13;
}

// Accepts just the single-text layout that iBuildXlTableText writes. The two lengths must agree
// and the text must lie within uLength before it is copied; on false sText is unchanged.
bool bParseXlTableText(const uint8_t* p, size_t uLength, std::string& sText) {
    if (uLength < 13) return false;
    auto w = [p](size_t i) { return uint16_t(p[2 * i] | (p[2 * i + 1] << 8)); };
    if (w(0) != 0x0010 || w(1) != 4 || w(2) != 1 || w(3) != 1 || w(4) != 0x0002) return false;
    const size_t n = p[12];
    if (w(5) != n + 1 || uLength < 13 + n) return false;
    sText.assign(reinterpret_cast<const char*>(p + 13), n);
    return true;
}

// The value is an integer scaled by powers of ten: 12345 with 2 decimals becomes "123.45", with 0
// it stays "12345". Beyond 5 decimals the division still uses the full count, but 5 places are
// printed.
std::string sDdeValueText(int32_t iValue, int iDecimals) {
    char sz[64];
    if (iDecimals <= 0) {
        std::snprintf(sz, sizeof(sz), "%ld", long(iValue));
        return sz;
    }
    float f = float(iValue);
    for (int i = 0; i < iDecimals; ++i) f /= 10.0f;
    static const char* const apsz[] = {"%.1f", "%.2f", "%.3f", "%.4f", "%.5f"};
    std::snprintf(sz, sizeof(sz), apsz[std::min(iDecimals, 5) - 1], double(f));
    return std::string(sz).substr(0, 39);
}

// The first part of the topic is resolved and gets an entry of its own. With three parts and a
// third that starts with C or P, an option is resolved too and stored under the full topic. A
// known topic returns at once and keeps its object and links.
bool C_DdeTopicMap::bConnectTopic(const std::string& sTopicIn) {
    const std::string sTopic = sTopicIn.substr(0, kDdeTopicMax);
    if (m_mapTopics.count(sTopic)) return true;
    const std::vector<std::string> v = vParts(sTopic, '-');
    if (v.empty()) return false;
    std::unique_ptr<I_DdeCommodity> p = rDdeQuoteSource().pResolve(v[0]);
    if (!p) return false;
    // An existing entry is kept, since replacing its commodity would pull the object from under
    // the links already started there.
    if (!m_mapTopics.count(v[0])) m_mapTopics[v[0]].pCommodity = std::move(p);
    const char c = v.size() == 3 ? v[2][0] : 0;
    if (c == 'C' || c == 'c' || c == 'P' || c == 'p') {
        const std::vector<std::string> vStrike = vParts(v[1], '.');
        // The strike loses its decimal point and becomes an integer: "123.5" turns into 1235,
        // while "8000" stays 8000.
        const std::string sStrike = vStrike.size() > 1 ? vStrike[0] + vStrike[1] : v[1];
        const int32_t iStrike = int32_t(std::atol(sStrike.c_str()));
        std::unique_ptr<I_DdeCommodity> pOption =
            rDdeQuoteSource().pResolveOption(v[0], iStrike, (c == 'C' || c == 'c') ? 'C' : 'P');
        if (!pOption) return false;
        m_mapTopics[sTopic].pCommodity = std::move(pOption);
    }
    return true;
}

// The field index is looked up once here and kept with the link. An item already linked on the
// topic is refused, which the server relies on to give each link one owner.
bool C_DdeTopicMap::bStartAdvise(const std::string& sTopic, const std::string& sItemIn) {
    auto it = m_mapTopics.find(sTopic.substr(0, kDdeTopicMax));
    if (it == m_mapTopics.end()) return false;
    const std::string sItem = sItemIn.substr(0, kDdeItemMax);
    const T_DdeItemSpec* pSpec = pFindDdeItem(sItem);
    if (!pSpec || it->second.mapItems.count(sItem)) return false;
    I_DdeCommodity& c = *it->second.pCommodity;
    T_DdeItemEntry e;
    // The two kinds of commodity know the same field under different names. A negative index is
    // kept too: the link exists, but no value is read through it.
    e.iField = c.iFieldIndex(c.bInterfaceServed() ? pSpec->pszInterfaceField : pSpec->pszField);
    e.byPrice = pSpec->bPrice ? 1 : 0;
    e.bNameItem = bIsNameItem(sItem);
    it->second.mapItems[sItem] = e;
    return true;
}

bool C_DdeTopicMap::bStopAdvise(const std::string& sTopic, const std::string& sItem) {
    auto it = m_mapTopics.find(sTopic.substr(0, kDdeTopicMax));
    if (it == m_mapTopics.end()) return false;
    return it->second.mapItems.erase(sItem.substr(0, kDdeTopicMax)) != 0;
}

// The item "NAME" is accepted for advise and carries an empty text.
bool C_DdeTopicMap::bFormatValue(const std::string& sTopic, const std::string& sItemIn, std::string& sText) {
    sText.clear();
    auto it = m_mapTopics.find(sTopic.substr(0, kDdeTopicMax));
    if (it == m_mapTopics.end()) return false;
    const std::string sItem = sItemIn.substr(0, kDdeItemMax);
    if (bIsNameItem(sItem)) return true;
    // A commodity served through the interface shows prices with 2 decimals, the other kind with
    // its own count. An item without a link or a usable field gives "0"; an unreadable key gives
    // false and no text.
    I_DdeCommodity& c = *it->second.pCommodity;
    auto itItem = it->second.mapItems.find(sItem);
    const bool bFound = itItem != it->second.mapItems.end();
    int32_t iValue = 0;
    int iDecimals = 0;
    if (c.bInterfaceServed()) {
        if (bFound) {
            iValue = itItem->second.iField >= 0 ? c.iValue(itItem->second.iField) : 0;
            iDecimals = itItem->second.byPrice ? 2 : 0;
        }
    } else {
        if (!c.bKeyReadable()) return false;
        if (bFound && itItem->second.iField >= 0 && c.bHasData()) {
            iValue = c.iValue(itItem->second.iField);
            iDecimals = itItem->second.byPrice ? c.iDecimals() : 0;
        }
    }
    sText = sDdeValueText(iValue, iDecimals);
    return true;
}

// A link is reported when it is new or its field changed. Clearing byNew makes the first report
// happen once, so a link with no field is sent a single time. The sort puts the pairs in order of
// topic, then item.
bool C_DdeTopicMap::bCollectChanged(std::vector<std::pair<std::string, std::string>>& vPairs) {
    for (auto& [sTopic, tTopic] : m_mapTopics) {
        for (auto& [sItem, tItem] : tTopic.mapItems) {
            const bool bChanged = tItem.iField >= 0 && tTopic.pCommodity->bChanged(tItem.iField);
            if (tItem.byNew || bChanged) {
                vPairs.emplace_back(sTopic, sItem);
                tItem.byNew = 0;
            }
        }
    }
    std::sort(vPairs.begin(), vPairs.end());
    return true;
}

void C_DdeTopicMap::vClear() { m_mapTopics.clear(); }

bool C_DdeTopicMap::bGetItemText(const std::string& sTopic, const std::string& sItem, char (&acOut)[50]) {
    std::string s;
    if (!bFormatValue(sTopic, sItem, s)) return false;
    // Leaves room for the ending zero: at most 49 bytes of text are copied.
    const size_t n = std::min(s.size(), sizeof acOut - 1);
    std::memcpy(acOut, s.data(), n);
    acOut[n] = 0;
    return true;
}
