// SPDX-License-Identifier: GPL-3.0-or-later
// What the drivers (analysis, link collection, deliveries) need of whoever runs them:
// the window, the console or a test.
#pragma once

#include "analysis/scrapercontext.h"
#include "analysis/sharedstate.h"

#include <string>

enum class StatusColour { Working, Success, Failure };

class MainView : public ScraperContext {
public:
    // The address box and the info panels (GBK).
    virtual std::string urlText() const = 0;
    virtual std::string infoText() const = 0;
    virtual std::string updateText() const = 0;
    virtual void setStatus(const std::string& text, StatusColour colour) = 0;
    // Busy: the tab control, and with it every command, is disabled.
    virtual void setBusy(bool busy) = 0;
    virtual bool mainTabSelected() const = 0;

    // An analysis begins: room for its chapter list.
    virtual void analysisBegins() = 0;
    // An analysis ended; `listed` is false when it failed (the view may fold back after a while).
    virtual void analysisEnds(bool listed) = 0;

    // The chapter check list.
    virtual void clearChapterList() = 0;
    // Fills it, lays it out for its size and brings its first entry into view.
    virtual void showChapters(const TextList& names) = 0;
    virtual int chapterCount() const = 0;
    virtual std::string chapterText(int index) const = 0;
    virtual bool isTicked(int index) const = 0;
    virtual void tickChapter(int index) = 0;

    // The progress panel with its gauge, shown while links are collected.
    virtual void showProgressPanel(bool shown) = 0;
    // The link collection gave up one chapter (`chapter` trimmed, GBK) for `reason`; it goes on
    // with the others.
    virtual void chapterFailed(const std::string& chapter, const std::string& reason) = 0;
    // Puts UTF-8 text on the clipboard; false when it cannot.
    virtual bool setClipboardText(const std::string& utf8) = 0;

    // Settings the drivers read.
    virtual bool autoCheckAll() const = 0;
    virtual bool renameOn() const = 0;
    virtual bool separateLists() const = 0; // lstmode1
    virtual std::string saveFolder() const = 0;
    virtual std::string loginUser() const = 0;
    virtual std::string loginPassword() const = 0;
};
