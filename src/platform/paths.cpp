/*
 * Finds the running program's path and folder, the working folder and the settings folder, creates
 * a chain of folders, and splits a path at its last slash and its last dot. ProgramFolder is
 * ProgramPath passed through FolderPart, and CreateFolder checks its result with IsFolder from the
 * files code. The path splitters only look at characters, never at the disk, so they work on paths
 * that do not exist.
 */
#include "platform/platform.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

std::string ProgramPath() {
    char buffer[PATH_MAX];
    // readlink puts no NUL after the text, so the byte count it returns is what builds the string;
    // on any failure the result is the empty string.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return std::string();
    return std::string(buffer, static_cast<size_t>(n));
}

std::string ProgramFolder() { return FolderPart(ProgramPath()); }

std::string CurrentFolder() {
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer)) return "./";
    std::string folder = buffer;
    // The root folder "/" already ends in a slash and is kept as it is; "/home/u" becomes
    // "/home/u/".
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string AppDataFolder() {
    const char* xdg = getenv("XDG_CONFIG_HOME");
    // Only a value starting with '/' is taken, so a relative or empty XDG_CONFIG_HOME falls
    // through to HOME.
    if (xdg && *xdg == '/') return xdg;
    const char* home = getenv("HOME");
    // With HOME unset the result is "/.config".
    return std::string(home ? home : "") + "/.config";
}

// The search for slashes starts at index 1 so a leading '/' makes no empty part: "/a/b/c" makes
// "/a" and then "/a/b" in the loop, and "/a/b/c" last. EEXIST lets folders that are already there
// pass, which is also why the final IsFolder check is needed: a plain file at the path gives
// EEXIST too. A trailing slash makes the last mkdir repeat the loop's last one.
bool CreateFolder(const std::string& path) {
    // Each missing folder of the chain in turn, private as the XDG base directory rules ask.
    for (size_t end = path.find('/', 1); end != std::string::npos; end = path.find('/', end + 1)) {
        std::string part = path.substr(0, end);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    return IsFolder(path);
}

std::string FolderPart(const std::string& path) {
    size_t slash = path.rfind('/');
    // The slash stays in the result: "a/b.txt" gives "a/", and "b.txt" gives "".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string FileNamePart(const std::string& path) {
    size_t slash = path.rfind('/');
    // "a/b.txt" gives "b.txt"; a path ending in '/' gives "".
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtensionPart(const std::string& path) {
    std::string name = FileNamePart(path);
    // Only the name is searched, so a dot in a folder does not count: "x.d/file" gives "", and
    // "a.tar.gz" gives "gz".
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}
