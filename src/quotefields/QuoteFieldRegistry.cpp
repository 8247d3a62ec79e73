/*
 * Maps column names to numeric indexes and makes column objects from names. One process-wide
 * singleton holds the map, and its constructor fills it from the static table below. To make a
 * column, the name is turned into an index, which is offered to one item factory after another
 * until one returns an object; that object then gets its title and argument and declares its data.
 * Once the singleton is destroyed, lookups give -1 and creation gives null.
 */
#include "quotefields/QuoteFieldRegistry.h"

#include "foundation/BugOut.h"
#include "foundation/Singleton.h"
#include "quotefields/DifSignalItems.h"
#include "quotefields/FundamentalItems.h"
#include "quotefields/IndicatorItems.h"
#include "quotefields/MaAlignmentItems.h"
#include "quotefields/NearHighRsvItems.h"
#include "quotefields/RangeOrderItems.h"
#include "quotefields/TrendItems.h"
#include "quotefields/ValueItems.h"
#include "quotefields/PriceVolumeItems.h"
#include "quotefields/RsvDifSignalItems.h"

namespace N_Quote::C_Quote_Field {

namespace {

struct T_FieldName {
    int32_t iIndex;
    const char* pszName;
};

// 175 names; no name has 62-64, 80, 81, 87, 89, 97-99, 102-104, 112, 149.
const T_FieldName kNames[] = {
    {0, "名稱"}, {1, "代碼"}, {2, "買進"}, {3, "賣出"}, {4, "成交"}, {5, "漲跌"}, {6, "漲幅"}, {7, "總量"},
    {8, "現量"}, {9, "內盤"}, {10, "外盤"}, {11, "開盤"}, {12, "最高"}, {13, "最低"}, {14, "參考"},
    {15, "昨收量"}, {16, "量增率"}, {17, "振幅"}, {18, "買賣氣"}, {19, "買量"}, {20, "賣量"}, {21, "停板量"},
    {22, "今定盤"}, {23, "昨定盤"}, {24, "狀態"}, {25, "註記"}, {26, "權值"}, {27, "市值億"}, {28, "點數"},
    {29, "價差"}, {30, "未平倉"}, {31, "到期日"}, {32, "標的股"}, {33, "備註"}, {34, "今日均"}, {35, "筆數"},
    {36, "昨日均"}, {37, "總金額"}, {38, "創今高"}, {39, "破今低"}, {40, "預估量"}, {41, "估昨比"},
    {42, "日RSV"}, {43, "分RSV"}, {44, "日DIF"}, {45, "分DIF"}, {46, "興櫃漲幅"}, {47, "興櫃漲跌"},
    {48, "日J2"}, {49, "分J2"}, {50, "YOY"}, {51, "MOM"}, {52, "EPS"}, {53, "券資比"}, {54, "券增量"},
    {55, "法人買賣超"}, {56, "日D-M"}, {57, "分D-M"}, {58, "股本"}, {59, "毛利率"}, {60, "營益率"},
    {61, "本益比"}, {65, "股價淨值比"}, {66, "殖利率"}, {67, "淨利率"}, {68, "MA1"}, {69, "MA2"}, {70, "MA3"},
    {71, "MA4"}, {72, "MA5"}, {73, "昨日量增率"}, {74, "次高"}, {75, "次低"}, {76, "收上"}, {77, "走上"},
    {78, "排上"}, {79, "列上"}, {82, "收合"}, {83, "走合"}, {84, "排合"}, {85, "列合"}, {86, "總合"},
    {88, "標上"}, {90, "轉上"}, {91, "強上"}, {92, "直上"}, {93, "小合"}, {94, "資餘率"}, {95, "近上"},
    {96, "短上"}, {100, "極上"}, {101, "極簡上"}, {105, "微上"}, {106, "基上"}, {107, "順上"}, {108, "振高上"},
    {109, "有上"}, {110, "和上"}, {111, "中上"}, {113, "停總比"}, {114, "漲停板"}, {115, "備註2"},
    {116, "股東權益報酬率"}, {117, "資產報酬率"}, {118, "負債比率"}, {119, "現金股利"}, {120, "自由現金流"},
    {121, "淨值"}, {122, "業外營收比率"}, {123, "大戶比"}, {124, "大戶增比"}, {125, "散戶比"}, {126, "散戶增比"},
    {127, "日MACD"}, {128, "分MACD"}, {129, "端上"}, {130, "錦上"}, {131, "昨S"}, {132, "備註3"}, {133, "備註4"},
    {134, "備註5"}, {135, "簡1"}, {136, "簡2"}, {137, "M1"}, {138, "M2"}, {139, "普1"}, {140, "普2"},
    {141, "鼎1"}, {142, "鼎2"}, {143, "S比"}, {144, "昨合"}, {145, "漲昨"}, {146, "昨漲比"}, {147, "金額"},
    {148, "評價"}, {150, "昨M2"}, {151, "備註6"}, {152, "前合"}, {153, "合變"}, {154, "M01"}, {155, "M02"},
    {156, "M3"}, {157, "昨M3"}, {158, "振今"}, {159, "當沖率"}, {160, "EPS年增率"}, {161, "借券增減"},
    {162, "借券餘額"}, {163, "昨M1"}, {164, "M4"}, {165, "M5"}, {166, "M6"}, {167, "昨總"}, {168, "普3"},
    {169, "極2上"}, {170, "普4"}, {171, "M7"}, {172, "極3"}, {173, "總變"}, {174, "振2"}, {175, "項次"},
    {176, "週幅"}, {177, "月幅"}, {178, "季幅"}, {179, "年幅"}, {180, "大差額"}, {181, "大單"},
    {182, "大單外盤"}, {183, "中單外盤"}, {184, "小單外盤"}, {185, "大單內盤"}, {186, "中單內盤"},
    {187, "小單內盤"}, {188, "周轉率"}, {189, "趨勢"},
};
// Change this count together with the table. It checks rows, not uniqueness: a name listed twice
// would pass, and the later row's index would win in the map.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == 175);

using T_Registry = N_System::N_Memory::C_Singleton<C_QuoteFieldTable>;

// Filled by the constructor, so the singleton's lock covers the building.
C_QuoteFieldTable* g_pBuilding = nullptr;

}  // namespace

// The singleton is still being created while this runs, so the fill functions reach the object
// through g_pBuilding; calling rInstance here would re-enter that creation. Clearing the pointer
// sends later calls to the finished instance.
C_QuoteFieldTable::C_QuoteFieldTable() {
    g_pBuilding = this;
    BuildQuoteFieldTable();
    g_pBuilding = nullptr;
}

void AddQuoteFieldName(const std::string& sName, int32_t iIndex) {
    C_QuoteFieldTable& t = g_pBuilding ? *g_pBuilding : T_Registry::rInstance();
    t.m_mNames[sName] = iIndex;
}

void BuildQuoteFieldTable() {
    C_QuoteFieldTable& t = g_pBuilding ? *g_pBuilding : T_Registry::rInstance();
    // An outside call finds the map already filled by the constructor, so an index changed through
    // AddQuoteFieldName is not reset to the built-in one.
    if (!t.m_mNames.empty()) return;
    for (const T_FieldName& n : kNames) AddQuoteFieldName(n.pszName, n.iIndex);
}

int32_t FindQuoteFieldIndex(const std::string& sName) {
    if (T_Registry::bDestroyed()) return -1;
    const auto& m = T_Registry::rInstance().m_mNames;
    // Uses find because operator[] would insert an unknown name with index 0, which belongs to 名稱.
    auto it = m.find(sName);
    return it == m.end() ? -1 : it->second;
}

bool bRegistryDestroyed() { return T_Registry::bDestroyed(); }

C_Field_Base* pNewItem(const std::string& sName, int32_t iArgument) {
    const int32_t iIndex = FindQuoteFieldIndex(sName);
    // Index 0 is a real column, so only a negative index means failure. The first factory to
    // return an object ends the search.
    C_Field_Base* p = iIndex < 0 ? nullptr : pNewPriceVolumeItem(iIndex);
    if (!p && iIndex >= 0) p = pNewDifSignalItem(iIndex);
    if (!p && iIndex >= 0) p = pNewMaAlignmentItem(iIndex);
    if (!p && iIndex >= 0) p = pNewRsvDifSignalItem(iIndex);
    if (!p && iIndex >= 0) p = pNewFundamentalItem(iIndex);
    if (!p && iIndex >= 0) p = pNewIndicatorItem(iIndex);
    if (!p && iIndex >= 0) p = pNewNearHighRsvItem(iIndex);
    if (!p && iIndex >= 0) p = pNewValueItem(iIndex);
    if (!p && iIndex >= 0) p = pNewRangeOrderItem(iIndex);
    if (!p && iIndex >= 0) p = pNewTrendItem(iIndex);
    if (!p) {
        // The logged index separates the failures: -1 means the lookup failed, 0 or more that no
        // factory made a column for that index.
        iBugOut(0, "[C_Quote_Field] pNewItem(%d,%s) 欄位沒加到", iIndex, sName.c_str());
        return nullptr;
    }
    // The title is not always the lookup name: 興櫃漲幅 finds index 46 but is titled 漲跌, and looking
    // that title up would give index 5.
    p->vSetTitle(iIndex == 46 ? "漲跌" : iIndex == 47 ? "漲幅" : sName);
    p->vSetParam(iArgument);
    p->vDeclareData();
    return p;
}

}  // namespace N_Quote::C_Quote_Field
