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
    TMain::setDefaultErrorReporter([](const QString& text) { windowtesting::reportedErrors().push_back(text); });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
