// SPDX-License-Identifier: GPL-3.0-or-later
// inkreel-cli handoff: the chosen chapters' picture links handed to aria2 in one batch, as the
// window's download-manager buttons hand them.
#include "cli/analysisstep.h"
#include "cli/emptychapters.h"
#include "cli/output.h"
#include "delivery/aria2bridge.h"
#include "delivery/managerhandoff.h"
#include "drivers/linkcollection.h"
#include "platform/passwordkeeper.h"
#include "platform/secretstore.h"
#include "text/codepage.h"
#include "text/errors.h"
#include "text/trim.h"

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

namespace {

// The first line of a file without its line end. Throws FileError naming the file, never what
// it holds.
std::string ReadSecretFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || (!std::getline(in, line) && !in.eof()))
        throw FileError("Cannot read the RPC secret from " + path);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// aria2 as this run reaches it: --rpc, else the settings' address; the secret given, else the
// one the secret store keeps for that address (the settings tab keeps it there). UTF-8 texts.
Aria2Endpoint EndpointFor(ConsoleView& view, const CommandOptions& options,
                          const std::optional<std::string>& secret)
{
    Aria2Endpoint endpoint;
    endpoint.address = options.rpc ? Trim(*options.rpc) : codepage::GbkToUtf8(Trim(view.settings().aria2_rpc));
    if (secret) {
        endpoint.secret = *secret;
        return endpoint;
    }
    SecretStore store;
    PasswordKeeper keeper(&store, SecretKind::Aria2Rpc);
    endpoint.secret = codepage::GbkToUtf8(keeper.get(codepage::Utf8ToGbk(endpoint.address)));
    return endpoint;
}

} // namespace

int HandoffCommand(const CommandOptions& options, UsageReporter usage)
{
    // Read before anything is asked of a site, so an unreadable file costs no analysis.
    std::optional<std::string> fileSecret;
    if (options.rpcSecretFile)
        fileSecret = ReadSecretFile(*options.rpcSecretFile);

    const auto view = ViewFor(options);
    if (const int code = Analyse(*view, options.url))
        return code;
    if (const int code = ChooseChapters(*view, options.chapters, UserBookmarks(), usage))
        return code;
    EmptyChapters empty;
    CollectLinks(*view, empty.watch());
    if (view->checkInterrupt())
        return kInterruptedExit;
    const size_t collected = view->state().AllLinks.size();
    empty.report(*view);
    if (collected == 0)
        return kFailedExit;

    // The bridge on a registry of this run only: the FlashGet button's routine then reaches
    // aria2 and nothing else.
    const Aria2Endpoint endpoint = EndpointFor(*view, options, fileSecret);
    std::string reason;
    AutomationRegistry registry;
    const Aria2Bridge bridge(registry, *view, [&endpoint] { return endpoint; },
                             [&reason](const std::string& why) { reason = why; });
    PassLinksToFlashGet(*view, registry);
    if (view->statusColour() == StatusColour::Success) {
        std::printf("%zu links handed to aria2 at %s\n", collected, endpoint.address.c_str());
        return ExitCode(*view, empty.any() ? kFailedExit : 0);
    }
    if (view->checkInterrupt())
        return kInterruptedExit;
    std::fflush(stdout);
    std::fprintf(stderr, "%s%s%s\n", Utf8(view->statusText()).c_str(), reason.empty() ? "" : ": ",
                 TerminalText(ErrorText(reason.c_str())).c_str());
    return kFailedExit;
}
