#pragma once
// Outside programs started by the shell: the print helper and the
// remote-assistance program. The program folder is written by the server's
// file pushes, so a program is started only when the manifest
// "PROGRAMS.SHA256" (lines "<sha-256 hex>  <name>") names it and the file's
// checksum matches; it runs by absolute path, without a shell and without
// the program's descriptors.
#include <string>
#include <vector>

constexpr const char* kProgramManifest = "PROGRAMS.SHA256";

struct T_ManifestEntry {
    std::string sSha256;  // lower-case hex
    std::string sName;
};

// Lines that do not parse are traced and skipped.
std::vector<T_ManifestEntry> vReadProgramManifest();
// The print helper among the names: those matching "KIVPRNT*.EXE" whose
// eighth character is a digit, the greatest by case-insensitive comparison;
// "KIVPRNT.EXE" when none matches.
std::string sChoosePrintHelper(const std::vector<std::string>& vNames);
// Lower-case hex SHA-256 of a file; empty when it cannot be read.
std::string sFileSha256(const std::string& sNativePath);
// The absolute path of a program named in the manifest whose checksum
// matches; empty (and traced) otherwise.
std::string sVerifiedProgram(const std::string& sName);
// "host:port" with a host of letters, digits, '.', '-' (or a bracketed IPv6
// address) and a port 1-65535.
bool bValidEndpoint(const std::string& sEndpoint);
// The remote-assistance address that a network check found reachable (the
// first line of "RemotMsg.DAT"); the program started at exit prefers it to
// the configured endpoint. False (nothing changed) for a text that is not
// host:port; empty clears it.
bool bSetRemoteAssistEndpoint(const std::string& sEndpoint);
std::string sRemoteAssistEndpoint();
// Starts the program by absolute path with the arguments; no shell, no
// inherited descriptors beyond 0-2; reaped as it ends. False when it could
// not start.
bool bSpawnProgram(const std::string& sPath, const std::vector<std::string>& vArgs);
// The same, and waits until the program has ended (it leaves no zombie);
// false when it could not start or did not exit with status 0.
bool bRunProgramToEnd(const std::string& sPath, const std::vector<std::string>& vArgs);
