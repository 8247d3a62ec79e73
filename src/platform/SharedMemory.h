#pragma once
// Named shared memory standing in for named page-file mappings. POSIX
// objects outlive a crashed process, Windows mappings die with their last
// user; so every user holds a shared lock on a companion "live" object. At
// open, a mapping whose live lock nobody holds was left by a crashed run and
// is made anew; one in use is joined as it is. The last user unlinks the
// mapping at close. Objects are created for this user only (mode 0600), and
// an object of another user is never joined.
#include <cstddef>
#include <functional>
#include <string>

namespace N_Platform {

// The system name of a program mapping name, e.g. "KIV_QUEUE" becomes
// "/twquote.<uid>.KIV_QUEUE". Outside programs open that name.
std::string sSharedObjectName(const std::string& sName);
// The "twquote.<uid>." part is TWQUOTE_SHARED_SCOPE's value where that is a
// plain name part (a scripted run gives its programs a scope of their own,
// apart from a terminal running on the machine and from the other runs).
// Replaces that part (tests run in their own scope); empty restores it.
void vSetSharedObjectScope(const std::string& sScope);

class C_SharedMemory {
public:
    C_SharedMemory() = default;
    ~C_SharedMemory();
    C_SharedMemory(const C_SharedMemory&) = delete;
    C_SharedMemory& operator=(const C_SharedMemory&) = delete;

    // Joins the live mapping of that name or creates it with uSize bytes
    // (zero-filled). A joined mapping keeps its size. fnInit runs on a new
    // mapping before any other process can join it.
    bool bOpen(const std::string& sName, size_t uSize, const std::function<void(void*, size_t)>& fnInit = {});
    void vClose();

    bool bIsOpen() const { return m_pView != nullptr; }
    void* pView() const { return m_pView; }
    size_t uSize() const { return m_uSize; }
    // True when this open created the mapping (it was absent or stale).
    bool bCreated() const { return m_bCreated; }

private:
    void* m_pView = nullptr;
    size_t m_uSize = 0;
    bool m_bCreated = false;
    int m_iLiveFd = -1;
    std::string m_sObject;
};

}  // namespace N_Platform
