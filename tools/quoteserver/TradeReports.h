#pragma once
// The test back office: during the session the server broadcasts trade
// reports of the accounts it was given (--trade-reports) to the logged-in
// client's UDP port 14946: the stock and futures trade kinds first, then a
// deal now and then, at the market's own prices and codes: stock deals
// ('1'), futures deals ('3') and option deals ('5'), accounts in turn.
#include <netinet/in.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace N_QuoteServer {

class C_MarketData;
class C_Universe;

// The back office's day file of an account, DEALDATA\<account>.DAT under the
// data root: stock orders with their deals (two prices of one order, a
// quantity change, a cancel of part of an order, a deal whose order is not
// in the file, sales of another stock) and futures orders and fills (one
// with a second leg), at the universe's prices. The records' bytes, and the
// file written; false when it cannot be.
std::vector<uint8_t> vDemoDealData(const C_Universe& u);
bool bWriteDemoDealData(const C_Universe& u, const std::string& sAccount, int& iRecords, std::string& sError);

// The back office's balance files BKOFFICE\MRGNBUY.DAT, SHRTSALE.DAT,
// CUSTRATE.DAT and CNTLDPST.DAT holding one account (eight digits; the
// margin files keyed without its check digit, the depository file with
// it): two margin purchases and a short sale of the universe's first
// stocks, a maintenance ratio of 150.00 and two holdings. File name → bytes.
std::vector<std::pair<std::string, std::string>> vDemoBackOffice(const C_Universe& u, const std::string& sAccount);
bool bWriteDemoBackOffice(const C_Universe& u, const std::string& sAccount, std::string& sError);

// The test back office's password files of one account: DEALSYS\PASSWORD.DAT
// (a 54-byte record: the account as a number, no linked accounts, the
// password at 45 scrambled with kDemoDealPassKey), PASSWORD.NDX (the account
// and record 0) and SUP_PASS.DAT (no special users); and the node folder's
// ACCOUNT.SAV watching that account. The terminal reads the password files
// with "DEAL_PASSKEY" set to kDemoDealPassKey (scripts/run.sh writes it into a
// fresh CONFIG.DAT). File name → bytes; the writer keeps an ACCOUNT.SAV that
// is there.
constexpr const char* kDemoDealPassKey = "5D21A7C3E8046B9F";
constexpr const char* kDemoDealPassword = "1234";
std::vector<std::pair<std::string, std::string>> vDemoPasswordFiles(const std::string& sAccount,
                                                                    const std::string& sPassword);
bool bWriteDemoPasswordFiles(const std::string& sAccount, const std::string& sPassword, std::string& sError);

class C_TradeReportFeed {
public:
    C_TradeReportFeed(std::vector<std::string> vAccounts, uint16_t wPort);
    ~C_TradeReportFeed();
    C_TradeReportFeed(const C_TradeReportFeed&) = delete;
    C_TradeReportFeed& operator=(const C_TradeReportFeed&) = delete;

    // The datagrams of the next step at the second of the day: the kind
    // entries at the first step, then one deal.
    std::vector<std::vector<uint8_t>> vNextStep(const C_MarketData& m, int iSecondOfDay);
    // Sends them to the client's address; the number sent.
    int iSend(const std::vector<std::vector<uint8_t>>& v, uint32_t dwClientAddress);
    int iDeals() const { return m_iDeals; }

    static std::vector<uint8_t> vDatagram(const std::vector<uint8_t>& vPayload);
    // "A,B" into its accounts (empty pieces dropped).
    static std::vector<std::string> vParseAccounts(const std::string& s);

private:
    std::vector<std::string> m_vAccounts;
    uint16_t m_wPort;
    int m_fd = -1;
    bool m_bKindsSent = false;
    int m_iDeals = 0;
};

}  // namespace N_QuoteServer
