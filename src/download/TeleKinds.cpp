/*
 * Ties each history kind to its request data and builds the kind objects. A caller gives
 * pMakeTeleKind a key, the matching constructor hands its constant spec to C_HisData, and the base
 * keeps a copy in m_tSpec for its own methods. The key is written both in the spec and in the
 * factory, so the two spellings must agree. The specs are constants and the factory keeps no
 * state, so each call with a known key gives a separate object.
 */
#include "download/TeleKinds.h"

namespace N_TeleHistory {

namespace {

// The initialisers go by position: key, code, second-request mode, second code, trace prefix and
// suffix, day form, end prefix and suffix. A value put one place off can still compile, as
// neighbours share types. This row carries 132 and, under SECOND_WITH_SUBS, 156; rows with
// NO_SECOND hold 0 in that place.
constexpr T_TeleKindSpec kStockDmHisData{"DM", 132, T_TeleKindSpec::SECOND_WITH_SUBS, 156, "電傳技術分析", "", false, "", ""};
// The prefix brings brackets of its own, so day 19000 is traced as "[融資融券]傳檔日期[20220108]".
constexpr T_TeleKindSpec kStockOiHisData{"OI", 134, T_TeleKindSpec::NO_SECOND, 0, "[融資融券]傳檔日期", "", false, "", ""};
constexpr T_TeleKindSpec kStockPqHisData{"PQ", 135, T_TeleKindSpec::SECOND_WITH_SUBS, 157, "[分價量表]傳檔日期", "", false, "", ""};
constexpr T_TeleKindSpec kStockTwfHisData{"TWF", 131, T_TeleKindSpec::NO_SECOND, 0, "電傳外資分析", "", false, "", ""};
// SECOND_ALWAYS does not hang on an option row. The end texts are filled here, so each day's
// attempts close with a line such as "電傳三大法人[20220108]結束".
constexpr T_TeleKindSpec kStockJpHisData{"JP", 137, T_TeleKindSpec::SECOND_ALWAYS, 149, "電傳三大法人", "", false, "電傳三大法人", "結束"};
constexpr T_TeleKindSpec kTfeIndexHisData{"TFEINDEX", 139, T_TeleKindSpec::NO_SECOND, 0, "電傳台指期貨", "", false, "", ""};
constexpr T_TeleKindSpec kSimexHisData{"SIMEX", 140, T_TeleKindSpec::NO_SECOND, 0, "電傳富台期貨", "", false, "", ""};
constexpr T_TeleKindSpec kNationalIndexHisData{"NATIONAL_INDEX", 150, T_TeleKindSpec::NO_SECOND, 0, "電傳國際指數", "", false, "", ""};
constexpr T_TeleKindSpec kStockBasHisData{"BAS", 141, T_TeleKindSpec::NO_SECOND, 0, "電傳基本分析", "", false, "", ""};
constexpr T_TeleKindSpec kStockHisNewsHisData{"HIS_NEWS", 147, T_TeleKindSpec::NO_SECOND, 0, "電傳個股新聞", "", false, "", ""};
constexpr T_TeleKindSpec kIMDHisData{"IMD", 152, T_TeleKindSpec::NO_SECOND, 0, "電傳國際原物料", "", false, "", ""};
constexpr T_TeleKindSpec kStockTopHisData{"TOP", 133, T_TeleKindSpec::NO_SECOND, 0, "電傳券商進出", "", false, "", ""};
constexpr T_TeleKindSpec kStockBigVolHisDate{"BigVol", 158, T_TeleKindSpec::NO_SECOND, 0, "電傳含鉅額量", "", false, "", ""};
constexpr T_TeleKindSpec kOCSHisData{"OCS", 154, T_TeleKindSpec::NO_SECOND, 0, "電傳興櫃日線", "", false, "", ""};
constexpr T_TeleKindSpec kTfeSTOCKHisData{"TFESTOCK", 155, T_TeleKindSpec::NO_SECOND, 0, "電傳股票期貨", "", false, "", ""};
constexpr T_TeleKindSpec kOptionHisData{"TFE_OPTION", 146, T_TeleKindSpec::NO_SECOND, 0, "電傳台指選擇權", "", false, "", ""};
// The one row with bDayNumber set: day 19000 is traced as "[19000]", where the other rows write
// "[20220108]".
constexpr T_TeleKindSpec kStockOptionHisData{"STOCK_OPTION", 151, T_TeleKindSpec::NO_SECOND, 0, "電傳個股選擇權", "", true, "", ""};
constexpr T_TeleKindSpec kStockGhrHisData{"GHR", 130, T_TeleKindSpec::NO_SECOND, 0, "電傳集保庫存", "", false, "", ""};
constexpr T_TeleKindSpec kGlobalFinanceHisData{"GLOBAL_FINANCE", 145, T_TeleKindSpec::NO_SECOND, 0, "電傳國際金融", "", false, "", ""};
// Shares code 139 and the trace prefix with TFEINDEX; the key and the end line tell them apart.
// The end word sits in the prefix, so it comes before the day: "電傳台指期貨結束[20220108]".
constexpr T_TeleKindSpec kTfeHisData{"TFE", 139, T_TeleKindSpec::NO_SECOND, 0, "電傳台指期貨", "", false, "電傳台指期貨結束", ""};

}  // namespace

// The base copies the spec, and its text pointers refer to string literals, which live as long as
// the program, so no kind object has to free them.
C_StockDmHisData::C_StockDmHisData() : C_HisData(kStockDmHisData) {}
C_StockOiHisData::C_StockOiHisData() : C_HisData(kStockOiHisData) {}
C_StockPqHisData::C_StockPqHisData() : C_HisData(kStockPqHisData) {}
C_StockTwfHisData::C_StockTwfHisData() : C_HisData(kStockTwfHisData) {}
C_StockJpHisData::C_StockJpHisData() : C_HisData(kStockJpHisData) {}
C_TfeIndexHisData::C_TfeIndexHisData() : C_HisData(kTfeIndexHisData) {}
C_SimexHisData::C_SimexHisData() : C_HisData(kSimexHisData) {}
C_NationalIndexHisData::C_NationalIndexHisData() : C_HisData(kNationalIndexHisData) {}
C_StockBasHisData::C_StockBasHisData() : C_HisData(kStockBasHisData) {}
C_StockHisNewsHisData::C_StockHisNewsHisData() : C_HisData(kStockHisNewsHisData) {}
C_IMDHisData::C_IMDHisData() : C_HisData(kIMDHisData) {}
C_StockTopHisData::C_StockTopHisData() : C_HisData(kStockTopHisData) {}
C_StockBigVolHisDate::C_StockBigVolHisDate() : C_HisData(kStockBigVolHisDate) {}
C_OCSHisData::C_OCSHisData() : C_HisData(kOCSHisData) {}
C_TfeSTOCKHisData::C_TfeSTOCKHisData() : C_HisData(kTfeSTOCKHisData) {}
C_OptionHisData::C_OptionHisData() : C_HisData(kOptionHisData) {}
C_StockOptionHisData::C_StockOptionHisData() : C_HisData(kStockOptionHisData) {}
C_StockGhrHisData::C_StockGhrHisData() : C_HisData(kStockGhrHisData) {}
C_GlobalFinanceHisData::C_GlobalFinanceHisData() : C_HisData(kGlobalFinanceHisData) {}
C_TfeHisData::C_TfeHisData() : C_HisData(kTfeHisData) {}

// The match is exact and case-sensitive. A new kind needs its spec, its class and constructor, and
// a line here; without the line its key gives null. The caller owns the object and may delete it
// through the base, whose destructor is virtual.
std::unique_ptr<C_HisData> pMakeTeleKind(const std::string& sKey) {
    if (sKey == "DM") return std::make_unique<C_StockDmHisData>();
    if (sKey == "OI") return std::make_unique<C_StockOiHisData>();
    if (sKey == "PQ") return std::make_unique<C_StockPqHisData>();
    if (sKey == "TWF") return std::make_unique<C_StockTwfHisData>();
    if (sKey == "JP") return std::make_unique<C_StockJpHisData>();
    if (sKey == "TFEINDEX") return std::make_unique<C_TfeIndexHisData>();
    if (sKey == "SIMEX") return std::make_unique<C_SimexHisData>();
    if (sKey == "NATIONAL_INDEX") return std::make_unique<C_NationalIndexHisData>();
    if (sKey == "BAS") return std::make_unique<C_StockBasHisData>();
    if (sKey == "HIS_NEWS") return std::make_unique<C_StockHisNewsHisData>();
    if (sKey == "IMD") return std::make_unique<C_IMDHisData>();
    if (sKey == "TOP") return std::make_unique<C_StockTopHisData>();
    // Mixed case as in the spec: "BIGVOL" would fall through to null.
    if (sKey == "BigVol") return std::make_unique<C_StockBigVolHisDate>();
    if (sKey == "OCS") return std::make_unique<C_OCSHisData>();
    if (sKey == "TFESTOCK") return std::make_unique<C_TfeSTOCKHisData>();
    if (sKey == "TFE_OPTION") return std::make_unique<C_OptionHisData>();
    // STOCK_OPTION is also the key of an option row, yet it yields a kind object; "SUBS",
    // "RESERVE" and "USER_TICK" do not.
    if (sKey == "STOCK_OPTION") return std::make_unique<C_StockOptionHisData>();
    if (sKey == "GHR") return std::make_unique<C_StockGhrHisData>();
    if (sKey == "GLOBAL_FINANCE") return std::make_unique<C_GlobalFinanceHisData>();
    if (sKey == "TFE") return std::make_unique<C_TfeHisData>();
    return nullptr;
}

}  // namespace N_TeleHistory
