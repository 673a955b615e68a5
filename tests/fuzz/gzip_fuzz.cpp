// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the gunzip attempt: any bytes either decode or stay exactly as they were.
#include "fuzzing.h"
#include "platform/gzip.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string original(reinterpret_cast<const char*>(data), size);
    std::string body = original;
    if (!GunzipAttempt(body) && body != original)
        fuzzing::Fail("a failed gunzip attempt changed the body");
    return 0;
}
