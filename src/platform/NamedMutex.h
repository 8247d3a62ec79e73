#pragma once
// A mutex named across processes, standing in for a Windows named mutex: a
// process-shared, robust mutex inside a named shared mapping. A holder that
// dies leaves it abandoned; the next one to take it is told so.
#include "platform/SharedMemory.h"

#include <string>

namespace N_Platform {

class C_NamedMutex {
public:
    enum E_Wait { WAIT_OBJECT_0 = 0, WAIT_ABANDONED = 0x80, WAIT_TIMEOUT = 258, WAIT_FAILED = -1 };

    C_NamedMutex() = default;
    ~C_NamedMutex();
    C_NamedMutex(const C_NamedMutex&) = delete;
    C_NamedMutex& operator=(const C_NamedMutex&) = delete;

    // Joins or creates the mutex of that name (owner-only, as every mapping).
    bool bOpen(const std::string& sName);
    void vClose();
    bool bIsOpen() const { return m_mapping.bIsOpen(); }
    bool bCreated() const { return m_mapping.bCreated(); }

    // Waits at most iTimeoutMs (-1: for ever). Ownership is recursive.
    int iWait(int iTimeoutMs);
    bool bRelease();

private:
    C_SharedMemory m_mapping;
};

}  // namespace N_Platform
