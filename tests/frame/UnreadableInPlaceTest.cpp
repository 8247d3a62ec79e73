// A folder, or a file without read rights, standing where a reader of the
// user's files expects a file: one reader of each kind of file (text taken
// line by line, a fixed block, a two-byte record, a compressed data set).
// Each runs on, reads nothing, names the file in the trace and leaves it to
// the writers as a file not to be replaced.
#include "foundation/AppFolders.h"
#include "foundation/FolderUtil.h"
#include "foundation/IniFile.h"
#include "foundation/SmallHelpers.h"
#include "foundation/WholeFile.h"
#include "frame/BackupLists.h"
#include "frame/PageCycle.h"
#include "platform/WinPath.h"
#include "shell/MappingTable.h"
#include "shell/ProgramLauncher.h"
#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

struct T_Reader {
    const char* pszName;
    std::string sPath;  // the program's path of the file
    std::string sBytes;  // a good file of its kind, for the unreadable row
    std::function<bool()> fnReadSomething;
};

std::vector<T_Reader> vReaders() {
    return {
        {"backup list (lines)", "BACKUP.LST", "SYSTEM\\01\\NQUOSCRN.SET\r\n",
         [] { return !vReadBackupList("BACKUP.LST").empty(); }},
        {"program manifest (lines)", kProgramManifest, std::string(64, 'a') + "  twquote\n",
         [] { return !vReadProgramManifest().empty(); }},
        {"task block (fixed size)", sTaskFile("BLOCK.DAT"), "12345678",
         [] {
             char ab[8];
             return bReadTaskFileBlock("BLOCK.DAT", ab, sizeof ab);
         }},
        {"page cycle (old record)", sTaskFile("CYCLIC.TIM"), std::string("\x10\x27", 2),
         [] {
             T_PageCycle t;
             return bLoadPageCycleSettings(t);
         }},
        {"mapping table (compressed set)", "Mapping.TBL", "not a set",
         [] {
             C_MappingTable t;
             return t.bLoad() || t.bLoaded();
         }},
    };
}

bool bTraced(C_TraceCapture& trace, const std::string& sText) {
    for (const std::string& s : trace.vLines())
        if (s.find(sText) != std::string::npos) return true;
    return false;
}

using UnreadableInPlaceTest = C_TempDataRoot;

TEST_F(UnreadableInPlaceTest, AFolderInPlaceOfTheFileIsTracedAndLeftAsItIs) {
    for (const T_Reader& r : vReaders()) {
        SCOPED_TRACE(r.pszName);
        const std::string sNative = N_Platform::sNativePath(r.sPath);
        std::filesystem::create_directories(sNative);
        C_TraceCapture trace;
        bool bRead = true;
        EXPECT_NO_THROW(bRead = r.fnReadSomething());
        EXPECT_FALSE(bRead);
        EXPECT_TRUE(bTraced(trace, "[" + sNative + "]不是檔案"));
        EXPECT_TRUE(bUnreadThisRun(sNative));
        EXPECT_TRUE(std::filesystem::is_directory(sNative));
        EXPECT_TRUE(std::filesystem::is_empty(sNative));
    }
}

TEST_F(UnreadableInPlaceTest, AFileWithoutReadRightsIsLeftToTheWritersAsItIs) {
    const std::vector<T_Reader> v = vReaders();
    for (const T_Reader& r : v) {
        const std::string sNative = N_Platform::sNativePath(r.sPath);
        std::filesystem::create_directories(std::filesystem::path(sNative).parent_path());
        vWrite(std::filesystem::relative(sNative, m_sRoot).string(), r.sBytes);
        std::filesystem::permissions(sNative, std::filesystem::perms::none);
    }
    // The root open to the user without rights that iRunUnprivileged takes.
    for (auto it = std::filesystem::recursive_directory_iterator(m_sRoot); it != std::filesystem::recursive_directory_iterator(); ++it)
        if (it->is_directory()) std::filesystem::permissions(it->path(), std::filesystem::perms::all);
    std::filesystem::permissions(m_sRoot, std::filesystem::perms::all);
    const int iFailed = iRunUnprivileged([&] {
        int iBad = 0;
        for (const T_Reader& r : v) {
            const std::string sNative = N_Platform::sNativePath(r.sPath);
            bool bRead = true;
            try {
                bRead = r.fnReadSomething();
            } catch (...) {
                iBad += 1;
            }
            iBad += bRead;
            // Written over it would be the user's file lost.
            iBad += !bUnreadThisRun(sNative) || bWriteFileAtomic(r.sPath, "defaults");
        }
        return iBad;
    });
    EXPECT_EQ(iFailed, 0);
    for (const T_Reader& r : v) {
        SCOPED_TRACE(r.pszName);
        const std::string sNative = N_Platform::sNativePath(r.sPath);
        std::filesystem::permissions(sNative, std::filesystem::perms::owner_all);
        EXPECT_EQ(sRead(std::filesystem::relative(sNative, m_sRoot).string()), r.sBytes);
    }
}

// What the teller is given by the refused saves of one test.
std::vector<std::string> g_vTold;

// A save refused over a file there but unreadable, by the settings writer
// and by the whole-file writer: the teller hears of each refusal, and the
// message it says comes once a run for each file.
TEST_F(UnreadableInPlaceTest, ARefusedSaveIsToldAndItsMessageSaidOnce) {
    g_vTold.clear();
    vSetUnreadFileTeller([](const std::string& sPath) { g_vTold.push_back(sUnreadFileMessageOnce(sPath)); });
    const std::string sIni = "SYSTEM\\TEK.INI", sDat = "SYSTEM\\01\\USERID.DAT";
    for (const std::string& s : {sIni, sDat}) std::filesystem::create_directories(N_Platform::sNativePath(s));
    C_IniFile ini(sIni.c_str());
    ini.bSetValue("KEY", "1", "SECTION");
    EXPECT_FALSE(ini.bSave());
    EXPECT_FALSE(ini.bSave());
    std::string sBytes;
    EXPECT_EQ(eReadWholeFile(sDat, sBytes), E_FileRead::kNotRegular);
    EXPECT_FALSE(bWriteFileAtomic(sDat, "lists"));
    EXPECT_FALSE(bWriteFileAtomic(sDat, "lists"));
    vSetUnreadFileTeller(nullptr);
    EXPECT_EQ(g_vTold, (std::vector<std::string>{"TEK.INI 不是檔案, 不寫入", "", "USERID.DAT 不是檔案, 不寫入", ""}));
    for (const std::string& s : {sIni, sDat}) EXPECT_TRUE(std::filesystem::is_empty(N_Platform::sNativePath(s)));
}

}  // namespace
