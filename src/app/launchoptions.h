// SPDX-License-Identifier: GPL-3.0-or-later
// What the program's command line asks for: the main window, or the reader on one chapter.
#pragma once

#include <QString>
#include <QStringList>

struct LaunchOptions {
    QString readPath; // the chapter to read; empty for the main window
    QString error;    // why the command line was refused; empty when it was understood
};

// Reads the arguments left after Qt took its own (the program's name first): "--read PATH",
// "--read=PATH", or one bare PATH (or file: URL, as a file manager may pass) read the chapter;
// nothing opens the main window. An unknown option, a missing PATH or a second one give an error.
LaunchOptions ParseLaunchOptions(const QStringList& arguments);
