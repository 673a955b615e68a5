// SPDX-License-Identifier: GPL-3.0-or-later
// The regular-expression matcher over PCRE2 (8-bit, bytes, JIT-compiled).
#define PCRE2_CODE_UNIT_WIDTH 8
#include "platform/matcher.h"

#include <pcre2.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "text/errors.h"

namespace {

constexpr int kGroupCount = 15; // group 0 and capture groups 1..14
constexpr PCRE2_SIZE kUnset = PCRE2_UNSET;

// The JIT keeps its backtracking frames on this stack. Memory is reserved up to the maximum but
// only touched as needed, so a generous ceiling costs nothing for ordinary pages.
constexpr PCRE2_SIZE kJitStackStart = 64 * 1024;
constexpr PCRE2_SIZE kJitStackMax = 64 * 1024 * 1024;

// PCRE2's default step limit (10 million) stops a plain ".*?" across a 10 MB page, so the limit
// grows with the input; it still ends runaway backtracking on small inputs quickly.
constexpr uint32_t kMatchLimitFloor = 10'000'000;
constexpr uint32_t kMatchStepsPerByte = 20;

// Owns one compiled pattern together with what matching it needs.
class CompiledPattern {
public:
    CompiledPattern() = default;
    CompiledPattern(const std::string& pattern, bool caseless, const std::string& role)
    {
        uint32_t options = PCRE2_DOTALL | PCRE2_DOLLAR_ENDONLY;
        if (caseless)
            options |= PCRE2_CASELESS;
        int errorCode = 0;
        PCRE2_SIZE errorOffset = 0;
        m_code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options,
                               &errorCode, &errorOffset, nullptr);
        if (!m_code) {
            PCRE2_UCHAR text[256];
            pcre2_get_error_message(errorCode, text, sizeof text);
            throw PatternError("Cannot compile " + role + ": " + reinterpret_cast<char*>(text) + " (at offset " +
                               std::to_string(errorOffset) + ")");
        }
        // Without JIT support pcre2_match falls back to the interpreter, which is merely slower.
        const bool jit = pcre2_jit_compile(m_code, PCRE2_JIT_COMPLETE) == 0;
        m_data = pcre2_match_data_create_from_pattern(m_code, nullptr);
        m_context = pcre2_match_context_create(nullptr);
        if (jit) {
            m_stack = pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr);
            if (m_context && m_stack)
                pcre2_jit_stack_assign(m_context, nullptr, m_stack);
        }
        if (!m_data || !m_context) {
            release(); // a throwing constructor gets no destructor call
            throw PatternError("Cannot compile " + role + ": out of memory");
        }
    }
    ~CompiledPattern() { release(); }
    CompiledPattern(CompiledPattern&& other) noexcept { steal(other); }
    CompiledPattern& operator=(CompiledPattern&& other) noexcept
    {
        if (this != &other) {
            release();
            steal(other);
        }
        return *this;
    }
    CompiledPattern(const CompiledPattern&) = delete;
    CompiledPattern& operator=(const CompiledPattern&) = delete;

    bool valid() const { return m_code != nullptr; }

    // Matches from `start`; fills `groups` with the offsets of groups 0..14 and returns true on a
    // match. Running out of JIT stack retries with the interpreter, which keeps its frames on the heap.
    bool match(const std::string& subject, size_t start, std::array<std::pair<size_t, size_t>, kGroupCount>& groups) const
    {
        const uint64_t limit = std::max<uint64_t>(kMatchLimitFloor, uint64_t{kMatchStepsPerByte} * subject.size());
        pcre2_set_match_limit(m_context, static_cast<uint32_t>(std::min<uint64_t>(limit, UINT32_MAX)));
        auto run = [&](uint32_t options) {
            return pcre2_match(m_code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(), start,
                               options, m_data, m_context);
        };
        int rc = run(0);
        if (rc == PCRE2_ERROR_JIT_STACKLIMIT)
            rc = run(PCRE2_NO_JIT);
        if (rc < 0)
            return false;
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(m_data);
        const uint32_t pairs = pcre2_get_ovector_count(m_data);
        for (int i = 0; i < kGroupCount; ++i) {
            if (static_cast<uint32_t>(i) < pairs && ovector[2 * i] != kUnset && ovector[2 * i + 1] != kUnset)
                groups[i] = {ovector[2 * i], ovector[2 * i + 1]};
            else
                groups[i] = {kUnset, kUnset};
        }
        return true;
    }

private:
    void release() noexcept
    {
        pcre2_match_context_free(m_context);
        pcre2_jit_stack_free(m_stack);
        pcre2_match_data_free(m_data);
        pcre2_code_free(m_code);
        m_context = nullptr;
        m_stack = nullptr;
        m_data = nullptr;
        m_code = nullptr;
    }
    void steal(CompiledPattern& other) noexcept
    {
        m_code = std::exchange(other.m_code, nullptr);
        m_data = std::exchange(other.m_data, nullptr);
        m_context = std::exchange(other.m_context, nullptr);
        m_stack = std::exchange(other.m_stack, nullptr);
    }

    pcre2_code* m_code = nullptr;
    pcre2_match_data* m_data = nullptr;
    pcre2_match_context* m_context = nullptr;
    pcre2_jit_stack* m_stack = nullptr;
};

} // namespace

struct Matcher::Impl {
    std::string expression;
    std::string role = "pattern";
    CompiledPattern compiled;
    bool caseless = false;
    std::string input;
    bool hasInput = false;
    bool matched = false;
    std::array<std::pair<size_t, size_t>, kGroupCount> groups{};

    void dropGroups() { matched = false; }

    bool runFrom(size_t start)
    {
        matched = false;
        if (!compiled.valid() || !hasInput || start > input.size())
            return false;
        matched = compiled.match(input, start, groups);
        return matched;
    }
};

Matcher::Matcher() : m_impl(std::make_unique<Impl>()) {}
Matcher::~Matcher() = default;
Matcher::Matcher(Matcher&&) noexcept = default;
Matcher& Matcher::operator=(Matcher&&) noexcept = default;

void Matcher::setExpression(const std::string& pattern, const std::string& role)
{
    m_impl->dropGroups();
    // Scrapers set the same pattern again for every line of a page; compiling it (with JIT) once
    // is enough.
    if (m_impl->compiled.valid() && m_impl->expression == pattern) {
        m_impl->role = role;
        return;
    }
    // A pattern that fails to compile leaves no expression behind, so later matches find nothing
    // instead of running the previous pattern on the next input.
    m_impl->compiled = CompiledPattern();
    m_impl->expression.clear();
    m_impl->compiled = CompiledPattern(pattern, m_impl->caseless, role);
    m_impl->expression = pattern;
    m_impl->role = role;
}

void Matcher::setInput(const std::string& input)
{
    m_impl->dropGroups();
    m_impl->input.assign(input.c_str(), std::strlen(input.c_str()));
    m_impl->hasInput = true;
}

const std::string& Matcher::input() const
{
    return m_impl->input;
}

void Matcher::setCaseInsensitive(bool on)
{
    if (m_impl->caseless == on)
        return;
    m_impl->caseless = on;
    if (m_impl->compiled.valid())
        m_impl->compiled = CompiledPattern(m_impl->expression, on, m_impl->role);
}

bool Matcher::caseInsensitive() const
{
    return m_impl->caseless;
}

bool Matcher::exec()
{
    return m_impl->runFrom(0);
}

bool Matcher::execNext()
{
    if (!m_impl->matched)
        return false;
    auto [begin, end] = m_impl->groups[0];
    return m_impl->runFrom(end == begin ? end + 1 : end);
}

std::string Matcher::match(int n) const
{
    if (!m_impl->matched || n < 0 || n >= kGroupCount)
        return "";
    auto [begin, end] = m_impl->groups[n];
    if (begin == kUnset || end < begin)
        return "";
    return m_impl->input.substr(begin, end - begin);
}

int Matcher::subExprMatchCount() const
{
    if (!m_impl->hasInput)
        return -1;
    if (!m_impl->matched)
        return 0;
    for (int n = kGroupCount - 1; n > 0; --n)
        if (m_impl->groups[n].first != kUnset)
            return n;
    return 0;
}
