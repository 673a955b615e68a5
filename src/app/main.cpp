// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry: the application, its title, and the main window or the reader, and the message loop.
#include "Unit1.h"
#include "launchoptions.h"
#include "readerwindow.h"

#include "platform/sessionbus.h"

#include <QApplication>
#include <QProxyStyle>

#include <cstdio>

namespace {

// Hints show at once, as they do on the about panel and the download label.
class QuickTipStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_ToolTip_WakeUpDelay)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    // Before Qt starts: its accessibility and tray code look for the session bus through libdbus,
    // which on an X display without one would autolaunch a bus that outlives the program.
    sessionbus::PreventAutolaunch();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("inkreel"));
    // Docks and taskbars match the window to the installed menu entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(INKREEL_APP_ID));

    const LaunchOptions options = ParseLaunchOptions(QApplication::arguments());
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "inkreel: %s\n", qPrintable(options.error));
        return 2;
    }
    // Only the reader: a chapter opened from the file manager or a terminal.
    if (!options.readPath.isEmpty()) {
        ReaderWindow reader(options.readPath);
        reader.show();
        return QApplication::exec();
    }

    QApplication::setStyle(new QuickTipStyle);
    TMain window;
    window.show();
    return QApplication::exec();
}
