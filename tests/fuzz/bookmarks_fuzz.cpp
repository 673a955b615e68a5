// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the favorites file: every favorite the list shows can be removed, and removing it
// leaves the others listed.
#include "favorites/bookmarkstore.h"
#include "fuzzing.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

// Each removal re-reads the whole file, so only the first few of a long list are removed; the
// fuzzer still reorders the sections freely.
constexpr size_t kRemovalsPerInput = 16;

bool Listed(const std::vector<FavoriteItem>& items, const std::string& address)
{
    return std::any_of(items.begin(), items.end(), [&](const FavoriteItem& item) { return item.address == address; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzzing::ScratchFolder scratch("inkreel.bookmark");
    scratch.write(data, size);

    BookmarkStore store(scratch.folder());
    std::vector<FavoriteItem> listed = store.FillFavorites();
    for (size_t k = 0; k < listed.size() && k < kRemovalsPerInput; ++k) {
        const std::string& address = listed[k].address;
        store.RemoveBookmark(address);
        const std::vector<FavoriteItem> after = store.FillFavorites();
        if (Listed(after, address))
            fuzzing::Fail("favorite \"" + fuzzing::Escaped(address) + "\" is still listed after its removal");
        for (size_t j = k + 1; j < listed.size(); ++j) {
            if (!Listed(after, listed[j].address))
                fuzzing::Fail("removing favorite \"" + fuzzing::Escaped(address) + "\" also removed \"" +
                              fuzzing::Escaped(listed[j].address) + "\"");
        }
    }
    return 0;
}
