#include "shell/Bulletin.h"

#include "foundation/AppFolders.h"
#include "foundation/FolderUtil.h"
#include "foundation/WholeFile.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"
#include "shell/ShellServices.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace {

// The archive attribute of the original has no Linux twin: the viewed mark
// is the file's write time and size as they were when it was last viewed,
// kept in a list of the system folder. A file written since is new again.
const std::string& sSeenListPath() {
    static const std::string s = sSystemFile("NEWSSEEN.DAT");
    return s;
}

std::string sWriteStamp(const std::string& sFile) {
    struct stat st;
    if (::stat(N_Platform::sNativePath(sFile).c_str(), &st) != 0) return "";
    return std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
           std::to_string(st.st_size);
}

// Name (upper case) to stamp. Lines: stamp, a tab, the name.
std::map<std::string, std::string> mReadSeenList() {
    std::map<std::string, std::string> m;
    std::istringstream in;
    bOpenWholeNative(N_Platform::sNativePath(sSeenListPath()), in);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t tab = line.find('\t');  // a tab is never a Big5 trail byte
        if (tab != std::string::npos) m[line.substr(tab + 1)] = line.substr(0, tab);
    }
    return m;
}

// Removes trailing control characters; a trailing tab becomes a blank.
void vTrimTrailingControls(std::string& s) {
    while (!s.empty() && static_cast<unsigned char>(s.back()) < 0x20) {
        if (s.back() == '\t') {
            s.back() = ' ';
            break;
        }
        s.pop_back();
    }
}

}  // namespace

bool bBulletinIsNew(const std::string& sFile) {
    auto m = mReadSeenList();
    auto it = m.find(N_Platform::sBig5Upper(sFile));
    return it == m.end() || it->second != sWriteStamp(sFile);
}

void vMarkBulletinViewed(const std::string& sFile) {
    auto m = mReadSeenList();
    m[N_Platform::sBig5Upper(sFile)] = sWriteStamp(sFile);
    std::string text;
    for (const auto& [name, stamp] : m)
        if (N_Platform::bPathExists(name)) text += stamp + "\t" + name + "\r\n";
    std::string folder, name;
    N_Platform::vSplitWinPath(sSeenListPath(), folder, name);
    bMakeDirectoryTree(folder);
    bWriteFileAtomic(sSeenListPath(), text);
}

void vReadBulletinTitle(const std::string& sFile, std::string& sTitle) {
    sTitle.clear();
    FILE* f = N_Platform::pOpenFile(sFile, "rb");
    if (!f) return;
    char buf[512];
    if (std::fgets(buf, sizeof buf, f)) sTitle = buf;
    std::fclose(f);
    size_t nl = sTitle.find('\n');
    if (nl != std::string::npos) sTitle.resize(nl);
    sTitle.resize(N_Platform::uBig5CutPos(sTitle, 19));
    if (::strcasecmp(sFile.c_str(), "NEWS00.DOC") == 0) {
        size_t open = N_Platform::uBig5Find(sTitle, '(');
        size_t close = open == std::string::npos ? open : N_Platform::uBig5Find(sTitle, ')', open + 1);
        if (close != std::string::npos &&
            std::all_of(sTitle.begin() + open + 1, sTitle.begin() + close,
                        [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
            sTitle.resize(open);
    }
    vTrimTrailingControls(sTitle);
}

std::vector<T_BulletinEntry> vFindBulletins() {
    std::vector<std::string> names;
    C_FindFile find;
    for (bool ok = find.bFindFirst("NEWS*.DOC"); ok; ok = find.bFindNext())
        if (!find.bIsFolder() && find.tData().llSize >= kMinBulletinSize) names.push_back(find.sFileName());
    // Sorted before the first 20 are taken, so the list does not depend on
    // the order the folder happens to give.
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) < 0; });
    if (names.size() > kMaxBulletins) names.resize(kMaxBulletins);
    std::vector<T_BulletinEntry> v;
    for (const std::string& n : names) {
        T_BulletinEntry e;
        e.sFile = n;
        vReadBulletinTitle(n, e.sTitle);
        e.bNew = bBulletinIsNew(n);
        v.push_back(e);
    }
    return v;
}

std::vector<std::string> vBulletinMenuItems(const std::vector<T_BulletinEntry>& vEntries) {
    std::vector<std::string> items;
    auto item = [](char cLetter, const std::string& sText, bool bNew) {
        std::string s = std::string(bNew ? "*" : " ") + "  " + cLetter + " " + sText;
        return s.substr(0, N_Platform::uBig5CutPos(s, 24));
    };
    for (size_t i = 0; i < vEntries.size(); ++i)
        items.push_back(item(static_cast<char>('A' + i), vEntries[i].sTitle, vEntries[i].bNew));
    items.push_back(item('Q', "離開", false));
    return items;
}

int iChooseBulletin(const std::vector<T_BulletinEntry>& vEntries) {
    int i = rShellDialogs().iShowListMenu(vBulletinMenuItems(vEntries));
    if (i == kListMenuCancel || i < 0 || i >= static_cast<int>(vEntries.size())) return -1;
    return i;
}

int iShowBulletins() {
    C_FindFile probe;
    if (!probe.bFindFirst("NEWS*.DOC")) {
        rShellDialogs().vBeepAndWait(100);
        return 0;
    }
    std::vector<T_BulletinEntry> entries = vFindBulletins();
    while (true) {
        int i = iChooseBulletin(entries);
        if (i < 0) break;
        rShellDialogs().vShowTextFile(entries[i].sFile, entries[i].sTitle);
        if (entries[i].bNew) {
            vMarkBulletinViewed(entries[i].sFile);
            entries[i].bNew = false;
        }
    }
    return 0;
}
