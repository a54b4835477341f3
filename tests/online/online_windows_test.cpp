/*
 * Drives the online windows (update check, scheduled check, converter search, about box and
 * uninstall page) and checks their boxes, sizes, positions and the addresses they ask to open.
 * Each fixture test builds defaults, UI text, images, themes and the main window before a window
 * opens, because every window here is modal over that frame: the tests check it is disabled while
 * one is up and enabled again afterwards. The site variable points the update check at a loopback
 * server's port, so replies, refused connections and the request text can all be checked. The last
 * test forks the built program with -U and clicks its real window through the X server.
 */
#include "online/window/online_windows.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/image.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "app/job.h"
#include "app/settings.h"
#include "online/online.h"
#include "platform/platform.h"
#include "support/expect_message_box.h"
#include "support/loopback_server.h"
#include "support/recording_opener.h"
#include "support/test_support.h"
#include "support/wx_test_app.h"
#include "ui/texts.h"
#include "ui/themes.h"
#include "ui/window/image_sets.h"
#include "ui/window/main_window.h"
#include "ui/window/main_window_parts.h"

namespace {
// The registration runs during static initialisation, so the environment exists before gtest runs
// any test; SetUp then reads WxTestApp::started to learn whether it came up with a display.
testing::Environment* const environment = testing::AddGlobalTestEnvironment(new WxTestApp);

// Expected titles and messages come from the same UI text table the windows use, so they follow
// whatever BuildUiText loaded.
std::string Text(const char* group, const char* key) { return GetUiText(group, key); }

// scripts/screenshots asks for the windows' pictures through the environment.
void SaveScreenshot(wxWindow* window, const char* name) {
    // Without the screenshot folder variable the call does nothing, so ordinary runs take no
    // pictures.
    const char* folder = getenv("QUARVEL_SCREENSHOT_DIR");
    if (!folder) return;
    // The window is shown and allowed to settle first, so the capture holds drawn contents rather
    // than an unmapped window.
    window->Show();
    LetWindowsSettle();
    // The lookup comes first, so repeated screenshots register the PNG handler only once.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    // The picture name goes into the failure message, so a failed save says which window it was.
    EXPECT_TRUE(CaptureWindowPicture(window).SaveFile(std::string(folder) + "/" + name, wxBITMAP_TYPE_PNG)) << name;
}

// A char-hook event goes to the top-level window before any child sees the key, so Escape and
// Enter reach the dialog's own handling without the window needing keyboard focus.
void PressKey(wxWindow* window, int key) {
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = key;
    event.SetEventObject(window);
    window->ProcessWindowEvent(event);
}

// The dynamic_cast yields null both when no window has the name and when the one found is of
// another type, so callers test one pointer for both cases.
template <typename T>
T* Find(const char* name, wxWindow* parent = nullptr) {
    return dynamic_cast<T*>(wxWindow::FindWindowByName(name, parent));
}

class OnlineWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so without a display no test touches wx
        // windows.
        ASSERT_TRUE(WxTestApp::started) << "needs a display: run under xvfb-run";
        // Settings, text, job, images and theme are all in place before CreateMainWindow, which
        // builds the frame the windows open over.
        ApplyDefaults(false);
        BuildUiText();
        ResetJob();
        LoadBuiltInImages();
        ScanThemes();
        ApplyTheme(true, true, true);
        // Cleared so a value left by an earlier test cannot steer this one; only tests that set it
        // talk to a loopback server.
        unsetenv("KESTRIX_SITE");
        ASSERT_NE(CreateMainWindow(), nullptr);
        LetWindowsSettle();
    }
    void TearDown() override {
        unsetenv("KESTRIX_SITE");
        // Destroy only schedules deletion of a top-level window; the settle that follows lets the
        // event loop finish it before the next test builds its own frame.
        if (wxFrame* frame = MainWindowFrame()) frame->Destroy();
        LetWindowsSettle();
    }
    // A fixture member, so it lives for the whole test and every address a window asks to open
    // during the test is compared through Opened.
    RecordingOpener opener_;
};
}  // namespace

// Each answer of the server ends in its own box; a new version's Yes opens the home page.
TEST_F(OnlineWindowTest, CheckForUpdateReportsWhatTheServerSaid) {
    // Held as long to match the icon field of the table below.
    const long kError = wxICON_ERROR, kInfo = wxICON_INFORMATION;
    // Replies 290 and $FF both end in the no-update box; a non-numeric body and a 404 page both
    // end in the connection-problem box.
    const struct {
        std::string reply;
        std::string title;
        std::string message;
        long icon;
    } cases[] = {
        {OkReply("290"), Text("Msg", "No Update"), Text("Msg", "No Update Text"), kInfo},
        {OkReply("$FF"), Text("Msg", "No Update"), Text("Msg", "No Update Text"), kInfo},
        {OkReply("letters"), Text("Msg", "Error"), Text("Msg", "Internet connection problems"), kError},
        {"HTTP/1.0 404 Not Found\r\n\r\n404 Not Found", Text("Msg", "Error"), Text("Msg", "Internet connection problems"),
         kError},
    };
    // A fresh server per case gets its own port, so connections() counts only this case's request.
    for (const auto& c : cases) {
        LoopbackServer server(c.reply);
        setenv("KESTRIX_SITE", ("http://127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
        // wxTEST_DIALOG fails the test unless the described message box appears while
        // CheckForUpdate runs, and it answers that box with OK.
        wxTEST_DIALOG(CheckForUpdate(), ExpectMessageBox(c.title, c.message, c.icon, wxOK, wxID_OK));
        // Exactly one connection per check: no retry follows a bad reply.
        EXPECT_EQ(server.connections(), 1);
    }
    // Nothing answers on this port, so the connection itself fails and must reach the same error
    // box as a bad reply.
    setenv("KESTRIX_SITE", ("http://127.0.0.1:" + std::to_string(LoopbackServer::RefusingPort())).c_str(), 1);
    wxTEST_DIALOG(CheckForUpdate(), ExpectMessageBox(Text("Msg", "Error"), Text("Msg", "Internet connection problems"),
                                                     kError, wxOK, wxID_OK));

    // 291 counts as newer, so the box becomes a Yes/No question instead of an information box.
    LoopbackServer newer(OkReply("291"));
    setenv("KESTRIX_SITE", ("http://127.0.0.1:" + std::to_string(newer.port())).c_str(), 1);
    // No first, then Yes, against the same server: if No opened the page, the record would hold
    // two addresses.
    for (int answer : {wxID_NO, wxID_YES})
        wxTEST_DIALOG(CheckForUpdate(), ExpectMessageBox(Text("Msg", "New Update"), Text("Msg", "New Update Text"),
                                                         wxICON_QUESTION, wxYES_NO, answer));
    // The request must carry the User-Agent line with the program's name and version, ended by
    // CRLF.
    EXPECT_NE(newer.request().find("User-Agent: Quarvel 2.9\r\n"), std::string::npos);
    // Compared against a single address, this shows that No opened nothing and Yes opened the home
    // page once.
    EXPECT_EQ(opener_.Opened(HomePageAddress() + "\n"), HomePageAddress() + "\n") << "only Yes opens the page";
    // After the box closes, the main window must be usable again.
    EXPECT_TRUE(MainWindowFrame()->IsEnabled());
}

TEST_F(OnlineWindowTest, ScheduledCheckAsksWhenDueAndMovesTheDate) {
    // Range 0 with a date two days back makes the check due.
    Settings.General.UpdateRange = 0;
    // Dates count seconds, so 86400 is one day.
    Settings.General.UpdateDate = NowLocalDate() - 2 * 86400;
    // The answer No still moves the date, as the next check shows.
    wxTEST_DIALOG(ScheduledUpdateCheck(), ExpectMessageBox(Text("Msg", "Check for Updates"),
                                                           "Do you want to check for updates?", wxICON_QUESTION,
                                                           wxYES_NO, wxID_NO));
    // The minus one allows for a second ticking over between the check and this line.
    EXPECT_GE(Settings.General.UpdateDate, NowLocalDate() - 1);
    {
        // The same day again, and a range of "never" with a date long past: no question at all.
        CancellingModalHook noDialog;
        // The date was just set to today, so nothing is due and no question may appear.
        ScheduledUpdateCheck();
        Settings.General.UpdateRange = 5;
        Settings.General.UpdateDate = 0;
        ScheduledUpdateCheck();
        // The date stays 0: with this range the check neither asks nor moves the date.
        EXPECT_EQ(Settings.General.UpdateDate, 0);
    }
    // Yes runs the check itself.
    LoopbackServer server(OkReply("100"));
    setenv("KESTRIX_SITE", ("http://127.0.0.1:" + std::to_string(server.port())).c_str(), 1);
    // Range 1 with a date eight days back is due; Yes goes straight on to the check, so two boxes
    // follow in this order.
    Settings.General.UpdateRange = 1;
    Settings.General.UpdateDate = NowLocalDate() - 8 * 86400;
    wxTEST_DIALOG(ScheduledUpdateCheck(),
                  ExpectMessageBox(Text("Msg", "Check for Updates"), Text("Msg", "Ask check for updates"),
                                   wxICON_QUESTION, wxYES_NO, wxID_YES),
                  ExpectMessageBox(Text("Msg", "No Update"), Text("Msg", "No Update Text"), wxICON_INFORMATION, wxOK,
                                   wxID_OK));
    // Yes moves the date as well.
    EXPECT_GE(Settings.General.UpdateDate, NowLocalDate() - 1);
}

TEST_F(OnlineWindowTest, ConverterSearchOpensTheFinderForCleanedExtensions) {
    // Each side is cut to its first 12 characters and then keeps only letters and digits,
    // lower-cased: "jpeg-2000 image" becomes "jpeg-2000 im" and then "jpeg2000im". A side left
    // empty brings the warning.
    const struct {
        std::string from;
        std::string to;
        std::string path;  // "" when the fields are unusable
    } cases[] = {
        {".BMP", "DDS files", "/find/bmp-ddsfiles/"},
        {"jpeg-2000 image", "png", "/find/jpeg2000im-png/"},
        {std::string(10000, 'x'), "dds", "/find/xxxxxxxxxxxx-dds/"},
        {"...", "dds", ""},
        {"bmp", "", ""},
    };
    // The opener's record grows across cases, so opened collects every expected address so far,
    // one per line.
    std::string opened;
    // Only the first case's window is pictured, with its text already filled in.
    bool shot = false;
    for (const auto& c : cases) {
        RunMainCommand(kCommandFindConverter);
        auto* window = Find<wxDialog>("ConverterSearchWindow");
        ASSERT_NE(window, nullptr);
        // The search window is modal, so the main window is disabled while it is up.
        EXPECT_FALSE(MainWindowFrame()->IsEnabled());
        EXPECT_EQ(window->GetClientSize(), wxSize(370, 60));
        EXPECT_EQ(window->GetTitle(), "Find a File Converter");
        auto* from = Find<wxTextCtrl>("From", window);
        auto* to = Find<wxTextCtrl>("To", window);
        ASSERT_TRUE(from && to);
        EXPECT_EQ(from->GetPosition(), wxPoint(50, 20));
        EXPECT_EQ(to->GetPosition(), wxPoint(180, 20));
        EXPECT_EQ(Find<wxButton>("Search", window)->GetPosition(), wxPoint(280, 18));
        // ChangeValue sets the text without sending a text event.
        from->ChangeValue(wxString::FromUTF8(c.from));
        to->ChangeValue(wxString::FromUTF8(c.to));
        if (!shot) {
            SaveScreenshot(window, "converter-search.png");
            shot = true;
        }
        // The search is refused, and Enter must bring up the warning box.
        if (c.path.empty()) {
            wxTEST_DIALOG(PressKey(window, WXK_RETURN),
                          ExpectMessageBox(Text("Msg", "Warning"), "Please, fill all required fields and try again!",
                                           wxICON_WARNING, wxOK, wxID_OK));
            LetWindowsSettle();
            // After the warning the same dialog object is still open, with the text it had.
            ASSERT_EQ(Find<wxDialog>("ConverterSearchWindow"), window) << "the dialog stays open with its text";
            EXPECT_EQ(from->GetValue().utf8_string(), c.from);
            // Escape closes it here, so the checks after the branch apply to both outcomes.
            PressKey(window, WXK_ESCAPE);
        } else {
            // The click carries the Search button's own id, as a real click would.
            wxCommandEvent click(wxEVT_BUTTON, Find<wxButton>("Search", window)->GetId());
            Find<wxButton>("Search", window)->ProcessWindowEvent(click);
            opened += SiteAddress() + c.path + "\n";
        }
        // Let the dialog finish closing before it is looked up by name.
        LetWindowsSettle();
        EXPECT_EQ(Find<wxDialog>("ConverterSearchWindow"), nullptr) << c.from;
        EXPECT_TRUE(MainWindowFrame()->IsEnabled()) << c.from;
        EXPECT_EQ(opener_.Opened(opened), opened);
    }
    // Enter searches as the button does.
    RunMainCommand(kCommandFindConverter);
    auto* window = Find<wxDialog>("ConverterSearchWindow");
    ASSERT_NE(window, nullptr);
    Find<wxTextCtrl>("From", window)->ChangeValue("tga");
    Find<wxTextCtrl>("To", window)->ChangeValue("DDS");
    PressKey(window, WXK_RETURN);
    LetWindowsSettle();
    // Enter cleans "tga" and "DDS" the same way the button does.
    opened += SiteAddress() + "/find/tga-dds/\n";
    EXPECT_EQ(opener_.Opened(opened), opened);
    EXPECT_TRUE(MainWindowFrame()->IsEnabled());
}

TEST_F(OnlineWindowTest, AboutShowsBlueLinksThatOpenAndClosesOnEscape) {
    RunMainCommand(kCommandAbout);
    auto* window = Find<wxDialog>("AboutWindow");
    ASSERT_NE(window, nullptr);
    // The window's client area is 360 by 240; the frame runs across the full width from y 40 to
    // 189.
    EXPECT_EQ(window->GetClientSize(), wxSize(360, 240));
    EXPECT_FALSE(MainWindowFrame()->IsEnabled());
    SaveScreenshot(window, "about.png");
    // The sunken frame's edges lie on its rectangle, (0, 40) to (359, 189); inside it is plain.
    window->Show();
    LetWindowsSettle();
    const wxImage picture = CaptureWindowPicture(window);
    // Reads the pixel at (x, y) of the captured picture as a colour.
    auto at = [&picture](int x, int y) { return wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)); };
    // A pixel on the left edge gives the edge colour; the other edges must match it.
    const wxColour edge = at(0, 100);
    EXPECT_EQ(at(180, 40), edge) << "top edge";
    EXPECT_EQ(at(180, 189), edge) << "bottom edge";
    EXPECT_EQ(at(359, 100), edge) << "right edge";
    // Four pixels inside the top edge the colour must differ, so the frame draws a border and no
    // fill.
    EXPECT_NE(at(180, 44), edge) << "nothing drawn below the top edge";
    // Each link's text, the address it must open, and its top y; the two rows lie 20 pixels apart
    // at x 140.
    const struct {
        const char* name;
        std::string shown;
        std::string target;
        int y;
    } links[] = {
        {"WebsiteLink", SiteAddress(), SiteAddress(), 100},
        {"EmailLink", SupportAddress(), "mailto:" + SupportAddress(), 120},
    };
    std::string opened;
    for (const auto& link : links) {
        // The base class matches both the generic and the native hyperlink control, whichever the
        // platform builds.
        auto* control = Find<wxHyperlinkCtrlBase>(link.name, window);
        ASSERT_NE(control, nullptr) << link.name;
        EXPECT_EQ(control->GetLabel().utf8_string(), link.shown);
        EXPECT_EQ(control->GetNormalColour(), wxColour(0, 0, 255));
        EXPECT_EQ(control->GetPosition(), wxPoint(140, link.y));
        // The event carries the control's own URL, so the email link's URL must already include
        // the mailto: prefix.
        wxHyperlinkEvent click(control, control->GetId(), control->GetURL());
        control->ProcessWindowEvent(click);
        opened += link.target + "\n";
        EXPECT_EQ(opener_.Opened(opened), opened);
        // Opening a link must not close or replace the About window.
        EXPECT_EQ(Find<wxDialog>("AboutWindow"), window) << "a link leaves the window open";
    }
    PressKey(window, WXK_ESCAPE);
    LetWindowsSettle();
    EXPECT_EQ(Find<wxDialog>("AboutWindow"), nullptr);
    EXPECT_TRUE(MainWindowFrame()->IsEnabled());
    // OK and Enter close it the same way.
    for (bool enter : {false, true}) {
        RunMainCommand(kCommandAbout);
        window = Find<wxDialog>("AboutWindow");
        ASSERT_NE(window, nullptr);
        if (enter) {
            PressKey(window, WXK_RETURN);
        } else {
            // OK has the stock id, so the event is built with wxID_OK and sent to the child found
            // by that id.
            wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
            window->FindWindow(wxID_OK)->ProcessWindowEvent(click);
        }
        LetWindowsSettle();
        EXPECT_EQ(Find<wxDialog>("AboutWindow"), nullptr);
        EXPECT_TRUE(MainWindowFrame()->IsEnabled());
    }
}

namespace {
// Answers the uninstall page: sets its check box, then presses Next or the close box.
class AnswerUninstallPage : public wxExpectModalBase<wxDialog, AnswerUninstallPage> {
public:
    // checked is the state the box gets before the answer; next picks Next over the close box.
    AnswerUninstallPage(bool checked, bool next) : checked_(checked), next_(next) {}

protected:
    // The dialog hook calls this instead of running the modal loop, and its return becomes
    // ShowModal's result: wxID_OK stands for Next and wxID_CANCEL for the close box.
    int OnInvoked(wxDialog* dialog) const override {
        EXPECT_EQ(dialog->GetName(), "UninstallPage");
        EXPECT_EQ(dialog->GetClientSize(), wxSize(300, 100));
        auto* box = Find<wxCheckBox>("VisitUninstallPage", dialog);
        EXPECT_NE(box, nullptr);
        // Without the box the page cannot be answered, so it is cancelled instead of dereferencing
        // null.
        if (!box) return wxID_CANCEL;
        // The box must be checked when the page opens; the wanted state is set only afterwards.
        EXPECT_TRUE(box->GetValue()) << "checked when it opens";
        EXPECT_EQ(box->GetPosition(), wxPoint(30, 20));
        EXPECT_EQ(Find<wxButton>("Next", dialog)->GetPosition(), wxPoint(200, 60));
        SaveScreenshot(dialog, "uninstall-page.png");
        dialog->Hide();
        // The page reads this state after the hook returns, so the value set here decides whether
        // the address opens.
        box->SetValue(checked_);
        return next_ ? wxID_OK : wxID_CANCEL;
    }

private:
    // State the box is left in before the page reads it.
    bool checked_;
    // True answers with Next, false with the close box.
    bool next_;
};
}  // namespace

TEST_F(OnlineWindowTest, UninstallPageOpensTheAddressOnlyWhenChecked) {
    const struct {
        bool checked;
        bool next;
        bool opens;
    } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        // Cleared before each case, so each case's record starts empty.
        opener_.Clear();
        wxTEST_DIALOG(ShowUninstallPage(), AnswerUninstallPage(c.checked, c.next));
        // Empty when nothing may open, so Opened("") passes only if the record stays empty.
        std::string expected = c.opens ? UninstallPageAddress() + "\n" : "";
        if (!c.opens) wxMilliSleep(300);  // time for an opener that should not run
        EXPECT_EQ(opener_.Opened(expected), expected) << c.checked << c.next;
    }
}

// The page running for real, left the three ways a user can, its box checked: only Next visits.
TEST_F(OnlineWindowTest, UninstallPageCloseBoxAndEscapeLeaveWithoutVisiting) {
    // The three ways out, each tried on the page while its real modal loop runs.
    enum class Way { CloseBox, Escape, Next };
    const struct {
        Way way;
        const char* name;
        bool opens;
    } ways[] = {{Way::CloseBox, "close box", false}, {Way::Escape, "Escape", false}, {Way::Next, "Next", true}};
    for (const auto& w : ways) {
        opener_.Clear();
        // acted makes sure each run acts only once, even if the timer fires again before it stops.
        bool acted = false;
        // The timer fires inside ShowUninstallPage's modal loop, which is the only way to reach
        // the real dialog while that call blocks.
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            auto* page = Find<wxDialog>("UninstallPage");
            // Ticks that come before the page is shown, or after it has acted, do nothing.
            if (!page || !page->IsShown() || acted) return;
            acted = true;
            // Stopped before acting, so no further tick reaches a closing dialog.
            timer.Stop();
            if (w.way == Way::CloseBox) {
                page->Close();  // what the window manager's close box asks for
            } else if (w.way == Way::Escape) {
                PressKey(page, WXK_ESCAPE);
            } else {
                wxButton* next = Find<wxButton>("Next", page);
                wxCommandEvent click(wxEVT_BUTTON, next->GetId());
                // The source is set, so handlers that look at the event object see the Next
                // button.
                click.SetEventObject(next);
                next->ProcessWindowEvent(click);
            }
        });
        // Polls every 100 ms until the page shows.
        timer.Start(100);
        // This call blocks until the timer's action ends the page.
        ShowUninstallPage();  // modal until the timer acts
        // Fails if the page ended without the timer acting.
        EXPECT_TRUE(acted) << w.name;
        const std::string expected = w.opens ? UninstallPageAddress() + "\n" : "";
        if (!w.opens) wxMilliSleep(300);  // time for an opener that should not run
        EXPECT_EQ(opener_.Opened(expected), expected) << w.name;
    }
}

// "-U" as a user meets it: the real program's window, its Next button clicked through the X server.
TEST(UninstallPageProcess, NextOpensThePageAndEndsWithoutSettings) {
    // The click goes through the X server, so a display is needed here too.
    ASSERT_TRUE(WxTestApp::started) << "needs a display: run under xvfb-run";
    // Set up before the fork, so it records what the child opens.
    RecordingOpener opener;
    // The child replaces itself with the built program; if exec fails, _exit(127) ends it at once
    // without running the parent's atexit handlers.
    pid_t child = fork();
    if (child == 0) {
        execl(QUARVEL_KESTRIX, QUARVEL_KESTRIX, "-U", static_cast<char*>(nullptr));
        _exit(127);
    }
    // A negative pid means the fork failed.
    ASSERT_GT(child, 0);
    // Where the window is on the screen, once it is mapped at its size.
    auto locate = [](int* x, int* y) {
        CommandResult info = RunCommand("xwininfo -name Uninstall");
        auto field = [&info](const char* name) {
            size_t at = info.out.find(name);
            // atoi reads the number that follows the field's name.
            return at == std::string::npos ? -1 : std::atoi(info.out.c_str() + at + std::string(name).size());
        };
        *x = field("Absolute upper-left X:");
        *y = field("Absolute upper-left Y:");
        // Counted as shown only once the page has a position, its width of 300 and a viewable
        // state, so a window that is still mapping is not clicked.
        return *x >= 0 && field("Width:") == 300 && info.out.find("IsViewable") != std::string::npos;
    };
    int x = -1, y = -1;
    bool shown = false;
    // Up to 100 tries 100 ms apart, about ten seconds.
    for (int i = 0; i < 100 && !shown; ++i) {
        shown = locate(&x, &y);
        if (!shown) wxMilliSleep(100);
    }
    ASSERT_TRUE(shown) << "the uninstall page did not appear";
    // A click that comes before GTK is ready for it is lost; Next is clicked until the page ends.
    int status = -1;
    bool ended = false;
    // Up to five clicks, each after half a second, each followed by up to two seconds of polling
    // for the child's exit.
    for (int click = 0; click < 5 && !ended; ++click) {
        wxMilliSleep(500);
        // The page is located again before each click, in case it moved or is not viewable yet.
        if (!locate(&x, &y)) continue;
        wxUIActionSimulator mouse;
        // x and y are the page's upper-left corner on the screen, so this offset lands inside the
        // Next button.
        mouse.MouseMove(x + 240, y + 72);  // the middle of Next
        // wxYield lets the move and then the click be delivered before the next step.
        wxYield();
        mouse.MouseClick();
        wxYield();
        for (int i = 0; i < 20 && !ended; ++i) {
            // WNOHANG polls without blocking, so the loop keeps its own timing.
            ended = waitpid(child, &status, WNOHANG) == child;
            if (!ended) wxMilliSleep(100);
        }
    }
    // A child still running after every click is killed and reaped, so no stray process outlives
    // the test.
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    ASSERT_TRUE(ended) << "Next did not end the page";
    // Next must end the program normally, with exit status 0.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(opener.Opened(UninstallPageAddress() + "\n"), UninstallPageAddress() + "\n");
    // No settings file may exist under the config home after the run.
    EXPECT_NE(access((std::string(getenv("XDG_CONFIG_HOME")) + "/Marrowfen/kestrix/config.ini").c_str(), F_OK), 0)
        << "the page never writes settings";
}
