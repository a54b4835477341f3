#include <string>
#include <vector>

#include "cli/console.h"
#include "platform/platform.h"

std::string FileToOpenWith(const std::vector<std::string>& arguments) {
    if (arguments.size() != 1) return "";
    const std::string& argument = arguments.front();
    // Anything that begins with "-" is an option, as on every command line ("./-x" names such a file).
    const size_t start = argument.find_first_not_of(" \t");
    if (start == std::string::npos || argument[start] == '-') return "";
    // Only a file: a folder, a device or a missing path goes to the console as before.
    if (FileSize(argument) < 0) return "";
    if (argument.front() == '/') return argument;
    // The window's paths are absolute; a desktop passes one, a shell may not.
    const std::string folder = CurrentFolder();
    return folder == "./" ? "" : folder + argument;
}
