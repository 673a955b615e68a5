// SPDX-License-Identifier: GPL-3.0-or-later
// inkreel-cli links and list: the link collection, printed or written as list files.
#include "cli/analysisstep.h"
#include "cli/emptychapters.h"
#include "cli/output.h"
#include "delivery/listdelivery.h"
#include "delivery/listfiles.h"
#include "drivers/linkcollection.h"
#include "platform/files.h"
#include "text/trim.h"

namespace {

// The analysis and the choice of chapters; 0 when the view is ready for a delivery.
int Prepare(ConsoleView& view, const CommandOptions& options, UsageReporter usage)
{
    // A nonzero code from the analysis is returned as is, and no chapters are chosen.
    if (const int code = Analyse(view, options.url))
        return code;
    const BookmarkStore store = UserBookmarks();
    return ChooseChapters(view, options.chapters, store, usage);
}

} // namespace

int LinksCommand(const CommandOptions& options, UsageReporter usage)
{
    const auto view = ViewFor(options);
    if (const int code = Prepare(*view, options, usage))
        return code;
    EmptyChapters empty;
    CollectLinks(*view, empty.watch());
    // An interrupted collection prints no links at all.
    if (view->checkInterrupt())
        return kInterruptedExit;
    for (const std::string& line : view->state().AllLinks)
        PrintOut(line);
    view->state().ClearCollected();
    // report returns true when some chosen chapter gave no link. kFailedExit is then handed to
    // ExitCode in place of 0.
    return ExitCode(*view, empty.report(*view) ? kFailedExit : 0);
}

int ListCommand(const CommandOptions& options, UsageReporter usage)
{
    const auto view = ViewFor(options);
    if (const int code = Prepare(*view, options, usage))
        return code;
    EmptyChapters empty;
    MakeListFiles(*view, empty.watch());
    if (view->checkInterrupt())
        return kInterruptedExit;
    const bool someEmpty = empty.report(*view);
    // The failure text goes to stderr. Empty chapters were already reported above.
    if (view->statusColour() != StatusColour::Success) {
        PrintErr(view->statusText());
        return kFailedExit;
    }
    const std::string folder = view->saveFolder();
    // A single merged list: its one path is printed.
    if (!view->separateLists()) {
        PrintOut(MergedListPath(folder, view->title()));
        return someEmpty ? kFailedExit : 0;
    }
    // Chapters whose pages gave no link have no file.
    for (int j = view->chapterCount() - 1; j >= 0; --j) {
        const std::string path = ChapterListPath(folder, view->title(), Trim(view->chapterText(j)));
        if (view->isTicked(j) && files::FileExists(path))
            PrintOut(path);
    }
    return someEmpty ? kFailedExit : 0;
}
