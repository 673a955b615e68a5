// What the command line prints: every program text (GBK) goes out as UTF-8.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

// A program text (GBK) as UTF-8.
std::string Utf8(const std::string& gbk);
// An error's message as UTF-8, whether it was built from UTF-8 (paths) or GBK (pages) texts.
std::string ErrorText(const char* what);

// One line of GBK text on stdout or stderr, as UTF-8.
void PrintOut(const std::string& gbk);
void PrintErr(const std::string& gbk);
// A JSON document on stdout (its strings already UTF-8), indented, with a line break after it.
void PrintJson(const nlohmann::ordered_json& document);
