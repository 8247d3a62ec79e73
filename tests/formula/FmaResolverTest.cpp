#include "formula/FmaResolver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/FolderUtil.h"
#include "platform/WinPath.h"

namespace {

TFunctionRef tCallOf(const char* pszNs, const char* pszName) {
    TFunctionRef r;
    vCopyFmaName(r.szNamespace, 32, pszNs);
    vCopyFmaName(r.szName, 32, pszName);
    return r;
}

TFmaHeader tHead(const char* pszName, uint8_t cBinding = 0, uint8_t cKind = 3, uint8_t cCount = 1) {
    TFmaHeader h;
    vCopyFmaName(h.szName, 31, pszName);
    h.cBinding = cBinding;
    h.cPeriodKind = cKind;
    h.cPeriodCount = cCount;
    return h;
}

// Folders under the test program's own data root, removed afterwards.
class FmaResolverFiles : public ::testing::Test {
protected:
    void TearDown() override {
        for (const char* f : {"userfma", "formula", "FORMULA"})
            std::filesystem::remove_all(N_Platform::sDataRoot() + "/" + f);
    }
    static void vSave(CFmaGroup& g, const std::string& sPath) {
        ASSERT_TRUE(bMakeDirectoryTree(sPath.substr(0, sPath.rfind('\\'))));
        ASSERT_TRUE(g.bSaveFile(sPath));
    }
    // Group B: "bound" (period-bound, 5-minute x 3), "plain", and "caller"
    // calling both without a period, the library "tek" and "c" of another stock.
    static CFmaGroup tGroupB(const char* pszMark) {
        CFmaGroup g;
        g.vSetGroupName(pszMark);
        g.bAddFormula(tHead("bound", 1, 2, 3), {TNode::tNumber(1)}, {}, "");
        g.bAddFormula(tHead("plain"), {TNode::tNumber(2)}, {}, "");
        TFunctionRef rStk = tCallOf("stk", "c");
        std::strcpy(rStk.szStock, "1101");
        TFunctionRef rOwnPeriod = tCallOf("", "bound");
        rOwnPeriod.cPeriodKind = 3, rOwnPeriod.cPeriodCount = 1;
        g.bAddFormula(tHead("caller"), {TNode::tCall(kNodeCall, 0, 0)},
                      {tCallOf("", "bound"), tCallOf("B", "plain"), tCallOf("tek", "RSI"), rStk, rOwnPeriod}, "");
        return g;
    }
};

}  // namespace

TEST_F(FmaResolverFiles, FirstFolderWinsAndBaseFolderIsNotSearched) {
    CFmaGroup first = tGroupB("first"), second = tGroupB("second"), base = tGroupB("base");
    vSave(first, ".\\userfma\\B.FMA");
    vSave(second, ".\\formula2\\B.FMA");
    vSave(base, ".\\FORMULA\\ONLYBASE.FMA");
    CFmaResolver r;
    r.vAddSearchPath(".\\userfma");
    r.vAddSearchPath(".\\formula2");
    std::string found;
    ASSERT_TRUE(r.bFindGroupFile("B", found));
    EXPECT_EQ(found, ".\\userfma\\B.FMA");
    EXPECT_FALSE(r.bFindGroupFile("ONLYBASE", found));
    std::filesystem::remove_all(N_Platform::sDataRoot() + "/formula2");
}

TEST_F(FmaResolverFiles, BaseFolderWithoutSearchFolders) {
    CFmaGroup g = tGroupB("abc");
    vSave(g, ".\\FORMULA\\ABC.FMA");
    CFmaResolver r;
    std::string found;
    ASSERT_TRUE(r.bFindGroupFile("ABC", found));
    EXPECT_EQ(found, ".\\FORMULA\\ABC.FMA");
}

TEST_F(FmaResolverFiles, LibraryAndUnsafeNamespacesAreNeverFiles) {
    CFmaGroup g = tGroupB("x");
    for (const char* f : {"tek", "utl", "stk"}) vSave(g, std::string(".\\FORMULA\\") + f + ".FMA");
    vSave(g, ".\\B.FMA");
    CFmaResolver r;
    std::string found;
    for (const char* ns : {"tek", "UTL", "stk", "..\\B", "../B", "C:B", "..", ""})
        EXPECT_FALSE(r.bFindGroupFile(ns, found)) << ns;
    std::vector<TNode> nodes;
    std::vector<TFunctionRef> refs;
    EXPECT_FALSE(r.bResolveCode(tCallOf("..\\B", "plain"), nodes, refs));
    EXPECT_EQ(r.iErrorCode(), CFmaResolver::kErrNoFile);
    std::filesystem::remove(N_Platform::sDataRoot() + "/B.FMA");
}

TEST_F(FmaResolverFiles, ErrorCodesKeepTheFailingReference) {
    CFmaGroup g = tGroupB("b");
    vSave(g, ".\\formula\\B.FMA");
    ASSERT_TRUE(bWriteFileAtomic(".\\formula\\BAD.FMA", "not a group"));
    CFmaResolver r;
    r.vSetSearchPath(".\\formula");
    std::vector<TNode> nodes;
    std::vector<TFunctionRef> refs;
    struct Case { const char* ns; const char* name; int code; } cases[] = {
        {"NONE", "x", 1}, {"BAD", "x", 2}, {"B", "missing", 3}, {"B", "plain", 0}};
    for (const auto& c : cases) {
        const TFunctionRef call = tCallOf(c.ns, c.name);
        EXPECT_EQ(r.bResolveCode(call, nodes, refs), c.code == 0) << c.ns;
        EXPECT_EQ(r.iErrorCode(), c.code) << c.ns;
        if (c.code) EXPECT_TRUE(r.tFailedRef() == call) << c.ns;
    }
    TFmaHeader h;
    EXPECT_FALSE(r.bResolveHeader("B", "nope", h));
    EXPECT_EQ(r.iErrorCode(), 3);
    EXPECT_STREQ(r.tFailedRef().szName, "nope");
}

TEST_F(FmaResolverFiles, CompletesPeriodBindingNamespaceAndStock) {
    CFmaGroup g = tGroupB("b");
    vSave(g, ".\\formula\\B.FMA");
    CFmaResolver r;
    r.vSetSearchPath(".\\formula\\");
    TFunctionRef call = tCallOf("B", "caller");
    std::strcpy(call.szStock, "2330");
    std::vector<TNode> nodes;
    std::vector<TFunctionRef> refs;
    ASSERT_TRUE(r.bResolveCode(call, nodes, refs));
    ASSERT_EQ(refs.size(), 5u);
    // bound, called without a period: the callee's own period and binding 1.
    EXPECT_STREQ(refs[0].szNamespace, "B");
    EXPECT_EQ(refs[0].cBinding, 1);
    EXPECT_EQ(refs[0].cPeriodKind, 2);
    EXPECT_EQ(refs[0].cPeriodCount, 3);
    // plain is not bound: it stays without a period (the caller's).
    EXPECT_EQ(refs[1].cBinding, 0);
    EXPECT_EQ(refs[1].cPeriodKind, 0);
    EXPECT_EQ(refs[2].cBinding, 0);
    // a reference with its own period keeps it.
    EXPECT_EQ(refs[4].cPeriodKind, 3);
    for (const auto& x : refs) EXPECT_STREQ(x.szStock, "2330");
}

TEST_F(FmaResolverFiles, ChangingTheSearchPathRereadsTheGroup) {
    CFmaGroup g = tGroupB("b");
    vSave(g, ".\\formula\\B.FMA");
    CFmaResolver r;
    r.vSetSearchPath(".\\formula");
    TFmaHeader h;
    ASSERT_TRUE(r.bResolveHeader("B", "plain", h));
    CFmaGroup changed;
    changed.bAddFormula(tHead("newer"), {TNode::tNumber(3)}, {}, "");
    vSave(changed, ".\\formula\\B.FMA");
    EXPECT_TRUE(r.bResolveHeader("B", "plain", h));  // still the cached group
    r.vSetSearchPath(".\\formula");
    EXPECT_EQ(r.uCachedGroups(), 0u);
    EXPECT_FALSE(r.bResolveHeader("B", "plain", h));
    EXPECT_TRUE(r.bResolveHeader("B", "newer", h));
}

TEST(FmaResolverTable, BoundTableOfGroupFiles) {
    CFmaGroup g;
    g.bAddFormula(tHead("f"), {TNode::tNumber(7)}, {}, "");
    std::stringstream ss(std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(g.bWrite(ss));
    const std::string bytes = ss.str();
    C_DataSetTable t("Groups");
    C_DataSetTableRef ref(&t);
    ASSERT_TRUE(ref.bAddStringColumn("FmaName", ""));
    ASSERT_TRUE(ref.bAddBinaryColumn("FmaData"));
    C_DataSetTableBody* b = t.pBody();
    const int row = b->iAppendRow();
    *b->pText(b->iFindColumn("FmaName"), row) = "Mine";
    b->pBinary(b->iFindColumn("FmaData"), row)->assign(bytes.begin(), bytes.end());
    CFmaResolver r;
    r.vBindTable(&t);
    std::vector<TNode> nodes;
    std::vector<TFunctionRef> refs;
    ASSERT_TRUE(r.bResolveCode(tCallOf("MINE", "f"), nodes, refs));
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(nodes[0].dNumber(), 7);
    EXPECT_FALSE(r.bResolveCode(tCallOf("Other", "f"), nodes, refs));
    EXPECT_EQ(r.iErrorCode(), 1);
}
