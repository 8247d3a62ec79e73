#pragma once
// A test's private trace listener closed with the folder its path made
// (iOpenTraceListener creates the folder of the socket): the process id in
// the folder's name leaves a new one in /tmp at every run otherwise.
#include "platform/TraceSink.h"

#include <filesystem>
#include <string>
#include <system_error>

inline void vCloseTestTraceListener(int fd, const std::string& sPath) {
    N_Platform::vCloseTraceListener(fd, sPath);
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(sPath).parent_path(), ec);  // only if empty
}
