#include "quoteserver/Universe.h"

#include "decode/NameTableWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>

namespace N_QuoteServer {

bool bParseUniverse(const std::string& s, E_Universe& eOut) {
    if (s == "small") eOut = E_Universe::kSmall;
    else if (s == "full") eOut = E_Universe::kFull;
    else return false;
    return true;
}

double C_Random::dNormal() {
    // Box-Muller, one of the pair.
    const double u = std::max(dUniform(), 1e-9), v = dUniform();
    return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
}

double C_Random::dPareto(double dAlpha) { return std::pow(1.0 - dUniform(), -1.0 / dAlpha); }

int32_t iStockTick(int32_t iPrice) {
    return iPrice < 1000 ? 1 : iPrice < 5000 ? 5 : iPrice < 10000 ? 10 : iPrice < 50000 ? 50 : iPrice < 100000 ? 100 : 500;
}

int32_t iOnTick(double dPrice, bool bDown) {
    const int32_t iRaw = std::max<int32_t>(1, static_cast<int32_t>(dPrice));
    const int32_t iStep = iStockTick(iRaw);
    const double d = dPrice / iStep;
    return std::max<int32_t>(1, static_cast<int32_t>(bDown ? std::floor(d) : std::floor(d + 0.5)) * iStep);
}

int32_t iLimitUp(int32_t iReference) { return iOnTick(iReference * 1.1 + 1e-6, true); }

int32_t iFuturesTick(const T_FuturesProduct& p, int32_t iPrice) {
    return p.iTick > 0 ? p.iTick : iStockTick(std::max<int32_t>(1, iPrice));
}

int32_t iFuturesOnTick(const T_FuturesProduct& p, double dPrice, bool bDown) {
    if (p.iTick <= 0) return iOnTick(dPrice, bDown);
    const double d = dPrice / p.iTick;
    return std::max<int32_t>(1, static_cast<int32_t>(bDown ? std::floor(d + 1e-9) : std::floor(d + 0.5))) * p.iTick;
}

int32_t iFuturesLimitUp(const T_FuturesProduct& p, int32_t iReference) {
    if (p.iTick <= 0) return iLimitUp(iReference);
    return static_cast<int32_t>(int64_t{iReference} * 11 / 10 / p.iTick * p.iTick);
}

int32_t iFuturesLimitDown(const T_FuturesProduct& p, int32_t iReference) {
    if (p.iTick <= 0) return iLimitDown(iReference);
    return static_cast<int32_t>(int64_t{iReference} * 9 / 10 / p.iTick * p.iTick);
}

int32_t iLimitDown(int32_t iReference) {
    // Up to the next tick: the limit never lies below 90%.
    const double d = iReference * 0.9;
    const int32_t i = iOnTick(d, true);
    return i + 1e-6 < d ? i + iStockTick(i) : i;
}

T_WarrantLimits tWarrantLimits(bool bCall, double dRatio, int32_t iReference, int32_t iUnderlyingReference) {
    const double dRise = (iLimitUp(iUnderlyingReference) - iUnderlyingReference) * dRatio;
    const double dFall = (iUnderlyingReference - iLimitDown(iUnderlyingReference)) * dRatio;
    const double dUp = iReference + (bCall ? dRise : dFall) + 1e-6;
    const double dDown = iReference - (bCall ? dFall : dRise);
    T_WarrantLimits t;
    t.iUp = std::max(iReference, iOnTick(dUp, true));
    if (dDown < 1) {
        t.iDown = 1;
    } else {
        const int32_t i = iOnTick(dDown, true);
        t.iDown = std::min(iReference, i + 1e-6 < dDown ? i + iStockTick(i) : i);
    }
    return t;
}

namespace {

double dNormalCdf(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

// Industries in the exchange's code ranges: name, market, up to two code
// ranges, how many stocks. Codes of one market never meet the other's.
struct T_IndustryPlan {
    const char* pszName;
    uint8_t byMarket;
    int aRange[4];
    int iCount;
    const char* pszSuffix;  // the last character of most of its names
};

const T_IndustryPlan kIndustries[] = {
    {"水泥", kMarketListed, {1101, 1110, 0, 0}, 7, "泥"},
    {"食品", kMarketListed, {1201, 1240, 0, 0}, 22, "食"},
    {"塑膠", kMarketListed, {1301, 1340, 0, 0}, 22, "塑"},
    {"紡織纖維", kMarketListed, {1402, 1480, 0, 0}, 45, "紡"},
    {"電機機械", kMarketListed, {1503, 1599, 4501, 4599}, 55, "機"},
    {"電器電纜", kMarketListed, {1603, 1618, 0, 0}, 13, "纜"},
    {"化學", kMarketListed, {1701, 1759, 0, 0}, 28, "化"},
    {"生技醫療", kMarketListed, {1760, 1799, 4101, 4199}, 45, "藥"},
    {"玻璃陶瓷", kMarketListed, {1802, 1810, 0, 0}, 5, "玻"},
    {"造紙", kMarketListed, {1903, 1909, 0, 0}, 6, "紙"},
    {"鋼鐵", kMarketListed, {2002, 2070, 0, 0}, 30, "鋼"},
    {"橡膠", kMarketListed, {2101, 2115, 0, 0}, 10, "膠"},
    {"汽車", kMarketListed, {2201, 2250, 0, 0}, 8, "車"},
    {"半導體", kMarketListed, {2301, 2369, 3401, 3499}, 80, "電"},
    {"電腦週邊", kMarketListed, {2371, 2399, 3001, 3099}, 60, "腦"},
    {"光電", kMarketListed, {2401, 2499, 3501, 3599}, 65, "光"},
    {"通信網路", kMarketListed, {3301, 3399, 4901, 4999}, 45, "訊"},
    {"電子零組件", kMarketListed, {3101, 3199, 6101, 6199}, 90, "精"},
    {"電子通路", kMarketListed, {3601, 3699, 0, 0}, 20, "通"},
    {"資訊服務", kMarketListed, {5201, 5299, 0, 0}, 20, "資"},
    {"其他電子", kMarketListed, {6201, 6299, 6401, 6449}, 60, "科"},
    {"建材營造", kMarketListed, {2501, 2599, 0, 0}, 55, "建"},
    {"航運", kMarketListed, {2601, 2699, 0, 0}, 25, "航"},
    {"觀光", kMarketListed, {2701, 2799, 0, 0}, 15, "旅"},
    {"金融保險", kMarketListed, {2801, 2899, 0, 0}, 40, "金"},
    {"貿易百貨", kMarketListed, {2901, 2999, 0, 0}, 18, "貿"},
    {"油電燃氣", kMarketListed, {9931, 9960, 0, 0}, 10, "油"},
    {"其他", kMarketListed, {9902, 9930, 9961, 9999}, 45, "業"},
    {"半導體", kMarketOtc, {5301, 5399, 3201, 3299}, 90, "電"},
    {"電腦週邊", kMarketOtc, {5401, 5499, 8001, 8049}, 50, "腦"},
    {"光電", kMarketOtc, {3801, 3899, 6450, 6499}, 60, "光"},
    {"通信網路", kMarketOtc, {6501, 6599, 0, 0}, 45, "訊"},
    {"電子零組件", kMarketOtc, {6601, 6699, 8050, 8099}, 80, "精"},
    {"電子通路", kMarketOtc, {8101, 8149, 0, 0}, 20, "通"},
    {"資訊服務", kMarketOtc, {6701, 6799, 0, 0}, 30, "資"},
    {"其他電子", kMarketOtc, {6801, 6899, 8150, 8199}, 50, "科"},
    {"生技醫療", kMarketOtc, {4701, 4799, 6901, 6999}, 90, "藥"},
    {"文化創意", kMarketOtc, {5701, 5750, 0, 0}, 10, "創"},
    {"觀光", kMarketOtc, {5751, 5799, 0, 0}, 12, "旅"},
    {"建材營造", kMarketOtc, {5501, 5599, 0, 0}, 30, "建"},
    {"化學", kMarketOtc, {4201, 4299, 0, 0}, 20, "化"},
    {"紡織纖維", kMarketOtc, {4401, 4499, 0, 0}, 10, "紡"},
    {"電機機械", kMarketOtc, {8401, 8499, 0, 0}, 50, "機"},
    {"鋼鐵", kMarketOtc, {5001, 5099, 0, 0}, 15, "鋼"},
    {"航運", kMarketOtc, {5601, 5699, 0, 0}, 10, "航"},
    {"金融", kMarketOtc, {5801, 5899, 0, 0}, 10, "金"},
    {"貿易百貨", kMarketOtc, {8901, 8949, 0, 0}, 15, "貿"},
    {"油電燃氣", kMarketOtc, {8950, 8999, 0, 0}, 8, "油"},
    {"食品", kMarketOtc, {4301, 4399, 0, 0}, 10, "食"},
    {"其他", kMarketOtc, {8701, 8899, 0, 0}, 83, "業"},
    // Emerging stocks: codes of their own range, a few industries.
    {"生技醫療", kMarketEmerging, {7001, 7299, 0, 0}, 90, "藥"},
    {"電子", kMarketEmerging, {7301, 7699, 0, 0}, 140, "電"},
    {"其他", kMarketEmerging, {7701, 7999, 0, 0}, 70, "業"},
};

// The characters names are made of (two to four of them).
const char* const kNamePool[] = {"台", "中", "華", "新", "光", "聯", "大", "國", "泰", "富", "永", "宏", "昇", "興",
                                 "達", "正", "東", "南", "北", "亞", "太", "和", "德", "信", "益", "豐", "源", "祥",
                                 "盛", "元", "成", "全", "義", "友", "力", "鼎", "廣", "寶", "嘉", "裕", "隆", "健",
                                 "福", "勝", "佳", "康", "威", "冠", "瑞", "揚", "群", "創", "凱", "智", "龍", "鑫",
                                 "聖", "景", "明", "晶", "茂", "旺", "順", "榮", "誠", "偉", "綠", "泓", "遠", "安"};
constexpr int kNamePoolSize = sizeof kNamePool / sizeof kNamePool[0];

const char* const kEtfThemes[] = {"高息", "科技", "中型", "永續", "價值", "成長", "低波", "電子", "金融", "寶島"};

struct T_ForeignPlan {
    const char* pszCode;
    const char* pszName;
    bool bCurrency;
    int iDecimals;
    int32_t iReference;
    double dVolatility;
};

// Twenty international indexes and ten currency pairs. The world indexes
// and the three rates that the international indices screen shows by
// default go by the symbols it names (DJI, NAS, SP5, NKI, HSI, SHI, KOR;
// TWD, EUR, JPY).
const T_ForeignPlan kForeign[] = {
    {"DJI", "道瓊工業", false, 2, 4200000, 0.010}, {"NAS", "那斯達克", false, 2, 1850000, 0.014},
    {"SP5", "標普500", false, 2, 580000, 0.011},  {"SOX", "費城半導體", false, 2, 520000, 0.020},
    {"NKI", "日經225", false, 2, 3950000, 0.013},     {"KOR", "韓國綜合", false, 2, 250000, 0.012},
    {"HSI", "恆生指數", false, 2, 1950000, 0.015},     {"SHI", "上證綜合", false, 2, 330000, 0.012},
    {"CN02", "深圳", false, 2, 1050000, 0.014},     {"SG01", "新加坡", false, 2, 380000, 0.008},
    {"UK01", "英國", false, 2, 830000, 0.009},      {"DE01", "德國", false, 2, 1950000, 0.011},
    {"FR01", "法國", false, 2, 750000, 0.011},      {"AU01", "澳洲", false, 2, 820000, 0.009},
    {"IN01", "印度", false, 2, 8000000, 0.010},     {"TH01", "泰國", false, 2, 140000, 0.010},
    {"MY01", "馬來西亞", false, 2, 160000, 0.008},  {"ID01", "印尼", false, 2, 720000, 0.010},
    {"PH01", "菲律賓", false, 2, 650000, 0.010},    {"VN01", "越南", false, 2, 125000, 0.012},
    {"TWD", "美元台幣", true, 4, 320000, 0.004}, {"EUR", "歐元美元", true, 4, 10800, 0.005},
    {"JPY", "美元日圓", true, 2, 15000, 0.006},  {"GBPUSD", "英鎊美元", true, 4, 12700, 0.005},
    {"AUDUSD", "澳幣美元", true, 4, 6600, 0.006},   {"USDCNY", "美元人民幣", true, 4, 72000, 0.003},
    {"USDHKD", "美元港幣", true, 4, 78000, 0.001},  {"USDKRW", "美元韓元", true, 2, 135000, 0.006},
    {"USDSGD", "美元星幣", true, 4, 13400, 0.003},  {"EURJPY", "歐元日圓", true, 2, 16200, 0.007},
};

// A reference price: log-normal around 40 NT$, 10 to 1,000 NT$.
int32_t iReferencePrice(C_Random& r) {
    const double d = std::exp(std::log(40.0) + 0.9 * r.dNormal());
    return iOnTick(std::clamp(d, 10.0, 1000.0) * 100.0);
}

// Daily lots: heavy-tailed, most stocks trade a few hundred lots, a few
// tens of thousands.
int32_t iDailyLots(C_Random& r) { return static_cast<int32_t>(std::min(200.0 * r.dPareto(1.1), 200000.0)); }

}  // namespace

namespace {

// Days since 1970-01-01 of a civil date.
int64_t llUniverseDays(int y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// 0 Sunday ... 6 Saturday.
int iUniverseWeekday(int y, int m, int d) { return static_cast<int>(((llUniverseDays(y, m, d) % 7) + 11) % 7); }

}  // namespace

namespace {
// The civil date iDays after a date (the inverse of llUniverseDays).
struct T_UniverseDate {
    int iYear, iMonth, iDay;
};
T_UniverseDate tUniverseDayAfter(int iYear, int iMonth, int iDay, int iDays) {
    const int64_t z = llUniverseDays(iYear, iMonth, iDay) + iDays + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1), m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}
}  // namespace

int iThirdWednesday(int iYear, int iMonth) {
    const int w = iUniverseWeekday(iYear, iMonth, 1);
    return w <= 3 ? 18 - w : 25 - w;
}

C_Universe::C_Universe(E_Universe eSize, uint32_t dwSeed, int iWarrants, int iMonth, int iYear, int iDay)
    : m_eSize(eSize), m_iBaseMonth(std::clamp(iMonth, 1, 12)) {
    if (iYear > 0 && iDay >= 1 && iDay <= 31) {
        m_iYear = iYear, m_iMonth = m_iBaseMonth, m_iDay = iDay;
        // This month's contracts expired on its third Wednesday.
        if (iDay > iThirdWednesday(iYear, m_iBaseMonth)) m_iBaseMonth = m_iBaseMonth % 12 + 1;
    }
    if (eSize == E_Universe::kSmall) vSmall();
    else vFull(dwSeed, iWarrants);
}

int C_Universe::iDaysToMonthly(int k, int iFixed) const {
    if (m_iYear == 0) return iFixed;
    const int m = (m_iBaseMonth - 1 + k) % 12 + 1;
    const int y = m_iYear + (m_iBaseMonth - 1 + k) / 12 + (m_iBaseMonth < m_iMonth ? 1 : 0);
    return static_cast<int>(llUniverseDays(y, m, iThirdWednesday(y, m)) - llUniverseDays(m_iYear, m_iMonth, m_iDay));
}

int C_Universe::iDaysToWeekly(int n, int iFixed) const {
    if (m_iYear == 0) return iFixed;
    // The Wednesdays from the trade date on, but a month's third, when its
    // monthly series expire instead.
    for (int iDays = (3 - iUniverseWeekday(m_iYear, m_iMonth, m_iDay) + 7) % 7;; iDays += 7) {
        const T_UniverseDate d = tUniverseDayAfter(m_iYear, m_iMonth, m_iDay, iDays);
        if (d.iDay != iThirdWednesday(d.iYear, d.iMonth) && n-- == 0) return iDays;
    }
}

int C_Universe::iCount(uint8_t byMarket) const {
    return static_cast<int>(std::count_if(m_vStocks.begin(), m_vStocks.end(),
                                          [byMarket](const T_UniverseStock& t) { return t.byMarket == byMarket; }));
}

void C_Universe::vSmall() {
    // Four listed, two OTC and two emerging stocks, reference prices in
    // hundredths.
    struct T_Fixed {
        uint8_t byMarket;
        uint16_t wCode;
        const char* pszName;
        int32_t iReference;
    };
    for (const T_Fixed& f : {T_Fixed{kMarketListed, 1101, "台泥", 3350}, T_Fixed{kMarketListed, 2317, "鴻海", 18250},
                             T_Fixed{kMarketListed, 2330, "台積電", 105000}, T_Fixed{kMarketListed, 2603, "長榮", 19800},
                             T_Fixed{kMarketOtc, 5347, "世界", 9870}, T_Fixed{kMarketOtc, 6488, "環球晶", 41200},
                             T_Fixed{kMarketEmerging, 7402, "錦明", 2500}, T_Fixed{kMarketEmerging, 7556, "意德士", 4800}}) {
        T_UniverseStock t;
        t.byMarket = f.byMarket;
        t.wCode = f.wCode;
        t.sCode = std::to_string(f.wCode);
        t.sName = f.pszName;
        t.iReference = f.iReference;
        t.iDailyVolume = f.byMarket == kMarketEmerging ? 2000 : 5000;
        m_vStocks.push_back(t);
    }
    // Their industries, coded as the full universe codes them: the name
    // table's sectors of the listed and the OTC market.
    m_vIndustries = {{"水泥", kMarketListed, "0140"}, {"電子", kMarketListed, "0141"},
                     {"航運", kMarketListed, "0142"}, {"半導體", kMarketOtc, "0240"}};
    for (const auto& [i, iIndustry] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 1}, std::pair{3, 2},
                                       std::pair{4, 3}, std::pair{5, 3}})
        m_vStocks[size_t(i)].iIndustry = iIndustry;
    // Two warrants, on 2330 and 2317.
    auto add = [this](const char* pszCode, const char* pszName, uint16_t wCode, int iUnderlying, bool bCall,
                      int32_t iStrike, int iDays, double dRatio, const char* pszBroker) -> T_Warrant& {
        T_Warrant w;
        w.sCode = pszCode, w.sName = pszName, w.wCode = wCode, w.iUnderlying = iUnderlying, w.bCall = bCall;
        w.iStrike = iStrike, w.iDaysLeft = iDays, w.dRatio = dRatio, w.sBroker = pszBroker;
        m_vWarrants.push_back(w);
        return m_vWarrants.back();
    };
    add("030001", "台積電購01", 10001, 2, true, 100000, 120, 0.1, "元大");
    add("03002P", "鴻海售02", 10002, 1, false, 19000, 60, 0.1, "群益");
    // The two market indexes and a few sector indexes.
    m_vIndexes = {{"TSE", "加權指數", kMarketListed, -1, 2300000}, {"OTC", "櫃買指數", kMarketOtc, -1, 25000},
                  {"TSE01", "水泥類", kMarketListed, -1, 15800},   {"TSE02", "食品類", kMarketListed, -1, 210000},
                  {"OTC01", "生技醫療類", kMarketOtc, -1, 9200}};
    // The seven world indexes and three exchange rates of the international
    // indices screen's default boxes, taking turns, so that a short run sees
    // both kinds tick; then five more world indexes for the international
    // quote list's twelve.
    for (const char* pszCode :
         {"DJI", "TWD", "NKI", "EUR", "HSI", "NAS", "JPY", "SP5", "SHI", "KOR", "SOX", "UK01", "DE01", "FR01", "SG01"})
        for (const T_ForeignPlan& f : kForeign)
            if (std::string(f.pszCode) == pszCode)
                m_vForeign.push_back({f.pszCode, f.pszName, f.bCurrency, f.iDecimals, f.iReference, f.dVolatility});
    // Three months of the index future and two of the mini, walking on
    // their own in whole points; TAIFEX kind 148, the exchange's code words
    // 0 and 1. The mini's next month starts below its near one: its spread
    // is negative.
    m_vProducts = {{"TX", "台指", 0, kTaifexKind, -1, -1, 0}, {"MTX", "小台", 1, kTaifexKind, -1, -1, 0}};
    m_vFutures = {{0, 3, 30, 23045}, {0, 4, 60, 23060}, {0, 5, 90, 23080}, {1, 3, 30, 812}, {1, 4, 60, 810}};
    vAddViewMarkets(3);
    // The stock futures on 2330 in the index futures' near two months, at
    // the stock's reference less a small discount per month left, as the
    // full universe draws them without the noise.
    const int iSfProduct = static_cast<int>(m_vProducts.size());
    m_vProducts.push_back(tStockFuture(2, 0x2000));
    for (int k = 0; k < 2; ++k) {
        T_FuturesContract c{iSfProduct, static_cast<uint8_t>(3 + k), 30 + 30 * k,
                            iFuturesOnTick(m_vProducts.back(), m_vStocks[2].iReference * (1.0 - 0.0008 * (k + 1)))};
        c.bWithStock = true;
        m_vFutures.push_back(c);
    }
    // Index options: two months, seven strikes each, calls and puts; the
    // same of the stock options on 2330.
    vAddOptions(3, E_Expiries::kNearMonths);
    vAddStockOptions(3);
    // The weeklies after them, so that the other series keep their places.
    vAddOptions(3, E_Expiries::kWeeklies);
}

void C_Universe::vAddViewMarkets(int iMsciMonth) {
    // The MSCI-Taiwan futures (kind 0x8A, code word 15: "摩根") in two
    // months, walking on their own in tenths, and the yen spot rate (kind
    // 0x89, code word 10, month 0: "國際金融"): the dollar-yen rate of the
    // foreign market itself, at its reference and in its hundredths, so
    // that every screen showing the yen shows one price.
    const int iMsci = static_cast<int>(m_vProducts.size());
    m_vProducts.push_back({"STW", "摩台", 15, kMsciKind, -1, -1});
    T_FuturesProduct tYen{"USJPY", "日圓現", 10, kInterFinanceKind, -1, -1};
    int32_t iYenReference = 1502;
    for (size_t i = 0; i < m_vForeign.size(); ++i) {
        if (m_vForeign[i].sCode != "JPY") continue;
        tYen.iUnderlyingForeign = static_cast<int>(i);
        tYen.iDecimals = m_vForeign[i].iDecimals;
        iYenReference = m_vForeign[i].iReference;
    }
    m_vProducts.push_back(tYen);
    const uint8_t byNext = static_cast<uint8_t>(iMsciMonth % 12 + 1);
    m_vFutures.push_back({iMsci, static_cast<uint8_t>(iMsciMonth), 30, 5230});
    m_vFutures.push_back({iMsci, byNext, 60, 5245});
    m_vFutures.push_back({iMsci + 1, 0, 0, iYenReference});
    // Three more international-finance products (kind 0x89, code words
    // 11-13), each in a near and a far month, for the international-finance
    // board's near/far entries.
    const struct {
        const char* pszCode;
        const char* pszName;
        uint16_t wIndex;
        int32_t iNear, iFar;  // tenths
    } kFinance[] = {{"GC", "黃金", 11, 19852, 19876}, {"CL", "原油", 12, 782, 779}, {"DX", "美元指", 13, 1036, 1041}};
    for (const auto& f : kFinance) {
        const int iProduct = static_cast<int>(m_vProducts.size());
        m_vProducts.push_back({f.pszCode, f.pszName, f.wIndex, kInterFinanceKind, -1, -1});
        m_vFutures.push_back({iProduct, static_cast<uint8_t>(iMsciMonth), 30, f.iNear});
        m_vFutures.push_back({iProduct, byNext, 60, f.iFar});
    }
}

void C_Universe::vFull(uint32_t dwSeed, int iWarrants) {
    C_Random r(dwSeed * 2654435761u + 17);
    // Today's six stocks keep their codes, names and prices; the emerging
    // stocks and warrants are drawn anew.
    vSmall();
    m_vStocks.resize(6);
    m_vIndustries.clear();
    for (T_UniverseStock& t : m_vStocks) t.iIndustry = -1;
    m_vWarrants.clear();
    m_vFutures.clear();
    m_vProducts.clear();
    m_vIndexes.clear();
    m_vForeign.clear();
    std::set<int> setUsed;
    std::set<std::string> setNames;
    for (const T_UniverseStock& t : m_vStocks) {
        setUsed.insert(t.wCode);
        setNames.insert(t.sName);
    }
    auto sName = [&](const char* pszSuffix) {
        for (;;) {
            const int iLength = 2 + r.iBelow(3);  // characters
            std::string s;
            const bool bSuffix = r.iBelow(3) != 0;
            for (int i = 0; i < iLength - (bSuffix ? 1 : 0); ++i) s += kNamePool[r.iBelow(kNamePoolSize)];
            if (bSuffix) s += pszSuffix;
            if (setNames.insert(s).second) return s;
        }
    };
    auto vDraw = [&](T_UniverseStock& t) {
        t.iReference = iReferencePrice(r);
        t.dBeta = 0.4 + 1.2 * r.dUniform();
        t.dVolatility = 0.008 + 0.025 * r.dUniform();
        t.iDailyVolume = iDailyLots(r);
    };
    for (const T_IndustryPlan& p : kIndustries) {
        const int iIndustry = static_cast<int>(m_vIndustries.size());
        // Category codes: "01xx" listed, "02xx" OTC, "03xx" emerging, past
        // the numbers the program keeps for its special categories.
        const int iSameMarket = static_cast<int>(std::count_if(
            m_vIndustries.begin(), m_vIndustries.end(), [&p](const T_Industry& i) { return i.byMarket == p.byMarket; }));
        char sz[24];
        std::snprintf(sz, sizeof sz, "%02d%02d", p.byMarket + 1, 40 + iSameMarket);
        m_vIndustries.push_back({p.pszName, p.byMarket, sz});
        std::vector<int> vFree;
        for (int k = 0; k < 4; k += 2)
            for (int c = p.aRange[k]; p.aRange[k] && c <= p.aRange[k + 1]; ++c)
                if (!setUsed.count(c)) vFree.push_back(c);
        // A partial shuffle picks the codes; the list is kept in code order.
        const int n = std::min<int>(p.iCount, static_cast<int>(vFree.size()));
        for (int i = 0; i < n; ++i) std::swap(vFree[size_t(i)], vFree[size_t(i + r.iBelow(int(vFree.size()) - i))]);
        vFree.resize(size_t(n));
        std::sort(vFree.begin(), vFree.end());
        for (int c : vFree) {
            setUsed.insert(c);
            T_UniverseStock t;
            t.byMarket = p.byMarket;
            t.wCode = static_cast<uint16_t>(c);
            t.sCode = std::to_string(c);
            t.sName = sName(p.pszSuffix);
            t.iIndustry = iIndustry;
            vDraw(t);
            m_vStocks.push_back(t);
        }
    }
    // The fixed stocks' industries.
    auto iIndustryOf = [this](const char* pszName, uint8_t byMarket) {
        for (size_t i = 0; i < m_vIndustries.size(); ++i)
            if (m_vIndustries[i].byMarket == byMarket && std::string(m_vIndustries[i].pszName) == pszName)
                return static_cast<int>(i);
        return -1;
    };
    const char* const apszFixed[] = {"水泥", "其他電子", "半導體", "航運", "半導體", "半導體"};
    for (size_t i = 0; i < 6; ++i) {
        m_vStocks[i].iIndustry = iIndustryOf(apszFixed[i], m_vStocks[i].byMarket);
        m_vStocks[i].iDailyVolume = i == 2 ? 30000 : 12000;
        m_vStocks[i].dBeta = i == 2 ? 1.3 : 1.0;
    }
    // ETFs: "0050" ... "0059", then five-digit codes; 15 to 150 NT$.
    const int iEtfIndustry = static_cast<int>(m_vIndustries.size());
    m_vIndustries.push_back({"ETF", kMarketListed, "06"});
    for (int i = 0; i < 60; ++i) {
        T_UniverseStock t;
        const int c = i < 10 ? 50 + i : 600 + i * 5 + r.iBelow(5);
        char sz[8];
        std::snprintf(sz, sizeof sz, i < 10 ? "%04d" : "%05d", c);
        t.wCode = static_cast<uint16_t>(c);
        t.sCode = sz;
        t.sName = std::string(kNamePool[r.iBelow(kNamePoolSize)]) + kEtfThemes[i % 10];
        if (!setNames.insert(t.sName).second) t.sName += kNamePool[i % kNamePoolSize];
        t.iIndustry = iEtfIndustry;
        t.bEtf = true;
        vDraw(t);
        t.iReference = iOnTick((15.0 + 135.0 * r.dUniform()) * 100.0);
        t.dBeta = 0.9;
        t.dVolatility = 0.004;
        m_vStocks.push_back(t);
    }
    // Listed first, then OTC, then emerging; each market in code order, as
    // the name table and the grids show them.
    std::stable_sort(m_vStocks.begin(), m_vStocks.end(), [](const T_UniverseStock& a, const T_UniverseStock& b) {
        return a.byMarket != b.byMarket ? a.byMarket < b.byMarket : a.sCode < b.sCode;
    });

    // Indexes: the weighted and the OTC index, one per industry.
    m_vIndexes.push_back({"TSE", "加權指數", kMarketListed, -1, 2300000});
    m_vIndexes.push_back({"OTC", "櫃買指數", kMarketOtc, -1, 25000});
    for (size_t i = 0; i < m_vIndustries.size(); ++i) {
        const T_Industry& d = m_vIndustries[i];
        if (d.byMarket == kMarketEmerging || d.sCategoryCode == "06") continue;
        char sz[32];
        std::snprintf(sz, sizeof sz, "%s%02zu", d.byMarket == kMarketListed ? "TSE" : "OTC", i);
        m_vIndexes.push_back({sz, std::string(d.pszName) + "類", d.byMarket, static_cast<int>(i),
                              iOnTick((50.0 + 400.0 * r.dUniform()) * 100.0)});
    }
    for (const T_ForeignPlan& f : kForeign)
        m_vForeign.push_back({f.pszCode, f.pszName, f.bCurrency, f.iDecimals, f.iReference, f.dVolatility});

    // Warrants on the most traded stocks: calls and some puts, strikes
    // around the price, a month to a year left.
    std::vector<int> vByVolume;
    for (size_t i = 0; i < m_vStocks.size(); ++i)
        if (m_vStocks[i].byMarket != kMarketEmerging && !m_vStocks[i].bEtf) vByVolume.push_back(int(i));
    std::stable_sort(vByVolume.begin(), vByVolume.end(),
                     [this](int a, int b) { return m_vStocks[size_t(a)].iDailyVolume > m_vStocks[size_t(b)].iDailyVolume; });
    const int iUnderlyings = std::min<int>(300, static_cast<int>(vByVolume.size()));
    for (int i = 0; i < iWarrants && iUnderlyings > 0; ++i) {
        T_Warrant w;
        w.iUnderlying = vByVolume[size_t(r.iBelow(r.iBelow(iUnderlyings) + 1))];
        const T_UniverseStock& u = m_vStocks[size_t(w.iUnderlying)];
        w.bCall = r.iBelow(5) != 0;
        w.iStrike = iOnTick(u.iReference * (0.8 + 0.5 * r.dUniform()));
        w.iDaysLeft = 30 + r.iBelow(330);
        w.dRatio = 0.1 * (1 + r.iBelow(10));
        // Listed warrants "03xxxx" (calls) and "03xxxP" (puts); OTC "7xxxxx".
        char sz[8];
        if (u.byMarket == kMarketListed) std::snprintf(sz, sizeof sz, w.bCall ? "0%05d" : "0%04dP", 30000 + i);
        else std::snprintf(sz, sizeof sz, w.bCall ? "7%05d" : "7%04dP", i);
        w.sCode = sz;
        w.wCode = static_cast<uint16_t>(10000 + i);  // no stock's code word
        w.sName = u.sName.substr(0, 4) + kNamePool[i % kNamePoolSize] + (w.bCall ? "購" : "售") +
                  std::to_string(10 + i % 90);
        static const char* const kBrokers[] = {"元大", "凱基", "群益", "統一", "富邦"};
        w.sBroker = kBrokers[i % 5];
        m_vWarrants.push_back(w);
    }
    vAddFutures(r);
    m_vOptions.clear();
    m_vStockOptionProducts.clear();
    vAddOptions(50, E_Expiries::kAll);
    vAddStockOptions(3);
}

void C_Universe::vAddFutures(C_Random& r) {
    // The index futures: near two months and the next three quarterly
    // months. A new product is one row here with its key's index word and
    // route byte; its contracts follow.
    auto iIndex = [this](const char* pszName) {
        for (size_t i = 0; i < m_vIndexes.size(); ++i)
            if (m_vIndexes[i].sName == pszName) return static_cast<int>(i);
        return 0;
    };
    // The weighted-index futures trade in whole points; the sector ones in
    // fractions of a point, as the exchange's: 0.05 (hundredths) and 0.2
    // (tenths).
    m_vProducts = {{"TX", "台指", 0, kTaifexKind, 0, -1, 0, 1},
                   {"MTX", "小台", 1, kTaifexKind, 0, -1, 0, 1},
                   {"TE", "電子", 2, kTaifexKind, iIndex("半導體類"), -1, 2, 5},
                   {"TF", "金融", 3, kTaifexKind, iIndex("金融保險類"), -1, 1, 2}};
    // Stock futures on the hundred most traded listed and OTC stocks.
    std::vector<int> v;
    for (size_t i = 0; i < m_vStocks.size(); ++i)
        if (m_vStocks[i].byMarket != kMarketEmerging && !m_vStocks[i].bEtf) v.push_back(int(i));
    std::stable_sort(v.begin(), v.end(),
                     [this](int a, int b) { return m_vStocks[size_t(a)].iDailyVolume > m_vStocks[size_t(b)].iDailyVolume; });
    for (size_t i = 0; i < v.size() && i < 100; ++i) m_vProducts.push_back(tStockFuture(v[i], static_cast<uint16_t>(0x2000 + i)));
    for (size_t p = 0; p < m_vProducts.size(); ++p) {
        const T_FuturesProduct& d = m_vProducts[p];
        const double dSpot = d.iUnderlyingStock >= 0 ? m_vStocks[size_t(d.iUnderlyingStock)].iReference / 100.0
                                                     : m_vIndexes[size_t(d.iUnderlyingIndex)].iReference / 100.0;
        // The near two months, then the next three quarterly months.
        const int m0 = m_iBaseMonth;
        std::vector<int> vMonths = {m0, m0 + 1};
        if (d.iUnderlyingStock < 0)
            for (int m = m0 + 2; vMonths.size() < 5; ++m)
                if (m % 3 == 0) vMonths.push_back(m);
        for (int m : vMonths) {
            const int k = m - m0;
            T_FuturesContract c;
            c.iProduct = static_cast<int>(p);
            c.byMonth = static_cast<uint8_t>((m - 1) % 12 + 1);
            c.iDaysLeft = iDaysToMonthly(k, 15 + 30 * k);
            // A small discount per month left (the dividends ahead).
            const double dUnits = std::pow(10.0, d.iDecimals);
            c.iReference = iFuturesOnTick(d, dSpot * (1.0 - 0.0008 * (k + 1) + 0.0002 * r.dNormal()) * dUnits);
            m_vFutures.push_back(c);
        }
    }
    vAddViewMarkets((m_iBaseMonth - 1) % 12 + 1);
}

T_FuturesProduct C_Universe::tStockFuture(int iStock, uint16_t wIndex) const {
    const T_UniverseStock& t = m_vStocks[size_t(iStock)];
    return {"S" + t.sCode, t.sName.substr(0, 4) + "期", wIndex, kTaifexKind, -1, iStock, 2, 0};
}

uint16_t C_Universe::wOptionProduct(const T_OptionSeries& s) const {
    if (s.iProduct >= 0) return m_vStockOptionProducts[size_t(s.iProduct)].wIndex;
    return s.bWeekly ? static_cast<uint16_t>(kWeeklyOptionProduct + s.iWeek) : kIndexOptionProduct;
}

std::string C_Universe::sOptionProductCode(const T_OptionSeries& s) const {
    if (s.iProduct >= 0) return m_vStockOptionProducts[size_t(s.iProduct)].sCode;
    return s.bWeekly ? "TX" + std::to_string(s.iWeek) : "TXO";
}

std::string C_Universe::sOptionProductName(const T_OptionSeries& s) const {
    if (s.iProduct >= 0) return m_vStockOptionProducts[size_t(s.iProduct)].sName;
    return s.bWeekly ? "臺指週" + std::to_string(s.iWeek) + "選" : "臺指選";
}

void C_Universe::vAddOptions(int iStrikesEachSide, E_Expiries eExpiries) {
    // Index options: two weekly and three monthly expiries, fifty strikes
    // either side of the index at the exchange's steps (50 points for the
    // weeklies and the near month, 100 further out), calls and puts; the
    // small universe has the two nearest monthly expiries only.
    const double dIndex = m_vIndexes[0].iReference / 100.0;
    // (The months count from the near month: a weekly series is the near
    // month's, a monthly one the month of its expiry.)
    const struct {
        bool bWeekly;
        int iDaysLeft;
        int iStep;
        int iMonthsOn;
    } kExpiries[] = {{true, iDaysToWeekly(0, 5), 50, 0},
                     {true, iDaysToWeekly(1, 12), 50, 0},
                     {false, iDaysToMonthly(0, 20), 50, 0},
                     {false, iDaysToMonthly(1, 48), 100, 1},
                     {false, iDaysToMonthly(2, 76), 100, 2}};
    for (const auto& e : kExpiries) {
        if (eExpiries == E_Expiries::kNearMonths && (e.bWeekly || e.iMonthsOn > 1)) continue;
        if (eExpiries == E_Expiries::kWeeklies && !e.bWeekly) continue;
        const int iAtm = static_cast<int>(std::lround(dIndex / e.iStep)) * e.iStep;
        // A weekly's month and week are its expiry's (without a date, the
        // near month's, weeks 1 and 2).
        int iMonth = (m_iBaseMonth - 1 + e.iMonthsOn) % 12 + 1, iWeek = e.iDaysLeft / 7 + 1;
        if (e.bWeekly && m_iYear > 0) {
            const T_UniverseDate d = tUniverseDayAfter(m_iYear, m_iMonth, m_iDay, e.iDaysLeft);
            iMonth = d.iMonth;
            iWeek = (d.iDay - 1) / 7 + 1;
        }
        for (int k = -iStrikesEachSide; k <= iStrikesEachSide; ++k)
            for (bool bCall : {true, false}) {
                T_OptionSeries s;
                s.bWeekly = e.bWeekly;
                s.iWeek = e.bWeekly ? iWeek : 0;
                s.byMonth = static_cast<uint8_t>(iMonth);
                s.iDaysLeft = e.iDaysLeft;
                s.iStrike = iAtm + k * e.iStep;
                s.bCall = bCall;
                s.dVolatility = dSmile(0.16, dIndex, s.iStrike);
                const double d = dBlackScholes(bCall, dIndex, s.iStrike, e.iDaysLeft / 365.0, 0.015, s.dVolatility);
                s.iReference = std::max<int32_t>(1, static_cast<int32_t>(std::lround(d * 10.0)));
                m_vOptions.push_back(s);
            }
    }
}

void C_Universe::vAddStockOptions(int iStrikesEachSide) {
    // One product on 2330 ("CDO", product index 0x41 beside the index
    // options' 0x40), in the index options' two nearest monthly expiries;
    // strikes in whole NT$ at 25 NT$ from 1,000 NT$ up, 10 below 1,000 and
    // 5 below 500, around the stock's reference; a smile from 30%.
    int iStock = -1;
    for (size_t i = 0; i < m_vStocks.size(); ++i)
        if (m_vStocks[i].byMarket == kMarketListed && m_vStocks[i].wCode == 2330) iStock = static_cast<int>(i);
    if (iStock < 0) return;
    m_vStockOptionProducts.push_back({"CDO", "台積電選", 0x41, iStock});
    const int iProduct = static_cast<int>(m_vStockOptionProducts.size()) - 1;
    const double dSpot = m_vStocks[size_t(iStock)].iReference / 100.0;
    const int iStep = dSpot >= 1000 ? 25 : dSpot >= 500 ? 10 : 5;
    const int iAtm = static_cast<int>(std::lround(dSpot / iStep)) * iStep;
    for (int iMonthsOn : {0, 1})
        for (int k = -iStrikesEachSide; k <= iStrikesEachSide; ++k)
            for (bool bCall : {true, false}) {
                const int iDaysLeft = iDaysToMonthly(iMonthsOn, iMonthsOn == 0 ? 20 : 48);
                T_OptionSeries s;
                s.iProduct = iProduct;
                s.byMonth = static_cast<uint8_t>((m_iBaseMonth - 1 + iMonthsOn) % 12 + 1);
                s.iDaysLeft = iDaysLeft;
                s.iStrike = iAtm + k * iStep;
                s.bCall = bCall;
                s.dVolatility = dSmile(0.30, dSpot, s.iStrike);
                const double d = dBlackScholes(bCall, dSpot, s.iStrike, iDaysLeft / 365.0, 0.015, s.dVolatility);
                s.iReference = std::max<int32_t>(1, static_cast<int32_t>(std::lround(d * 10.0)));
                m_vOptions.push_back(s);
            }
}

double dBlackScholes(bool bCall, double S, double K, double T, double r, double v) {
    if (T <= 0 || v <= 0) return std::max(0.0, bCall ? S - K : K - S);
    const double d1 = (std::log(S / K) + (r + v * v / 2) * T) / (v * std::sqrt(T));
    const double d2 = d1 - v * std::sqrt(T);
    return bCall ? S * dNormalCdf(d1) - K * std::exp(-r * T) * dNormalCdf(d2)
                 : K * std::exp(-r * T) * dNormalCdf(-d2) - S * dNormalCdf(-d1);
}

double dSmile(double dAtm, double dSpot, double dStrike) {
    // Higher for strikes away from the money, more so below it.
    const double m = std::log(dStrike / dSpot);
    return dAtm * (1.0 - 0.3 * m + 6.0 * m * m);
}

std::vector<uint8_t> C_Universe::vNameTable(int64_t lToday, const std::map<std::string, int32_t>& mapEffective) const {
    using W = C_NameTableWriter;
    W w;
    // Category rows 0 to 3 are the kinds 0 (listed), 1 (OTC), 2 (warrants)
    // and 7 (stock options): the kind directory, the kind counts and the
    // best-five layout come from them.
    // Categories: the kinds, then the industries (and ETFs) of the listed
    // and OTC stocks.
    std::vector<T_NameCategory> vCategories = {W::tCategory(0, "上市", "K0", "0"), W::tCategory(1, "櫃檯", "K1", "1"),
                                               W::tCategory(2, "權證", "K2", "2"),
                                               W::tCategory(3, "股票選擇權", "K7", "7")};
    const int32_t iKindRows = static_cast<int32_t>(vCategories.size());
    std::vector<int> vRowOfIndustry(m_vIndustries.size(), -1);
    for (size_t i = 0; i < m_vIndustries.size(); ++i) {
        const T_Industry& d = m_vIndustries[i];
        if (d.byMarket == kMarketEmerging) continue;
        vRowOfIndustry[i] = static_cast<int>(vCategories.size());
        vCategories.push_back(W::tCategory(vRowOfIndustry[i], d.pszName, d.sCategoryCode.c_str(),
                                           d.byMarket == kMarketListed ? "01" : "02"));
    }
    // Headers 2 and 3 bound the industries the sector menus list; group 11
    // (4 and 5) holds none.
    w.vAddHeader({0, iKindRows - 1, iKindRows, static_cast<int32_t>(vCategories.size()) - 1, -1, -1, 0, 0});
    // Past the industries, the market categories "5000" and "5001" (no stock
    // of this market belongs to them) and group "00" over every category:
    // the second-generation screening finds its scopes' categories there.
    vCategories.push_back(W::tCategory(static_cast<int32_t>(vCategories.size()), "5000類", "K5000", "5000"));
    vCategories.push_back(W::tCategory(static_cast<int32_t>(vCategories.size()), "5001類", "K5001", "5001"));
    T_NameCategoryGroup tGroup00{};
    tGroup00.iLast = static_cast<int16_t>(vCategories.size() - 1);
    std::memcpy(tGroup00.szCode, "00", 2);
    w.vAddGroups({tGroup00});
    std::vector<T_StockNameRecord> vRecords;
    std::vector<std::vector<int32_t>> vMembership;
    std::vector<int32_t> vRowOfStock(m_vStocks.size(), -1);
    for (size_t i = 0; i < m_vStocks.size(); ++i) {
        const T_UniverseStock& t = m_vStocks[i];
        if (t.byMarket == kMarketEmerging) continue;
        vRowOfStock[i] = static_cast<int32_t>(vRecords.size());
        vRecords.push_back(W::tStock(t.byMarket, t.wCode, t.sCode.c_str(), t.sName.c_str()));
        if (auto it = mapEffective.find(t.sCode); it != mapEffective.end())
            vRecords.back().iEffective = it->second * 86400;
        std::vector<int32_t> v = {t.byMarket};
        if (t.iIndustry >= 0 && vRowOfIndustry[size_t(t.iIndustry)] >= 0) v.push_back(vRowOfIndustry[size_t(t.iIndustry)]);
        vMembership.push_back(v);
    }
    // The warrants after the stocks, each with its underlying and expiry.
    std::vector<std::pair<int32_t, int32_t>> vPairs, vDates;
    for (const T_Warrant& t : m_vWarrants) {
        const int32_t iRow = static_cast<int32_t>(vRecords.size());
        vRecords.push_back(W::tStock(2, t.wCode, t.sCode.c_str(), t.sName.c_str()));
        vMembership.push_back({2});
        vPairs.emplace_back(iRow, vRowOfStock[size_t(t.iUnderlying)]);
        vDates.emplace_back(iRow, static_cast<int32_t>(lToday + int64_t{86400} * t.iDaysLeft));
    }
    // The stock option products last (kind 7), each linked to its
    // underlying; the code word carries the product as the option screens
    // read it: the product index in its high byte, the route byte plus 128
    // in its low byte.
    for (const T_StockOptionProduct& p : m_vStockOptionProducts) {
        const T_UniverseStock& u = m_vStocks[size_t(p.iUnderlying)];
        T_StockNameRecord r = W::tStock(
            7, static_cast<uint16_t>(p.wIndex << 8 | static_cast<uint8_t>(kTaifexKind + 128)), p.sCode.c_str(),
            p.sName.c_str(), 1);
        r.byLinkKind = u.byMarket;
        r.wLinkCode = u.wCode;
        vRecords.push_back(r);
        vMembership.push_back({3});
    }
    w.vAddStocks(vRecords);
    w.vAddWarrantPairs(vPairs);
    w.vAddDates(vDates);
    // The near-month roll exceptions of 台指 (minutes): on the first day
    // after a roll, every kind-148 near month closes 15 later, 台指's opens
    // 15 later and closes 15 earlier; a previous-day entry for 台指.
    w.vAddRollExceptions({T_RollException{kTaifexKind, 0xFFFF, 0, 0, 15}, T_RollException{kTaifexKind, 0, 0, 15, -15},
                          T_RollException{kTaifexKind, 0, 1, 0, 0}});
    // The kernels take their rows by the market categories' names.
    w.vAddCategoryBits(vMembership, static_cast<int32_t>((vCategories.size() + 31) / 32 * 4));
    w.vAddCategories(vCategories);
    return w.aImage();
}

std::vector<uint8_t> C_Universe::vEmergingNames() const {
    std::vector<C_SectionFileWriter::T_Name> v;
    for (const T_UniverseStock& t : m_vStocks)
        if (t.byMarket == kMarketEmerging) v.push_back({t.sCode, t.sName, 112, t.wCode});
    C_SectionFileWriter w;
    w.vAddSection(7, C_SectionFileWriter::aNameList(v, true));
    return w.aImage();
}

}  // namespace N_QuoteServer
