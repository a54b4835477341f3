// Prints the bash completion script of kestrix; the build runs it to make the installed file.
#include <cstdio>

#include "cli/completion.h"
#include "ui/catalogues.h"

int main() {
    BuildAcceptedInputExtensions();
    const std::string script = BashCompletionScript("kestrix");
    return fwrite(script.data(), 1, script.size(), stdout) == script.size() && fflush(stdout) == 0 ? 0 : 1;
}
