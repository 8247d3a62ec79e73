#include "foundation/Packages.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <minizip/zip.h>
#include <sodium.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace {

class C_FakeUi : public I_PackageUi {
public:
    void vErrorBox(int iKind, const std::string& sText) override { vBoxes.emplace_back(iKind, sText); }
    void vStatusText(const std::string& sText) override { vStatus.push_back(sText); }
    void vTimedBox(const std::string& sText, int) override { vStatus.push_back(sText); }
    void vDownloadType(const std::string& sText) override { vDownload.push_back(sText); }
    void vDownloadMessage(const std::string& sText) override { vDownload.push_back(sText); }
    void vFatal(const std::string& sText) override { vBoxes.emplace_back(-1, sText); }
    std::vector<std::pair<int, std::string>> vBoxes;
    std::vector<std::string> vStatus, vDownload;
};

class PackagesTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetPackageUi(&m_ui);
        vSetPackagePublicKey("");
        vSetPakHelper("");
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(m_pk, m_sk);
    }
    void TearDown() override {
        vSetPackageUi(nullptr);
        vSetPackagePublicKey("");
        vFreeUnpackQueue();
        C_TempDataRoot::TearDown();
    }
    void vZip(const std::string& sRel, const std::vector<std::pair<std::string, std::string>>& entries) {
        zipFile z = zipOpen(sAt(sRel).c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(nullptr, z);
        for (const auto& [name, data] : entries) {
            zip_fileinfo zi{};
            ASSERT_EQ(ZIP_OK, zipOpenNewFileInZip(z, name.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6));
            zipWriteInFileInZip(z, data.data(), static_cast<unsigned>(data.size()));
            zipCloseFileInZip(z);
        }
        zipClose(z, nullptr);
    }
    void vSign(const std::string& sRel) {
        std::string data = sRead(sRel);
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(data.data()), data.size(), m_sk);
        vWrite(sRel + ".SIG", std::string(reinterpret_cast<char*>(sig), sizeof sig));
    }
    void vTrustKey() {
        char hex[2 * crypto_sign_PUBLICKEYBYTES + 1];
        sodium_bin2hex(hex, sizeof hex, m_pk, sizeof m_pk);
        vSetPackagePublicKey(hex);
    }
    C_FakeUi m_ui;
    unsigned char m_pk[crypto_sign_PUBLICKEYBYTES];
    unsigned char m_sk[crypto_sign_SECRETKEYBYTES];
};

TEST_F(PackagesTest, QueueHoldsFortyAndRefusesCutNames) {
    vInitUnpackQueue();
    for (int i = 0; i < kUnpackQueueSize; ++i) ASSERT_TRUE(bQueueUnpackCommand('K', "X.DAT"));
    EXPECT_FALSE(bQueueUnpackCommand('K', "Y.DAT"));
    vFreeUnpackQueue();
    vInitUnpackQueue();
    EXPECT_FALSE(bQueueUnpackCommand('K', std::string(39, 'A')));
    EXPECT_TRUE(bQueueUnpackCommand('K', std::string(38, 'A')));
}

TEST_F(PackagesTest, CopyCommandCopiesInChunksAndStaysInside) {
    vWrite("A.DAT", std::string(17408, 'a'));  // exactly two chunks
    EXPECT_EQ(0, iCopyFileCommand("A.DAT B.DAT"));
    EXPECT_EQ(std::string(17408, 'a'), sRead("B.DAT"));
    EXPECT_EQ(1, iCopyFileCommand("NONE.DAT C.DAT"));
    ASSERT_EQ(1u, m_ui.vBoxes.size());
    EXPECT_EQ(5, m_ui.vBoxes[0].first);
    EXPECT_EQ("NONE.DAT", m_ui.vBoxes[0].second);
    EXPECT_FALSE(bExists("C.DAT"));
    for (const char* t : {"A.DAT ..\\x.DAT", "..\\..\\x A.DAT", "A.DAT /etc/x", "A.DAT C:\\WIN\\x"})
        EXPECT_EQ(1, iCopyFileCommand(t)) << t;
}

TEST_F(PackagesTest, DeleteCommandStaysInside) {
    vWrite("GONE.DAT", "x");
    vInitUnpackQueue();
    bQueueUnpackCommand('K', "GONE.DAT");
    bQueueUnpackCommand('K', "../outside");
    vRunUnpackQueue();
    EXPECT_FALSE(bExists("GONE.DAT"));
}

TEST_F(PackagesTest, TheQueueReportsSuccessOnlyWhenEveryEntrySucceeded) {
    struct Case {
        const char* pszName;
        std::vector<std::pair<char, std::string>> vEntries;
        bool bAll;
    };
    const Case cases[] = {
        {"a copy and a delete", {{'C', "A.DAT B.DAT"}, {'K', "A.DAT"}}, true},
        {"a copy of a missing file", {{'C', "NONE.DAT B.DAT"}, {'K', "A.DAT"}}, false},
        {"a delete outside the root", {{'K', "../A.DAT"}}, false},
        {"an unsigned new version after a good copy", {{'C', "A.DAT B.DAT"}, {'V', "NEWV twquote"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        vWrite("A.DAT", "a");
        vZip("NEWV.PKZ", {{"twquote.bin", "new program"}});
        vInitUnpackQueue();
        for (const auto& [cLetter, sText] : c.vEntries) ASSERT_TRUE(bQueueUnpackCommand(cLetter, sText));
        EXPECT_EQ(bRunUnpackQueue(), c.bAll);
        vFreeUnpackQueue();
    }
    EXPECT_FALSE(bExists("twquote.bin"));
    // No queue at all is no success either.
    EXPECT_FALSE(bRunUnpackQueue());
}

TEST_F(PackagesTest, ZipEntriesStayInTheFolderAndMakeTheirFolders) {
    vZip("P.PKZ", {{"DATA/NEW/A.TXT", "a"}, {"../ESCAPE.TXT", "x"}, {"DATA\\..\\..\\E2.TXT", "x"},
                   {"/abs.txt", "x"}, {"B.TXT", "b"}});
    EXPECT_TRUE(bUnzipHere("P.PKZ"));
    EXPECT_EQ("a", sRead("DATA/NEW/A.TXT"));
    EXPECT_EQ("b", sRead("B.TXT"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_sRoot).parent_path() / "ESCAPE.TXT"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(m_sRoot).parent_path() / "E2.TXT"));
    EXPECT_FALSE(bUnzipHere("MISSING.PKZ"));
}

TEST_F(PackagesTest, PackageListsUnpackOldestFirstKeepingTies) {
    // Each package writes the same file: the last one unpacked wins.
    vZip("A.PKZ", {{"WHO.TXT", "A"}});
    vZip("B.PKZ", {{"WHO.TXT", "B"}});
    vZip("C.PKZ", {{"WHO.TXT", "C"}});
    auto age = [&](const char* n, time_t t) {
        utimbuf u{t, t};
        ::utime(sAt(n).c_str(), &u);
    };
    age("C.PKZ", 1000);
    age("A.PKZ", 2000);
    age("B.PKZ", 2000);
    ASSERT_TRUE(bAddPackageFile(PACKAGE_PKZ, "A.PKZ"));
    ASSERT_TRUE(bAddPackageFile(PACKAGE_PKZ, "B.PKZ"));
    ASSERT_TRUE(bAddPackageFile(PACKAGE_PKZ, "C.PKZ"));
    EXPECT_FALSE(bAddPackageFile(PACKAGE_PKZ, nullptr));
    EXPECT_EQ("C.PKZ", sPackageAt(PACKAGE_PKZ, 0));
    EXPECT_EQ("A.PKZ", sPackageAt(PACKAGE_PKZ, 1));
    EXPECT_EQ("", sPackageAt(PACKAGE_PKZ, 3));
    vUnpackPkzList();
    EXPECT_EQ("B", sRead("WHO.TXT"));
    EXPECT_EQ("", sPackageAt(PACKAGE_PKZ, 0));
    EXPECT_EQ("PKZ檔案解壓縮", m_ui.vDownload.front());
}

TEST_F(PackagesTest, UnsignedDataPackageBringsNoProgramFiles) {
    vZip("D.PLZ", {{"RUN.EXE", "MZ"}, {"LIB.so", "x"}, {"DATA.TXT", "d"}});
    bAddPackageFile(PACKAGE_PLZ, "D.PLZ");
    vUnpackPlzList();
    EXPECT_EQ("d", sRead("DATA.TXT"));
    EXPECT_FALSE(bExists("RUN.EXE"));
    EXPECT_FALSE(bExists("LIB.so"));
}

TEST_F(PackagesTest, NewVersionNeedsAValidSignature) {
    vZip("NEWV.PKZ", {{"twquote.bin", "new program"}});
    // No key configured: refused, and the package goes.
    EXPECT_FALSE(bInstallNewVersion("NEWV twquote"));
    EXPECT_FALSE(bExists("twquote.bin"));
    EXPECT_FALSE(bExists("NEWV.PKZ"));

    vTrustKey();
    vZip("NEWV.PKZ", {{"twquote.bin", "new program"}});
    vSign("NEWV.PKZ");
    // Tampered after signing.
    vWrite("NEWV.PKZ", sRead("NEWV.PKZ") + "x");
    EXPECT_FALSE(bInstallNewVersion("NEWV twquote"));
    EXPECT_FALSE(bExists("twquote.bin"));

    vZip("NEWV.PKZ", {{"twquote.bin", "new program"}});
    vSign("NEWV.PKZ");
    EXPECT_TRUE(bInstallNewVersion("  NEWV twquote"));
    EXPECT_EQ("new program", sRead("twquote.bin"));
    EXPECT_FALSE(bExists("NEWV.PKZ"));
    // Its signature goes with it: a later package of the name brings its own.
    EXPECT_FALSE(bExists("NEWV.PKZ.SIG"));
    EXPECT_EQ("更版完畢,請重新啟動.", m_ui.vStatus[1]);
    EXPECT_EQ("新版雲梭星NEWV版更版完畢,請重新啟動雲梭星.", m_ui.vStatus.back());
}

TEST_F(PackagesTest, PakWithoutHelperSaysSoAndKeepsThePackage) {
    vTrustKey();
    vWrite("OLD.PAK", "pak bytes");
    vSign("OLD.PAK");
    EXPECT_FALSE(bInstallNewVersion("OLD twquote"));
    ASSERT_FALSE(m_ui.vBoxes.empty());
    EXPECT_EQ("解壓縮執行檔不存在 !!", m_ui.vBoxes.back().second);
    EXPECT_TRUE(bExists("OLD.PAK"));
    // A helper that fails keeps the package too.
    vSetPakHelper("/bin/false");
    EXPECT_FALSE(bInstallNewVersion("OLD twquote"));
    EXPECT_TRUE(bExists("OLD.PAK"));
    vSetPakHelper("/bin/true");
    EXPECT_TRUE(bInstallNewVersion("OLD twquote"));
    EXPECT_FALSE(bExists("OLD.PAK"));
}

}  // namespace
