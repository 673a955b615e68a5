// SPDX-License-Identifier: GPL-3.0-or-later
// The follow timer's systemd units, made from the templates installed with the package.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The templates of data/, with @INKREEL_FOLLOW_COMMAND@, @INKREEL_FOLLOW_EVERY@ and
// @INKREEL_FOLLOW_CALENDAR@ still in them.
std::string FollowServiceTemplate();
std::string FollowTimerTemplate();

// The timer's OnCalendar event for an interval: "Nmin" with N dividing an hour, "Nh" with N
// dividing a day, or "1d"; nothing for any other text.
std::optional<std::string> CalendarFor(const std::string& every);

// The service running `words` (program first) and the timer for `every`.
std::string FollowService(const std::vector<std::string>& words);
std::string FollowTimer(const std::string& every, const std::string& calendar);
