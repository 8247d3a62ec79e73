// Any bytes as the packets of the file connection (file transfers in both
// directions, remote commands, keep-alives, data batches), fed to the
// client's dispatcher one packet at a time with no server attached: every
// packet is refused or handled within its bytes, and files land only in
// the data root, never beside it. Remote commands are refused by the
// policy, as by default.
//
// An input that begins with 0xFE is one push instead: the name the server
// gives (up to the first line feed) and the file's bytes (the rest), sent
// as a transfer request and its chunks to a data root that holds the
// program-start manifest and the user's CONFIG.DAT, the LAN node's copy
// too. Whatever the name and the bytes, the manifest stays as it was and
// no CONFIG.DAT the program reads changes where it connects or what the
// server may run.
#include "feed/TCP_FileClient.h"

#include "FileClientOwner.h"
#include "FuzzSupport.h"
#include "foundation/IniFile.h"
#include "shell/SystemConfig.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr const char* kNode = "0000000A";
const std::string kUserConfig = "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\nREMOTE_EXEC=N\r\nREMOTE_SHELL=N\r\nAUTO=Y\r\n";
const std::string kManifest = std::string(64, 'a') + "  KIVPRNT.EXE\r\n";

void vPut(const std::string& sRel, const std::string& sBytes) {
    const std::filesystem::path p = std::filesystem::path(sFuzzRoot()) / sRel;
    std::error_code ec;
    std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream(p, std::ios::binary) << sBytes;
}

std::string sGot(const std::string& sRel) {
    std::ifstream in(std::filesystem::path(sFuzzRoot()) / sRel, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void vGuardedKeysStay(const std::string& sRel) {
    C_IniFile f((sFuzzRoot() + "/" + sRel).c_str());
    for (const char* pszKey : {"IP_ADDR", "REMOTE_EXEC", "REMOTE_SHELL", "REMOTE_FILES"}) {
        const char* v = f.pGetValue(pszKey, "SYSTEM");
        const std::string sWas = std::string(pszKey) == "IP_ADDR" ? "1.2.3.4" : std::string(pszKey) == "REMOTE_FILES" ? "" : "N";
        if ((v ? std::string(v) : std::string()) != sWas) std::abort();
    }
}

int iPush(const uint8_t* data, size_t size) {
    const uint8_t* pEnd = static_cast<const uint8_t*>(std::memchr(data, '\n', std::min<size_t>(size, 300)));
    if (!pEnd) return 0;
    const std::string sName(reinterpret_cast<const char*>(data), static_cast<size_t>(pEnd - data));
    const std::string sBytes(reinterpret_cast<const char*>(pEnd + 1), size - static_cast<size_t>(pEnd + 1 - data));
    g_tLan.bNetware = true;
    g_tLan.sNodeId = kNode;
    vPut("CONFIG.DAT", kUserConfig);
    vPut(std::string(kNode) + "/CONFIG.DAT", kUserConfig);
    vPut("PROGRAMS.SHA256", kManifest);
    C_FuzzFileClientOwner owner;
    W_TCP_FileClient client(owner, false, nullptr);
    T_TransBlock t{};
    t.iOffset = -1;
    t.iLength = -1;
    t.iSize = static_cast<int32_t>(sBytes.size());
    std::vector<uint8_t> v{6};
    v.insert(v.end(), reinterpret_cast<const uint8_t*>(&t), reinterpret_cast<const uint8_t*>(&t) + sizeof t);
    v.insert(v.end(), sName.begin(), sName.end());
    v.push_back(0);
    vFuzzReached();
    client.bDispatch(v.data(), static_cast<int>(v.size()));
    for (size_t u = 0; u < sBytes.size(); u += 3000) {
        const size_t n = std::min<size_t>(3000, sBytes.size() - u);
        std::vector<uint8_t> c{5, 0, 0, 0, 0, static_cast<uint8_t>(n & 0xFF), static_cast<uint8_t>(n >> 8)};
        const int32_t iAt = static_cast<int32_t>(u);
        std::memcpy(c.data() + 1, &iAt, 4);
        c.insert(c.end(), sBytes.begin() + static_cast<std::ptrdiff_t>(u),
                 sBytes.begin() + static_cast<std::ptrdiff_t>(u + n));
        client.bDispatch(c.data(), static_cast<int>(c.size()));
    }
    client.vClose();
    if (sGot("PROGRAMS.SHA256") != kManifest) std::abort();
    vGuardedKeysStay("CONFIG.DAT");
    vGuardedKeysStay(std::string(kNode) + "/CONFIG.DAT");
    std::error_code ec;
    if (std::filesystem::exists(sFuzzRoot() + ".part", ec)) std::abort();
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size >= 1 && data[0] == 0xFE && size <= 70000) {
        sFuzzRoot();
        vClearFuzzRoot();
        return iPush(data + 1, size - 1);
    }
    if (size > 16384) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    C_FuzzFileClientOwner owner;
    W_TCP_FileClient client(owner, false, nullptr);
    T_RemoteCommandPolicy policy;
    policy.bFiles = true;  // inside the data root, which is the fuzz root
    client.vSetPolicy(policy);
    // Packets of a 16-bit length and their bytes, as the frame reader hands them on.
    size_t u = 0;
    vFuzzReached();
    for (int i = 0; i < 256 && u + 2 <= size; ++i) {
        const size_t n = std::min<size_t>(data[u] | data[u + 1] << 8, size - u - 2);
        std::unique_ptr<uint8_t[]> p(new uint8_t[n ? n : 1]);
        if (n) std::memcpy(p.get(), data + u + 2, n);
        client.bDispatch(p.get(), static_cast<int>(n));
        u += 2 + n;
    }
    client.vClose();
    // Nothing lands beside the data root (a name of the root itself would
    // make "<root>.part").
    std::error_code ec;
    if (std::filesystem::exists(sFuzzRoot() + ".part", ec)) std::abort();
    return 0;
}
