#pragma once
// What a file pushed by the quote server may replace. Names outside the data
// root are refused by the transfer itself; beyond that, a push never decides
// where the terminal connects or what it runs. A push is judged by the file
// it would write (its native path, compared in the path mapping's letter-case
// rule), never by the text of its name:
// - a name the path mapping would alter (an empty part, ".", blanks at the
//   ends of a part, a NUL) is refused: it would write another file than it
//   says;
// - the program-start check's manifest ("PROGRAMS.SHA256", in any folder),
//   and a folder in the place of it or of a CONFIG.DAT the program reads,
//   is never taken from a push; nor is a folder that holds one of them
//   renamed or deleted (the LAN node's folder: renamed away and another
//   renamed into its place, its CONFIG.DAT would be the server's whole);
// - a pushed CONFIG.DAT that the program reads (the data root's, and in the
//   LAN edition the node's copy) is laid over the user's file: the keys of
//   the server addresses and ports, the LAN relay, the packet replay, the
//   trade-report passwords and the remote-service switches stay as the
//   user's file has them.
#include <cstdint>
#include <string>
#include <vector>

enum class E_PushedFile { kTake, kRefuse, kMergeConfig };

// The largest file a push may bring: a new version's setup, the largest of
// the kinds the server sends (name tables, history, news, new versions), is
// tens of megabytes. A push must also leave this much free on the disk.
constexpr int64_t kMostPushedBytes = int64_t{128} << 20;

// What the path mapping would change in a name from the server ("" when it
// maps as written): "a NUL", "an empty part", "a \".\" part", "blanks at a
// part's end".
std::string sAlteredNamePart(const std::string& sName);
// By the native path the name maps to (sNative, from the data-root fence).
// A name the mapping alters is refused.
E_PushedFile ePushedFileKind(const std::string& sName, const std::string& sNative);
// The key is one the user's file keeps against a push.
bool bConfigKeyKeptFromPush(const std::string& sKey);

struct T_PushedConfig {
    std::string sMerged;                // the file to write, in the settings writer's form
    std::vector<std::string> vChanged;  // kept keys the push would have changed
    std::string sWhyNot;                // why the push is refused ("" when taken)
    bool bPushedDamaged = false;        // refused for the pushed file's own lines
};
// The user's CONFIG.DAT (sUserNative, which may be missing) with the pushed
// one (sPushedNative) laid over it, both read by the settings reader: every
// pushed key replaces or joins the user's (keys before any section count as
// "[SYSTEM]", the section the program reads), except the kept keys and the
// file's form version, which stay as the user's file has them in every
// section. A key the push lacks stays. The LAN node's copy, while missing,
// is made from the data root's CONFIG.DAT, the one the node reads in its
// place (that file is not written). Refused (sWhyNot) when the pushed file
// does not read whole (a line skipped or cut, a NUL) or the user's file is
// there but cannot be read.
T_PushedConfig tMergePushedConfig(const std::string& sUserNative, const std::string& sPushedNative);
