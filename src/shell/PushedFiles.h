#pragma once
// What a file pushed by the quote server may replace. Names outside the data
// root are refused by the transfer itself; beyond that, a push never decides
// where the terminal connects or what it runs:
// - the program-start check's manifest ("PROGRAMS.SHA256", in any folder)
//   is never taken from a push;
// - a pushed "CONFIG.DAT" replaces the user's file except for the keys of
//   the server addresses and ports, the LAN relay, the packet replay, the
//   trade-report passwords and the remote-service switches: those stay as
//   the user's file has them.
#include <string>
#include <vector>

enum class E_PushedFile { kTake, kRefuse, kMergeConfig };

// By the last part of the name the server gave (program path form).
E_PushedFile ePushedFileKind(const std::string& sName);
// The key is one the user's file keeps against a push.
bool bConfigKeyKeptFromPush(const std::string& sKey);
// The pushed CONFIG.DAT text with the kept keys as the user's text has
// them: the pushed lines of those keys are dropped, in any section, and the
// user's lines of them in its "[SYSTEM]" section (the one the program reads)
// follow the pushed file's first "[SYSTEM]" line (or open that section at the
// end of a file of other sections, or at the start of one of none).
// vChanged receives the kept keys the push would have changed.
std::string sMergePushedConfig(const std::string& sUser, const std::string& sPushed,
                               std::vector<std::string>& vChanged);
