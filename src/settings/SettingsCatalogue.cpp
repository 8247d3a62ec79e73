/*
 * Turns fixed tables of settings into the pages of a set-up screen and writes the edited values
 * back. Each table row names an ini key, a caption, an edit style and a rule that makes stored
 * text fit to show; building the pages runs these rules and fills caption-to-key and
 * caption-to-help maps. A LAN client's node file can then be laid over the built rows, and the
 * screen's edits are committed in memory a page at a time until one of the two savers writes them.
 * The pages must be built before values are loaded, committed or saved, because those steps look
 * rows up in them. Running state is shared through g_tConfig and the download schedule
 * g_aiDownloadTimes.
 */
#include "settings/SettingsCatalogue.h"

#include "settings/SettingsRules.h"

#include "chart/datasource/BrokerData.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/IniFile.h"
#include "frame/ScreenHelpers.h"
#include "platform/WinPath.h"
#include "shell/ConfigReader.h"
#include "shell/DownloadTimes.h"
#include "shell/IniRef.h"
#include "shell/SystemConfig.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace N_SetUpSys {

const char* const kSetUpDoneEntry = "設定完成";

namespace {

// How a row is edited. vBuildCatalogue passes EDIT_KEYIN on to the item as true and EDIT_CHOICE as
// false; EDIT_LABELS gives the item the texts IPX and UDP and also withholds its key, so the row
// is saved by caption.
enum E_SetUpEdit : unsigned char { EDIT_KEYIN, EDIT_CHOICE, EDIT_LABELS };

// How stored text becomes the value of a row. sRuleValue carries these out, except RULE_BROKER and
// RULE_TIMES, which vBuildCatalogue handles itself because their values do not come from the row's
// ini key.
enum E_SetUpRule : unsigned char {
    RULE_YN,         // "Y" for a text beginning Y or y, else "N"
    RULE_NY,         // "N" for a text beginning N or n, else "Y"
    RULE_TEXT,       // as stored
    RULE_TEXT_D,     // as stored, the default when empty
    RULE_INT,        // as stored when low <= n <= high, else the default
    RULE_DEC,        // as stored when low < x <= high, else the default
    RULE_SPLIT,      // "F", "Y" or "N" by the first letter
    RULE_INT_POS,    // as stored when above 0, else the default
    RULE_COUNT,      // 0 or less the default, above high gives high as text
    RULE_BROKER,     // the broker history length
    RULE_TIMES,      // the four download-time rows
};

// One line of a page table. The caption is more than a label: the maps of C_SetUpCatalogue are
// keyed by it, so it has to be unique over all pages, or the later row would be saved under the
// key of the earlier one.
struct T_CatalogueRow {
    const char* pszKey;  // null: a row without a key
    const char* pszCaption;
    E_SetUpEdit eEdit;
    E_SetUpRule eRule;
    // Returned as it stands by RULE_TEXT_D, RULE_INT, RULE_DEC, RULE_INT_POS and RULE_COUNT,
    // without being tested against the bounds, so it may lie outside them.
    const char* pszDefault;
    // Bounds for RULE_INT, where both ends are allowed, and RULE_DEC, where the low end is not.
    // RULE_COUNT reads the high one alone.
    double dLow, dHigh;
    const char* pszHelp;
};

// These captions also decide how a row is saved: bSetKeys compares against the broker caption and
// the beginnings of the download and transport captions. Change them here, never in a table alone.
constexpr const char* kDownloadCaption = "自動電傳時間";
constexpr const char* kDownloadHelp = "設定自動電傳的時間，格式為hh:mm";
constexpr const char* kTransportCaption = "使用傳輸方式";
constexpr const char* kBrokerCaption = "券商進出儲存天數";

constexpr const char* kHelpMemory =
    "雲梭星顯示記憶體模式切換，Y 表示啟動，N表\n示不啟動。如果切換成Y or N後，發現程式切換\n顯示變慢，表示本模式不"
    "適用，請改回原預設選\n項。如果有問題，請尋求客服專線求助。";

// The order of a table is the order of the rows on the page, and bCommitPage pairs edited values
// with rows by that position.
constexpr T_CatalogueRow kPage0[] = {
    {"IP_ADDR", "主源IP", EDIT_KEYIN, RULE_TEXT, "", 0, 0, "設定自動登錄的連線IP\n格式為xxx.xxx.xxx.xxx"},
    {"IP_ADDRBK", "備源IP", EDIT_KEYIN, RULE_TEXT, "", 0, 0, "設定備源登錄的連線IP\n格式為xxx.xxx.xxx.xxx"},
    {"AUTO", "自動連線", EDIT_CHOICE, RULE_YN, "", 0, 0, "設定雲梭星啟動後是否自動連線"},
};

// The day count allows 1 to 32766 although its help says 32767: a stored 32767 fails the test and
// gets the default, which is 32767 again. The row without a key stands for several rows, as
// vBuildCatalogue puts one in its place for each download time.
constexpr T_CatalogueRow kPage1[] = {
    {"HIS_DAYMAX", "日線儲存天數", EDIT_KEYIN, RULE_INT, "32767", 1, 32766, "設定日線歷史資料保留的天數(1~32767)"},
    {"HIS_MINMAX", "分線儲存天數", EDIT_KEYIN, RULE_INT, "546", 1, 546,
     "設定分線歷史資料保留的天數(1~546)\n系統上限為32767根\n股票權證分線與期貨5分線共用此參數"},
    {"HIS_TFEMIN1COUNT", "期貨一分線儲存根數", EDIT_KEYIN, RULE_COUNT, "19000", 0, 32767,
     "設定期貨一分線歷史資料保留根數，系統上線\n為32767根。\n\n注意：\n1. 台指期、電子期等因為有下午電子盤，交易\n根"
     "數一日約為1140根，因此可以顯示日期約為\n29日。\n2. 其他上午盤期貨商品，交易根數一日約為\n300根。\n3. 交易根數"
     "愈高，需要計算指標時間愈長，\n可能導致整體反應變慢，請適當調整。"},
    {"BRK_SQL_LEN", kBrokerCaption, EDIT_KEYIN, RULE_BROKER, "365", 1, 999, "設定券商歷史資料保留的天數(1~999)"},
    {nullptr, kDownloadCaption, EDIT_KEYIN, RULE_TIMES, "", 0, 0, kDownloadHelp},
    {"AUTOTELE", "自動電傳", EDIT_CHOICE, RULE_YN, "", 0, 0, "設定是否開啟自動電傳"},
    {"TELE_SUBS_MIN", "電傳權證分線", EDIT_CHOICE, RULE_YN, "", 0, 0, "設定是否開啟電傳權證分線"},
};

constexpr T_CatalogueRow kPage2[] = {
    {"BISDIVUSE", "除權還原機制", EDIT_CHOICE, RULE_YN, "", 0, 0, "設定是否開啟除權還原機制"},
    {"FILLREDKBAR", "紅K棒填滿效果", EDIT_CHOICE, RULE_YN, "", 0, 0, "是否開啟紅K棒填滿效果"},
};

// Help texts carry their own line breaks. Some serve several rows, such as kH9 for the RSV, DIF
// and J2 switches and kH14 for five display filters, so a change of wording shows in all of them.
constexpr const char* kH1 = "設定是否開啟報價畫面連動機制，若設為開啟，\n則走勢圖及技術分析畫面會隨報價畫面選擇的商\n品變動";
constexpr const char* kH2 = "設定是否開啟分類股連動機制，若設為開啟，\n則類股報價畫面會隨分類股報價畫面選擇的商\n品變動";
constexpr const char* kH3 =
    "請設定主螢幕的位於哪一個顯示器，預設值為第一個顯示器，\n可透過Crtl+A確認顯示器編號，並將編號填入";
constexpr const char* kH4 = "設定各螢幕分割畫面方式，所有螢幕共用同一設\n定。\nY：自動分割\nN：不分割\nF：自動分割且補滿螢幕";
constexpr const char* kH5 =
    "分別設定各螢幕分割畫面方式，一個字代表一顆\n螢幕的設定，若螢幕數超過設定字數，則剩餘螢\n幕沿用最後一個設定。\n"
    "Y：顯示此螢幕不自動分割\nA：顯示此螢幕會自動分割\nF：顯示此螢幕會自動分割且填滿全螢幕\nN：不顯示此螢幕\nV2：切割"
    "成直向兩個螢幕，亦即兩個縱向直立新\n螢幕，解析度為<水平解析度/2x縱向解析度>，\n適合報價使用\nV3：切割成直向三"
    "個螢幕，亦即三個縱向直立新\n螢幕，解析度為<水平解析度/3x縱向解析度>，\n適合報價使用\n適合報價使用\nH2：切割成"
    "橫向兩個螢幕，亦即上、下兩個橫向\n寬的新螢幕解析度，為<水平解析度x縱向解析度\n/2>，適合K線使用\n4：左右切分成4"
    "個顯示螢幕，會完全填滿全螢幕\n，採取平均分割";
constexpr const char* kH6 = "每個分割畫面最小解析度。\n目前提供：\n0:640 X 480(預設)\n1:800 X 600";
constexpr const char* kH7 = "1.報價畫面「最高/最低」，「總量/現量」自動\n輪播\n2.大盤明細畫面(F6)「加權/櫃檯」自動輪播";
constexpr const char* kH8 =
    "Y代表啟動，N代表關閉(預設)。T代表幾秒自動篩\n選一次。參數數值需實測自動篩選報價功能後，\n選定最小啟動的篩選"
    "時間，例如30秒等";
constexpr const char* kH9 =
    "報價開關啟動與參數修改後，請關閉並且重新啟\n動雲梭星後，才會生效執行。另外指標數值計算\n與歷史K線資料及盤中即時"
    "資料均有關，如果資\n料缺少或異常時，將以黃色顯示指標數值，也請\n留意比對資料及指標正確性";
constexpr const char* kH10 =
    "可以設定以下參數，分別說明參數意義。\n第1個參數：Y 啟動，N不啟動。\n第(2,3)個數字，第(4,5)個數字，代表兩個區間\n"
    "，RSV在85到100之間，0到15 之間的股票，否則\n顯示空白。\n";
constexpr const char* kH11 =
    "第(1)個數字代表 【RSV】項次【參數S1】\n，預設值為85。\n第(2)個數字代表 【RSV】項次【參數S2】\n，預設值為0。\n"
    "第(3)個數字代表 【RSV】項次【參數S3】\n，預設值為95\n第(4)個數字代表 【RSV】項次【參數S4】\n，預設值為85\n第"
    "(5)個數字代表 【漲幅】項次【參數S5】\n，預設值為3";
constexpr const char* kH12 =
    "可以設定以下參數，分別說明參數意義。\n第1個參數：Y 啟動，N不啟動。\n第2個數字，表示只有小合>參數L1 以上畫面才\n"
    "顯示，其餘不顯示數值。\n第3個數字代表 【小合】選股【參數L2】，\n預設值為2。";
constexpr const char* kH13 =
    "可以設定以下參數，分別說明參數意義。\n第1個參數：Y 啟動，N不啟動。\n第2個數字，表示只有列合>參數M1 以上畫面才\n"
    "顯示，其餘不顯示數值，預設值為2。\n第3個數字代表 【列合】選股【參數M2】，\n預設值為2。";
constexpr const char* kH14 =
    "可以設定於當小於參數時候，數值強制為0，顯\n示空白，以簡化版面。設定共有兩個參數，前一\n個數值為開關 Y代表啟動"
    "，N代表關閉；第二個\n數值代表設定的參數";
constexpr const char* kH15 =
    "可以設定於當現量張數小於參數時候，數值強制\n為0，顯示空白，以簡化版面。設定共有兩個參\n數，前一個數值為開關 Y"
    "代表啟動，N代表關閉；\n第二個數值代表現量設定的張數";
constexpr const char* kH16 =
    "可以設定以下參數，分別說明參數意義。\n第1個參數：Y 啟動，N不啟動。\n第2個數字，表示只有估昨比>參數N1 以上畫面"
    "才\n顯示，其餘不顯示數值，預設值為0。\n第3個數字代表 【估昨比】選股【參數N2】，\n預設值為100。";
constexpr const char* kH17 =
    "可以設定以下參數，分別說明參數意義。\n第1個參數：Y 啟動，N不啟動。\n第(2,3)個數字，第(4,5)個數字，代表兩個區間\n"
    "，次高在0.1到1.0之間，3.0到5.0之間的股票，\n才顯示數字，否則顯示空白。\n第(6)個數字代表 【次高】項次1的【參數"
    "1】\n，預設值為 1.0。 \n第(7)個數字代表【次高】項次1的【參數2】\n，預設值為 1.5\n第(8)個數字代表【次高】項次1的【"
    "參數3】\n，預設值為 0.2";
constexpr const char* kH18 =
    "數字意義:\n通常一般股票設定值為 400 或者 1000張。\n這個數字代表大戶設定張數下限，如果設定為\n400張，則代表集保庫"
    "存中，持有超過400張以上\n的大戶數。\n如果是 1000張，代表持有超過1000張以上\n的大戶數，也稱為千張大戶。";
constexpr const char* kH19 =
    "數字意義:\n通常一般股票設定值為 50張。\n這個數字代表散戶設定張數上限，如果設定為\n50張，則代表集保庫存中，持有"
    "低於50張\n以下的散戶數。";

// The rates under RULE_DEC have an exclusive low bound of 0 and the default "0", so a stored 0
// comes out as 0 while 1000 for HigherUpDownRate also falls back to 0. The comma lists are under
// RULE_TEXT_D: any text that is not empty is taken whole, and its parts are not looked at here.
constexpr T_CatalogueRow kPage3[] = {
    {"IS_QuoControl", "報價畫面連動機制", EDIT_CHOICE, RULE_YN, "", 0, 0, kH1},
    {"IS_KindQuoControl", "分類股連動機制", EDIT_CHOICE, RULE_YN, "", 0, 0, kH2},
    {"MainScreenDisplayer", "主螢幕設定", EDIT_KEYIN, RULE_TEXT_D, "01", 0, 0, kH3},
    {"ISAUTOSPLIT", "分割畫面設定", EDIT_KEYIN, RULE_SPLIT, "", 0, 0, kH4},
    {"MONITORSHOW", "進階分割畫面設定", EDIT_KEYIN, RULE_TEXT, "", 0, 0, kH5},
    {"MINSCREENSIZE", "最小分割解析度", EDIT_KEYIN, RULE_TEXT_D, "0", 0, 0, kH6},
    {"TVWALL", "電視牆輪播模式", EDIT_CHOICE, RULE_YN, "", 0, 0, "是否開啟電視牆模式"},
    {"TVWALLRefreshTime", "電視牆輪播秒數", EDIT_KEYIN, RULE_INT, "30", 1, 999, kH7},
    {"SelectSwitch", "報價參數篩選顯示", EDIT_KEYIN, RULE_TEXT_D, "N,0", 0, 0, kH8},
    {"SCREEN_FRAME_SWITCH", "指示操控螢幕", EDIT_KEYIN, RULE_TEXT_D, "Y", 0, 0, ""},
    {"STOCKID_LEN_FILTER", "股票代碼4位顯示開關", EDIT_KEYIN, RULE_TEXT_D, "N", 0, 0,
     "Y代表只顯示四位數代碼的股票，N代表全部。"},
    {"C_Q_S_INS_STOCK_FILTER", "優先股排序重複濾除開關", EDIT_KEYIN, RULE_TEXT_D, "N", 0, 0,
     "Y代表優先股排序時會濾除重複股票，N代表不會。"},
    {"SHOW_QUOTE_PERCENTAGEMARK", "報價百分比符號顯示開關", EDIT_KEYIN, RULE_TEXT_D, "Y", 0, 0,
     "Y代表顯示報價畫面百分比符號，N代表不顯示。"},
    {"HigherUpDownRate", "創今高漲幅％", EDIT_KEYIN, RULE_DEC, "0", 0, 999, "創今高頁籤漲幅限制, 0 為不限制"},
    {"HigherVolIncreaseRate", "創今高量增率％", EDIT_KEYIN, RULE_DEC, "0", 0, 32767, "創今高頁籤量增率限制, 0 為不限制"},
    {"HigherTradeVol", "創今高現量張", EDIT_KEYIN, RULE_INT, "1", 1, 32767, "創今高頁籤現量限制"},
    {"HigherHint", "創今高報價提示", EDIT_CHOICE, RULE_YN, "", 0, 0, "在自選股、類股、潛力股商品創今高時畫白色底\n線"},
    {"LowerUpDownRate", "破今低跌幅％", EDIT_KEYIN, RULE_DEC, "0", 0, 999, "破今低頁籤跌幅限制, 0 為不限制"},
    {"LowerVolIncreaseRate", "破今低量增率％", EDIT_KEYIN, RULE_DEC, "0", 0, 32767, "破今低頁籤量增率限制, 0 為不限制"},
    {"LowerTradeVol", "破今低現量張", EDIT_KEYIN, RULE_INT, "1", 1, 32767, "破今低頁籤現量限制"},
    {"LowerHint", "破今低報價提示", EDIT_CHOICE, RULE_YN, "", 0, 0, "在自選股、類股、潛力股商品破今低時畫靛青色\n底線"},
    {"DayRSVSwitch", "報價日RSV開關/參數", EDIT_KEYIN, RULE_TEXT_D, "N,0", 0, 0, kH9},
    {"MinRSVSwitch", "報價分RSV開關/參數", EDIT_KEYIN, RULE_TEXT_D, "N,0", 0, 0, kH9},
    {"RSVFilter", "報價RSV顯示區間開關", EDIT_KEYIN, RULE_TEXT_D, "N,85,100,0,15", 0, 0, kH10},
    {"RSVParameter", "報價RSV參數", EDIT_KEYIN, RULE_TEXT_D, "85,0,95,85,3", 0, 0, kH11},
    {"DayDIFDMSwitch", "報價日DIF,D-M開關/參數", EDIT_KEYIN, RULE_TEXT_D, "Y,12,24,9", 0, 0, kH9},
    {"MinDIFDMSwitch", "報價分DIF,D-M開關/參數", EDIT_KEYIN, RULE_TEXT_D, "Y,12,24,9", 0, 0, kH9},
    {"DayJ2Switch", "報價日J2開關/參數", EDIT_KEYIN, RULE_TEXT_D, "N,0", 0, 0, kH9},
    {"MinJ2Switch", "報價分J2開關/參數", EDIT_KEYIN, RULE_TEXT_D, "N,0", 0, 0, kH9},
    {"DayM1Switch", "報價M1開關/參數", EDIT_KEYIN, RULE_TEXT_D, "N,6", 0, 0, ""},
    {"DayM2Switch", "報價M2開關/參數", EDIT_KEYIN, RULE_TEXT_D, "N,20", 0, 0, ""},
    {"DayM3Switch", "報價M3開關/參數", EDIT_KEYIN, RULE_TEXT_D, "N,60", 0, 0, ""},
    {"DayM4Switch", "報價M4開關/參數", EDIT_KEYIN, RULE_TEXT_D, "N,120", 0, 0, ""},
    {"DayM5Switch", "報價M5開關/參數", EDIT_KEYIN, RULE_TEXT_D, "N,240", 0, 0, ""},
    {"BullIndexSwitch", "多頭啟動", EDIT_KEYIN, RULE_TEXT_D, "N", 0, 0, ""},
    {"BullIndexSimpleVerSwitch", "多頭顯示", EDIT_KEYIN, RULE_TEXT_D, "N", 0, 0, ""},
    {"BullIndex5RankFilter", "小合顯示開關/參數", EDIT_KEYIN, RULE_TEXT_D, "N,2,2", 0, 0, kH12},
    {"BullIndex4RankFilter", "列合顯示開關/參數", EDIT_KEYIN, RULE_TEXT_D, "N,2,2", 0, 0, kH13},
    {"RSVRateFilter", "S比顯示開關/參數", EDIT_KEYIN, RULE_TEXT_D, "N,0", 0, 0, kH14},
    {"TradeVolFilter", "現量張數顯示開關/參數", EDIT_KEYIN, RULE_TEXT_D, "N,0", 0, 0, kH15},
    {"GuessVolRefRateFilter", "估昨比顯示開關/參數", EDIT_KEYIN, RULE_TEXT_D, "N,0,100", 0, 0, kH16},
    {"GuessVolFilter", "預估量顯示開關/參數", EDIT_KEYIN, RULE_TEXT_D, "N,0", 0, 0, kH14},
    {"InOutVolRateFilter", "買賣氣顯示開關/參數", EDIT_KEYIN, RULE_TEXT_D, "N,0", 0, 0, kH14},
    {"SMRateFilter", "券資比顯示開關/參數", EDIT_KEYIN, RULE_TEXT_D, "N,0", 0, 0, kH14},
    {"TotalVolFilter", "總量顯示開關/參數", EDIT_KEYIN, RULE_TEXT_D, "N,0", 0, 0, kH14},
    {"SecondaryHighFilter", "次高顯示開關/參數", EDIT_KEYIN, RULE_TEXT_D, "N,0,0,0,0,1,1.5,0.2", 0, 0, kH17},
    {"QUOTE_LARGEHOLD_VOLUME", "大戶設定張數", EDIT_KEYIN, RULE_INT_POS, "400", 0, 0, kH18},
    {"QUOTE_SMALLHOLD_VOLUME", "散戶設定張數", EDIT_KEYIN, RULE_INT_POS, "50", 0, 0, kH19},
};

constexpr const char* kHW = "數字意義:\n-1:全部顯示\n0:只顯示到個位數\n1:只顯示到十位數\n2:只顯示到百位數\n以此類推，上限為9";
// Fills in what the width rows have in common, so that a row states just its key, its caption and
// the text used when nothing is stored. It is undefined again after the table.
#define TQ_WIDTH_ROW(key, caption, empty) {key, caption, EDIT_KEYIN, RULE_TEXT_D, empty, 0, 0, kHW}

// Eleven of these keys are repeated in kNodeWidths, which ties them to running values. A key
// renamed here must be renamed there too, or the node file's width no longer reaches its row.
constexpr T_CatalogueRow kPage4[] = {
    TQ_WIDTH_ROW("UpDownRateWidth", "漲幅顯示位數", "-1"),
    TQ_WIDTH_ROW("OscWidth", "振幅顯示位數", "-1"),
    TQ_WIDTH_ROW("PreUpdownRateWidth", "漲昨顯示位數", "-1"),
    TQ_WIDTH_ROW("UpDownRateRateWidth", "昨漲比顯示位數", "-1"),
    TQ_WIDTH_ROW("SecondaryHighWidth", "次高顯示位數", "-1"),
    TQ_WIDTH_ROW("SecondaryLowWidth", "次低顯示位數", "-1"),
    TQ_WIDTH_ROW("WeekRateWidth", "週幅顯示位數", "-1"),
    TQ_WIDTH_ROW("MonthRateWidth", "月幅顯示位數", "-1"),
    TQ_WIDTH_ROW("QuorterRateWidth", "季幅顯示位數", "-1"),
    TQ_WIDTH_ROW("YearRateWidth", "年幅顯示位數", "-1"),
    TQ_WIDTH_ROW("TotalVolWidth", "總量顯示位數", "-1"),
    TQ_WIDTH_ROW("GuessVol", "預估量顯示位數", "-1"),
    TQ_WIDTH_ROW("VolIncreaseColSize", "量增率顯示位數", "-1"),
    TQ_WIDTH_ROW("GuessRate", "估昨比顯示位數", "-1"),
    TQ_WIDTH_ROW("MoneyWidth", "金額顯示位數", "-1"),
    TQ_WIDTH_ROW("InOutVolRate", "買賣氣顯示位數", "-1"),
    TQ_WIDTH_ROW("LimitVolRateWidth", "停總比顯示位數", "-1"),
    TQ_WIDTH_ROW("DayTradeRateWidth", "當沖率顯示位數", "-1"),
    TQ_WIDTH_ROW("TurnOverWidth", "周轉率顯示位數", "-1"),
    TQ_WIDTH_ROW("MarketWidth", "市值億顯示位數", "-1"),
    TQ_WIDTH_ROW("AbsBigInVolWidth", "大差額顯示位數", "-1"),
    TQ_WIDTH_ROW("CapitalWidth", "股本顯示位數", "-1"),
    TQ_WIDTH_ROW("RSVWidth", "RSV顯示位數", "-1"),
    TQ_WIDTH_ROW("DIFWidth", "DIF顯示位數", "-1"),
    TQ_WIDTH_ROW("J2Width", "J2顯示位數", "-1"),
    TQ_WIDTH_ROW("DMWidth", "DM顯示位數", "-1"),
    TQ_WIDTH_ROW("RSVRateWidth", "S比顯示位數", "-1"),
    TQ_WIDTH_ROW("JPSheetWidth", "法人買賣超顯示位數", "0"),
    TQ_WIDTH_ROW("SIcWidth", "券增量顯示位數", "0"),
    TQ_WIDTH_ROW("SMRateWidth", "券資比顯示位數", "-1"),
    TQ_WIDTH_ROW("MoneyRemainRateWidth", "資餘率顯示位數", "-1"),
    TQ_WIDTH_ROW("InstitutionalRateWidth", "大戶比顯示位數", "-1"),
    TQ_WIDTH_ROW("SmallRateWidth", "散戶比顯示位數", "-1"),
    TQ_WIDTH_ROW("EPSWidth", "EPS顯示位數", "-1"),
    TQ_WIDTH_ROW("EPSYoYWidth", "EPS年增率顯示位數", "-1"),
    TQ_WIDTH_ROW("PEWidth", "本益比顯示位數", "-1"),
    TQ_WIDTH_ROW("YOYWidth", "YOY顯示位數", "-1"),
    TQ_WIDTH_ROW("MOMWidth", "MOM顯示位數", "-1"),
    TQ_WIDTH_ROW("GrossProfitMarginWidth", "毛利率顯示位數", "-1"),
    TQ_WIDTH_ROW("OperatingProfitMarginWidth", "營益率顯示位數", "-1"),
    TQ_WIDTH_ROW("NetIncomeMarginWidth", "淨利率顯示位數", "-1"),
    TQ_WIDTH_ROW("NonOperateWidth", "業外營收比顯示位數", "-1"),
    TQ_WIDTH_ROW("ClassTotalVol", "類股總量顯示位數", "0"),
};
#undef TQ_WIDTH_ROW

// The transport row's key is read, but the row is saved by its caption.
constexpr const char* kTransportKey = "USEIPX(Y/N)";

// The transport row is the one row with labels. Its key serves for reading; on saving, bSetKeys
// derives two keys from the row's value, USEIPX(Y/N) and USEUDP(Y/N).
constexpr T_CatalogueRow kPage5[] = {
    {"NETWARE(Y/N)", "區域網路版機制", EDIT_CHOICE, RULE_YN, "", 0, 0, "設定本機雲梭星為單機版或LAN版DS"},
    {"NOTSEND_OPTION", "濾掉選擇權封包", EDIT_CHOICE, RULE_YN, "", 0, 0, "設定LAN版DS丟封包給Client時不丟選擇權封包"},
    {"NOTSEND_TFETWI", "濾掉期權封包", EDIT_CHOICE, RULE_YN, "", 0, 0,
     "設定LAN版DS丟封包給Client時不丟期貨及選擇\n權封包"},
    {"NOTSEND_SUBS", "濾掉權證封包", EDIT_CHOICE, RULE_YN, "", 0, 0, "設定LAN版DS丟封包給Client時不丟權證封包"},
    {"NOTSEND_GF", "濾掉國際商品封包", EDIT_CHOICE, RULE_YN, "", 0, 0,
     "設定LAN版DS丟封包給Client時不丟國際商品封\n包"},
    {"NOTSEND_OTC", "濾掉上櫃封包", EDIT_CHOICE, RULE_YN, "", 0, 0, "設定LAN版DS丟封包給Client時不丟上櫃封包"},
    {"NOTSEND_OCS", "濾掉興櫃封包", EDIT_CHOICE, RULE_YN, "", 0, 0, "設定LAN版DS丟封包給Client時不丟興櫃封包"},
    {"NOTSEND_STOCKFU", "濾掉股票期貨封包", EDIT_CHOICE, RULE_YN, "", 0, 0,
     "設定LAN版DS丟封包給Client時不丟股票期貨封\n包"},
    {kTransportKey, kTransportCaption, EDIT_LABELS, RULE_NY, "", 0, 0,
     "設定LAN版DS與Client間使用的通訊協定\n若LAN上有舊版用戶端必須使用IPX\n若有新版系統則需使用UDP"},
    {"UDPADAPTER", "UDP使用網卡", EDIT_KEYIN, RULE_TEXT, "", 0, 0, "設定LAN版使用UDP通訊協定時丟出封包的網卡\n卡號，共為12碼"},
};

constexpr T_CatalogueRow kPage6[] = {
    {"CONSULTANTMEDIA", "投顧訊息音效", EDIT_CHOICE, RULE_YN, "", 0, 0, "設定是否開啟投顧訊息警示聲"},
};

// ROBOT_SEARCH follows RULE_NY, unlike the other choices on this page: whatever does not begin
// with N or n counts as switched on.
constexpr T_CatalogueRow kPage7[] = {
    {"AUTOSHUTDOWNTIME", "雲梭星關閉時間", EDIT_KEYIN, RULE_TEXT_D, "99:00:00", 0, 0, "設定雲梭星關閉時間，格式為hh:mm"},
    {"DRAW_SYSTEMMEM_NONEXC", "DRAW_SYSTEMMEM_NONEXC", EDIT_CHOICE, RULE_YN, "", 0, 0, kHelpMemory},
    {"DRAW_SYSTEMMEM_EXC", "DRAW_SYSTEMMEM_EXC", EDIT_CHOICE, RULE_YN, "", 0, 0, kHelpMemory},
    {"ROBOT_SEARCH", "選股機器人機制", EDIT_CHOICE, RULE_NY, "", 0, 0,
     "雲梭星選股機器人機制，Y 表示啟動，N表\n示不啟動。如果切換成Y or N後，發現程式切換\n顯示變慢，表示本模式不適"
     "用，請改回原預設選\n項。如果有問題，請尋求客服專線求助。"},
};

// A page as a name, a pointer to its table and the number of rows, so that tables of different
// lengths fit in one array.
struct T_CataloguePage {
    const char* pszName;
    const T_CatalogueRow* pRows;
    size_t uRows;
    // True for a page whose keys bSaveNodeConfig writes to a node file.
    bool bNode;
};

// Takes the row count from the type of the array, so a row added to a table is counted without a
// second edit.
template <size_t N>
constexpr T_CataloguePage tPage(const char* pszName, const T_CatalogueRow (&a)[N], bool bNode) {
    return {pszName, a, N, bNode};
}

// The position in this array is the page number everywhere: for pszSetUpPageName, bNodePage,
// m_vPages and the list of pages in bSaveConfig. A page inserted or moved here shifts those
// numbers, and a new one has to be added to that list to be saved.
constexpr T_CataloguePage kCataloguePages[kSetUpPageCount] = {
    tPage("連線設定", kPage0, false), tPage("電傳作業", kPage1, false), tPage("技術分析", kPage2, true),
    tPage("畫面顯示", kPage3, true),  tPage("報價顯示位數", kPage4, true), tPage("區域網路版", kPage5, false),
    tPage("音效設定", kPage6, true),  tPage("其他", kPage7, true),
};

// Finds a row by its exact key, letter case included, going through the pages in order; null when
// no row has it. Rows without a key are stepped over, since a std::string must not be compared
// with a null pointer.
const T_CatalogueRow* pCatalogueRow(const std::string& sKey) {
    for (const T_CataloguePage& p : kCataloguePages)
        for (size_t i = 0; i < p.uRows; ++i)
            if (p.pRows[i].pszKey && sKey == p.pRows[i].pszKey) return &p.pRows[i];
    return nullptr;
}

// Tests the first letter in either case. The letter c must be an ASCII capital: 'Y' plus the
// distance of 32 gives 'y'. An empty text begins with nothing and gives false.
bool bStartsWithLetter(const std::string& s, char c) {
    return !s.empty() && (s[0] == c || s[0] == static_cast<char>(c + ('a' - 'A')));
}

// Applies a row's rule to the stored text. The numeric rules parse the text just to judge it and
// then hand back the text itself, not the number, so "12abc" in a range of 1 to 999 stays "12abc".
std::string sRuleValue(const T_CatalogueRow& r, const std::string& sStored) {
    switch (r.eRule) {
        case RULE_YN: return bStartsWithLetter(sStored, 'Y') ? "Y" : "N";
        case RULE_NY: return bStartsWithLetter(sStored, 'N') ? "N" : "Y";
        case RULE_TEXT: return sStored;
        case RULE_TEXT_D: return sStored.empty() ? r.pszDefault : sStored;
        // Text without a leading number parses as 0, which is below the low bound of 1 that the
        // rows with this rule have, and so it gives the default.
        case RULE_INT: {
            const long l = std::strtol(sStored.c_str(), nullptr, 10);
            return l >= r.dLow && l <= r.dHigh ? sStored : r.pszDefault;
        }
        // Both comparisons are false for a NaN, so a stored "nan" ends at the default as well.
        case RULE_DEC: {
            const float f = std::strtof(sStored.c_str(), nullptr);
            return f > r.dLow && f <= r.dHigh ? sStored : r.pszDefault;
        }
        // F is tested before Y; anything that begins with neither letter means N.
        case RULE_SPLIT:
            if (bStartsWithLetter(sStored, 'F')) return "F";
            return bStartsWithLetter(sStored, 'Y') ? "Y" : "N";
        case RULE_INT_POS: return std::strtol(sStored.c_str(), nullptr, 10) > 0 ? sStored : r.pszDefault;
        // Too large a count is cut to the limit instead of being reset. For HIS_TFEMIN1COUNT, with
        // 19000 as default and 32767 as limit, 0 gives 19000, 40000 gives 32767 and 500 stays 500.
        case RULE_COUNT: {
            const long l = std::strtol(sStored.c_str(), nullptr, 10);
            if (l <= 0) return r.pszDefault;
            return l > r.dHigh ? std::to_string(static_cast<long>(r.dHigh)) : sStored;
        }
        // Reached for the broker key through sCatalogueValue, which then gets its stored text back
        // unchanged. The times row has no key and cannot be found that way.
        case RULE_BROKER:
        case RULE_TIMES: break;
    }
    return sStored;
}

// Seconds since midnight as hh:mm, with odd seconds dropped: 31530 is 8 hours, and 525 minutes
// modulo 60 is 45, so "08:45". The never-due mark has to be caught first, as it is no time of day
// to divide up.
std::string sSlotText(int32_t iSeconds) {
    if (iSeconds == kNeverDue) return "--:--";
    char sz[32];
    std::snprintf(sz, sizeof sz, "%02d:%02d", iSeconds / 3600, (iSeconds / 60) % 60);
    return sz;
}

// The schedule is a plain array, so this file goes through atomic_ref for each access to a slot.
// That covers one slot at a time: a reader on another thread can meet new values in some slots and
// old ones in others. The index must be below kDownloadTimeCount.
int32_t iSlot(int i) { return std::atomic_ref<int32_t>(g_aiDownloadTimes[i]).load(); }
void vSetSlot(int i, int32_t iSeconds) { std::atomic_ref<int32_t>(g_aiDownloadTimes[i]).store(iSeconds); }

// Takes the times file's lines into the schedule (automatic download off);
// false when the file cannot be opened. A line that is no time of day
// leaves its slot never due, as the saver would store it.
bool bReadTimesFile() {
    const std::string sPath = sSystemFile("AUTOTELE.TIM");
    FILE* f = N_Platform::pOpenFile(sPath, "rb");
    if (!f) return false;
    char szLine[80];
    // One line for each slot. When the file ends early, the slots that are left keep their running
    // values.
    for (int i = 0; i < kDownloadTimeCount; ++i) {
        if (!std::fgets(szLine, sizeof szLine, f)) break;
        // Cuts the line end off, whether LF or CR LF, so that the parser gets the bare text.
        szLine[std::strcspn(szLine, "\r\n")] = '\0';
        const int64_t l = N_Frame::iParseHhMmToSeconds(szLine);
        // The shutdown line ("hh:mm*") is no download time: its slot stays never due.
        const bool bShutdown = std::strchr(szLine, '*') != nullptr;
        // The range is tested on the 64-bit result before it is narrowed. 86399 is the last second
        // of a day and passes; 86400 and negative results other than kNeverDue are stored as never
        // due.
        vSetSlot(i, !bShutdown && (l == kNeverDue || (l >= 0 && l < 86400)) ? static_cast<int32_t>(l) : kNeverDue);
    }
    std::fclose(f);
    return true;
}

// Compares just the first 6 bytes, so the number at the end of a caption does not matter. The
// keyed caption 自動電傳 begins with the same bytes; callers must therefore look for an exact caption
// first and use this test for what is left.
bool bIsDownloadRow(const std::string& sCaption) {
    return sCaption.compare(0, 6, std::string(kDownloadCaption).substr(0, 6)) == 0;
}
// A comparison of the first 7 bytes, which need not end on a whole character because nothing but
// equality is asked. bSetKeys gets here after the key lookup has failed.
bool bIsTransportRow(const std::string& sCaption) {
    return sCaption.compare(0, 7, std::string(kTransportCaption).substr(0, 7)) == 0;
}

// The value stored for a row: "Y"/"N" for a label, one line of text.
std::string sStoredValue(const T_SetUpItem& t) {
    std::string v = t.sValue;
    if (t.bHasLabels()) {
        if (v == t.sYesLabel) v = "Y";
        else if (v == t.sNoLabel) v = "N";
    }
    return sOneLineValue(v);
}

// The running values a LAN client's node file sets as the screen opens.
struct T_NodeWidth {
    const char* pszKey;
    // The field of g_tConfig that takes the width, as a pointer to member, so one loop in
    // vLoadNodeValues can set all of these fields.
    int32_t T_SystemConfig::*pMember;
};
constexpr T_NodeWidth kNodeWidths[] = {
    {"OscWidth", &T_SystemConfig::iOscWidth},
    {"InOutVolRate", &T_SystemConfig::iInOutVolRate},
    {"VolIncreaseColSize", &T_SystemConfig::iVolIncreaseColSize},
    {"GuessRate", &T_SystemConfig::iGuessRate},
    {"GuessVol", &T_SystemConfig::iGuessVol},
    {"MoneyRemainRateWidth", &T_SystemConfig::iMoneyRemainRateWidth},
    {"SecondaryHighWidth", &T_SystemConfig::iSecondaryHighWidth},
    {"SecondaryLowWidth", &T_SystemConfig::iSecondaryLowWidth},
    {"LimitVolRateWidth", &T_SystemConfig::iLimitVolRateWidth},
    {"RSVWidth", &T_SystemConfig::iRsvWidth},
    {"DIFWidth", &T_SystemConfig::iDifWidth},
};
// Settings of which the node file contributes the first character alone, so "Yes" becomes "Y". A
// key that has no row on any page is passed over.
constexpr const char* kNodeFirstCharKeys[] = {
    "BISDIVUSE", "FILLREDKBAR", "IS_QuoControl", "IS_KindQuoControl", "MainScreenDisplayer", "ISAUTOSPLIT",
    "TVWALL", "HigherAddColumn", "HigherHint", "LowerHint", "CONSULTANTMEDIA", "DRAW_SYSTEMMEM_NONEXC",
    "DRAW_SYSTEMMEM_EXC",
};
// Settings taken as whole text. MONITORSHOW holds a letter for each monitor, so its first
// character would not be enough.
constexpr const char* kNodeTextKeys[] = {"MONITORSHOW", "MINSCREENSIZE"};

// The config file and the node files keep the settings in the same section.
constexpr const char* kSection = "SYSTEM";

}  // namespace

// Turns a stored Y or N into its label for the screen. Other values, and rows without labels, are
// shown as they are.
std::string T_SetUpItem::sShown() const {
    if (bHasLabels()) {
        if (sValue == "Y") return sYesLabel;
        if (sValue == "N") return sNoLabel;
    }
    return sValue;
}

// A page number out of range gives an empty name, so callers need not test it first.
const char* pszSetUpPageName(int iPage) {
    return iPage >= 0 && iPage < kSetUpPageCount ? kCataloguePages[iPage].pszName : "";
}

bool bNodePage(int iPage) { return iPage >= 0 && iPage < kSetUpPageCount && kCataloguePages[iPage].bNode; }

// Gives other code the same reading of a stored value as the set-up screen. A key that is in no
// table gets its text back untouched.
std::string sCatalogueValue(const std::string& sKey, const std::string& sStored) {
    const T_CatalogueRow* p = pCatalogueRow(sKey);
    return p ? sRuleValue(*p, sStored) : sStored;
}

// Adds a row to the page opened last, so a page must already have been added to m_vPages. The maps
// keep the first entry for a caption, as emplace does not overwrite. The key is kept as a pointer,
// which holds because the keys are string literals.
void C_SetUpCatalogue::vAddRow(T_SetUpItem tRow, const char* pszKey, const char* pszHelp) {
    if (pszKey) m_mapCaptionToKey.emplace(tRow.sCaption, pszKey);
    if (pszHelp) m_mapCaptionToHelp.emplace(tRow.sCaption, pszHelp);
    // The move comes last: the lines above still read the caption out of tRow.
    m_vPages.back().push_back(std::move(tRow));
}

// Builds all pages anew from the tables and the config file, so edits that were committed but not
// saved are lost. Values are read, put through their rules and added row by row.
void C_SetUpCatalogue::vBuildCatalogue(const std::string& sConfigPath) {
    m_vPages.clear();
    m_mapCaptionToKey.clear();
    m_mapCaptionToHelp.clear();
    C_IniRef ref(sConfigPath.c_str());
    C_IniSection section(ref, kSection);
    for (const T_CataloguePage& page : kCataloguePages) {
        // Added before the rows, both because vAddRow appends to the last page and to keep the
        // index in m_vPages equal to that in kCataloguePages.
        m_vPages.emplace_back();
        for (size_t i = 0; i < page.uRows; ++i) {
            const T_CatalogueRow& r = page.pRows[i];
            // One table row becomes a row for each download slot, captioned with 1, 2 and so on.
            // With automatic download on, the file is not read and the running schedule is shown.
            // The rows get no key, which sends them to the caption branch of bSetKeys when they
            // are saved.
            if (r.eRule == RULE_TIMES) {
                // A missing times file keeps the running schedule: showing
                // 00:00 would store four midnight times at the next save.
                if (!g_tConfig.bAutoTele && !bReadTimesFile())
                    iBugOut(0, "[系統設定] 無法讀取[%s]，顯示目前的電傳時間", sSystemFile("AUTOTELE.TIM").c_str());
                for (int n = 0; n < kDownloadTimeCount; ++n)
                    vAddRow(T_SetUpItem(kDownloadCaption + std::to_string(n + 1), sSlotText(iSlot(n)), true), nullptr,
                            nullptr);
                // Filed once under the caption without a number; sHelpOf falls back to it for the
                // numbered rows.
                m_mapCaptionToHelp.emplace(kDownloadCaption, kDownloadHelp);
                continue;
            }
            if (r.eRule == RULE_BROKER) {
                // The length comes from the broker statistics and not from the config file, and
                // bSetKeys returns it there. It is brought into 1 to 999: 0 or less shows 365,
                // 1200 shows 999 and 30 stays 30.
                const int iDays = rBrokerStatistics().iGetHisDefLength();
                const std::string s = iDays <= 0 ? "365" : iDays > 999 ? "999" : std::to_string(iDays);
                vAddRow(T_SetUpItem(r.pszCaption, s, true), r.pszKey, r.pszHelp);
                continue;
            }
            // Room for 99 characters and the NUL; sNodeText cuts the node file's texts at the same
            // length.
            char szStored[100] = {};
            const C_IniKey key(section, r.pszKey);
            sIniGetValue(key, szStored, sizeof szStored, "");
            // A row shows, and a save writes, the stored text's first line only:
            // a damaged value holding a line break is judged by that line.
            const std::string sValue = sRuleValue(r, sOneLineValue(szStored));
            T_SetUpItem t = r.eEdit == EDIT_LABELS ? T_SetUpItem(r.pszCaption, sValue, "IPX", "UDP")
                                                   : T_SetUpItem(r.pszCaption, sValue, r.eEdit == EDIT_KEYIN);
            // A row with labels goes in without its key, so that bSetKeys does not write its
            // single key but takes the transport branch, which sets both protocol keys.
            vAddRow(std::move(t), r.eEdit == EDIT_LABELS ? nullptr : r.pszKey, r.pszHelp);
        }
    }
}

// Lays a LAN client's own values over the rows built from the main config, so vBuildCatalogue has
// to run first. If the node file is missing or cannot be used, rows and running values stay as
// they are.
void C_SetUpCatalogue::vLoadNodeValues(const std::string& sNodePath) {
    if (!N_Platform::bPathExists(sNodePath)) return;
    std::unique_ptr<C_IniRef> pRef = pOpenUpgraded(sNodePath);
    if (!pRef || !pRef->bUsable()) return;
    // This reference and the section below belong to the object in pRef, which therefore has to
    // live to the end of the method.
    const C_IniFile& rFile = *pRef->pFile();
    // Finds a row by key in the other direction, through the caption map. Download and transport
    // rows have no entry there and are never found. The pointer leads into m_vPages and holds as
    // long as no row is added.
    auto pRowOf = [this](const char* pszKey) -> T_SetUpItem* {
        for (T_SetUpPage& page : m_vPages)
            for (T_SetUpItem& t : page) {
                const auto it = m_mapCaptionToKey.find(t.sCaption);
                if (it != m_mapCaptionToKey.end() && std::strcmp(it->second, pszKey) == 0) return &t;
            }
        return nullptr;
    };
    // An absent key and an empty value both come back as empty text, which the loops below treat
    // as not set.
    auto sNodeText = [&rFile](const char* pszKey) {
        const char* p = rFile.pGetValue(pszKey, kSection);
        return p ? std::string(p).substr(0, 99) : std::string();
    };
    // A setting that the node file leaves out keeps the value of the main config.
    for (const char* pszKey : kNodeFirstCharKeys) {
        const std::string s = sNodeText(pszKey);
        if (T_SetUpItem* p = pRowOf(pszKey); p && !s.empty()) p->sValue = s.substr(0, 1);
    }
    for (const char* pszKey : kNodeTextKeys) {
        const std::string s = sNodeText(pszKey);
        if (T_SetUpItem* p = pRowOf(pszKey); p && !s.empty()) p->sValue = s;
    }
    C_IniSection section(*pRef, kSection);
    // The running values are set even when the user then leaves unsaved.
    for (const T_NodeWidth& w : kNodeWidths) {
        // Here a missing width does not keep the main config's value: it becomes -1, which the
        // help text of these rows gives as showing all digits, both in the running value and in
        // the row.
        const int32_t l = sNodeText(w.pszKey).empty() ? -1 : C_IniKey(section, w.pszKey).lReadInt();
        g_tConfig.*w.pMember = l;
        if (T_SetUpItem* p = pRowOf(w.pszKey)) p->sValue = std::to_string(l);
    }
    // Changed only if the node file has the key. A time below 1 second becomes 30, the default
    // this row also has in its table; so 0 gives 30 and 5 stays 5.
    if (!sNodeText("TVWALLRefreshTime").empty()) {
        int32_t l = C_IniKey(section, "TVWALLRefreshTime").lReadInt();
        if (l < 1) l = 30;
        g_tConfig.iTvWallRefreshTime = l;
        if (T_SetUpItem* p = pRowOf("TVWALLRefreshTime")) p->sValue = std::to_string(l);
    }
}

// Takes the screen's values of one page into memory; nothing reaches a file before a save. The
// sizes are checked before the first change, so a false return means the page is as it was.
bool C_SetUpCatalogue::bCommitPage(int iPage, const std::vector<std::string>& vCaptions,
                                   const std::vector<std::string>& vValues) {
    if (iPage < 0 || iPage >= static_cast<int>(m_vPages.size())) return false;
    T_SetUpPage& page = m_vPages[iPage];
    if (vCaptions.size() != page.size() || vValues.size() != page.size()) {
        iBugOut(0, "[%d][%d]邏輯有誤[%s][%d]", static_cast<int>(vCaptions.size()), static_cast<int>(page.size()),
                "SettingsCatalogue.cpp", __LINE__);
        return false;
    }
    for (size_t i = 0; i < page.size(); ++i) {
        T_SetUpItem& t = page[i];
        // A differing caption is traced and does not stop the commit: values belong to rows by
        // position, not by caption.
        if (vCaptions[i] != t.sCaption)
            iBugOut(0, "[%s][%s]邏輯有誤[%s][%d]", vCaptions[i].c_str(), t.sCaption.c_str(), "SettingsCatalogue.cpp",
                    __LINE__);
        // Kept to one line before it is compared, traced or stored.
        const std::string sNew = sOneLineValue(vValues[i]);
        // Unchanged values are skipped, so the trace lists real changes with the old value and the
        // new one.
        if (sNew != t.sValue) {
            iBugOut(0, "[設定異動]Name[%s] Value[%s]=>[%s]", vCaptions[i].c_str(), t.sValue.c_str(), sNew.c_str());
            t.sValue = sNew;
        }
    }
    return true;
}

// Empty for a caption without a key of its own, which includes the download times and the
// transport row.
std::string C_SetUpCatalogue::sKeyOf(const std::string& sCaption) const {
    const auto it = m_mapCaptionToKey.find(sCaption);
    return it == m_mapCaptionToKey.end() ? std::string() : std::string(it->second);
}

// The exact caption is looked up first and the download prefix second, so 自動電傳 finds its own help
// while 自動電傳時間2 gets the shared text. A caption known to neither gives a fixed "no description"
// text.
std::string C_SetUpCatalogue::sHelpOf(const std::string& sCaption) const {
    auto it = m_mapCaptionToHelp.find(sCaption);
    if (it == m_mapCaptionToHelp.end() && bIsDownloadRow(sCaption)) it = m_mapCaptionToHelp.find(kDownloadCaption);
    return it == m_mapCaptionToHelp.end() ? std::string("無選項說明") : std::string(it->second);
}

// Puts the rows of the given pages into the open ini file without saving it. bTrace stands for a
// save of the main config: with it the broker length, the download slots and the transport keys
// are set too, without it just the keyed ini values. A failed key does not stop the rest.
// bBrokerOk is only ever set to false, so the caller must start it at true. The page numbers must
// exist in m_vPages.
bool C_SetUpCatalogue::bSetKeys(C_IniRef& rRef, const std::vector<int>& vPages, bool bTrace, bool& bBrokerOk) {
    C_IniSection section(rRef, kSection);
    bool bOk = true;
    int iSlotNo = 0;
    for (int iPage : vPages) {
        for (const T_SetUpItem& t : m_vPages[iPage]) {
            const std::string& c = t.sCaption;
            const auto it = m_mapCaptionToKey.find(c);
            // The key lookup has to come before the caption tests, because the prefix of the
            // download rows also fits the keyed row 自動電傳.
            if (it != m_mapCaptionToKey.end()) {
                const std::string v = sStoredValue(t);
                if (c == kBrokerCaption) {
                    // The broker length goes to the broker statistics instead of the ini file, and
                    // its failure is reported apart from the return value.
                    if (bTrace && !rBrokerStatistics().bSetHisDefLength(std::atoi(v.c_str()))) bBrokerOk = false;
                } else if (!bIniSetValue(C_IniKey(section, it->second), v.c_str())) {
                    bOk = false;
                }
                if (bTrace) iBugOut(0, "[%s][%s]為[%s]", c.c_str(), it->second, v.c_str());
            } else if (!bTrace) {
                continue;  // the node pages hold no rows saved by caption
            } else if (bIsDownloadRow(c) && iSlotNo < kDownloadTimeCount) {
                std::string sHour, sMinute;
                const int32_t iSeconds = iParseDownloadTime(t.sValue, &sHour, &sMinute);
                if (iSeconds != kNeverDue)
                    iBugOut(0, "[%s]為[%s：%s][%d]", c.c_str(), sHour.c_str(), sMinute.c_str(), iSeconds);
                // The slot number moves on for never-due rows as well, so the first download row
                // stays with slot 0, the second with slot 1 and so on. This sets the running
                // schedule; bSaveConfig calls for its file afterwards.
                vSetSlot(iSlotNo++, iSeconds);
            } else if (bIsTransportRow(c)) {
                const T_TransportKeys k = tTransportKeys(t.sValue);
                // The call stands before bOk in both lines, so the second key is still written
                // when the first one failed, and an earlier failure is not lost.
                bOk = bIniSetValue2(section, "USEIPX(Y/N)", k.pszUseIpx) && bOk;
                bOk = bIniSetValue2(section, "USEUDP(Y/N)", k.pszUseUdp) && bOk;
                iBugOut(0, "ˇˇUSEIPX:%s USEUDP:%s", k.pszUseIpx, k.pszUseUdp);
            }
        }
    }
    return bOk;
}

// Saves all pages to the main config. A step that fails does not hold back the next ones, so as
// much as possible is stored, and the result is true only when each part succeeded.
bool C_SetUpCatalogue::bSaveConfig(const std::string& sConfigPath) {
    C_IniRef ref(sConfigPath.c_str(), true);
    bool bBrokerOk = true;
    bool bOk = bSetKeys(ref, {0, 1, 2, 3, 4, 5, 6, 7}, true, bBrokerOk);
    // Must follow bSetKeys, which has just moved the edited times from the rows into the schedule.
    if (!bWriteAutoDownloadTimes()) bOk = false;
    // Saved here, not only at release, so that a failed write is answered.
    C_IniFile* pFile = ref.pFile();
    // No file behind the reference counts as a failed write, the same as a save that returns
    // false.
    if (!pFile || !pFile->bSave()) {
        iBugOut(0, "[系統設定] 無法寫入[%s]", sConfigPath.c_str());
        bOk = false;
    }
    if (!bBrokerOk) iBugOut(0, "[系統設定] 券商進出儲存天數無法寫入");
    return bOk && bBrokerOk;
}

// Saves the pages marked bNode to a client's node file: numbers 2, 3, 4, 6 and 7. The download
// times, the broker length and the transport keys are on the other pages and stay with the main
// config.
bool C_SetUpCatalogue::bSaveNodeConfig(const std::string& sNodePath) {
    C_IniRef ref(sNodePath.c_str(), true);
    // bSetKeys wants this argument, but without bTrace it does not touch it, so it is not part of
    // the result.
    bool bUnused = true;
    std::vector<int> vPages;
    for (int i = 0; i < kSetUpPageCount; ++i)
        if (bNodePage(i)) vPages.push_back(i);
    bool bOk = bSetKeys(ref, vPages, false, bUnused);
    C_IniFile* pFile = ref.pFile();
    if (!pFile || !pFile->bSave()) {
        iBugOut(0, "[系統設定] 無法寫入[%s]", sNodePath.c_str());
        bOk = false;
    }
    return bOk;
}

}  // namespace N_SetUpSys
