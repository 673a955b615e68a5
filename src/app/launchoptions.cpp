// SPDX-License-Identifier: GPL-3.0-or-later
// Parsing the window program's few arguments.
#include "launchoptions.h"

#include <QUrl>

namespace {

QString LocalPath(const QString& argument)
{
    // Only "file:" arguments go through QUrl; every other argument comes back unchanged.
    if (argument.startsWith(QLatin1String("file:")))
        return QUrl(argument).toLocalFile();
    return argument;
}

} // namespace

// Skips index 0, the program's name. For example, {"inkreel","--read","a.cbz"} gives readPath
// "a.cbz", and {"inkreel","a","b"} is refused. A lone "-" counts as a path, and after "--"
// everything is a path, even "-x". The first error returns at once with readPath empty.
LaunchOptions ParseLaunchOptions(const QStringList& arguments)
{
    LaunchOptions options;
    QStringList paths;
    bool optionsEnd = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (optionsEnd || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            paths << LocalPath(argument);
        } else if (argument == QLatin1String("--")) {
            optionsEnd = true;
        } else if (argument == QLatin1String("--read")) {
            // --read given as the last argument.
            if (i + 1 >= arguments.size()) {
                options.error = QStringLiteral("--read needs the path of a chapter folder or .cbz file");
                return options;
            }
            paths << LocalPath(arguments[++i]);
        } else if (argument.startsWith(QLatin1String("--read="))) {
            // mid(7) skips the seven characters of "--read=".
            paths << LocalPath(argument.mid(7));
        } else {
            options.error = QStringLiteral("unknown option %1 (inkreel takes --read PATH)").arg(argument);
            return options;
        }
    }
    if (paths.size() > 1) {
        options.error = QStringLiteral("the reader opens one chapter at a time");
        return options;
    }
    // Catches "--read=" or an empty argument, which both give an empty path.
    if (!paths.isEmpty() && paths.front().isEmpty()) {
        options.error = QStringLiteral("--read needs the path of a chapter folder or .cbz file");
        return options;
    }
    if (!paths.isEmpty())
        options.readPath = paths.front();
    return options;
}
