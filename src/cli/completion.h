// Shell completion for the console, made from the option and keyword tables.
#pragma once
#include <string>

// A bash completion script for the program: option names (long and short), the words of each
// keyword list after "=", BMP files after the input option, folders after the output option,
// files after "--profile=". Needs the accepted input extensions built.
std::string BashCompletionScript(const std::string& programName);
