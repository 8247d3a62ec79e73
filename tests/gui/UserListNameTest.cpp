// The list-name menus over real name files in a temporary data root: first
// use creates the table, digits and ENTER choose, renaming in place
// persists also after ESC, and the modes differ in editing and paging.
#include "support/DialogTestHost.h"
#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/ScreenSetting.h"
#include "gui/UserPortfolioMeun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace N_DialogBoxes;

namespace {

class UserListNameTest : public guitest::C_DialogTest {
protected:
    std::vector<std::string> vStored(const char* pszFile, const std::string& sTable, bool bPlain = true) {
        C_DataSet ds;
        if (bPlain)
            EXPECT_TRUE(bLoadDataSetFile(sWindowSystemFile(pszFile).c_str(), ds, ""));
        else
            EXPECT_TRUE(C_ScreenSetting::bLoadSharedSetting(ds, pszFile));
        std::vector<std::string> v;
        C_DataSetTable* t = ds.pFindTable(sTable);
        if (!t) return v;
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) v.push_back(r.tGetCell("名稱").sGetString());
        return v;
    }
    static std::unique_ptr<C_UserPortfolioMeun> pSelfSelected() {
        return std::make_unique<C_UserPortfolioMeun>(1, "自選股設定", "多重自選股名稱", "多重自選股");
    }
};

class C_FakeMultiUser : public I_MultiUserNames {
public:
    int iReadMutiUserName(std::string& s, int i) override {
        if (i >= 3) return -1;
        s = "舊名" + std::to_string(i);
        return 0;
    }
};

TEST_F(UserListNameTest, FirstUseCreatesTenDefaultRows) {
    auto p = pSelfSelected();
    EXPECT_EQ(vStored("USERID.DAT", "多重自選股名稱"), std::vector<std::string>(10, "多重自選股"));
    ASSERT_EQ(p->m_vNames.size(), 10u);
    EXPECT_EQ(p->m_vNames[0], "[1] 多重自選股");
    EXPECT_EQ(p->m_vNames[9], "[0] 多重自選股");
    // Drawn: title, first row on the cursor colour, the two labels.
    vScript({{27}});
    EXPECT_EQ(p->iDoModal(), -1);
    EXPECT_TRUE(bEndedByScript());
    ASSERT_FALSE(m_pSnap->m_vShots.empty());
    EXPECT_EQ(sShotText(0, p->m_iListX, p->m_iListY, 14, 14), "[1] 多重自選股");
    EXPECT_EQ(dwShotAt(0, p->m_iListX + 100, p->m_iListY + 3), dwPal(1));
    EXPECT_EQ(sShotText(0, p->m_oQuit.m_iX, p->m_oQuit.m_iY, 8, 11), "[Q] 離開");
    EXPECT_EQ(sShotText(0, p->m_oEdit.m_iX, p->m_oEdit.m_iY, 12, 11), "[E] 編輯名稱");
    EXPECT_EQ(dwShotAt(0, p->m_iX, p->m_iY), dwPal(10));
}

TEST_F(UserListNameTest, DigitsAndEnterChoose) {
    struct Case {
        std::vector<std::vector<int>> vKeys;
        int iWant;
    };
    for (const Case& c : std::vector<Case>{{{{'0'}, {13}}, 9},
                                           {{{'3'}, {13}}, 2},
                                           {{{136}, {136}, {13}}, 2},
                                           {{{'5'}, {'Q'}}, -1},
                                           {{{'5'}, {0xFC19}}, -1}}) {
        vPaintBackground();
        const auto before = vSurface();
        vScript(c.vKeys);
        auto p = pSelfSelected();
        EXPECT_EQ(p->iDoModal(), c.iWant);
        EXPECT_TRUE(bEndedByScript());
        EXPECT_EQ(vSurface(), before);
    }
}

TEST_F(UserListNameTest, RenamePersistsAfterEscAndEmptyGivesTheDefault) {
    vScript({{'2'}, {'E'}, tChar("科"), tChar("技"), {13}, {27}});
    EXPECT_EQ(pSelfSelected()->iDoModal(), -1);
    std::vector<std::string> vWant(10, "多重自選股");
    vWant[1] = "科技";
    EXPECT_EQ(vStored("USERID.DAT", "多重自選股名稱"), vWant);
    auto p = pSelfSelected();
    EXPECT_EQ(p->sGetName(1), "[2] 科技");

    // The editor starts with the name; cleared and confirmed, the default is back.
    vScript({{'2'}, {'E'}, tChar("\x08"), tChar("\x08"), {13}, {13}});
    EXPECT_EQ(p->iDoModal(), 1);
    EXPECT_EQ(vStored("USERID.DAT", "多重自選股名稱")[1], "多重自選股");

    // A cancelled edit changes nothing.
    vScript({{'E'}, tChar("x"), {27}, {'Q'}});
    auto q = pSelfSelected();
    EXPECT_EQ(q->iDoModal(), -1);
    EXPECT_EQ(vStored("USERID.DAT", "多重自選股名稱")[0], "多重自選股");
}

TEST_F(UserListNameTest, NamesFromTheOlderFileOnFirstUse) {
    C_FakeMultiUser reader;
    vSetMultiUserNames(&reader);
    const std::filesystem::path file(N_Platform::sNativePath(sTaskFileOf("MutiUser.txt", -1)));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "x";
    // The modes of the self-selected lists take the names; mode 0 shares
    // their file but not the older names.
    for (const auto& [iMode, bTakes] : std::vector<std::pair<int, bool>>{{1, true}, {3, true}, {4, true}, {7, true},
                                                                         {8, true}, {0, false}}) {
        std::filesystem::remove(N_Platform::sNativePath(sWindowSystemFile("USERID.DAT")));
        C_UserPortfolioMeun m(iMode, "自選股設定", "多重自選股名稱", "多重自選股");
        const auto v = vStored("USERID.DAT", "多重自選股名稱");
        ASSERT_EQ(v.size(), 10u) << iMode;
        EXPECT_EQ(v[0], bTakes ? "舊名0" : "多重自選股") << iMode;
        EXPECT_EQ(v[2], bTakes ? "舊名2" : "多重自選股") << iMode;
        EXPECT_EQ(v[3], "多重自選股") << iMode;
    }
    vSetMultiUserNames(nullptr);
}

TEST_F(UserListNameTest, ModeDifferences) {
    // Mode 12: no edit label, 'E' ignored.
    vScript({{'E'}, tChar("z"), {13}});
    C_UserPortfolioMeun m12(12, "技術分析選擇群組版面", "技術分析設定名稱", "群組版面");
    EXPECT_EQ(m12.iDoModal(), 0);
    EXPECT_EQ(m12.m_oEdit.m_iWidth, 0);
    EXPECT_EQ(m12.m_oQuit.m_iX, m12.m_iX + (12 * 16 - 8 * 8) / 2);  // centred
    EXPECT_EQ(sShotText(0, m12.m_oQuit.m_iX, m12.m_oQuit.m_iY, 8, 11), "[Q] 離開");
    EXPECT_EQ(m12.sGetName(0), "[1] 群組版面");

    // Mode 10: a hundred categories, PGDN pages, digits are no choice.
    vScript({{130}, {130}, {'1'}, {13}});
    C_UserPortfolioMeun m10(10, "自設類股設定", "自設類股名稱", "自設分類股");
    EXPECT_EQ(m10.iDoModal(), 20);
    EXPECT_EQ(m10.sGetName(0), "301 自設分類股");
    EXPECT_EQ(m10.sGetName(99), "400 自設分類股");
    const auto v = vStored("KINDNAME.DAT", "自設類股名稱", false);
    ASSERT_EQ(v.size(), 100u);
    EXPECT_EQ(v[5], "306 自設分類股");

    // Other modes drop the page keys.
    vScript({{130}, {13}});
    EXPECT_EQ(pSelfSelected()->iDoModal(), 0);
}

TEST_F(UserListNameTest, CategoryNamesLoader) {
    C_UserClassName names;
    ASSERT_TRUE(names.bLoadNames());
    ASSERT_EQ(names.m_vNames.size(), 100u);
    EXPECT_EQ(names.m_vNames[0], "301 自設分類股");
    EXPECT_EQ(names.m_iSelected, -1);
    EXPECT_EQ(names.m_iWidth, 12 * 16);
    EXPECT_EQ(names.m_iHeight, 200);
}

}  // namespace

namespace {

TEST_F(UserListNameTest, AnUnreadableListFileIsNotReplacedByTheNames) {
    // USERID.DAT also holds the self-select lists: a damaged one stays as it is.
    const std::string sPath = N_Platform::sNativePath(sWindowSystemFile("USERID.DAT"));
    std::filesystem::create_directories(std::filesystem::path(sPath).parent_path());
    const std::string sDamaged = "not a data set";
    { std::ofstream(sPath, std::ios::binary) << sDamaged; }
    auto p = pSelfSelected();
    p->vSaveNames();
    std::ifstream in(sPath, std::ios::binary);
    const std::string sNow((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(sNow, sDamaged);
}

}  // namespace

namespace {

// A name file with bytes after the set's end reads as a set, but the next
// save would drop the bytes unseen: it is kept as NAME.bad byte for byte
// before the menu writes it, and the names that read are kept.
TEST_F(UserListNameTest, ANameFileWithBytesAppendedIsKeptAside) {
    const struct {
        int iMode;
        const char* pszFile;
        const char* pszTable;
        const char* pszDefault;
    } aCases[] = {
        {1, "USERID.DAT", "多重自選股名稱", "多重自選股"},
        {2, "FS_ID.DAT", "多重潛力股名稱", "多重潛力股"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszFile);
        const std::string sPath = N_Platform::sNativePath(sWindowSystemFile(c.pszFile));
        { C_UserPortfolioMeun first(c.iMode, "", c.pszTable, c.pszDefault); }
        std::ifstream in(sPath, std::ios::binary);
        std::string sDamaged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(sDamaged.empty()) << "the first use wrote the names";
        sDamaged += std::string("\x01\x02junk\0", 7);
        { std::ofstream(sPath, std::ios::binary | std::ios::trunc) << sDamaged; }
        C_UserPortfolioMeun m(c.iMode, "", c.pszTable, c.pszDefault);
        EXPECT_EQ(m.sGetName(0), std::string("[1] ") + c.pszDefault);
        m.vSaveNames();
        std::ifstream bad(sPath + ".bad", std::ios::binary);
        EXPECT_EQ(std::string((std::istreambuf_iterator<char>(bad)), std::istreambuf_iterator<char>()), sDamaged);
        EXPECT_EQ(vStored(c.pszFile, c.pszTable), std::vector<std::string>(10, c.pszDefault));
    }
}

}  // namespace
