// The steps every site scraper is built from: fetching, decoding, matching, filling the lists.
#pragma once

#include "analysis/scrapercontext.h"
#include "analysis/sharedstate.h"
#include "platform/httpclient.h"
#include "platform/matcher.h"

#include <functional>
#include <string>
#include <string_view>

namespace frame {

// Puts the page client and the matcher back as every scraper must leave them (HTTP/1.0 with
// "Connection: close", no redirects, no Referer, case-sensitive matching), however the scraper
// ends, an exception included. The drivers hold one around every scraper call (RunScraper).
class ScraperGuard {
public:
    explicit ScraperGuard(ScraperContext& ctx) : m_ctx(ctx) {}
    ~ScraperGuard();
    ScraperGuard(const ScraperGuard&) = delete;
    ScraperGuard& operator=(const ScraperGuard&) = delete;

private:
    ScraperContext& m_ctx;
};

// Runs a site's scraper under a ScraperGuard: how every driver calls one.
void RunScraper(ScraperContext& ctx, void (*scraper)(ScraperContext&, const std::string&), const std::string& address);

// Set-up step: a "/" at the end of the address unless one is there.
void EnsureTrailingSlash(std::string& address);

// One GET after dropping a kept connection. False when it failed: the scraper returns at once.
bool SingleFetch(ScraperContext& ctx, const std::string& url, std::string& body);

// Retrying GET with messages processed before each attempt and the connection dropped first.
// Returns false (without fetching) once CancelFlag is set.
bool StandardFetchA(ScraperContext& ctx, const std::string& url, std::string& body);
// Retrying GET that reuses a kept-alive connection. Returns false once CancelFlag is set.
bool StandardFetchB(ScraperContext& ctx, const std::string& url, std::string& body);

// What a site adds to the retrying fetch of form (a).
struct FetchExtras {
    // Empty the body before each GET, so an empty answer is seen as one.
    bool emptyBodyFirst = false;
    // Runs after a failed GET, before the next attempt; may change the address (a 302 followed
    // by hand).
    std::function<void(const HttpError& error, std::string& url)> onFailure;
};
// Form (a) with a site's extras; `url` ends as the address that answered.
bool StandardFetchA(ScraperContext& ctx, std::string& url, std::string& body, const FetchExtras& extras);
// Form (b) that also asks again while `accept` (reading the client's last response) says no.
bool StandardFetchB(ScraperContext& ctx, const std::string& url, std::string& body,
                    const std::function<bool()>& accept);
// A form post retried like form (a). Returns false (without posting) once CancelFlag is set.
bool StandardPostA(ScraperContext& ctx, const std::string& url, const HttpClient::FormFields& fields,
                   std::string& body);
// One GET on whatever connection is open; a failure drops the connection and returns false.
bool FetchOnce(ScraperContext& ctx, const std::string& url, std::string& body);

void KeepAliveMode(HttpClient& client, bool on);
void FollowRedirects(HttpClient& client, bool on);

// Deciphers the stored pattern `name` with the key text and sets it, and `text` as the input,
// on the shared matcher. Throws PatternError for an unknown or damaged pattern.
void LoadPattern(ScraperContext& ctx, std::string_view name, const std::string& text);
void CaseInsensitiveMatching(ScraperContext& ctx, bool on);

// Runs `act` for every match of the loaded pattern (act reads the groups).
void MatchLoop(Matcher& matcher, const std::function<void(Matcher&)>& act);
// The same, testing CancelFlag before each match's groups are read, the first included.
void CancellableMatchLoop(ScraperContext& ctx, const std::function<void(Matcher&)>& act);

// Turns oldest-first lists into newest-first; the optional clean-ups apply per entry.
void ReverseLists(SharedState& state,
                  const std::function<std::string(const std::string&)>& cleanName = nullptr,
                  const std::function<std::string(const std::string&)>& cleanUrl = nullptr);

// Sets title, info and update trimmed; with `unknownWhenEmpty` an empty state or date reads "未知".
void InfoFields(ScraperContext& ctx, const std::string& title, const std::string& info,
                const std::string& update, bool unknownWhenEmpty = false);

// Both-boxes line choice: one link per line that is on, telecom first.
void AddLinkPerLine(ScraperContext& ctx, const std::function<std::string(const std::string& prefix)>& build);
// Either-or line choice: the telecom prefix when ctcset is on, else the netcom one.
const std::string& ChosenPrefix(ScraperContext& ctx);
// The same choice between two fixed prefixes.
const std::string& LinePrefix(ScraperContext& ctx, const std::string& telecom, const std::string& netcom);

// A group that holds a decimal number, as an int. Throws ConversionError naming the text when
// it holds anything else.
int GroupNumber(const std::string& text);

// "正在分析图片连接[i/n]" in the status line.
void ProgressText(ScraperContext& ctx, int i, int n);

// Walks numbered pages 1..n, where n starts at `preset` and is re-read after every page.
// `pageUrl(i)` gives page i's address; on a match of pattern `patternName`, `onMatch` adds the
// page's links and returns the page count the page reports. Returns false when CancelFlag
// ended the walk.
bool PageWalk(ScraperContext& ctx, int preset, const std::function<std::string(int)>& pageUrl,
              std::string_view patternName, const std::function<int(Matcher&, int n)>& onMatch);

} // namespace frame
