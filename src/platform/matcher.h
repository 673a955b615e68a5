// SPDX-License-Identifier: GPL-3.0-or-later
// The regular-expression matcher every scraper uses, over PCRE2 with JIT.
#pragma once

#include <memory>
#include <string>

// Rules: "." matches line breaks, greedy quantifiers, "^" and "$" only at the ends of the
// input, no extended syntax, case-insensitive switchable. The input is taken up to its first
// NUL. Groups 0 to 14 are readable; any other number, or a group that did not take part,
// reads as "". "No match" is a normal result, never an error.
class Matcher {
public:
    Matcher();
    ~Matcher();
    Matcher(Matcher&&) noexcept;
    Matcher& operator=(Matcher&&) noexcept;
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;

    // Compiles the pattern (with the current case setting) and drops the groups of the last
    // match. Throws PatternError naming `role` and the compiler's message when it does not compile.
    void setExpression(const std::string& pattern, const std::string& role = "pattern");
    // Sets the input (cut at its first NUL) and drops the groups of the last match.
    void setInput(const std::string& input);
    const std::string& input() const;

    // Switching recompiles the current expression.
    void setCaseInsensitive(bool on);
    bool caseInsensitive() const;

    // First match from the start of the input; false when none (or no expression/input). A search
    // that exhausts PCRE2's resource limits (runaway backtracking) also reads as no match.
    bool exec();
    // Next match after the current one; an empty match advances by one character.
    bool execNext();

    // Text of group n of the last match; "" for a group outside 0..14 or one that did not take part.
    std::string match(int n) const;
    // Highest group that took part in the last match: 0 when none, -1 without input.
    int subExprMatchCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};
