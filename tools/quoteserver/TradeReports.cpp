/*
 * Two jobs share this code: broadcasting invented trade reports to a client during the session,
 * and writing a demo account's files to disk. For the broadcast, C_QuoteServer's step decides when
 * a report is due and creates the C_TradeReportFeed on first use; the feed's vNextStep builds
 * payloads, vDatagram frames them and iSend passes them to the UDP socket. The feed's deal counter
 * drives every choice of account, side, size and product, so a run repeats itself given the same
 * market. For the files, each vDemo function returns plain bytes without touching the disk, and
 * the bWriteDemo function beside it creates the folder and writes them.
 */
#include "quoteserver/TradeReports.h"

#include "foundation/Crc16.h"
#include "quoteserver/MarketData.h"
#include "platform/WinPath.h"
#include "quoteserver/Universe.h"
#include "tradereport/TdDealRecord.h"
#include "tradereport/TdReportFormat.h"

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace N_QuoteServer {

namespace {

using N_TradeReport::T_TdField;

// Copies a text into its fixed-width field. The cut at iSize counts bytes, not characters, and a
// shorter text leaves the rest of the field as it was, which is zero in the freshly made payloads
// here. The vector must already reach the field's end.
void vPutTd(std::vector<uint8_t>& v, T_TdField f, const std::string& s) {
    // Record offsets: the payload field starts one byte earlier.
    std::memcpy(v.data() + f.iOffset - 1, s.data(), std::min(s.size(), size_t(f.iSize)));
}

// One kind entry: the kind at byte 0, up to 7 bytes of text from byte 1, the code from byte 8,
// zeros elsewhere. Kind '0' has room for a 9-byte code and is 17 bytes long; the other kinds take
// 6 and are 14 long.
std::vector<uint8_t> vTdKindEntry(char cKind, const char* pszText, const char* pszCode) {
    const bool bStock = cKind == '0';
    std::vector<uint8_t> v(bStock ? 17 : 14, 0);
    v[0] = uint8_t(cKind);
    std::memcpy(v.data() + 1, pszText, std::min<size_t>(std::strlen(pszText), 7));
    std::memcpy(v.data() + 8, pszCode, std::min<size_t>(std::strlen(pszCode), bStock ? 9 : 6));
    return v;
}

// Always passes three arguments, since printf ignores those the format doesn't use. Each
// conversion must be an lld one, and the result is cut at 63 bytes.
std::string sTdFormat(const char* pszFormat, long long a, long long b = 0, long long c = 0) {
    char sz[64];
    std::snprintf(sz, sizeof sz, pszFormat, a, b, c);
    return sz;
}

// Stock kinds: cash, margin, short; futures kinds: offsetting and market.
struct T_TdServerKind {
    char cKind;
    const char* pszText;
    const char* pszCode;
};
// The first three rows must stay the stock kinds: vNextStep picks a stock deal's kind code from
// them with an index of 0 to 2. The codes of the last two rows are written out again in the
// futures deals.
const T_TdServerKind kTdServerKinds[] = {
    {'0', "現股", "0"}, {'0', "融資", "3"}, {'0', "融券", "4"}, {'2', "沖銷", "B"}, {'4', "市價", "M"},
};

}  // namespace

// A socket that can't be opened leaves m_fd negative; the feed still builds datagrams, but iSend
// then sends none and returns 0. The feed owns the descriptor, which is why it can't be copied.
C_TradeReportFeed::C_TradeReportFeed(std::vector<std::string> vAccounts, uint16_t wPort)
    : m_vAccounts(std::move(vAccounts)), m_wPort(wPort), m_fd(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {}

C_TradeReportFeed::~C_TradeReportFeed() {
    if (m_fd >= 0) ::close(m_fd);
}

std::vector<std::string> C_TradeReportFeed::vParseAccounts(const std::string& s) {
    std::vector<std::string> v;
    size_t i = 0;
    // The bound includes s.size() so that the last piece goes through the same steps; the find
    // there yields an empty piece, which is dropped. "A,,B" gives A, skips the empty piece at 2,
    // gives B and ends with i at 5. Blanks are not trimmed.
    while (i <= s.size()) {
        size_t j = s.find(',', i);
        if (j == std::string::npos) j = s.size();
        if (j > i) v.push_back(s.substr(i, j - i));
        i = j + 1;
    }
    return v;
}

// Frames a payload as a 16-bit length, the payload and a CRC-16, both numbers low byte first.
// Length and checksum cover the payload alone: 17 bytes become 21, with 0x11 0x00 in front, the
// payload at 2 to 18 and the checksum at 19 and 20. The length field limits a payload to 65535
// bytes.
std::vector<uint8_t> C_TradeReportFeed::vDatagram(const std::vector<uint8_t>& vPayload) {
    std::vector<uint8_t> v(vPayload.size() + 4);
    const uint16_t L = uint16_t(vPayload.size());
    v[0] = uint8_t(L & 0xFF);
    v[1] = uint8_t(L >> 8);
    std::copy(vPayload.begin(), vPayload.end(), v.begin() + 2);
    const uint16_t w = wCrc16Arc(vPayload.data(), int(vPayload.size()));
    v[2 + L] = uint8_t(w & 0xFF);
    v[3 + L] = uint8_t(w >> 8);
    return v;
}

std::vector<std::vector<uint8_t>> C_TradeReportFeed::vNextStep(const C_MarketData& m, int iSecondOfDay) {
    std::vector<std::vector<uint8_t>> v;
    // Without accounts nothing changes, neither the kinds flag nor the counter; the modulo below
    // also relies on the list not being empty.
    if (m_vAccounts.empty()) return v;
    if (!m_bKindsSent) {
        // Set when the entries are built, whatever becomes of the sending, so one feed issues them
        // a single time.
        m_bKindsSent = true;
        for (const T_TdServerKind& k : kTdServerKinds) v.push_back(vDatagram(vTdKindEntry(k.cKind, k.pszText, k.pszCode)));
    }
    // The counter moves on even if no deal comes out of this step. With two accounts, n = 7 means
    // the second account, a sale, 3 lots (1 + 7 % 5), a future (7 % 3 = 1) and the contract at
    // index 2 (7 / 3), if there are that many.
    const int n = m_iDeals++;
    const std::string& sAccount = m_vAccounts[size_t(n) % m_vAccounts.size()];
    const int h = iSecondOfDay / 3600 % 24, mi = iSecondOfDay / 60 % 60, s = iSecondOfDay % 60;
    const bool bBuy = n % 2 == 0;
    const int iLots = 1 + n % 5;
    const int iWhat = n % 3;  // stock, futures, option in turn
    const auto& vStocks = m.vStocks();
    const auto& vContracts = m.vContracts();
    // A market without contracts reports stocks on every turn, and as the stock index is n / 3,
    // the same stock then comes three times running. Without stocks either, the step returns at
    // most the kind entries.
    if (iWhat == 0 || vContracts.empty()) {
        if (vStocks.empty()) return v;
        namespace S = N_TradeReport::N_TdStock;
        const auto& st = vStocks[size_t(n / 3) % vStocks.size()];
        // Until the stock has a last price, its reference is used.
        const int32_t iPrice = st.iLast > 0 ? st.iLast : st.iReference;  // hundredths
        std::vector<uint8_t> p(N_TradeReport::kTdStockDealSize, 0);
        p[0] = '1';
        vPutTd(p, S::kPrice, sTdFormat("%lld.%02lld", iPrice / 100, iPrice % 100));
        vPutTd(p, S::kQuantity, sTdFormat("%lld", iLots * 1000LL));
        // Widened before multiplying: 5,000.00 at 5 lots is 500000 * 5 * 1000 = 2,500,000,000,
        // more than a 32-bit int holds. A lot counts as 1000 shares, so 2 lots at 33.50 come out
        // as "67000.00".
        const long long llAmount = (long long)iPrice * iLots * 1000;  // hundredths
        vPutTd(p, S::kAmount, sTdFormat("%lld.%02lld", llAmount / 100, llAmount % 100));
        vPutTd(p, S::kBuySell, bBuy ? "買" : "賣");
        // For other stocks the market field stays all zeros.
        if (st.bOtc) vPutTd(p, S::kMarket, "店頭");
        vPutTd(p, S::kAccount, sAccount);
        vPutTd(p, S::kKindCode, kTdServerKinds[size_t(n / 3) % 3].pszCode);
        vPutTd(p, S::kCode, st.sCode);
        vPutTd(p, S::kName, st.sName);
        vPutTd(p, S::kTime, sTdFormat("%02lld:%02lld:%02lld", h, mi, s));
        v.push_back(vDatagram(p));
        return v;
    }
    namespace F = N_TradeReport::N_TdFuture;
    const auto& c = vContracts[size_t(n / 3) % vContracts.size()];
    const auto& vProducts = m.rUniverse().vFuturesProducts();
    int32_t iHundredths = c.iPrice > 0 ? c.iPrice : c.iReference;
    // Brings a price with fewer than two decimals to hundredths: 23045 with none becomes 2304500,
    // 5230 with one becomes 52300, and a price with two is left alone.
    for (int i = c.iDecimals; i < 2; ++i) iHundredths *= 10;
    // These names stand when no product matches both the contract's index and its route byte. The
    // search has no early exit, so the last match wins.
    std::string sCode = "TX", sName = "台指期";
    for (const auto& pr : vProducts)
        if (pr.wIndex == c.wIndex && pr.byRoute == c.byRoute) {
            sCode = pr.sCode;
            sName = pr.sName;
        }
    // The name says the contract as the code does: its month, and an
    // option's strike and call.
    const long long llMonth = c.byMonth % 100;
    if (iWhat == 2) {
        // An option of the same product: the strike in the code, a premium
        // of a hundredth of the price.
        sCode += sTdFormat("%lldC", iHundredths / 100);
        sName += sTdFormat("選%02lld %lldC", llMonth, iHundredths / 100);
        // Must come after the code and name, which take the strike from the unreduced price. For
        // 2304500 the strike is 23045 and the premium 23045 hundredths, or 230.45; the premium
        // never falls below 1.00.
        iHundredths = std::max(100, iHundredths / 100);
    } else {
        sName += sTdFormat("%02lld", llMonth);
    }
    std::vector<uint8_t> p(N_TradeReport::kTdFutureDealSize, 0);
    p[0] = iWhat == 2 ? '5' : '3';
    // Plain hundredths without a decimal point, "2304500", unlike the stock deal's "33.50". The
    // time below likewise has no colons.
    vPutTd(p, F::kPrice, sTdFormat("%lld", iHundredths));
    vPutTd(p, F::kQuantity, sTdFormat("%05lld", iLots));
    // The division comes first and drops the hundredths: 2304500 at 2 lots gives 23045 * 2 * 200 =
    // 9218000.
    vPutTd(p, F::kAmount, sTdFormat("%lld", (long long)iHundredths / 100 * iLots * 200));
    vPutTd(p, F::kBuySell, bBuy ? "買" : "賣");
    vPutTd(p, F::kAccount, sAccount);
    // Parity also decides the side, so sales carry "B" and purchases "M".
    vPutTd(p, F::kKindCode, n % 2 ? "B" : "M");
    vPutTd(p, F::kCode, sCode);
    vPutTd(p, F::kName, sName);
    vPutTd(p, F::kTime, sTdFormat("%02lld%02lld%02lld", h, mi, s));
    v.push_back(vDatagram(p));
    return v;
}

// The address must already be in network byte order, as it is stored unchanged, while the port is
// converted here. A datagram that fails is left out of the count and the rest are still tried. The
// count says what the system accepted, not what arrived.
int C_TradeReportFeed::iSend(const std::vector<std::vector<uint8_t>>& v, uint32_t dwClientAddress) {
    if (m_fd < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(m_wPort);
    a.sin_addr.s_addr = dwClientAddress;
    int n = 0;
    for (const auto& d : v)
        n += ::sendto(m_fd, d.data(), d.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a) == ssize_t(d.size());
    return n;
}

}  // namespace N_QuoteServer

#include "quoteserver/QuoteServer.h"

namespace N_QuoteServer {

void C_QuoteServer::vTradeReportStep() {
    // A report every 20 simulated seconds, or every 40 packets when the day
    // is not paced.
    int iSecond;
    if (m_tOptions.dRate > 0) {
        if (m_dSimTime < m_dNextTradeReportAt) return;
        // Counted from now rather than from the previous due time, so a jump in simulated time
        // brings one report and not a burst.
        m_dNextTradeReportAt = m_dSimTime + 20;
        iSecond = static_cast<int>(m_dSimTime) % 86400;
    } else {
        if (m_iPushed < m_iNextTradeReportPush) return;
        m_iNextTradeReportPush = m_iPushed + 40;
        // An unpaced day has its own clock: 09:00:00 plus one second per pushed packet, so 40
        // packets give 09:00:40. The modulo wraps it at midnight.
        iSecond = (9 * 3600 + m_iPushed) % 86400;
    }
    // Kept between steps because the kinds flag and the deal counter live in it; a new feed would
    // send the kinds again and restart at deal 0.
    if (!m_pTradeReports)
        m_pTradeReports = std::make_unique<C_TradeReportFeed>(
            C_TradeReportFeed::vParseAccounts(m_tOptions.sTradeReportAccounts), m_tOptions.wTradeReportPort);
    // The logged-in client's address: the session's peer.
    uint32_t dwClient = htonl(INADDR_LOOPBACK);
    sockaddr_in a{};
    socklen_t n = sizeof a;
    // The session's peer comes first, and m_tClient serves both when there is no connection and
    // when getpeername fails; loopback remains otherwise. All three are in the network order iSend
    // expects.
    if (m_iConn >= 0 && ::getpeername(m_iConn, reinterpret_cast<sockaddr*>(&a), &n) == 0) dwClient = a.sin_addr.s_addr;
    else if (m_bHaveClient) dwClient = m_tClient.sin_addr.s_addr;
    const auto v = m_pTradeReports->vNextStep(m_market, iSecond);
    const int iSent = m_pTradeReports->iSend(v, dwClient);
    vLog("-> trade reports: %d datagrams (deal %d)", iSent, m_pTradeReports->iDeals());
}

namespace {

using T_TdDemoRecord = std::vector<uint8_t>;

// Puts an empty text through the format's field writer for each field before the given values, so
// unnamed fields hold what that writer makes of empty text. A field listed twice keeps its later
// value.
T_TdDemoRecord tTdDemoStock(char cKind, std::initializer_list<std::pair<int, std::string>> fields) {
    T_TdDemoRecord r(N_TradeReport::kTdDealRecordSize, 0);
    r[0] = uint8_t(cKind);
    r[1] = ' ';
    for (int c = 0; c < N_TradeReport::kTdDealFieldCount; ++c) N_TradeReport::vPutTdDealField(r.data(), c, "");
    for (const auto& f : fields) N_TradeReport::vPutTdDealField(r.data(), f.first, f.second);
    return r;
}

// The raw values are written last, so they win wherever both writers touch the same bytes.
T_TdDemoRecord tTdDemoFuture(char cKind, std::initializer_list<std::pair<int, std::string>> fields,
                             std::initializer_list<std::pair<int, std::string>> raw = {}) {
    T_TdDemoRecord r(N_TradeReport::kTdDealRecordSize, 0);
    r[0] = uint8_t(cKind);
    r[1] = ' ';
    for (int c = 0; c < N_TradeReport::kTdDealFieldCount; ++c) N_TradeReport::vPutTdFutureRawField(r.data(), c, "");
    for (const auto& f : fields) N_TradeReport::vPutTdFutureField(r.data(), f.first, f.second);
    for (const auto& f : raw) N_TradeReport::vPutTdFutureRawField(r.data(), f.first, f.second);
    return r;
}

std::string sTdDemoPrice(int32_t iHundredths) { return sTdFormat("%lld.%02lld", iHundredths / 100, iHundredths % 100); }

}  // namespace

// Appends whole records of kTdDealRecordSize bytes, which is what lets the caller get their number
// by division. The stock part needs three stocks and the futures part one product; with neither,
// the result is empty.
std::vector<uint8_t> vDemoDealData(const C_Universe& u) {
    std::vector<T_TdDemoRecord> v;
    const auto& vStocks = u.vStocks();
    if (vStocks.size() >= 3) {
        const T_UniverseStock& a = vStocks[0];
        const T_UniverseStock& b = vStocks[1];
        const T_UniverseStock& c = vStocks[2];
        const int32_t pa = std::max(100, a.iReference), pb = std::max(100, b.iReference), pc = std::max(100, c.iReference);
        // A second fill price a little above the first: 3350 gives 3355, and from 50.00 up the
        // difference is 0.50.
        const int32_t pa2 = pa + (pa >= 5000 ? 50 : 5);
        // For a changed order iQuantity is the new quantity, for a cancel the part taken off. iWas
        // is the quantity before that; 0 leaves its field empty.
        auto order = [&](const char* pszNumber, const T_UniverseStock& s, const char* pszChange, int iQuantity,
                         int32_t iPrice, const char* pszBuySell, const char* pszTime, int iWas = 0) {
            v.push_back(tTdDemoStock('0', {{10, pszNumber}, {11, s.sCode}, {12, s.sName}, {6, pszChange},
                                           {0, std::to_string(iQuantity)}, {1, sTdDemoPrice(iPrice)}, {22, pszBuySell},
                                           {13, pszTime}, {25, iWas ? std::to_string(iWas) : std::string()}}));
        };
        auto deal = [&](const char* pszNumber, const T_UniverseStock& s, int32_t iPrice, int iQuantity,
                        const char* pszBuySell, const char* pszTime) {
            // Whole currency units, fractions dropped: 3355 * 1000 / 100 = 33550.
            const long long llAmount = (long long)iPrice * iQuantity / 100;
            v.push_back(tTdDemoStock('1', {{10, pszNumber}, {11, s.sCode}, {12, s.sName}, {18, sTdDemoPrice(iPrice)},
                                           {15, std::to_string(iQuantity)}, {19, std::to_string(llAmount)},
                                           {22, pszBuySell}, {21, pszTime}}));
        };
        // An order of a, filled at two prices.
        order("A0001", a, "下單", 3000, pa2, "現買", "09:01:05");
        // The order number ties fills to their order. These three of 1000 add up to the 3000
        // ordered.
        deal("A0001", a, pa, 1000, "現買", "09:01:20");
        deal("A0001", a, pa, 1000, "現買", "09:02:41");
        deal("A0001", a, pa2, 1000, "現買", "09:10:02");
        // A sale of b, its quantity changed and then filled.
        order("A0002", b, "下單", 5000, pb, "現賣", "09:05:00");
        order("A0002", b, "改量", 3000, pb, "現賣", "09:06:30", 5000);
        // Fills the quantity after the change, 3000, not the 5000 first ordered.
        deal("A0002", b, pb, 3000, "現賣", "09:20:15");
        // A margin purchase of c, 400 of its 1000 cancelled.
        order("A0003", c, "下單", 1000, pc, "融資買", "09:30:00");
        order("A0003", c, "取消", 400, pc, "融資買", "09:31:00", 1000);
        // A deal whose order is not in the file.
        deal("A0009", c, pc, 2000, "現賣", "10:15:45");
    }
    const auto& vProducts = u.vFuturesProducts();
    if (!vProducts.empty()) {
        const T_FuturesProduct& f = vProducts[0];
        // The product's near and next months and the near month's reference
        // (in hundredths), as the market plays them on the report's day.
        std::vector<const T_FuturesContract*> vMonths;
        // Takes the first two contracts of product 0 in the universe's own order, so near and next
        // month depend on that order. The pointers refer into u, which must not change meanwhile.
        for (const T_FuturesContract& c : u.vFutures())
            if (c.iProduct == 0 && vMonths.size() < 2) vMonths.push_back(&c);
        auto sMonth = [&](size_t k) {
            return k < vMonths.size() ? sTdFormat("%02lld", vMonths[k]->byMonth) : std::string("01");
        };
        const std::string sName = "  " + f.sName + sMonth(0);
        // Used when the product has no contract; its month then reads "01".
        int32_t iPrice = 1712300;
        if (!vMonths.empty()) {
            iPrice = vMonths[0]->iReference;
            for (int d = f.iDecimals; d < 2; ++d) iPrice *= 10;
        }
        auto fut = [&](char cKind, const char* pszNumber, const char* pszChange, int iQuantity, int iFill,
                       int32_t iFillPrice) {
            v.push_back(tTdDemoFuture(cKind, {{10, pszNumber}, {12, sName}, {6, pszChange}, {0, std::to_string(iQuantity)},
                                              {1, std::to_string(iPrice)}, {3, "買進"}, {4, "新倉"}, {5, "RD"},
                                              {13, "09:15:00"}, {15, std::to_string(iFill)},
                                              {18, std::to_string(iFillPrice)}}));
        };
        fut('2', "F0001", "下單", 2, 0, 0);
        // Two identical records, each a fill of 1, together make up the order's 2 lots. Both
        // repeat the ordered quantity.
        fut('3', "F0001", "", 2, 1, iPrice);
        fut('3', "F0001", "", 2, 1, iPrice);
        // A spread order with its second leg.
        v.push_back(tTdDemoFuture('4', {{10, "F0002"}, {12, f.sCode + sMonth(0)}, {6, "下單"}, {0, "1"}, {1, "5025"},
                                        {3, "買進"}, {13, "09:16:00"}, {15, "0"}, {18, "0"}},
                                  {{4, "  " + f.sCode + sMonth(1) + " "}, {6, "賣出"}, {8, "0"}}));
    }
    std::vector<uint8_t> vOut;
    for (const T_TdDemoRecord& r : v) vOut.insert(vOut.end(), r.begin(), r.end());
    return vOut;
}

bool bWriteDemoDealData(const C_Universe& u, const std::string& sAccount, int& iRecords, std::string& sError) {
    const std::vector<uint8_t> v = vDemoDealData(u);
    // Set before any writing, so it holds the count even when the call fails.
    iRecords = int(v.size() / N_TradeReport::kTdDealRecordSize);
    std::error_code ec;
    // The error code is not looked at: if the folder is missing, opening the file fails and
    // reports it.
    std::filesystem::create_directories(N_Platform::sNativePath("DEALDATA"), ec);
    FILE* f = N_Platform::pOpenFile("DEALDATA\\" + sAccount + ".DAT", "wb");
    if (!f) {
        sError = "DEALDATA\\" + sAccount + ".DAT: cannot be written";
        return false;
    }
    const bool bOk = std::fwrite(v.data(), 1, v.size(), f) == v.size();
    // fclose stands first so that the file is closed after a short write too. Its own result
    // matters because buffered bytes may reach the disk only then.
    if (std::fclose(f) != 0 || !bOk) {
        sError = "DEALDATA\\" + sAccount + ".DAT: not written whole";
        return false;
    }
    return true;
}

namespace {

// A line of 110 columns plus CR LF, with values laid over blanks at zero-based columns. A value
// must end within column 109, or the line grows longer; "00100000" at 69 fills columns 69 to 76.
std::string sTdDemoBkLine(std::initializer_list<std::pair<int, std::string>> fields) {
    std::string s(110, ' ');
    for (const auto& f : fields) s.replace(size_t(f.first), f.second.size(), f.second);
    return s + "\r\n";
}

// Exactly six bytes: "2330" gets two blanks, and a longer code is cut.
std::string sTdDemoCode(const std::string& s) { return (s + "      ").substr(0, 6); }

}  // namespace

std::vector<std::pair<std::string, std::string>> vDemoBackOffice(const C_Universe& u, const std::string& sAccount) {
    // Brings the account to eight characters, zeros in front or the tail cut. "1234567" becomes
    // "01234567", which gives the margin key "123456" and the depository key "1234567"; both skip
    // the first character.
    const std::string a = sAccount.size() >= 8 ? sAccount.substr(0, 8) : std::string(8 - sAccount.size(), '0') + sAccount;
    const std::string sMargin = a.substr(1, 6), sDeposit = a.substr(1, 7);
    std::string sBuy, sShort, sDepositLines;
    const auto& vStocks = u.vStocks();
    if (vStocks.size() >= 3) {
        const std::string c0 = sTdDemoCode(vStocks[0].sCode), c1 = sTdDemoCode(vStocks[1].sCode), c2 = sTdDemoCode(vStocks[2].sCode);
        sBuy = sTdDemoBkLine({{0, "0"}, {1, sMargin}, {7, c0}, {19, "150102"}, {65, "0002"}, {69, "00100000"}}) +
               sTdDemoBkLine({{0, "0"}, {1, sMargin}, {7, c0}, {19, "150105"}, {65, "0001"}, {69, "00050000"}});
        sShort = sTdDemoBkLine({{0, "0"}, {1, sMargin}, {7, c1}, {19, "150106"}, {95, "0003"}, {99, "00070000"}});
        sDepositLines = sTdDemoBkLine({{0, c0}, {6, " "}, {7, sDeposit}, {14, "150102"}, {21, "00001000"}}) +
                        sTdDemoBkLine({{0, c2}, {6, " "}, {7, sDeposit}, {14, "150103"}, {21, "00005000"}});
    }
    // All four files are returned even with fewer than three stocks; the three that name stocks
    // are then empty.
    return {{"MRGNBUY.DAT", sBuy},
            {"SHRTSALE.DAT", sShort},
            {"CUSTRATE.DAT", sTdDemoBkLine({{0, "0"}, {1, sMargin}, {14, "0015000"}})},
            {"CNTLDPST.DAT", sDepositLines}};
}

bool bWriteDemoBackOffice(const C_Universe& u, const std::string& sAccount, std::string& sError) {
    std::error_code ec;
    std::filesystem::create_directories(N_Platform::sNativePath("BKOFFICE"), ec);
    for (const auto& f : vDemoBackOffice(u, sAccount)) {
        FILE* p = N_Platform::pOpenFile("BKOFFICE\\" + f.first, "wb");
        const bool bOk = p && std::fwrite(f.second.data(), 1, f.second.size(), p) == f.second.size();
        // Testing p first keeps fclose from getting a null pointer. Empty contents count as
        // written, and a failure stops the loop, leaving the files already written in place.
        if (!p || std::fclose(p) != 0 || !bOk) {
            sError = "BKOFFICE\\" + f.first + ": not written whole";
            return false;
        }
    }
    return true;
}

namespace {

// Low byte first, whatever the machine's order: 258 is stored as 02 01 00 00. The string must
// already have four bytes at that place.
void vPutDemoLe32(std::string& s, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) s[at + i] = char((v >> (8 * i)) & 0xFF);
}

// The folder must exist before the call. An existing file is replaced.
bool bWriteDemoFile(const std::string& sWinPath, const std::string& sBytes, std::string& sError) {
    FILE* p = N_Platform::pOpenFile(sWinPath, "wb");
    const bool bOk = p && std::fwrite(sBytes.data(), 1, sBytes.size(), p) == sBytes.size();
    if (!p || std::fclose(p) != 0 || !bOk) {
        sError = sWinPath + ": not written whole";
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> vDemoPasswordFiles(const std::string& sAccount,
                                                                    const std::string& sPassword) {
    // Reads leading decimal digits; an account that doesn't start with a number becomes 0.
    const uint32_t dwAccount = uint32_t(std::strtoul(sAccount.c_str(), nullptr, 10));
    std::string sRecord(54, '\0');
    vPutDemoLe32(sRecord, 0, dwAccount);
    for (size_t i = 0; i < 8; ++i) {
        const uint8_t byKey = uint8_t(std::strtoul(std::string(kDemoDealPassKey + 2 * i, 2).c_str(), nullptr, 16));
        // Characters beyond the eighth are dropped, and places past the password's end count as
        // zero. XOR with the same key byte restores the text. The bytes fill 45 to 52 of the
        // record.
        const uint8_t byText = i < sPassword.size() ? uint8_t(sPassword[i]) : 0;
        sRecord[45 + i] = char(byText ^ byKey);
    }
    std::string sIndex(8, '\0');
    vPutDemoLe32(sIndex, 0, dwAccount);
    // The length 2 is given because a C string would end at the zero byte. The account follows,
    // padded with zeros or cut to eight, 10 bytes in all.
    std::string sList = std::string("\x01\0", 2) + (sAccount + std::string(8, '\0')).substr(0, 8);
    return {{"DEALSYS\\PASSWORD.DAT", sRecord},
            {"DEALSYS\\PASSWORD.NDX", sIndex},
            {"DEALSYS\\SUP_PASS.DAT", std::string()},
            {"FFFFFFFF\\ACCOUNT.SAV", sList}};
}

bool bWriteDemoPasswordFiles(const std::string& sAccount, const std::string& sPassword, std::string& sError) {
    std::error_code ec;
    std::filesystem::create_directories(N_Platform::sNativePath("DEALSYS"), ec);
    std::filesystem::create_directories(N_Platform::sNativePath("FFFFFFFF"), ec);
    for (const auto& f : vDemoPasswordFiles(sAccount, sPassword)) {
        // Just this file is spared; the password files are rewritten on each call. If the check
        // itself fails, exists returns false and the file is written.
        if (f.first.find("ACCOUNT.SAV") != std::string::npos && std::filesystem::exists(N_Platform::sNativePath(f.first), ec))
            continue;
        if (!bWriteDemoFile(f.first, f.second, sError)) return false;
    }
    return true;
}

}  // namespace N_QuoteServer
