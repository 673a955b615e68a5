// SPDX-License-Identifier: GPL-3.0-or-later
// The FlashGet and Thunder automation servers that turn the hand-off's calls into aria2 batches.
#include "delivery/aria2bridge.h"

#include "delivery/downloadlayout.h"
#include "platform/httpclient.h"
#include "text/asciicase.h"
#include "text/codepage.h"

#include <deque>
#include <map>
#include <tuple>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

// One link as the calls carry it: UTF-8 texts.
struct Task {
    std::string line;
    std::string referer;
    std::optional<std::string> cookie; // none: the cookie of the link's chapter
};

// A referer or cookie from a page must not add header lines of its own to aria2's requests.
std::string HeaderValue(const std::string& text)
{
    std::string value;
    for (char c : text)
        if (c != '\r' && c != '\n')
            value += c;
    return value;
}

bool Is(const std::string& method, const char* name)
{
    return EqualsIgnoringAsciiCase(method, name);
}

// What both servers share: the view, where the endpoint comes from and where reasons go.
class HandOff {
public:
    HandOff(MainView& view, Aria2Bridge::EndpointSource endpoint, Aria2Bridge::FailureSink failed)
        : m_view(view), m_endpoint(std::move(endpoint)), m_failed(std::move(failed))
    {
    }

    MainView& view() { return m_view; }

    // Sends the tasks as one batch. Throws Aria2Error, after reporting its reason, when aria2 does
    // not take it.
    void send(const std::vector<Task>& tasks)
    {
        try {
            aria2::AddUris(endpoint(), downloads(tasks));
        } catch (const Aria2Error& error) {
            if (m_failed)
                m_failed(error.what());
            throw;
        }
    }

private:
    Aria2Endpoint endpoint()
    {
        Aria2Endpoint target = m_endpoint ? m_endpoint() : Aria2Endpoint();
        target.pump = [this] {
            m_view.processMessages();
            // Closing the window or the stop command ends the wait for aria2's answer.
            if (m_view.state().Ending())
                throw Aria2Error(m_view.state().CancelFlag ? "the window is closing" : "stopped");
        };
        return target;
    }

    // The pictures go where the built-in downloader would put them, fetched from the address it
    // would request, through the proxy it would use.
    std::vector<Aria2Download> downloads(const std::vector<Task>& tasks)
    {
        const DownloadLayout layout(m_view.saveFolder(), m_view.title());
        ChapterRecords chapters = m_view.state().CollectedChapters;
        NumberEqualNames(layout, chapters);
        // The calls carry only the lines: each is placed by the chapter it was collected in, a
        // line collected twice by each of its places in turn.
        std::map<std::string, std::deque<std::pair<const ChapterRecord*, size_t>>> collected;
        for (const ChapterRecord& chapter : chapters)
            for (size_t i = 0; i < chapter.links.size(); ++i)
                collected[chapter.links[i]].emplace_back(&chapter, i);
        const HttpClient& page = m_view.pageClient();
        const std::string proxy =
            page.proxyHost().empty() ? "" : "http://" + page.proxyHost() + ":" + std::to_string(page.proxyPort());
        std::vector<Aria2Download> list;
        list.reserve(tasks.size());
        for (const Task& task : tasks) {
            const std::string line = codepage::Utf8ToGbk(task.line);
            auto found = collected.find(line);
            const ChapterRecord* chapter = nullptr;
            size_t index = 0;
            if (found != collected.end() && !found->second.empty()) {
                std::tie(chapter, index) = found->second.front();
                found->second.pop_front();
            }
            const PicturePlace place = chapter ? layout.place(*chapter, index) : layout.place(LooseLinks({line}), 0);
            Aria2Download download;
            download.uri = codepage::GbkToUtf8(RequestAddress(line));
            download.dir = codepage::GbkToUtf8(place.folder);
            download.out = codepage::GbkToUtf8(place.file);
            if (!task.referer.empty())
                download.headers.push_back("Referer: " + HeaderValue(task.referer));
            const std::string cookie =
                task.cookie ? *task.cookie : (chapter ? codepage::GbkToUtf8(chapter->cookie) : "");
            if (!cookie.empty())
                download.headers.push_back("Cookie: " + HeaderValue(cookie));
            download.allProxy = proxy;
            list.push_back(std::move(download));
        }
        return list;
    }

    MainView& m_view;
    Aria2Bridge::EndpointSource m_endpoint;
    Aria2Bridge::FailureSink m_failed;
};

// "AddUrlList"(array): the referer, then link and name in turns. FlashGet takes no cookie, so each
// link's comes from the chapter it was collected in.
class FlashGetServer : public AutomationServer {
public:
    explicit FlashGetServer(std::shared_ptr<HandOff> handOff) : m_handOff(std::move(handOff)) {}

    void invoke(const std::string& method, const AutomationArguments& arguments) override
    {
        if (!Is(method, "AddUrlList"))
            throw std::invalid_argument("unknown method");
        if (arguments.size() != 1 || arguments[0].type != AutomationValue::Type::TextArrayByRef ||
            arguments[0].texts.empty())
            throw std::invalid_argument("AddUrlList takes one array: the referer, then links and names");
        const std::vector<std::string>& texts = arguments[0].texts;
        std::vector<Task> tasks;
        // The names are the links' own picture names; the layout derives them again, made safe.
        for (size_t i = 1; i < texts.size(); i += 2)
            tasks.push_back({texts[i], texts[0], std::nullopt});
        m_handOff->send(tasks);
    }

private:
    std::shared_ptr<HandOff> m_handOff;
};

// "CancelTasks" drops the tasks gathered, each "AddTask4" adds one, "CommitTasks2" sends them.
class ThunderServer : public AutomationServer {
public:
    explicit ThunderServer(std::shared_ptr<HandOff> handOff) : m_handOff(std::move(handOff)) {}

    void invoke(const std::string& method, const AutomationArguments& arguments) override
    {
        if (Is(method, "CancelTasks")) {
            m_tasks.clear();
        } else if (Is(method, "AddTask4")) {
            if (arguments.size() != 9)
                throw std::invalid_argument("AddTask4 takes nine arguments");
            // 1: the link line, 5: the referer, 9: the cookie.
            m_tasks.push_back({arguments[0].text, arguments[4].text, arguments[8].text});
        } else if (Is(method, "CommitTasks2")) {
            const std::vector<Task> tasks = std::move(m_tasks);
            m_tasks.clear();
            m_handOff->send(tasks);
        } else {
            throw std::invalid_argument("unknown method");
        }
    }

private:
    std::shared_ptr<HandOff> m_handOff;
    std::vector<Task> m_tasks;
};

} // namespace

Aria2Bridge::Aria2Bridge(AutomationRegistry& registry, MainView& view, EndpointSource endpoint, FailureSink failed)
    : m_registry(registry)
{
    auto handOff = std::make_shared<HandOff>(view, std::move(endpoint), std::move(failed));
    m_flashGet = registry.add(FlashGetProgId, [handOff] { return std::make_unique<FlashGetServer>(handOff); });
    m_thunder = registry.add(ThunderProgId, [handOff] { return std::make_unique<ThunderServer>(handOff); });
}

Aria2Bridge::~Aria2Bridge()
{
    m_registry.remove(FlashGetProgId, m_flashGet);
    m_registry.remove(ThunderProgId, m_thunder);
}
