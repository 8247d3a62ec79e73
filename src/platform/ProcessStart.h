#pragma once
// Starting helper programs of the system (the desktop's URL opener and the
// like) without a shell: the program is looked for only in the system's
// program folders, never in the working folder or along PATH, and gets an
// argument vector. The child is reaped in the background.
#include <string>
#include <vector>

namespace N_Platform {

// The absolute path of a system program; empty when none is installed.
std::string sFindSystemProgram(const std::string& sName);

// Starts the program with the arguments, descriptors above 2 closed.
// False when it is not installed or could not start.
bool bStartSystemProgram(const std::string& sName, const std::vector<std::string>& vArgs);

}  // namespace N_Platform
