#pragma once
// Every whole-file read of a user file goes through here. It never throws,
// and tells a file that is not there from one that is there but cannot be
// read: a folder or another non-file in its place, no read rights, an I/O
// error. Such a file is left exactly as it is: its reader must neither
// replace it nor save over it while the program runs.
#include <iosfwd>
#include <string>

enum class E_FileRead {
    kRead,         // the bytes are the whole file
    kMissing,      // nothing by that name
    kNotRegular,   // a folder (or another non-file) in the file's place
    kNotReadable,  // a file that cannot be opened or read through
};

// The whole file at a program path ("SYSTEM\01\NQUOSCRN.SET"; an absolute
// native path passes through). A file there that cannot be read is traced
// with its name and why when a read first finds it so (not again at every
// read while it stays so); sBytes is then empty.
E_FileRead eReadWholeFile(const std::string& sPath, std::string& sBytes);
// The same for a native path.
E_FileRead eReadWholeNative(const std::string& sNative, std::string& sBytes);
// The native path was found there but unreadable by the last read of it in
// this run: the file writers leave it as it is.
bool bUnreadThisRun(const std::string& sNative);
// The whole file at a native path as a memory stream, for the readers that
// take it line by line or record by record: they then read it as they would
// the file, and a folder or an unreadable file in its place reads as one that
// did not open (the stream failed, the file traced) instead of stopping the
// program or reading as empty. False unless kRead.
bool bOpenWholeNative(const std::string& sNative, std::istringstream& in, E_FileRead* pRead = nullptr);
// A file is there but could not be read: kNotRegular or kNotReadable.
inline bool bThereButUnread(E_FileRead e) { return e == E_FileRead::kNotRegular || e == E_FileRead::kNotReadable; }
// What the user is told of such a file: "NQUOSCRN.SET 無法讀取, 不寫入".
std::string sUnreadFileMessage(const std::string& sPath, E_FileRead e);
// The same for a file (program path) whose last read in this run found it
// there but unreadable, answered once a run for each file: the screen where
// the user changes what it holds says it when it opens, since what is
// changed there is not saved. "" when the file read, or was said before.
std::string sUnreadFileMessageOnce(const std::string& sPath);
// A save refused since the file (program or native path) is there but
// unreadable: the teller installed here is given the path, and says
// sUnreadFileMessageOnce's text where the user changed the file (the
// program's: on the screen of the thread that saves, none for a thread
// without one). Without a teller the refusal is only traced.
using PFN_UnreadFileTeller = void (*)(const std::string& sPath);
void vSetUnreadFileTeller(PFN_UnreadFileTeller pfn);
void vTellRefusedUnreadSave(const std::string& sPath);
