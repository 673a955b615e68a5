// SPDX-License-Identifier: GPL-3.0-or-later
// The steps every site scraper is built from: fetching, decoding, matching, filling the lists.
#pragma once

#include "analysis/scrapercontext.h"
#include "analysis/sharedstate.h"
#include "platform/httpclient.h"
#include "platform/matcher.h"

#include <chrono>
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

// Whether a fetch drops a kept connection before it asks.
enum class Connection {
    Fresh, // drop it first: the single fetch of a list, and the retrying form (a)
    Kept,  // reuse it: the retrying form (b) of the page walks
};

// What is done to a body once it has come.
enum class BodyStep {
    None,
    Utf8Step,           // UTF-8 to GBK when the body is well-formed UTF-8, else unchanged
    PlainUtf8,          // UTF-8 to GBK, an ill-formed body becoming empty
    GunzipThenUtf8Step, // the gunzip attempt, then the UTF-8 step
};

// How one fetch is made and what its failures do. The defaults are a plain GET on a fresh
// connection whose body is taken as it comes.
struct FetchOptions {
    Connection connection = Connection::Fresh;
    // Empty the body before each request, so an empty answer is seen as one.
    bool emptyBodyFirst = false;
    BodyStep bodyStep = BodyStep::None;
    // After the body step every "'" becomes '"', as many sites' patterns expect.
    bool doubleQuotes = false;
    // POST these form fields instead of a GET.
    const HttpClient::FormFields* form = nullptr;
    // Asked after every answer (before the body step); false asks again after the retry pause.
    std::function<bool(HttpClient& client, const std::string& body)> accept;
    // A failure with this status ends the retrying fetch as given up (0: none does).
    int giveUpStatus = 0;
    // An empty answer waits this long and asks again (0: an empty answer is an answer).
    int emptyAnswerWaitMs = 0;
    // Runs after a failure, before the next attempt; may change the address (a 302 followed by
    // hand, another mirror, another extension).
    std::function<void(const HttpError& error, std::string& url)> afterFailure;
    // Runs before every request (a crawl counts its attempts).
    std::function<void()> beforeAttempt;
};

// The outcome of a retrying fetch.
enum class Fetched { Answered, GivenUp, Cancelled };

// A retrying fetch waits after an attempt that brought no answer it takes (a failure or an
// answer its accept test refuses): the first pause, doubled after each such attempt up to the
// longest; an attempt that itself took that long does not wait, and an address the fetch has
// not asked yet (moved to after a failure) is asked at once.
inline constexpr std::chrono::milliseconds kFirstRetryPause{100};
inline constexpr std::chrono::milliseconds kLongestRetryPause{5000};

// One request; no retry, no messages, no test for the end of the operation. A Fresh fetch drops
// a kept connection first; a Kept one drops it only after a failure. False when it failed: the
// body is as it was.
bool FetchOnce(ScraperContext& ctx, const std::string& url, std::string& body, const FetchOptions& options = {});

// The standard fetch: asks until an answer is accepted, the failure status gives up, or the
// operation ends (the window closes or the user stops it: SharedState::Ending). Fresh is form
// (a): messages, the end test and a fresh connection before every attempt. Kept is form (b): the
// same connection while it lasts, messages only after a failure. Between attempts it pauses
// (kFirstRetryPause ...), processing messages, and the end of the operation ends the pause.
// `url` ends as the address that answered.
Fetched FetchRetrying(ScraperContext& ctx, std::string& url, std::string& body, const FetchOptions& options = {});
// The same for an address that no failure changes; true when answered.
bool FetchRetrying(ScraperContext& ctx, const std::string& url, std::string& body, const FetchOptions& options = {});

// Single fetches of each address in turn until one answers; `onTry` sees each address before its
// fetch (to show it). The index of the address that answered, -1 when none did.
int FetchOnceFromFirst(ScraperContext& ctx, const TextList& addresses, std::string& body,
                       const FetchOptions& options = {},
                       const std::function<void(const std::string& address)>& onTry = nullptr);

// The cookie items ("name=value;") of the Set-Cookie lines of the last answer, in header order;
// a value without ";" gives none. Read it only after a fetch that answered: the lines of a
// failed request are not the page's.
TextList CookieItems(const HttpClient& client);

// The body step on a body that has come.
void ApplyBodyStep(BodyStep step, std::string& body);

void KeepAliveMode(HttpClient& client, bool on);
void FollowRedirects(HttpClient& client, bool on);

// Deciphers the stored pattern `name` with the key text and sets it, and `text` as the input,
// on the shared matcher. Throws PatternError for an unknown or damaged pattern.
void LoadPattern(ScraperContext& ctx, std::string_view name, const std::string& text);
void CaseInsensitiveMatching(ScraperContext& ctx, bool on);
// LoadPattern of a pattern built around a text of the page's own: stored `before`, then `middle`
// unchanged, then stored `after`. Throws as LoadPattern, and PatternError when the whole does not
// compile.
void LoadPatternAround(ScraperContext& ctx, std::string_view before, const std::string& middle,
                       std::string_view after, const std::string& text);
// Loads pattern `name` on `text` and runs it once; true when it matched, whose groups are then
// readable. Throws as LoadPattern.
bool MatchOnce(ScraperContext& ctx, std::string_view name, const std::string& text);

// Which groups of a page's header pattern hold the info fields; a group of 0 means the page gives
// none, and that field reads "未知".
struct HeaderGroups {
    int title = 1;
    int state = 2;
    int date = 3;
};

// Loads the header pattern `name` on `page` and, when it matches, sets the info fields from its
// groups (InfoFields); the groups stay readable. False when it does not match: the fields are
// untouched. Throws as LoadPattern.
bool ReadHeader(ScraperContext& ctx, std::string_view name, const std::string& page, const HeaderGroups& groups = {});

// Loads the chapter pattern `name` on `page` and lists every match in the page's order,
// processing messages before each: group 1, trimmed, made into the chapter's address by
// `address`; group 2, trimmed, as its name. Throws as LoadPattern.
void ListChapters(ScraperContext& ctx, std::string_view name, const std::string& page,
                  const std::function<std::string(const std::string& found)>& address);

// How a site whose analysed page is one gallery lists it.
struct GalleryListing {
    // On the analysed address: 1 = the gallery's address, the only chapter's. Empty: the analysed
    // address is the gallery's.
    std::string_view addressPattern;
    // On the page: the gallery's name and date, in these groups; a date group of 0 means the
    // page gives none, and the date reads "未知".
    std::string_view pagePattern;
    int nameGroup = 1;
    int dateGroup = 2;
    // What the title panel shows: the gallery site's name.
    std::string collection;
};

// Lists the gallery of `address` as the one chapter, named by its page; the state reads "未知".
// False, with nothing listed and the info fields untouched, when either pattern does not match.
bool ListGallery(ScraperContext& ctx, const GalleryListing& listing, const std::string& address, const std::string& page);

// Runs `act` for every match of the loaded pattern (act reads the groups).
void MatchLoop(Matcher& matcher, const std::function<void(Matcher&)>& act);
// The same, testing for the end of the operation before each match's groups are read, the first
// included.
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

// The most pictures (or pages) a chapter may claim; a page that claims more is not believed.
inline constexpr int kMostPictures = 10000;
// GroupNumber of a count a page gives: throws ChapterError when it is above kMostPictures, so
// that chapter is given up and the others are still collected.
int PictureCount(const std::string& text);

// "正在分析图片连接[i/n]" in the status line.
void ProgressText(ScraperContext& ctx, int i, int n);
// The same with n as a page wrote it.
void ProgressText(ScraperContext& ctx, int i, const std::string& n);

// How a chapter's numbered pages are walked.
struct WalkPlan {
    int start = 1;
    int step = 1;
    int preset = 99;    // page count before a page reports one
    bool before = false; // pages while i < n (else while i <= n)
    // The address of page i.
    std::function<std::string(int page)> address;
    // The fetch of every page: form (b) unless a site says otherwise, with its body step.
    FetchOptions fetch{.connection = Connection::Kept};
    // A page given up (the fetch's failure status) is read from the body of the page before.
    bool readPreviousBodyWhenGivenUp = false;
    // A page given up ends the walk: the chapter has no page past it (else the walk goes on).
    bool givenUpPageEnds = false;
    // A page that is not read is asked for again under the same number (else the walk goes on).
    bool unreadPageAgain = false;
    enum class Progress {
        PageOfCount, // "[i/n]"
        Halves,      // "[i div 2/n div 2]": pages that hold two pictures each
        None,
    } progress = Progress::PageOfCount;
    // The gauge follows i × 100 div n on every page read (a page not read leaves it).
    bool gauge = false;
    // The custom header lines go when the walk ends.
    bool clearHeadersAfter = true;
};

// What the site read from one page.
struct PageRead {
    bool read = false;      // the page's pattern matched
    int count = 0;          // the page count it reports
    std::string countText;  // shown instead of the count when not empty
};

// How a chapter spread over linked pages is crawled.
struct CrawlPlan {
    TextList seeds;
    // Every attempt on a fresh connection: an empty answer waits 3 s, a 404 skips the address.
    FetchOptions fetch{.giveUpStatus = 404, .emptyAnswerWaitMs = 3000};
    // The addresses to fetch that the gathered text names (already requested ones are dropped).
    std::function<TextList(const std::string& gathered)> findAddresses;
    // Runs on the whole gathered text after each new body is added to it.
    std::function<void(std::string& gathered)> cleanUp;
};

// The crawl: in passes, fetches every address to fetch that was not requested before and adds
// each body that differs from the one before to the gathered text (after a CR LF); each pass
// adds the addresses the gathered text names. Ends when a pass has nothing new; the end of the operation skips
// the rest. Progress text: attempts made of addresses to fetch. Returns the gathered text.
std::string Crawl(ScraperContext& ctx, const CrawlPlan& plan);

// The page walk: clears PageLinks, keep-alive on, then for every page i of the plan: messages,
// the end test, the fetch, and `readPage` on its body, which adds the page's links and says what it
// read; keep-alive off and the custom header lines cleared at the end. Every page is read from
// its own answer only: an empty answer is an empty page, never the page before (only a page
// given up may be read from the last page that answered, when the plan says so). Returns false
// when the end of the operation ended it; throws ChapterError when a page claims more than
// kMostPictures pages.
bool PageWalk(ScraperContext& ctx, const WalkPlan& plan,
              const std::function<PageRead(const std::string& body, int page)>& readPage);

// The walk of a gallery whose numbered pages show one picture each: every page is asked for with
// `referer` as its Referer, up to a preset of 5 pages until a page tells the count; a page answered
// 404 adds nothing and the walk goes on; the gauge follows the pages, without a progress text.
// The Referer goes when the walk ends. Returns as PageWalk.
bool GalleryWalk(ScraperContext& ctx, const std::string& referer, const std::function<std::string(int page)>& address,
                 const std::function<PageRead(const std::string& body, int page)>& readPage);

} // namespace frame
