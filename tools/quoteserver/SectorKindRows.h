#pragma once
// The rows of the sector-kind kernel that the test server plays beside the
// index records: class-95 rows named by SKINDIDX.XML (the weighted and OTC
// index "M_010300"/"M_020300", their amount-and-volume series
// "A_010300"/"A_020300", the leading index "M_0103LI" and the listed
// market without electronics "M_0103NE" and without finance "M_0103NF",
// which follow the weighted index at a fraction of its move), as 'P' 'S'
// rows, '_'-prefixed 'D' 'C', 'D' 'c' and 'V' packets, and the 13-byte 'a'
// (listed) and 'm' (OTC) market statistics of the two market rows.
//
// The rows' ticks are minute rows: each row plays its 'V' tick as a
// minute of the day ends (timed at its end, the row as it stood then), its
// 'D' 'c' summary with every step (the leading index: a tick with every
// step, the five-second rows of the index's grid). A login snapshot
// carries the last minute's tick.
//
// Class-95 value slots as the terminal reads them: 參考價 at the 'D' 'C'
// reference, 成交價 the summary's last, 開盤/最高/最低 its open, high and
// low. A series row carries the amount as its last and the volume as its
// high (成交金額 and 成交量 of the kind's "M" series).
//
// Every sector index has a row of its own under its id ("M_010303",
// "M_020301"; code words after the market rows, in the sectors' order):
// with every tick of the sector index its 'D' 'c' (its value) and 'V' (its
// lots so far as the total). A listed sector also has its series row
// "A_0103nn" (its kind's "M"), ticking with it: last the sector's turnover
// so far in thousandths of 億 (the sector screens' unit), high and the
// 'V' total its lots so far.
//
// The weighted index's kind also names its order rows (SKINDIDX.XML's TV,
// TC, BV, SV, BC, SC and the limit-price ones BVU ... SCD): one row each,
// "A_0103" and the attribute, code words from 0x100, whose last (and 'V'
// total) is the whole market's figure so far: lots and trades traded,
// lots and orders committed to buy and to sell, and those at the limits.
#include <cstdint>
#include <string>
#include <vector>

namespace N_QuoteServer {

using T_Packet = std::vector<uint8_t>;

class C_SectorKindRows {
public:
    enum E_Row {
        ROW_LISTED, ROW_OTC, ROW_LISTED_AMOUNT, ROW_OTC_AMOUNT, ROW_LEADING, ROW_EX_ELECTRONICS, ROW_EX_FINANCE,
        ROW_FUNDS,  // the funds' category "M_0103G" (1000G)
        ROWS
    };
    struct T_Row {
        uint16_t wCode = 0;  // code word of class 95
        std::string sCode;
        std::string sName;
        int32_t iReference = 0, iOpen = 0, iHigh = 0, iLow = 0, iLast = 0;
        int32_t iVolume = 0;  // the 'V' total
        uint16_t wTicks = 0;  // ticks so far (one a minute): the next one's number
        int32_t iTickMinute = -1;  // the end (seconds) of the last minute played, -1 before the first step with a value
        int32_t iTickValue = 0;    // the last and the 'V' total as that tick was played
        int32_t iTickTotal = 0;
        bool bEveryStep = false;  // a tick with every step, not once a minute
        int32_t iTime = 0;
    };
    // Market breadth: up, down, unchanged, limit up, limit down, untraded.
    struct T_Breadth {
        uint16_t awCounts[6] = {};
    };

    C_SectorKindRows();

    // A sector index by its id ("M_010303"), at its reference (hundredths),
    // with its series row "A_" and the id's rest when bSeries; made once.
    void vAddSector(const std::string& sSectorId, const std::string& sName, int32_t iReference, bool bSeries);
    static std::string sSeriesCode(const std::string& sSectorId) { return "A_" + sSectorId.substr(2); }
    // A tick of a sector index: its value (hundredths), turnover (millions)
    // and lots so far. Nothing for a sector without rows.
    void vSectorStep(const std::string& sSectorId, int32_t iValue, int32_t iAmount, int32_t iVolume, int32_t iTime,
                     std::vector<T_Packet>& vOut);
    // The sectors' rows: each id's row, a listed one's series row after it.
    const std::vector<T_Row>& vSectorRows() const { return m_vSectorRows; }
    const T_Row* pSectorRow(const std::string& sCode) const {
        for (const T_Row& r : m_vSectorRows)
            if (r.sCode == sCode) return &r;
        return nullptr;
    }

    // The whole market's order figures so far, in the order of kOrderAttributes.
    static constexpr int kOrderRows = 14;
    static const char* const kOrderAttributes[kOrderRows];
    static std::string sOrderRowCode(int i) { return std::string("A_0103") + kOrderAttributes[i]; }
    struct T_Orders {
        int32_t aiValues[kOrderRows] = {};
    };
    // A tick of every order row at the time of day (seconds).
    void vOrderStep(const T_Orders& t, int32_t iTime, std::vector<T_Packet>& vOut);
    const T_Row& rOrderRow(int i) const { return m_atOrderRows[i]; }
    // The funds' kind (1000G, the order statistics screen's 基金) names order
    // rows of its own, "G_0103" and the attribute (code words from 0x120; a
    // row code holds nine characters):
    // the funds' share of the whole market's figures, a twentieth rounded
    // up; its row "M_0103G" stands at a twentieth of the weighted index.
    static std::string sFundOrderRowCode(int i) { return std::string("G_0103") + kOrderAttributes[i]; }
    static constexpr int kFundShare = 20;
    void vFundStep(const T_Orders& tMarket, int32_t iIndexValue, int32_t iTime, std::vector<T_Packet>& vOut);
    const T_Row& rFundOrderRow(int i) const { return m_atFundOrderRows[i]; }

    // Reference prices of the two markets (hundredths), set before the day.
    void vSetReference(bool bOtc, int32_t iReference);
    // A tick of a market index: its value, the day's volume (lots) and
    // amount (millions), the time of day (seconds) and the market breadth.
    void vStep(bool bOtc, int32_t iValue, int32_t iVolume, int32_t iAmount, int32_t iTime, const T_Breadth& tBreadth,
               std::vector<T_Packet>& vOut);
    // The rows and the day so far, for a client that logs in.
    void vSnapshot(std::vector<T_Packet>& vOut) const;
    const T_Row& rRow(E_Row e) const { return m_atRows[e]; }
    const T_Breadth& rBreadth(bool bOtc) const { return m_atBreadth[bOtc ? 1 : 0]; }

    // The packets, one by one.
    static T_Packet oSymbol(const T_Row& r);
    static T_Packet oReference(const T_Row& r);
    static T_Packet oSummary(const T_Row& r);
    static T_Packet oVolumeTick(const T_Row& r);
    // A minute's tick sent again under its own number ('D' 'T', a tick of
    // the second kind): the live 'V' takes a number 0 for "none" and files
    // the day's first tick sent again after the client's own copy.
    static T_Packet oTickAgain(const T_Row& r);
    static T_Packet oStatistics(bool bOtc, const T_Breadth& t);

private:
    void vRowStep(T_Row& r, int32_t iValue, int32_t iHighSlot, int32_t iTime, int32_t iTickTotal,
                  std::vector<T_Packet>& vOut);
    // The end of the minute a time lies in (a minute's end is its own), 09:00 to 13:30.
    static int32_t iMinuteEnd(int32_t iTime);
    // The minute's tick of a row as it stands, timed at the minute's end.
    static void vPlayMinute(T_Row& r, int32_t iMinuteEndTime, std::vector<T_Packet>& vOut);
    T_Row m_atRows[ROWS];
    T_Row m_atOrderRows[kOrderRows];
    T_Row m_atFundOrderRows[kOrderRows];
    std::vector<T_Row> m_vSectorRows;
    T_Breadth m_atBreadth[2];
};

}  // namespace N_QuoteServer
