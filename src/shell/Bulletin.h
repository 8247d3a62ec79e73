#pragma once
// The bulletin viewer: the files NEWS*.DOC of the working folder as a menu,
// each shown in the text viewer; a bulletin is marked new until it has been
// viewed once after it was last written.
#include <string>
#include <vector>

struct T_BulletinEntry {
    std::string sTitle;   // at most 20 bytes
    std::string sFile;
    bool bNew = false;
};

constexpr int kMaxBulletins = 20;
constexpr long kMinBulletinSize = 128;

// The listed bulletins: files of at least 128 bytes, sorted by name without
// regard to case, at most 20.
std::vector<T_BulletinEntry> vFindBulletins();
int iShowBulletins();
// The first line of the file, at most 19 bytes.
void vReadBulletinTitle(const std::string& sFile, std::string& sTitle);
// The menu item texts, the exit item last.
std::vector<std::string> vBulletinMenuItems(const std::vector<T_BulletinEntry>& vEntries);
// The chosen index, or -1.
int iChooseBulletin(const std::vector<T_BulletinEntry>& vEntries);
// Whether a bulletin was written since it was last viewed, and the mark that
// it has been viewed.
bool bBulletinIsNew(const std::string& sFile);
void vMarkBulletinViewed(const std::string& sFile);
