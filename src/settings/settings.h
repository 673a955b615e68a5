// SPDX-License-Identifier: GPL-3.0-or-later
// The user's settings as values, and the settings file they are loaded from and saved to.
#pragma once

#include "platform/aria2rpc.h"

#include <string>

// "同时下载": pictures the built-in downloader fetches at once, its range and default.
inline constexpr int kJobsMin = 1;
inline constexpr int kJobsMax = 16;
inline constexpr int kJobsDefault = 4;

// One field per key of the settings file; the window copies them to and from its controls.
// Texts are GBK.
struct Settings {
    std::string lstpatch;        // save folder, with its trailing "/"
    bool lstmode1 = false;       // separate list files (lstmode2, merged, is the opposite)
    bool ctcset = true;          // telecom line (cncset, netcom, is the opposite)
    bool renameset = true;
    bool AutoCheckall = false;
    bool Skipdown = true;
    std::string ErrorMax = "5";  // the box's text; read back held within 5 to 99
    int downjobs = kJobsDefault; // "同时下载"
    bool SaveCbz = false;        // 保存格式: each chapter as one CBZ archive instead of a folder
    std::string uid;
    std::string upwd;            // never written to the file: it lives in the secret store
    bool Proxy_set = false;
    std::string Proxy_server;
    std::string Proxy_port = "8080";
    std::string aria2_rpc = kAria2DefaultAddress; // aria2's JSON-RPC address
    std::string aria2_secret;    // never written to the file: it lives in the secret store
};
