/*
 * Writes the bash completion script of sitekeep-cli from the usage texts of the command table.
 * ParseSynopsis splits each command's synopsis into flags, options that take a value (with their
 * placeholder) and positional placeholders. BashCompletion turns these into one shell case per
 * command, setting the variables words, valued and positionals. It then joins the fixed shell
 * pieces in this order: the site lister, the start of _sitekeep_cli that finds the command, the
 * command table, and the completer. Replace fills the completer's two "%s" slots, the first with
 * the actions for option values and the second with the actions for positional arguments.
 */
#include "cli/BashCompletion.h"

#include "cli/CliCommands.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

// Options with their value's placeholder, each option once.
using ValuedOptions = std::vector<std::pair<std::string, std::string>>;

// Linear search on the option name alone. Callers use it so that the first placeholder seen for an
// option is the one kept.
bool HasOption(const ValuedOptions& options, const std::string& option)
{
    return std::any_of(options.begin(), options.end(), [&option](const auto& entry) { return entry.first == option; });
}

// What a command's synopsis says about its words: options without a value, options with one (and
// the placeholder naming it), and the positional arguments in order ("COMMAND..." repeats).
struct Synopsis
{
    std::vector<std::string> flags;
    ValuedOptions valued;
    std::vector<std::string> positionals;
};

// True only for a non-empty word made up entirely of uppercase letters. "SITE" and "N" pass;
// "tsv|json" fails, and so does "SITE..." because '.' is not uppercase, which is why callers test
// Bare(word).
bool IsPlaceholder(const std::string& word)
{
    return !word.empty() && std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isupper(c); });
}

// Strips every bracket, then one trailing "..." if something comes before it. "SITE]..." becomes
// "SITE..." and then "SITE"; "[--all]" becomes "--all"; a bare "..." stays as it is.
std::string Bare(std::string word)
{
    std::erase_if(word, [](char c) { return c == '[' || c == ']'; });
    if (word.size() > 3 && word.ends_with("..."))
        word.resize(word.size() - 3);
    return word;
}

// The synopsis is the usage text up to its first explanation line (two blanks, then text); it starts
// with the program, the global option and the command's name.
Synopsis ParseSynopsis(const CliCommand& command)
{
    std::istringstream lines(command.usage);
    std::vector<std::string> words;
    std::string line;
    while (std::getline(lines, line)) {
        // An explanation line starts with exactly two blanks and then text. Synopsis continuation
        // lines start with more blanks, so line[2] is a blank and they are kept.
        if (line.size() > 2 && line.starts_with("  ") && line[2] != ' ')
            break;
        std::istringstream split(line);
        for (std::string word; split >> word;)
            words.push_back(word);
    }
    // The words before the command's name (the program and "[--config-dir DIR]") are skipped. If
    // the name is missing, the loop starts at the end and the synopsis stays empty.
    auto name = std::find(words.begin(), words.end(), command.name);
    Synopsis synopsis;
    for (auto it = name == words.end() ? name : name + 1; it != words.end(); ++it) {
        const std::string bare = Bare(*it);
        if (bare.starts_with("--")) {
            const bool closed = it->ends_with("]");
            // "[--site SITE]..." is open, and its next word bares to "SITE", so --site is stored
            // as valued and ++it keeps SITE from also counting as a positional. "[--format
            // tsv|json]" fails the placeholder test, so --format is stored as a flag, and
            // "tsv|json]" is then skipped as neither option nor placeholder.
            if (!closed && it + 1 != words.end() && IsPlaceholder(Bare(*(it + 1)))) {
                if (!HasOption(synopsis.valued, bare))
                    synopsis.valued.emplace_back(bare, Bare(*(it + 1)));
                ++it;
            } else {
                synopsis.flags.push_back(bare);
            }
        } else if (IsPlaceholder(bare)) {
            // A repeating placeholder keeps its "..." so that the shell can repeat the last kind:
            // "NAME..." stays "NAME...". "[PATH]" becomes "PATH", and "FIELD=VALUE..." is dropped
            // because '=' is not uppercase.
            synopsis.positionals.push_back(it->ends_with("...") ? bare + "..." : bare);
        }
    }
    return synopsis;
}

std::string Joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

// How the value of a placeholder completes: stored site names, directories, or the shell's default.
std::string ValueCompletion(const std::string& placeholder)
{
    if (placeholder == "SITE")
        return "_sitekeep_cli_sites \"$cur\" \"${config[@]}\"";
    if (placeholder == "DIR" || placeholder == "LOCALDIR")
        return "COMPREPLY=($(compgen -d -- \"$cur\"))";
    return {};
}

// Runs the same program with the --config-dir words and "sites", whose lines are id TAB name TAB
// and so on. It keeps the names that start with the typed word, with any backslashes or opening
// quote removed, and quotes each one with printf %q.
const char* const kSitesFunction =
    R"sh(# Stored site names that start with the word typed, quoted for the command line; $2... carries
# --config-dir when the command line gives one.
_sitekeep_cli_sites()
{
    local cur=${1//\\/} dir=${XDG_CONFIG_HOME:-$HOME/.config}/sitekeep id name rest
    shift
    [[ $1 == --config-dir ]] && dir=$2
    # A key press never creates a configuration directory.
    [[ -d $dir ]] || return
    cur=${cur#[\"\']}
    while IFS=$'\t' read -r id name rest; do
        [[ $name == "$cur"* ]] && COMPREPLY+=("$(printf '%q' "$name")")
    done < <("$_sitekeep_cli_program" "$@" sites 2>/dev/null)
}

)sh";

// The first word before the cursor that is not an option is the command, and i is left at its
// index for the completer's counting. A --config-dir value is kept, with a leading "~" expanded,
// so that the site lister reads the same store.
const char* const kFindCommand = R"sh(    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local command= config=() i=1
    _sitekeep_cli_program=${COMP_WORDS[0]}
    while ((i < COMP_CWORD)); do
        case ${COMP_WORDS[i]} in
        --config-dir)
            # "--config-dir=DIR" arrives as three words, "=" in the middle.
            [[ ${COMP_WORDS[i + 1]} == = ]] && ((i++))
            config=(--config-dir "${COMP_WORDS[i + 1]/#\~/$HOME}")
            ((i += 2))
            continue
            ;;
        -*) ;;
        *)
            command=${COMP_WORDS[i]}
            break
            ;;
        esac
        ((i++))
    done
    [[ $prev == = ]] && prev=${COMP_WORDS[COMP_CWORD - 2]}
    if [[ -z $command && $prev == --config-dir ]]; then
        COMPREPLY=($(compgen -d -- "$cur"))
        return
    fi

)sh";

// Offers the command's words when no command has been found yet or the word starts with "-". After
// a valued option, it runs the option-value cases. Otherwise it counts the positional arguments
// already given, skipping each option's value, and picks that argument's kind. For example, with
// positionals "SITE NAME...", the third argument is still a NAME.
const char* const kComplete = R"sh(    if [[ -z $command || $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$words" -- "$cur"))
        return
    fi
    if [[ " $valued " == *" $prev "* ]]; then
        case $prev in
%s        esac
        return
    fi
    # The how-manyth argument this is, option values not counted; a last "..." argument repeats.
    local n=0 j kinds=($positionals)
    for ((j = i + 1; j < COMP_CWORD; j++)); do
        if [[ " $valued " == *" ${COMP_WORDS[j]} "* ]]; then
            ((j++))
        elif [[ ${COMP_WORDS[j]} != -* ]]; then
            ((n++))
        fi
    done
    local kind=${kinds[n]}
    ((${#kinds[@]})) && [[ -z $kind && ${kinds[-1]} == *... ]] && kind=${kinds[-1]}
    case ${kind%...} in
%s    esac
}

complete -o default -F _sitekeep_cli sitekeep-cli
)sh";

// The second search starts past the text just inserted, so a "%s" inside first is never taken for
// the second slot.
std::string Replace(std::string text, const std::string& first, const std::string& second)
{
    const size_t at = text.find("%s");
    text.replace(at, 2, first);
    const size_t next = text.find("%s", at + first.size());
    text.replace(next, 2, second);
    return text;
}

} // namespace

std::string BashCompletion(const std::vector<CliCommand>& commands, const std::vector<std::string>& daemonNames)
{
    std::vector<std::string> names;
    std::string table;
    ValuedOptions valueCases;
    std::vector<std::string> placeholders;
    // The per-command case text is collected here, and the names, option values and placeholders
    // of all commands are gathered for the tables below.
    for (const CliCommand& command : commands) {
        names.push_back(command.name);
        const Synopsis synopsis = ParseSynopsis(command);
        std::vector<std::string> options = synopsis.flags;
        std::vector<std::string> valued;
        for (const auto& [option, placeholder] : synopsis.valued) {
            options.push_back(option);
            valued.push_back(option);
            // An option found in several commands gets a single case, using the placeholder from
            // the first command in table order.
            if (!HasOption(valueCases, option))
                valueCases.emplace_back(option, placeholder);
        }
        // Every command's words include --help even though no synopsis names it.
        options.push_back("--help");
        for (const std::string& positional : synopsis.positionals)
            placeholders.push_back(Bare(positional));
        table += "    " + command.name + ")\n        words='" + Joined(options) + "'\n        valued='" +
                 Joined(valued) + "'\n        positionals='" + Joined(synopsis.positionals) + "'\n        ;;\n";
    }

    std::string valueTable;
    for (const auto& [option, placeholder] : valueCases) {
        // --daemon completes from daemonNames whatever its placeholder is. Any other option gets
        // its placeholder's action, and none at all when ValueCompletion gives nothing (as for
        // "--name N").
        std::string action = option == "--daemon"
                                 ? "COMPREPLY=($(compgen -W '" + Joined(daemonNames) + "' -- \"$cur\"))"
                                 : ValueCompletion(placeholder);
        if (!action.empty())
            valueTable += "        " + option + ") " + action + " ;;\n";
    }
    std::string positionalTable;
    std::sort(placeholders.begin(), placeholders.end());
    // Sorting and then removing duplicates gives each placeholder, such as SITE, one case label
    // even though most commands name it.
    placeholders.erase(std::unique(placeholders.begin(), placeholders.end()), placeholders.end());
    for (const std::string& placeholder : placeholders) {
        if (std::string action = ValueCompletion(placeholder); !action.empty())
            positionalTable += "    " + placeholder + ") " + action + " ;;\n";
    }

    std::string script = "# bash completion for sitekeep-cli, written by \"sitekeep-cli --completion bash\" from its\n"
                         "# command table.\n\n";
    script += kSitesFunction;
    script += "_sitekeep_cli()\n{\n";
    script += kFindCommand;
    // The empty-command case offers the global options and every command name; "*) return" ends
    // completion after a word that is not a command.
    script += "    local words valued= positionals=\n    case $command in\n    '')\n        words='--config-dir "
              "--help --version " +
              Joined(names) + "'\n        ;;\n" + table + "    *) return ;;\n    esac\n";
    script += Replace(kComplete, valueTable, positionalTable);
    return script;
}
