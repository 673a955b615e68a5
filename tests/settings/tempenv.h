// SPDX-License-Identifier: GPL-3.0-or-later
// A temporary home and config folder for one test, with HOME and XDG_CONFIG_HOME pointed at them.
#pragma once

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

class TempEnv : public ::testing::Test {
protected:
    void SetUp() override
    {
        home = m_root.path().string() + "/home";
        config = home + "/.config";
        std::filesystem::create_directories(config);
        keep("HOME", home);
        keep("XDG_CONFIG_HOME", config);
    }
    void TearDown() override
    {
        // Newest first, so a variable kept twice ends as it was before the first.
        for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved) {
            const auto& [name, value] = *saved;
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    // Sets (or with nullopt unsets) a variable for this test only.
    void keep(const std::string& name, std::optional<std::string> value)
    {
        const char* old = std::getenv(name.c_str());
        m_saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

    static void writeAll(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary) << text;
    }

    std::string home;
    std::string config;

private:
    TempFolder m_root;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};
