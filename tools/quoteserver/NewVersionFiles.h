#pragma once
// What the server plays for the terminal's new-version download (request
// code 8): the package "TEST.PKZ" with its Ed25519 signature
// "TEST.PKZ.SIG" made with a fixed test key (or a wrong one), then the
// maintenance commands of the session before its DONE.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace N_QuoteServer {

constexpr int kTeleCodeNewVersion = 8;

// The test key's public half, 64 hex digits (the terminal's twquote.pub).
std::string sTestPublisherKey();

// The package and its signature; bBadSignature signs other bytes.
std::vector<std::pair<std::string, std::vector<uint8_t>>> vNewVersionFiles(bool bBadSignature);

// The session's commands before DONE, each ':' text with its NUL: REVER
// of the package, and with bMore VER, a PRINT of the call to download,
// another PRINT, an unknown word and a DOS line (which the terminal refuses).
std::vector<std::vector<uint8_t>> vNewVersionCommands(bool bMore);

}  // namespace N_QuoteServer
