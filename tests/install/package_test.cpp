// The Debian package as scripts/package makes it: its control data, its files and their modes,
// what lintian says of it, and that one commit makes the same bytes wherever it is built.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/test_support.h"

namespace {
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

const std::string kPackageScript = std::string(QUARVEL_SOURCE_DIR) + "/scripts/package";

// The user's own home and settings, as the suite's build was made with: a compiler cache that
// rewrites paths by its settings must do the same for both builds.
std::string UserEnvironment() {
    const char* home = getenv("QUARVEL_USER_HOME");
    const char* config = getenv("QUARVEL_USER_CONFIG_HOME");
    return std::string("env") + (config ? " XDG_CONFIG_HOME=" + Quoted(config) : " -u XDG_CONFIG_HOME") +
           (home ? " HOME=" + Quoted(home) : "");
}

// Runs scripts/package for the build folder `build` with `options`; the package's path, or "" with
// the script's output in *failure.
std::string MakePackage(const std::string& build, const std::string& options, std::string* failure,
                        const std::string& buildType = "") {
    CommandResult made = RunCommand(UserEnvironment() + " BUILD_DIR=" + Quoted(build) +
                                    (buildType.empty() ? "" : " BUILD_TYPE=" + buildType) + " " +
                                    Quoted(kPackageScript) + " " + options);
    std::string deb = made.out;
    if (!deb.empty() && deb.back() == '\n') deb.pop_back();
    if (made.exitStatus != 0 || deb.empty()) {
        *failure += made.out + made.err;
        return "";
    }
    return deb;
}

std::string CacheValue(const std::string& build, const std::string& name) {
    std::istringstream lines(ReadFileText(build + "CMakeCache.txt"));
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind(name + ":", 0) == 0) return line.substr(line.find('=') + 1);
    return "";
}

class DebianPackage : public testing::Test {
protected:
    // The suite's own build, packaged as it is; and a second build of the same sources in a folder
    // of its own, from scratch, as a user's scripts/package makes it (removed afterwards).
    static std::string deb_, rebuiltDeb_, rebuiltFolder_;
    static std::string failure_;

    static void SetUpTestSuite() {
#if !defined(__SANITIZE_ADDRESS__)
        const std::string build = FolderPart(QUARVEL_KESTRIX);
        const std::string out = ScratchFolder("package");
        std::string made = MakePackage(build, "--no-build", &failure_);
        if (made.empty()) return;
        deb_ = out + FileNamePart(made);
        if (!ReplaceFile(made, deb_)) failure_ = "cannot move " + made;
        // Beside the suite's build, so that a compiler cache which turns paths below a base folder
        // into relative ones treats both builds alike.
        rebuiltFolder_ = build.substr(0, build.size() - 1) + "-package-test/";
        RemoveRebuiltFolder();
        // The same configuration as the suite's own, or the two could not match.
        rebuiltDeb_ = MakePackage(rebuiltFolder_, "", &failure_, CacheValue(build, "CMAKE_BUILD_TYPE"));
#endif
    }
    static void TearDownTestSuite() { RemoveRebuiltFolder(); }
    static void RemoveRebuiltFolder() {
        if (!rebuiltFolder_.empty()) RunCommand("rm -rf " + Quoted(rebuiltFolder_));
    }

    void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the package is made from the plain build";
#endif
        ASSERT_EQ(failure_, "");
        ASSERT_EQ(FileNamePart(deb_), "quarvel_2.9-1_amd64.deb");
    }
};
std::string DebianPackage::deb_, DebianPackage::rebuiltDeb_, DebianPackage::rebuiltFolder_, DebianPackage::failure_;

TEST_F(DebianPackage, ControlNamesThePackageItsVersionAndTheLibrariesItNeeds) {
    CommandResult info = RunCommand("dpkg-deb --info " + Quoted(deb_));
    ASSERT_EQ(info.exitStatus, 0) << info.err;
    for (const char* line : {"\n Package: quarvel\n", "\n Version: 2.9-1\n", "\n Architecture: amd64\n",
                             "\n Section: graphics\n",
                             "\n Description: Convert BMP images into DDS textures with full mipmaps\n"})
        EXPECT_NE(info.out.find(line), std::string::npos) << line << info.out;
    // Dependencies come from the libraries the program links, not from a list of ours.
    size_t depends = info.out.find("\n Depends: ");
    ASSERT_NE(depends, std::string::npos) << info.out;
    std::string list = info.out.substr(depends, info.out.find('\n', depends + 1) - depends);
    for (const char* library : {"libfreeimage3", "libwxgtk3.2", "libcairo2", "libarchive13", "libc6"})
        EXPECT_NE(list.find(library), std::string::npos) << library << list;
    EXPECT_EQ(list.find("libdevil"), std::string::npos) << list;  // the program writes its textures itself
    // A long description below the summary.
    EXPECT_NE(info.out.find("  Quarvel turns a BMP image"), std::string::npos) << info.out;
}

TEST_F(DebianPackage, FilesHaveSaneModesAndOwners) {
    CommandResult contents = RunCommand("dpkg-deb --contents " + Quoted(deb_));
    ASSERT_EQ(contents.exitStatus, 0) << contents.err;
    std::istringstream lines(contents.out);
    std::string line;
    std::vector<std::string> paths;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string mode, owner, size, date, time, path;
        fields >> mode >> owner >> size >> date >> time >> path;
        paths.push_back(path);
        SCOPED_TRACE(line);
        EXPECT_EQ(owner, "root/root");
        if (mode[0] == 'l') continue;  // a link's own mode means nothing
        EXPECT_NE(mode[8], 'w') << "world-writable";
        if (mode[0] == 'd' || path == "./usr/lib/quarvel/kestrix")
            EXPECT_EQ(mode.substr(1), "rwxr-xr-x");
        else
            EXPECT_EQ(mode.substr(1), "rw-r--r--");
    }
    const std::string id = "example.marrowfen.kestrix";
    std::vector<std::string> expected = {"./usr/bin/kestrix",
                                         "./usr/lib/quarvel/kestrix",
                                         "./usr/lib/quarvel/kestrix-window.so",
                                         "./usr/lib/quarvel/kestrix-drawing.so",
                                         "./usr/lib/quarvel/kestrix.html",
                                         "./usr/lib/quarvel/gfx/handdrawn.zip",
                                         "./usr/share/man/man1/kestrix.1.gz",
                                         "./usr/share/applications/" + id + ".desktop",
                                         "./usr/share/metainfo/" + id + ".metainfo.xml",
                                         "./usr/share/doc/quarvel/copyright",
                                         "./usr/share/doc/quarvel/changelog.Debian.gz"};
    for (const char* size : {"16", "32", "48", "64", "128", "256"})
        expected.push_back("./usr/share/icons/hicolor/" + std::string(size) + "x" + size + "/apps/" + id + ".png");
    for (const std::string& path : expected)
        EXPECT_NE(std::find(paths.begin(), paths.end(), path), paths.end()) << path << "\n" << contents.out;
    EXPECT_NE(contents.out.find("./usr/bin/kestrix -> ../lib/quarvel/kestrix\n"), std::string::npos) << contents.out;
}

// The build folder, the time of the build and the order files were made in leave nothing behind;
// so the same package can be rebuilt, checked and installed over the old one.
TEST_F(DebianPackage, TheSameCommitMakesTheSameBytes) {
    ASSERT_EQ(FileNamePart(rebuiltDeb_), FileNamePart(deb_));
    const bool same = ReadFileText(rebuiltDeb_) == ReadFileText(deb_);
    EXPECT_TRUE(same) << RunCommand("cmp " + Quoted(deb_) + " " + Quoted(rebuiltDeb_)).out
                      << RunCommand("bash -c \"diff <(dpkg-deb -c '" + deb_ + "') <(dpkg-deb -c '" + rebuiltDeb_ + "')\"").out;
}

TEST_F(DebianPackage, FilesCarryTheTimeOfTheCommit) {
    CommandResult commit = RunCommand("cd " + Quoted(QUARVEL_SOURCE_DIR) +
                                      " && TZ=UTC git log -1 --format=%cd --date=format-local:'%Y-%m-%d %H:%M'");
    if (commit.exitStatus != 0) GTEST_SKIP() << "not a git checkout";
    commit.out.pop_back();
    CommandResult contents = RunCommand("TZ=UTC dpkg-deb --contents " + Quoted(deb_));
    ASSERT_EQ(contents.exitStatus, 0) << contents.err;
    std::istringstream lines(contents.out);
    std::string line;
    while (std::getline(lines, line)) EXPECT_NE(line.find(" " + commit.out + " "), std::string::npos) << line;
}

// The modules are the program's own, loaded by path: nothing for ldconfig, so no scripts at all.
TEST_F(DebianPackage, HasNoMaintainerScripts) {
    CommandResult control = RunCommand("dpkg-deb --ctrl-tarfile " + Quoted(deb_) + " | tar -t | LC_ALL=C sort");
    EXPECT_EQ(control.out, "./\n./control\n./md5sums\n");
}

TEST_F(DebianPackage, ARaisedRevisionIsANewerPackage) {
    std::string failure;
    const std::string raised = MakePackage(rebuiltFolder_, "--revision 2", &failure,
                                           CacheValue(FolderPart(QUARVEL_KESTRIX), "CMAKE_BUILD_TYPE"));
    ASSERT_EQ(FileNamePart(raised), "quarvel_2.9-2_amd64.deb") << failure;
    CommandResult version = RunCommand("dpkg-deb --field " + Quoted(raised) + " Version");
    EXPECT_EQ(version.out, "2.9-2\n");
    EXPECT_EQ(RunCommand("dpkg --compare-versions 2.9-2 gt 2.9-1").exitStatus, 0);
    CommandResult changelog = RunCommand("dpkg-deb --fsys-tarfile " + Quoted(raised) +
                                         " | tar -xO ./usr/share/doc/quarvel/changelog.Debian.gz | gzip -dc | head -1");
    EXPECT_EQ(changelog.out, "quarvel (2.9-2) stable; urgency=medium\n");
}

// lintian finds no error and no warning.
TEST_F(DebianPackage, LintianFindsNoErrorOrWarning) {
    if (RunCommand("command -v lintian").exitStatus != 0) FAIL() << "lintian is missing: scripts/install-deps";
    CommandResult lint = RunCommand("lintian --allow-root --tag-display-limit 0 " + Quoted(deb_));
    std::cout << lint.out << lint.err;
    std::istringstream lines(lint.out);
    std::string line;
    while (std::getline(lines, line)) {
        EXPECT_NE(line.rfind("E: ", 0), 0u) << line;
        EXPECT_NE(line.rfind("W: ", 0), 0u) << line;
    }
    EXPECT_EQ(lint.err, "");
}
}  // namespace
