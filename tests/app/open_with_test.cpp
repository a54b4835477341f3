// "Open with": a desktop starts the program with the picked file as its one argument; the window
// takes it as input, or hands it to the window of this version that is already open.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/uiaction.h>

#include <chrono>
#include <string>
#include <vector>

#include "cli/console.h"
#include "platform/platform.h"
#include "support/test_support.h"
#include "support/window_process.h"
#include "support/wx_test_app.h"

namespace {
// The test process presses keys on the X server; the windows belong to the children.
testing::Environment* const environment = testing::AddGlobalTestEnvironment(new WxTestApp);

const std::string kSample = std::string(QUARVEL_SOURCE_DIR) + "/samples/sample.bmp";
const std::string kWindowTitle = "Quarvel 2.9 - FREEWARE";

std::string CopyOfSample(const std::string& folder, const std::string& name) {
    WriteFileText(folder + name, ReadFileText(kSample));
    return folder + name;
}

class WindowWithFile : public testing::Test {
protected:
    void SetUp() override {
        if (!WxTestApp::started) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        unlink(SettingsFilePath().c_str());
    }
    void TearDown() override {
        if (window_ <= 0) return;
        kill(window_, SIGTERM);
        int status = 0;
        if (WaitForExit(window_, &status, 10000)) return;
        ADD_FAILURE() << "the window did not close";  // a message box left open holds it up
        kill(window_, SIGKILL);
        waitpid(window_, &status, 0);
    }

    // Starts window mode with `arguments` and waits until its main window is on screen.
    void Open(const std::vector<std::string>& arguments) {
        window_ = StartWindowMode(QUARVEL_KESTRIX, {}, "", arguments);
        ASSERT_GT(window_, 0);
        ASSERT_TRUE(WaitFor([&] { return FindShownWindow(kWindowTitle, &rect_); }, 20000));
    }

    // The input field is read through what it makes: Convert (F5) writes the texture of the file
    // the field holds beside it. Pressed again until it appears, as a take-up may still be on its way.
    bool ConvertsToTextureAt(const std::string& texture) {
        wxUIActionSimulator sim;
        for (int attempt = 0; attempt < 10; ++attempt) {
            // Without a window manager the keyboard follows the pointer.
            sim.MouseMove(rect_.CentreX(), rect_.y + 20);
            sim.Char(WXK_F5);
            if (WaitFor([&] { return FileSize(texture) > 0; }, 3000)) return true;
        }
        return false;
    }

    pid_t window_ = 0;
    ScreenRect rect_;
};
}  // namespace

TEST(OpenWith, OnlyOneExistingFileIsOpenedInTheWindow) {
    const std::string folder = ScratchFolder("open-with-arguments");
    const std::string file = CopyOfSample(folder, "photo.bmp");
    CopyOfSample(folder, "-V");
    char* before = getcwd(nullptr, 0);
    ASSERT_NE(before, nullptr);
    ASSERT_EQ(chdir(folder.c_str()), 0);
    const struct {
        std::vector<std::string> arguments;
        std::string opened;  // "" for console work
    } cases[] = {
        {{file}, file},
        {{"photo.bmp"}, folder + "photo.bmp"},  // from the current folder, made absolute for the window
        {{"-V"}, ""},                           // an option, even where a file has its name
        {{"-T"}, ""},
        {{"--input=photo.bmp"}, ""},
        {{"missing.bmp"}, ""},
        {{folder}, ""},
        {{"/dev/null"}, ""},
        {{file, file}, ""},
        {{"-i", file}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FileToOpenWith(c.arguments), c.opened) << c.arguments.front();
    EXPECT_EQ(chdir(before), 0);
    free(before);
}

TEST_F(WindowWithFile, TheFileIsTheInput) {
    const std::string folder = ScratchFolder("open-with-start");
    ASSERT_NO_FATAL_FAILURE(Open({CopyOfSample(folder, "photo.bmp")}));
    EXPECT_TRUE(ConvertsToTextureAt(folder + "photo.dds"));
}

TEST_F(WindowWithFile, ASecondStartHandsItsFileToTheOpenWindow) {
    const std::string folder = ScratchFolder("open-with-second");
    ASSERT_NO_FATAL_FAILURE(Open({CopyOfSample(folder, "first.bmp")}));
    const std::string second = CopyOfSample(folder, "second.bmp");

    pid_t handing = StartWindowMode(QUARVEL_KESTRIX, {}, "", {second});
    ASSERT_GT(handing, 0);
    int status = 0;
    ASSERT_TRUE(WaitForExit(handing, &status, 10000)) << "the second start must not open a window and wait";
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ScreenRect rect;
    EXPECT_TRUE(FindShownWindow(kWindowTitle, &rect)) << "the first window is still up";

    EXPECT_TRUE(ConvertsToTextureAt(folder + "second.dds"));
}
