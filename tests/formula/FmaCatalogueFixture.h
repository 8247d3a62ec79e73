/*
 * Gives catalogue tests a temporary data root with a chosen number of windows, and writes group
 * files and user sets into it through the same classes the program uses. SetUp builds the root and
 * registers the window environment, and TearDown undoes both before the base class is torn down.
 * The writers come afterwards, because they need the folders made there.
 */
#pragma once
// A data root of its own with N windows, and group files and formula sets
// written into it through the group and set classes.
#include "formula/ConvertedFormula.h"
#include "formula/FmaGroup.h"
#include "formula/FmaSetFile.h"
#include "foundation/AppFolders.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fmacat {

// Stands in for the screens of the application: no network mode, no node folder, the first screen
// current and a window count fixed at construction.
class C_CatWindows : public I_FolderEnvironment {
public:
    explicit C_CatWindows(int n) : m_n(n) {}
    bool bNetworkMode() const override { return false; }
    std::string sNodeFolder() const override { return ""; }
    int iScreenCount() const override { return m_n; }
    int iCurrentScreenIndex() const override { return 0; }

private:
    int m_n;
};

// Describes one formula in a test table. The constructor sets the fields from its arguments, so
// condition, period and default arguments have to be given each time; comment and privacy may be
// left out.
struct T_CatFormula {
    T_CatFormula(std::string n, std::string p, int c, int k, int cnt, std::vector<double> a,
                 std::string sC = "", int iP = 0)
        : sName(std::move(n)), sPet(std::move(p)), iCondition(c), iPeriodKind(k), iPeriodCount(cnt),
          vArgs(std::move(a)), sComment(std::move(sC)), iPrivate(iP) {}
    std::string sName;
    std::string sPet;
    int iCondition = 0;
    int iPeriodKind = 3, iPeriodCount = 1;
    std::vector<double> vArgs;
    std::string sComment;
    int iPrivate = 0;
};

// Base: the test class the root is added to (a plain test or a headless screen).
template <class Base>
class C_CatalogueRootOf : public Base, protected C_TempRootFolder {
protected:
    void SetUp() override {
        Base::SetUp();
        vMakeCatalogueRoot(3);
    }
    void TearDown() override {
        vDropRoot();
        Base::TearDown();
    }

    // The order matters: m_sRoot has to be set by vMakeRoot before folders can be created below
    // it.
    void vMakeCatalogueRoot(int nWindows) {
        C_TempRootFolder::vMakeRoot();
        m_pWindows = std::make_unique<C_CatWindows>(nWindows);
        // A raw pointer is registered while m_pWindows keeps ownership, so the object has to live
        // until vDropRoot registers nullptr.
        vSetFolderEnvironment(m_pWindows.get());
        std::filesystem::create_directories(m_sRoot + "/USERFMA");
        std::filesystem::create_directories(m_sRoot + "/FORMULA");
    }
    void vDropRoot() {
        vSetFolderEnvironment(nullptr);
        vRemoveRoot();
    }
    // sPath is a program path ("FORMULA\\Default.FMA").
    static void vWriteGroup(const std::string& sPath, const std::string& sGroupName,
                            const std::vector<T_CatFormula>& v, const std::string& sComment = "") {
        CFmaGroup g;
        g.vSetGroupName(sGroupName);
        g.vSetGroupComment(sComment);
        for (const T_CatFormula& f : v) {
            TFmaHeader h;
            // Copies at most size - 1 characters. A longer name is cut, and the last byte is not
            // written, so the ending zero comes from the header's initial state.
            std::strncpy(h.szName, f.sName.c_str(), sizeof h.szName - 1);
            std::strncpy(h.szPetName, f.sPet.c_str(), sizeof h.szPetName - 1);
            h.cCondition = static_cast<uint8_t>(f.iCondition);
            h.cPeriodKind = static_cast<uint8_t>(f.iPeriodKind);
            h.cPeriodCount = static_cast<uint8_t>(f.iPeriodCount);
            h.cPrivate = static_cast<uint8_t>(f.iPrivate);
            h.cMaxParam = static_cast<uint8_t>(f.vArgs.size());
            // Stops at the eight slots of adDefaults, while cMaxParam above takes the full length
            // of vArgs.
            for (size_t i = 0; i < f.vArgs.size() && i < 8; ++i) h.adDefaults[i] = f.vArgs[i];
            // The body is just the number 1, since the catalogue is about headers and comments and
            // not about results.
            ASSERT_TRUE(g.bAddFormula(h, {TNode::tNumber(1)}, {}, f.sComment)) << f.sName;
        }
        ASSERT_TRUE(g.bSaveFile(sPath)) << sPath;
    }
    void vWriteBytes(const std::string& sRelative, const std::string& sBytes) const {
        // Takes a path with forward slashes below the root and writes the bytes unchanged, which
        // allows files the group class would not produce. The folder must exist.
        std::ofstream(m_sRoot + "/" + sRelative, std::ios::binary) << sBytes;
    }
    // A user set whose formulas are given; only its set and names files.
    static void vWriteUserSet(int iKind, const std::string& sPath, const std::map<int, T_ConvertedFormula>& m) {
        C_FmaSetFile s;
        ASSERT_TRUE(s.bOpen(iKind, sPath));
        s.vReplaceFormulas(m);
        // The result is ignored on purpose, so a failure to write the set shows up later, when a
        // test reads it.
        s.bSave();  // the compile of the group is not needed here
    }
    static T_FmaItem tItem(const char* pszNamespace, const char* pszName, std::vector<double> vArgs = {},
                           int iBarsAgo = 0, int iPeriodKind = 0, int iPeriodCount = 0) {
        T_FmaItem t;
        std::strncpy(t.szNamespace, pszNamespace, sizeof t.szNamespace - 1);
        std::strncpy(t.szName, pszName, sizeof t.szName - 1);
        t.nArgs = static_cast<int16_t>(vArgs.size());
        // As with the headers, no more than eight arguments are copied, while nArgs holds the
        // number given.
        for (size_t i = 0; i < vArgs.size() && i < 8; ++i) t.adArgs[i] = vArgs[i];
        t.nBarsAgo = static_cast<int16_t>(iBarsAgo);
        t.nPeriodKind = static_cast<int16_t>(iPeriodKind);
        t.nPeriodCount = static_cast<int16_t>(iPeriodCount);
        return t;
    }

    std::unique_ptr<C_CatWindows> m_pWindows;
};
using C_CatalogueRoot = C_CatalogueRootOf<::testing::Test>;

}  // namespace fmacat
