#pragma once
// The user's notes 1-6 on a commodity, kept by the notes database of the
// notes subsystem; the update hub reads and writes them through this door.
#include <cstdint>
#include <string>

class I_UserNotes {
public:
    virtual ~I_UserNotes() = default;
    virtual std::string sGetNote(const std::string& sInputCode, int32_t iNote) = 0;
    virtual void vSetNote(const std::string& sInputCode, int32_t iNote, const std::string& sText) = 0;
};

// The program's notes database; null until the notes subsystem installs it.
// A missing one reads empty notes and keeps none, traced once.
void vSetUserNotes(I_UserNotes* pNotes);
I_UserNotes* pUserNotes();
