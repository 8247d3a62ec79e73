// The warrant list file of the played warrants.
#include "quoteserver/MarketData.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace N_QuoteServer {

namespace {

// The shown form of a stored code: the letter forms of the first two
// characters back to their digits (the terminal shows "H-0003" as "700003").
std::string sShownCode(const std::string& sCode) {
    static const char* const kPairs[][2] = {{"B-", "10"}, {"E-", "40"}, {"H-", "70"}, {"J-", "90"}};
    for (const auto& p : kPairs)
        if (sCode.compare(0, 2, p[0]) == 0) return p[1] + sCode.substr(2);
    return sCode;
}

std::string sAttr(const char* pszName, const std::string& sValue) {
    return std::string(" ") + pszName + "=\"" + sValue + "\"";
}

std::string sFixed(double d, int iDecimals) {
    char sz[48];
    std::snprintf(sz, sizeof sz, "%.*f", iDecimals, d);
    return sz;
}

}  // namespace

std::string C_MarketData::sSubsXml() const {
    tm tDay{};
    tDay.tm_year = m_iYear - 1900;
    tDay.tm_mon = m_iMonth - 1;
    tDay.tm_mday = m_iDay;
    const time_t tToday = timegm(&tDay);
    auto sDate = [tToday](int iDays) {
        const time_t t = tToday + time_t{86400} * iDays;
        tm d{};
        gmtime_r(&t, &d);
        char sz[40];  // room for any int the compiler cannot rule out
        std::snprintf(sz, sizeof sz, "%04d/%02d/%02d", d.tm_year + 1900, d.tm_mon + 1, d.tm_mday);
        return std::string(sz);
    };
    const std::vector<T_Warrant>& vWarrants = m_universe.vWarrants();
    const std::vector<T_UniverseStock>& vStocks = m_universe.vStocks();
    std::string s = "<?xml version=\"1.0\" encoding=\"big5\"?>\r\n<XNAME>\r\n";
    for (const bool bCall : {true, false}) {
        s += std::string("<KIND NAME=\"") + (bCall ? "認購權證" : "認售權證") + "\">\r\n";
        for (size_t i = 0; i < vWarrants.size(); ++i) {
            const T_Warrant& w = vWarrants[i];
            if (w.bCall != bCall) continue;
            const int iIssued = 60;  // listed two months ago
            s += "<STOCK";
            s += sAttr("ID", sShownCode(w.sCode));
            s += sAttr("NAME", w.sName) + sAttr("NAMEV2", w.sName);
            s += sAttr("DROPDATE", "");
            s += sAttr("PSTRIKE", sFixed(w.iStrike / 100.0, 2));
            s += sAttr("VOLUME", "5000");
            s += sAttr("RATIO", sFixed(w.dRatio, 3));
            s += sAttr("REFPSTRIKE", sFixed(w.iStrike / 100.0, 2));
            s += sAttr("OTYPE", w.bAmerican ? "1" : "0");
            s += sAttr("EXERSTART", sDate(w.bAmerican ? -iIssued : w.iDaysLeft));
            s += sAttr("EXEREND", sDate(w.iDaysLeft));
            s += sAttr("STARTDATE", sDate(-iIssued));
            s += sAttr("REFRATIO", sFixed(w.dRatio, 3));
            s += sAttr("BROKER", w.sBroker);
            s += sAttr("LAST_TXN", sDate(w.iDaysLeft - 4));
            s += sAttr("ISSUE_AMT", "7500000");
            s += sAttr("ISSUE_PRC", "1.50");
            s += sAttr("ISSUE_YMD", sDate(-iIssued - 3));
            s += sAttr("PREMIUM_R", "12.50");
            s += sAttr("LIMIT_PRICE", sFixed(w.iLimit / 100.0, 2));
            s += sAttr("HIS_VOLATILITY", sFixed(m_model.dWarrantVolatility(static_cast<int>(i)) * 100.0, 2));
            s += sAttr("TD_1Y", sFixed(C_MarketModel::dRate() * 100.0, 2));
            s += sAttr("STRIKE_CURR_CODE", "TWD");
            s += ">" + vStocks[size_t(w.iUnderlying)].sCode;
            if (w.iUnderlying2 >= 0) s += ", " + vStocks[size_t(w.iUnderlying2)].sCode;
            s += "</STOCK>\r\n";
        }
        s += "</KIND>\r\n";
    }
    s += "</XNAME>\r\n";
    return s;
}

}  // namespace N_QuoteServer
