// SPDX-License-Identifier: GPL-3.0-or-later
// What the command-line tests share: the program run in a fresh home whose settings reach the
// sample sites through the proxy, and its output.
#pragma once

#include "support/sampleweb.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace clitesting {

inline const std::string kHero = "http://www.manhua3.test/comic/hero/";

struct CliResult {
    int status = -1; // exit code; -1 when it did not exit by itself
    std::string out, err;
};

// Waits for a started program; nothing when it is still running after `limit`.
inline std::optional<int> WaitExit(pid_t pid, std::chrono::seconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (std::chrono::steady_clock::now() > deadline)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// A fresh home and configuration folder per test; the settings file points the proxy at the
// sample-site server and the save folder into the home.
class CliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sampleWeb().reset();
        std::filesystem::create_directories(configFolder());
        std::filesystem::create_directories(saveFolder());
        writeConf("[Main]\nsave_patch=" + saveFolder() + "\n[Proxy_set]\non=1\nserver=127.0.0.1\nport=" +
                  std::to_string(sampleWeb().port()) + "\n");
    }

    std::string configFolder() const { return m_home.path().string() + "/config/inkreel"; }
    std::string saveFolder() const { return m_home.slashed() + "save/"; }
    std::string home() const { return m_home.path().string(); }
    std::string confPath() const { return configFolder() + "/inkreel.conf"; }
    std::string bookmarkPath() const { return configFolder() + "/inkreel.bookmark"; }
    void writeConf(const std::string& text) const { std::ofstream(confPath(), std::ios::binary) << text; }

    // Starts inkreel-cli with `args`, its output going to files in the home.
    pid_t start(const std::vector<std::string>& args)
    {
        std::vector<std::string> env = {"HOME=" + home(), "XDG_CONFIG_HOME=" + home() + "/config"};
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_CONFIG_HOME=", 0) != 0)
                env.push_back(entry);
        }
        std::vector<std::string> argv = {INKREEL_CLI};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> argp, envp;
        for (std::string& arg : argv)
            argp.push_back(arg.data());
        argp.push_back(nullptr);
        for (std::string& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, outPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addchdir_np(&actions, home().c_str());
        pid_t pid = 0;
        const int failed = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (failed)
            throw std::runtime_error("cannot start inkreel-cli");
        return pid;
    }

    // Runs inkreel-cli with `args` to its end (at most a minute).
    CliResult cli(const std::vector<std::string>& args)
    {
        const pid_t pid = start(args);
        CliResult result;
        const auto status = WaitExit(pid, std::chrono::seconds(60));
        if (!status) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        result.status = status.value_or(-1);
        result.out = ReadFileBytes(outPath());
        result.err = ReadFileBytes(errPath());
        return result;
    }

    // Every regular file below a folder, relative to it, sorted.
    static std::vector<std::string> FilesBelow(const std::string& folder)
    {
        std::vector<std::string> found;
        if (!std::filesystem::exists(folder))
            return found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file())
                found.push_back(std::filesystem::relative(entry.path(), folder).string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // The lines of a text, without their line ends.
    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        size_t begin = 0;
        while (begin < text.size()) {
            size_t end = text.find('\n', begin);
            if (end == std::string::npos)
                end = text.size();
            lines.push_back(text.substr(begin, end - begin));
            begin = end + 1;
        }
        return lines;
    }

private:
    std::string outPath() const { return home() + "/cli.out"; }
    std::string errPath() const { return home() + "/cli.err"; }

    TempFolder m_home;
};

} // namespace clitesting
