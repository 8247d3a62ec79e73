/*
 * Builds the bytes a back office would send or leave on disk, so the tests can run the real
 * parsers on them. A deal goes from a struct with usable defaults through its payload builder into
 * vDatagram, and C_TdSender puts the result on a loopback port. The file helpers compose records
 * or text lines in memory and hand them to vPutBackOfficeFile, which writes below the data root.
 * That root must therefore be set to a test folder before a file helper is called. Offsets and
 * sizes come partly from the program's own headers and partly from numbers written here, which
 * must stay in step with the readers.
 */
#pragma once
// The test back office of the trade-report tests: payloads of the kind
// entries and deals as the back office lays them out, the datagrams that
// carry them, and a UDP sender on the loopback address.
#include "tradereport/TdDatagram.h"
#include "tradereport/TdReportFormat.h"
#include "foundation/LittleEndian.h"
#include "platform/WinPath.h"
#include "tradereport/TdPasswordStore.h"
#include "tradereport/TdSettingsFiles.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace N_TdTest {

using N_TradeReport::T_TdField;

// Puts a text into a payload field (record offsets: one byte earlier).
inline void vPutField(std::vector<uint8_t>& v, T_TdField f, const std::string& s) {
    // A text longer than the field is cut, so it cannot run into the next one. A shorter one
    // leaves the zeros the builders start with, and an empty one leaves the field all zero.
    std::memcpy(v.data() + f.iOffset - 1, s.data(), std::min(s.size(), size_t(f.iSize)));
}

// The kind is at 0, the text at 1 to 7 and the code from 8 on. Kind '0' has 9 bytes for the code,
// which makes 17 in all; other kinds have 6, which makes 14.
inline std::vector<uint8_t> vKindEntry(char cKind, const std::string& sText, const std::string& sCode) {
    const bool bStock = cKind == '0';
    std::vector<uint8_t> v(bStock ? 17 : 14, 0);
    v[0] = uint8_t(cKind);
    std::memcpy(v.data() + 1, sText.data(), std::min<size_t>(sText.size(), 7));
    std::memcpy(v.data() + 8, sCode.data(), std::min<size_t>(sCode.size(), bStock ? 9 : 6));
    return v;
}

// The defaults make a consistent deal, 2000 at 61.50 for 123000.00, so a test sets just the fields
// it is about.
struct T_StockDeal {
    std::string sPrice = "61.50", sQuantity = "2000", sAmount = "123000.00", sBuySell = "買", sKindText = "",
                sMarket = "", sAccount = "1234", sKindCode = "", sCode = "2330", sName = "台積電", sTime = "09:30:05";
};
inline std::vector<uint8_t> vStockDeal(const T_StockDeal& d) {
    namespace S = N_TradeReport::N_TdStock;
    std::vector<uint8_t> v(N_TradeReport::kTdStockDealSize, 0);
    v[0] = '1';
    vPutField(v, S::kPrice, d.sPrice);
    vPutField(v, S::kQuantity, d.sQuantity);
    vPutField(v, S::kAmount, d.sAmount);
    vPutField(v, S::kBuySell, d.sBuySell);
    vPutField(v, S::kKindText, d.sKindText);
    vPutField(v, S::kMarket, d.sMarket);
    vPutField(v, S::kAccount, d.sAccount);
    vPutField(v, S::kKindCode, d.sKindCode);
    vPutField(v, S::kCode, d.sCode);
    vPutField(v, S::kName, d.sName);
    vPutField(v, S::kTime, d.sTime);
    return v;
}

// Unlike a stock deal, the kind can be chosen here, and numbers and time are plain digits without
// points or colons.
struct T_FutureDeal {
    char cKind = '3';
    std::string sPrice = "1712300", sQuantity = "00002", sAmount = "000000", sBuySell = "賣", sKindText = "",
                sAccount = "5678", sKindCode = "", sCode = "TXFA6", sName = "台指期", sTime = "103015";
};
inline std::vector<uint8_t> vFutureDeal(const T_FutureDeal& d) {
    namespace F = N_TradeReport::N_TdFuture;
    std::vector<uint8_t> v(N_TradeReport::kTdFutureDealSize, 0);
    v[0] = uint8_t(d.cKind);
    vPutField(v, F::kPrice, d.sPrice);
    vPutField(v, F::kQuantity, d.sQuantity);
    vPutField(v, F::kAmount, d.sAmount);
    vPutField(v, F::kBuySell, d.sBuySell);
    vPutField(v, F::kKindText, d.sKindText);
    vPutField(v, F::kAccount, d.sAccount);
    vPutField(v, F::kKindCode, d.sKindCode);
    vPutField(v, F::kCode, d.sCode);
    vPutField(v, F::kName, d.sName);
    vPutField(v, F::kTime, d.sTime);
    return v;
}

inline std::vector<uint8_t> vDatagram(const std::vector<uint8_t>& vPayload) {
    // Four bytes more than the payload leave room for what iMakeTdDatagram adds; the vector is
    // then cut to the length it returns.
    std::vector<uint8_t> v(vPayload.size() + 4);
    v.resize(size_t(N_TradeReport::iMakeTdDatagram(vPayload.data(), int(vPayload.size()), v.data(), int(v.size()))));
    return v;
}

// Sends datagrams to a UDP port of the loopback address.
class C_TdSender {
public:
    // If no socket can be had, m_fd is -1: the destructor then skips the close and bSend returns
    // false.
    C_TdSender() : m_fd(::socket(AF_INET, SOCK_DGRAM, 0)) {}
    ~C_TdSender() {
        if (m_fd >= 0) ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    C_TdSender(const C_TdSender&) = delete;
    C_TdSender& operator=(const C_TdSender&) = delete;
    // True means that the system took the whole datagram, not that a receiver got it. UDP drops
    // what comes to a port nobody has open, so a test waits for the receiver's socket first.
    bool bSend(uint16_t wPort, const std::vector<uint8_t>& v) const {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(wPort);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return ::sendto(m_fd, v.data(), v.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a) ==
               ssize_t(v.size());
    }

private:
    int m_fd;
};

// The result is in network byte order, the form a sockaddr_in holds, and not a number to count
// with.
inline uint32_t dwAddress(const char* psz) {
    in_addr a{};
    ::inet_pton(AF_INET, psz, &a);
    return a.s_addr;
}

// ---- the back office's files: DEALSYS\, BKOFFICE\ (under the data root)

inline void vPutBackOfficeFile(const std::string& sRelative, const std::string& sBytes) {
    // The path must be relative, since an absolute one would replace the data root in this join.
    const std::filesystem::path p = std::filesystem::path(N_Platform::sDataRoot()) / sRelative;
    std::filesystem::create_directories(p.parent_path());
    // The stream is a temporary, so the file is closed at the end of this statement and can be
    // read, cut or removed as soon as the function returns.
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(sBytes.data(), std::streamsize(sBytes.size()));
}
inline std::string sBackOfficeBytes(const void* p, size_t n) { return std::string(static_cast<const char*>(p), n); }

// The scramble key of the test site (CONFIG.DAT "DEAL_PASSKEY" 5A17C3E0019F6B42).
constexpr std::array<uint8_t, 8> kTestPassKey = {0x5A, 0x17, 0xC3, 0xE0, 0x01, 0x9F, 0x6B, 0x42};

// Of vLinked the first ten accounts go into the record; more are dropped.
struct T_PasswordEntry {
    int32_t iAccount;
    std::string sPassword;
    std::vector<int32_t> vLinked;
};

// PASSWORD.DAT in the order given (a record's number is its place) and
// PASSWORD.NDX sorted by account; iIndexShift moves every record number.
inline void vWritePasswordStore(const std::vector<T_PasswordEntry>& v, int iSpecialUsers = 2, int iIndexShift = 0) {
    // With the accounts 5678 and 1234 in this order, the index holds (1234, 1) and (5678, 0). A
    // shift of 5 makes that 6 and 5, numbers past the two records.
    std::string sDat, sNdx;
    std::vector<std::pair<int32_t, int32_t>> vIndex;
    for (size_t i = 0; i < v.size(); ++i) {
        // Starts as zeros, so unused links and the bytes no line below sets stay 0.
        uint8_t a[N_TradeReport::kTdPasswordRecordSize] = {};
        N_LittleEndian::vPut<int32_t>(a, 0, v[i].iAccount);
        // The links take bytes 4 to 43, four for each; an eleventh would run into the bytes behind
        // them, where the password begins at 45.
        for (size_t k = 0; k < v[i].vLinked.size() && k < 10; ++k) N_LittleEndian::vPut<int32_t>(a, 4 + 4 * std::ptrdiff_t(k), v[i].vLinked[k]);
        const std::array<uint8_t, 8> p = N_TradeReport::aScrambleTdPassword(v[i].sPassword, kTestPassKey);
        std::memcpy(a + 45, p.data(), 8);
        sDat += sBackOfficeBytes(a, sizeof a);
        vIndex.emplace_back(v[i].iAccount, int32_t(i) + iIndexShift);
    }
    // Sorts by account first and by record number for equal accounts.
    std::sort(vIndex.begin(), vIndex.end());
    for (const auto& e : vIndex) {
        uint8_t a[8];
        N_LittleEndian::vPut<int32_t>(a, 0, e.first);
        N_LittleEndian::vPut<int32_t>(a, 4, e.second);
        sNdx += sBackOfficeBytes(a, sizeof a);
    }
    vPutBackOfficeFile("DEALSYS/PASSWORD.DAT", sDat);
    vPutBackOfficeFile("DEALSYS/PASSWORD.NDX", sNdx);
    // Eighteen bytes for each special user, so the default of 2 gives a file of 36.
    vPutBackOfficeFile("DEALSYS/SUP_PASS.DAT", std::string(size_t(18 * iSpecialUsers), 'S'));
}

// A DEAL.FMT entry.
inline std::string sDealFmtEntry(uint8_t cCode, uint8_t cValue, const char* pszTitle1, const char* pszTitle2, int iWidth) {
    N_TradeReport::T_TdColumn c = N_TradeReport::tTdColumn(cCode, pszTitle1, pszTitle2, iWidth);
    // The value shares its place with the title kind: a column entry uses it for its titles, while
    // a letter entry such as 'R' carries its setting there.
    c.cTitleKind = cValue;
    return sBackOfficeBytes(&c, sizeof c);
}

// Lines of the back office's text files, 110 characters and CR LF.
inline std::string sBkLine(std::initializer_list<std::pair<int, std::string>> fields) {
    std::string s(110, ' ');
    // Replaces as many characters as the text has, so the line keeps its 110 as long as the field
    // ends inside it. Shorter texts are not filled up here; callers pass them at full width.
    for (const auto& f : fields) s.replace(size_t(f.first), f.second.size(), f.second);
    return s + "\r\n";
}
// MRGNBUY.DAT (lots at 65) or SHRTSALE.DAT (lots at 95).
inline std::string sMarginLine(const std::string& sAccount6, const std::string& sCode, const std::string& sDate,
                               const std::string& sLots, const std::string& sAmount, bool bShort = false) {
    const int iLots = bShort ? 95 : 65;
    // The account is at 1 to 6 and the stock code right behind it at 7, so an account followed by
    // a code like 701234 reads as one run of digits. The amount starts four characters after the
    // lots.
    return sBkLine({{0, "0"}, {1, sAccount6}, {7, sCode}, {19, sDate}, {iLots, sLots}, {iLots + 4, sAmount}});
}
inline std::string sRateLine(const std::string& sAccount6, const std::string& sRatio) {
    return sBkLine({{0, "0"}, {1, sAccount6}, {14, sRatio}});
}
inline std::string sDepositLine(const std::string& sCode, const std::string& sAccount7, const std::string& sDate,
                                const std::string& sShares) {
    // Here the code comes first and the account, with seven digits, starts at 7.
    return sBkLine({{0, sCode}, {6, " "}, {7, sAccount7}, {14, sDate}, {21, sShares}});
}

// The four files of the test back office. Without the check digit an
// account 0012345x keys "00012345" in every file: its lines start at the
// first line; 012346 sits between two others; 701234 is a stock "70…".
// The depository file also holds full accounts 00123456 and 00123458.
inline void vWriteBkOffice() {
    // The lines rise by account in this file and in the others below; a line added in a test of
    // the search should keep that order.
    vPutBackOfficeFile("BKOFFICE/MRGNBUY.DAT",
                       sMarginLine("012345", "2330  ", "150102", "0002", "00123000") +
                           sMarginLine("012345", "701234", "150103", "0001", "00004500") +
                           sMarginLine("012346", "2317  ", "150104", "0003", "00030000") +
                           sMarginLine("098765", "1101  ", "150105", "0004", "00040000"));
    vPutBackOfficeFile("BKOFFICE/SHRTSALE.DAT", sMarginLine("012346", "2603  ", "150106", "0005", "00050000", true));
    vPutBackOfficeFile("BKOFFICE/CUSTRATE.DAT",
                       sRateLine("012345", " 166.50") + sRateLine("012346", "  25000") + sRateLine("098765", "    180"));
    vPutBackOfficeFile("BKOFFICE/CNTLDPST.DAT",
                       sDepositLine("2330  ", "0012345", "150102", "00002000") +
                           sDepositLine("701234", "0012345", "150103", "00001000") +
                           sDepositLine("2317  ", "0123456", "150104", "00003000") +
                           sDepositLine("1101  ", "0123458", "150105", "00004000") +
                           sDepositLine("2603  ", "0987654", "150106", "00005000"));
}

}  // namespace N_TdTest
