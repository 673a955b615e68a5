// SPDX-License-Identifier: GPL-3.0-or-later
// inkreel-cli: the window's work from a terminal. Parses the options and runs one command.
#include "cli/commands.h"
#include "cli/interrupt.h"
#include "cli/output.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <map>
#include <optional>

namespace {

const std::map<std::string, std::string>& UsageLines()
{
    // Usage lines keyed by top-level command name. The "" key is the general line, used when the
    // name has no entry. The static map is built on the first call.
    static const std::map<std::string, std::string> lines = {
        {"", "inkreel-cli [--proxy HOST:PORT | --no-proxy] COMMAND ...   (COMMAND --help for more)"},
        {"sites", "inkreel-cli sites [--json]"},
        {"scan", "inkreel-cli scan URL [--json]"},
        {"links", "inkreel-cli links URL [--chapters WHICH] [--line telecom|netcom] [--rename|--no-rename]"},
        {"list", "inkreel-cli list URL [--chapters WHICH] [--separate]"},
        {"download", "inkreel-cli download URL [--chapters WHICH] [--out DIR] [--format folder|cbz] [--jobs N] [--quiet]"},
        {"fetch", "inkreel-cli fetch LISTFILE [--out DIR] [--jobs N] [--quiet]"},
        {"handoff", "inkreel-cli handoff URL [--chapters WHICH] [--rpc ADDRESS] [--rpc-secret-file FILE]"},
        {"favorites", "inkreel-cli favorites list|add URL|remove URL|check [--json] [--download-new [--out DIR] [--jobs N] [--format folder|cbz]]"},
        {"follow", "inkreel-cli follow enable [--every 6h] [--user NAME] [--password-file FILE] | disable | status"},
    };
    return lines;
}

// The command being run, for its usage line.
std::string& CurrentCommand()
{
    // Empty until Run sets it after parsing or in the ParseError handler, so an earlier
    // ReportUsage falls back to the general line.
    static std::string name;
    return name;
}

void ReportUsage(const std::string& message)
{
    const auto& lines = UsageLines();
    // CommandName gives only the top-level name, so "favorites check" finds the "favorites" line.
    const auto line = lines.find(CurrentCommand());
    // Flushing stdout first keeps earlier output ahead of the error when both go to one terminal.
    std::fflush(stdout);
    std::fprintf(stderr, "inkreel-cli: %s\nUsage: %s\n", TerminalText(message).c_str(),
                 (line != lines.end() ? line : lines.find(""))->second.c_str());
}

// Checks a chapter choice while the options are parsed, so a bad one fails before any request.
struct ChoiceValidator : CLI::Validator {
    ChoiceValidator()
    {
        name_ = "WHICH";
        // A CLI11 validator returns an empty string to accept the text and the error text to
        // reject it. This runs during app.parse, so a bad --chapters ends as a ParseError with
        // kUsageExit.
        func_ = [](std::string& text) {
            std::string error;
            return ParseChapterChoice(text, &error) ? std::string() : error;
        };
    }
};

// Raw option texts as CLI11 fills them, with empty meaning not given. Finish turns them into
// `options` after parsing, and the runners read only `options`.
struct Parsed {
    std::string proxyText;
    bool noProxy = false;
    std::string chapters, line;
    // Two flags kept apart so that giving neither leaves options.rename as it was. Finish uses
    // them that way.
    bool rename = false, noRename = false;
    std::string out;
    std::string format;
    CommandOptions options;
};

CLI::App* AddChapterOption(CLI::App* command, Parsed& p)
{
    // The validator runs during parsing, so a bad choice fails before any request is made.
    command->add_option("--chapters", p.chapters,
                        "all, new (a favorite's new chapters) or numbers from the newest such as 1-3,7;"
                        " without it, the chapters the window would tick")
        ->type_name("WHICH")
        ->check(ChoiceValidator());
    return command;
}

// --jobs and --quiet of the two downloading commands.
CLI::App* AddDownloadOptions(CLI::App* command, Parsed& p)
{
    // Written straight into options.jobs. CLI::Range turns a value outside kJobsMin..kJobsMax into
    // a parse error.
    command->add_option("--jobs", p.options.jobs, "pictures fetched at once, 1 to 16 (default: the settings' 同时下载)")
        ->type_name("N")
        ->check(CLI::Range(kJobsMin, kJobsMax));
    command->add_flag("--quiet", p.options.quiet, "print only the summary and the errors");
    return command;
}

// --format of the commands that store chapters.
CLI::Option* AddFormat(CLI::App* command, Parsed& p)
{
    return command
        ->add_option("--format", p.format, "each chapter as a folder of pictures or one CBZ archive (default: the settings')")
        ->type_name("folder|cbz")
        ->check(CLI::IsMember({"folder", "cbz"}));
}

// An option whose text is kept in `target` only when it is given.
CLI::Option* AddText(CLI::App* command, const std::string& name, std::optional<std::string>& target,
                     const std::string& description, const std::string& typeName)
{
    return command
        ->add_option_function<std::string>(name, [&target](const std::string& text) { target = text; }, description)
        ->type_name(typeName);
}

// The same for a file, which must exist.
CLI::Option* AddFile(CLI::App* command, const std::string& name, std::optional<std::string>& target,
                     const std::string& description)
{
    // ExistingFile makes a missing path a parse error, before any command reads it.
    return AddText(command, name, target, description, "FILE")->check(CLI::ExistingFile.description(""));
}

// The site login of this run, for the commands that analyse: the password only from a file, so it
// never stands on a command line.
CLI::App* AddLogin(CLI::App* command, Parsed& p)
{
    // The password has only a file option, so it never appears among the arguments.
    AddText(command, "--user", p.options.user, "the site login's user name for this run (default: the settings')",
            "NAME");
    AddFile(command, "--password-file", p.options.passwordFile,
            "take the site login's password from the first line of FILE instead of the secret store");
    return command;
}

CLI::App* AddUrl(CLI::App* command, Parsed& p)
{
    // A missing URL makes the parse fail with this command's usage line.
    command->add_option("URL", p.options.url, "address of the comic's index page")->required();
    return command;
}

// The commands, each with what it runs.
std::map<CLI::App*, std::function<int()>> BuildCommands(CLI::App& app, Parsed& p)
{
    // Maps each leaf command to its runner. The lambdas hold `o` and `p` by reference and run only
    // after Finish, so they see the finished options. The App pointers stay valid because `app`
    // outlives the map in Run.
    std::map<CLI::App*, std::function<int()>> run;
    CommandOptions& o = p.options;

    CLI::App* sites = app.add_subcommand("sites", "Every site code: its hosts, example address and scrapers");
    sites->add_flag("--json", o.json, "print JSON");
    run[sites] = [&] { return SitesCommand(o); };

    CLI::App* scan = AddLogin(AddUrl(app.add_subcommand("scan", "Analyse a comic and list its chapters, newest first"), p), p);
    scan->add_flag("--json", o.json, "print JSON");
    run[scan] = [&] { return ScanCommand(o); };

    CLI::App* links = AddLogin(AddChapterOption(AddUrl(app.add_subcommand("links", "Print the picture links of chapters"), p), p), p);
    // --line and --rename/--no-rename fill Parsed. Finish turns them into options.telecom and
    // options.rename.
    links->add_option("--line", p.line, "server line")->check(CLI::IsMember({"telecom", "netcom"}));
    auto* rename = links->add_flag("--rename", p.rename, "give every link its picture name");
    // excludes makes giving both flags a parse error.
    links->add_flag("--no-rename", p.noRename, "links without picture names")->excludes(rename);
    run[links] = [&] { return LinksCommand(o, ReportUsage); };

    CLI::App* list = AddLogin(AddChapterOption(AddUrl(app.add_subcommand("list", "Write the list files of chapters"), p), p), p);
    list->add_flag("--separate", o.separate, "one list file per chapter");
    run[list] = [&] { return ListCommand(o, ReportUsage); };

    CLI::App* download =
        AddLogin(AddChapterOption(AddUrl(app.add_subcommand("download", "Download the pictures of chapters"), p), p), p);
    download->add_option("--out", p.out, "folder to put down/ in (default: the save folder)")->type_name("DIR");
    AddDownloadOptions(download, p);
    AddFormat(download, p);
    run[download] = [&] { return DownloadCommand(o, ReportUsage); };

    CLI::App* fetch = app.add_subcommand("fetch", "Download the links of a list file");
    fetch->add_option("LISTFILE", o.listFile, "a file of link lines")->required();
    fetch->add_option("--out", p.out, "folder for the pictures (default: the current folder)")->type_name("DIR");
    AddDownloadOptions(fetch, p);
    run[fetch] = [&] { return FetchCommand(o); };

    CLI::App* handoff = AddLogin(
        AddChapterOption(AddUrl(app.add_subcommand("handoff", "Hand the picture links of chapters to aria2"), p), p), p);
    AddText(handoff, "--rpc", o.rpc, "aria2's JSON-RPC address for this run (default: the settings')", "ADDRESS");
    AddFile(handoff, "--rpc-secret-file", o.rpcSecretFile,
            "take aria2's RPC secret from the first line of FILE instead of the secret store");
    run[handoff] = [&] { return HandoffCommand(o, ReportUsage); };

    CLI::App* favorites = app.add_subcommand("favorites", "The favorites and their update check");
    // "favorites" alone is a parse error; one of its subcommands must follow.
    favorites->require_subcommand(1);
    CLI::App* favList = favorites->add_subcommand("list", "List the favorites, the marked ones first");
    favList->add_flag("--json", o.json, "print JSON");
    run[favList] = [&] { return FavoritesListCommand(o); };
    CLI::App* add = AddLogin(AddUrl(favorites->add_subcommand("add", "Analyse a comic and add it"), p), p);
    run[add] = [&] { return FavoritesAddCommand(o); };
    CLI::App* remove = AddUrl(favorites->add_subcommand("remove", "Remove a comic"), p);
    run[remove] = [&] { return FavoritesRemoveCommand(o); };
    CLI::App* check =
        AddLogin(favorites->add_subcommand("check", "Check every favorite for news and list the marked ones"), p);
    check->add_flag("--json", o.json, "print JSON");
    auto* downloadNew = check->add_flag("--download-new", o.downloadNew,
                                        "then download the new chapters of every marked comic; a chapter counts as "
                                        "seen once all its pictures are stored");
    // needs makes --out without --download-new a parse error. The same holds for --format below,
    // but not for --jobs and --quiet.
    check->add_option("--out", p.out, "folder to put down/ in (default: the save folder)")
        ->type_name("DIR")
        ->needs(downloadNew);
    AddDownloadOptions(check, p);
    AddFormat(check, p)->needs(downloadNew);
    run[check] = [&] { return FavoritesCheckCommand(o); };

    CLI::App* follow = app.add_subcommand("follow", "Check the favorites and download what is new on a timer");
    follow->require_subcommand(1);
    CLI::App* enable = follow->add_subcommand(
        "enable", "Write the systemd user timer and service of the unattended run and switch them on");
    // Taken as written at this point. FollowEnableCommand checks it through CalendarFor and
    // reports the usage error itself.
    enable->add_option("--every", o.every, "how often: 1min to 30min, 1h to 12h or 1d (default 6h)")
        ->type_name("TIME");
    // follow enable has its own --user and --password-file rather than AddLogin, since the stored
    // password serves the later timer runs.
    AddText(enable, "--user", o.user, "the site login's user name of the runs (default: the settings')", "NAME");
    AddFile(enable, "--password-file", o.passwordFile,
            "store the first line of FILE as the runs' login password, readable by you alone");
    run[enable] = [&] { return FollowEnableCommand(o, ReportUsage); };
    CLI::App* disable = follow->add_subcommand("disable", "Switch the timer off and remove its units and stored login");
    run[disable] = [&] { return FollowDisableCommand(o); };
    CLI::App* status = follow->add_subcommand("status", "Whether the timer is on, the last run and the next one");
    run[status] = [&] { return FollowStatusCommand(o); };
    return run;
}

// The innermost command named on the line.
CLI::App* Chosen(CLI::App& app)
{
    // Follows the first parsed subcommand at each level. "favorites check" goes from app to
    // favorites to check, and a line with no command stays at app.
    CLI::App* command = &app;
    while (!command->get_subcommands().empty())
        command = command->get_subcommands().front();
    return command;
}

std::string CommandName(CLI::App* command)
{
    // Climbs until the parent is the app itself: check gives "favorites", and the app gives "".
    while (command->get_parent() && command->get_parent()->get_parent())
        command = command->get_parent();
    return command->get_parent() ? command->get_name() : "";
}

// Moves the parsed texts into the options; false (after the usage line) when they do not fit.
bool Finish(Parsed& p)
{
    CommandOptions& o = p.options;
    // --proxy and --no-proxy exclude each other while parsing, so at most one branch can apply.
    if (!p.proxyText.empty()) {
        const auto proxy = ParseProxy(p.proxyText);
        if (!proxy) {
            ReportUsage("--proxy wants HOST:PORT, not \"" + p.proxyText + "\"");
            return false;
        }
        o.proxy = *proxy;
    } else if (p.noProxy) {
        // --no-proxy becomes an override with an empty host and port 0.
        o.proxy = ProxyOverride{true, "", 0};
    }
    if (!p.chapters.empty())
        o.chapters = ParseChapterChoice(p.chapters);
    if (!p.line.empty())
        o.telecom = p.line == "telecom";
    if (p.rename || p.noRename)
        o.rename = p.rename;
    if (!p.out.empty())
        o.out = p.out;
    // "folder" sets cbz to false. When --format is not given, options.cbz is left as it was.
    if (!p.format.empty())
        o.cbz = p.format == "cbz";
    return true;
}

int Run(int argc, char** argv)
{
    CLI::App app{"inkreel-cli: analyse comics, collect their picture links, download them or hand them to "
                 "aria2 and check the favorites, with the window's settings, favorites and data folder.",
                 "inkreel-cli"};
    // fallthrough lets the app's own options, --proxy and --no-proxy, appear after a command name,
    // as the footers say.
    app.fallthrough();
    app.require_subcommand(1);
    Parsed p;
    auto* proxy = app.add_option("--proxy", p.proxyText, "use this proxy for this run")->type_name("HOST:PORT");
    app.add_flag("--no-proxy", p.noProxy, "use no proxy for this run")->excludes(proxy);
    const auto commands = BuildCommands(app, p);
    // The footer goes on every command that has a runner, since the proxy options are defined only
    // on the app.
    for (const auto& [command, ignored] : commands)
        command->footer("--proxy HOST:PORT or --no-proxy: the proxy of this run, before or after the command");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        // app.exit prints the help and returns CLI11's exit code for it.
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // The chosen command may be only part of what was typed. Naming it before ReportUsage
        // picks the usage line of the command the user began.
        CurrentCommand() = CommandName(Chosen(app));
        ReportUsage(e.what());
        return kUsageExit;
    }
    CLI::App* chosen = Chosen(app);
    CurrentCommand() = CommandName(chosen);
    if (!Finish(p))
        return kUsageExit;
    const auto command = commands.find(chosen);
    // A chosen App without a runner gets "which command?" and kUsageExit.
    if (command == commands.end()) {
        ReportUsage("which command?");
        return kUsageExit;
    }
    return command->second();
}

} // namespace

int main(int argc, char** argv)
{
    // Installed before parsing, so Ctrl-C at any point goes through the handler.
    InstallInterruptHandler();
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        // An exception thrown after Ctrl-C is taken as the interruption: the exit is 130 and no
        // message is printed.
        if (Interrupted())
            return kInterruptedExit;
        std::fflush(stdout);
        // Any other exception is printed to stderr through ErrorText and TerminalText, and the
        // program exits with kFailedExit.
        std::fprintf(stderr, "inkreel-cli: %s\n", TerminalText(ErrorText(e.what())).c_str());
    }
    return kFailedExit;
}
