#pragma once
// The pushes the file client refused for their size or the disk's room,
// said on the screen's status line once each: during a log-in after the
// server's " NAME OK." for the file when it sends one, or else when the
// log-in's files are done; in real time at once.
#include <string>
#include <vector>

enum class E_PushRefusal { kTooLarge, kNoRoom };

// Notes a refused push (the name as the server sent it); in real time says it.
void vNotePushRefused(const std::string& sName, E_PushRefusal eWhy);
// The status-line text of the noted refusal of this name (letter case and
// folder separators aside), forgotten once answered; "" when none is noted.
std::string sTakePushRefusal(const std::string& sName);
// The texts of every refusal noted and not yet said, forgotten afterwards.
std::vector<std::string> vTakePushRefusals();
