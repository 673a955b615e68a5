// SPDX-License-Identifier: GPL-3.0-or-later
// The drivers' view kept in plain members, for the runs that show no window.
#pragma once

#include "drivers/mainview.h"

#include <string>

// Keeps the texts, the status and the chapter list a run without widgets shows; the rest of
// MainView (client, state, settings, ticks) is the runner's own.
class PlainView : public MainView {
public:
    // ScraperContext.
    void setTitle(const std::string& text) override { m_title = text; }
    void setInfo(const std::string& text) override { m_info = text; }
    void setUpdate(const std::string& text) override { m_update = text; }
    std::string title() const override { return m_title; }
    void setGauge(int) override {}
    void setUrlText(const std::string& text) override { m_url = text; }

    // MainView.
    std::string urlText() const override { return m_url; }
    std::string infoText() const override { return m_info; }
    std::string updateText() const override { return m_update; }
    void setStatus(const std::string& text, StatusColour colour) override
    {
        m_status = text;
        m_colour = colour;
    }
    // The status the last step ended with.
    std::string statusText() const { return m_status; }
    StatusColour statusColour() const { return m_colour; }
    void setBusy(bool) override {}
    void analysisBegins() override {}
    void analysisEnds(bool) override {}
    void clearChapterList() override { m_chapters.clear(); }
    void showChapters(const TextList& names) override { m_chapters = names; }
    int chapterCount() const override { return static_cast<int>(m_chapters.size()); }
    std::string chapterText(int index) const override { return m_chapters.at(static_cast<size_t>(index)); }
    void showProgressPanel(bool) override {}
    bool setClipboardText(const std::string&) override { return false; }

protected:
    std::string m_status;

private:
    std::string m_url, m_title, m_info, m_update;
    StatusColour m_colour = StatusColour::Working;
    TextList m_chapters;
};
