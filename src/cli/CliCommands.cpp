/*
 * Holds the command table of sitekeep-cli, where each row joins a name, its usage text and its
 * handler, and looks rows up by name. Each usage text starts with its synopsis lines, which the
 * completion writer also parses, and then has explanation lines indented by exactly two blanks.
 * CommandUsage gives either the usage of one command or the usage of the whole program, which
 * lists every row's text indented beneath it.
 */
#include "cli/CliCommands.h"

#include "daemons/Daemon.h"

std::string DaemonNameList()
{
    std::string names;
    // Names follow DaemonChoiceOrder, joined by ", " with no separator before the first; the
    // result is empty when there are no daemons.
    for (sitekeep::Daemon daemon : sitekeep::DaemonChoiceOrder())
        names += (names.empty() ? "" : ", ") + std::string(sitekeep::DaemonName(daemon));
    return names;
}

// The choice of several sites, in the synopsis and in the explanation of the reading commands.
#define SITES_SYNOPSIS "             [--site SITE]... [--all] [--sites-file FILE] [--parallel N]\n"
// These macros join the adjacent literals at compile time. SITES_SYNOPSIS starts with many blanks,
// so it stays a synopsis line whose "[--site SITE]..." makes --site an option with a SITE value.
// SEVERAL_SITES starts with two blanks, so it belongs to the explanation.
#define SEVERAL_SITES                                                                                                  \
    "  With --site (repeatable), --all (every stored site of a daemon the command works on) or\n"                      \
    "  --sites-file (one SITE a line) SITE is left out and each site is asked, N at once (default\n"                   \
    "  4): TSV gains a first column \"site\", JSON gives one object per site (with \"error\" for a\n"                  \
    "  site that failed), and the exit status is the worst of the sites'.\n"

const std::vector<CliCommand>& CliCommands()
{
    // The table is built once, on first call, as a function-local static, and lives for the rest
    // of the program; so does the DaemonNameList text joined into add-site's usage. Because the
    // completion script is written from these texts, how a word is written decides how it
    // completes: "[--timeout S]" takes a value, while "[--format tsv|json]" ends up a flag because
    // its value is not all uppercase.
    static const std::vector<CliCommand> commands = {
        {"add-site",
         "sitekeep-cli [--config-dir DIR] add-site --name N --host H --port P --user U --daemon D\n"
         "             [--passive] [--anti-idle] [--path REMOTE] [--tls]\n"
         "             [--pipeline-window W] [--one-at-a-time]\n"
         "  Reads the password from the first line of standard input (on a terminal it is asked for and\n"
         "  not echoed), adds the site and prints its id.\n"
         "  D is one of " +
             DaemonNameList() +
             ". With --tls the site is reached by explicit FTP over TLS.\n"
             "  \"Pipelined queries\" is on: up to W read-only queries (2 to 64, default 8) go before their\n"
             "  replies are read; --one-at-a-time sends every query after the reply to the one before.\n",
         CmdAddSite},
        {"get",
         "sitekeep-cli [--config-dir DIR] get [--timeout S] [--max-time S] SITE REMOTE LOCALDIR\n"
         "  Downloads REMOTE as text (LF becomes CR LF) into LOCALDIR under its last name component.\n"
         "  The file takes that name only when the download succeeded; a file already there stays as\n"
         "  it was when it failed.\n",
         CmdGet},
        {"group-credits",
         "sitekeep-cli [--config-dir DIR] group-credits [--timeout S] [--max-time S] [--format "
         "tsv|json]\n" SITES_SYNOPSIS "             SITE\n"
         "  Credits per group (the users listed with that group), then \"(total)\".\n" SEVERAL_SITES,
         CmdGroupCredits},
        {"groups",
         "sitekeep-cli [--config-dir DIR] groups [--timeout S] [--max-time S] [--format tsv|json]\n" SITES_SYNOPSIS
         "             SITE\n"
         "  Member count, name and description of every group; private groups with \"-\" as count.\n" SEVERAL_SITES,
         CmdGroups},
        {"ls",
         "sitekeep-cli [--config-dir DIR] ls [--timeout S] [--max-time S] SITE [PATH]\n"
         "  Lists PATH (default: the site's remote path, else the login directory) as TSV:\n"
         "  name TAB size TAB modified TAB day TAB owner TAB group TAB attributes; \"..\" first, then\n"
         "  directories, then the other entries. Tabs, line breaks and backslashes in a cell are\n"
         "  written as \\t, \\n, \\r and \\\\, other control characters as \\x1b and the like, format\n"
         "  characters and line separators as \\u{202e}.\n",
         CmdLs},
        {"play",
         "sitekeep-cli [--config-dir DIR] play [--timeout S] [--max-time S] [--interleave]\n" SITES_SYNOPSIS
         "             COMMAND...\n"
         "  Plays the SITE commands on each site (--site, repeatable; --all, every stored site;\n"
         "  --sites-file, one SITE a line), N sites at once (default 4), each with its own logon and\n"
         "  logoff and its commands in order; every reply line is prefixed with the site's name and\n"
         "  \": \". Each site's output is printed whole when the site is through; with --interleave\n"
         "  lines are printed as they come, commands and failures prefixed too. With more than one\n"
         "  site a summary follows on standard error: site, commands sent, refused, failed, time. The\n"
         "  exit status is the worst of the sites'. COMMAND - reads the commands from standard\n"
         "  input, one a line, as run does.\n",
         CmdPlay},
        {"remove-site", "sitekeep-cli [--config-dir DIR] remove-site SITE\n  Removes a stored site.\n", CmdRemoveSite},
        {"run",
         "sitekeep-cli [--config-dir DIR] run [--raw] [--timeout S] [--max-time S] SITE COMMAND...\n"
         "  Logs on to SITE and sends each COMMAND as a SITE command (as it stands with --raw),\n"
         "  printing each command (passwords masked) and every reply line; then QUIT. COMMAND -\n"
         "  reads the commands from standard input, one a line (on a terminal without echo): use it\n"
         "  for CHPASS, ADDUSER and GADDUSER, since every local user can read a password given as an\n"
         "  argument (it still works, with a warning).\n",
         CmdRun},
        {"set-user",
         "sitekeep-cli [--config-dir DIR] set-user [--timeout S] [--max-time S] [--dry-run]\n"
         "             SITE NAME FIELD=VALUE...\n"
         "  Queries the user, puts the values into the record (FIELD is a key of \"user\", ip0 to ip9,\n"
         "  or password; an empty VALUE empties the field) and sends the commands the user page's\n"
         "  Change sends for it, each echoed with its reply. --dry-run prints the commands instead\n"
         "  (passwords masked). password=- reads the password from a line of standard input (on a\n"
         "  terminal without echo); password=VALUE still works, with a warning, but every local user\n"
         "  can read it in the process list.\n",
         CmdSetUser},
        {"sites",
         "sitekeep-cli [--config-dir DIR] sites\n"
         "  One line per stored site, in store order: id TAB name TAB host TAB port TAB user TAB daemon.\n",
         CmdSites},
        {"stats",
         "sitekeep-cli [--config-dir DIR] stats [--timeout S] [--max-time S] [--format tsv|json]\n" SITES_SYNOPSIS
         "             [--entries N] [--group G] SITE WORD\n"
         "  Sends a statistics command (WORD: DAYUP DAYDN WKUP WKDN MONTHUP MONTHDN ALUP ALDN, or the\n"
         "  group lists GPWK GPWD GPAL GPAD; N entries, default 10; G filters user lists) and prints\n"
         "  the command, the sum of the list in megabytes and the sum as the site page shows it.\n" SEVERAL_SITES,
         CmdStats},
        {"trust",
         "sitekeep-cli [--config-dir DIR] trust [--timeout S] [--max-time S] SITE\n"
         "  Connects to a site that uses TLS and shows the server's certificate (subject, issuer,\n"
         "  validity, SHA-256 fingerprint); a \"yes\" on standard input trusts it always for that host\n"
         "  and port. Other commands refuse a certificate that is neither trusted nor vouched for by\n"
         "  the system's CA store, with exit status 2.\n",
         CmdTrust},
        {"user",
         "sitekeep-cli [--config-dir DIR] user [--timeout S] [--max-time S] [--format tsv|json]\n" SITES_SYNOPSIS
         "             SITE NAME...\n"
         "  The user's record: one \"key TAB value\" line per field, or one JSON object. glFTPD: ip0 to\n"
         "  ip9 for the masks (in JSON \"ip\", an array of ten texts); RaidenFTPD: the fourteen fields\n"
         "  of its record and the user's masks as allowed_ips and denied_ips; ioFTPD: login to week_down\n"
         "  and ip1 to ip8. The password never appears. Several NAMEs (glFTPD): one row per user with\n"
         "  every field and ip0 to ip9 as columns; a name without a record is said on standard error\n"
         "  (exit status 1). The queries go pipelined when the site's \"Pipelined queries\" is on.\n" SEVERAL_SITES,
         CmdUser},
        {"users",
         "sitekeep-cli [--config-dir DIR] users [--timeout S] [--max-time S] [--format tsv|json]\n" SITES_SYNOPSIS
         "             [--deleted] [--details] SITE\n"
         "  Every user: on glFTPD name, group, uploaded and downloaded megabytes and credits\n"
         "  (gigabytes), of the active or (--deleted) the deleted users; on RaidenFTPD name and\n"
         "  memberships (its groups joined by \",\"); on ioFTPD name, group, week_up and week_down.\n"
         "  --details (glFTPD): every listed user's whole record instead, one row per user with the\n"
         "  columns of user (its fields, then ip0 to ip9); the queries go pipelined when the site's\n"
         "  \"Pipelined queries\" is on.\n" SEVERAL_SITES,
         CmdUsers},
        {"who",
         "sitekeep-cli [--config-dir DIR] who [--timeout S] [--max-time S] [--format tsv|json]\n" SITES_SYNOPSIS
         "             SITE\n"
         "  PID and user name of every session: glFTPD's \"swhocommand\" reply, RaidenFTPD's WHO (user\n"
         "  names only, the pid is empty), ioFTPD's WHO and G6's SITE WHO.\n" SEVERAL_SITES,
         CmdWho},
    };
    // Every call returns the same object, so the rows stay at fixed addresses.
    return commands;
}

#undef SITES_SYNOPSIS
#undef SEVERAL_SITES

const CliCommand* FindCliCommand(const std::string& name)
{
    for (const CliCommand& command : CliCommands()) {
        // The first row with that exact name wins. The pointer returned points into the static
        // table and stays valid.
        if (command.name == name)
            return &command;
    }
    return nullptr;
}

std::string CommandUsage(const std::string& command)
{
    // The row's usage follows "usage: " directly, so the first line reads "usage: sitekeep-cli
    // [--config-dir DIR] sites".
    if (const CliCommand* row = FindCliCommand(command))
        return "usage: " + row->usage;
    // Any name not in the table, the empty one included, gets the whole program's usage.
    std::string all = "usage: sitekeep-cli [--config-dir DIR] COMMAND [ARGS]\n"
                      "       sitekeep-cli --help | --version | COMMAND --help\n\n"
                      "SITE is a stored site's name, or \"#\" and its id. --timeout S bounds every wait for the\n"
                      "server (seconds, default 60), and fewer than 64 bytes a second for S seconds counts as a\n"
                      "timeout; --max-time S bounds the whole command. --config-dir defaults\n"
                      "to the desktop program's configuration directory. Text from a server is printed with its\n"
                      "control characters (other than tab and line feed) written as \\x1b and the like, format\n"
                      "characters and line separators (which would reorder or break a line) as \\u{202e}.\n"
                      "Exit status: 0 every reply was 2xx, 1 a reply was not, 2 the connection, a data connection\n"
                      "or the logon failed, or the command ran out of time, 64 a usage error. group-credits,\n"
                      "groups, set-user and stats need a glFTPD site; user and users a glFTPD, RaidenFTPD or\n"
                      "ioFTPD site; who works on every daemon.\n\nCommands:\n";
    // Each command's synopsis without the program's own part, then its explanation indented below.
    const std::string program = "sitekeep-cli [--config-dir DIR] ";
    for (const CliCommand& row : CliCommands()) {
        // rfind at position 0 works as a prefix test. A row that does not start with the program
        // part is kept whole.
        const std::string usage = row.usage.rfind(program, 0) == 0 ? row.usage.substr(program.size()) : row.usage;
        all += "  ";
        // Each line break except the last is followed by two blanks. "sites\n  One line...\n"
        // becomes "  sites\n    One line...\n", which indents the explanation two more than the
        // synopsis.
        for (size_t i = 0; i < usage.size(); ++i)
            all += usage[i] == '\n' && i + 1 < usage.size() ? std::string("\n  ") : std::string(1, usage[i]);
    }
    return all;
}
