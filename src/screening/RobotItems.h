#pragma once
// The screening robot's item file ROBOT.DAT (one per window, ten records)
// and the texts of its three channels: "SearchRobot_Command" (the robot
// screen to the kernel), "SearchRobot_Status" (the kernel to the robot
// screen) and "SearchRobot_Notice" (the kernel to the potential-stock views).
#include "screening/ScreeningFiles.h"

#include <array>
#include <string>

using T_RobotItems = std::array<T_RobotItem, kRobotItemCount>;

// The window's ROBOT.DAT; "" for a negative window (no run).
std::string sRobotItemFile(int iScreen);

// Whether an item's fields can be used as they are: engine 0-2, group -1..9,
// condition 0-99, gold index -1 or more, schedule mode 0/1 with start and end
// within a day, in-use 0/1, the name and the completion text NUL-terminated,
// the advanced search's scope 0-7, list 0-9 and category -1 or more. sWhy
// gets the first field that is not.
bool bRobotItemValid(const T_RobotItem& t, std::string* psWhy = nullptr);

// The ten records from the file's bytes, all or nothing: false, with the
// items untouched, unless there are exactly 13220 bytes. An invalid record
// is loaded empty (vInit) with a trace line (bTrace false: none, for a
// reader that reads the same file again and again); the texts of the
// advanced search are NUL-terminated in place. piDamaged gets the number of
// records loaded empty (a caller that keeps other data in step with the
// items, such as the robot's alarm group, leaves it alone then).
bool bParseRobotItems(const std::string& s, T_RobotItems& aItems, bool bTrace = true, int* piDamaged = nullptr);
std::string sRobotItemBytes(const T_RobotItems& aItems);

// ROBOT.DAT of the window read and written whole. Reading fails without
// touching the items when the file is missing or not 13220 bytes long;
// writing goes through a temporary file renamed over the old one, so a
// failed write leaves the good file as it was. A negative window fails
// without touching the disk. A file not read whole (of another length, or
// with a record loaded empty) is kept as "ROBOT.DAT.bad" by a tracing read
// (psCopy gets the copy's path, "-" when none could be made, "" for a whole
// file) and by the next write, which replaces nothing while no copy exists.
bool bReadRobotItems(T_RobotItems& aItems, int iScreen, bool bTrace = true, int* piDamaged = nullptr,
                     std::string* psCopy = nullptr);
bool bWriteRobotItems(const T_RobotItems& aItems, int iScreen);

// ---- channel texts

constexpr const char* kRobotCommandChannel = "SearchRobot_Command";
constexpr const char* kRobotStatusChannel = "SearchRobot_Status";
constexpr const char* kRobotNoticeChannel = "SearchRobot_Notice";

enum E_RobotCommand : int {
    kRobotCmdRunSchedule = 6, kRobotCmdRunSingle = 7, kRobotCmdStop = 8, kRobotCmdQuery = 9
};

enum E_RobotStatus : int {
    kRobotStatusItemStart = 0,  // with the item start time
    kRobotStatusItemDone = 1,
    kRobotStatusError = 2,
    kRobotStatusInterrupted = 3,
    kRobotStatusRunStart = 4,   // with the run start time
    kRobotStatusIdle = 5,
    kRobotStatusRunState = 10,  // answer to command 9, with the run start time
    kRobotStatusItemState = 11  // answer to command 9 while an item runs, with its start time
};

// "%d,%d" of a command and its argument.
std::string sRobotCommandText(int iCommand, int iArgument);
// A command text: the integer before the first comma, and as argument the
// single character after it when that is a digit 0-9 (else -1). False (the
// text is dropped) when it is empty or has no comma.
bool bParseRobotCommand(const std::string& s, int& iCommand, int& iArgument);

// Whether a status carries a time ("%02d,%02d,%02d%02d%02d").
bool bRobotStatusHasTime(int iStatus);
// The status text: "%02d,%02d,%02d%02d%02d" for statuses 0, 4, 10 and 11,
// "%02d,%02d" for 1, 2, 3 and 5, "" (nothing is sent) for any other.
std::string sRobotStatusText(int iItem, int iStatus, int iHour, int iMinute, int iSecond);

// One status text read by position: the item at 0-1, the status at 3-4 and,
// for statuses 0, 4, 10 and 11, the time at 6-11 (hhmmss). Texts shorter
// than 5 characters, or than 12 for the timed statuses, and texts whose
// fields are not digits or whose item is beyond 0-9 are dropped (false).
// The statuses come as sent; the screen shows 10 as 4 and 11 as 0.
struct T_RobotStatusText {
    int iItem = 0;
    int iStatus = 0;
    bool bTimed = false;
    int iHour = 0;
    int iMinute = 0;
    int iSecond = 0;
};
bool bParseRobotStatus(const std::string& s, T_RobotStatusText& t);

// "%d,%d" of the run screen and the group just saved.
std::string sRobotNoticeText(int iScreen, int iGroup);

// The potential-stock list file of a group: "FS_STK.DAT" for 0, else
// "FS_STK%02d.dat"; "" for a group beyond 0-9 (nothing is saved).
std::string sRobotGroupFile(int iGroup);
