#pragma once
// The user's six notes per stock in NOTE\NoteDB: one connection, shared by
// the screen threads through the update hub and closed around a restore of
// the notes backup. The hub reaches it as I_UserNotes, the backup as the
// notes-store hook.
#include "frame/UserDataBackup.h"
#include "kernel/UserNotes.h"

#include <memory>
#include <mutex>
#include <string>

class CppSQLite3DB;

// The column of note field 1 to 6 ("Title", "Title2" … "Title6"); empty,
// with the trace line "[NOTE\NoteDB] 未定義的備註欄位[%d]", for any other.
std::string sNoteColumn(int iField);

// At most the first 20 bytes of a note, stopping at a zero byte and never
// inside a double-byte character.
std::string sCutNoteText(const std::string& sText);

class C_UserNoteDB : public I_UserNotes, public N_Frame::I_NotesStoreHook {
public:
    // sFolder is a program path; the database is "<folder>\NoteDB".
    explicit C_UserNoteDB(std::string sFolder = "NOTE");
    ~C_UserNoteDB() override;
    C_UserNoteDB(const C_UserNoteDB&) = delete;
    C_UserNoteDB& operator=(const C_UserNoteDB&) = delete;

    // The first read or write opens it; a failed open stays closed.
    bool bGetNote(const std::string& sStockId, std::string& sOut, int iField);
    bool bSetNote(const std::string& sStockId, const std::string& sText, int iField);
    bool bIsOpen();
    // Exit has begun: reads give false and "", writes are skipped.
    void vDestroy();

    std::string sGetNote(const std::string& sInputCode, int32_t iNote) override;
    void vSetNote(const std::string& sInputCode, int32_t iNote, const std::string& sText) override;
    void vCloseNotesStore() override;
    void vReopenNotesStore() override;

private:
    bool bOpenLocked();
    void vCheckTableLocked();
    void vEnsureOpenLocked();
    void vTraceFault(int iLine, int iCode);

    std::mutex m_lock;
    std::string m_sFolder;
    std::unique_ptr<CppSQLite3DB> m_pDb;
    bool m_bTried = false;     // the first use opened it (or failed to)
    bool m_bOpen = false;
    bool m_bDestroyed = false;
};

// The program's store: installed for the hub and the backup at start,
// destroyed when the program closes.
void vInstallUserNoteDB();
void vRemoveUserNoteDB();
