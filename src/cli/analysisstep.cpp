// SPDX-License-Identifier: GPL-3.0-or-later
// The analysis and the choice of chapters, shared by scan, links, list and download.
#include "cli/analysisstep.h"

#include "cli/interrupt.h"
#include "cli/output.h"
#include "drivers/scandriver.h"
#include "favorites/visit.h"
#include "text/codepage.h"

std::unique_ptr<ConsoleView> ViewFor(const CommandOptions& options)
{
    // The saved settings are loaded fresh and changed in memory only by the options this run
    // gives.
    Settings settings = LoadUserSettings();
    if (options.telecom)
        settings.ctcset = *options.telecom;
    if (options.rename)
        settings.renameset = *options.rename;
    if (options.separate)
        settings.lstmode1 = true;
    // The user name is passed through codepage::Utf8ToGbk, as the address is in Analyse.
    if (options.user)
        settings.uid = codepage::Utf8ToGbk(*options.user);
    std::optional<std::string> password;
    // A password is read only when a file is named.
    if (options.passwordFile)
        password = ReadPasswordFile(*options.passwordFile);
    return MakeView(std::move(settings), options.proxy, password);
}

int ExitCode(ConsoleView& view, int code)
{
    return view.checkInterrupt() ? kInterruptedExit : code;
}

int Analyse(ConsoleView& view, const std::string& urlUtf8)
{
    view.setUrlText(codepage::Utf8ToGbk(urlUtf8));
    if (RunAnalysis(view))
        return ExitCode(view, 0);
    // A failed analysis checks the interrupt first, so an interrupted run prints no status and
    // gives kInterruptedExit.
    if (ExitCode(view, 0) == kInterruptedExit)
        return kInterruptedExit;
    PrintErr(view.statusText());
    return kFailedExit;
}

int ChooseChapters(ConsoleView& view, const std::optional<ChapterChoice>& choice, const BookmarkStore& store,
                   UsageReporter usage)
{
    if (!choice) {
        // The ticks RunAnalysis left ("autocheck"), and a favorite's new chapters on top.
        TickNewChapters(view, store);
    } else if (choice->kind == ChapterChoice::Kind::All) {
        for (int i = 0; i < view.chapterCount(); ++i)
            view.tickChapter(i);
    } else if (choice->kind == ChapterChoice::Kind::New) {
        // The ticks are cleared first, so only the new chapters stay ticked. The default branch
        // instead adds to the ticks already set.
        view.clearTicks();
        TickNewChapters(view, store);
    } else {
        std::string error;
        // The positions are checked against the chapter count, and an invalid choice is reported
        // as a usage error.
        const auto positions = ChoicePositions(*choice, view.chapterCount(), &error);
        if (!positions) {
            usage(error);
            return kUsageExit;
        }
        view.clearTicks();
        for (int i : *positions)
            view.tickChapter(i);
    }
    // Every branch ends here, so a choice that ticks nothing, such as new with nothing new, is
    // also a usage error.
    for (int i = 0; i < view.chapterCount(); ++i) {
        if (view.isTicked(i))
            return 0;
    }
    PrintErr(choice ? "inkreel-cli: no chapter chosen: nothing is new since the last visit"
                  : "inkreel-cli: no chapter chosen (\"autocheck\" is off and nothing is new for a favorite); "
                    "give --chapters all, new or numbers such as 1-3,7");
    return kUsageExit;
}
