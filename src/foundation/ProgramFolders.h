#pragma once
// The folder tree a cycle needs below the working folder, the per-node and
// per-window folders, and the station file SYSTEM\USER_ID.DAT with the rack,
// channel and station numbers the quote server assigned.
#include <cstdint>
#include <string>

// Creates the system folders; false (and nothing created) without SCREEN\,
// which holds the fonts and is never made here.
bool bMakeProgramFolders();
// LAN edition: the node folder and its SYSTEM\, LINE\, QUICK\, BRKDEF\, each
// taken over from the older layout when one is found.
void vMakeNodeFolders();
// Makes node folder + sName ("AB12\SYSTEM\"); when the older layout sName +
// node folder ("SYSTEM\AB12\") exists, moves its entries over and removes it.
void vMoveNodeFolder(const std::string& sName);
// TASK\01 .. TASK\NN for NN windows (inside the node folder in network
// mode); nothing with fewer than 2 windows.
void vMakeTaskFolders(int iWindows);

// The station file record: three little-endian signed 16-bit numbers, -1
// meaning not assigned.
#pragma pack(push, 1)
struct T_StationNumbers {
    int16_t nRack = -1;
    int16_t nChannel = -1;
    int16_t nStation = -1;
};
#pragma pack(pop)
static_assert(sizeof(T_StationNumbers) == 6, "USER_ID.DAT is 6 bytes");

T_StationNumbers tGetStationNumbers();
// The session stores what the server assigned here.
void vSetStationNumbers(const T_StationNumbers& t);
// Reads SYSTEM\USER_ID.DAT into the process-wide numbers. Answers how many of
// the three were read (0 when the rack or the channel is missing, then all
// are -1; 2 when only the station is missing, which alone becomes -1).
int iReadStationFile();
// Replaces SYSTEM\USER_ID.DAT with the three numbers; nothing when it
// cannot be written.
void vWriteStationFile();
// Called after a read that got the rack and channel numbers: the data-feed
// block for outside programs shows the station, and it lives above this
// library. Null removes it.
void vSetStationFileReadHook(void (*pfnHook)());

// The pause after the missing-trade-folder message (tests install a no-op).
void vSetProgramFolderPause(void (*pfnPause)(uint32_t dwMilliseconds));
