#include "quoteserver/NewVersionFiles.h"

#include "quoteserver/TeleDownload.h"

#include <sodium.h>

namespace N_QuoteServer {

namespace {

// The test key's seed: fixed, so that the terminal's twquote.pub of a
// build checks every run's package.
constexpr unsigned char kNewVersionSeed[crypto_sign_SEEDBYTES] = {
    't', 'w', 'q', 'u', 'o', 't', 'e', ' ', 't', 'e', 's', 't', ' ', 's', 'e', 'r',
    'v', 'e', 'r', ' ', 'p', 'a', 'c', 'k', 'a', 'g', 'e', ' ', 'k', 'e', 'y', '1'};

struct T_NewVersionKey {
    unsigned char abyPublic[crypto_sign_PUBLICKEYBYTES];
    unsigned char abySecret[crypto_sign_SECRETKEYBYTES];
    T_NewVersionKey() {
        if (sodium_init() < 0) return;
        crypto_sign_seed_keypair(abyPublic, abySecret, kNewVersionSeed);
    }
};

const T_NewVersionKey& rNewVersionKey() {
    static const T_NewVersionKey s_tKey;
    return s_tKey;
}

std::vector<uint8_t> vNewVersionText(const std::string& s) {
    std::vector<uint8_t> v(s.begin(), s.end());
    v.push_back(0);
    return v;
}

}  // namespace

std::string sTestPublisherKey() {
    char sz[2 * crypto_sign_PUBLICKEYBYTES + 1];
    sodium_bin2hex(sz, sizeof sz, rNewVersionKey().abyPublic, crypto_sign_PUBLICKEYBYTES);
    return sz;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> vNewVersionFiles(bool bBadSignature) {
    const std::vector<uint8_t> vPackage =
        vZipOneEntry("NEWVER.TXT", "新版測試檔\r\n");
    std::vector<uint8_t> vSigned = vPackage;
    if (bBadSignature) vSigned.push_back(0);
    std::vector<uint8_t> vSignature(crypto_sign_BYTES);
    crypto_sign_detached(vSignature.data(), nullptr, vSigned.data(), vSigned.size(), rNewVersionKey().abySecret);
    return {{"TEST.PKZ", vPackage}, {"TEST.PKZ.SIG", vSignature}};
}

std::vector<std::vector<uint8_t>> vNewVersionCommands(bool bMore) {
    std::vector<std::vector<uint8_t>> v;
    if (bMore) {
        v.push_back(vNewVersionText(":VER"));
        v.push_back(vNewVersionText(":PRINT 請電傳下載新版"));
        v.push_back(vNewVersionText(":PRINT 新版傳送中"));
        v.push_back(vNewVersionText(":HELLO"));
        v.push_back(vNewVersionText(":DOS rm -rf ."));
    }
    v.push_back(vNewVersionText(":REVER TEST TWQUOTE"));
    return v;
}

}  // namespace N_QuoteServer
