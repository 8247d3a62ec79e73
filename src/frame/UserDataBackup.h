#pragma once
// Backups of user data as zip archives: the layout scenarios (TASK and
// SYSTEM less the machine files), the user stock lists, the user sectors
// and the notes database. All return true on success.
#include <string>

namespace N_Frame {

// Where the boxes and trace lines of the backups go; tests record them.
class I_BackupReporter {
public:
    virtual ~I_BackupReporter() = default;
    // The formatted message box for about 5 s or until a key.
    virtual void vMessage(const std::string& sText) = 0;
    // The error box shown without waiting while a layout loads.
    virtual void vShowLoading(const std::string& sText) = 0;
    virtual void vTrace(const std::string& sText) = 0;
};
// Null restores the message boxes and the debug trace.
void vSetBackupReporter(I_BackupReporter* p);

// The notes store keeps NOTE\NoteDB open; a restore closes it before the
// file is replaced and opens it again afterwards.
class I_NotesStoreHook {
public:
    virtual ~I_NotesStoreHook() = default;
    virtual void vCloseNotesStore() = 0;
    virtual void vReopenNotesStore() = 0;
};
// Null: no notes store attached (traced once at the first restore).
void vSetNotesStoreHook(I_NotesStoreHook* p);
bool bNotesStoreHookAttached();

constexpr const char* kUserListPackList = "compresslist.txt";
constexpr const char* kLayoutExcludeList = "delelist.txt";

bool bBackupLayoutArchive(int iGroup, int iCategory, bool bMessage);
bool bRestoreLayoutArchive(int iGroup, bool bCheckOnly, bool bMessage);
bool bBackupUserLists();
bool bRestoreUserLists();
bool bBackupUserSectors();
bool bRestoreUserSectors();
bool bBackupNotes();
bool bRestoreNotes();
bool bBuildUserListPackList();
bool bBuildLayoutExcludeList();

// Archive paths (program paths).
std::string sCustomLayoutArchive(int iGroup);
std::string sDefaultLayoutArchive(int iGroup);

}  // namespace N_Frame
