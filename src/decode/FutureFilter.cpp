#include "decode/FutureFilter.h"

#include <cstring>

namespace {

struct T_Default {
    uint8_t byMarket;
    uint16_t wCode;
    uint8_t byMonth;
    const char* pszSymbol;
    const char* pszName;
};

constexpr T_Default kFirstGroup[] = {
    {0x94, 0xFFFF, 0xFF, "TFE", "台期"},      {0x96, 0xFFFF, 0xFF, "TFESpread", "台期價差"},
    {0x91, 7, 0, "TCME", "利率期貨指數"},      {0x91, 2, 0, "DXTT", "利率期貨指數"},
    {0x8A, 15, 0xFF, "TW", "摩根混合盤"},     {0x8A, 16, 0xFF, "TWO", "摩一上午盤"},
    {0x8A, 17, 0xFF, "TWA", "摩二下午盤"},    {0x89, 10, 0, "USJPY", "日圓現"},
    {0x89, 92, 0, "EUUSY", "歐元現"},         {0x89, 6, 0, "GBUSY", "英磅現"},
    {0x89, 7, 0, "USCHY", "瑞郎"},            {0x89, 94, 0, "USTDY", "新台幣"},
    {0x88, 16, 0, "NSDQY", "美科現"},         {0x88, 12, 0, "DJIA", "道瓊指"},
    {0x88, 13, 0, "SOXY", "費城半導體"},      {0x88, 7, 0, "SPY", "SP指"},
    {0x8A, 18, 0, "SGNAY", "日經指"},         {0x90, 0, 0, "HKHAY", "恆生指"},
    {0x90, 1, 0, "KORY", "漢城指"},
};
constexpr T_Default kSecondGroup[] = {
    {0x81, 33, 0xFF, "EC", "歐元期"},
    {0x8A, 18, 0xFF, "SGNA", "星日經"},
    {0x90, 0, 0xFF, "HKHA", "恆生期"},
};

void vCopy(char* pOut, size_t uRoom, const char* psz) {
    std::memset(pOut, 0, uRoom);
    if (psz) std::strncpy(pOut, psz, uRoom - 1);
}

}  // namespace

bool L_FutureFilter::Init(int32_t iMode) {
    m_pTable = std::make_unique<std::map<uint32_t, T_FutureFilterEntry>>();
    if (iMode <= 0 || iMode == 2)
        for (const T_Default& d : kFirstGroup) RouteEnable(d.byMarket, d.wCode, d.byMonth, d.pszSymbol, d.pszName);
    if (iMode != 3)
        for (const T_Default& d : kSecondGroup) RouteEnable(d.byMarket, d.wCode, d.byMonth, d.pszSymbol, d.pszName);
    return true;
}

bool L_FutureFilter::RouteEnable(uint8_t byMarket, uint16_t wCode, uint8_t byMonth, const char* pszSymbol,
                                 const char* pszName) {
    if (!m_pTable) m_pTable = std::make_unique<std::map<uint32_t, T_FutureFilterEntry>>();
    T_FutureFilterEntry e{};
    e.byMonth = byMonth;
    e.wCode = wCode;
    e.byMarket = byMarket;
    vCopy(e.szSymbol, sizeof e.szSymbol, pszSymbol);
    vCopy(e.szName, sizeof e.szName, pszName);
    (*m_pTable)[dwKey(byMarket, wCode, byMonth)] = e;
    return true;
}

bool L_FutureFilter::bAccept(uint32_t dwFutureKey) const {
    if (!m_pTable) return true;
    const uint8_t m = static_cast<uint8_t>(dwFutureKey >> 24);
    const uint16_t c = static_cast<uint16_t>(dwFutureKey >> 8);
    const uint8_t t = static_cast<uint8_t>(dwFutureKey);
    if (bHas(m, 0xFFFF, 0xFF)) return true;
    if (c != 0xFFFF && bHas(m, c, 0xFF)) return true;
    if (t != 0xFF && bHas(m, 0xFFFF, t)) return true;
    return c != 0xFFFF && t != 0xFF && bHas(m, c, t);
}
