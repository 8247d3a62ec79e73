/*
 * Keeps the ten list names in a text file and lets the user pick or rename a list in a menu.
 * Reading goes through C_TaskTextFile, which holds an exclusive lock from open to close and keeps
 * its own read offset. A line's place in the file, not the digit in its brackets, decides which
 * list it names. iChooseMultiList reads the lines, closes the file, runs the menu over editable
 * buffers and hands changed lines to bWriteMultiListNames, which replaces the file as a whole.
 */
#include "lists/MultiListNames.h"

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "frame/MenuEngine.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"

#include <sys/file.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

const char* const kFile = "MutiUser.txt";
constexpr int kLineChars = 40;
constexpr size_t kWrittenBytes = 24;

std::string sDefaultLine(int i) { return "[" + std::to_string((i + 1) % 10) + "]多重自選股"; }

// Opens MutiUser.txt for reading and writing (created when absent) and
// fills an empty one with the default lines.
bool bOpenNames(C_TaskTextFile& f) {
    // "r+" fails on a missing file and "w+" empties an existing one, so the mode depends on
    // whether the file is there.
    const bool bExists = N_Platform::bPathExists(sTaskFile(kFile));
    if (!f.bOpenTaskTextFile(kFile, bExists ? "r+" : "w+")) return false;
    if (f.lGetSize() == 0) f.bWriteDefaultNames();
    return true;
}

}  // namespace

C_TaskTextFile::~C_TaskTextFile() { vClose(); }

void C_TaskTextFile::vClose() {
    if (!m_pFile) return;
    ::flock(::fileno(m_pFile), LOCK_UN);
    std::fclose(m_pFile);
    m_pFile = nullptr;
}

bool C_TaskTextFile::bOpenTaskTextFile(const std::string& sName, const char* pszMode) {
    vClose();
    m_lPos = 0;
    const std::string sPath = N_Platform::sNativePath(sTaskFile(sName));
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(sPath).parent_path(), ec);
    m_pFile = std::fopen(sPath.c_str(), pszMode);
    if (!m_pFile) return false;
    // Another writer at the same moment is refused, as the share mode did.
    if (::flock(::fileno(m_pFile), LOCK_EX | LOCK_NB) != 0) {
        iBugOut(0, "[C_TaskTextFile] %s 使用中, 無法開啟", sName.c_str());
        std::fclose(m_pFile);
        m_pFile = nullptr;
        return false;
    }
    return true;
}

// The last line comes back together with true, so a caller must use the buffer before it acts on
// the result. A closed file gives an empty line and true.
bool C_TaskTextFile::bReadLine(char* pBuffer) {
    pBuffer[0] = '\0';
    // Seeking to the kept offset undoes the one-character look-ahead of the previous call. It also
    // permits reading right after bWriteDefaultNames has written to the same stream.
    if (!m_pFile || std::fseek(m_pFile, m_lPos, SEEK_SET) != 0) return true;
    int c = std::fgetc(m_pFile);
    while (c == ' ' || c == '\t') c = std::fgetc(m_pFile);
    int n = 0;
    while (c != EOF && c != '\n' && n < kLineChars) {
        pBuffer[n++] = static_cast<char>(c);
        c = std::fgetc(m_pFile);
    }
    // A CR LF line end as the text mode reads it.
    if (n > 0 && pBuffer[n - 1] == '\r' && (c == '\n' || c == EOF)) --n;
    pBuffer[n] = '\0';
    while (c != EOF && c != '\n') c = std::fgetc(m_pFile);
    m_lPos = std::ftell(m_pFile);
    if (c == EOF) return true;
    // The end is reached when nothing follows the line end.
    const int next = std::fgetc(m_pFile);
    return next == EOF;
}

bool C_TaskTextFile::bWriteDefaultNames() {
    if (!m_pFile) return false;
    std::fseek(m_pFile, 0, SEEK_SET);
    for (int i = 0; i < 10; ++i) std::fprintf(m_pFile, "%s\r\n", sDefaultLine(i).c_str());
    std::fflush(m_pFile);
    m_lPos = 0;
    return true;
}

int64_t C_TaskTextFile::lGetSize() {
    if (!m_pFile) return 0;
    const long lKeep = std::ftell(m_pFile);
    if (std::fseek(m_pFile, 0, SEEK_END) != 0) return 0;
    const long lSize = std::ftell(m_pFile);
    std::fseek(m_pFile, lKeep, SEEK_SET);
    return lSize < 0 ? 0 : lSize;
}

// "[1]" takes 3 bytes and ten double-byte characters 20; an eleventh would fill bytes 24 and 25,
// so it is dropped whole and 23 bytes remain.
std::string sMultiListLine(const std::string& sEntry) {
    return sEntry.substr(0, N_Platform::uBig5CutPos(sEntry, kWrittenBytes));
}

// For n of 0-9, only a result equal to n means that a name was read. A file with too few lines
// gives the index of its last line and an empty pszOut: three lines and n = 5 give 2.
int iGetMultiListName(char* pszOut, int n) {
    if (pszOut) pszOut[0] = '\0';
    C_TaskTextFile f;
    if (!bOpenNames(f)) return -1;
    int iLast = -1;
    char ac[C_TaskTextFile::kLineBytes] = {};
    for (int i = 0; i < 10; ++i) {
        const bool bEnd = f.bReadLine(ac);
        iLast = i;
        if (i == n) {
            // The name begins after "[d]".
            const size_t u = std::strlen(ac);
            std::snprintf(pszOut, 38, "%.37s", u > 3 ? ac + 3 : "");
            return n;
        }
        if (bEnd) break;
    }
    return n >= 0 && n <= 9 ? iLast : 10;
}

bool bWriteMultiListNames(const std::vector<std::string>& vLines) {
    // Written whole under another name, then put in place: a failure keeps
    // the names that were there.
    const std::string sPath = N_Platform::sNativePath(sTaskFile(kFile));
    const std::string sTemp = sPath + ".new";
    std::FILE* p = std::fopen(sTemp.c_str(), "wb");
    bool bOk = p != nullptr;
    for (size_t i = 0; bOk && i < vLines.size(); ++i)
        bOk = std::fprintf(p, "%s\r\n", sMultiListLine(vLines[i]).c_str()) > 0;
    // Buffered text may reach the disk only in fclose, so a failure there must stop the rename
    // too.
    if (p && std::fclose(p) != 0) bOk = false;
    std::error_code ec;
    if (bOk) std::filesystem::rename(sTemp, sPath, ec);
    if (!bOk || ec) {
        std::filesystem::remove(sTemp, ec);
        iBugOut(0, "[iChooseMultiList] %s 寫入失敗, 名稱未變", kFile);
        return false;
    }
    return true;
}

int iChooseMultiList() {
    std::vector<std::string> vLines;
    {
        // The inner scope closes the file and drops its lock before the menu waits for the user.
        C_TaskTextFile f;
        if (!bOpenNames(f)) return -1;
        char ac[C_TaskTextFile::kLineBytes] = {};
        for (int i = 0; i < 10; ++i) {
            const bool bEnd = f.bReadLine(ac);
            vLines.emplace_back(ac);
            if (bEnd) break;
        }
    }
    while (vLines.size() < 10) vLines.push_back(sDefaultLine(static_cast<int>(vLines.size())));
    // Taken after the missing lines were filled in, so defaults added in memory do not by
    // themselves cause a write.
    const std::vector<std::string> vBefore = vLines;
    // The menu engine renames in place in buffers of 25 bytes.
    std::vector<std::vector<char>> vBuf(12, std::vector<char>(C_TaskTextFile::kLineBytes, '\0'));
    for (size_t i = 0; i < 10; ++i) std::snprintf(vBuf[i].data(), vBuf[i].size(), "%s", vLines[i].c_str());
    std::snprintf(vBuf[10].data(), vBuf[10].size(), "%s", "[Q]  離  開  ");
    std::snprintf(vBuf[11].data(), vBuf[11].size(), "%s", "[E] 編輯名稱");
    std::vector<char*> vPtr;
    // The menu edits through these pointers, so vBuf must not be resized before the names are read
    // back.
    for (auto& b : vBuf) vPtr.push_back(b.data());
    std::vector<int32_t> vHot = {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 'Q', 'E'};
    int16_t iChanges = 0;
    int32_t r = -1;
    // "[E] 編輯名稱" itself only names the rename key: choosing it opens the
    // menu again on the first list, never answers a list number.
    do {
        r = N_Frame::iShowListMenu(vPtr.data(), vHot.data(), 12, &iChanges, false, 0, N_Frame::RENAME_USER_LISTS, 0);
    } while (r == 11);
    // Renames are kept even when the menu is left without a choice.
    for (size_t i = 0; i < 10; ++i) vLines[i] = sMultiListLine(vBuf[i].data());
    if (vLines != vBefore) bWriteMultiListNames(vLines);
    return r >= 0 && r <= 9 ? r : -1;
}

int C_MultiUserNames::iReadMutiUserName(std::string& sName, int i) {
    char ac[C_TaskTextFile::kLineBytes] = {};
    // A file too short to hold line i answers with a smaller number, which becomes an empty name
    // and -1.
    const int r = iGetMultiListName(ac, i);
    sName = r == i ? ac : "";
    return r == i ? r : -1;
}
