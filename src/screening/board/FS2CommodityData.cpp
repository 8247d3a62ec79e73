/*
 * Binds a commodity to the handles and field indexes the board's panels read, and turns raw
 * prices, volumes and times into cell text with colours. bBind resolves field names to indexes
 * once, so later reads go by index; until then the indexes are -1 and iStatus yields 0. The price
 * path runs from vPriceCell through szPriceText to szCompactPrice, taking reference, decimals and
 * limits from the status handle at the moment of the call.
 */
#include "screening/board/FS2CommodityData.h"

#include "gui/FixedPointText.h"
#include "kernel/Commodity.h"
#include "kernel/Kernel.h"
#include "kernel/TickStructInfo.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace N_FS2MixQuo {

namespace {

// Taipei is eight hours ahead of UTC all year.
constexpr int64_t kTaipeiOffsetSeconds = 28800;

}  // namespace

// The position in this table is the E_Status value: bBind stores the index of name i in slot i. A
// field added or moved here must change in the enum at the same place.
const char* const C_FS2CommodityData::kStatusNames[kStatusCount] = {
    "參考價",   "小數位數", "漲停價",   "跌停價",   "委買價一", "委買價二", "委買價三", "委買價四",
    "委買價五", "委買量一", "委買量二", "委買量三", "委買量四", "委買量五", "委賣價一", "委賣價二",
    "委賣價三", "委賣價四", "委賣價五", "委賣量一", "委賣量二", "委賣量三", "委賣量四", "委賣量五",
    "內盤量",   "外盤量",   "總成交量", "總買進成交筆", "總賣出成交筆", "當期最高價", "當期最低價"};
const char* const C_FS2CommodityData::kTickNames[kTickCount] = {"時間", "委買價", "委賣價", "成交價", "成交量"};
const char* const C_FS2CommodityData::kFuturesTickNames[kFutCount] = {"時間", "累計委買筆數", "累計委賣筆數",
                                                                       "累計委買口數", "累計委賣口數"};

std::string szCompactPrice(int32_t iPrice, int32_t iReference, int32_t iDecimals, int32_t& iColor) {
    iColor = iPrice == iReference ? 15 : iPrice > iReference ? 12 : 11;
    const int d = std::clamp<int32_t>(iDecimals, 0, 9);
    // 20 bytes hold any int32_t with its sign and ten digits of padding.
    char szFormat[16];
    // The width counts the minus sign. With two decimals, 5 is formatted by "%03d" to "005" and -5
    // by "%04d" to "-005", so at least one digit stands before the decimals.
    std::snprintf(szFormat, sizeof szFormat, "%%0%dd", iPrice < 0 ? d + 2 : d + 1);
    char sz[20];
    std::snprintf(sz, sizeof sz, szFormat, iPrice);
    std::string s(sz);
    if (s.size() >= static_cast<size_t>(d))
        for (size_t i = s.size() - static_cast<size_t>(d); i < s.size(); ++i) s[i] = N_GUI::cCompactDigit(s[i]);
    return s;
}

std::string sVolumeText(int32_t iVolume) {
    char sz[16];
    if (iVolume == 0) return "0";
    // Truncated, not rounded: 1999999 gives "1M" and 123456 gives "123K". Negative volumes reach
    // the plain number branch.
    if (iVolume >= 1000000)
        std::snprintf(sz, sizeof sz, "%dM", iVolume / 1000000);
    else if (iVolume < 100000)
        std::snprintf(sz, sizeof sz, "%d", iVolume);
    else
        std::snprintf(sz, sizeof sz, "%dK", iVolume / 1000);
    return sz;
}

int iTickFieldIndex(const N_ApKernel::C_Tick& t, const char* pszName) {
    // A handle may have no kernel or structure info yet, so each link is tested before the next is
    // followed.
    if (!t.bIsUsable() || !t.pGetKernel() || !t.pGetKernel()->pGetTickStructInfo()) return -1;
    return t.pGetKernel()->pGetTickStructInfo()->iGetIndexByName(pszName);
}

C_FS2CommodityData::C_FS2CommodityData() {
    std::fill(std::begin(m_aiStatus), std::end(m_aiStatus), -1);
    std::fill(std::begin(m_aiTick), std::end(m_aiTick), -1);
    std::fill(std::begin(m_aiFuturesTick), std::end(m_aiFuturesTick), -1);
}

bool C_FS2CommodityData::bBind(const C_Commodity* pCommodity) {
    // Tested before anything is assigned, so a refused bind leaves the previous commodity fully
    // usable.
    if (!pCommodity || !pCommodity->bIsValid()) return false;
    m_pCommodity = pCommodity;
    pCommodity->oGetCurStatus(m_oCurStatus);
    // The indexes come from the handle just taken and belong to it, so handle and indexes are
    // renewed together.
    for (int i = 0; i < kStatusCount; ++i) m_aiStatus[i] = m_oCurStatus.iGetIndexByName(kStatusNames[i]);
    pCommodity->oGetTick(m_oTick, nullptr);
    for (int i = 0; i < kTickCount; ++i) m_aiTick[i] = iTickFieldIndex(m_oTick, kTickNames[i]);
    m_bFutureA = pCommodity->bIsTwiFutures();
    m_bFutureB = pCommodity->bIsTfeFutures();
    if (m_bFutureB) {
        pCommodity->oGetTick(m_oFuturesTick, kFuturesTickKind);
        for (int i = 0; i < kFutCount; ++i) m_aiFuturesTick[i] = iTickFieldIndex(m_oFuturesTick, kFuturesTickNames[i]);
    }
    return true;
}

bool C_FS2CommodityData::bIsValid() const { return m_pCommodity && m_pCommodity->bIsValid(); }

int32_t C_FS2CommodityData::iStatus(E_Status e) const {
    const int32_t i = m_aiStatus[e];
    return i < 0 ? 0 : m_oCurStatus.iGetInt32ByIndex(i);
}

std::string C_FS2CommodityData::szPriceText(int32_t iPrice, int32_t& iColor) const {
    return szCompactPrice(iPrice, iStatus(kReference), iStatus(kDecimals), iColor);
}

void C_FS2CommodityData::vTimeCell(int64_t llTime, std::string& sText, int32_t& iFore, int32_t& iBack) const {
    // A stock's tick time is a time of the day already (seconds below one
    // day, as its kernel keeps it): taken eight hours back it read 01:00:01
    // for a 09:00:01 trade. Only a full seconds count is moved.
    const bool bTimeOfDay = llTime >= 0 && llTime < 86400;
    // A stock's full count of 86400 becomes 57600 and reads 16:00:00; for a futures-style
    // commodity it stays and reads 00:00:00.
    const std::time_t t =
        static_cast<std::time_t>(bIsFuturesStyle() || bTimeOfDay ? llTime : llTime - kTaipeiOffsetSeconds);
    std::tm tm{};
    char sz[16] = "";
    if (::gmtime_r(&t, &tm)) std::snprintf(sz, sizeof sz, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    sText = sz;
    iFore = 15;
    iBack = 0;
}

void C_FS2CommodityData::vPriceCell(int32_t iPrice, std::string& sText, int32_t& iFore, int32_t& iBack) const {
    // The text is left as it was, so a caller that reuses a cell has to clear it first, as
    // vDetailPriceCell does.
    if (iPrice == 0) {
        iFore = 0;
        iBack = 0;
        return;
    }
    int32_t iColor = 15;
    sText = szPriceText(iPrice, iColor);
    const int32_t iUp = iStatus(kLimitUp), iDown = iStatus(kLimitDown);
    // A limit of 0 means none is known; without that test any positive price would count as
    // limit-up.
    if (iUp != 0 && iPrice >= iUp) {
        iFore = 14;
        iBack = 12;
    } else if (iDown != 0 && iPrice <= iDown) {
        iFore = 14;
        iBack = 9;
    } else {
        iFore = iColor;
        iBack = 0;
    }
}

}  // namespace N_FS2MixQuo
