#pragma once
// A user file that does not read whole is never lost: its bytes are kept
// beside it as "<name>.bad" before anything may be saved over it. Every
// reader of a file the user keeps (settings, lists, formulas) sets its
// damaged files aside through this one routine.
#include <string>

// Copies the file byte for byte to "<path>.bad" and traces the copy with
// what was wrong (sWhy). A ".bad" holding other bytes is kept too: the copy
// then goes to ".bad2", ".bad3" ...; one that already holds these bytes is
// the copy. Answers the copy's path, "" when none could be made (then the
// caller must save nothing over the file), and "" without a trace for a
// file that is not there.
std::string sKeepDamagedCopy(const std::string& sPath, const std::string& sWhy);
// The same for bytes held in memory (what was read, or what came for the
// file): kept as "<path>.bad" (".bad2" ...) beside the path.
std::string sKeepDamagedBytes(const std::string& sPath, const std::string& sBytes, const std::string& sWhy);
// For a writer about to replace a file that does not read whole: true when
// the file is not there or its bytes are kept aside (so the save may go on),
// false when no copy could be made and the save must not happen.
bool bDamagedFileSetAside(const std::string& sPath, const std::string& sWhy);
// The last part of a program path ("SYSTEM\01\NQUOSCRN.SET" gives
// "NQUOSCRN.SET"), for messages that name a file to the user.
std::string sDamagedFileName(const std::string& sPath);
// The message that tells the user of it: "ROBOT.DAT 讀取不完整, 原檔存成
// ROBOT.DAT.bad", or ", 無法另存, 不寫入" when no copy could be made (sCopy
// empty or "-").
std::string sDamagedFileMessage(const std::string& sPath, const std::string& sCopy);
