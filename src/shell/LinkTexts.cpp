/*
 * Keeps one string per kind and group in a table behind a mutex; reading and writing check both
 * indexes first and copy under the lock, so a reader gets its own string and never a reference
 * into the table.
 */
#include "shell/LinkTexts.h"

#include <array>
#include <mutex>

namespace N_Shell {

namespace {

// Written and read by the screen threads.
std::mutex g_mx;
// The kind is the first index: kLinkTick is row 0, kLinkChart row 1.
std::array<std::array<std::string, 10>, 2> g_aTexts;

bool bIn(int iKind, int iGroup) { return (iKind == kLinkTick || iKind == kLinkChart) && iGroup >= 0 && iGroup < 10; }

}  // namespace

void vSetLastLinkText(int iKind, int iGroup, const std::string& sText) {
    if (!bIn(iKind, iGroup)) return;
    std::lock_guard<std::mutex> lock(g_mx);
    g_aTexts[static_cast<size_t>(iKind)][static_cast<size_t>(iGroup)] = sText;
}

std::string sLastLinkText(int iKind, int iGroup) {
    if (!bIn(iKind, iGroup)) return std::string();
    std::lock_guard<std::mutex> lock(g_mx);
    return g_aTexts[static_cast<size_t>(iKind)][static_cast<size_t>(iGroup)];
}

void vResetLastLinkTexts() {
    std::lock_guard<std::mutex> lock(g_mx);
    for (auto& a : g_aTexts)
        for (std::string& s : a) s.clear();
}

}  // namespace N_Shell
