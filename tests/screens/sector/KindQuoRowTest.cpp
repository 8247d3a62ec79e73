/*
 * Tests a stock row and its column base class against a fake hub and a fake current-status record.
 * The record gives out field indexes at binding and reports a set value as changed until it is
 * read. The hub logs its calls, which shows what data a column asked for and in what order, and
 * C_Column counts its formats, which shows when a cell was not computed. The record and its maker
 * must be in place before a row is bound, so SetUp installs them and TearDown removes them.
 */
#include "screens/sector/KindQuoData.h"
#include "screens/sector/KindQuoRow.h"

#include "support/FakeHub.h"
#include "quotefields/QuoteFieldSettings.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace N_ClassQuo;
using N_GUI::N_Controls::GRID_NO_COLOR;
using N_GUI::N_Controls::T_CellInfo;
using R = T_KindQuoRow;
using C_Base = C_KindQuoData::C_Field_Base;
using E_Gate = C_KindQuoData::E_Gate;

namespace {

// A current-status record by field name; a set value reports one change.
struct T_Record {
    // Maps a field name to its index; indexes are given out from 0 in the order in which names are
    // first set.
    std::map<std::string, int> mIndex;
    std::map<int, int32_t> mValue;
    std::set<int> sChanged;
    void vSet(const std::string& s, int32_t v) {
        // emplace leaves a known name alone, so a field keeps its index however often it is set,
        // and rows already bound stay valid.
        const int i = mIndex.emplace(s, static_cast<int>(mIndex.size())).first->second;
        mValue[i] = v;
        // Setting the same value again counts as a change too; no comparison is made.
        sChanged.insert(i);
    }
};
T_Record* g_pRecord = nullptr;

// Holds no data of its own but reads through g_pRecord, so a bound row sees values set later. Its
// methods other than sText must not be called once g_pRecord is null.
class C_Record : public N_HNT_QUO::I_HNTRecord {
public:
    int iIndexOf(const std::string& s) override {
        // An unknown name gives -1, the same index that a row without a record holds.
        auto it = g_pRecord->mIndex.find(s);
        return it == g_pRecord->mIndex.end() ? -1 : it->second;
    }
    int32_t iValue(int i) override { return g_pRecord->mValue.count(i) ? g_pRecord->mValue[i] : 0; }
    std::string sText(int) override { return std::string(); }
    // Reading uses the change up: erase returns 1 the first time and 0 until the next vSet. The
    // set is shared, so a read by one row also takes the change away from other rows.
    bool bChanged(int i) override { return g_pRecord->sChanged.erase(i) > 0; }
};
// The key is ignored, so all commodities share one record. A null g_pRecord plays the case of a
// commodity that has no record.
std::unique_ptr<N_HNT_QUO::I_HNTRecord> pRecord(const T_StockInfoKeys&) {
    return g_pRecord ? std::make_unique<C_Record>() : nullptr;
}

// The hub's current values and derived records, every call logged.
class C_LoggingHub : public C_FakeHub, public I_KindQuoRecords {
public:
    // The hub also serves as the source of derived records, and the destructor unregisters it so
    // that no pointer to a dead hub remains.
    C_LoggingHub() { vSetKindQuoRecords(this); }
    ~C_LoggingHub() override { vSetKindQuoRecords(nullptr); }
    bool bGetCurInt32(int32_t b, const T_StockInfoKeys& k, std::map<int32_t, int32_t>& m) override {
        // Requests for ints on board 3 are logged apart, which separates the index request from
        // the stock's own.
        m_vLog.push_back(b == 3 ? "index" : "int");
        return C_FakeHub::bGetCurInt32(b, k, m);
    }
    bool bGetCurString(int32_t b, const T_StockInfoKeys& k, std::map<int32_t, std::string>& m) override {
        // A request for text 1 alone is logged as the code; one with other fields counts as text.
        m_vLog.push_back(m.count(1) && m.size() == 1 ? "code" : "text");
        return C_FakeHub::bGetCurString(b, k, m);
    }
    bool bGetCurDouble(int32_t b, const T_StockInfoKeys& k, std::map<int32_t, double>& m) override {
        m_vLog.push_back("double");
        return C_FakeHub::bGetCurDouble(b, k, m);
    }
    bool bGetRSV(int32_t, const std::string&, std::map<std::string, N_ApKernel::T_RsvData>&) override {
        return bLog("rsv");
    }
    bool bGetMALine(int32_t, const std::string& s, std::map<std::string, N_ApKernel::T_KBarValues>& m) override {
        m_vLog.push_back("ma");
        // Answers for a single chosen code and leaves the map untouched otherwise, so any zeroing
        // a test sees was done by the column.
        if (s != m_sMaCode) return false;
        for (auto& kv : m) kv.second = m_tMa;
        return true;
    }
    bool bGetDIF(int32_t, const std::string&, std::map<std::string, N_ApKernel::T_DifData>&) override {
        return bLog("dif");
    }
    bool bGetHisRecord(int32_t, const std::string&, std::map<std::string, N_ApKernel::T_BullIndexCache>&) override {
        return bLog("bull");
    }
    bool bGetHisPair(int32_t, const std::string&, std::map<std::string, N_ApKernel::C_TEK_DivTranslate>&) override {
        return bLog("div");
    }
    bool bGetJ2(int32_t, const T_StockInfoKeys&, std::map<std::string, N_ApKernel::T_J2Data>&) override {
        return bLog("j2");
    }
    // Logs the request and reports that no record was found.
    bool bLog(const char* p) {
        m_vLog.push_back(p);
        return false;
    }
    std::vector<std::string> m_vLog;
    std::string m_sMaCode;
    N_ApKernel::T_KBarValues m_tMa;
};

// A column over 成交價 (int 6) coloured by 參考價 (int 12), with the requests
// a test asks for.
class C_Column : public C_Base {
public:
    explicit C_Column(const char* pszTitle = "成交", E_Gate e = E_Gate::kBase,
                      std::vector<const char*> vMaps = {"int"})
        : C_Base(pszTitle, 8, e), m_vMaps(std::move(vMaps)) {
        // Called in this constructor's body because m_vMaps must already be filled, and a virtual
        // call from the base constructor would not reach this override.
        vDeclareData();
    }
    void vDeclareData() override {
        // A map left empty here means that the column does not ask for that kind of data; the keys
        // put in are the fields or records requested.
        for (const std::string s : m_vMaps) {
            if (s == "int") m_mapInt = {{6, 0}, {12, 0}};
            if (s == "text") m_mapText = {{140, ""}};
            if (s == "double") m_mapDouble = {{70, 0}};
            if (s == "index") m_mapIndexInt = {{6, 0}};
            if (s == "rsv") m_mapRsv = {{"日RSV", {}}};
            if (s == "ma") m_mapMaLine = {{"MA線", {}}};
            if (s == "dif") m_mapDif = {{"日DIF", {}}};
            if (s == "bull") m_mapBullIndex = {{"日VecDIF", {}}};
            if (s == "div") m_mapDivTranslate = {{"除權", {}}};
            if (s == "j2") m_mapJ2 = {{"日J2", {}}};
        }
    }
    void vFormatCell(R&, T_CellInfo& c) override {
        ++m_iFormats;
        // Leaves the cell without text, so the row number seen in the refresh test comes from the
        // base class.
        if (m_sName == "項次") return;
        c.strData = std::to_string(I(6));
        // Above the reference gives 12, below it 11, equal 15.
        c.iTextColor = I(6) > I(12) ? 12 : I(6) < I(12) ? 11 : 15;
    }
    int32_t iValue() override { return I(6); }
    double dValue() override { return I(6) / 100.0; }
    void vTextValue(std::string& s) override { s = std::to_string(I(6)); }
    int m_iFormats = 0;

private:
    std::vector<const char*> m_vMaps;
};

class KindQuoRowTest : public ::testing::Test {
protected:
    // The record and the maker go in before any row is bound. The standard stock has reference
    // 10000, limits 11000 and 9000 and last price 10050; the hub repeats the last price and the
    // reference as ints 6 and 12.
    void SetUp() override {
        g_pRecord = &m_record;
        N_HNT_QUO::vSetHNTRecordMaker(pRecord);
        m_record.vSet("小數位數", 2);
        m_record.vSet("參考價", 10000);
        m_record.vSet("漲停價", 11000);
        m_record.vSet("跌停價", 9000);
        m_record.vSet("成交價", 10050);
        // Fields are found at binding: every one a test changes is laid out.
        for (const char* p : {"試撮合狀態", "趨漲跌狀態", "暫停交易狀態", "現成交量", "內外盤狀態", "延後收盤狀態"})
            m_record.vSet(p, 0);
        m_hub.rAdd(1, tStockKey(1, 2330)).mInt = {{6, 10050}, {12, 10000}};
        m_hub.rAdd(1, tStockKey(1, 2330)).mText = {{1, "2330"}};
        m_tSaved = N_Quote::rQuoteFieldSettings();
    }
    void TearDown() override {
        N_Quote::rQuoteFieldSettings() = m_tSaved;
        N_HNT_QUO::vSetHNTRecordMaker(nullptr);
        g_pRecord = nullptr;
    }
    // Returns a newly bound row, so a test that changes the decimals or limits first has them read
    // by that binding.
    R tBound(uint16_t wKind = 1, uint16_t wCode = 2330) {
        R r;
        EXPECT_TRUE(r.bSetCommodity(tStockKey(wKind, wCode)));
        return r;
    }
    T_Record m_record;
    C_LoggingHub m_hub;
    N_Quote::T_QuoteFieldSettings m_tSaved;
};

std::string sCompact(const char* pszHead, std::initializer_list<int> vDigits, const char* pszTail = "") {
    std::string s = pszHead;
    // Builds compact digits as the bytes 0x10 to 0x19, so {0, 5} becomes 0x10 0x15.
    for (int d : vDigits) s += static_cast<char>(0x10 + d);
    return s + pszTail;
}

}  // namespace

// The decimals follow the whole part as compact digits without a point: 1234 at two decimals is 12
// and then compact 3 and 4. A value below one unit keeps its leading 0, and -5 keeps its sign as
// well. With no decimals the digits stay plain.
TEST_F(KindQuoRowTest, PriceTextByDecimalsAndReference) {
    struct T_Case {
        int32_t d, v, ref;
        std::string sText;
        int32_t iColour;
    } const cases[] = {
        {2, 5, 5, sCompact("0", {0, 5}), 15},
        {2, -5, 0, sCompact("-0", {0, 5}), 11},
        {2, 1234, 1000, sCompact("12", {3, 4}), 12},
        {0, 1234, 2000, "1234", 11},
    };
    for (const T_Case& c : cases) {
        m_record.vSet("小數位數", c.d);
        const R r = tBound();
        int32_t iColour = -1;
        EXPECT_EQ(r.sFormatPrice(c.v, c.ref, iColour), c.sText) << c.d << " " << c.v;
        EXPECT_EQ(iColour, c.iColour) << c.v;
    }
}

// In the first row 10000 is both the limit-up and the reference, and the limit colours win over
// the 15 of an unchanged price. A limit of 0 means no limit, so the last row is coloured 11 for
// being under the reference.
TEST_F(KindQuoRowTest, PriceCellLimitsWinOverTheReferenceAndZeroLimitsAreOff) {
    struct T_Case {
        int32_t iUp, iDown, v;
        int32_t iText, iTextKind, iBack, iBackKind;
    } const cases[] = {
        {10000, 9000, 10000, 14, 0, 4, 0},            // at the limit-up and the reference
        {0, 9000, 10000, 15, 0, 15, GRID_NO_COLOR},   // limit-up 0: the reference colour
        {11000, 9000, 9000, 14, 0, 9, 0},             // at the limit-down
        {11000, 0, 100, 11, 0, 15, GRID_NO_COLOR},    // limit-down 0
    };
    for (const T_Case& c : cases) {
        m_record.vSet("漲停價", c.iUp);
        m_record.vSet("跌停價", c.iDown);
        const R r = tBound();
        T_CellInfo cell;
        r.vFormatPriceCell(c.v, cell);
        EXPECT_EQ(cell.iTextColor, c.iText) << c.iUp << " " << c.v;
        EXPECT_EQ(cell.iTextColorKind, c.iTextKind);
        EXPECT_EQ(cell.iBackColor, c.iBack);
        EXPECT_EQ(cell.iBackColorKind, c.iBackKind);
    }
    // A price of 0 means no price: the cell gets no text and neither colour applies.
    T_CellInfo zero;
    tBound().vFormatPriceCell(0, zero);
    EXPECT_TRUE(zero.strData.empty());
    EXPECT_EQ(zero.iTextColorKind, GRID_NO_COLOR);
    EXPECT_EQ(zero.iBackColorKind, GRID_NO_COLOR);
}

// A width drops that many low digits without rounding: at 3, 12345 becomes 12 and 999 leaves
// nothing. Width 12 is more digits than an int32_t can have, so even 2000000000 is blank. Width -1
// shows the number whole. The filter minimum is inclusive: 500 stays, 499 is hidden.
TEST(KindQuoFormat, VolumeCellByWidthAndFilter) {
    // This test runs without the fixture, so it has to save the global settings and put them back
    // itself.
    const N_Quote::T_QuoteFieldSettings saved = N_Quote::rQuoteFieldSettings();
    struct T_Case {
        bool bFilter;
        float fMinimum;
        int32_t iWidth, v;
        const char* pszText;
    } const cases[] = {
        {false, 0, 3, 999, ""}, {false, 0, 3, 1000, "1"},   {false, 0, 3, 12345, "12"},
        {false, 0, -1, 999, "999"}, {true, 500, -1, 499, ""}, {true, 500, -1, 500, "500"},
        {false, 0, 12, 2000000000, ""},
    };
    for (const T_Case& c : cases) {
        N_Quote::T_QuoteFieldSettings& f = N_Quote::rQuoteFieldSettings();
        f.bTotalVolFilter = c.bFilter;
        f.fTotalVolThreshold = c.fMinimum;
        f.iTotalVolWidth = c.iWidth;
        T_CellInfo cell;
        vFormatVolumeCell(c.v, cell);
        EXPECT_EQ(cell.strData, c.pszText) << c.iWidth << " " << c.v;
        EXPECT_EQ(cell.iTextColorKind, *c.pszText ? 0 : GRID_NO_COLOR) << c.v;
        if (*c.pszText) {
            EXPECT_EQ(cell.iTextColor, 15);
        }
    }
    N_Quote::rQuoteFieldSettings() = saved;
}

// A negative rate is shown without its sign: -1.5 reads as 1 and compact 50, and colour 11 alone
// tells that it is a fall.
TEST(KindQuoFormat, RatePercent) {
    struct T_Case {
        float f;
        std::string s;
        int32_t iColour;
    } const cases[] = {
        {0.0f, sCompact("0", {0, 0}, "%"), 15},
        {12.34f, sCompact("12", {3, 4}, "%"), 12},
        {-1.5f, sCompact("1", {5, 0}, "%"), 11},
    };
    for (const T_Case& c : cases) {
        int32_t iColour = -1;
        EXPECT_EQ(sFormatRatePercent(c.f, iColour), c.s) << c.f;
        EXPECT_EQ(iColour, c.iColour) << c.f;
    }
}

TEST_F(KindQuoRowTest, BindingSetsTheIndexKeyAndAnEmptyKeyKeepsTheMarket) {
    R r = tBound(1, 2330);
    EXPECT_EQ(r.iMarket, 1);
    EXPECT_EQ(r.byFilter, 1);
    // The index key depends on the market: code 0x2000 for market 1 and 0x1000 for market 0.
    EXPECT_EQ(r.tIndexKey.wCode(), 0x2000);
    EXPECT_EQ(r.tIndexKey.wKind(), 0x5F);
    m_hub.rAdd(0, tStockKey(0, 1101));
    R l = tBound(0, 1101);
    EXPECT_EQ(l.tIndexKey.wCode(), 0x1000);
    // Another kind leaves the index key as it was.
    m_hub.rAdd(4, tStockKey(2, 10001));
    R w = tBound(2, 10001);
    EXPECT_EQ(w.tIndexKey.wCode(), 0);

    // The filter is cleared and a cell planted so that the effect of the empty key shows: the call
    // returns false, sets the filter back to 1 and empties the cell cache, but leaves the market.
    r.byFilter = 0;
    r.mCells["成交"].strData = "x";
    EXPECT_FALSE(r.bSetCommodity(T_StockInfoKeys()));
    EXPECT_EQ(r.iMarket, 1);
    EXPECT_EQ(r.byFilter, 1);
    EXPECT_TRUE(r.mCells.empty());
}

TEST_F(KindQuoRowTest, ACommodityWithoutARecordKeepsEveryIndexAtMinusOne) {
    const R fresh;
    EXPECT_TRUE(fresh.bEmpty());
    // From here the maker returns null, so binding fails although the hub still finds the stock
    // and its market.
    g_pRecord = nullptr;
    R r;
    EXPECT_FALSE(r.bSetCommodity(tStockKey(1, 2330)));
    EXPECT_EQ(r.iMarket, 1);  // the hub knows it
    // The cast gives both pointers the same type, which the braced list needs. A row that was
    // never bound and one whose binding failed must look alike here.
    for (const R* p : {&fresh, static_cast<const R*>(&r)}) {
        for (int32_t i : p->aiFirst) EXPECT_EQ(i, -1);
        for (int32_t i : p->aiSecond) EXPECT_EQ(i, -1);
    }
    // A key the hub does not know is an empty row.
    EXPECT_FALSE(r.bSetCommodity(tStockKey(1, 9999)));
    EXPECT_TRUE(r.bEmpty());
}

TEST_F(KindQuoRowTest, BaseValuesAreFlaggedOncePerChange) {
    R r = tBound();
    // The fields set in SetUp still count as changed, so the first refresh takes those changes and
    // the second finds none, leaving all flags at 0.
    r.vRefreshBaseValues();  // the binding's own reads
    r.vRefreshBaseValues();
    for (uint8_t b : r.abyFlags) EXPECT_EQ(b, 0);
    m_record.vSet("成交價", 10100);
    m_record.vSet("試撮合狀態", 1);
    r.vRefreshBaseValues();
    EXPECT_EQ(r.abyFlags[R::fLast], 1);
    EXPECT_EQ(r.abyFlags[R::fTrial], 1);
    // A field that was not set keeps its flag at 0 beside the two that fired.
    EXPECT_EQ(r.abyFlags[R::fBid], 0);
    EXPECT_EQ(r.aiValues[R::vLast], 10100);
    EXPECT_EQ(r.iTrialValue, 1);
    // The flag lasts for a single refresh, while the value stays.
    r.vRefreshBaseValues();
    EXPECT_EQ(r.abyFlags[R::fLast], 0);
    EXPECT_EQ(r.aiValues[R::vLast], 10100);
}

TEST_F(KindQuoRowTest, CodesOfWarrantsAreShownAndNotesByType) {
    // This warrant lies on market 4. Its stored code B-01 is shown as 1001, whereas the same text
    // on market 1 is left alone.
    m_hub.rAdd(4, tStockKey(2, 10002)).mText = {{1, "B-01"}, {140, "n1"}, {141, "n2"}, {145, "n6"}};
    R w = tBound(2, 10002);
    std::string s;
    w.sGetCode(s);
    EXPECT_EQ(s, "1001");
    // Other markets show the code as stored.
    m_hub.rAdd(1, tStockKey(1, 2330)).mText[1] = "B-01";
    tBound().sGetCode(s);
    EXPECT_EQ(s, "B-01");
    // Types 1 to 6 select texts 140 to 145, so type 6 reads 145. Types outside that range, such as
    // 0 and 7, fall back to text 140.
    const std::pair<int32_t, const char*> notes[] = {{1, "n1"}, {2, "n2"}, {6, "n6"}, {0, "n1"}, {7, "n1"}};
    for (const auto& [iType, pszNote] : notes) {
        w.sGetNote(s, iType);
        EXPECT_EQ(s, pszNote) << iType;
    }
    // s still holds a note here, so an empty result shows that sGetCode clears its output for an
    // empty row.
    R empty;
    empty.sGetCode(s);
    EXPECT_TRUE(s.empty());
}

TEST_F(KindQuoRowTest, FetchAsksOnlyForDeclaredMapsInItsOrder) {
    R r = tBound();
    // Declared in the reverse of the expected order, so the log can match only if vFetchData sets
    // the order itself. The code is requested first although no column declares it.
    C_Column all("成交", E_Gate::kBase, {"j2", "div", "bull", "dif", "ma", "rsv", "index", "double", "text", "int"});
    all.vFetchData(r);
    EXPECT_EQ(m_hub.m_vLog, (std::vector<std::string>{"code", "int", "text", "double", "index", "rsv", "ma", "dif",
                                                      "bull", "div", "j2"}));
    m_hub.m_vLog.clear();
    // Undeclared maps cause no hub call at all, not even an empty one.
    C_Column some("成交", E_Gate::kBase, {"ma", "int"});
    some.vFetchData(r);
    EXPECT_EQ(m_hub.m_vLog, (std::vector<std::string>{"code", "int", "ma"}));
}

// The same column is fetched twice, first with a record and then without. The second fetch must
// reset the 40 and the M1 values, or a column would show the figures of the stock fetched before.
TEST_F(KindQuoRowTest, AnAbsentRecordReadsAsZeroWithAFalseResult) {
    R r = tBound();
    C_Column c("均線", E_Gate::kBase, {"ma"});
    m_hub.m_sMaCode = "2330";
    m_hub.m_tMa.iCount = 40;
    m_hub.m_tMa.vM1 = {5000};
    c.vFetchData(r);
    EXPECT_TRUE(c.m_bMaLineFound);
    EXPECT_EQ(c.m_mapMaLine["MA線"].iCount, 40);
    m_hub.m_sMaCode = "1101";
    c.vFetchData(r);
    EXPECT_FALSE(c.m_bMaLineFound);
    EXPECT_EQ(c.m_mapMaLine["MA線"].iCount, 0);
    EXPECT_TRUE(c.m_mapMaLine["MA線"].vM1.empty());
}

TEST_F(KindQuoRowTest, RefreshReportsTextAndColourChangesOnly) {
    R r = tBound();
    C_Column c;
    EXPECT_TRUE(c.bRefresh(r, 0));   // the first cell
    EXPECT_FALSE(c.bRefresh(r, 0));  // the same text and colours
    // 10050 is above the reference of 10000, hence 12.
    EXPECT_EQ(r.mCells["成交"].iTextColor, 12);
    // The same price, now equal to the reference: only the colour changes.
    m_hub.rAdd(1, tStockKey(1, 2330)).mInt[12] = 10050;
    EXPECT_TRUE(c.bRefresh(r, 0));
    EXPECT_EQ(r.mCells["成交"].strData, "10050");
    EXPECT_EQ(r.mCells["成交"].iTextColor, 15);

    C_Column n("項次");
    // The row index 4 becomes the text 5, as the shown numbers start at 1.
    n.bRefresh(r, 4);
    EXPECT_EQ(r.mCells["項次"].strData, "5");
}

// An empty row must be answered before any data is fetched: the hub log stays empty and
// vFormatCell is not called.
TEST_F(KindQuoRowTest, AnEmptyRowHasEmptyCellsNoChangeAndZeroSortValues) {
    R r;
    C_Column c;
    T_CellInfo cell;
    c.vGetCellInfo(r, cell);
    EXPECT_TRUE(cell.strData.empty());
    EXPECT_EQ(cell.iTextColorKind, GRID_NO_COLOR);
    EXPECT_EQ(cell.iBackColorKind, GRID_NO_COLOR);
    EXPECT_FALSE(c.bRefresh(r, 0));
    EXPECT_EQ(c.iGetSortInt(r), 0);
    EXPECT_EQ(c.dGetSortDouble(r), 0.0);
    EXPECT_EQ(c.sGetSortText(r), "");
    EXPECT_TRUE(m_hub.m_vLog.empty());
    EXPECT_EQ(c.m_iFormats, 0);
}

TEST_F(KindQuoRowTest, SortValuesAreFreshAndLeaveTheCache) {
    R r = tBound();
    C_Column c;
    T_CellInfo cell;
    c.vGetCellInfo(r, cell);  // cached
    // The hub moves to 10200 after the cell was cached at 10050, so fresh and cached values can be
    // told apart.
    m_hub.rAdd(1, tStockKey(1, 2330)).mInt[6] = 10200;
    EXPECT_EQ(c.iGetSortInt(r), 10200);
    EXPECT_DOUBLE_EQ(c.dGetSortDouble(r), 102.0);
    EXPECT_EQ(c.sGetSortText(r), "10200");
    // Asking for a sort value leaves the column pointing at the row it was asked about.
    EXPECT_EQ(c.m_pRow, &r);
    // The cached text is still returned; sorting neither updates the cell nor drops it.
    c.vGetCellInfo(r, cell);
    EXPECT_EQ(cell.strData, "10050");
}

// A column behind a gate must not ask the hub or format until a field of its gate changes, even
// for its first cell, which an ungated column would compute at once.
TEST_F(KindQuoRowTest, GatedColumnsSkipTheHubAndTheComputeUntilTheirFlagsFire) {
    struct T_Case {
        E_Gate eGate;
        const char* pszField;  // the field whose change opens the gate
    } const cases[] = {
        {E_Gate::kTrade, "成交價"},     {E_Gate::kTrade, "趨漲跌狀態"},  {E_Gate::kChange, "參考價"},
        {E_Gate::kTickVolume, "現成交量"}, {E_Gate::kTickVolume, "內外盤狀態"}, {E_Gate::kStatus, "延後收盤狀態"},
        {E_Gate::kStatus, "暫停交易狀態"},
    };
    for (const T_Case& c : cases) {
        // A new row and a new column for each case keep flags and cached cells from carrying over;
        // the record keeps the values set by earlier cases.
        R r = tBound();
        // The binding's values are news once.
        r.vRefreshBaseValues();
        r.vRefreshBaseValues();
        // These fields are read through bChangedSecond, which uses up their change. The || stops
        // at the first true, so the loop repeats until one pass finds all three quiet; a change
        // left over would open the gate too early.
        while (r.bChangedSecond(R::kTickVolume) || r.bChangedSecond(R::kInOutState) ||
               r.bChangedSecond(R::kAfterHoursState)) {
        }
        C_Column col("欄", c.eGate);
        m_hub.m_vLog.clear();
        EXPECT_FALSE(col.bRefresh(r, 0)) << c.pszField;
        EXPECT_TRUE(m_hub.m_vLog.empty()) << c.pszField;
        EXPECT_EQ(col.m_iFormats, 0) << c.pszField;
        m_record.vSet(c.pszField, 2);
        // Setting the record is not enough for the base fields: this refresh turns their changes
        // into the row's flags.
        r.vRefreshBaseValues();
        EXPECT_TRUE(col.bRefresh(r, 0)) << c.pszField;
        EXPECT_EQ(col.m_iFormats, 1) << c.pszField;
    }
}
