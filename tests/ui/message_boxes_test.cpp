/*
 * Tests the message box helpers inside a running wx application: the answer AskYesNo gives for
 * each button, the titles, icons and line breaks the boxes show, where toolkit assertions go, and
 * the pure text conversion MessageBoxText. The dialog tests work in one of two ways. Some let
 * wxTEST_DIALOG answer the modal box with an expected button. Others install a GLib timeout that
 * finds the visible GTK message dialog, reads its image and closes it. Every fixture test needs
 * the global WxTestApp environment to have started, and it rebuilds the built-in text table first.
 */
#include "ui/window/message_boxes.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "support/expect_message_box.h"
#include "support/wx_test_app.h"
#include "ui/texts.h"
#include "ui/window/toolkit_guards.h"

namespace {
// Registered during static initialisation so gtest sets up the application before any test runs;
// gtest owns the environment from then on.
testing::Environment* const environment = testing::AddGlobalTestEnvironment(new WxTestApp);

class MessageBoxTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no box is attempted
        // without a display.
        ASSERT_TRUE(WxTestApp::started) << "needs a display: run under xvfb-run";
        // Resets the table to the built-in texts, so an override loaded elsewhere cannot change
        // the titles expected here.
        BuildUiText();
    }
};

TEST_F(MessageBoxTest, AskYesNoIsTrueOnlyForYes) {
    const std::string title = GetUiText("Msg", "Reset to Defaults");
    const std::string text = GetUiText("Msg", "Ask reset to defaults");
    bool answer = false;
    // wxTEST_DIALOG runs the call while the expectation answers the box; wxID_YES must come back
    // as true.
    wxTEST_DIALOG(answer = AskYesNo(title, text, AskIcon::Question),
                  ExpectMessageBox(title, text, wxICON_QUESTION, wxYES_NO, wxID_YES));
    EXPECT_TRUE(answer);
    wxTEST_DIALOG(answer = AskYesNo(title, text, AskIcon::Warning),
                  ExpectMessageBox(title, text, wxICON_WARNING, wxYES_NO, wxID_NO));
    EXPECT_FALSE(answer);
    // Closing the box any other way is not a yes.
    answer = true;
    wxTEST_DIALOG(answer = AskYesNo(title, text, AskIcon::Question),
                  ExpectMessageBox(title, text, wxICON_QUESTION, wxYES_NO, wxID_CANCEL));
    EXPECT_FALSE(answer);
}

TEST_F(MessageBoxTest, BoxesTakeTheirTitlesFromTheTextTableAndBreakLines) {
    // The Msg text holds %s1% and "\r\n" pairs; the expected text below shows each pair shown as a
    // single "\n".
    std::string text = FillPlaceholders(GetUiText("Msg", "Invalid output folder"), "/tmp/nowhere");
    std::string shown =
        "The following output folder is invalid or doesn't exist:\n/tmp/nowhere\n\nPlease, correct the output path "
        "and try again!";
    wxTEST_DIALOG(ShowWarning(text), ExpectMessageBox("Warning", shown, wxICON_WARNING, wxOK, wxID_OK));
    wxTEST_DIALOG(ShowError(text), ExpectMessageBox("Error", shown, wxICON_ERROR, wxOK, wxID_OK));
    // The non-ASCII text must survive unchanged while its "\r\n" becomes "\n".
    wxTEST_DIALOG(ShowInfo("No Update", "Größe\r\nok"),
                  ExpectMessageBox("No Update", "Größe\nok", wxICON_INFORMATION, wxOK, wxID_OK));
}

// What a shown message box carries, read while it is on the screen; then it is closed.
struct ShownBox {
    // Set once a visible message dialog was found; it also decides whether the timeout repeats.
    bool seen = false;
    // Stays empty when the dialog's image has no icon name.
    std::string iconName;
    bool iconVisible = false;
    std::string picture;  // where its picture went, if scripts/screenshots asked for it
};

// Runs from a GLib timeout inside the modal loop of the box under test. It scans the toplevel
// windows for a visible GtkMessageDialog, records its icon, optionally saves a PNG of the dialog's
// window, then answers it with a delete-event response so the modal call returns. It keeps polling
// until a box is seen, then removes itself so it does not fire during the next box.
gboolean InspectShownBox(gpointer data) {
    auto* box = static_cast<ShownBox*>(data);
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        GtkWidget* widget = GTK_WIDGET(item->data);
        if (!GTK_IS_MESSAGE_DIALOG(widget) || !gtk_widget_get_visible(widget)) continue;
        box->seen = true;
        // The image getter is deprecated in GTK 3; the guards keep its warning quiet.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        GtkWidget* image = gtk_message_dialog_get_image(GTK_MESSAGE_DIALOG(widget));
        G_GNUC_END_IGNORE_DEPRECATIONS
        if (GTK_IS_IMAGE(image)) {
            const gchar* name = nullptr;
            gtk_image_get_icon_name(GTK_IMAGE(image), &name, nullptr);
            box->iconName = name ? name : "";
            box->iconVisible = gtk_widget_is_visible(image);
        }
        if (!box->picture.empty()) {
            GdkWindow* window = gtk_widget_get_window(widget);
            GdkPixbuf* picture = gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window),
                                                            gdk_window_get_height(window));
            if (picture) {
                gdk_pixbuf_save(picture, box->picture.c_str(), "png", nullptr, nullptr);
                g_object_unref(picture);
            }
        }
        gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_DELETE_EVENT);
    }
    // Frees only the list; the windows in it carry no added references.
    g_list_free(windows);
    return box->seen ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
}

TEST_F(MessageBoxTest, EachKindOfBoxShowsItsThemeIcon) {
    const struct {
        const char* name;
        std::function<void()> show;
        const char* icon;
    } boxes[] = {
        {"error", [] { ShowError("The file could not be written."); }, "dialog-error"},
        {"warning", [] { ShowWarning(GetUiText("Msg", "Empty extensions")); }, "dialog-warning"},
        {"information", [] { ShowInfo(GetUiText("Msg", "No Update"), GetUiText("Msg", "No Update Text")); },
         "dialog-information"},
        {"question",
         [] { AskYesNo(GetUiText("Msg", "Check for Updates"), GetUiText("Msg", "Ask check for updates"), AskIcon::Question); },
         "dialog-question"},
        {"question-warning",
         [] { AskYesNo(GetUiText("Msg", "Warning"), GetUiText("Msg", "Ask break conversion"), AskIcon::Warning); },
         "dialog-warning"},
    };
    // Pictures are saved only when this variable is set, for example as message-box-error.png.
    const char* folder = getenv("QUARVEL_SCREENSHOT_DIR");
    for (const auto& box : boxes) {
        ShownBox shown;
        if (folder) shown.picture = std::string(folder) + "/message-box-" + box.name + ".png";
        // Registered before show() because show() blocks in a modal loop, and the timeout fires
        // inside that loop.
        g_timeout_add(300, InspectShownBox, &shown);
        box.show();  // modal until the inspection closes it
        EXPECT_TRUE(shown.seen) << box.name;
        EXPECT_EQ(shown.iconName, box.icon) << box.name;
        EXPECT_TRUE(shown.iconVisible) << box.name;
    }
}

// An assertion of the toolkit must not stop the program or wait for a click on a box nobody sees;
// the default handler's box would keep this test from reaching its end.
TEST_F(MessageBoxTest, ToolkitAssertionsGoToStandardErrorOnly) {
    // Must precede the failure, otherwise the default handler's box would appear.
    RouteToolkitAssertions();
    testing::internal::CaptureStderr();
    wxFAIL_MSG("raised on purpose by a test");
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("raised on purpose by a test"), std::string::npos) << printed;
    // The file name shows that the reported location is the line that raised the failure.
    EXPECT_NE(printed.find("message_boxes_test.cpp"), std::string::npos) << printed;
}

// Only "\r\n" pairs collapse; a lone "\r", a trailing "\r" and empty text pass through as they
// are.
TEST(MessageBoxTextTest, TurnsEachLineBreakPairIntoOne) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\r\nb", "a\nb"}, {"a\r\n\r\nb", "a\n\nb"}, {"a\nb", "a\nb"}, {"a\rb", "a\rb"}, {"end\r", "end\r"}, {"", ""}};
    for (const auto& [text, shown] : cases) EXPECT_EQ(MessageBoxText(text), shown) << text;
}
}  // namespace
