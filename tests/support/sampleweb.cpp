// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the sample-site server of tests/sampleweb for a test process and talks to its control host.
#include "support/sampleweb.h"

#include "support/rawhttp.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <stdexcept>
#include <vector>

// posix_spawnp below takes the environment explicitly, and passing environ gives the server the
// test process's environment.
extern char** environ;

namespace {

// Unreserved characters pass through and every other byte becomes %XX in upper case, so "a b/c"
// becomes "a%20b%2Fc". hex[4] holds '%', two digits and the terminator.
std::string percentEncoded(const std::string& text)
{
    std::string out;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            out += hex;
        }
    }
    return out;
}

// Reads the "PORT <n>" line the server prints once it listens; 0 when it does not within 20 s.
int readPortLine(int fd)
{
    // The 20 s limit applies to each poll, not to the whole wait. Only the first line is parsed:
    // "PORT 40123\n" gives 40123.
    std::string line;
    pollfd watch{fd, POLLIN, 0};
    while (line.find('\n') == std::string::npos) {
        if (::poll(&watch, 1, 20000) <= 0)
            return 0;
        char buffer[64];
        const auto got = ::read(fd, buffer, sizeof buffer);
        if (got <= 0)
            return 0;
        line.append(buffer, static_cast<size_t>(got));
    }
    int port = 0;
    return std::sscanf(line.c_str(), "PORT %d", &port) == 1 ? port : 0;
}

} // namespace

SampleWeb::SampleWeb(const std::string& script)
{
    int in[2];
    int out[2];
    // Both pipes are close-on-exec, so the child keeps only the copies duplicated onto its
    // descriptors 0 and 1.
    if (::pipe2(in, O_CLOEXEC) != 0)
        throw std::runtime_error("sample web: cannot create a pipe");
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        throw std::runtime_error("sample web: cannot create a pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::string program = "python3";
    std::vector<char*> argv{program.data(), const_cast<char*>(script.c_str()), nullptr};
    const int failed = posix_spawnp(&m_pid, "python3", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    m_stdin = in[1];
    m_stdout = out[0];
    if (failed != 0) {
        // With m_pid at -1, stop() only closes the pipes and signals no process.
        m_pid = -1;
        stop();
        throw std::runtime_error("sample web: cannot start python3");
    }
    m_port = readPortLine(m_stdout);
    if (m_port == 0) {
        stop();
        throw std::runtime_error("sample web: " + script + " did not report its port");
    }
}

SampleWeb::~SampleWeb()
{
    stop();
}

// Closes stdin first, then sends SIGTERM and waits so the process is reaped. Both descriptors and
// the pid are set to -1, so a second call does nothing.
void SampleWeb::stop()
{
    if (m_stdin >= 0)
        ::close(m_stdin);
    if (m_stdout >= 0)
        ::close(m_stdout);
    m_stdin = m_stdout = -1;
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    m_pid = -1;
}

// Each call opens a new connection to the proxy port and sends an absolute URL for the control
// host. HTTP/1.0 makes the server close afterwards.
std::string SampleWeb::control(const std::string& pathAndQuery) const
{
    const auto url = std::string("http://") + ControlHost + pathAndQuery;
    const auto response = rawExchange(m_port, rawRequestText("GET", url, "HTTP/1.0"));
    if (response.status != 200 || !response.complete)
        throw std::runtime_error("sample web: control request " + pathAndQuery + " failed with status " +
                                 std::to_string(response.status));
    return response.body;
}

std::string SampleWeb::log() const
{
    return control("/log");
}

void SampleWeb::reset() const
{
    control("/reset");
}

void SampleWeb::set(const std::string& key, const std::string& value) const
{
    control("/set?" + percentEncoded(key) + "=" + percentEncoded(value));
}

// "/count" answers "<requests> <connections>". A missing field leaves its value at 0.
int SampleWeb::requests(const std::string& host) const
{
    int requests = 0;
    int connections = 0;
    std::sscanf(control("/count?host=" + percentEncoded(host)).c_str(), "%d %d", &requests, &connections);
    return requests;
}

int SampleWeb::peak(const std::string& host) const
{
    int peak = 0;
    std::sscanf(control("/peak?host=" + percentEncoded(host)).c_str(), "%d", &peak);
    return peak;
}

int SampleWeb::connections(const std::string& host) const
{
    int requests = 0;
    int connections = 0;
    std::sscanf(control("/count?host=" + percentEncoded(host)).c_str(), "%d %d", &requests, &connections);
    return connections;
}

// The function-local static is built on the first call and destroyed at exit. A constructor that
// throws leaves it unbuilt, so the next call tries again.
SampleWeb& sampleWeb()
{
    static SampleWeb server;
    return server;
}
