// SPDX-License-Identifier: GPL-3.0-or-later
// What the window tests share: a fresh data folder per test, the window, its controls by name.
#pragma once

#include "Unit1.h"
#include "support/sampleweb.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace windowtesting {

// Error reports of every window, in order.
inline QStringList& reportedErrors()
{
    static QStringList errors;
    return errors;
}

// Processes events until the condition holds; false when it still does not after `ms`.
inline bool waitFor(const std::function<bool()>& condition, int ms = 20000)
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Every test gets its own home and configuration folder, so settings never leak between tests.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        setenv("HOME", home().c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home() + "/config").c_str(), 1);
        reportedErrors().clear();
    }

    void TearDown() override
    {
        m_window.reset();
    }

    std::string home() const { return m_home.path().toStdString(); }
    std::string confPath() const { return home() + "/config/inkreel/inkreel.conf"; }
    bool confExists() const { return std::ifstream(confPath()).good(); }

    void writeConf(const std::string& text)
    {
        std::system(("mkdir -p '" + home() + "/config/inkreel'").c_str());
        std::ofstream(confPath()) << text;
    }

    // Settings that reach the sample sites through the proxy setting and save under `saveFolder`;
    // `moreMain` adds lines to the [Main] section.
    void writeSampleWebConf(const std::string& saveFolder, const std::string& moreMain = "")
    {
        writeConf("[Main]\nsave_patch=" + saveFolder + "\n" + moreMain + "[Proxy_set]\non=1\nserver=127.0.0.1\nport=" +
                  std::to_string(sampleWeb().port()) + "\n");
    }

    std::string readConf() const
    {
        return ReadFileBytes(confPath());
    }

    TMain& open()
    {
        m_window = std::make_unique<TMain>();
        m_window->setUrlOpener([this](const QString& url) { opened.push_back(url); });
        m_window->show();
        return *m_window;
    }

    template <typename W = QWidget>
    W* control(const char* name)
    {
        W* found = m_window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QStringList opened;

private:
    QTemporaryDir m_home;
    std::unique_ptr<TMain> m_window;
};

} // namespace windowtesting
