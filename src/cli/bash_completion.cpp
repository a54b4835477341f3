/*
 * Builds a bash completion script as one text from the option table, the keyword lists, the
 * accepted input extensions and the offered output formats. Helpers render pieces that are spliced
 * into a raw-string template: the option words, a test for input file names, a case branch for
 * each option whose value can be completed, and the short options that take the next word. The
 * script's _kestrix works out whether the cursor is on an option's value and dispatches through
 * the case; otherwise it offers option names.
 */
#include <string>

#include "app/settings.h"
#include "cli/completion.h"
#include "cli/keywords.h"
#include "cli/options.h"
#include "ui/catalogues.h"

namespace {
// A missing name becomes an empty string, not a null.
std::string Lower(const char* text) { return LowerAscii(text ? text : ""); }

// Every name the user can type, as bash offers it: a long option with a value ends in "=", so
// the value follows without a blank.
std::string OptionWords() {
    std::string words;
    for (const OptionInfo& option : OptionTable()) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely on `" " + std::string`.
        if (option.shortName) words.append(" ").append(Lower(option.shortName));
        words.append(" ").append(Lower(option.name)).append(option.kind == OptionKind::Flag ? "" : "=");
    }
    // Each name is preceded by a blank and substr drops the first one; an option -i, --input that
    // takes a value adds " -i --input=".
    return words.substr(1);
}

// The bash test for a path that an input file may have, letter case aside.
std::string InputNameTest() {
    std::string test;
    for (const std::string& extension : AcceptedInputExtensions)
        test.append(test.empty() ? "" : " || ").append("${name,,} == *.").append(LowerAscii(extension));
    return test.empty() ? "-n ''" : test;
}

// The case branch of one option that takes a value, or "" when nothing can be offered.
std::string ValueBranch(const OptionInfo& option) {
    std::string action;
    switch (option.target) {
        case OptionTarget::InputFile: action = "_kestrix_input_files \"$value\""; break;
        case OptionTarget::OutputFolder: action = "_kestrix_paths -d \"$value\""; break;
        case OptionTarget::Profile: action = "_kestrix_paths -f \"$value\""; break;
        case OptionTarget::OutputFormat: {
            std::string formats;
            for (const std::string& format : OfferedOutputFormats) formats.append(formats.empty() ? "" : " ").append(format);
            action.append("_kestrix_words \"").append(formats).append("\" \"$value\"");
            break;
        }
        case OptionTarget::Setting:
            // The value is lower-cased with ${value,,} to match the lowered words; settings of
            // other kinds get no branch.
            if (option.kind == OptionKind::Keyword) {
                std::string words;
                for (const Keyword& keyword : KeywordList(option.keywordList))
                    words.append(words.empty() ? "" : " ").append(Lower(keyword.word));
                action.append("_kestrix_words \"").append(words).append("\" \"${value,,}\"");
            }
            break;
        default: break;
    }
    if (action.empty()) return std::string();
    std::string patterns = Lower(option.name);
    if (option.shortName) patterns.append("|").append(Lower(option.shortName));
    // Example: "        --input|-i) _kestrix_input_files "$value" ;;", indented to sit inside the
    // script's case.
    return std::string("        ").append(patterns).append(") ").append(action).append(" ;;\n");
}

// The short forms that take their value from the next word.
std::string ShortValuePattern() {
    // Joined with | for the @(...) test that treats the previous word as an option awaiting its
    // value.
    std::string pattern;
    for (const OptionInfo& option : OptionTable())
        if (option.shortName && option.kind != OptionKind::Flag)
            pattern.append(pattern.empty() ? "" : "|").append(Lower(option.shortName));
    return pattern;
}
}  // namespace

// When a candidate ends in "=", nospace keeps the cursor right after it, so the value follows with
// no blank.
std::string BashCompletionScript(const std::string& programName) {
    std::string branches;
    for (const OptionInfo& option : OptionTable()) branches += ValueBranch(option);
    return "# bash completion for " + programName + R"(, made from its option table when it was built.

_kestrix_words() {
    local IFS=' '
    mapfile -t COMPREPLY < <(compgen -W "$1" -- "$2")
}

_kestrix_paths() {
    compopt -o filenames 2>/dev/null
    mapfile -t COMPREPLY < <(compgen "$1" -- "$2")
}

# Folders, to go down into, and the files the program takes as input, in any letter case.
_kestrix_input_files() {
    compopt -o filenames 2>/dev/null
    local name
    COMPREPLY=()
    while IFS= read -r name; do
        if [[ -d $name || )" + InputNameTest() + R"( ]]; then COMPREPLY+=("$name"); fi
    done < <(compgen -f -- "$1")
}

_kestrix() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev='' option='' value='' prefix=''
    (( COMP_CWORD > 0 )) && prev=${COMP_WORDS[COMP_CWORD-1]}
    COMPREPLY=()
    # "--name=value" comes as three words where "=" breaks words (bash's default), else as one.
    if [[ $cur == = ]]; then
        option=$prev
    elif [[ $prev == = ]] && (( COMP_CWORD > 1 )); then
        option=${COMP_WORDS[COMP_CWORD-2]} value=$cur
    elif [[ $cur == --*=* ]]; then
        option=${cur%%=*} value=${cur#*=} prefix=${cur%%=*}=
    elif [[ ${prev,,} == @()" + ShortValuePattern() + R"() ]]; then
        option=$prev value=$cur
    fi
    if [[ -n $option ]]; then
        case ${option,,} in
)" + branches + R"(        esac
        if [[ -n $prefix ]]; then COMPREPLY=("${COMPREPLY[@]/#/$prefix}"); fi
        return 0
    fi
    _kestrix_words ")" + OptionWords() + R"(" "$cur"
    if [[ ${COMPREPLY[*]} == *= || ${COMPREPLY[*]} == *=\ * ]]; then compopt -o nospace 2>/dev/null; fi
    return 0
}

complete -F _kestrix )" + programName + "\n";
}
