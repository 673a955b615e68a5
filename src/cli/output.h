// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line prints: every program text (GBK) goes out as UTF-8.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

// A program text (GBK) as UTF-8.
std::string Utf8(const std::string& gbk);
// An error's message as UTF-8, whether it was built from UTF-8 (paths) or GBK (pages) texts.
std::string ErrorText(const char* what);

// A UTF-8 text fit for a terminal: every control character but the tab (C0, DEL and C1) shown
// as "\xNN" or "\u00NN", so a name from a page or a list file cannot move the cursor, clear the
// screen or change the terminal's title.
std::string TerminalText(const std::string& utf8);

// One line of GBK text on stdout or stderr, as UTF-8 with TerminalText's escapes.
void PrintOut(const std::string& gbk);
void PrintErr(const std::string& gbk);
// A JSON document on stdout (its strings already UTF-8), indented, with a line break after it.
void PrintJson(const nlohmann::ordered_json& document);
