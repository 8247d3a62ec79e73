// Any bytes from an outside program on the DDE socket: connect, advise and
// stop frames in any order and form. The server must answer or drop the
// client, and never read outside what it received.
#include "shell/DdeServer.h"
#include "shell/DdeTopicMap.h"

#include "FuzzSupport.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) return 0;
    static C_DdeTopicMap s_map;
    static const std::string s_sPath = sFuzzRoot() + "/dde";
    static C_DdeServer s_server(s_map, s_sPath);
    static bool s_bOpen = (vFuzzRequire(s_server.bOpen(), "the DDE server did not open"), true);
    (void)s_bOpen;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    vFuzzRequire(fd >= 0, "no socket");
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, s_sPath.c_str(), s_sPath.size() + 1);
    vFuzzRequire(::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0, "no connection to the DDE server");
    {
        vFuzzReached();
        s_server.vServeOnce(0);
        size_t u = 0;
        while (u < size) {
            const ssize_t n = ::send(fd, data + u, size - u, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n <= 0) break;
            u += size_t(n);
            s_server.vServeOnce(0);
        }
        for (int i = 0; i < 4; ++i) s_server.vServeOnce(0);
        s_server.vAdvisePass();
        char buf[4096];
        while (::recv(fd, buf, sizeof buf, MSG_DONTWAIT) > 0) {
        }
    }
    ::close(fd);
    s_server.vServeOnce(0);
    return 0;
}
