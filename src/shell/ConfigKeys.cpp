#include "shell/ConfigKeys.h"

#include "foundation/BugOut.h"
#include "foundation/IniFile.h"
#include "platform/Big5.h"
#include "shell/ConfigValue.h"
#include "shell/DownloadTimes.h"
#include "shell/IniRef.h"
#include "shell/MappingTable.h"
#include "shell/ShellServices.h"
#include "shell/SystemConfig.h"

#include <arpa/inet.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>

using namespace N_ConfigValue;

namespace {

constexpr const char* kSection = "SYSTEM";

// What one rule sees: the settings, the file (for the corrections written
// back) and the fallback texts read earlier in the same pass.
struct T_Ctx {
    C_IniRef& rRef;
    T_SystemConfig& c;
    std::string sTel;
    std::string sTelBk;

    T_ConfigValue tGet(const char* pszKey) const {
        T_ConfigValue v;
        v.pszKey = pszKey;
        C_IniFile* f = rRef.pFile();
        const char* p = f ? f->pGetValue(pszKey, kSection) : nullptr;
        if (p) {
            v.bFound = true;
            v.sText.assign(p);
            v.sText.resize(N_Platform::uBig5CutPos(v.sText, kMaxValue));
        }
        return v;
    }
    void vWrite(const char* pszKey, const std::string& sValue) {
        C_IniSection sec(rRef, kSection);
        bIniSetValue(C_IniKey(sec, pszKey), sValue.c_str());
    }
};

using F_Rule = void (*)(T_Ctx&, const T_ConfigValue&);
struct T_Key {
    const char* pszKey;
    F_Rule pfnRule;
};

void vApply(T_Ctx& x, const T_Key* pKeys, size_t uCount) {
    for (size_t i = 0; i < uCount; ++i) pKeys[i].pfnRule(x, x.tGet(pKeys[i].pszKey));
}

// Whether the whole text is one integer literal of the base (blanks after it allowed).
bool bWholeInteger(const T_ConfigValue& v, int iBase = 0) {
    const char* p = v.sText.c_str();
    char* pEnd = nullptr;
    errno = 0;
    std::strtoll(p, &pEnd, iBase);
    if (pEnd == p || errno != 0) return false;
    while (*pEnd == ' ' || *pEnd == '\t') ++pEnd;
    return *pEnd == 0;
}

// A value in the file that its rule did not take as written: one line with
// the key, so that a wrong figure in CONFIG.DAT is never taken without a word.
void vTraceNotAsWritten(const T_ConfigValue& v, const std::string& sTaken) {
    if (!v.bFound || v.bEmpty()) return;
    iBugOut(0, "[CONFIG] %s=%s 超出範圍或無法讀取, 以 %s 使用", v.pszKey, v.sText.c_str(), sTaken.c_str());
}

// Integer in lo..hi taken, anything else replaced by the fallback. The
// integer is a C literal read up to the first character that is not part
// of it ("7 lots" is 7, "1e2" is 1, "0180" is 1); text left after it is
// traced with the figure taken.
int32_t lInRange(const T_ConfigValue& v, int32_t lLo, int32_t lHi, int32_t lOther) {
    const int32_t n = lInteger(v);
    const bool bWhole = v.bEmpty() || bWholeInteger(v);
    const int32_t lTaken = (n >= lLo && n <= lHi) ? n : lOther;
    if (lTaken != n || !bWhole) vTraceNotAsWritten(v, std::to_string(lTaken));
    return lTaken;
}

// An integer above what its setting holds (and the rules say nothing of)
// is taken as that most, traced.
int32_t lAtMost(const T_ConfigValue& v, int32_t n, int32_t lHi) {
    if (n <= lHi) return n;
    vTraceNotAsWritten(v, std::to_string(lHi));
    return lHi;
}

// Integer below 1 keeps the setting; above lHi it is lHi.
void vPositiveOrKeep(int32_t& r, const T_ConfigValue& v, int32_t lHi) {
    const int32_t n = lInteger(v);
    if (n >= 1) r = lAtMost(v, n, lHi);
}

// The history stores hold at most this many records.
constexpr int32_t kMostHistory = 32767;
// The most page-change interval, in seconds, that its timer holds: the
// screens count it in milliseconds in 32 bits.
constexpr int32_t kMostTvWallSeconds = 4294967;

// A number that is no port (above 65535, negative) keeps the setting: cut
// to 16 bits it would name another port.
void vPort(uint16_t& w, const T_ConfigValue& v) {
    int32_t n = lInteger(v);
    if (n < 0 || n > 65535) {
        vTraceNotAsWritten(v, std::to_string(T_SystemConfig::iPort(w)));
        return;
    }
    // 0 or no number at all names no port: the setting stays, traced as
    // every other value not taken as written (an empty value is not traced).
    if (n == 0) {
        vTraceNotAsWritten(v, std::to_string(T_SystemConfig::iPort(w)));
        return;
    }
    // A number with text after it: the number is the port, as the trace says.
    if (!bWholeInteger(v)) vTraceNotAsWritten(v, std::to_string(n));
    w = htons(static_cast<uint16_t>(n));
}

void vNetNumber(uint32_t& dw, const T_ConfigValue& v) {
    int32_t n = lInteger(v, 16);
    if (n != 0) dw = static_cast<uint32_t>(n);
}

// The pacing keys: a negative value keeps the setting. A missing or empty
// key keeps it too, so an older file without them still relays.
void vPace(int32_t& r, const T_ConfigValue& v) {
    if (v.bEmpty()) return;
    int32_t n = lInteger(v);
    if (n >= 0) r = n;
}

void vScreenFrame(T_Ctx& x, bool bOn) {
    x.c.bScreenFrame = bOn;
    if (!bOn)
        if (I_ShellScreens* s = pShellScreens()) s->vInvalidateAllScreens();
}

void vMonitorShow(T_Ctx& x, const T_ConfigValue& v) {
    x.c.tMonitors.vClear();
    if (bParseMonitorShow(v.sText, x.c.tMonitors)) return;
    vTraceNotAsWritten(v, "ISAUTOSPLIT");
    vApplyAutoSplit(x.tGet("ISAUTOSPLIT").sText, x.c.tMonitors);
}

void vMinScreenSize(T_Ctx& x, const T_ConfigValue& v) {
    x.c.vnMinScreenSize.clear();
    for (char ch : v.sText)
        if (ch == '0' || ch == '1') x.c.vnMinScreenSize.push_back(ch - '0');
}

// Sixteen hexadecimal characters, else eight zero bytes; the value is never traced.
void vDealPassKey(T_Ctx& x, const T_ConfigValue& v) {
    x.c.aDealPassKey.fill(0);
    const std::string& s = v.sText;
    if (s.size() != 16 || !std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(uint8_t(c)) != 0; })) {
        if (!v.bEmpty()) iBugOut(0, "[CONFIG] DEAL_PASSKEY is not 16 hexadecimal characters");
        return;
    }
    for (size_t i = 0; i < 8; ++i) x.c.aDealPassKey[i] = uint8_t(std::stoi(s.substr(2 * i, 2), nullptr, 16));
}

// A monitor number, from 1, of 16 bits: outside it is the nearest end
// (cut to 16 bits 65538 named monitor 2).
void vMainDisplayer(T_Ctx& x, const T_ConfigValue& v) {
    if (v.bEmpty()) {
        x.c.iMainDisplayer = 1;
        return;
    }
    const int32_t n = lInteger(v);
    x.c.iMainDisplayer = n < 1 ? 1 : lAtMost(v, n, 65535);
    if (n < 1) vTraceNotAsWritten(v, "1");
}

// One of the known screen sizes; another text is kept (nothing reads it) and traced.
void vResolution(T_Ctx& x, const T_ConfigValue& v) {
    x.c.sResolution = sText(v, 15);
    for (const char* psz : {"EGA", "VGA", "SVGA", "SVGA1024"})
        if (::strcasecmp(v.sText.c_str(), psz) == 0) return;
    vTraceNotAsWritten(v, v.sText);
}

void vPercentMark(T_Ctx& x, const T_ConfigValue& v) {
    char ch = v.cFirst();
    x.c.bShowPercentMark = !(ch == 'N' || ch == 'n');
}

void vLargeHold(T_Ctx& x, const T_ConfigValue& v) {
    int32_t n = lInteger(v);
    if (n == 400 || n == 1000) x.c.iLargeHoldVolume = n;
}

void vSmallHold(T_Ctx& x, const T_ConfigValue& v) {
    int32_t n = lInteger(v);
    if (n == 30 || n == 50) x.c.iSmallHoldVolume = n;
}

void vSelect(T_Ctx& x, const T_ConfigValue& v) { vSelectSwitch(x.c.tSelectSwitch, v); }
void vTradeVolFilter(T_Ctx& x, const T_ConfigValue& v) { vScannedSwitch(x.c.tTradeVolFilter, v); }
void vGuessVolFilter(T_Ctx& x, const T_ConfigValue& v) { vScannedSwitch(x.c.tGuessVolFilter, v); }
void vInOutFilter(T_Ctx& x, const T_ConfigValue& v) { vScannedSwitch(x.c.tInOutVolRateFilter, v); }
void vSmRateFilter(T_Ctx& x, const T_ConfigValue& v) { vScannedSwitch(x.c.tSmRateFilter, v); }
void vTotalVolFilter(T_Ctx& x, const T_ConfigValue& v) { vScannedSwitch(x.c.tTotalVolFilter, v); }

void vGuessVolRefRate(T_Ctx& x, const T_ConfigValue& v) {
    std::vector<std::string> items;
    if (!bListSwitch(x.c.bGuessVolRefRateFilter, v, items)) return;
    vListItem(items, 0, x.c.dGuessVolRefRate);
    vListItem(items, 1, x.c.iGuessVolRefCount);
    if (x.c.dGuessVolRefRate < 0 || x.c.iGuessVolRefCount < 0) x.c.bGuessVolRefRateFilter = false;
}

void vSecondaryHigh(T_Ctx& x, const T_ConfigValue& v) {
    std::vector<std::string> items;
    if (!bListSwitch(x.c.bSecondaryHighFilter, v, items)) return;
    for (size_t i = 0; i < 7; ++i) {
        vListItem(items, i, x.c.adSecondaryHigh[i]);
        if (x.c.adSecondaryHigh[i] <= 0) x.c.bSecondaryHighFilter = false;
    }
}

void vStockIdLen(T_Ctx& x, const T_ConfigValue& v) { vYesNo(x.c.bStockIdLenFilter, v); }
void vInsStock(T_Ctx& x, const T_ConfigValue& v) { vYesNo(x.c.bInsStockFilter, v); }

// A list switch of decimals, off when a parameter is below its bound.
template <size_t N>
void vDecimalList(bool& bOn, int32_t (&ai)[N], const T_ConfigValue& v, const int32_t (&aiMin)[N]) {
    std::vector<std::string> items;
    if (!bListSwitch(bOn, v, items)) return;
    for (size_t i = 0; i < N; ++i) vListItem(items, i, ai[i]);
    for (size_t i = 0; i < N; ++i)
        if (ai[i] < aiMin[i]) bOn = false;
}

// The grid filters: both readers treat them alike.
const T_Key kFilterKeys[] = {
    {"SelectSwitch", vSelect},
    {"TradeVolFilter", vTradeVolFilter},
    {"GuessVolRefRateFilter", vGuessVolRefRate},
    {"GuessVolFilter", vGuessVolFilter},
    {"InOutVolRateFilter", vInOutFilter},
    {"SMRateFilter", vSmRateFilter},
    {"TotalVolFilter", vTotalVolFilter},
    {"SecondaryHighFilter", vSecondaryHigh},
    {"STOCKID_LEN_FILTER", vStockIdLen},
    {"C_Q_S_INS_STOCK_FILTER", vInsStock},
};

struct T_Width {
    const char* pszKey;
    int32_t T_SystemConfig::*pMember;
    bool bDecimal;
    int32_t iEmpty;   // what a missing or empty value gives (full reader)
    bool bNode;       // the node reader reads it too
};

const T_Width kWidths[] = {
    {"YOYWidth", &T_SystemConfig::iYoyWidth, true, -1, true},
    {"MOMWidth", &T_SystemConfig::iMomWidth, true, -1, true},
    {"EPSWidth", &T_SystemConfig::iEpsWidth, true, -1, true},
    {"SMRateWidth", &T_SystemConfig::iSmRateWidth, true, -1, true},
    {"JPSheetWidth", &T_SystemConfig::iJpSheetWidth, true, 0, true},
    {"ClassTotalVol", &T_SystemConfig::iClassTotalVol, true, 0, true},
    {"SIcWidth", &T_SystemConfig::iSicWidth, true, 0, true},
    {"OscWidth", &T_SystemConfig::iOscWidth, false, -1, false},
    {"MoneyRemainRateWidth", &T_SystemConfig::iMoneyRemainRateWidth, false, -1, false},
    {"SecondaryHighWidth", &T_SystemConfig::iSecondaryHighWidth, false, -1, false},
    {"SecondaryLowWidth", &T_SystemConfig::iSecondaryLowWidth, false, -1, false},
    {"LimitVolRateWidth", &T_SystemConfig::iLimitVolRateWidth, false, -1, false},
    {"WeekRateWidth", &T_SystemConfig::iWeekRateWidth, false, -1, false},
    {"MonthRateWidth", &T_SystemConfig::iMonthRateWidth, false, -1, false},
    {"QuorterRateWidth", &T_SystemConfig::iQuarterRateWidth, false, -1, false},
    {"YearRateWidth", &T_SystemConfig::iYearRateWidth, false, -1, false},
    {"MoneyWidth", &T_SystemConfig::iMoneyWidth, false, -1, false},
    {"DayTradeRateWidth", &T_SystemConfig::iDayTradeRateWidth, false, -1, false},
    {"TurnOverWidth", &T_SystemConfig::iTurnOverWidth, false, -1, false},
    {"MarketWidth", &T_SystemConfig::iMarketWidth, false, -1, false},
    {"AbsBigInVolWidth", &T_SystemConfig::iAbsBigInVolWidth, false, -1, false},
    {"CapitalWidth", &T_SystemConfig::iCapitalWidth, false, -1, false},
    {"InstitutionalRateWidth", &T_SystemConfig::iInstitutionalRateWidth, false, -1, false},
    {"SmallRateWidth", &T_SystemConfig::iSmallRateWidth, false, -1, false},
    {"EPSYoYWidth", &T_SystemConfig::iEpsYoyWidth, false, -1, false},
    {"PEWidth", &T_SystemConfig::iPeWidth, false, -1, false},
    {"GrossProfitMarginWidth", &T_SystemConfig::iGrossProfitMarginWidth, false, -1, false},
    {"OperatingProfitMarginWidth", &T_SystemConfig::iOperatingProfitMarginWidth, false, -1, false},
    {"NetIncomeMarginWidth", &T_SystemConfig::iNetIncomeMarginWidth, false, -1, false},
    {"NonOperateWidth", &T_SystemConfig::iNonOperateWidth, false, -1, false},
    {"VolIncreaseColSize", &T_SystemConfig::iVolIncreaseColSize, false, -1, true},
    {"InOutVolRate", &T_SystemConfig::iInOutVolRate, false, -1, true},
    {"GuessRate", &T_SystemConfig::iGuessRate, false, -1, true},
    {"GuessVol", &T_SystemConfig::iGuessVol, false, -1, true},
    {"TotalVolWidth", &T_SystemConfig::iTotalVolWidth, false, -1, true},
};

const T_Width kDerivedWidths[] = {
    {"RSVWidth", &T_SystemConfig::iRsvWidth, false, -1, false},
    {"DIFWidth", &T_SystemConfig::iDifWidth, false, -1, false},
    {"J2Width", &T_SystemConfig::iJ2Width, false, -1, false},
    {"DMWidth", &T_SystemConfig::iDmWidth, false, -1, false},
    {"RSVRateWidth", &T_SystemConfig::iRsvRateWidth, false, -1, false},
    {"UpDownRateWidth", &T_SystemConfig::iUpDownRateWidth, false, -1, false},
    {"UpDownRateRateWidth", &T_SystemConfig::iUpDownRateRateWidth, false, -1, false},
    {"PreUpdownRateWidth", &T_SystemConfig::iPreUpDownRateWidth, false, -1, false},
};

void vFullWidths(T_Ctx& x, const T_Width* p, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const T_ConfigValue v = x.tGet(p[i].pszKey);
        x.c.*(p[i].pMember) = lWidth(v, p[i].bDecimal, p[i].iEmpty);
    }
}

void vNodeWidths(T_Ctx& x) {
    for (const T_Width& w : kWidths) {
        if (!w.bNode) continue;
        T_ConfigValue v = x.tGet(w.pszKey);
        if (!v.bEmpty()) x.c.*(w.pMember) = lWidth(v, w.bDecimal);
    }
}

// The derived field set, read while it is on.
void vDerivedKeys(T_Ctx& x) {
    T_SystemConfig& c = x.c;
    const std::pair<const char*, T_CountSwitch T_SystemConfig::*> counted[] = {
        {"DayRSVSwitch", &T_SystemConfig::tDayRsv}, {"MinRSVSwitch", &T_SystemConfig::tMinRsv},
        {"DayJ2Switch", &T_SystemConfig::tDayJ2},   {"MinJ2Switch", &T_SystemConfig::tMinJ2},
        {"DayM1Switch", &T_SystemConfig::tDayM1},   {"DayM2Switch", &T_SystemConfig::tDayM2},
        {"DayM3Switch", &T_SystemConfig::tDayM3},   {"DayM4Switch", &T_SystemConfig::tDayM4},
        {"DayM5Switch", &T_SystemConfig::tDayM5},
    };
    for (const auto& k : counted) vCountedSwitch(c.*(k.second), x.tGet(k.first));

    vDecimalList(c.bRsvFilter, c.aiRsvFilter, x.tGet("RSVFilter"), {1, 1, 0, 1});

    // Five decimals from the start of the value, without a switch letter.
    std::string rsv = x.tGet("RSVParameter").sText;
    size_t from = 0;
    for (int i = 0; i < 5 && from <= rsv.size(); ++i) {
        size_t next = rsv.find(',', from);
        std::string item = rsv.substr(from, next == std::string::npos ? std::string::npos : next - from);
        if (!item.empty()) c.aiRsvParameter[i] = lDecimal(item.c_str());
        if (next == std::string::npos) break;
        from = next + 1;
    }

    vDecimalList(c.bDayDifDm, c.aiDayDifDm, x.tGet("DayDIFDMSwitch"), {1, 1, 1});
    vDecimalList(c.bMinDifDm, c.aiMinDifDm, x.tGet("MinDIFDMSwitch"), {1, 1, 1});
    vYFlag(c.bBullIndex, x.tGet("BullIndexSwitch"));
    vYFlag(c.bBullIndexSimple, x.tGet("BullIndexSimpleVerSwitch"));
    vFullWidths(x, kDerivedWidths, 7);
    vDecimalList(c.bBullIndex5Rank, c.aiBullIndex5Rank, x.tGet("BullIndex5RankFilter"), {0, 0});
    vDecimalList(c.bBullIndex4Rank, c.aiBullIndex4Rank, x.tGet("BullIndex4RankFilter"), {0, 0});

    std::vector<std::string> items;
    if (bListSwitch(c.bRsvRateFilter, x.tGet("RSVRateFilter"), items)) {
        double d = c.iRsvRate;
        vListItem(items, 0, d);
        c.iRsvRate = static_cast<int32_t>(d);
        if (d < 0) c.bRsvRateFilter = false;
    }
}

void vPennaflex(T_Ctx& x, const T_ConfigValue& v) {
    T_SystemConfig& c = x.c;
    vYesNo(c.bPennaflex, v);
    if (c.bPennaflex) {
        vDerivedKeys(x);
        // Read after the other widths, and only while the set is on.
        vFullWidths(x, kDerivedWidths + 7, 1);
    } else {
        c.bDayDifDm = false;
        c.bMinDifDm = false;
    }
}

void vPhone(T_Ctx& x, const T_ConfigValue& v) {
    if (!v.bEmpty()) {
        x.c.sPhone = sText(v, 19);
        return;
    }
    C_MappingTable table;
    std::string phone;
    if (table.bLoad() && table.bGetMainScreenParameter("洽詢電話", phone) && !phone.empty()) {
        phone.resize(N_Platform::uBig5CutPos(phone, 19));
        if (phone != x.c.sPhone) x.c.sPhone = phone;
    }
}

void vServerAddress(T_Ctx& x, const T_ConfigValue& v, const char* pszKey, const std::string& sFallback,
                    std::string& rSetting) {
    if (v.bEmpty() && !sFallback.empty()) {
        rSetting = sFallback;
        x.vWrite(pszKey, sFallback);
    } else {
        rSetting = sText(v, 49);
    }
}

void vComPort(T_Ctx& x, const T_ConfigValue& v, const char* pszKey) {
    int32_t n = lInteger(v);
    if (v.bFound && (n < 0 || n > 8)) x.vWrite(pszKey, "0");
}

// The kernel and LAN threads read the LAN flags while the screen thread reads the settings
// again (connecting through the menu): a flag is worked out aside and stored only when it
// changes, so a read again neither writes under them nor shows a passing "off".
void vSetLanFlag(bool& rFlag, bool b) {
    if (rFlag != b) rFlag = b;
}

void vNetware(T_Ctx& x, const T_ConfigValue& v) {
    bool bNetware = false;
    vYFlag(bNetware, v);
    // The installation that relays to the others says so in its own
    // CONFIG.DAT ("DATASERVER(Y/N)", N by default), or the LAN start-up
    // decides.
    bool bServer = false;
    if (bNetware) vYFlag(bServer, x.tGet("DATASERVER(Y/N)"));
    vSetLanFlag(g_tLan.bNetware, bNetware);
    vSetLanFlag(g_tLan.bDataServer, bNetware && (bServer || rLanRole().bIsDataServer()));
}

void vTransports(T_Ctx& x, const T_ConfigValue& v) {
    bool ipx = false, udp = false;
    vYFlag(ipx, v);
    vYFlag(udp, x.tGet("USEUDP(Y/N)"));
    vSetLanFlag(g_tLan.bIpx, ipx && !udp);
    vSetLanFlag(g_tLan.bUdp, !(ipx && !udp));
    iBugOut(0, "{DS}-Client 使用 [%s][%s]", g_tLan.bIpx ? "IPX" : "NULL", g_tLan.bUdp ? "UDP" : "NULL");
}

void vAdapters(T_Ctx& x, const T_ConfigValue& v) {
    g_tLan.sIpxAdapter = sText(v, 19);
    g_tLan.sUdpAdapter = sText(x.tGet("UDPADAPTER"), 19);
    iBugOut(0, "DS IPX卡[%s] UDP卡[%s]", g_tLan.sIpxAdapter.c_str(), g_tLan.sUdpAdapter.c_str());
}

void vPorts(T_Ctx& x, const T_ConfigValue& v) {
    T_SystemConfig& c = x.c;
    vPort(c.wISocket, v);
    vPort(c.wOSocket, x.tGet("OSOCKET"));
    vPort(c.wIUdpSocket, x.tGet("IUDPSOCKET"));
    vPort(c.wOUdpSocket, x.tGet("OUDPSOCKET"));
    iBugOut(0, "IPX in[%d]out[%d] UDP in[%d]out[%d]", T_SystemConfig::iPort(c.wISocket),
            T_SystemConfig::iPort(c.wOSocket), T_SystemConfig::iPort(c.wIUdpSocket),
            T_SystemConfig::iPort(c.wOUdpSocket));
}

void vServerSave(T_Ctx& x, const T_ConfigValue& v) {
    if (bIsNetServer()) vNotNFlag(x.c.bServerSave, v);
    else x.c.bServerSave = false;
}

void vSubNet(T_Ctx& x, const T_ConfigValue& v) {
    if (!bIsNetServer() || v.bEmpty()) return;
    x.c.sSubNet = sText(v, 47);
    iBugOut(0, "讀到網域[%s]", x.c.sSubNet.c_str());
}

void vDscp(T_Ctx& x, const T_ConfigValue& v) {
    vPace(x.c.iDscpPacket, v);
    vPace(x.c.iDscpSecond, x.tGet("DSCP_SECOND"));
    iBugOut(0, "DS丟複合包速度 %d/%dms", x.c.iDscpPacket, x.c.iDscpSecond);
}

void vServerRecord(T_Ctx& x, const T_ConfigValue& v) {
    if (!bIsNetServer()) return;
    vYFlag(x.c.bServerRecordPacket, v);
    if (x.c.bServerRecordPacket) iBugOut(0, "◢█◣server要錄包");
}

void vAutoTele(T_Ctx& x, const T_ConfigValue& v) {
    vYFlag(x.c.bAutoTele, v);
    x.c.bAutoTeleSwitch = x.c.bAutoTele;
    rDownloadSchedule().bInitDownloadSchedule();
    if (x.c.bAutoTele) vWriteDownloadTimes();
}

void vShutdownTime(T_Ctx& x, const T_ConfigValue& v) {
    x.c.iAutoShutdownTime = iTimeTextToSeconds(v.bEmpty() ? std::string("99:00:00") : v.sText);
}

void vFutureOldPath(T_Ctx& x, const T_ConfigValue& v) {
    vYFlag(x.c.bFutureTransOldPath, v);
    if (x.c.bFutureTransOldPath) iBugOut(0, "★★期貨會轉舊路徑");
}

void vShowEmergencyTime(T_Ctx& x, const T_ConfigValue& v) {
    x.c.iShowEmergencyTime = lInRange(v, 1, 300, 30);
    iBugOut(0, "[%s]顯示緊急公告[%d]秒", x.c.bShowEmergency ? "要" : "不", x.c.iShowEmergencyTime);
}

void vUpDownRate(float& f, const T_ConfigValue& v) {
    double d = dReal(v.sText.c_str());
    f = (std::fabs(d) <= FLT_MAX) ? static_cast<float>(d) : 0.0f;
}

void vVolIncreaseRate(double& r, const T_ConfigValue& v) {
    double d = dReal(v.sText.c_str());
    r = (d > 0 && d <= 32767) ? d : 0;
}

#define RULE(body) [](T_Ctx & x, const T_ConfigValue & v) { body; }

const T_Key kFullKeys[] = {
    {"TEL", RULE(x.sTel = sText(v, 49))},
    {"TELBK", RULE(x.sTelBk = sText(v, 49))},
    {"IP_ADDR", RULE(vServerAddress(x, v, "IP_ADDR", x.sTel, x.c.sIpAddr))},
    {"IP_ADDRBK", RULE(vServerAddress(x, v, "IP_ADDRBK", x.sTelBk, x.c.sIpAddrBk))},
    {"COM", RULE(vComPort(x, v, "COM"))},
    {"COMBK", RULE(vComPort(x, v, "COMBK"))},
    {"AUTO", RULE(vExactY(x.c.bAuto, v))},
    {"PHONE", vPhone},
    // The LAN role is decided before every key read only on the data server.
    {"NETWARE(Y/N)", vNetware},
    {"USEIPX(Y/N)", vTransports},
    {"IPXADAPTER", vAdapters},
    {"SERVERNET", RULE(vNetNumber(x.c.dwServerNet, v))},
    {"CLIENTNET", RULE(vNetNumber(x.c.dwClientNet, v))},
    {"ISOCKET", vPorts},
    {"SERVERSAVE", vServerSave},
    {"SubNet", vSubNet},
    {"DSCP_PACKET", vDscp},
    {"NOTSEND_OPTION", RULE(vYFlag(x.c.bNotSendOption, v))},
    {"NOTSEND_TFETWI", RULE(vYFlag(x.c.bNotSendTfeTwi, v))},
    {"NOTSEND_SUBS", RULE(vYFlag(x.c.bNotSendSubs, v))},
    {"NOTSEND_GF", RULE(vYFlag(x.c.bNotSendGf, v))},
    {"NOTSEND_OTC", RULE(vYFlag(x.c.bNotSendOtc, v))},
    {"NOTSEND_OCS", RULE(vYFlag(x.c.bNotSendOcs, v))},
    {"NOTSEND_STOCKFU", RULE(vYFlag(x.c.bNotSendStockFu, v))},
    {"NOTSEND_0x003", RULE(vYFlag(x.c.bNotSend003, v))},
    {"NOTSEND_0x5F3", RULE(vYFlag(x.c.bNotSend5F3, v))},
    {"HAVEDOSCLIENT", RULE(vYFlag(x.c.bHaveDosClient, v))},
    {"IsRecordPacket", RULE(vYFlag(x.c.bRecordPacket, v))},
    {"REMOTE_SHELL", RULE(vYFlag(x.c.bRemoteShell, v))},
    {"REMOTE_EXEC", RULE(vYFlag(x.c.bRemoteExec, v))},
    {"REMOTE_FILES", RULE(vYFlag(x.c.bRemoteFiles, v))},
    {"TS_REDIRECT_ALLOW", RULE(x.c.sRedirectAllow = sText(v, 255))},
    {"RR_PacketFile", RULE(if (!v.bEmpty()) x.c.sRecordPacketFile = sText(v, 99))},
    {"ReplayTimeCount", RULE(int32_t n = lInteger(v); x.c.iReplayTimeCount = n < 1 ? 0 : n)},
    {"ReplayPacketCount", RULE(int32_t n = lInteger(v); x.c.iReplayPacketCount = n < 1 ? -1 : n)},
    {"ServerRecordPacket", vServerRecord},

    {"HIS_DAYMAX", RULE(x.c.iHisDayMax = lInRange(v, 1, 32766, 32767))},
    {"HIS_MINMAX", RULE(x.c.iHisMinMax = lInRange(v, 1, 545, 546))},
    {"HIS_TFEMIN1COUNT", RULE(x.c.iHisTfeMin1Count = lInRange(v, 1, 32766, 32767))},
    {"OI_HIS", RULE(vPositiveOrKeep(x.c.iOiHis, v, kMostHistory))},
    {"TWF_HIS", RULE(vPositiveOrKeep(x.c.iTwfHis, v, kMostHistory))},
    {"GHR_HIS", RULE(vPositiveOrKeep(x.c.iGhrHis, v, kMostHistory))},
    {"OTH_HIS", RULE(vPositiveOrKeep(x.c.iOthHis, v, kMostHistory))},
    // Held in 16 bits: a figure above the most is the most (cut, 70000 named 4464).
    {"JP_HIS", RULE(const int32_t n = lInteger(v); if (n >= 1) x.c.nJpHis = static_cast<int16_t>(lAtMost(v, n, kMostHistory)))},
    {"AUTOTELE", vAutoTele},
    {"AUTOSHUTDOWNTIME", vShutdownTime},
    {"TELE_SUBS_MIN", RULE(vYFlag(x.c.bTeleSubsMin, v))},
    {"FutureTransOldPath", vFutureOldPath},
    {"TRANSLATOR_STOCKOPTION", RULE(vYFlag(x.c.bTranslatorStockOption, v))},
    {"BISDIVUSE", RULE(vExactNotN(x.c.bDivUse, v))},

    {"RESOLUTION", vResolution},
    {"ISFULLSCREEN", RULE(vYFlag(x.c.bFullScreen, v))},
    {"SCREEN_FRAME_SWITCH", RULE(if (!v.bEmpty()) vScreenFrame(x, v.cFirst() == 'Y' || v.cFirst() == 'y'))},
    {"MainScreenDisplayer", vMainDisplayer},
    {"MONITORSHOW", vMonitorShow},
    {"MINSCREENSIZE", vMinScreenSize},
    {"QUOBAR", RULE(vNOnly(x.c.bQuoBar, v))},
    {"BLINK", RULE(vNOnly(x.c.bBlink, v))},
    {"TVWALL", RULE(vYFlag(x.c.bTvWall, v))},
    {"TVWALLRefreshTime", RULE(int32_t n = lInteger(v); x.c.iTvWallRefreshTime = n < 1 ? 30 : lAtMost(v, n, kMostTvWallSeconds))},
    {"SHOW_QUOTE_PERCENTAGEMARK", vPercentMark},
    {"OTHER_TEK", RULE(vNOnly(x.c.bOtherTek, v))},
    {"FILLREDKBAR", RULE(vYFlag(x.c.bFillRedKBar, v))},
    {"UPDATE_EXIT", RULE(vYFlag(x.c.bUpdateExit, v))},

    {"IS_QuoControl", RULE(vYFlag(x.c.bQuoControl, v))},
    {"IS_KindQuoControl", RULE(vYFlag(x.c.bKindQuoControl, v))},
    {"SelfStockNO", RULE(int32_t n = lInteger(v); x.c.iSelfStockNo = n < 1 ? 500 : n)},
    {"SelfKindNO", RULE(int32_t n = lInteger(v); x.c.iSelfKindNo = n < 1 ? 100 : n)},
    {"IsShowEmergency", RULE(vYFlag(x.c.bShowEmergency, v))},
    {"ShowEmergencyTime", vShowEmergencyTime},
    {"CONSULTANTMEDIA", RULE(vYFlag(x.c.bConsultantMedia, v))},
    {"ROBOT_SEARCH", RULE(vExactNotN(x.c.bRobotSearch, v))},
    {"FS_REALTIME", RULE(vYOnly(x.c.bFsRealTime, v))},
    {"NETCACULATE", RULE(vYOnly(x.c.bNetCalculate, v))},

    {"USED_DEAL", RULE(vYFlag(x.c.bUsedDeal, v))},
    {"IPX_DEAL", RULE(vYFlag(x.c.bIpxDeal, v))},
    {"DEAL_SENDERS", RULE(x.c.sDealSenders = sText(v, 255))},
    {"AUTO_READ_DEAL", RULE(vYFlag(x.c.bAutoReadDeal, v))},
    {"NONORDER", RULE(vYOnly(x.c.bNonOrder, v))},
    {"NONPASSWORD", RULE(vYOnly(x.c.bNonPassword, v))},
    {"DEAL_PASSKEY", vDealPassKey},
    {"DEAL_PASS_OPEN", RULE(vYOnly(x.c.bDealPassOpen, v))},

    {"QUOTE_LARGEHOLD_VOLUME", vLargeHold},
    {"QUOTE_SMALLHOLD_VOLUME", vSmallHold},

    {"HigherTradeVol", RULE(x.c.iHigherTradeVol = lInRange(v, 1, 32767, 1))},
    {"LowerTradeVol", RULE(x.c.iLowerTradeVol = lInRange(v, 1, 32767, 1))},
    {"HigherUpDownRate", RULE(vUpDownRate(x.c.fHigherUpDownRate, v))},
    {"LowerUpDownRate", RULE(vUpDownRate(x.c.fLowerUpDownRate, v))},
    {"HigherVolIncreaseRate", RULE(vVolIncreaseRate(x.c.dHigherVolIncreaseRate, v))},
    {"LowerVolIncreaseRate", RULE(vVolIncreaseRate(x.c.dLowerVolIncreaseRate, v))},
    {"HigherHint", RULE(vExactY(x.c.bHigherHint, v))},
    {"LowerHint", RULE(vExactY(x.c.bLowerHint, v))},
    {"HigherAddColumn", RULE(vExactY(x.c.bHigherAddColumn, v))},
};

const T_Key kNodeKeys[] = {
    {"RESOLUTION", vResolution},
    {"QUOBAR", RULE(vNOnly(x.c.bQuoBar, v))},
    {"BISDIVUSE", RULE(vExactYesNo(x.c.bDivUse, v))},
    {"IS_QuoControl", RULE(vYesNo(x.c.bQuoControl, v))},
    {"IS_KindQuoControl", RULE(vYesNo(x.c.bKindQuoControl, v))},
    {"MainScreenDisplayer", vMainDisplayer},
    {"MONITORSHOW", vMonitorShow},
    {"MINSCREENSIZE", vMinScreenSize},
    {"DEALONLY", RULE(vYOnly(x.c.bDealOnly, v))},
    {"NONORDER", RULE(vYOnly(x.c.bNonOrder, v))},
    {"NONPASSWORD", RULE(vYOnly(x.c.bNonPassword, v))},
    {"DEALONLYTIME",
     RULE(int64_t n = int64_t{lDecimal(v.sText.c_str())} * 18; x.c.iDealOnlyTime =
              (n >= 0 && n <= 20000) ? static_cast<int32_t>(n) : 10800)},
    {"SERVERNET", RULE(vNetNumber(x.c.dwServerNet, v))},
    {"CLIENTNET", RULE(vNetNumber(x.c.dwClientNet, v))},
    {"BLINK", RULE(vNOnly(x.c.bBlink, v))},
    {"USED_DEAL", RULE(vYesNo(x.c.bUsedDeal, v))},
    {"IPX_DEAL", RULE(vYesNo(x.c.bIpxDeal, v))},
    {"AUTO_READ_DEAL", RULE(vYesNo(x.c.bAutoReadDeal, v))},
    {"INQUIRE_DEAL", RULE(vYesNo(x.c.bInquireDeal, v))},
    {"INQUIRE_GHR", RULE(vYesNo(x.c.bInquireGhr, v))},
    {"INQUIRE_CASH", RULE(vYesNo(x.c.bInquireCash, v))},
    {"FS_REALTIME", RULE(vYOnly(x.c.bFsRealTime, v))},
    {"TVWALL", RULE(vYesNo(x.c.bTvWall, v))},
    {"SCREEN_FRAME_SWITCH", RULE(char ch = v.cFirst(); if (ch == 'Y' || ch == 'y') vScreenFrame(x, true);
                                 else if (ch == 'N' || ch == 'n') vScreenFrame(x, false))},
    {"TVWALLRefreshTime", RULE(vPositiveOrKeep(x.c.iTvWallRefreshTime, v, kMostTvWallSeconds))},
};

const T_Key kNodeTailKeys[] = {
    {"SHOW_QUOTE_PERCENTAGEMARK", vPercentMark},
    {"QUOTE_LARGEHOLD_VOLUME", vLargeHold},
    {"QUOTE_SMALLHOLD_VOLUME", vSmallHold},
    {"FILLREDKBAR", RULE(vExactYesNo(x.c.bFillRedKBar, v))},
    {"CONSULTANTMEDIA", RULE(vExactYesNo(x.c.bConsultantMedia, v))},
    {"HigherHint", RULE(vExactYesNo(x.c.bHigherHint, v))},
    {"LowerHint", RULE(vExactYesNo(x.c.bLowerHint, v))},
    {"HigherAddColumn", RULE(vExactYesNo(x.c.bHigherAddColumn, v))},
};

#undef RULE

template <size_t N>
void vApply(T_Ctx& x, const T_Key (&keys)[N]) {
    vApply(x, keys, N);
}

}  // namespace

bool bParseMonitorShow(const std::string& sValue, T_MonitorLists& rLists) {
    bool bAny = false;
    for (size_t i = 0; i < sValue.size(); ++i) {
        char ch = sValue[i];
        char up = (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch;
        char next = i + 1 < sValue.size() ? sValue[i + 1] : 0;
        switch (up) {
            // A hidden monitor gets "no" in every list, so entry i of each
            // list stays monitor i.
            case 'N': rLists.vAppend(false, false, false, ""); break;
            case 'Y': rLists.vAppend(true, false, true, ""); break;
            case 'A': rLists.vAppend(true, true, true, ""); break;
            case 'F': rLists.vAppend(true, true, false, ""); break;
            case '4': rLists.vAppend(true, true, false, "4"); break;
            case 'V':
            case 'H': {
                bool ok = up == 'V' ? (next == '2' || next == '3' || next == '4') : next == '2';
                if (ok) rLists.vAppend(true, true, false, std::string(1, up) + next);
                ++i;  // the digit, or the character that is not one
                if (!ok) continue;
                break;
            }
            default: continue;
        }
        bAny = true;
    }
    return bAny;
}

// "N" keeps the monitor whole, "F" cuts it into parts of its own size;
// anything else, an empty or missing value too, cuts it into standard parts.
void vApplyAutoSplit(const std::string& sValue, T_MonitorLists& rLists) {
    const char ch = sValue.empty() ? 'Y' : sValue[0];
    if (ch == 'N' || ch == 'n') rLists.vAppend(true, false, true, "");
    else if (ch == 'F' || ch == 'f') rLists.vAppend(true, true, false, "");
    else rLists.vAppend(true, true, true, "");
}

int iTimeTextToSeconds(const std::string& sText) {
    const char* p = sText.c_str();
    while (*p == ' ' || *p == '\t') ++p;
    char* end = nullptr;
    long h = std::strtol(p, &end, 10);
    p = end;
    if (*p) ++p;  // one separator
    long m = std::strtol(p, nullptr, 10);
    return static_cast<int>(h * 3600 + m * 60);
}

void vApplyFullConfigKeys(C_IniRef& rRef) {
    T_Ctx x{rRef, g_tConfig, {}, {}};
    vApply(x, kFullKeys);
    vFullWidths(x, kWidths, sizeof kWidths / sizeof kWidths[0]);
    vApply(x, kFilterKeys);
    vPennaflex(x, x.tGet("IsPennaflexVersion"));
}

void vApplyNodeConfigKeys(C_IniRef& rRef) {
    T_Ctx x{rRef, g_tConfig, {}, {}};
    vApply(x, kNodeKeys);
    vNodeWidths(x);
    vApply(x, kFilterKeys);
    vApply(x, kNodeTailKeys);
}

void vApplyApSetupKeys(C_IniRef& rRef) {
    T_Ctx x{rRef, g_tConfig, {}, {}};
    vYFlag(g_tConfig.bFullScreen, x.tGet("ISFULLSCREEN"));
    if (I_ShellScreens* s = pShellScreens())
        if (s->bFullScreen() != g_tConfig.bFullScreen) s->vActivateScreens(g_tConfig.bFullScreen);
    g_tConfig.bTekGuessBar = x.tGet("TEKGUESSBAR").cFirst() != 'N';
}
