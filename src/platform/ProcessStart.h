#pragma once
// Starting programs without a shell: an absolute path and an argument
// vector, descriptors above 2 closed. System helpers (the desktop's URL
// opener and the like) are looked for only in the system's program folders,
// never in the working folder or along PATH.
#include <string>
#include <vector>

namespace N_Platform {

// The absolute path of a system program; empty when none is installed.
std::string sFindSystemProgram(const std::string& sName);

// Starts the program at the absolute path sPath: its process id, or -1
// (with the reason's errno code in *piError) when it could not start.
int iStartProgram(const std::string& sPath, const std::vector<std::string>& vArgs, int* piError = nullptr);
// A child started and not waited for: reaped in the background as it ends,
// so that it leaves no zombie.
void vReapWhenEnded(int iPid);

// Starts the system program with the arguments, reaped as it ends. False
// when no such system program is there or it could not start.
bool bStartSystemProgram(const std::string& sName, const std::vector<std::string>& vArgs);

}  // namespace N_Platform
