// SPDX-License-Identifier: GPL-3.0-or-later
// Telling which chapters of a collection gave no picture link, and why when the site says.
#include "cli/emptychapters.h"

#include "cli/output.h"
#include "sites/sites.h"

ChapterLinksSink EmptyChapters::watch(ChapterLinksSink next)
{
    return [this, next = std::move(next)](const std::string& chapter, const TextList& links) {
        if (links.empty())
            m_names.push_back(chapter);
        if (next)
            next(chapter, links);
    };
}

bool EmptyChapters::report(ConsoleView& view) const
{
    if (m_names.empty())
        return false;
    for (const std::string& name : m_names)
        PrintErr("inkreel-cli: no picture link from chapter " + name);
    // The row's login header is what the site's chapter pages need; empty means the settings
    // give no usable login.
    const LoginHeaderFn login = FindSite(view.state().SiteCode).loginHeader;
    if (login && login(view.loginUser(), view.loginPassword()).empty())
        PrintErr("inkreel-cli: this site shows its pictures only after a login, and none is set: give the user "
                 "name and password on the window's settings tab");
    return true;
}
