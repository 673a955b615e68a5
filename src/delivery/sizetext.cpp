// SPDX-License-Identifier: GPL-3.0-or-later
// Byte counts for the download progress of the window and the command line.
#include "delivery/sizetext.h"

#include <cstdio>

std::string SizeText(double bytes)
{
    const char* units[] = {"B", "KB", "MB", "GB"};
    int unit = 0;
    while (bytes >= 1024 && unit < 3) {
        bytes /= 1024;
        ++unit;
    }
    char text[32];
    std::snprintf(text, sizeof text, unit == 0 ? "%.0f %s" : "%.1f %s", bytes, units[unit]);
    return text;
}
