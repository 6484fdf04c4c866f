#pragma once

#include "common/dbcore/redirector.h"

#include <atomic>
#include <mutex>
#include <thread>

// A name redirector of the test's own on 127.0.0.1, on a port of its own,
// answering in a thread of its own (the client under test blocks the main
// thread while it waits for the reply).
class TestRedirector
{
public:
    enum class Mode {
        Answer, // the scheme's reply with the given key and handshake number
        Silent, // accepts, reads the request and never answers
        Short, // answers 5 bytes and hangs up
    };
    TestRedirector(Mode mode, quint16 key = 0, qint32 handshakeNumber = 0);
    ~TestRedirector();
    TestRedirector(const TestRedirector &) = delete;
    TestRedirector &operator=(const TestRedirector &) = delete;

    quint16 port() const { return m_port; }
    // "127.0.0.1/<port>", as "MainServer" names it.
    QString server() const;
    int connections() const { return m_connections; }
    // Requests whose signature was not the scheme's.
    int badRequests() const { return m_badRequests; }
    TSignatureReq2 lastRequest() const;

private:
    void run();
    void serve(int client);

    Mode m_mode;
    quint16 m_key;
    qint32 m_number;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop { false };
    std::atomic<int> m_connections { 0 };
    std::atomic<int> m_badRequests { 0 };
    mutable std::mutex m_mutex;
    TSignatureReq2 m_lastRequest;
    std::thread m_thread;
};

// A port on 127.0.0.1 where nothing listens (taken and given back).
quint16 closedPort();
