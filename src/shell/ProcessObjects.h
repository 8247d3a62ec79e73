#pragma once
// The process-wide objects the program builds before its entry runs, in one
// explicit order, and releases at exit in the reverse order. The order does
// not rest on the order in which the linker happens to construct statics:
// each object is a named step added here, built by vBuildProcessObjects.
// Steps do no I/O but the folders the program makes at start.
#include <functional>
#include <string>
#include <vector>

class C_ProcessObjects {
public:
    using T_Step = std::function<void()>;
    // Appends a step; fnRelease may be empty.
    void vAdd(const std::string& sName, T_Step fnBuild, T_Step fnRelease = {});
    // Builds every step not built yet, in the order added.
    void vBuildAll();
    // Releases what was built, last first.
    void vReleaseAll();
    const std::vector<std::string>& vBuilt() const { return m_vBuilt; }

private:
    struct T_Entry {
        std::string sName;
        T_Step fnBuild, fnRelease;
        bool bBuilt = false;
    };
    std::vector<T_Entry> m_vEntries;
    std::vector<std::string> m_vBuilt;
};

// A folder the program uses, with an optional file extension: setting it
// adds the trailing "\" and makes every missing level under the data root.
struct T_FolderPath {
    std::string sFolder;
    std::string sExtension;
    bool bSet(const std::string& sName, const std::string& sExt = "");
};
// DATA, MIN5N, MIN1N, JP (".JP") and PQL.
const T_FolderPath& rStartFolder(int i);
constexpr int kStartFolderCount = 5;

// The fundamentals and broker ranking grids' 25 columns, one table for
// every screen that shows them.
struct T_RankingColumn {
    const char* pszField;   // database field; "" for computed columns
    const char* pszTitle;
    const char* pszHeader;  // grid header, "," breaks the line
};
constexpr int kRankingColumnCount = 25;
extern const T_RankingColumn kRankingColumns[kRankingColumnCount];
struct T_RankingTitlePair {
    const char* pszWithUnit;
    const char* pszTitle;
};
extern const T_RankingTitlePair kRankingTitlePairs[10];

// The program's registry, with the shell's own objects added in the order
// of their modules: the INI keeper, the folders made at start, the
// data-feed block (not mapped), the DDE topic map and server (not running).
// The request service is not among them: it is made on first use.
C_ProcessObjects& rProcessObjects();
void vAddShellProcessObjects(C_ProcessObjects& r);
