#pragma once

// What the libcurl clients (the URL reader, the SMTP client) share about
// this machine's own address.

#include <QString>

#include <curl/curl.h>

// The host as written is this machine's own address. Names are not
// resolved: a name that points here still counts as elsewhere, so plain
// text is never allowed on a name's word.
bool IsLoopbackAddress(const QString &host);

// TOLVAR_LOOPBACK_ONLY=1 (the tests run so): nothing may leave the machine.
bool LoopbackOnly();

// An open-socket callback that opens only sockets to this machine, whatever
// a name resolved to.
curl_socket_t OpenLoopbackSocket(void *, curlsocktype, curl_sockaddr *address);
