#pragma once
// The test back office of the trade-report tests: payloads of the kind
// entries and deals as the back office lays them out, the datagrams that
// carry them, and a UDP sender on the loopback address.
#include "tradereport/TdDatagram.h"
#include "tradereport/TdReportFormat.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace N_TdTest {

using N_TradeReport::T_TdField;

// Puts a text into a payload field (record offsets: one byte earlier).
inline void vPutField(std::vector<uint8_t>& v, T_TdField f, const std::string& s) {
    std::memcpy(v.data() + f.iOffset - 1, s.data(), std::min(s.size(), size_t(f.iSize)));
}

inline std::vector<uint8_t> vKindEntry(char cKind, const std::string& sText, const std::string& sCode) {
    const bool bStock = cKind == '0';
    std::vector<uint8_t> v(bStock ? 17 : 14, 0);
    v[0] = uint8_t(cKind);
    std::memcpy(v.data() + 1, sText.data(), std::min<size_t>(sText.size(), 7));
    std::memcpy(v.data() + 8, sCode.data(), std::min<size_t>(sCode.size(), bStock ? 9 : 6));
    return v;
}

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
    std::vector<uint8_t> v(vPayload.size() + 4);
    v.resize(size_t(N_TradeReport::iMakeTdDatagram(vPayload.data(), int(vPayload.size()), v.data(), int(v.size()))));
    return v;
}

// Sends datagrams to a UDP port of the loopback address.
class C_TdSender {
public:
    C_TdSender() : m_fd(::socket(AF_INET, SOCK_DGRAM, 0)) {}
    ~C_TdSender() {
        if (m_fd >= 0) ::close(m_fd);
    }
    C_TdSender(const C_TdSender&) = delete;
    C_TdSender& operator=(const C_TdSender&) = delete;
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

inline uint32_t dwAddress(const char* psz) {
    in_addr a{};
    ::inet_pton(AF_INET, psz, &a);
    return a.s_addr;
}

}  // namespace N_TdTest
