// SPDX-License-Identifier: GPL-3.0-or-later
// A scraper context made of plain members, for core tests without a window.
#pragma once

#include "analysis/frame.h"
#include "analysis/scrapercontext.h"
#include "analysis/sharedstate.h"
#include "platform/httpclient.h"
#include "support/samplepatterns.h"
#include "support/sampleweb.h"

#include <functional>
#include <string>
#include <vector>

struct PlainContext : ScraperContext {
    PlainContext() { UseSamplePatterns(); }

    SharedState shared;
    HttpClient client;
    bool telecom = true;
    std::string titleText, infoText, updateText, statusText, urlText;
    std::vector<int> gauge;
    int messagePumps = 0;
    std::function<void()> onProcessMessages; // lets a test act "from the window" mid-run

    // Page requests go through the sample-site server, in the window's page-client mode, with a
    // read time-out short enough for tests.
    void useSampleWeb()
    {
        client.setProxy("127.0.0.1", sampleWeb().port());
        client.setReadTimeoutMs(5000);
        frame::KeepAliveMode(client, false);
    }

    HttpClient& pageClient() override { return client; }
    SharedState& state() override { return shared; }
    bool telecomLine() const override { return telecom; }
    void setTitle(const std::string& t) override { titleText = t; }
    void setInfo(const std::string& t) override { infoText = t; }
    void setUpdate(const std::string& t) override { updateText = t; }
    std::string title() const override { return titleText; }
    void setStatusText(const std::string& t) override { statusText = t; }
    void setGauge(int percent) override { gauge.push_back(percent); }
    void setUrlText(const std::string& t) override { urlText = t; }
    void processMessages() override
    {
        ++messagePumps;
        if (onProcessMessages)
            onProcessMessages();
    }
};
