// The chart ids that the library registers and the chart each one builds
// with the factory's names and flags.
#include "chart/indicators/IndicatorCharts.h"

#include "support/FakeTekDoc.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartRegistry.h"
#include "chart/framework/TekChart.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Checks the registry from end to end: it registers the library's charts, looks up the maker of
// each listed id, builds the chart from a filled T_ChartBuild and compares class, name and id with
// the table. The registry is global state, so it is emptied before the registration and again at
// the end. The document and the section are handed over by pointer and outlive the charts, which
// are destroyed at the end of each pass.
TEST(IndicatorRegistry, EveryIdBuildsItsChart) {
    vClearChartRegistry();
    vRegisterIndicatorCharts();
    C_FakeTekDoc oDoc(oTestCommodity(1));
    C_IniRef oRef(nullptr);
    const T_IniSectionRef tSection(oRef, "IndicatorRegistry");
    // iArgsMode: the mode of the factory's one-line vector (-1: none).
    struct T_Row {
        // The id is the lookup key, while the name and variant are what the caller passes in the
        // build record; the last two strings are the expected results.
        int iId;
        const char* pszName;
        int iVariant;
        const char* pszClass;
        const char* pszChartName;
        int iArgsMode = -1;
    };
    // One class can serve several ids, told apart by name or variant: 24 and 220 both build C_KDJ,
    // with variants 1 and 0. Ids 247 and 248 share even the name BS-T, so only the variant
    // separates them.
    const T_Row rows[] = {
        {0, "K", 0, "C_KCHART", "K"},       {2, "VOL", 0, "C_VOLUME", "VOL"},   {3, "OBV", 0, "C_OBV", "OBV"},
        {4, "MACD", 0, "C_MACD", "MACD"},  {5, "RSI", 0, "C_RSI", "RSI"},      {6, "KD", 0, "C_KD", "KD"},
        {7, "TAPI", 0, "C_TAPI", "TAPI"},  {8, "PSY", 0, "C_PSY", "PSY"},      {9, "BIAS", 0, "C_BIAS", "BIAS"},
        {10, "VR", 0, "C_VR", "VR"},       {11, "AR", 0, "C_AR", "AR"},        {12, "BR", 0, "C_BR", "BR"},
        {13, "CR", 0, "C_CR", "CR"},       {14, "DMI", 0, "C_DMI", "DMI"},     {20, "多空", 0, "C_FOURMAV", "多空"},
        {23, "軌道", 0, "C_BOUNDARY", "軌道"}, {24, "KDJ", 1, "C_KDJ", "KDJ"}, {208, "布林", 0, "C_BOLLING", "布林"},
        {220, "KDJ2", 0, "C_KDJ", "KDJ2"},
        {75, "新三價", 0, "C_NP3", "新三價"}, {76, "寶塔修", 0, "C_HL", "寶塔修"}, {77, "寶塔％", 0, "C_TOWER1p", "寶塔％"},
        {70, "BLASH", 0, "C_BLASH", "BLASH"}, {71, "AVG", 0, "C_AVG", "AVG"},
        {226, "日燭線", 0, "C_TOWER2", "日燭線"}, {227, "雙多空", 0, "C_DOBULEEMPTY", "雙多空"},
        {229, "金手指", 0, "C_GOLDFINGURE", "金手指"}, {230, "雙遊龍", 0, "C_DOUBLEFLYINGDRAGON", "雙遊龍"},
        {85, "鏡射K", 0, "C_MirrorKCHART", "鏡射K"}, {228, "三陽線", 0, "C_THREESUN", "三陽線"},
        {225, "丙式引", 0, "C_QE_GRAVITY", "丙式引"},
        {223, "創新高", 0, "C_QE_HL", "創新高"}, {224, "創新低", 0, "C_QE_HL", "創新低"},
        {242, "買賣差", 0, "C_TEKCHART_INDEX_BUY_SELL", "買賣差", 1},
        {243, "買賣筆", 1, "C_TEKCHART_INDEX_BUY_SELL", "買賣筆", 1},
        {244, "均買", 0, "C_TEKCHART_INDEX_BUY_SELL_LINE", "均買", 2},
        {245, "均賣", 1, "C_TEKCHART_INDEX_BUY_SELL_LINE", "均賣", 2},
        {246, "均差", 2, "C_TEKCHART_INDEX_BUY_SELL_LINE", "均差", 2},
        {247, "BS-T", 0, "C_TEKCHART_INDEX_BUY_SELL_TRADE_DIFF", "BS-T", 1},
        {248, "BS-T", 1, "C_TEKCHART_INDEX_BUY_SELL_TRADE_DIFF", "BS-T", 1},
        {256, "多方量", 0, "C_TEKCHART_INDEX_OPEN_BUY_VOL", "多方量"},
        {257, "空方量", 0, "C_TEKCHART_INDEX_OPEN_SELL_VOL", "空方量"},
        {272, "多空量", 0, "C_TEKCHART_INDEX_OPEN_BUY_SELL_VOL", "多空量"},
    };
    for (const T_Row& r : rows) {
        SCOPED_TRACE(r.iId);
        const F_NewChart fn = fnChartMaker(r.iId);
        // An id without a maker stops the test here, before the empty maker would be called.
        ASSERT_TRUE(fn);
        T_ChartBuild b;
        b.iChartId = r.iId;
        b.pDoc = &oDoc;
        b.pSection = &tSection;
        b.sName = r.pszName;
        b.iVariant = r.iVariant;
        // Only rows with a mode get a ready argument vector; for the others pArgs keeps its
        // default.
        if (r.iArgsMode >= 0) b.pArgs = new C_AVGLINE_ARGS(1, " MA", r.iArgsMode);
        std::unique_ptr<C_TEKCHART> p(fn(b));
        ASSERT_NE(p, nullptr);
        // The class name is compared as text, since comparing the two pointers would not compare
        // the characters.
        EXPECT_STREQ(p->pszClassName(), r.pszClass);
        EXPECT_EQ(p->sGetName(), r.pszChartName);
        // The factory stamps the id on the K chart; the others carry their own.
        if (r.iId != 0) {
            // Here the maker is called directly, so nothing stamps the K chart and its id is left
            // out of the check. For ids 242 to 248 the variant has to select the right id as well,
            // for example 244 + 2 = 246.
            EXPECT_EQ(p->iChartId(), r.iId);
        }
    }
    vClearChartRegistry();
}

}  // namespace
