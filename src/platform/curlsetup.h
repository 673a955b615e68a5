// SPDX-License-Identifier: GPL-3.0-or-later
// The libcurl set-up the page client and the parallel transfers share, so both follow one set of rules.
#pragma once

#include <curl/curl.h>

#include <string>
#include <string_view>

// Most a connection attempt may take, for every client of ours.
inline constexpr long kConnectTimeoutMs = 15000;

// Initialises libcurl the first time it is called; safe from any thread.
void InitCurlOnce();

// `text` without CR and LF, so a value can never start a header line of its own.
std::string WithoutLineBreaks(std::string_view text);

// "Name: value" (CR and LF at its end ignored) -> value without blanks around it, when the line's
// name is `name` in any case; false otherwise.
bool HeaderValue(std::string_view line, std::string_view name, std::string& value);

// What one request of ours sets on an easy handle, whichever client runs it.
struct EasySetup {
    const std::string& url;
    curl_slist* headers;           // owned by the caller until the transfer ends
    long httpVersion;              // CURL_HTTP_VERSION_1_0 or _1_1
    bool follow;                   // redirects followed
    int redirectMaximum;
    const std::string& proxyHost;  // "" for none
    int proxyPort;
    char* errorText;               // CURL_ERROR_SIZE bytes
    curl_prereq_callback prepared; // the request can be sent: the read time-out starts
    curl_write_callback onHeader;
    curl_write_callback onBody;
    void* transfer;                // handed to the three callbacks
};

// Sets the options of `setup` on `easy`: http and https only, the connect time-out, the proxy
// (never the environment's), GET unless the caller switches to POST afterwards.
void ConfigureEasy(CURL* easy, const EasySetup& setup);
