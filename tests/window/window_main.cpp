// SPDX-License-Identifier: GPL-3.0-or-later
// Entry of the window tests: a QApplication on the offscreen platform, then every test.
#include "windowtesting.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // No secret service: the password keeper falls back to the session at once.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/inkreel-test-bus", 1);
    QApplication app(argc, argv);
    // Windows opened without a proxy must not look up the real update host: port 9 of this
    // machine refuses at once. The version check tests ask the update page through a proxy.
    TMain::setUpdatePage("http://127.0.0.1:9/update.txt");
    TMain::setDefaultErrorReporter([](const QString& text) { windowtesting::reportedErrors().push_back(text); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
