/*
 * Keeps one process-wide opener of record-array files behind a mutex; requests run on a copy of
 * it, and get null while none is installed.
 */
#include "chart/datasource/DataArray.h"

#include "foundation/BugOut.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace {
std::mutex g_mReader;
F_OpenFileArr g_fnReader;
}  // namespace

void vSetFileArrReader(F_OpenFileArr fn) {
    std::lock_guard<std::mutex> g(g_mReader);
    g_fnReader = std::move(fn);
}

bool bFileArrReaderInstalled() {
    std::lock_guard<std::mutex> g(g_mReader);
    return static_cast<bool>(g_fnReader);
}

std::unique_ptr<I_FileArrReader> pOpenFileArr(const std::string& sPath, int iRecordSize, int iHeaderSize) {
    F_OpenFileArr fn;
    {
        // The copy lets the lock go before the file is opened, so a slow open holds up nobody and
        // an opener may install another without deadlock.
        std::lock_guard<std::mutex> g(g_mReader);
        fn = g_fnReader;
    }
    if (!fn) {
        static std::atomic<bool> s_bTraced{false};
        if (!s_bTraced.exchange(true))
            iBugOut(0, "[Tek] not attached: record-array files (JP\\*.JP, ADL.DAT): their charts read zeros");
        return nullptr;
    }
    return fn(sPath, iRecordSize, iHeaderSize);
}
