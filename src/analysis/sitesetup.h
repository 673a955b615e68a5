// The per-site preparation of an analysis: login cookie, line hosts and address rewrites.
#pragma once

#include <string>
#include <vector>

// "Cookie: ..." line of site 4's login, or "" when either text has 4 characters or fewer.
std::string Site4CookieLine(const std::string& uid, const std::string& upwd);

// Rewrites `address` as site `code` needs it and adds the custom header lines it needs.
void PrepareSite(int code, std::string& address, bool telecom, const std::string& uid,
                 const std::string& upwd, std::vector<std::string>& headerLines);
