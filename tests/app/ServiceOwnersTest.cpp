// Every name the program calls a screen or a service by has an owner in the
// registry the program builds at start: the names are read from the
// sources, the registry from the start-up itself (in a child process, on a
// fresh data root), so a caller added without its owner, or an owner no
// longer registered, fails here rather than as a trace line at run time.
#include "app/ProgramParts.h"

#include "platform/WinPath.h"
#include "shell/ProcessObjects.h"
#include "shell/ScreenEntries.h"
#include "support/ForkChild.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <cctype>
#include <cstring>
#include <set>
#include <sstream>

namespace {

bool bWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The identifier in the string literal that starts at u (a '"'), or "".
std::string sLiteralName(const std::string& s, size_t u) {
    if (u >= s.size() || s[u] != '"') return {};
    size_t e = u + 1;
    while (e < s.size() && bWordChar(s[e])) ++e;
    if (e == u + 1 || e >= s.size() || s[e] != '"' || std::isdigit(static_cast<unsigned char>(s[u + 1]))) return {};
    return s.substr(u + 1, e - u - 1);
}

size_t uSkipBlanks(const std::string& s, size_t u) {
    while (u < s.size() && std::isspace(static_cast<unsigned char>(s[u]))) ++u;
    return u;
}

// Each place where sWord stands as a whole word, followed by sAfter (blanks
// allowed before it): fn gets the word's position and the one behind sAfter.
template <typename F>
void vEachUse(const std::string& s, const std::string& sWord, const std::string& sAfter, F fn) {
    for (size_t u = s.find(sWord); u != std::string::npos; u = s.find(sWord, u + 1)) {
        if (u > 0 && bWordChar(s[u - 1])) continue;
        const size_t v = uSkipBlanks(s, u + sWord.size());
        if (s.compare(v, sAfter.size(), sAfter) == 0) fn(u, v + sAfter.size());
    }
}

// Name -> the source files that call it. The call forms: a name handed to
// the calls that reach the registry, a name put into an entry call (one of
// a choice too), and a row of the dispatcher's code table. A name the
// caller first asks bHasEntry about is optional and not listed.
std::map<std::string, std::set<std::string>> mapCalledNames(const std::filesystem::path& src) {
    static const char* const apszCalls[] = {"vService", "iCallService", "iMenuKey", "iBrokerScreen",
                                            "iRunScreenEntry", "iRunNamedScreen", "run"};
    std::map<std::string, std::set<std::string>> m;
    std::set<std::string> setAsked;
    for (const auto& e : std::filesystem::recursive_directory_iterator(src)) {
        const std::string sExt = e.path().extension().string();
        if (!e.is_regular_file() || (sExt != ".cpp" && sExt != ".h")) continue;
        std::ifstream in(e.path());
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string s = ss.str();
        const std::string sFile = std::filesystem::relative(e.path(), src).string();
        auto take = [&](const std::string& sName) {
            if (!sName.empty()) m[sName].insert(sFile);
        };
        for (const char* psz : apszCalls)
            vEachUse(s, psz, "(", [&](size_t, size_t v) { take(sLiteralName(s, uSkipBlanks(s, v))); });
        for (const char* psz : {"pszName", "pszEntry"})
            vEachUse(s, psz, "=", [&](size_t u, size_t v) {
                if (u == 0 || s[u - 1] != '.' || (v < s.size() && s[v] == '=')) return;
                // Every literal of the statement: a name or a choice of names.
                const size_t uEnd = s.find(';', v);
                for (size_t q = s.find('"', v); q < uEnd; q = s.find('"', q + 1)) {
                    take(sLiteralName(s, q));
                    q = s.find('"', q + 1);  // the literal's closing quote
                    if (q == std::string::npos) break;
                }
            });
        // A row {SCREEN_A, SCREEN_B, "name", ...}.
        vEachUse(s, "SCREEN_", "", [&](size_t u, size_t) {
            size_t b = u;
            while (b > 0 && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
            if (b == 0 || s[b - 1] != '{') return;
            size_t q = s.find(',', u);
            if (q == std::string::npos) return;
            q = uSkipBlanks(s, q + 1);
            if (s.compare(q, 7, "SCREEN_") != 0) return;
            q = s.find(',', q);
            if (q != std::string::npos) take(sLiteralName(s, uSkipBlanks(s, q + 1)));
        });
        vEachUse(s, "bHasEntry", "(", [&](size_t, size_t v) {
            const std::string sName = sLiteralName(s, uSkipBlanks(s, v));
            if (!sName.empty()) setAsked.insert(sName);
        });
    }
    for (const std::string& s : setAsked) m.erase(s);
    return m;
}

// The names registered once the program has started, written one a line.
bool bWriteStartRegistry(const std::string& sOut) {
    const std::string sRoot = N_TestSupport::sMakeTempFolder("tq_owners");
    if (sRoot.empty()) return false;
    N_Platform::vSetDataRoot(sRoot);
    bool bOk = false;
    {
        vBuildProgramProcessObjects();
        std::vector<std::string> vSwitches{"--headless"};
        C_ProgramParts tParts(vSwitches);
        std::ofstream out(sOut);
        for (const std::string& s : vEntryNames()) out << s << "\n";
        bOk = bool(out);
    }
    rProcessObjects().vReleaseAll();
    N_TestSupport::vRemoveTempFolder(sRoot);
    return bOk;
}

TEST(ServiceOwners, EveryCalledNameHasAnOwnerAtStart) {
    const auto mapCalled = mapCalledNames(TQ_SOURCE_DIR);
    // The reading itself: the dispatcher's table and its services are there.
    ASSERT_TRUE(mapCalled.count("iQuoteMain"));
    ASSERT_TRUE(mapCalled.count("vShowErrorMessage"));

    const std::string sFolder = N_TestSupport::sMakeTempFolder("tq_owner_list");
    ASSERT_FALSE(sFolder.empty());
    const std::string sList = sFolder + "/names";
    ASSERT_EQ(iInChild([&] { return bWriteStartRegistry(sList) ? 0 : 1; }), 0) << "the start-up in the child failed";
    std::set<std::string> setOwned;
    std::ifstream in(sList);
    for (std::string s; std::getline(in, s);) setOwned.insert(s);
    N_TestSupport::vRemoveTempFolder(sFolder);
    ASSERT_TRUE(setOwned.count("vShowErrorMessage")) << "the registry was not read";

    std::string sMissing;
    for (const auto& [sName, setFiles] : mapCalled) {
        if (setOwned.count(sName)) continue;
        sMissing += sName + " (called in";
        for (const std::string& s : setFiles) sMissing += " " + s;
        sMissing += ")\n";
    }
    EXPECT_EQ(sMissing, "") << "names called that nothing registers at start";
}

}  // namespace
