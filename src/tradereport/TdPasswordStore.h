#pragma once
// The account passwords of the trade-report queries, read from the files the
// back office keeps in DEALSYS\: PASSWORD.DAT (54-byte records, the
// password scrambled with the site's 8-byte key), PASSWORD.NDX (account and
// record number, sorted by account) and SUP_PASS.DAT (the special users).
//
// The check fails closed: a store that did not open, an account that is no
// number or has no record is refused unless the site allows it
// ("NONPASSWORD" = Y, "DEAL_PASS_OPEN" = Y, or the special user is on).
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

namespace N_TradeReport {

constexpr int kTdPasswordRecordSize = 54;
constexpr int kTdPasswordIndexSize = 8;
constexpr int kTdSpecialUserRecordSize = 18;
constexpr int kTdMaxSpecialUsers = 50;

// The stored 8 bytes of a password from its text, and back (the text ends
// at the first NUL); the same XOR both ways.
std::array<uint8_t, 8> aScrambleTdPassword(const std::string& sText, const std::array<uint8_t, 8>& aKey);

class C_TdPasswordStore {
public:
    C_TdPasswordStore() = default;
    ~C_TdPasswordStore();
    C_TdPasswordStore(const C_TdPasswordStore&) = delete;
    C_TdPasswordStore& operator=(const C_TdPasswordStore&) = delete;

    bool bOpen();
    void vClose();
    bool bIsOpen() const { return m_bOpen; }
    int32_t iRecordCount() const { return m_iRecords; }
    int16_t iSpecialUserCount() const { return m_nSpecialUsers; }

    // The record number of an account, searched in the index; a miss
    // reopens the index (the back office may have replaced it) and searches once more.
    bool bFindAccount(int32_t iAccount, int32_t& iRecord);
    bool bCheckPassword(const std::string& sAccount, const std::string& sPassword);
    bool bCheckLinkedPasswords(const uint8_t* pRecord, const std::string& sPassword);
    // The special-user login of the main screen lifts the refusals of a closed store.
    void vSetSpecialUser(bool bOn) { m_bSpecialUser = bOn; }
    // One trace line per index entry; never a password.
    void vTraceIndex();

private:
    bool bSearchIndex(int32_t iAccount, int32_t& iRecord);
    bool bReadRecord(int32_t iRecord, uint8_t* p);
    bool bPasswordMatches(const uint8_t* pRecord, const std::string& sPassword) const;
    bool bAllowUnchecked() const;

    std::string m_sNodeId;
    std::string m_sIndexPath;
    int32_t m_iRecords = 0;
    int16_t m_nSpecialUsers = 0;
    FILE* m_pSpecial = nullptr;
    FILE* m_pRecords = nullptr;
    FILE* m_pIndex = nullptr;
    bool m_bOpen = false;
    bool m_bSpecialUser = false;
};

}  // namespace N_TradeReport
