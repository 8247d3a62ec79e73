#include "tradereport/TdPasswordStore.h"

#include "foundation/BugOut.h"
#include "foundation/LittleEndian.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"
#include "tradereport/TdDatagram.h"
#include "tradereport/TdSettingsFiles.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <string.h>

namespace N_TradeReport {

namespace {

FILE* pTdOpenStoreFile(const std::string& sName, std::string* psNative = nullptr) {
    const std::string sNative = N_Platform::sNativePath(std::string(kTdSystemFolder) + sName);
    if (psNative) *psNative = sNative;
    return std::fopen(sNative.c_str(), "rb");
}

int64_t llTdFileSize(FILE* f) {
    struct stat st;
    if (!f || ::fstat(::fileno(f), &st) != 0) return -1;
    return st.st_size;
}

bool bTdReadAt(FILE* f, int64_t llAt, void* p, size_t n) {
    if (!f || llAt < 0 || ::fseeko(f, off_t(llAt), SEEK_SET) != 0) return false;
    return std::fread(p, 1, n, f) == n;
}

void vTdClose(FILE*& f) {
    if (f) std::fclose(f);
    f = nullptr;
}

bool bTdDigitsOnly(const std::string& s) {
    return !s.empty() && s.size() <= 8 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::array<uint8_t, 8> aScrambleTdPassword(const std::string& sText, const std::array<uint8_t, 8>& aKey) {
    std::array<uint8_t, 8> a{};
    std::memcpy(a.data(), sText.data(), std::min<size_t>(sText.size(), 8));
    for (size_t i = 0; i < 8; ++i) a[i] ^= aKey[i];
    return a;
}

C_TdPasswordStore::~C_TdPasswordStore() { vClose(); }

bool C_TdPasswordStore::bOpen() {
    vClose();
    m_sNodeId = g_tLan.sNodeId;
    m_pSpecial = pTdOpenStoreFile("SUP_PASS.DAT");
    if (!m_pSpecial) {
        iBugOut(0, "[TD] password store closed: no SUP_PASS.DAT");
        vClose();
        return false;
    }
    const int64_t llSpecial = llTdFileSize(m_pSpecial) / kTdSpecialUserRecordSize;
    if (llSpecial > kTdMaxSpecialUsers) {
        iBugOut(0, "[TD] password store closed: %lld special users", static_cast<long long>(llSpecial));
        vClose();
        return false;
    }
    m_nSpecialUsers = static_cast<int16_t>(llSpecial);
    m_pRecords = pTdOpenStoreFile("PASSWORD.DAT");
    m_pIndex = pTdOpenStoreFile("PASSWORD.NDX", &m_sIndexPath);
    if (!m_pRecords || !m_pIndex) {
        iBugOut(0, "[TD] password store closed: no %s", m_pRecords ? "PASSWORD.NDX" : "PASSWORD.DAT");
        vClose();
        return false;
    }
    m_iRecords = static_cast<int32_t>(std::min<int64_t>(llTdFileSize(m_pRecords) / kTdPasswordRecordSize, INT32_MAX));
    m_bOpen = true;
    return true;
}

void C_TdPasswordStore::vClose() {
    vTdClose(m_pSpecial);
    vTdClose(m_pRecords);
    vTdClose(m_pIndex);
    m_bOpen = false;
    m_iRecords = 0;
    m_nSpecialUsers = 0;
}

bool C_TdPasswordStore::bSearchIndex(int32_t iAccount, int32_t& iRecord) {
    int64_t lo = 0, hi = int64_t{m_iRecords} - 1;
    while (lo <= hi) {
        const int64_t mid = (lo + hi) / 2;
        uint8_t a[kTdPasswordIndexSize];
        if (!bTdReadAt(m_pIndex, mid * kTdPasswordIndexSize, a, sizeof a)) return false;
        const int32_t iAt = N_LittleEndian::i32(a);
        if (iAt == iAccount) {
            iRecord = N_LittleEndian::i32(a, 4);
            return true;
        }
        if (iAt < iAccount)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return false;
}

bool C_TdPasswordStore::bFindAccount(int32_t iAccount, int32_t& iRecord) {
    if (!m_pIndex) return false;
    if (bSearchIndex(iAccount, iRecord)) return true;
    vTdClose(m_pIndex);
    m_pIndex = std::fopen(m_sIndexPath.c_str(), "rb");
    if (!m_pIndex) {
        iBugOut(0, "[TD] PASSWORD.NDX could not be opened again");
        return false;
    }
    return bSearchIndex(iAccount, iRecord);
}

bool C_TdPasswordStore::bReadRecord(int32_t iRecord, uint8_t* p) {
    if (iRecord < 0 || iRecord >= m_iRecords ||
        !bTdReadAt(m_pRecords, int64_t{iRecord} * kTdPasswordRecordSize, p, kTdPasswordRecordSize)) {
        iBugOut(0, "[TD] PASSWORD.NDX names record %d of %d", int(iRecord), int(m_iRecords));
        return false;
    }
    return true;
}

bool C_TdPasswordStore::bPasswordMatches(const uint8_t* pRecord, const std::string& sPassword) const {
    if (sPassword.size() > 8) return false;
    uint8_t aStored[8], aTyped[8] = {};
    std::memcpy(aStored, pRecord + 45, 8);
    for (size_t i = 0; i < 8; ++i) aStored[i] ^= g_tConfig.aDealPassKey[i];
    // The stored text ends at its first NUL; whatever follows takes no part.
    bool bEnded = false;
    for (uint8_t& b : aStored) {
        bEnded = bEnded || b == 0;
        b = bEnded ? 0 : b;
    }
    std::memcpy(aTyped, sPassword.data(), sPassword.size());
    uint8_t uDiff = 0;
    for (size_t i = 0; i < 8; ++i) uDiff |= uint8_t(aStored[i] ^ aTyped[i]);
    explicit_bzero(aStored, sizeof aStored);
    explicit_bzero(aTyped, sizeof aTyped);
    return uDiff == 0;
}

bool C_TdPasswordStore::bAllowUnchecked() const {
    return g_tConfig.bNonPassword || g_tConfig.bDealPassOpen || m_bSpecialUser;
}

bool C_TdPasswordStore::bCheckPassword(const std::string& sAccount, const std::string& sPassword) {
    if (!m_bOpen) return bAllowUnchecked();
    m_iRecords = static_cast<int32_t>(std::min<int64_t>(llTdFileSize(m_pRecords) / kTdPasswordRecordSize, INT32_MAX));
    if (!bIsTdAccountText(sAccount)) return false;
    // Letters make no account number: no record to check against.
    if (!bTdDigitsOnly(sAccount)) return bAllowUnchecked();
    int32_t iRecord = 0;
    if (!bFindAccount(static_cast<int32_t>(std::stol(sAccount)), iRecord)) return bAllowUnchecked();
    uint8_t aRecord[kTdPasswordRecordSize];
    if (!bReadRecord(iRecord, aRecord)) return false;
    const bool bOk = bPasswordMatches(aRecord, sPassword) || bCheckLinkedPasswords(aRecord, sPassword);
    explicit_bzero(aRecord, sizeof aRecord);
    return bOk;
}

bool C_TdPasswordStore::bCheckLinkedPasswords(const uint8_t* pRecord, const std::string& sPassword) {
    if (!m_bOpen) return bAllowUnchecked();
    for (int k = 0; k < 10; ++k) {
        const int32_t iLinked = N_LittleEndian::i32(pRecord, 4 + 4 * k);
        int32_t iRecord = 0;
        if (iLinked == 0 || !bFindAccount(iLinked, iRecord)) continue;
        uint8_t aRecord[kTdPasswordRecordSize];
        if (!bReadRecord(iRecord, aRecord)) continue;
        const bool bOk = bPasswordMatches(aRecord, sPassword);
        explicit_bzero(aRecord, sizeof aRecord);
        if (bOk) return true;
    }
    return false;
}

void C_TdPasswordStore::vTraceIndex() {
    if (!m_bOpen) return;
    for (int32_t i = 0; i < m_iRecords; ++i) {
        uint8_t a[kTdPasswordIndexSize];
        if (!bTdReadAt(m_pIndex, int64_t{i} * kTdPasswordIndexSize, a, sizeof a)) break;
        iBugOut(0, "[TD] index %d: account %d record %d", int(i), int(N_LittleEndian::i32(a)),
                int(N_LittleEndian::i32(a, 4)));
    }
}

}  // namespace N_TradeReport
