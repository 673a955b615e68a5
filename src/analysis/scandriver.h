// The analysis of a pasted address: recognise the site, run its list scraper, judge the outcome.
#pragma once

#include "analysis/scrapercontext.h"
#include "analysis/sharedstate.h"

#include <string>

class BookmarkStore;

enum class StatusColour { Working, Success, Failure };

// What the analysis needs of whoever runs it (the window, the console, a test).
class ScanView : public ScraperContext {
public:
    virtual std::string urlText() const = 0;
    virtual std::string info() const = 0;
    virtual std::string update() const = 0;
    virtual void setStatus(const std::string& text, StatusColour colour) = 0;
    // The fold-back timer after a failed analysis.
    virtual void setFailTimer(bool running) = 0;
    // Room for a chapter list (client height 338, page 246).
    virtual void showExpanded() = 0;
    // Busy: the tab control, and with it every command, is disabled.
    virtual void setBusy(bool busy) = 0;
    virtual bool mainTabSelected() const = 0;
    // Empties the chapter list (entries and ticks).
    virtual void clearChapterList() = 0;
    // Fills the chapter list, lays it out for its size and brings its first entry into view.
    virtual void showChapters(const TextList& names) = 0;
    virtual void tickChapter(int index) = 0;
    virtual bool autoCheckAll() const = 0;
    virtual std::string uid() const = 0;
    virtual std::string upwd() const = 0;
    virtual BookmarkStore& bookmarks() = 0;
};

// Runs one analysis of the text in the address box. An error inside the list scraper ends the
// busy state and is rethrown for the caller's error report.
void RunAnalysis(ScanView& view);
