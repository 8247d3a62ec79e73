/*
 * Decides from a grid's settings name which column titles may carry a range and which a filter
 * colour. The lists are constant and are picked by rPairFor, so the two list getters and vSetup
 * give the same answer for the same name. vOrderMaxMinText stands apart and works on two texts
 * alone.
 */
#include "lists/GridColumnSet.h"

#include <algorithm>
#include <cstdlib>

namespace N_GridViewSet {

namespace {

struct T_ListPair {
    std::vector<std::string> vRange;
    std::vector<std::string> vFilter;
};

struct T_ListPairs {
    T_ListPair tFutures, tInstitutional, tAlert, tDefault;
};

// Built once, read-only afterwards: screen threads read them without a lock.
const T_ListPairs& rPairs() {
    static const T_ListPairs s = [] {
        T_ListPairs p;
        // The three special pairs leave vFilter empty, so their grids allow no filter colour.
        p.tFutures.vRange = {"未平倉", "總量"};
        p.tInstitutional.vRange = {"名次"};
        p.tAlert.vRange = {"總量", "現量", "量增率", "成交", "漲幅", "漲跌"};
        // "總量" stands twice in the range list, at places 6 and 149.
        p.tDefault.vRange = {
            "買賣氣", "估昨比", "預估量", "漲幅", "現量", "總量", "金額", "量增率", "成交", "日RSV", "分RSV", "昨S",
            "S比", "日DIF", "分DIF", "日J2", "分J2", "YOY", "MOM", "EPS", "券資比", "券增量", "資餘率", "法人買賣超",
            "日D-M", "分D-M", "日MACD", "分MACD", "股本", "毛利率", "營益率", "本益比", "大戶數", "大戶數增", "大戶張",
            "大戶張增", "大戶比", "大戶增比", "散戶數", "散戶數增", "散戶張", "散戶張增", "散戶比", "散戶增比", "淨利率",
            "殖利率", "股價淨值比", "振幅", "振今", "市值億", "權值", "點數", "創今高", "破今低", "昨收量", "停總比",
            "漲停板", "淨值", "股東權益報酬率", "資產報酬率", "現金股利", "自由現金流", "負債比率", "業外營收比率",
            "MA1", "MA2", "MA3", "MA4", "MA5", "昨日量增率", "次高", "次低", "收上", "走上", "排上", "列上", "收合",
            "走合", "排合", "列合", "總合", "昨總", "總變", "標上", "轉上", "強上", "直上", "小合", "前合", "合變",
            "近上", "短上", "極上", "極2上", "極3", "極簡上", "微上", "基上", "順上", "振高上", "振2", "有上", "和上",
            "中上", "端上", "錦上", "簡1", "簡2", "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M01", "M02", "昨M1",
            "昨M2", "昨M3", "普1", "普2", "普3", "普4", "鼎1", "鼎2", "昨合", "漲昨", "昨漲比", "當沖率", "EPS年增率",
            "借券增減", "借券餘額", "週幅", "月幅", "季幅", "年幅", "大差額", "大單", "未平倉", "總量", "趨勢"};
        p.tDefault.vFilter = {
            "日RSV", "分RSV", "日DIF", "分DIF", "日J2", "分J2", "日D-M", "分D-M", "日MACD", "分MACD", "毛利率",
            "營益率", "本益比", "YOY", "MOM", "EPS", "大戶數增", "大戶張增", "大戶增比", "散戶數增", "散戶張增",
            "散戶增比", "淨利率", "殖利率", "股價淨值比", "券資比", "券增量", "資餘率", "法人買賣超", "振幅", "現量",
            "創今高", "破今低", "淨值", "股東權益報酬率", "資產報酬率", "現金股利", "自由現金流", "負債比率",
            "業外營收比率", "MA1", "MA2", "MA3", "MA4", "MA5", "次高", "次低", "漲昨", "昨漲比", "小合", "昨合", "M1",
            "M2", "M3", "M5", "M6", "M7", "總合", "EPS年增率", "借券增減", "借券餘額", "週幅", "月幅", "季幅", "年幅",
            "大單", "趨勢"};
        return p;
    }();
    return s;
}

// A name that matches none of the cases, the empty one included, gets the default pair.
const T_ListPair& rPairFor(const std::string& s) {
    const T_ListPairs& p = rPairs();
    if (s == "個股期" || s == "台指期") return p.tFutures;
    if (s == "三大法人") return p.tInstitutional;
    if (s == "盤中即時價量提示") return p.tAlert;
    return p.tDefault;
}

// Compares whole titles exactly; part of a title does not match.
bool bListed(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace

// Replaces what vOut held, with the order and any repeated titles of the list kept.
void vGetRangeList(const std::string& sSettingsName, std::vector<std::string>& vOut) {
    vOut = rPairFor(sSettingsName).vRange;
}

void vGetFilterList(const std::string& sSettingsName, std::vector<std::string>& vOut) {
    vOut = rPairFor(sSettingsName).vFilter;
}

void T_GridColumnSetRow::vSetup(const std::string& sNewName, int32_t iNewWidth, int32_t iNewAlignment,
                                const std::string& sSettingsName) {
    sName = sNewName;
    iWidth = iNewWidth;
    iAlignment = iNewAlignment;
    iHighlightColor = 8;
    // The same title can differ by grid: "總量" may have a range under "個股期" but not under "三大法人",
    // whose range list holds just "名次".
    const T_ListPair& p = rPairFor(sSettingsName);
    bRangeAllowed = bListed(p.vRange, sName);
    bFilterAllowed = bListed(p.vFilter, sName);
}

}  // namespace N_GridViewSet

// Compares as numbers, since as text "10" would sort before "9". Maximum "5" with minimum "10" is
// swapped; equal values stay. An empty text means no bound and must keep its side. Text without a
// leading number counts as 0.
void vOrderMaxMinText(std::string& sMax, std::string& sMin) {
    if (sMax.empty() || sMin.empty()) return;
    if (std::strtod(sMin.c_str(), nullptr) > std::strtod(sMax.c_str(), nullptr)) std::swap(sMax, sMin);
}
