#pragma once
// The services of higher subsystems that the task state, backups, function
// menus, stock pages and the text viewer reach through narrow interfaces.
// Start-up calls vTraceMissingFrameServices once, after wiring what exists,
// so that every stand-in still in use is visible.
#include <string>
#include <vector>

namespace N_Frame {

// The names of the interfaces nobody installed yet.
std::vector<std::string> vMissingFrameServices();
// One trace line per missing interface.
void vTraceMissingFrameServices();

}  // namespace N_Frame
