// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop notifications over org.freedesktop.Notifications (libnotify), where a session bus is.
#pragma once

#include <string>

namespace notifier {

// Shows a notification with `summaryUtf8` as its text, from the application `appName` with the
// icon `iconName`. Where no session bus is present it does nothing; where the notification service
// does not answer it gives up. Never throws and reports nothing.
void Notify(const std::string& appName, const std::string& iconName, const std::string& summaryUtf8);

} // namespace notifier
