#pragma once
// The single-instance guard: a lock file in the working folder, held with
// flock for the life of the process (the system drops it when the process
// dies) and holding the owner's process id.
#include <string>

// The lock file of a data root.
constexpr const char* kszInstanceLockFile = "TWQUOTE.LCK";

class C_InstanceLock {
public:
    // sNativePath: the lock file.
    explicit C_InstanceLock(std::string sNativePath);
    virtual ~C_InstanceLock();
    C_InstanceLock(const C_InstanceLock&) = delete;
    C_InstanceLock& operator=(const C_InstanceLock&) = delete;
    // True when this process now holds the lock (and wrote its id); false
    // when another process holds it.
    bool bAcquire();
    void vRelease();
    bool bHeld() const { return m_iFd >= 0 && m_bHeld; }
    // The id written by the holder; 0 when none can be read.
    int iOwnerPid() const;
    const std::string& sPath() const { return m_sPath; }

private:
    std::string m_sPath;
    int m_iFd = -1;
    bool m_bHeld = false;
};

// True when process iPid runs the same executable as this process.
bool bIsOurProgram(int iPid);
// Ends process iPid only when it runs this program: SIGTERM, then SIGKILL
// when it has not ended after the grace wait. False when it was not ended.
bool bEndOurProcess(int iPid, int iGraceMilliseconds = 3000);
