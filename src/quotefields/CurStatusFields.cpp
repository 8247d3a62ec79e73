/*
 * Writes prices and volumes of a status record into grid cells. Price cells look their fields up
 * by name on each call, while volume cells go through T_PriceFieldIndex, which keeps the indexes
 * it has found. C_CurStatusRow lets that helper set the colours first and then replaces the text
 * with a shortened one.
 */
#include "quotefields/CurStatusFields.h"

#include <algorithm>
#include <cstdio>

namespace N_SUBSQuo {

using N_ApKernel::C_CurStatus;

std::string pFormatPrice(const C_CurStatus& h, int32_t iValue, int32_t& iColor) {
    const int32_t iRef = h.iGetInt32ByName("參考價");
    // A decimal count from the record: clamped, so a damaged one can
    // neither widen the text without end nor lower bytes before it.
    const int32_t d = std::clamp(h.iGetInt32ByName("小數位數"), 0, 9);
    iColor = iValue == iRef ? 15 : iValue > iRef ? 12 : 11;
    char sz[24];
    // A negative value gets one more column for its minus sign: with d = 2, 5 becomes "005" and -5
    // becomes "-005". The loop below then lowers the last two characters by 0x20, so '5' (0x35)
    // ends as 0x15.
    std::snprintf(sz, sizeof sz, "%0*d", iValue >= 0 ? d + 1 : d + 2, static_cast<int>(iValue));
    std::string s(sz);
    if (s.size() >= static_cast<size_t>(d))
        for (size_t i = s.size() - static_cast<size_t>(d); i < s.size(); ++i) s[i] = static_cast<char>(s[i] - 0x20);
    return s;
}

void vFormatPriceCell(const C_CurStatus& h, int32_t iValue, T_CellInfo& tCell) {
    const int32_t iUp = h.iGetInt32ByName("漲停價"), iDown = h.iGetInt32ByName("跌停價");
    int32_t iColor = 15;
    tCell.strData = pFormatPrice(h, iValue, iColor);
    tCell.iTextColorKind = 0;
    if (iValue == iUp) {
        tCell.iTextColor = 14, tCell.iBackColor = 12, tCell.iBackColorKind = 0;
    } else if (iValue == iDown) {
        tCell.iTextColor = 14, tCell.iBackColor = 9, tCell.iBackColorKind = 0;
    } else {
        tCell.iTextColor = iColor, tCell.iBackColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
    }
}

// kNames must stay in the order of E_Field, because i indexes both arrays. The loop stops at kAsk,
// so the decimals and limit entries are not filled here.
void T_PriceFieldIndex::vResolve(const C_CurStatus& h) {
    static const char* const kNames[kCount] = {"小數位數", "參考價", "成交價", "委買價一", "委賣價一", "漲停價", "跌停價"};
    for (int i = kReference; i <= kAsk; ++i)
        if (aiIndex[i] < 0) aiIndex[i] = h.iGetIndexByName(kNames[i]);
}

void T_PriceFieldIndex::vFormatTradeVolume(int32_t iVolume, const C_CurStatus* pHandle, T_CellInfo& tCell) {
    if (!pHandle) return;
    vResolve(*pHandle);
    tCell.strData = iVolume == 0 ? std::string() : std::to_string(iVolume);
    const int32_t iTrade = pHandle->iGetInt32ByIndex(aiIndex[kTrade]);
    const int32_t iBid = pHandle->iGetInt32ByIndex(aiIndex[kBid]);
    const int32_t iAsk = pHandle->iGetInt32ByIndex(aiIndex[kAsk]);
    tCell.iBackColor = iFillColor, tCell.iBackColorKind = iFillColorKind;
    tCell.iTextColorKind = 0;
    // Compares the distance to the bid with the distance to the ask: bid 100, ask 102, trade 101
    // gives 1 >= 1 and colour 12, while ask 103 gives 1 >= 2 and colour 11. The 64-bit differences
    // cannot overflow.
    if (iBid != 0 && iAsk != 0)
        tCell.iTextColor = int64_t{iTrade} - iBid >= int64_t{iAsk} - iTrade ? 12 : 11;
    else if (iBid != 0)
        tCell.iTextColor = 12;
    else if (iAsk != 0)
        tCell.iTextColor = 11;
    else
        tCell.iTextColor = iTrade >= pHandle->iGetInt32ByIndex(aiIndex[kReference]) ? 12 : 11;
}

// The buffer is shorter than the longest double can print; snprintf cuts such a text instead of
// overrunning.
void T_PriceFieldIndex::vSetDoubleCell(double x, T_CellInfo& tCell) const {
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.0f", x);
    tCell.strData = sz;
    tCell.iTextColor = 15, tCell.iTextColorKind = 0;
    tCell.iBackColor = iFillColor, tCell.iBackColorKind = iFillColorKind;
}

// The first call supplies fill and side colour, and only the text is replaced after it: 1234567
// becomes "1M", 123456 "123K", and 99999 stays whole. A negative volume falls through to the plain
// form.
void C_CurStatusRow::vFormatVolumeCell(int32_t iVolume, T_CellInfo& tCell) {
    m_tIndex.vFormatTradeVolume(iVolume, this, tCell);
    char sz[32];
    if (iVolume == 0) {
        tCell.strData = "0";
        tCell.iTextColor = 15;
        return;
    }
    if (iVolume >= 1000000)
        std::snprintf(sz, sizeof sz, "%dM", static_cast<int>(iVolume / 1000000));
    else if (iVolume >= 100000)
        std::snprintf(sz, sizeof sz, "%dK", static_cast<int>(iVolume / 1000));
    else
        std::snprintf(sz, sizeof sz, "%d", static_cast<int>(iVolume));
    tCell.strData = sz;
}

// The limits are exclusive and the result rounds, unlike the integer version: 1600000 gives "2M"
// here but "1M" there, and exactly 1000000 gives "1000K".
void C_CurStatusRow::vFormatVolumeDouble(double x, T_CellInfo& tCell) const {
    m_tIndex.vSetDoubleCell(x, tCell);
    char sz[64];
    if (x == 0)
        std::snprintf(sz, sizeof sz, "%.0f", x);
    else if (x > 1000000)
        std::snprintf(sz, sizeof sz, "%.0fM", x / 1000000);
    else if (x > 100000)
        std::snprintf(sz, sizeof sz, "%.0fK", x / 1000);
    else
        std::snprintf(sz, sizeof sz, "%.0f", x);
    tCell.strData = sz;
}

}  // namespace N_SUBSQuo
