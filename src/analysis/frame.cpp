// SPDX-License-Identifier: GPL-3.0-or-later
// The named steps of the scrapers, shared by every site.
#include "analysis/frame.h"

#include "analysis/patterns.h"
#include "platform/gzip.h"
#include "platform/httpclient.h"
#include "text/codepage.h"
#include "text/asciicase.h"
#include "text/gbk.h"
#include "text/replace.h"
#include "text/trim.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace frame {

// Puts the page client back to HTTP/1.1 off with "Connection: close", no redirects and no referer,
// and makes the shared matcher case-sensitive again. This way each scraper starts from the same
// settings, whatever the last one changed.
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

// The guard's destructor runs both on return and when the scraper throws, so the settings are
// restored either way.
void RunScraper(ScraperContext& ctx, void (*scraper)(ScraperContext&, const std::string&), const std::string& address)
{
    ScraperGuard guard(ctx);
    scraper(ctx, address);
}

// An empty address becomes "/".
void EnsureTrailingSlash(std::string& address)
{
    if (address.empty() || address.back() != '/')
        address += '/';
}

namespace {

// The body is cleared only when the options ask for it; otherwise the client gets the body as the
// caller left it. A set form makes the request a POST.
void Ask(HttpClient& client, const std::string& url, std::string& body, const FetchOptions& options)
{
    if (options.emptyBodyFirst || options.emptyAnswerWaitMs > 0)
        body.clear();
    if (options.form)
        client.post(url, *options.form, body);
    else
        client.get(url, body);
}

// Waits with the window kept alive; ends early once the operation is ending.
void Wait(ScraperContext& ctx, int ms)
{
    // Waits in 10 ms slices, pumping messages between them, so a 2000 ms wait returns within about
    // 10 ms of the operation starting to end.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (std::chrono::steady_clock::now() < until && !ctx.state().Ending()) {
        ctx.processMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// The pause between attempts that did not give an answer: a server that fails at once is not
// asked again at once, and one that stays down is asked every few seconds.
class RetryPause {
public:
    // Waits what is left of the pause since the attempt began (an attempt that took longer does
    // not wait), then doubles the pause up to its longest.
    void waitAfter(ScraperContext& ctx, std::chrono::steady_clock::time_point began)
    {
        // Example: with a 1000 ms pause and an attempt that took 300 ms, it waits 700 ms, and the
        // next pause is 2000 ms.
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
        if (spent < m_pause)
            Wait(ctx, static_cast<int>((m_pause - spent).count()));
        m_pause = std::min(m_pause * 2, kLongestRetryPause);
    }
    void reset() { m_pause = kFirstRetryPause; }

private:
    // Starts at kFirstRetryPause and doubles after each wait, up to kLongestRetryPause.
    std::chrono::milliseconds m_pause = kFirstRetryPause;
};

} // namespace

// Tries each address once, in order, and returns the index of the first that answered, or -1 when
// none did or the list is empty. onTry hears each address before its attempt, and a
// PageTooLargeError ends the whole search.
int FetchOnceFromFirst(ScraperContext& ctx, const TextList& addresses, std::string& body,
                       const FetchOptions& options, const std::function<void(const std::string&)>& onTry)
{
    for (size_t k = 0; k < addresses.size(); ++k) {
        if (onTry)
            onTry(addresses[k]);
        if (FetchOnce(ctx, addresses[k], body, options))
            return static_cast<int>(k);
    }
    return -1;
}

// Collects the name=value part of every Set-Cookie response header, matching the header name
// without regard to ASCII case. The value is kept up to and including its first ';', so
// "Set-Cookie: a=1; path=/" gives "a=1;", and a value with no ';' is skipped.
TextList CookieItems(const HttpClient& client)
{
    TextList items;
    for (const std::string& line : client.responseHeaderLines()) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos || !EqualsIgnoringAsciiCase(Trim(line.substr(0, colon)), "set-cookie"))
            continue;
        const std::string value = Trim(line.substr(colon + 1));
        const size_t end = value.find(';');
        if (end != std::string::npos)
            items.push_back(value.substr(0, end + 1));
    }
    return items;
}

void ApplyBodyStep(BodyStep step, std::string& body)
{
    switch (step) {
    case BodyStep::None:
        return;
    case BodyStep::Utf8Step:
        codepage::Utf8Step(body);
        return;
    case BodyStep::PlainUtf8:
        codepage::PlainUtf8Conversion(body);
        return;
    case BodyStep::GunzipThenUtf8Step: {
        bool overCap = false;
        // GunzipAttempt is capped at kBodyCap and reports overCap, which turns into a
        // PageTooLargeError before any text conversion runs.
        GunzipAttempt(body, kBodyCap, &overCap);
        if (overCap)
            throw PageTooLargeError("the page is too large (its gzip body inflates to more than " +
                                    std::to_string(kBodyCap) + " bytes)");
        codepage::Utf8Step(body);
        return;
    }
    }
}

namespace {

// What follows a body's arrival: its step, then the quotes the site's patterns expect.
void FinishBody(const FetchOptions& options, const std::string& url, std::string& body)
{
    // A body that is too large is thrown again with its URL in front, so the message names the
    // page.
    try {
        ApplyBodyStep(options.bodyStep, body);
    } catch (const PageTooLargeError& error) {
        throw PageTooLargeError(url + ": " + error.what());
    }
    // Every single quote becomes a double quote after the body step, for sites whose patterns are
    // written with double quotes.
    if (options.doubleQuotes)
        ReplaceAll(body, "'", "\"");
}

} // namespace

// One attempt, with no retry. A Fresh connection closes any open connection first. A body that
// arrives is finished; an HttpError returns false after dropping a reused connection, so the next
// request does not go out on it.
bool FetchOnce(ScraperContext& ctx, const std::string& url, std::string& body, const FetchOptions& options)
{
    HttpClient& client = ctx.pageClient();
    const bool fresh = options.connection == Connection::Fresh;
    if (fresh && client.connected())
        client.disconnect();
    try {
        Ask(client, url, body, options);
    } catch (const PageTooLargeError&) {
        // Not a failed request that the site's rule may pass over: the user is to hear of it.
        throw;
    } catch (const HttpError&) {
        if (!fresh && client.connected())
            client.disconnect();
        return false;
    }
    FinishBody(options, url, body);
    return true;
}

// Loops until an answer comes, the operation ends (Cancelled), or the giveUpStatus arrives
// (GivenUp). The url is taken by reference because afterFailure may replace it with a redirect
// target or a mirror, and the caller sees the address that answered.
Fetched FetchRetrying(ScraperContext& ctx, std::string& url, std::string& body, const FetchOptions& options)
{
    HttpClient& client = ctx.pageClient();
    const bool fresh = options.connection == Connection::Fresh;
    RetryPause pause;
    // The starting address is seeded, so a failure on it waits out the pause; an address that
    // afterFailure brings in is tried at once, but only the first time.
    std::set<std::string> asked{url};
    for (;;) {
        // With Fresh connections, messages are pumped before every attempt, so the window can
        // react while the site is retried.
        if (fresh)
            ctx.processMessages();
        if (ctx.state().Ending())
            return Fetched::Cancelled;
        if (fresh && client.connected())
            client.disconnect();
        if (options.beforeAttempt)
            options.beforeAttempt();
        const auto began = std::chrono::steady_clock::now();
        try {
            Ask(client, url, body, options);
        } catch (const PageTooLargeError&) {
            // Asking again brings the same page: the user is to hear of it instead.
            throw;
        } catch (const HttpError& error) {
            // The connection is dropped after any failure, so the next attempt starts on a new
            // one.
            if (client.connected() || fresh)
                client.disconnect();
            // A server that refuses at once never lets the client wait, so the window gets its
            // turn here, and with it the chance to close or stop.
            if (!fresh)
                ctx.processMessages();
            // A giveUpStatus of 0 never gives up; GalleryWalk sets it to 404.
            if (options.giveUpStatus != 0 && error.status == options.giveUpStatus)
                return Fetched::GivenUp;
            if (options.afterFailure)
                options.afterFailure(error, url);
            // A new address (a redirect followed by hand, the next mirror) is asked at once.
            if (asked.insert(url).second)
                continue;
            pause.waitAfter(ctx, began);
            continue;
        }
        // An empty answer waits a fixed emptyAnswerWaitMs and resets the growing pause. Because
        // Ask cleared the body, empty here means this answer carried nothing.
        if (options.emptyAnswerWaitMs > 0 && body.empty()) {
            pause.reset();
            Wait(ctx, options.emptyAnswerWaitMs);
            continue;
        }
        // A body that accept rejects is handled like a failure: it waits out the growing pause,
        // but the connection is kept.
        if (options.accept && !options.accept(client, body)) {
            pause.waitAfter(ctx, began);
            continue;
        }
        FinishBody(options, url, body);
        return Fetched::Answered;
    }
}

// The caller's url stays unchanged; Cancelled and GivenUp both come back as false.
bool FetchRetrying(ScraperContext& ctx, const std::string& url, std::string& body, const FetchOptions& options)
{
    std::string address = url;
    return FetchRetrying(ctx, address, body, options) == Fetched::Answered;
}

// On means HTTP/1.1 with "Connection: keep-alive"; off means HTTP/1.1 switched off with
// "Connection: close".
void KeepAliveMode(HttpClient& client, bool on)
{
    client.setHttp11(on);
    client.setConnectionHeader(on ? "keep-alive" : "close");
}

void FollowRedirects(HttpClient& client, bool on)
{
    // When on, redirects are followed up to 5 deep; when off, none are followed.
    client.setFollowRedirects(on, on ? 5 : 0);
}

// The pattern text is looked up by name with the state's KeyText, and the name also serves as the
// matcher's label. The matcher is shared, so this replaces the pattern and input of any loop still
// using it.
void LoadPattern(ScraperContext& ctx, std::string_view name, const std::string& text)
{
    Matcher& matcher = ctx.state().SharedMatcher;
    matcher.setExpression(LoadPatternText(name, ctx.state().KeyText), std::string(name));
    matcher.setInput(text);
}

// The three parts are joined into one expression, labelled as "before+after".
void LoadPatternAround(ScraperContext& ctx, std::string_view before, const std::string& middle,
                       std::string_view after, const std::string& text)
{
    Matcher& matcher = ctx.state().SharedMatcher;
    const std::string& key = ctx.state().KeyText;
    matcher.setExpression(LoadPatternText(before, key) + middle + LoadPatternText(after, key),
                          std::string(before) + "+" + std::string(after));
    matcher.setInput(text);
}

// True when a first match is found; its groups are then read from SharedMatcher.
bool MatchOnce(ScraperContext& ctx, std::string_view name, const std::string& text)
{
    LoadPattern(ctx, name, text);
    return ctx.state().SharedMatcher.exec();
}

namespace {

// Group `n` of the last match, "未知" for group 0: a field the page does not give.
std::string GroupOrUnknown(const Matcher& matcher, int n)
{
    // A group number of 0 in HeaderGroups or GalleryListing stands for a field the page does not
    // give.
    return n == 0 ? Gbk("未知") : matcher.match(n);
}

} // namespace

// Returns false, with no fields set, when the header pattern does not match the page.
bool ReadHeader(ScraperContext& ctx, std::string_view name, const std::string& page, const HeaderGroups& groups)
{
    if (!MatchOnce(ctx, name, page))
        return false;
    const Matcher& matcher = ctx.state().SharedMatcher;
    InfoFields(ctx, GroupOrUnknown(matcher, groups.title), GroupOrUnknown(matcher, groups.state),
               GroupOrUnknown(matcher, groups.date));
    return true;
}

// Group 1 is trimmed and turned into a chapter address by `address`; group 2 is trimmed as its
// name. Both are pushed for each match, so the two lists stay the same length.
void ListChapters(ScraperContext& ctx, std::string_view name, const std::string& page,
                  const std::function<std::string(const std::string& found)>& address)
{
    SharedState& state = ctx.state();
    LoadPattern(ctx, name, page);
    MatchLoop(state.SharedMatcher, [&](Matcher& m) {
        ctx.processMessages();
        state.ChapterUrls.push_back(address(Trim(m.match(1))));
        state.ChapterNames.push_back(Trim(m.match(2)));
    });
}

// With an addressPattern, group 1 of the address becomes the gallery link; without one, the
// address itself is used. Both matches run on the shared matcher, so the gallery link is copied
// out before the page match replaces it.
bool ListGallery(ScraperContext& ctx, const GalleryListing& listing, const std::string& address, const std::string& page)
{
    const Matcher& matcher = ctx.state().SharedMatcher;
    std::string gallery = address;
    if (!listing.addressPattern.empty()) {
        if (!MatchOnce(ctx, listing.addressPattern, address))
            return false;
        gallery = matcher.match(1);
    }
    if (!MatchOnce(ctx, listing.pagePattern, page))
        return false;
    // The collection name serves as the title, and the state is always the unknown text.
    InfoFields(ctx, listing.collection, Gbk("未知"), GroupOrUnknown(matcher, listing.dateGroup));
    ctx.state().ChapterNames.push_back(Trim(matcher.match(listing.nameGroup)));
    ctx.state().ChapterUrls.push_back(gallery);
    return true;
}

void CaseInsensitiveMatching(ScraperContext& ctx, bool on)
{
    ctx.state().SharedMatcher.setCaseInsensitive(on);
}

// Calls act once for each match, in page order, and not at all when there is no first match.
void MatchLoop(Matcher& matcher, const std::function<void(Matcher&)>& act)
{
    if (!matcher.exec())
        return;
    do {
        act(matcher);
    } while (matcher.execNext());
}

// Runs over whatever the shared matcher holds, so LoadPattern must come first. Ending is checked
// before each call to act, so a stop takes effect between matches.
void CancellableMatchLoop(ScraperContext& ctx, const std::function<void(Matcher&)>& act)
{
    Matcher& matcher = ctx.state().SharedMatcher;
    if (!matcher.exec())
        return;
    while (!ctx.state().Ending()) {
        act(matcher);
        if (!matcher.execNext())
            return;
    }
}

// Reverses the names, passing each through cleanName when given. The addresses are reversed over
// the same index range, and any past the name count are dropped: 3 names and 5 addresses keep
// addresses 2, 1 and 0.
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

// All three texts are trimmed. With unknownWhenEmpty, an empty state or date becomes the unknown
// text; the title never does.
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

// Returns a reference to one of the arguments, so the result lives only as long as that argument.
const std::string& LinePrefix(ScraperContext& ctx, const std::string& telecom, const std::string& netcom)
{
    return ctx.telecomLine() ? telecom : netcom;
}

// The trimmed text must be entirely a base-10 int: " 12 " gives 12 and "-3" gives -3, while "12a",
// "" and values beyond int range throw ConversionError. An out-of-range stoi failure is caught and
// turned into used = 0.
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

namespace {

// A count so large would run the chapter out of memory or walk it for days.
void RefuseAboveMostPictures(int count)
{
    // Only counts above kMostPictures are refused; zero and negative counts pass.
    if (count > kMostPictures)
        throw ChapterError("the page claims " + std::to_string(count) + " pictures, more than the " +
                           std::to_string(kMostPictures) + " a chapter may hold");
}

} // namespace

int PictureCount(const std::string& text)
{
    const int count = GroupNumber(text);
    RefuseAboveMostPictures(count);
    return count;
}

void ProgressText(ScraperContext& ctx, int i, int n)
{
    ProgressText(ctx, i, std::to_string(n));
}

void ProgressText(ScraperContext& ctx, int i, const std::string& n)
{
    // Shows progress in the form "[i/n]" after the fixed GBK prefix.
    ctx.setStatusText(Gbk("正在分析图片连接[") + std::to_string(i) + "/" + n + "]");
}

// Works in passes. Before each pass, findAddresses scans all text gathered so far for new
// addresses, and any already requested are removed; the crawl ends when none are left or the
// operation is ending. Each address is requested at most once in the whole crawl. An answered body
// is appended after "\r\n" only when it differs from the last one appended.
std::string Crawl(ScraperContext& ctx, const CrawlPlan& plan)
{
    SharedState& state = ctx.state();
    TextList toFetch = plan.seeds;
    std::set<std::string> requested;
    int attempts = 0;
    std::string gathered, last, body;
    FetchOptions fetch = plan.fetch;
    fetch.connection = Connection::Fresh;
    // Counts every attempt, retries included, so the progress numerator can exceed the number of
    // addresses.
    fetch.beforeAttempt = [&] { ++attempts; };
    for (;;) {
        if (!state.Ending() && plan.findAddresses) {
            for (std::string& found : plan.findAddresses(gathered))
                toFetch.push_back(std::move(found));
        }
        std::erase_if(toFetch, [&](const std::string& address) { return requested.count(address) > 0; });
        if (toFetch.empty() || state.Ending())
            return gathered;
        const TextList pass = toFetch;
        for (const std::string& address : pass) {
            ctx.processMessages();
            // An address named twice in one pass is asked for once.
            if (state.Ending() || !requested.insert(address).second)
                continue;
            std::string url = address;
            body.clear();
            if (FetchRetrying(ctx, url, body, fetch) == Fetched::Answered && body != last) {
                gathered += "\r\n" + body;
                if (plan.cleanUp)
                    plan.cleanUp(gathered);
                last = body;
            }
            // Progress shows attempts so far over the addresses of this pass; two addresses with
            // one retry show "[3/2]".
            ProgressText(ctx, attempts, static_cast<int>(toFetch.size()));
        }
    }
}

namespace {

// Halves shows half of both numbers, so page 7 of 20 reads "[3/10]".
void WalkProgress(ScraperContext& ctx, const WalkPlan& plan, int i, const PageRead& page)
{
    switch (plan.progress) {
    case WalkPlan::Progress::PageOfCount:
        // The page's own count text is shown as given; the number is used only when the page gave
        // no text.
        ProgressText(ctx, i, page.countText.empty() ? std::to_string(page.count) : page.countText);
        return;
    case WalkPlan::Progress::Halves:
        ProgressText(ctx, i / 2, page.count / 2);
        return;
    case WalkPlan::Progress::None:
        return;
    }
}

} // namespace

// Walks page numbers from plan.start by plan.step. The limit starts at plan.preset and is replaced
// by each read page's count, and plan.before picks < over <=: start 1, preset 5 and step 1 visit
// pages 1 to 5 unless a page reports another count. Returns false when the operation ends;
// keep-alive is on for the walk.
bool PageWalk(ScraperContext& ctx, const WalkPlan& plan,
              const std::function<PageRead(const std::string& body, int page)>& readPage)
{
    SharedState& state = ctx.state();
    HttpClient& client = ctx.pageClient();
    state.PageLinks.clear();
    KeepAliveMode(client, true);
    // Each attempt starts from an empty body, so neither an empty answer nor a failed attempt's
    // part can pass for the page.
    FetchOptions fetch = plan.fetch;
    fetch.emptyBodyFirst = true;
    std::string body, answered;
    // A page that answers but cannot be read is asked again no sooner than a failed one.
    RetryPause unread;
    // n can change inside the loop, so a page's count can lengthen or shorten the walk while it
    // runs.
    for (int i = plan.start, n = plan.preset; plan.before ? i < n : i <= n;) {
        ctx.processMessages();
        if (state.Ending())
            break;
        std::string url = plan.address(i);
        const auto began = std::chrono::steady_clock::now();
        const Fetched fetched = FetchRetrying(ctx, url, body, fetch);
        if (fetched == Fetched::Cancelled || state.Ending())
            return false;
        // A page given up on (for example a 404 past the last page) ends the walk when the plan
        // says so; otherwise the walk goes on to the next page.
        if (fetched == Fetched::GivenUp && plan.givenUpPageEnds)
            break;
        PageRead page;
        if (fetched == Fetched::Answered) {
            // The last answered body is kept, so readPreviousBodyWhenGivenUp can read a page from
            // it.
            answered = body;
            page = readPage(body, i);
        } else if (plan.readPreviousBodyWhenGivenUp) {
            page = readPage(answered, i);
        }
        if (page.read) {
            RefuseAboveMostPictures(page.count);
            n = page.count;
            WalkProgress(ctx, plan, i, page);
            // The gauge is a whole percentage: page 3 of 12 gives 25.
            if (plan.gauge && n > 0)
                ctx.setGauge(i * 100 / n);
        } else if (plan.unreadPageAgain) {
            // An unread page is asked for again at the same number, after the growing pause.
            unread.waitAfter(ctx, began);
            continue;
        }
        // The pause resets whenever the walk moves on, including past an unread page when
        // unreadPageAgain is off.
        unread.reset();
        i += plan.step;
    }
    if (plan.clearHeadersAfter)
        client.clearCustomHeaders();
    KeepAliveMode(client, false);
    return !state.Ending();
}

// Walks pages with an initial limit of 5 and gives up a page on a 404. The referer is set for the
// walk and cleared afterwards; the gauge is shown, but no progress text.
bool GalleryWalk(ScraperContext& ctx, const std::string& referer, const std::function<std::string(int page)>& address,
                 const std::function<PageRead(const std::string& body, int page)>& readPage)
{
    ctx.pageClient().setReferer(referer);
    WalkPlan plan;
    plan.preset = 5;
    plan.address = address;
    plan.fetch.giveUpStatus = 404;
    plan.progress = WalkPlan::Progress::None;
    plan.gauge = true;
    const bool walked = PageWalk(ctx, plan, readPage);
    ctx.pageClient().setReferer("");
    return walked;
}

} // namespace frame
