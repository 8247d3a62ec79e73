/*
 * Keeps the installed notes database in an atomic pointer; pUserNotes traces its absence once, at
 * the first lookup finding none.
 */
#include "kernel/UserNotes.h"

#include "foundation/BugOut.h"

#include <atomic>

namespace {
std::atomic<I_UserNotes*> g_pNotes{nullptr};
std::atomic<bool> g_bUserNotesTraced{false};
}  // namespace

void vSetUserNotes(I_UserNotes* pNotes) { g_pNotes.store(pNotes); }

I_UserNotes* pUserNotes() {
    I_UserNotes* p = g_pNotes.load();
    if (!p && !g_bUserNotesTraced.exchange(true)) iBugOut(0, "[DIRode]筆記資料庫尚未接上：筆記不會保存");
    return p;
}
