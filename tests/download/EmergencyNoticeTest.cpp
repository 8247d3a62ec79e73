// The emergency notice: its window over the right half of the screen with
// the title in colour 14, EMERGY.DOC in the viewer's box of colour 4, and
// the copy news00.doc with the notice's times.
#include "download/EmergencyNotice.h"

#include "support/GuiTestScreen.h"

#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class EmergencyNotice : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        vMakeRoot();
    }
    void TearDown() override {
        vRemoveRoot();
        guitest::C_GuiScreenTest::TearDown();
    }
};

TEST_F(EmergencyNotice, TheWindowLiesOverTheRightHalf) {
    const T_NoticeRect r = tEmergencyNoticeRect(1024, 768, 24);
    EXPECT_EQ(r.iLeft, 512);
    EXPECT_EQ(r.iTop, 48);
    EXPECT_EQ(r.iRight, 1011);
    EXPECT_EQ(r.iBottom, 731);
}

TEST_F(EmergencyNotice, TheNoticeIsShownAndKept) {
    const std::string sPath = m_sRoot + "/EMERGY.DOC";
    std::ofstream(sPath, std::ios::binary) << "server notice\r\n";
    const struct timespec a[2] = {{1704700000, 0}, {1704700000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, sPath.c_str(), a, 0), 0);
    m_pHost->vPost(KEY_ESC);
    vShowEmergencyNotice();

    const int F = iGetFontSize();
    const T_NoticeRect r = tEmergencyNoticeRect(m_pScreen->m_nWidth, m_pScreen->m_nHeight, F);
    // The frame in colour 14, the left half of the screen untouched.
    EXPECT_EQ(dwAt(r.iLeft, r.iTop + F * 3), dwPal(14));
    EXPECT_EQ(dwAt(r.iRight, r.iBottom - 2), dwPal(14));
    EXPECT_EQ(iCount(0, 0, r.iLeft - 1, m_pScreen->m_nHeight - 1, 0),
              r.iLeft * m_pScreen->m_nHeight);
    // The title in colour 14 in the top row, the text's box in colour 4.
    EXPECT_GT(iCount(r.iLeft + 1, r.iTop + 1, r.iRight - 1, r.iTop + F + 6, 14), 0);
    EXPECT_GT(iCount(r.iLeft + F, r.iTop + 2 * F + 12, r.iRight - F, r.iBottom - 8, 4), 0);
    EXPECT_EQ(iCount(r.iLeft + 1, r.iTop + 1, r.iRight - 1, r.iTop + F + 6, 4), 0);

    struct stat st {};
    ASSERT_EQ(::stat((m_sRoot + "/news00.doc").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1704700000);
    std::ifstream in(m_sRoot + "/news00.doc", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "server notice\r\n");
}

TEST_F(EmergencyNotice, NoNoticeNoCopy) {
    EXPECT_FALSE(bKeepEmergencyNotice());
    EXPECT_FALSE(std::filesystem::exists(m_sRoot + "/news00.doc"));
}

}  // namespace
