#pragma once
// What a file pushed by the quote server may replace. Names outside the data
// root are refused by the transfer itself; beyond that, a push never decides
// where the terminal connects or what it runs. A push is judged by the file
// it would write (its native path, compared in the path mapping's letter-case
// rule), never by the text of its name:
// - a name the path mapping would alter (an empty part, ".", blanks at the
//   ends of a part, a NUL), or that another system reads as another file (a
//   dot at a part's end, a control byte), is refused: it would write another
//   file than it says;
// - the single-instance lock file ("TWQUOTE.LCK" of the data root) is never
//   taken, renamed nor deleted from a push: a second copy would start;
// - the program-start check's manifest ("PROGRAMS.SHA256", in any folder),
//   and a folder in the place of it or of a CONFIG.DAT the program reads,
//   is never taken from a push; nor is a folder that holds one of them
//   renamed or deleted (the LAN node's folder: renamed away and another
//   renamed into its place, its CONFIG.DAT would be the server's whole);
// - a pushed CONFIG.DAT that the program reads or may read (the data
//   root's, and every node's copy: the CONFIG.DAT of a folder of the data
//   root whose name could be a node id, at most eight characters, whatever
//   the LAN mode and node id of the moment) is laid over the user's file:
//   the keys of the server addresses and ports, the LAN relay and the LAN
//   role (NETWARE(Y/N), DATASERVER(Y/N), HAVEDOSCLIENT), the packet
//   recording and replay, the trade-report passwords, the trade-report
//   senders heard (DEAL_SENDERS, IPX_DEAL) and the remote-service switches
//   stay as the user's file has them; nothing is written below a node copy,
//   and a node folder holding one is neither renamed, deleted nor replaced.
#include <cstdint>
#include <string>
#include <vector>

enum class E_PushedFile { kTake, kRefuse, kMergeConfig };

// The largest file a push may bring: a new version's setup, the largest of
// the kinds the server sends (name tables, history, news, new versions), is
// tens of megabytes.
constexpr int64_t kMostPushedBytes = int64_t{128} << 20;
// A push must fit in the disk's free room with this much to spare, so that
// the day's tick and user files still find room after it.
constexpr int64_t kPushDiskMargin = int64_t{8} << 20;
// The largest pushed CONFIG.DAT taken: the file holds a few hundred keys
// (some kilobytes); four MiB is some hundred thousand keys, more than any
// settings file has reason to hold, and still reads in a fraction of a second.
constexpr int64_t kMostPushedConfigBytes = int64_t{4} << 20;

// What the path mapping would change in a name from the server, or what
// another system would read as another file ("" when it maps as written):
// "a NUL", "a control byte" (any byte below 0x20, and DEL), "an empty part",
// "a \".\" part", "blanks at a part's end", "a dot at a part's end".
std::string sAlteredNamePart(const std::string& sName);
// By the native path the name maps to (sNative, from the data-root fence).
// A name the mapping alters is refused.
E_PushedFile ePushedFileKind(const std::string& sName, const std::string& sNative);
// A folder renamed from the server to a node folder's name (sNewNative) would
// bring its CONFIG.DAT (sOldNative holds one) in as a node's copy, whole.
bool bRenameBringsNodeCopy(const std::string& sOldNative, const std::string& sNewNative);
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
// section. A key the push lacks stays. A node's copy, while missing, is made
// from the data root's CONFIG.DAT, the one the node reads in its place (that
// file is not written). Refused (sWhyNot) when the pushed file does not read
// whole (a line skipped or cut, a NUL), is larger than
// kMostPushedConfigBytes (not read at all) or the user's file is there but
// cannot be read.
T_PushedConfig tMergePushedConfig(const std::string& sUserNative, const std::string& sPushedNative);
