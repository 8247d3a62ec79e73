#include "platform/NamedMutex.h"

#include <pthread.h>

#include <cerrno>
#include <ctime>

namespace N_Platform {
namespace {

struct T_SharedMutex {
    pthread_mutex_t mutex;
};

T_SharedMutex* pShared(const C_SharedMemory& m) { return static_cast<T_SharedMutex*>(m.pView()); }

}  // namespace

C_NamedMutex::~C_NamedMutex() { vClose(); }

bool C_NamedMutex::bOpen(const std::string& sName) {
    vClose();
    return m_mapping.bOpen(sName + ".mutex", sizeof(T_SharedMutex), [](void* p, size_t) {
        pthread_mutexattr_t a;
        pthread_mutexattr_init(&a);
        pthread_mutexattr_setpshared(&a, PTHREAD_PROCESS_SHARED);
        pthread_mutexattr_setrobust(&a, PTHREAD_MUTEX_ROBUST);
        pthread_mutexattr_settype(&a, PTHREAD_MUTEX_RECURSIVE);
        pthread_mutex_init(&static_cast<T_SharedMutex*>(p)->mutex, &a);
        pthread_mutexattr_destroy(&a);
    });
}

void C_NamedMutex::vClose() { m_mapping.vClose(); }

int C_NamedMutex::iWait(int iTimeoutMs) {
    if (!m_mapping.bIsOpen()) return WAIT_FAILED;
    pthread_mutex_t* m = &pShared(m_mapping)->mutex;
    int r;
    if (iTimeoutMs < 0) {
        r = pthread_mutex_lock(m);
    } else if (iTimeoutMs == 0) {
        r = pthread_mutex_trylock(m);
    } else {
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        ts.tv_sec += iTimeoutMs / 1000;
        ts.tv_nsec += static_cast<long>(iTimeoutMs % 1000) * 1000000L;
        if (ts.tv_nsec >= 1000000000L) {
            ++ts.tv_sec;
            ts.tv_nsec -= 1000000000L;
        }
        r = pthread_mutex_timedlock(m, &ts);
    }
    if (r == 0) return WAIT_OBJECT_0;
    if (r == EOWNERDEAD) {
        pthread_mutex_consistent(m);
        return WAIT_ABANDONED;
    }
    if (r == EBUSY || r == ETIMEDOUT) return WAIT_TIMEOUT;
    return WAIT_FAILED;
}

bool C_NamedMutex::bRelease() {
    if (!m_mapping.bIsOpen()) return false;
    return pthread_mutex_unlock(&pShared(m_mapping)->mutex) == 0;
}

}  // namespace N_Platform
