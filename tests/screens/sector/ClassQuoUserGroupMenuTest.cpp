// The sector screen's own category menu, run on a fresh user folder: the
// category names it leaves in KINDNAME.DAT are those the category list
// writes and reads.
#include "screens/sector/ClassQuoScreen.h"

#include "support/DialogTestHost.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/ScreenSetting.h"
#include "gui/UserPortfolioMeun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ClassQuoUserGroupMenuTest : public guitest::C_DialogTest {};

std::vector<std::string> vCategoryNames() {
    C_DataSet ds;
    EXPECT_TRUE(C_ScreenSetting::bLoadSharedSetting(ds, "KINDNAME.DAT"));
    std::vector<std::string> v;
    if (C_DataSetTable* t = ds.pFindTable("自設類股名稱"))
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) v.push_back(r.tGetCell("名稱").sGetString());
    return v;
}

TEST_F(ClassQuoUserGroupMenuTest, ALeftMenuStoresTheCategoriesDefaultNames) {
    N_ClassQuo::vSetClassQuoDialogs(nullptr);
    vScript({{27}});
    std::string sResult;
    EXPECT_EQ(-1, N_ClassQuo::rClassQuoDialogs().iChooseUserGroup(sResult));
    EXPECT_EQ("", sResult);
    EXPECT_TRUE(bEndedByScript());
    const std::vector<std::string> v = vCategoryNames();
    ASSERT_EQ(100u, v.size());
    EXPECT_EQ("301 自設分類股", v[0]);
    EXPECT_EQ("400 自設分類股", v[99]);
    // The category list finds the same names.
    N_DialogBoxes::C_UserClassName names;
    EXPECT_EQ(v, names.m_vNames);
}

// A rename in the list comes back as its result text, also when the list
// is then left without a choice.
TEST_F(ClassQuoUserGroupMenuTest, ARenameIsTheListsResultText) {
    N_ClassQuo::vSetClassQuoDialogs(nullptr);
    vScript({{136}, {'E'}, tChar("科"), tChar("技"), {13}, {27}});
    std::string sResult;
    EXPECT_EQ(-1, N_ClassQuo::rClassQuoDialogs().iChooseUserGroup(sResult));
    EXPECT_TRUE(bEndedByScript());
    EXPECT_EQ("302 科技", sResult);
    EXPECT_EQ("302 科技", vCategoryNames()[1]);
}

}  // namespace
