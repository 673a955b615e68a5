// SPDX-License-Identifier: GPL-3.0-or-later
// Starting and stopping the aria2c of a test.
#include "support/aria2daemon.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

// The spawned aria2c receives the test process's environment through this pointer.
extern char** environ;

namespace {

// Port 0 lets bind pick any free port; both the port and the address are stored in network byte
// order.
sockaddr_in Loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Probes by connecting: a refused or failed connect reads as not listening yet, and the socket is
// closed either way.
bool Listening(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const sockaddr_in address = Loopback(port);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

} // namespace

// The kernel picks the port when binding to port 0, and getsockname reads it back; the socket is
// closed before returning, so another process could take the port before the caller uses it.
int FreeLocalPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("no socket for a free port");
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("no free port on 127.0.0.1");
    }
    ::close(fd);
    // sin_port is in network byte order.
    return ntohs(address.sin_port);
}

Aria2Daemon::Aria2Daemon(const std::string& secret) : m_port(FreeLocalPort())
{
    // The second FreeLocalPort call gives a port distinct from the RPC one, and nothing listens on
    // it.
    std::vector<std::string> arguments = {
        "aria2c", "--no-conf", "--quiet", "--enable-rpc", "--rpc-listen-all=false",
        "--rpc-listen-port=" + std::to_string(m_port),
        "--enable-dht=false", "--enable-dht6=false", "--bt-enable-lpd=false", "--enable-peer-exchange=false",
        "--follow-torrent=false", "--follow-metalink=false", "--disable-ipv6", "--async-dns=false",
        "--check-certificate=false", "--file-allocation=none", "--max-tries=1",
        "--all-proxy=http://127.0.0.1:" + std::to_string(FreeLocalPort()),
        "--dir=" + m_defaultDir.path().string(),
        "--stop-with-process=" + std::to_string(::getpid())};
    if (!secret.empty())
        arguments.push_back("--rpc-secret=" + secret);
    // argv points into the strings of `arguments`, which must stay alive until the spawn; data()
    // is non-const since C++17.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    // All three standard streams go to /dev/null, so aria2c's output never mixes with the test's
    // output.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // posix_spawnp looks up "aria2c" on PATH and returns an error number instead of setting errno.
    const int failed = posix_spawnp(&m_pid, "aria2c", &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (failed != 0) {
        m_pid = -1;
        throw std::runtime_error("cannot start aria2c");
    }
    // Polls every 20 ms for up to 20 s; a successful waitpid reaps an early exit, so m_pid is
    // cleared before anything could kill a reaped pid.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!Listening(m_port)) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            throw std::runtime_error("aria2c ended before it listened");
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // The destructor does not run when the constructor throws, so the child is killed and
            // reaped here.
            stop();
            throw std::runtime_error("aria2c does not listen");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

Aria2Daemon::~Aria2Daemon()
{
    stop();
}

std::string Aria2Daemon::rpcAddress() const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/jsonrpc";
}

// Kills with SIGKILL and then reaps, retrying waitpid only while it is interrupted by a signal.
void Aria2Daemon::stop()
{
    if (m_pid <= 0)
        return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
    m_pid = -1;
}
