#include "common/shell/curlloopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

bool IsLoopbackAddress(const QString &host)
{
    return host == u"127.0.0.1" || host == u"::1";
}

bool LoopbackOnly()
{
    return qEnvironmentVariableIntValue("TOLVAR_LOOPBACK_ONLY") == 1;
}

curl_socket_t OpenLoopbackSocket(void *, curlsocktype, curl_sockaddr *address)
{
    bool allowed = false;
    if (address->family == AF_INET) {
        const auto *in = reinterpret_cast<const sockaddr_in *>(&address->addr);
        allowed = in->sin_addr.s_addr == htonl(INADDR_LOOPBACK);
    } else if (address->family == AF_INET6) {
        const auto *in6 = reinterpret_cast<const sockaddr_in6 *>(&address->addr);
        allowed = IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr);
    }
    if (!allowed) return CURL_SOCKET_BAD;
    return socket(address->family, address->socktype, address->protocol);
}
