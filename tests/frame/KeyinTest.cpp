// Typed-code entry and the shared screen keys over a fake navigator and fake
// commodity services: the entry box's keys and its idle end, the special
// codes, what a resolved code does to the navigator, the list-screen and
// chart variants, and the table of shared keys.
#include "frame/CommonScreenKeys.h"
#include "frame/KeyinID.h"

#include "support/DialogTestHost.h"
#include "display/KeyNameTable.h"
#include "display/KeyScript.h"
#include "frame/LayoutScenario.h"
#include "frame/WebPages.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace N_Frame;

namespace {

// Logs the calls that typed codes cause, in order, so a test can compare one string such as
// "list1;key2330;" with what the resolver did. The fixture hands this fake to the entry box, the
// resolver or the shared-key handler, while the commodity services and the yes/no answer reach
// them through global pointers set in SetUp. Setters for the screen code and the weight display
// only store their value and are checked through the fields. Clear m_sLog between cases, because
// the entries pile up across calls.
class C_FakeNavigator : public I_KeyinNavigator {
public:
    int iScreenCode() const override { return m_iScreen; }
    void vSetScreenCode(int i) override { m_iScreen = i; }
    int iActiveListType() const override { return m_iListType; }
    int iActiveKindHandle() const override { return 0; }
    void vSetActiveKindHandle(int) override {}
    std::string sActiveKindCode() const override { return ""; }
    void vSetActiveKindCode(const std::string&) override {}
    int iSetListType(int i) override {
        m_iListType = i;
        m_sLog += "list" + std::to_string(i) + ";";
        return 1;
    }
    void vPositionActiveListAt(const T_CommodityLocator&) override {}
    int iSetCurStockKey(const T_CommodityLocator& t) override {
        m_tCurrent = t;
        m_sLog += "key" + std::to_string(t.tKey.wCode()) + ";";
        return 1;
    }
    T_CommodityLocator tCurrentStock() const override { return m_tCurrent; }
    void GetCurId(int32_t& n, std::string& s) const override {
        n = m_iId;
        s = m_sId;
    }
    void vSetCurId(int32_t n, const std::string& s) override {
        m_iId = n;
        m_sId = s;
        m_sLog += "id" + std::to_string(n) + ";";
    }
    bool bShowWeight() const override { return m_bWeight; }
    void vSetShowWeight(bool b) override { m_bWeight = b; }
    int iWeightPos() const override { return m_iWeightPos; }
    void vSetWeightPos(int i) override { m_iWeightPos = i; }
    // Logs the kind and code under a "stock" tag, unlike iSetCurStockKey's "key" tag, so the log
    // tells which of the two ways opened a stock. It leaves m_tCurrent alone.
    int iSetCurStock(int iKind, uint16_t w) override {
        m_sLog += "stock" + std::to_string(iKind) + ":" + std::to_string(w) + ";";
        return 1;
    }
    void vSetLinkId(int32_t n, const std::string&) override { m_sLog += "link" + std::to_string(n) + ";"; }
    std::string sCurrentListName() const override { return m_sListName; }
    void vSelectNamedList(const std::string& s) override { m_sLog += "named" + s + ";"; }
    bool bSetListCategory(int c, const T_CommodityLocator&) override {
        m_sLog += "category" + std::to_string(c) + ";";
        return true;
    }
    // Refuses a locator whose code is 0, so a key that was not filled in does not pass as a
    // market.
    bool bSetMarketCode(const T_CommodityLocator& t) override { return t.tKey.wCode() != 0; }
    void vClearHotKeyWord() override {}

    // The weight display starts on and at position 3, so the reset to off and 0 that an opened
    // stock brings can be seen.
    int m_iScreen = 0, m_iListType = 0, m_iId = 0, m_iWeightPos = 3;
    std::string m_sId, m_sListName, m_sLog;
    bool m_bWeight = true;
    T_CommodityLocator m_tCurrent;
};

class C_FakeServices : public I_KeyinServices {
public:
    // Records the text before looking it up, so m_vAsked also holds the codes that were not found.
    // An unknown text gets a default T_TypedCommodity, which the resolver answers with -1, as for
    // "5555".
    T_TypedCommodity tCommodityFromText(const std::string& s, const T_StockInfoKeys&) override {
        m_vAsked.push_back(s);
        auto it = m_mCommodities.find(s);
        return it == m_mCommodities.end() ? T_TypedCommodity() : it->second;
    }
    bool bMappingHasSymbol(const std::string& t, const std::string& s) override {
        return t == "技術分析Ctrl_R順序表" && s == "NAS";
    }
    // Turns down one kind even for NAS, so the id 77 can only come from a question about another
    // kind. The id is left untouched on failure.
    bool bFindIdentifier(const std::string& k, const std::string& s, int32_t& id) override {
        if (k == "國際外匯" || s != "NAS") return false;
        id = 77;
        return true;
    }
    void vBuildBrokerIndexes() override { m_sLog += "broker;"; }
    void vRestartSession() override { m_sLog += "restart;"; }
    bool bNameTablesLoaded() override { return true; }
    // Only "12" is a category here. Any other code gives -1, which shows up in the navigator's log
    // as "category-1" when the code is then matched as a stock prefix.
    int iFindCategoryByCode(const std::string& s) override { return s == "12" ? 12 : -1; }
    bool bFirstStockOfCategory(int c, T_CommodityLocator& t) override {
        if (c != 12) return false;
        vSetCommodityKey(t.tKey, 0, 1201);
        return true;
    }
    // The way in for "11", which is no category but the start of stock code 1101.
    bool bFirstStockByCodePrefix(const std::string& s, T_CommodityLocator& t) override {
        if (s != "11") return false;
        vSetCommodityKey(t.tKey, 0, 1101);
        return true;
    }
    std::string sStoredCode(const std::string& s) override { return s; }
    bool bIsPublicIndexCode(const std::string&) override { return false; }
    bool bIndexOfCode(const std::string&, T_CommodityLocator&) override { return false; }
    bool bIsFuture(const T_CommodityLocator&) override { return false; }
    std::string sCodeOf(const T_StockInfoKeys& k) override { return std::to_string(k.wCode()); }

    // Builds a resolved commodity as the lookup would return it. With bRow false it stays valid
    // but has no name row, which the resolver treats differently by kind: kind 3 is refused, kind
    // 112 is opened.
    static T_TypedCommodity tStock(uint16_t wKind, uint16_t wCode, bool bRow = true) {
        T_TypedCommodity c;
        c.bValid = true;
        c.bHasNameRow = bRow;
        vSetCommodityKey(c.tLocator.tKey, wKind, wCode);
        return c;
    }
    std::map<std::string, T_TypedCommodity> m_mCommodities;
    std::vector<std::string> m_vAsked;
    std::string m_sLog;
};

// Answers the confirmation question with a preset value. It starts as no, so a command that asks
// first does nothing until a test sets m_bYes.
class C_Answer : public I_KeyinConfirm {
public:
    bool bConfirm(const std::string&) override { return m_bYes; }
    bool m_bYes = false;
};

// Installs the fakes through global pointers to its own members. Those members outlive TearDown,
// which clears the pointers again before the base class shuts down, so no later test sees a
// pointer to a destroyed fake.
class KeyinTest : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        C_DialogTest::SetUp();
        // The kinds decide the list that is opened: kind 0 goes to list 1, kind 1 to list 2 and
        // kind 112 to list 12.
        m_svc.m_mCommodities["2330"] = C_FakeServices::tStock(0, 2330);
        m_svc.m_mCommodities["6488"] = C_FakeServices::tStock(1, 6488);
        m_svc.m_mCommodities["7000"] = C_FakeServices::tStock(3, 7000, false);
        m_svc.m_mCommodities["7123"] = C_FakeServices::tStock(112, 7123, false);
        m_svc.m_mCommodities["3050"] = C_FakeServices::tStock(0, 3050);
        // A dynamic commodity carries an id of its own. The tick screen refuses it, while the
        // chart screen name accepts it and makes 9 the current id.
        T_TypedCommodity dyn = C_FakeServices::tStock(0, 1);
        dyn.bDynamic = true;
        dyn.iId = 9;
        dyn.sIdText = "TXF";
        m_svc.m_mCommodities["9999"] = dyn;
        vSetKeyinServices(&m_svc);
        vSetKeyinConfirm(&m_answer);
    }
    void TearDown() override {
        vSetKeyinServices(nullptr);
        vSetKeyinConfirm(nullptr);
        C_DialogTest::TearDown();
    }
    // Turns a text into scripted keys, one key in each inner vector, but leaves out the first
    // character: that one opens the box and is passed to it directly. "2330" gives '3', '3', '0',
    // 13. The cast keeps bytes above 127 from becoming negative key codes.
    static std::vector<std::vector<int>> vTyped(const std::string& s, bool bEnter = true) {
        std::vector<std::vector<int>> v;
        for (size_t i = 1; i < s.size(); ++i) v.push_back({static_cast<unsigned char>(s[i])});
        if (bEnter) v.push_back({13});
        return v;
    }
    // Queues the remaining keys before the box starts reading, then passes the first character in,
    // as a screen does when a key opens the box.
    int iTypeOnTickScreen(const std::string& s) {
        vScript(vTyped(s));
        C_KeyinID box;
        return box.iKeyIn(s[0], m_nav);
    }

    C_FakeServices m_svc;
    C_FakeNavigator m_nav;
    C_Answer m_answer;
};

TEST_F(KeyinTest, TypedCodesOnATickScreen) {
    struct Case {
        std::string sTyped;
        int iWant;
        const char* pszLog;
    };
    const std::vector<Case> cases = {
        {"2330", 145, "list1;key2330;"},
        {"6488", 145, "list2;key6488;"},
        {"7123", 145, "list12;stock112:7123;"},  // an emerging stock without a name row
        {"7000", -1, ""},                        // no name row
        {"9999", -1, ""},                        // a dynamic commodity is not opened here
        {"1000.TW", -1, ""},
        {"4000.1", -1, ""},
        {"5555", -1, ""},
    };
    for (const Case& c : cases) {
        // The log and the weight flag are set back for each case; otherwise the result of an
        // earlier stock would satisfy the checks of the next one.
        m_nav.m_sLog.clear();
        m_nav.m_bWeight = true;
        EXPECT_EQ(iTypeOnTickScreen(c.sTyped), c.iWant) << c.sTyped;
        EXPECT_EQ(m_nav.m_sLog, c.pszLog) << c.sTyped;
        // Opening a stock also switches the weight display off and puts its position back to 0.
        // Refused codes are not checked for this.
        if (c.iWant > 0) {
            EXPECT_FALSE(m_nav.m_bWeight);
            EXPECT_EQ(m_nav.m_iWeightPos, 0);
        }
    }
}

TEST_F(KeyinTest, EntryBoxKeys) {
    struct Case {
        int iFirst;
        std::vector<std::vector<int>> vKeys;
        bool bWant;
        std::string sWant;
    };
    // Lower case is raised and '*', '-' and key 133 are dropped, so '2' followed by a, *, -, 133,
    // Z gives "2AZ". Backspacing to nothing still counts as accepted, with an empty text. Key
    // 0xFC19 is accepted with "5" and no ENTER after it, while 'A' as the opening key is refused.
    const std::vector<Case> cases = {
        {'1', vTyped("12345678901"), true, "1234567890"},  // the eleventh is ignored
        {'2', {{8}, {13}}, true, ""},
        {'2', {{'a'}, {'*'}, {'-'}, {133}, {'Z'}, {13}}, true, "2AZ"},
        {'.', {{'7'}, {27}}, false, ""},
        {'5', {{0xFC19}}, true, "5"},
        {'A', {{13}}, false, ""},
    };
    for (const Case& c : cases) {
        vPaintBackground();
        // Taken after the background is painted and before the box exists, to compare with the
        // screen once the box is gone.
        const auto before = vSurface();
        vScript(c.vKeys);
        // A non-empty start value shows that a refused or cancelled entry empties the string
        // instead of leaving it as it was.
        std::string s = "old";
        {
            // The box lives in its own scope because the surface is compared after its destructor
            // has run.
            C_KeyinID box;
            EXPECT_EQ(box.bReadCode(c.iFirst, s), c.bWant) << c.sWant;
        }
        EXPECT_EQ(s, c.sWant);
        EXPECT_EQ(vSurface(), before);
    }
    // Backspacing to nothing and ENTER: the resolver rejects the empty text.
    vScript({{8}, {13}});
    C_KeyinID box;
    EXPECT_EQ(box.iKeyIn('3', m_nav), -1);
}

// A scripted run (the headless program's --keys) types into the box while it
// waits, as a keyboard would, instead of letting it close unused.
TEST_F(KeyinTest, EntryBoxTakesScriptedKeys) {
    vScript({});
    // The run must not end just because the test script is empty: the keys come from the key
    // script set on the next line.
    m_pSnap->m_bIdleExit = false;
    vSetKeyScript("3,3,0,ENTER");
    std::string s;
    {
        C_KeyinID box;
        EXPECT_TRUE(box.bReadCode('2', s));
    }
    EXPECT_EQ(s, "2330");
    EXPECT_EQ(iScriptedKeysLeft(), 0);
    // The key script is global, so it is emptied here and cannot type into a box of a later test.
    vSetKeyScript("");
}

TEST_F(KeyinTest, BoxDrawnAtTheBottomRightAndGoneAfterIdleTime) {
    vScript({{'3'}});
    m_pSnap->m_bIdleExit = false;
    m_pSnap->m_uMaxShots = 4;
    // Read before the box opens. One key follows and nothing else moves the clock far, so the
    // difference must fall from 9900 up to, but not including, 10000 ms.
    const uint32_t dwStart = m_pHost->m_clock.m_dwTick;
    std::string s;
    {
        C_KeyinID box;
        EXPECT_EQ(box.m_oLabel.m_iX, 1024 - 72 - 1);
        EXPECT_EQ(box.m_oLabel.m_iY, 768 - 16 - 1);
        EXPECT_FALSE(box.bReadCode('2', s));
    }
    // 9.9 s after the last key, measured on the manual clock.
    EXPECT_GE(m_pHost->m_clock.m_dwTick - dwStart, 9900u);
    EXPECT_LT(m_pHost->m_clock.m_dwTick - dwStart, 9900u + 100u);
    // Stops the test here if there are fewer than two pictures, since the checks below read
    // picture 1, the one with both digits.
    ASSERT_GE(m_pSnap->m_vShots.size(), 2u);
    EXPECT_EQ(sShotText(1, 1024 - 73, 768 - 17, 2, 15), "23");
    EXPECT_EQ(dwShotAt(1, 1024 - 2, 768 - 10), dwPal(2));
}

TEST_F(KeyinTest, SpecialCodesAndPoints) {
    EXPECT_EQ(iResolveTypedCode("ctlf3", m_nav, T_StockInfoKeys(), "Tick走勢"), 162);
    EXPECT_EQ(iResolveTypedCode(".ctlf3", m_nav, T_StockInfoKeys(), "Tick走勢"), 162);  // typed after the point
    EXPECT_EQ(iResolveTypedCode("1000.tw", m_nav, T_StockInfoKeys(), "Tick走勢"), -1);
    // The session restart asks first; the index command asks its own
    // question, so the box asks none for it.
    m_answer.m_bYes = false;
    // With the answer no, the restart leaves no entry, while the index command right after it logs
    // "broker;" without being asked about.
    EXPECT_EQ(iResolveTypedCode("moskit", m_nav, T_StockInfoKeys(), "Tick走勢"), -1);
    EXPECT_EQ(iResolveTypedCode("TUFGOLMA", m_nav, T_StockInfoKeys(), "Tick走勢"), -1);
    EXPECT_EQ(m_svc.m_sLog, "broker;");
    m_answer.m_bYes = true;
    EXPECT_EQ(iResolveTypedCode("MOSKIT", m_nav, T_StockInfoKeys(), "Tick走勢"), -1);
    EXPECT_EQ(iResolveTypedCode("tufgolma", m_nav, T_StockInfoKeys(), "Tick走勢"), -1);
    // The log was not cleared since the refused restart, so this string adds up both rounds: one
    // entry from the first, two from the second.
    EXPECT_EQ(m_svc.m_sLog, "broker;restart;broker;");
    // The broker database's name for the same command.
    for (const char* psz : {"INDEXBRK", "indexbrk"}) {
        m_svc.m_sLog.clear();
        m_svc.m_vAsked.clear();
        EXPECT_EQ(iResolveTypedCode(psz, m_nav, T_StockInfoKeys(), "Tick走勢"), -1) << psz;
        EXPECT_EQ(m_svc.m_sLog, "broker;") << psz;
        EXPECT_TRUE(m_svc.m_vAsked.empty()) << psz << ": not looked up as a code";
    }
    // ".7" and ".9" texts of five characters or more lose the point.
    m_svc.m_vAsked.clear();
    iResolveTypedCode(".7123", m_nav, T_StockInfoKeys(), "Tick走勢");
    iResolveTypedCode(".712", m_nav, T_StockInfoKeys(), "Tick走勢");
    iResolveTypedCode(".9123", m_nav, T_StockInfoKeys(), "Tick走勢");
    // ".7123" has five characters and is looked up as "7123"; ".712" has four and keeps its point.
    EXPECT_EQ(m_svc.m_vAsked, (std::vector<std::string>{"7123", ".712", "9123"}));
    // A point code of the mapping table selects an identifier.
    struct Case {
        const char* pszScreen;
        int iWant;
    };
    // NAS is in the fake mapping table and has id 77, so the navigator sees the same three calls
    // each time. Only the returned code depends on the screen name, and a name that is not special
    // gives 1.
    for (const Case& c : std::vector<Case>{{"Tick走勢", 492}, {"Tick分時明細", 493}, {"技術分析", 172}, {"其他", 1}}) {
        m_nav.m_sLog.clear();
        EXPECT_EQ(iResolveTypedCode(".NAS", m_nav, T_StockInfoKeys(), c.pszScreen), c.iWant);
        EXPECT_EQ(m_nav.m_sLog, "id77;link77;list24;");
    }
    // XYZ is not in the mapping table, so the point code is refused.
    EXPECT_EQ(iResolveTypedCode(".XYZ", m_nav, T_StockInfoKeys(), "Tick走勢"), -1);
    // Screen names decide the result of a stock.
    EXPECT_EQ(iResolveTypedCode("2330", m_nav, T_StockInfoKeys(), "Tick分時明細"), 146);
    EXPECT_EQ(iResolveTypedCode("2330", m_nav, T_StockInfoKeys(), "SSBTick分時明細"), 165);
    EXPECT_EQ(iResolveTypedCode("9999", m_nav, T_StockInfoKeys(), "技術分析"), 172);
    // The id was 77 from the .NAS cases, so 9 proves that the dynamic commodity set it.
    EXPECT_EQ(m_nav.m_iId, 9);
}

TEST_F(KeyinTest, ListScreenEntry) {
    struct Case {
        std::string sTyped;
        int iWant;
        const char* pszLog;
    };
    // "305" is no known code and comes back as the number itself, without touching the navigator;
    // one more digit makes it stock 3050. -2 means that the list was moved instead: "12" is a
    // category, and "11" falls through to the prefix search and passes -1 as its category.
    for (const Case& c : std::vector<Case>{{"305", 305, ""},
                                           {"3050", 145, "list1;key3050;"},
                                           {"12", -2, "category12;list6;"},
                                           {"11", -2, "category-1;list6;"},
                                           {"2", -1, ""},
                                           {"2330", 145, "list1;key2330;"}}) {
        m_nav.m_sLog.clear();
        vScript(vTyped(c.sTyped));
        C_KeyinID box;
        T_StockInfoKeys tOut;
        int iLen = 0;
        EXPECT_EQ(iKeyInCommodity(box, c.sTyped[0], &m_nav, tOut, iLen, T_StockInfoKeys()), c.iWant) << c.sTyped;
        EXPECT_EQ(m_nav.m_sLog, c.pszLog) << c.sTyped;
    }
}

// Finds no window and fails to start the viewer or pass data on, which leaves bShellOpen as the
// one way that succeeds. Both kinds of attempt are logged, so a test can see that a key tried to
// open something.
class C_PageHost : public I_PageWindowHost {
public:
    bool bFindWindow(const std::string&) override { return false; }
    bool bStartViewer(const std::string& s, uint32_t) override {
        m_sLog += "viewer:" + s + ";";
        return false;
    }
    void vPlaceWindow(const std::string&, int) override {}
    bool bSendCopyData(const std::string&, uint32_t, const std::vector<char>&) override { return false; }
    bool bShellOpen(const std::string& s) override {
        m_sLog += "open:" + s + ";";
        return true;
    }
    void vCloseWindow(const std::string&) override {}
    std::string m_sLog;
};

// Chooses no group, so nothing is saved, and counts the calls to show that the key did reach the
// chooser.
class C_NoSave : public I_LayoutScenarioChooser {
public:
    int iMenuSaveLayoutScenario() override {
        ++m_iCalls;
        return -1;
    }
    int m_iCalls = 0;
};

TEST_F(KeyinTest, SharedScreenKeys) {
    struct Case {
        int iKey;
        bool bWant;
        int iNext;
    };
    // A true result means that iNext holds the code to go on with. A key that is not shared gives
    // false and sets iNext to 0, which leaves the calling screen free to handle it.
    for (const Case& c : std::vector<Case>{{145, true, 142},
                                           {146, true, 144},
                                           {147, true, 144},
                                           {148, true, 147},
                                           {149, true, 148},
                                           {150, true, 150},
                                           {151, true, 172},
                                           {152, true, 173},
                                           {1174, true, 153},
                                           {153, false, 0},
                                           {154, false, 0},
                                           {'Q', false, 0}}) {
        // -5 is no expected result, so a handler that leaves iNext unwritten fails the check.
        int iNext = -5;
        EXPECT_EQ(bHandleCommonScreenKey(c.iKey, iNext, m_nav, nullptr), c.bWant) << c.iKey;
        EXPECT_EQ(iNext, c.iNext) << c.iKey;
    }
    // A typed code leads on; a cancelled one stays.
    int iNext = -5;
    // The digit passed as the key opens the entry box, which takes the rest from the script.
    // Without a screen name a stock leads to 145; with the tick detail name below it leads to 146.
    vScript(vTyped("2330"));
    EXPECT_TRUE(bHandleCommonScreenKey('2', iNext, m_nav, nullptr));
    EXPECT_EQ(iNext, 145);
    vScript({{'3'}, {27}});
    EXPECT_FALSE(bHandleCommonScreenKey('2', iNext, m_nav, nullptr));
    EXPECT_EQ(iNext, 0);
    vScript(vTyped("2330"));
    EXPECT_TRUE(bHandleCommonScreenKey('2', iNext, m_nav, "Tick分時明細"));
    EXPECT_EQ(iNext, 146);
    // CA_F10 saves and stays; a layout key of a group never saved stays too.
    C_NoSave chooser;
    // The chooser is a local object behind a global pointer, so the pointer is cleared before the
    // test returns. The checks in between are EXPECTs, which go on after a failure, so that line
    // is still reached.
    vSetLayoutScenarioChooser(&chooser);
    EXPECT_FALSE(bHandleCommonScreenKey(iKeyNameToCodeSafe("CA_F10"), iNext, m_nav, nullptr));
    EXPECT_EQ(chooser.m_iCalls, 1);
    EXPECT_FALSE(bHandleCommonScreenKey(iKeyNameToCodeSafe("HIDE_KEY_LOADLAYOUT3"), iNext, m_nav, nullptr));
    EXPECT_EQ(iNext, 0);
    vSetLayoutScenarioChooser(nullptr);
    // The web-page keys open their pages and stay.
    C_PageHost pages;
    vSetPageWindowHost(&pages);
    for (const char* psz : {"HIDE_KEY_TEACHINGWEBSITE", "HIDE_KEY_TARNFBWEBSITE", "HIDE_KEY_INVEST_NOTE"}) {
        pages.m_sLog.clear();
        EXPECT_FALSE(bHandleCommonScreenKey(iKeyNameToCodeSafe(psz), iNext, m_nav, nullptr)) << psz;
        EXPECT_EQ(iNext, 0);
        EXPECT_FALSE(pages.m_sLog.empty()) << psz;
    }
    vSetPageWindowHost(nullptr);
}

}  // namespace
