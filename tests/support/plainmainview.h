// SPDX-License-Identifier: GPL-3.0-or-later
// The drivers' view made of plain members, for core tests without a window.
#pragma once

#include "drivers/mainview.h"
#include "favorites/bookmarkstore.h"
#include "support/plaincontext.h"

#include <string>
#include <vector>

// A MainView whose visible state is plain public fields that tests set and inspect.
struct PlainMainView : MainView {
    explicit PlainMainView(const std::string& dataFolder) : store(dataFolder) {}

    // ScraperContext, kept in a PlainContext so scraper tests and driver tests share it.
    PlainContext ctx;
    // These members write into ctx's fields directly, so scraper code and driver code see the same
    // data. setStatusText and setUrlText are the exceptions: they write this view's own statusText
    // and url, not ctx.statusText and ctx.urlText.
    HttpClient& pageClient() override { return ctx.client; }
    SharedState& state() override { return ctx.shared; }
    bool telecomLine() const override { return ctx.telecom; }
    void setTitle(const std::string& t) override { ctx.titleText = t; }
    void setInfo(const std::string& t) override { ctx.infoText = t; }
    void setUpdate(const std::string& t) override { ctx.updateText = t; }
    std::string title() const override { return ctx.titleText; }
    void setStatusText(const std::string& t) override { statusText = t; }
    void setGauge(int percent) override { ctx.gauge.push_back(percent); }
    void setUrlText(const std::string& t) override { url = t; }
    // Goes through ctx so messagePumps is counted and a test's onProcessMessages hook still runs.
    void processMessages() override { ctx.processMessages(); }

    std::string url;
    std::string statusText;
    StatusColour statusColour = StatusColour::Working;
    bool busy = false, failTimer = false, expanded = false, mainTab = true, progressPanel = false;
    std::vector<std::string> lst;
    std::vector<std::string> failedChapters; // "chapter: reason" of each chapter given up
    std::vector<bool> ticks;
    std::string clipboard;
    bool clipboardWorks = true;
    bool autoCheck = false, rename = true, separate = false;
    std::string saveDir, user, password;
    BookmarkStore store;

    std::string urlText() const override { return url; }
    std::string infoText() const override { return ctx.infoText; }
    std::string updateText() const override { return ctx.updateText; }
    void setStatus(const std::string& text, StatusColour colour) override
    {
        statusText = text;
        statusColour = colour;
    }
    void setBusy(bool on) override { busy = on; }
    bool mainTabSelected() const override { return mainTab; }
    // Each run starts with failTimer cleared and the list expanded.
    void analysisBegins() override
    {
        failTimer = false;
        expanded = true;
    }
    // failTimer ends up set only when the analysis listed nothing.
    void analysisEnds(bool listed) override { failTimer = !listed; }
    void clearChapterList() override
    {
        lst.clear();
        ticks.clear();
    }
    // Replaces the names and resets ticks to one false entry per name, keeping lst and ticks the
    // same length.
    void showChapters(const TextList& names) override
    {
        lst = names;
        ticks.assign(names.size(), false);
    }
    int chapterCount() const override { return static_cast<int>(lst.size()); }
    // at() throws std::out_of_range for an index outside the shown list.
    std::string chapterText(int index) const override { return lst.at(static_cast<size_t>(index)); }
    bool isTicked(int index) const override { return ticks.at(static_cast<size_t>(index)); }
    void tickChapter(int index) override { ticks.at(static_cast<size_t>(index)) = true; }
    void showProgressPanel(bool shown) override { progressPanel = shown; }
    void chapterFailed(const std::string& chapter, const std::string& reason) override
    {
        failedChapters.push_back(chapter + ": " + reason);
    }
    // With clipboardWorks false, this mimics a failing clipboard: `clipboard` keeps its old text
    // and the call returns false.
    bool setClipboardText(const std::string& utf8) override
    {
        if (clipboardWorks)
            clipboard = utf8;
        return clipboardWorks;
    }
    bool autoCheckAll() const override { return autoCheck; }
    bool renameOn() const override { return rename; }
    bool separateLists() const override { return separate; }
    std::string saveFolder() const override { return saveDir; }
    std::string loginUser() const override { return user; }
    std::string loginPassword() const override { return password; }
};
