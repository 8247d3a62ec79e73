/*
 * Builds a flat list of key names with their codes and answers lookups in both directions by
 * scanning it from the front. The constructor fills the list once from the constant tables below,
 * and afterwards the lookups just read it. Names and codes in those tables are all distinct, so
 * both directions agree; with a duplicate, the earlier entry would win. Single characters have no
 * entry of their own and are resolved by a fallback after the scan. Callers reach the shared
 * instance through a singleton, and the Safe functions also cover the time after its destruction.
 */
#include "display/KeyNameTable.h"

#include "foundation/Singleton.h"

#include <cstdio>
#include <cstring>

namespace {

struct T_BaseKey {
    const char* pszName;
    int iCode;
};

// Codes here are either at most 32 or from 129 up, so they cannot meet those of the character
// keys, whose ASCII values run from 39 to 96. All stay below 256, which leaves the bits above free
// for the modifiers.
const T_BaseKey kBaseKeys[] = {
    {"F1", 144},     {"F2", 145},         {"F3", 146},        {"F4", 147},       {"F5", 148},
    {"F6", 149},     {"F7", 150},         {"F8", 151},        {"F9", 152},       {"F10", 153},
    {"F11", 154},    {"F12", 155},        {"ESC", 27},        {"TAB", 9},        {"ENTER", 13},
    {"BACKSPACE", 8}, {"SPACE", 32},      {"INS", 141},       {"DEL", 142},      {"HOME", 132},
    {"END", 131},    {"PGUP", 129},       {"PGDN", 130},      {"UP", 134},       {"DOWN", 136},
    {"LEFT", 133},   {"RIGHT", 135},      {"PRINT_SCRN", 160}, {"NUM_LOCK", 161}, {"CAPS_LOCK", 162},
    {"LWIN", 163},   {"RWIN", 164},       {"APPS", 165},      {"SCROLL_LOCK", 166},
};

// iAdd sets modifier bits above the low byte: 256 for Shift, 512 for Ctrl, 1024 for Alt, and their
// sum for a combination. F5 is 148, so C_F5 is 148 + 512 = 660 and CAS_F5 is 148 + 1792 = 1940.
struct T_Prefix {
    const char* pszPrefix;
    int iAdd;
};

const T_Prefix kBasePrefixes[] = {{"C_", 512},  {"A_", 1024}, {"S_", 256},   {"CA_", 1536},
                                  {"CS_", 768}, {"AS_", 1280}, {"CAS_", 1792}};
// Shift alone on a character key is the shifted character itself.
const T_Prefix kCharPrefixes[] = {{"C_", 512},  {"A_", 1024},  {"CA_", 1536},
                                  {"CS_", 768}, {"AS_", 1280}, {"CAS_", 1792}};

// Letters stand here in capitals, so "C_A" is known and "C_a" is not. The backslash is escaped and
// counts as one key, which makes 49 keys.
const char kCharKeys[] = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ+-*/.,=;`[\\]'";

// Hidden command names: single names, and numbered runs "<stem><n>".
struct T_Hidden {
    const char* pszName;
    int iCode;
};

// The largest code a prefixed key can reach is 166 + 1792 = 1958, far below the first code here,
// so a command cannot be mistaken for a key. A new entry must also keep clear of the numbered runs
// and of the HONGKONG block, 61440 to 61539.
const T_Hidden kHidden[] = {
    {"HIDE_KEY_AR", 50001}, {"HIDE_KEY_BR", 50002}, {"HIDE_KEY_CR", 50003}, {"HIDE_KEY_CMO", 50004},
    {"HIDE_KEY_QSTICK", 50005}, {"HIDE_KEY_POCA", 50006}, {"HIDE_KEY_POWER", 50008},
    {"HIDE_KEY_BLASH", 50009}, {"HIDE_KEY_AVG", 50010}, {"HIDE_KEY_VR", 50011},
    {"HIDE_KEY_TURNOVER", 50015}, {"HIDE_KEY_LSTORE_M", 50016}, {"HIDE_KEY_TAPI", 50017},
    {"HIDE_KEY_INDEX_R", 50019}, {"HIDE_KEY_WEIGHT_R", 50020}, {"HIDE_KEY_RISEFALL", 50021},
    {"HIDE_KEY_A1", 50022}, {"HIDE_KEY_A2", 50023}, {"HIDE_KEY_A3", 50024}, {"HIDE_KEY_A4", 50025},
    {"HIDE_KEY_A5", 50026}, {"HIDE_KEY_A6", 50027}, {"HIDE_KEY_A7", 50028}, {"HIDE_KEY_A8", 50029},
    {"HIDE_KEY_A9", 50030}, {"HIDE_KEY_A0", 50031}, {"HIDE_KEY_STRENGTHINDEX", 50037},

    {"HIDE_KEY_CS_RTO", 50101}, {"HIDE_KEY_SHEET", 50102}, {"HIDE_KEY_SHEETR", 50103},
    {"HIDE_KEY_SADD", 50104}, {"HIDE_KEY_SADDR", 50105}, {"HIDE_KEY_SREMR", 50106},
    {"HIDE_KEY_CASH", 50107}, {"HIDE_KEY_CASHR", 50108}, {"HIDE_KEY_MADD", 50109},
    {"HIDE_KEY_MADDR", 50110}, {"HIDE_KEY_MREMR", 50111}, {"HIDE_KEY_OI_REMAIN", 50112},
    {"HIDE_KEY_OI_SOLDSHAREMONEY", 50113}, {"HIDE_KEY_OI_SOLDSHARECOUNT", 50114},
    {"HIDE_KEY_OI_BALSHAREMONEY", 50115}, {"HIDE_KEY_OI_BALSHARECOUNT", 50116},
    {"HIDE_KEY_OI_BORROW_STOCK_REMAIN", 50117}, {"HIDE_KEY_OI_BORROW_STOCK_SADD", 50118},
    {"HIDE_KEY_OPEN_BUY_VOLUME", 50119}, {"HIDE_KEY_OPEN_SELL_VOLUME", 50120},
    {"HIDE_KEY_OFFSET_BAR", 50121}, {"HIDE_KEY_OFFSETR_BAR", 50122},
    {"HIDE_KEY_OPEN_BUY_SELL_VOLUME", 50123},

    {"HIDE_KEY_INVR", 50251}, {"HIDE_KEY_HOLDV", 50252}, {"HIDE_KEY_HOLDT", 50254},
    {"HIDE_KEY_LSTORE", 50301}, {"HIDE_KEY_LSTORES", 50302}, {"HIDE_KEY_RETAIL_SHARE", 50315},
    {"HIDE_KEY_LARGE_SHARE", 50316}, {"HIDE_KEY_RETAIL_COUNT", 50317},
    {"HIDE_KEY_LARGE_COUNT", 50318}, {"HIDE_KEY_HL", 50351}, {"HIDE_KEY_TOWER1p", 50352},
    {"HIDE_KEY_NP3", 50353},

    {"HIDE_KEY_DBEMPTY", 50401}, {"HIDE_KEY_THREESUN", 50402}, {"HIDE_KEY_GOLDFINGURE", 50403},
    {"HIDE_KEY_DOUBLEFLYINGDRAGON", 50404}, {"HIDE_KEY_TOPBUYSELLOI", 50417},
    {"HIDE_KEY_TOPBUYSELLBS", 50418}, {"HIDE_KEY_Future_JP_S", 50419},
    {"HIDE_KEY_Future_FC_S", 50420}, {"HIDE_KEY_Future_IT_S", 50421},
    {"HIDE_KEY_Future_DEALER_S", 50422}, {"HIDE_KEY_Future_JP_S_LINE", 50423},
    {"HIDE_KEY_Future_FC_S_LINE", 50424}, {"HIDE_KEY_Future_IT_S_LINE", 50425},
    {"HIDE_KEY_Future_DEALER_S_LINE", 50426}, {"HIDE_KEY_OPT_FC_OI_NUM", 50427},
    {"HIDE_KEY_OPT_FC_OI_MONEY", 50428}, {"HIDE_KEY_OPT_IT_OI_NUM", 50429},
    {"HIDE_KEY_OPT_IT_OI_MONEY", 50430}, {"HIDE_KEY_OPT_DEALER_OI_NUM", 50431},
    {"HIDE_KEY_OPT_DEALER_OI_MONEY", 50433}, {"HIDE_KEY_FUT_BS_ORDER", 50434},
    {"HIDE_KEY_FUT_BS_QUANTITY", 50435}, {"HIDE_KEY_FUT_BS_AVG", 50436},

    {"HIDE_KEY_LineColor", 50458}, {"HIDE_KEY_OtherColor", 50474}, {"HIDE_KEY_GannColor", 50490},
    {"HIDE_KEY_STOCKINFO", 50506}, {"HIDE_KEY_KINDINFO", 50507}, {"HIDE_KEY_INTERNATIONAL", 50508},
    {"HIDE_KEY_GLOBALINDEX", 50509}, {"HIDE_KEY_QE_FUTURETREND", 50512},
    {"HIDE_KEY_QE_HLH", 50513}, {"HIDE_KEY_QE_HLL", 50514}, {"HIDE_KEY_QE_GRAVITY", 50515},
    {"HIDE_KEY_HALF_ADD", 50516}, {"HIDE_KEY_HALF_DEL", 50517},
    {"HIDE_KEY_LF", 50543}, {"HIDE_KEY_SWITCH_KBAR", 50560},

    {"HIDE_KEY_OSC", 51000}, {"HIDE_KEY_OBV", 51001},

    {"HIDE_KEY_LOADLAYOUTMENU", 53248}, {"HIDE_KEY_LOADFONTSETTING", 53259},

    {"HIDE_KEY_TEACHINGWEBSITE", 54017}, {"HIDE_KEY_TARNFBWEBSITE", 54018},
    {"HIDE_KEY_INVEST_NOTE", 54019},

    {"HIDE_KEY_BAS_PBR", 57600}, {"HIDE_KEY_BAS_PBC", 57601}, {"HIDE_KEY_BAS_EPS", 57602},
    {"HIDE_KEY_BAS_SALES_YoY", 57603}, {"HIDE_KEY_BAS_PEC", 57604},
    {"HIDE_KEY_BAS_SALES_MoM", 57605}, {"HIDE_KEY_BAS_REV", 57606}, {"HIDE_KEY_BAS_GPR", 57607},
    {"HIDE_KEY_BAS_ER", 57608}, {"HIDE_KEY_BAS_FRR", 57609}, {"HIDE_KEY_BAS_ROE", 57610},
    {"HIDE_KEY_BAS_ROA", 57611}, {"HIDE_KEY_DIVIDEND_YIELD", 57612},
    {"HIDE_KEY_BKD_BUY_SELL", 57613},

    {"HIDE_KEY_MOUSE_POSITION_NO_CHANGE", 60929}, {"HIDE_MOUSE_ON_KCHART", 60930},
    {"HIDE_KEY_TEK_DEVIDE", 60932}, {"HIDE_KEY_UPDATE", 60936}, {"HIDE_KEY_HELPPAGE_1", 61185},
    {"HIDE_KEY_SAVEPORT", 61186}, {"HIDE_KEY_SBLTICKLIST", 61187},

    {"HIDE_KEY_INDEX_BUY_SEL_DIFF", 61696}, {"HIDE_KEY_INDEX_BUY_SEL_NUM_DIFF", 61697},
    {"HIDE_KEY_INDEX_AVERAGE_BUY", 61698}, {"HIDE_KEY_INDEX_AVERAGE_SELL", 61699},
    {"HIDE_KEY_INDEX_AVERAGE_BUY_SELL_DIFF", 61700},
    {"HIDE_KEY_DAY_INDEX_BUY_SELL_TRADE_DIFF", 61701},
    {"HIDE_KEY_MIN_INDEX_BUY_SELL_TRADE_DIFF", 61702},
};

// Both ends of the run are included, and its codes rise by one with the number.
struct T_HiddenRun {
    const char* pszStem;
    int iFirst;   // first number
    int iLast;    // last number
    int iCode;    // code of the first number
};

const T_HiddenRun kHiddenRuns[] = {
    {"HIDE_KEY_SELF", 1, 10, 50528},        {"HIDE_KEY_L", 0, 8, 50544},
    {"HIDE_KEY_A_F10_SELF", 1, 10, 50576},  {"HIDE_KEY_LOADLAYOUT", 1, 10, 53249},
    {"HIDE_KEY_SAVELAYOUT", 1, 10, 53504},  {"HIDE_KEY_LOADDEFAULTLAYOUT", 1, 6, 53760},
};

using T_Table = N_System::N_Memory::C_Singleton<C_KeyNameTable>;

}  // namespace

C_KeyNameTable::C_KeyNameTable() { vBuildKeyNameTable(); }

void C_KeyNameTable::vAdd(std::string sName, int iCode) { m_aEntries.push_back({std::move(sName), iCode}); }

void C_KeyNameTable::vBuildKeyNameTable() {
    // Emptying first lets a second call rebuild the list instead of doubling it. References into
    // rEntries() do not survive this.
    m_aEntries.clear();
    // 857 is the exact total: 1 redraw code, 34 base keys, 34 x 7 prefixed ones, 49 x 6 character
    // combinations, 135 hidden names, 55 from the runs and 100 HONGKONG names. It saves regrowth
    // and sets no limit; a longer table still works.
    m_aEntries.reserve(857);
    vAdd("VK_REDRAW_KIV", 0xFF69);
    for (const auto& k : kBaseKeys) vAdd(k.pszName, k.iCode);
    for (const auto& p : kBasePrefixes)
        for (const auto& k : kBaseKeys) vAdd(std::string(p.pszPrefix) + k.pszName, k.iCode + p.iAdd);
    // Plain characters are not added, since the lookups resolve them without an entry. 'A' is 65,
    // so C_A becomes 65 + 512 = 577.
    for (const char* c = kCharKeys; *c; ++c)
        for (const auto& p : kCharPrefixes)
            vAdd(std::string(p.pszPrefix) + *c, static_cast<unsigned char>(*c) + p.iAdd);
    for (const auto& h : kHidden) vAdd(h.pszName, h.iCode);
    // The offset counts from iFirst, not from zero: HIDE_KEY_LOADLAYOUT3 is 53249 + 3 - 1 = 53251,
    // while HIDE_KEY_L0 is 50544 itself.
    for (const auto& r : kHiddenRuns)
        for (int n = r.iFirst; n <= r.iLast; ++n) vAdd(r.pszStem + std::to_string(n), r.iCode + n - r.iFirst);
    // Numbers are written without padding, as in HIDE_KEY_HONGKONG7, and number 42 gets 61440 + 42
    // = 61482. The longest name has 19 characters, so the buffer holds it whole.
    for (int n = 0; n <= 99; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "HIDE_KEY_HONGKONG%d", n);
        vAdd(name, 0xF000 + n);
    }
}

int C_KeyNameTable::iKeyNameToCode(const char* pszName) const {
    // Must come before the conversion: a string_view cannot be built from a null pointer.
    if (!pszName) return 0;
    return iKeyNameToCode(std::string_view(pszName));
}

int C_KeyNameTable::iKeyNameToCode(std::string_view sName) const {
    // The match is exact in length and case. Sizes are compared first, so memcmp stays within both
    // strings and the name needs no terminating zero.
    for (const auto& e : m_aEntries)
        if (e.sName.size() == sName.size() && std::memcmp(e.sName.data(), sName.data(), sName.size()) == 0)
            return e.iCode;
    // Reached when no entry matched: "a" gives 97 and "A" gives 65. Bytes from 128 up are refused,
    // so half of a double-byte character does not become a key code. An empty name falls through
    // to 0.
    if (sName.size() == 1 && static_cast<unsigned char>(sName[0]) < 128) return static_cast<unsigned char>(sName[0]);
    return 0;
}

std::string C_KeyNameTable::sKeyCodeToName(int iCode) const {
    // The table goes before the character fallback so that 32 comes back as "SPACE" and 13 as
    // "ENTER", not as the raw byte.
    for (const auto& e : m_aEntries)
        if (e.iCode == iCode) return e.sName;
    // Covers the plain character keys: 65 gives "A". The lower bound keeps negative codes out of
    // the cast; they return empty, like unlisted codes from 128 up.
    if (iCode >= 0 && iCode < 128) return std::string(1, static_cast<char>(iCode));
    return std::string();
}

C_KeyNameTable* pGetKeyNameTable() { return &T_Table::rInstance(); }

int iKeyNameToCodeSafe(const char* pszName) {
    // Tested before the table is fetched, because fetching it after destruction throws. Code that
    // runs during program exit can therefore still ask, and gets the same 0 as for an unknown
    // name.
    if (T_Table::bDestroyed()) return 0;
    return pGetKeyNameTable()->iKeyNameToCode(pszName);
}

std::string sKeyCodeToNameSafe(int iCode) {
    if (T_Table::bDestroyed()) return std::string();
    return pGetKeyNameTable()->sKeyCodeToName(iCode);
}
