// SPDX-License-Identifier: GPL-3.0-or-later
// libnotify behind one call; it is asked only when the session bus is there, so that nothing tries
// to start a bus of its own.
#include "platform/notifier.h"

#include "platform/sessionbus.h"

#include <libnotify/notify.h>

namespace notifier {

void Notify(const std::string& appName, const std::string& iconName, const std::string& summaryUtf8)
{
    if (!sessionbus::Present())
        return;
    if (!notify_is_initted() && !notify_init(appName.c_str()))
        return;
    NotifyNotification* notification = notify_notification_new(summaryUtf8.c_str(), nullptr, iconName.c_str());
    if (!notification)
        return;
    notify_notification_set_app_name(notification, appName.c_str());
    GError* error = nullptr;
    if (!notify_notification_show(notification, &error) && error)
        g_error_free(error);
    g_object_unref(notification);
}

} // namespace notifier
