/*
 * Plays ticks for the universe's world indexes and exchange rates and builds the '8' packets that
 * carry them. The constructor lists the symbols at their reference prices; vStep then takes them
 * in turn, updates one symbol's running day and stores the tick both as a packet and as plain
 * values. Snapshot and refill read that running day through oStatus, while the back-fill replays
 * the stored packets. The turn moves on inside vStep, so iNextUniverse has to be asked before it
 * to learn whose price is due. The mapping table rests on the constructor's lists alone, not on
 * the ticks.
 */
#include "quoteserver/GlobalMarket.h"

#include "decode/SecondsCount.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/LittleEndian.h"
#include "foundation/StreamAdapter.h"
#include "quoteserver/IndexMarket.h"
#include "quoteserver/Universe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <utility>

namespace N_QuoteServer {

namespace {

constexpr int32_t kOpenTime = 32400;   // 09:00
constexpr int32_t kCloseTime = 48600;  // 13:30

// The American world indexes, whose tick charts plot the volume.
bool bAmerican(const std::string& sID) {
    for (const char* psz : {"DJI", "NAS", "SP5", "SOX"})
        if (sID == psz) return true;
    return false;
}

// Splits both numbers into the packet structures, filled in the order year, day, month and minute,
// hour, 0, second. So 20240315 gives 2024, 15, 3, and 32405 gives 0, 9, 0, 5, which is 09:00:05.
int32_t iSecondsCount(int iYmd, int iTimeOfDay) {
    const T_PacketDate d{iYmd / 10000, static_cast<uint8_t>(iYmd % 100), static_cast<uint8_t>(iYmd / 100 % 100)};
    const T_PacketTime t{static_cast<uint8_t>(iTimeOfDay / 60 % 60), static_cast<uint8_t>(iTimeOfDay / 3600 % 24), 0,
                         static_cast<uint8_t>(iTimeOfDay % 60)};
    return static_cast<int32_t>(lDateTimeToSeconds(d, t));
}

}  // namespace

// Xorshift never leaves a state of 0; the added 3 lets a seed of 0 start at 3.
C_GlobalMarket::C_GlobalMarket(const C_Universe& rUniverse, uint32_t dwSeed) : m_dwState(dwSeed * 2246822519u + 3) {
    // The futures products by route and index, as the terminal's futures
    // lists group them: the index futures of the exchange and MSCI Taiwan,
    // then the stock futures, each in the universe's product order.
    for (const T_FuturesProduct& p : rUniverse.vFuturesProducts()) {
        // The fixed widths matter: vMappingTable cuts the route from the first two characters and
        // the index from the fourth on, as in "94,0012".
        char sz[16];
        std::snprintf(sz, sizeof sz, "%02X,%04X", p.byRoute, p.wIndex);
        if (p.byRoute == kTaifexKind && p.iUnderlyingStock >= 0) m_vStockFutures.emplace_back(sz);
        else if (p.byRoute == kTaifexKind || p.byRoute == kMsciKind) m_vIndexFutures.emplace_back(sz);
    }
    const auto& v = rUniverse.vForeign();
    for (size_t i = 0; i < v.size(); ++i) {
        T_Symbol t;
        t.sID = v[i].sCode;
        t.sName = v[i].sName;
        t.wTable = v[i].bCurrency ? kExchangeTable : kIndexTable;
        t.iDecimals = v[i].iDecimals;
        t.iUniverse = static_cast<int>(i);
        // The last price starts at the reference while open, high and low stay 0; vStep takes an
        // open of 0 as the sign that no tick has come yet.
        t.iReference = t.iLast = v[i].iReference;
        m_vSymbols.push_back(std::move(t));
    }
}

uint32_t C_GlobalMarket::dwRandom() {
    m_dwState ^= m_dwState << 13;
    m_dwState ^= m_dwState >> 17;
    m_dwState ^= m_dwState << 5;
    return m_dwState;
}

int C_GlobalMarket::iNextUniverse() const {
    return m_vSymbols.empty() ? -1 : m_vSymbols[m_uNext % m_vSymbols.size()].iUniverse;
}

std::string C_GlobalMarket::sSessionTable() {
    C_DataSetTable tTable;
    C_DataSetTableRef r(&tTable);
    r.bAddInt32Column("交易日");
    r.bAddInt32Column("開盤時間");
    r.bAddInt32Column("收盤時間");
    C_DataSetRow tRow(&tTable);
    tRow.iAppendRow();
    tRow.tGetCell("交易日").vSetInt32(0);
    tRow.tGetCell("開盤時間").vSetInt32(kOpenTime);
    tRow.tGetCell("收盤時間").vSetInt32(kCloseTime);
    std::ostringstream s(std::ios::binary);
    tTable.vWrite(s);
    return s.str();
}

T_Packet C_GlobalMarket::oStatus(const T_Symbol& t, int iType, int iYmd, int iPreviousYmd) {
    T_Packet v = C_IndexMarket::oTableRecord(
        '8', t.wTable, iType, t.sID,
        {{4, t.iOpen}, {5, t.iHigh}, {6, t.iLow}, {7, t.iLast}, {8, t.iTickVolume}, {9, t.iVolume},
         {10, t.iReference}, {11, 0}, {40, t.iDecimals}, {45, iYmd}, {46, iPreviousYmd}, {48, t.iTicks},
         {49, t.llTurnover}, {50, t.iTime}, {52, t.iAmount}, {53, 1}},
        {{1, t.sName}, {2, t.sID}});
    // 開收盤時間 (field 51), a table value: 0x85, its length, the table's
    // bytes and a NUL; the count byte follows the ID and its NUL.
    const std::string sTable = sSessionTable();
    // The length goes in one byte, so a table above 255 bytes is left out and the field count
    // stays as it was.
    if (sTable.size() <= 255) {
        // The mark, the type and the table take four bytes, then come the ID and its NUL: for DJI
        // the count is at 4 + 3 + 1 = 8. It must grow by one for the field appended here.
        const size_t uCount = 4 + t.sID.size() + 1;
        v[uCount] = static_cast<uint8_t>(v[uCount] + 1);
        v.push_back(51);
        v.push_back(0x85);
        v.push_back(static_cast<uint8_t>(sTable.size()));
        v.insert(v.end(), sTable.begin(), sTable.end());
        v.push_back(0);
    }
    return v;
}

void C_GlobalMarket::vStep(int32_t iPrice, int iYmd, int iTimeOfDay, std::vector<T_Packet>& vOut) {
    if (m_vSymbols.empty()) return;
    T_Symbol& t = m_vSymbols[m_uNext++ % m_vSymbols.size()];
    const uint32_t r = dwRandom();
    t.iLast = std::max<int32_t>(1, iPrice);
    if (t.iOpen == 0) t.iOpen = t.iHigh = t.iLow = t.iLast;
    t.iHigh = std::max(t.iHigh, t.iLast);
    t.iLow = std::min(t.iLow, t.iLast);
    t.iTickVolume = t.wTable == kIndexTable ? 100 + static_cast<int32_t>(r % 5000) : 0;
    t.iVolume += t.iTickVolume;
    // Volume x price in units, as the history's turnover (the price's
    // decimals rounded away).
    int64_t llUnit = 1;
    for (int i = 0; i < std::clamp(t.iDecimals, 0, 6); ++i) llUnit *= 10;
    // Half a unit is added before the division to round: a price of 12345 with two decimals and a
    // volume of 150 give (1851750 + 50) / 100 = 18518.
    t.iAmount = static_cast<int32_t>((static_cast<int64_t>(t.iLast) * t.iTickVolume + llUnit / 2) / llUnit);
    t.llTurnover += t.iAmount;
    // Without a time of day the symbol's own tick count sets the clock: its first tick is at
    // 32405, or 09:00:05, its second at 09:00:10.
    const int iTime = iTimeOfDay >= 0 ? iTimeOfDay : kOpenTime + 5 * (t.iTicks + 1);
    t.iTime = iSecondsCount(iYmd, iTime);
    // Ticks are numbered from 0, as the index ticks are.
    T_Packet vTick = C_IndexMarket::oTableRecord(
        '8', t.wTable, 3, t.sID,
        {{45, iYmd}, {48, t.iTicks}, {50, t.iTime}, {4, t.iOpen}, {5, t.iHigh}, {6, t.iLow}, {7, t.iLast},
         {8, t.iTickVolume}, {52, t.iAmount}});
    // Raised between the two records: the tick carries its own number, the status the count so
    // far, so the first tick goes out as number 0 and its status with a count of 1.
    ++t.iTicks;
    // The position in this list is the tick number bAnswer looks up, so each step must add exactly
    // one record. The copy is taken before the packet is moved out.
    t.vTicks.push_back(vTick);
    t.vTrades.push_back({t.iTime, t.iLast, t.iTickVolume, t.iAmount});
    vOut.push_back(std::move(vTick));
    vOut.push_back(C_IndexMarket::oTableRecord(
        '8', t.wTable, 1, t.sID,
        {{4, t.iOpen}, {5, t.iHigh}, {6, t.iLow}, {7, t.iLast}, {8, t.iTickVolume}, {9, t.iVolume},
         {48, t.iTicks}, {49, t.llTurnover}, {50, t.iTime}, {52, t.iAmount}}));
}

void C_GlobalMarket::vSnapshot(int iYmd, int iPreviousYmd, std::vector<T_Packet>& vOut) const {
    for (const T_Symbol& t : m_vSymbols) vOut.push_back(oStatus(t, 2, iYmd, iPreviousYmd));
}

bool C_GlobalMarket::bAnswer(const uint8_t* p, int n, int iYmd, int iPreviousYmd, std::vector<T_Packet>& vOut) const {
    if (!p || n < 8 || p[0] != '8' || (p[1] != 'C' && p[1] != 'T')) return false;
    const bool bRefill = p[1] == 'C';
    // A refill has its ID right after the mark, the letter and four table bytes. A back-fill first
    // has the date at 6, which is not looked at, the first number at 10 and the last at 14.
    const int iAt = bRefill ? 6 : 18;
    if (n <= iAt) return false;
    const uint16_t wTable = static_cast<uint16_t>(N_LittleEndian::i32(p + 2));
    const std::string sID(reinterpret_cast<const char*>(p + iAt), strnlen(reinterpret_cast<const char*>(p + iAt),
                                                                            static_cast<size_t>(n - iAt)));
    auto it = std::find_if(m_vSymbols.begin(), m_vSymbols.end(),
                           [&](const T_Symbol& t) { return t.wTable == wTable && t.sID == sID; });
    // A request for an unknown symbol still counts as handled, with no packet added.
    if (it == m_vSymbols.end()) return true;
    if (bRefill) {
        vOut.push_back(oStatus(*it, 2, iYmd, iPreviousYmd));
        return true;
    }
    // The played ticks of the numbers asked for (-1 or past the end: the last).
    const int32_t iCount = static_cast<int32_t>(it->vTicks.size());
    // With ten ticks played, 7 and -1 give ticks 7 to 9, and a first number of -1 starts at 0.
    // Without ticks the last becomes -1 and the loop does not run, nor does it when the first lies
    // past the end.
    const int32_t iFirst = std::max(0, N_LittleEndian::i32(p + 10));
    int32_t iLast = N_LittleEndian::i32(p + 14);
    if (iLast < 0 || iLast >= iCount) iLast = iCount - 1;
    for (int32_t i = iFirst; i <= iLast; ++i) {
        T_Packet v = it->vTicks[static_cast<size_t>(i)];
        // Byte 1 is the record type; only the copy becomes type 4, the stored tick stays as it was
        // played.
        v[1] = 4;
        vOut.push_back(std::move(v));
    }
    return true;
}

std::vector<uint8_t> C_GlobalMarket::vMappingTable() const {
    C_DataSet tSet;
    C_DataSetTable* pTable = tSet.pTable("國際指數畫面順序表");
    C_DataSetTableRef(pTable).bAddStringColumn("SYMBOL_ID", "");
    for (auto it = m_vSymbols.rbegin(); it != m_vSymbols.rend(); ++it) {
        if (it->wTable != kIndexTable) continue;
        C_DataSetRow r(pTable);
        r.iAppendRow();
        r.tGetCell("SYMBOL_ID").vSetString(it->sID);
    }
    // The symbols a typed ".SYMBOL" opens (the chart order), and the world
    // indexes whose tick charts plot the volume ("V"): the American ones;
    // the others plot the amount (every index ticks with both).
    C_DataSetTable* pOrder = tSet.pTable("技術分析Ctrl_R順序表");
    C_DataSetTableRef(pOrder).bAddStringColumn("SYMBOL_ID", "");
    C_DataSetTable* pVolume = tSet.pTable("國際指數技術分析取量取金額對應表");
    C_DataSetTableRef(pVolume).bAddStringColumn("SYMBOL_ID", "");
    C_DataSetTableRef(pVolume).bAddStringColumn("SHOW_ITEM", "");
    for (const T_Symbol& t : m_vSymbols) {
        // The row is added before exchange rates are skipped below, so they are in the chart order
        // but not in the volume table.
        C_DataSetRow r(pOrder);
        r.iAppendRow();
        r.tGetCell("SYMBOL_ID").vSetString(t.sID);
        if (t.wTable != kIndexTable) continue;
        C_DataSetRow v(pVolume);
        v.iAppendRow();
        v.tGetCell("SYMBOL_ID").vSetString(t.sID);
        v.tGetCell("SHOW_ITEM").vSetString(bAmerican(t.sID) ? "V" : "");
    }
    // The futures lists: "ROUTE" and "INDEX" in hexadecimal, as the
    // terminal's keys give them.
    for (const auto& [pszTable, pList] : {std::pair{"指數型期貨", &m_vIndexFutures}, std::pair{"股票期貨", &m_vStockFutures}}) {
        C_DataSetTable* pFutures = tSet.pTable(pszTable);
        C_DataSetTableRef(pFutures).bAddStringColumn("ROUTE", "");
        C_DataSetTableRef(pFutures).bAddStringColumn("INDEX", "");
        for (const std::string& sRouteIndex : *pList) {
            C_DataSetRow r(pFutures);
            r.iAppendRow();
            r.tGetCell("ROUTE").vSetString(sRouteIndex.substr(0, 2));
            r.tGetCell("INDEX").vSetString(sRouteIndex.substr(3));
        }
    }
    std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
    {
        // Flushed and destroyed before the string is taken, so that no bytes are still held back
        // in the compressing stream.
        N_System::N_IO::C_LzoOutStream out(s.rdbuf());
        tSet.vWrite(out);
        out.flush();
    }
    const std::string sBytes = s.str();
    return std::vector<uint8_t>(sBytes.begin(), sBytes.end());
}

}  // namespace N_QuoteServer
