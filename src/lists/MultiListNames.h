#pragma once
// The names of the ten self-select lists: "MutiUser.txt" of the calling
// window's settings folder, ten lines "[1]name" … "[9]name", "[0]name"
// (line i names list i - 1), CR LF on disk. The reader of one name, the
// chooser that shows the ten names as a menu and lets the user rename them,
// and the per-window text file under both.
#include "gui/UserPortfolioMeun.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class C_TaskTextFile {
public:
    static constexpr int kLineBytes = 42;   // a line buffer: 40 characters and the end
    C_TaskTextFile() = default;
    ~C_TaskTextFile();
    C_TaskTextFile(const C_TaskTextFile&) = delete;
    C_TaskTextFile& operator=(const C_TaskTextFile&) = delete;

    // Closes an open file, read position 0; opens the window's file of the
    // name with the mode. Other writers are kept out while it is open (a
    // second one fails to open).
    bool bOpenTaskTextFile(const std::string& sName, const char* pszMode);
    // The next line, blanks and tabs before it skipped, at most 40
    // characters, without its line end; true at the end of the file.
    bool bReadLine(char* pBuffer);
    // The ten default lines, flushed; read position 0.
    bool bWriteDefaultNames();
    // Size in bytes, 0 when it cannot be told; the read position is kept.
    int64_t lGetSize();
    void vClose();
    bool bIsOpen() const { return m_pFile != nullptr; }

private:
    std::FILE* m_pFile = nullptr;
    long m_lPos = 0;
};

// The name of list n (0-9) into pszOut (at least 38 bytes): n when read; 10
// when n is not 0-9; -1 when the file fails.
int iGetMultiListName(char* pszOut, int n);
// The ten names as a menu ("[E]" renames the entry under the cursor): the
// chosen list 0-9, -1 when left. The file is written only when a name
// changed, through a new file put in place of the old one.
int iChooseMultiList();

// Writes the lines (each through sMultiListLine) in place of the file: a
// new file renamed over it; false, the old file kept, when that fails.
bool bWriteMultiListNames(const std::vector<std::string>& vLines);

// The line written for a name: "[d]" and the name, cut to 24 bytes without
// splitting a Big5 character.
std::string sMultiListLine(const std::string& sEntry);

// The portfolio name dialogs read their first names from "MutiUser.txt".
class C_MultiUserNames : public N_DialogBoxes::I_MultiUserNames {
public:
    int iReadMutiUserName(std::string& sName, int i) override;
};
