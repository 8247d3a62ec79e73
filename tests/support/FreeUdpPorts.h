#pragma once
// Ports for the tests' UDP sockets: a run of consecutive ports that are free
// now, found by binding them. Ports worked out from the process id meet the
// ports of parallel test processes (their ranges overlap) and the kernel's
// ephemeral ports of any program; these are drawn at random below the
// ephemeral range and skipped when taken.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <vector>

namespace N_TestPorts {

// The first of iCount consecutive UDP ports that could all be bound just
// now (on every address, as the relay binds them), or 0 when none was found.
inline uint16_t wFreeUdpPorts(int iCount) {
    std::random_device rd;
    std::minstd_rand r(rd());
    for (int iTry = 0; iTry < 500; ++iTry) {
        const uint16_t wBase = static_cast<uint16_t>(10000 + r() % 22000);
        std::vector<int> vFds;
        bool bAll = true;
        for (int i = 0; i < iCount && bAll; ++i) {
            const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
            if (fd < 0) return 0;
            vFds.push_back(fd);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<uint16_t>(wBase + i));
            a.sin_addr.s_addr = htonl(INADDR_ANY);
            bAll = ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        }
        for (int fd : vFds) ::close(fd);
        if (bAll) return wBase;
    }
    return 0;
}

}  // namespace N_TestPorts
