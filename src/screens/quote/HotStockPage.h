#pragma once
// The hot-stock page of the quote main screen: while screen 144 is shown it
// ranks a stock universe twice on a schedule, by two ranking kinds, and
// boxes the stocks that stand in the top N1 of the first ranking and the
// top N2 of the second. Its settings are the 18-byte record "rt_sort.dat"
// of the window's task folder, edited on "熱  門  股  功  能  設  定" (key M).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_Commodity;
struct T_CUR_STATUS;

// The settings record, field for field the file's 18 little-endian bytes.
struct T_HotStockSettings {
    int16_t nUniverse = 0;    // -1 all, 0 listed, 1 OTC, 2 warrants, 3 台指, 4 期交所, 5 certificates
    int16_t nCategory = -1;   // universes 0 and 1: a category of the market, -1 the whole market
    int16_t nKind1 = 0;       // ranking kinds 0-6
    int16_t nKind2 = 1;
    int16_t nTop1 = 99;       // N1, N2: 0-99
    int16_t nTop2 = 99;
    int16_t nInterval = 990;  // check interval in 1/99 s
    int16_t nClear = 0;       // clear time in 1/99 s; 0 waits for a key
    int16_t nFunction = 0;    // 1 on

    static constexpr int32_t kBytes = 18;
    // The longest time the form takes: seconds × 99 must fit the int16 fields.
    static constexpr int32_t kMaxSeconds = 330;

    // Reads the record (defaults when the file is missing or short),
    // corrects it and writes it back when it was corrected or missing; true
    // when the stored record was read and needed no correction.
    bool bRead();
    // Writes the 18 bytes, replacing the file; false (traced) on failure.
    bool bWrite() const;
    // The checks of the fields in record order; true when one was corrected.
    // The category bounds are the numbers of listed and OTC categories.
    bool bCorrect(int32_t iListedCategories, int32_t iOtcCategories);
    void vToBytes(uint8_t* pOut) const;
    void vFromBytes(const uint8_t* p);
    // Runs the settings form on the calling screen, writes the file and
    // returns this record.
    T_HotStockSettings* pEdit();
};

// Texts of the ranking kinds and universes as the form and the box show them.
const char* pszHotKindName(int32_t iKind);     // "成  交  量" ...
const char* pszHotKindHeader(int32_t iKind);   // "總  量" ...
const char* pszHotUniverseName(int32_t iUniverse);

// The value of a ranking kind for one current record (0 under the ranking's
// conditions or without a record); kinds 5 and 6 read the outer volume as
// the buy side and the inner volume as the sell side.
int32_t lHotRankValue(int32_t iKind, const T_CUR_STATUS* p);
// The same for a futures commodity's low, high, reference, last and volume
// (kinds 4-6 give 0).
int32_t lHotFuturesValue(int32_t iKind, int32_t lLow, int32_t lHigh, int32_t lRef, int32_t lLast, int32_t lVolume);
// The box text of a value: small digits are the font codes 0x10-0x19; an
// empty text for a 0 of kinds 1-6. iColor receives the text colour.
std::string sHotRankValueText(int32_t iKind, int32_t v, int32_t& iColor);

// The process-wide next-check time, shared by every screen's page (tests
// reset it so that the next check is the first of the process).
void vResetHotStockCheckClock();
// The due test of the next-check time with its counter-wrap rule.
bool bHotCheckDue(uint32_t dwNow, uint32_t dwNext);

class C_HotStockPage {
public:
    struct T_Candidate {
        int32_t iKind = 0;       // old kind of the current record
        int32_t iOldRow = -1;    // row in the old current tables, -1 none
        std::string sCode;
        std::string sName;
    };
    struct T_RankEntry {
        int32_t iCandidate = -1;  // -1: the top-list entry found nothing
        int32_t lValue = 0;
    };
    struct T_Found {
        std::string sCode, sName;
        int32_t lValue1 = 0, lValue2 = 0;
    };

    explicit C_HotStockPage(const T_HotStockSettings& t);
    ~C_HotStockPage();
    C_HotStockPage(const C_HotStockPage&) = delete;
    C_HotStockPage& operator=(const C_HotStockPage&) = delete;

    // When due: rank, intersect and show; true when the box was shown (the
    // caller draws its screen again).
    bool bCheck();
    // Ranks both kinds and intersects the top lists (no clock, no box):
    // the found stocks in ranking-1 order.
    std::vector<T_Found> vRankAndIntersect();
    void vShowFound(const std::vector<T_Found>& v);

    int32_t iCandidateCount() const;
    const std::vector<T_Candidate>& vCandidates() const { return m_vCandidates; }
    // The futures candidates of universes 3 and 4.
    const std::vector<C_Commodity>& vCommodities() const { return m_vCommodities; }

private:
    void vCollect();
    void vCollectCommodities();
    void vComputeValues(int32_t iKind);
    void vAllocate();
    std::string sUniverseTitle() const;
    int32_t iNameColour() const;

    int16_t m_nUniverse, m_nCategory, m_nKind1, m_nKind2, m_nTop1, m_nTop2, m_nInterval, m_nClear;
    std::vector<T_Candidate> m_vCandidates;
    std::vector<C_Commodity> m_vCommodities;   // universes 3 and 4
    int32_t m_iFuturesValue = 0;                // the near/far value they were collected under
    int16_t m_nTop1Configured;
    std::vector<T_RankEntry> m_vRanking;
    std::vector<T_RankEntry> m_vTop;
    std::vector<int32_t> m_vSecond;
};
