// SPDX-License-Identifier: GPL-3.0-or-later
// The libcurl set-up the page client and the parallel transfers share.
#include "platform/curlsetup.h"

#include "text/asciicase.h"

namespace {

// Trims space, tab, CR and LF from both ends, so a raw header line such as "Content-Type:
// text/html\r\n" yields "text/html".
std::string_view TrimBlanks(std::string_view text)
{
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

void InitCurlOnce()
{
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

std::string WithoutLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    // Breaks are dropped rather than replaced, so "a\r\nb" becomes "ab".
    for (char c : text)
        if (c != '\r' && c != '\n')
            out += c;
    return out;
}

bool HeaderValue(std::string_view line, std::string_view name, std::string& value)
{
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || !EqualsIgnoringAsciiCase(TrimBlanks(line.substr(0, colon)), name))
        return false;
    value = std::string(TrimBlanks(line.substr(colon + 1)));
    return true;
}

void ConfigureEasy(CURL* easy, const EasySetup& setup)
{
    curl_easy_setopt(easy, CURLOPT_URL, setup.url.c_str());
    // Keeps libcurl from using signals, such as for name-resolution time-outs, which matters when
    // transfers run on several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // libcurl writes its message into this buffer during the transfer, so it must outlive the
    // transfer.
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, setup.errorText);
    // Both the first request and every followed redirect are limited to http and https.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, setup.httpVersion);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, setup.headers);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, setup.follow ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, long(setup.redirectMaximum));
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    // An empty proxy text also keeps curl away from the proxy variables of the environment.
    curl_easy_setopt(easy, CURLOPT_PROXY, setup.proxyHost.c_str());
    curl_easy_setopt(easy, CURLOPT_PROXYTYPE, long(CURLPROXY_HTTP));
    curl_easy_setopt(easy, CURLOPT_PROXYPORT, long(setup.proxyPort));
    // An empty list means no host bypasses the proxy, overriding any NO_PROXY variable in the
    // environment.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
    // The proxy's CONNECT reply headers are kept from onHeader, so the callback sees only the
    // target's headers.
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    // Resets the handle to GET, including on a reused handle.
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, setup.prepared);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, setup.transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, setup.onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, setup.transfer);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, setup.onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, setup.transfer);
}
