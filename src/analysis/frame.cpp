// The named steps of the scrapers, shared by every site.
#include "analysis/frame.h"

#include "analysis/patterns.h"
#include "platform/httpclient.h"
#include "text/gbk.h"
#include "text/trim.h"

#include <stdexcept>
#include <vector>

namespace frame {

ScraperGuard::~ScraperGuard()
{
    try {
        HttpClient& client = m_ctx.pageClient();
        KeepAliveMode(client, false);
        FollowRedirects(client, false);
        client.setReferer("");
        m_ctx.state().SharedMatcher.setCaseInsensitive(false);
    } catch (...) {
        // Restoring plain settings cannot fail in practice; a destructor must not throw anyway.
    }
}

void RunScraper(ScraperContext& ctx, void (*scraper)(ScraperContext&, const std::string&), const std::string& address)
{
    ScraperGuard guard(ctx);
    scraper(ctx, address);
}

void EnsureTrailingSlash(std::string& address)
{
    if (address.empty() || address.back() != '/')
        address += '/';
}

bool SingleFetch(ScraperContext& ctx, const std::string& url, std::string& body)
{
    HttpClient& client = ctx.pageClient();
    if (client.connected())
        client.disconnect();
    try {
        client.get(url, body);
        return true;
    } catch (const HttpError&) {
        return false;
    }
}

namespace {

// The loop of form (a): messages, CancelFlag, a fresh connection, one attempt, at once again
// after a failure.
bool RetryFormA(ScraperContext& ctx, const std::function<void()>& attempt,
                const std::function<void(const HttpError&)>& onFailure = nullptr)
{
    HttpClient& client = ctx.pageClient();
    for (;;) {
        ctx.processMessages();
        if (ctx.state().CancelFlag)
            return false;
        if (client.connected())
            client.disconnect();
        try {
            attempt();
            return true;
        } catch (const HttpError& error) {
            client.disconnect();
            if (onFailure)
                onFailure(error);
        }
    }
}

} // namespace

bool StandardFetchA(ScraperContext& ctx, const std::string& url, std::string& body)
{
    return RetryFormA(ctx, [&] { ctx.pageClient().get(url, body); });
}

bool StandardFetchA(ScraperContext& ctx, std::string& url, std::string& body, const FetchExtras& extras)
{
    return RetryFormA(
        ctx,
        [&] {
            if (extras.emptyBodyFirst)
                body.clear();
            ctx.pageClient().get(url, body);
        },
        [&](const HttpError& error) {
            if (extras.onFailure)
                extras.onFailure(error, url);
        });
}

bool StandardPostA(ScraperContext& ctx, const std::string& url, const HttpClient::FormFields& fields,
                   std::string& body)
{
    return RetryFormA(ctx, [&] { ctx.pageClient().post(url, fields, body); });
}

bool FetchOnce(ScraperContext& ctx, const std::string& url, std::string& body)
{
    HttpClient& client = ctx.pageClient();
    try {
        client.get(url, body);
        return true;
    } catch (const HttpError&) {
        if (client.connected())
            client.disconnect();
        return false;
    }
}

bool StandardFetchB(ScraperContext& ctx, const std::string& url, std::string& body)
{
    return StandardFetchB(ctx, url, body, nullptr);
}

bool StandardFetchB(ScraperContext& ctx, const std::string& url, std::string& body,
                    const std::function<bool()>& accept)
{
    HttpClient& client = ctx.pageClient();
    while (!ctx.state().CancelFlag) {
        try {
            client.get(url, body);
            if (!accept || accept())
                return true;
        } catch (const HttpError&) {
            if (client.connected())
                client.disconnect();
        }
    }
    return false;
}

void KeepAliveMode(HttpClient& client, bool on)
{
    client.setHttp11(on);
    client.setConnectionHeader(on ? "keep-alive" : "close");
}

void FollowRedirects(HttpClient& client, bool on)
{
    client.setFollowRedirects(on, on ? 5 : 0);
}

void LoadPattern(ScraperContext& ctx, std::string_view name, const std::string& text)
{
    Matcher& matcher = ctx.state().SharedMatcher;
    matcher.setExpression(LoadPatternText(name, ctx.state().KeyText), std::string(name));
    matcher.setInput(text);
}

void CaseInsensitiveMatching(ScraperContext& ctx, bool on)
{
    ctx.state().SharedMatcher.setCaseInsensitive(on);
}

void MatchLoop(Matcher& matcher, const std::function<void(Matcher&)>& act)
{
    if (!matcher.exec())
        return;
    do {
        act(matcher);
    } while (matcher.execNext());
}

void CancellableMatchLoop(ScraperContext& ctx, const std::function<void(Matcher&)>& act)
{
    Matcher& matcher = ctx.state().SharedMatcher;
    if (!matcher.exec())
        return;
    while (!ctx.state().CancelFlag) {
        act(matcher);
        if (!matcher.execNext())
            return;
    }
}

void ReverseLists(SharedState& state,
                  const std::function<std::string(const std::string&)>& cleanName,
                  const std::function<std::string(const std::string&)>& cleanUrl)
{
    const size_t count = state.ChapterNames.size();
    TextList names;
    names.reserve(count);
    for (auto it = state.ChapterNames.rbegin(); it != state.ChapterNames.rend(); ++it)
        names.push_back(cleanName ? cleanName(*it) : *it);
    state.ChapterNames = std::move(names);

    // Only as many addresses as there are names, the address of name k staying beside it.
    TextList urls;
    urls.reserve(count);
    for (size_t k = count; k-- > 0;) {
        if (k < state.ChapterUrls.size())
            urls.push_back(cleanUrl ? cleanUrl(state.ChapterUrls[k]) : state.ChapterUrls[k]);
    }
    state.ChapterUrls = std::move(urls);
}

void InfoFields(ScraperContext& ctx, const std::string& title, const std::string& info,
                const std::string& update, bool unknownWhenEmpty)
{
    std::string state = Trim(info);
    std::string date = Trim(update);
    if (unknownWhenEmpty) {
        if (state.empty())
            state = Gbk("未知");
        if (date.empty())
            date = Gbk("未知");
    }
    ctx.setTitle(Trim(title));
    ctx.setInfo(state);
    ctx.setUpdate(date);
}

void AddLinkPerLine(ScraperContext& ctx, const std::function<std::string(const std::string&)>& build)
{
    // The two lines are radio buttons, so exactly one box is on: one link per match.
    ctx.state().PageLinks.push_back(build(ChosenPrefix(ctx)));
}

const std::string& ChosenPrefix(ScraperContext& ctx)
{
    return LinePrefix(ctx, ctx.state().CtcPrefix, ctx.state().CncPrefix);
}

const std::string& LinePrefix(ScraperContext& ctx, const std::string& telecom, const std::string& netcom)
{
    return ctx.telecomLine() ? telecom : netcom;
}

int GroupNumber(const std::string& text)
{
    const std::string digits = Trim(text);
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(digits, &used, 10);
    } catch (const std::exception&) {
        used = 0;
    }
    if (digits.empty() || used != digits.size())
        throw ConversionError("'" + text + "' is not a valid integer value");
    return value;
}

void ProgressText(ScraperContext& ctx, int i, int n)
{
    ctx.setStatusText(Gbk("正在分析图片连接[") + std::to_string(i) + "/" + std::to_string(n) + "]");
}

bool PageWalk(ScraperContext& ctx, int preset, const std::function<std::string(int)>& pageUrl,
              std::string_view patternName, const std::function<int(Matcher&, int n)>& onMatch)
{
    SharedState& state = ctx.state();
    HttpClient& client = ctx.pageClient();
    state.PageLinks.clear();
    KeepAliveMode(client, true);
    std::string body;
    for (int i = 1, n = preset; i <= n; ++i) {
        ctx.processMessages();
        if (state.CancelFlag)
            break;
        if (!StandardFetchB(ctx, pageUrl(i), body) || state.CancelFlag)
            return false;
        LoadPattern(ctx, patternName, body);
        if (state.SharedMatcher.exec()) {
            n = onMatch(state.SharedMatcher, n);
            ProgressText(ctx, i, n);
        }
    }
    KeepAliveMode(client, false);
    return !state.CancelFlag;
}

} // namespace frame
