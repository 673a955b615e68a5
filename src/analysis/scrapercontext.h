// SPDX-License-Identifier: GPL-3.0-or-later
// What a scraper may touch of the world around it: the window implements this with widgets,
// tests and the console with plain members.
#pragma once

#include <string>

class HttpClient;
struct SharedState;

class ScraperContext {
public:
    virtual ~ScraperContext() = default;

    virtual HttpClient& pageClient() = 0;
    virtual SharedState& state() = 0;

    // Line choice: true when the telecom line (ctcset) is on, false for netcom (cncset).
    virtual bool telecomLine() const = 0;

    // The info panels and the status line; texts are GBK.
    virtual void setTitle(const std::string& text) = 0;
    virtual void setInfo(const std::string& text) = 0;
    virtual void setUpdate(const std::string& text) = 0;
    virtual std::string title() const = 0;
    virtual void setStatusText(const std::string& text) = 0;
    // The gauge fltg, 0 to 100.
    virtual void setGauge(int percent) = 0;
    // Shows a changed address in the url box.
    virtual void setUrlText(const std::string& text) = 0;

    // Lets the window handle pending events during long work.
    virtual void processMessages() = 0;
};
