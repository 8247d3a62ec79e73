// Any bytes as the back office's margin and depository files and the day's
// deal data of one account (BKOFFICE\MRGNBUY.DAT, SHRTSALE.DAT,
// CUSTRATE.DAT, CNTLDPST.DAT and DEALDATA\<account>.DAT): the margin,
// depository and combined balance queries read them, draw their pages on a
// screen and sum their runs, never a read past the bytes; the price and
// amount texts of the same bytes are read alone as well.
#include "display/HeadlessBackend.h"
#include "display/ScreenBackend.h"
#include "display/ScreenManager.h"
#include "display/ScreenSettings.h"
#include "display/TextOut.h"
#include "tradereport/TD_COMBO.h"
#include "tradereport/TD_DEAL.h"
#include "tradereport/TD_KEEP.h"
#include "tradereport/TD_LOAN.h"

#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

using namespace N_TradeReport;

void vSetUp() {
    rScreenSettings() = T_ScreenSettings{};
    rScreenSettings().vbSplitAllowed = {false};
    T_BackendOptions o;
    o.sMonitors = "1024x768";
    vSetScreenBackend(std::make_unique<C_HeadlessBackend>(o));
    vFuzzRequire(bCreateScreens(), "screen");
}

// The input's parts, split at each "\n--\n": the files in the order above,
// then the account.
std::vector<std::string> vParts(const uint8_t* p, size_t n) {
    std::vector<std::string> v(1);
    const std::string s(reinterpret_cast<const char*>(p), n);
    size_t at = 0;
    for (size_t k; (k = s.find("\n--\n", at)) != std::string::npos; at = k + 4) {
        v.back() = s.substr(at, k - at);
        v.emplace_back();
    }
    v.back() = s.substr(at);
    v.resize(6);
    return v;
}

std::string sLoanFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fee file the first query of the process wrote with its defaults.
const char* const kLoanFeesFile = "DEALSYS/DEAL.INF";
std::string& rLoanKeptFees() {
    static std::string s;
    return s;
}

// Between inputs the folders stay and every file goes but two kinds, as on a
// user's machine after the first run: the four back-office files, which
// every input writes anew whole, and the fee file while it holds the bytes
// the first query wrote (one changed in any way goes, and is written again).
void vClearLoanFilesBetweenInputs() {
    std::error_code ec;
    const std::filesystem::path fees(sFuzzNative(kLoanFeesFile)), bk(sFuzzNative("BKOFFICE"));
    std::vector<std::filesystem::path> vFiles;
    for (auto it = std::filesystem::recursive_directory_iterator(sFuzzRoot(), ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_directory(ec) && !it->is_symlink(ec)) continue;
        const std::filesystem::path& p = it->path();
        if (p.parent_path() == bk && !it->is_symlink(ec)) {
            const std::string n = p.filename().string();
            if (n == "MRGNBUY.DAT" || n == "SHRTSALE.DAT" || n == "CUSTRATE.DAT" || n == "CNTLDPST.DAT") continue;
        }
        if (p == fees && !it->is_symlink(ec) && !rLoanKeptFees().empty() && sLoanFileBytes(p) == rLoanKeptFees()) continue;
        vFiles.push_back(p);
    }
    for (const auto& p : vFiles) std::filesystem::remove_all(p, ec);
}

void vPut(const char* pszRel, const std::string& s) {
    vPutFuzzFile(pszRel, reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

template <class Q>
void vRun(Q& q, T_TdQueryKey& k) {
    q.m_fnStockName = [](const std::string& s) { return s == "2330" ? std::string("台積電") : std::string(); };
    if (q.bInitial() != 1) std::abort();
    for (int16_t nSort = 0; nSort < 3; ++nSort) {
        if (q.bQuery(&k, nSort, 0) == 1) q.vShowPage(&k, 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    static const bool s_bReady = (vSetUp(), true);
    (void)s_bReady;
    if (uSize > 100000) return 0;
    vClearLoanFilesBetweenInputs();
    const std::vector<std::string> v = vParts(pData, uSize);
    std::string sAccount = v[5].substr(0, 8);
    for (char& c : sAccount)
        if (c < '0' || c > '9') c = '0';
    if (sAccount.size() < 8) sAccount = std::string(8 - sAccount.size(), '0') + sAccount;
    vPut("BKOFFICE/MRGNBUY.DAT", v[0]);
    vPut("BKOFFICE/SHRTSALE.DAT", v[1]);
    vPut("BKOFFICE/CUSTRATE.DAT", v[2]);
    vPut("BKOFFICE/CNTLDPST.DAT", v[3]);
    vPut(("DEALDATA/" + sAccount + ".DAT").c_str(), v[4]);
    vFuzzReached();

    for (const std::string& s : v) {
        (void)iTdLoanPriceText(s);
        if (iTdLoanAmountText(s) < 0) std::abort();
    }
    T_TdQueryKey k{};
    k.vClear();
    k.vSetAccount(sAccount);
    {
        C_TD_LOAN q;
        q.m_fnUnit = [](const std::string& s) { return s.empty() ? 0 : 1000; };
        vRun(q, k);
        int64_t ll = 0;
        for (int i = 0; i < int(q.vRows().size()); ++i)
            for (uint8_t c : {uint8_t(1), uint8_t(2)}) q.bRunLots(i, c, ll);
    }
    {
        C_TD_KEEP q;
        vRun(q, k);
    }
    {
        C_TD_COMBO q;
        q.m_fnUnit = [](const std::string& s) { return s.empty() ? 0 : 1000; };
        vRun(q, k);
    }
    if (rLoanKeptFees().empty()) rLoanKeptFees() = sLoanFileBytes(sFuzzNative(kLoanFeesFile));
    return 0;
}
