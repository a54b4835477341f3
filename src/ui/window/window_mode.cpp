#include "ui/window/window_mode.h"

#include <glib.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

#include <csignal>
#include <vector>

#include "app/identity.h"
#include "app/job.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "engine/conversion_run.h"
#include "platform/platform.h"
#include "ui/texts.h"
#include "ui/themes.h"
#include "ui/window/hand_over.h"
#include "ui/window/image_sets.h"
#include "ui/window/main_window.h"
#include "ui/window/main_window_parts.h"

namespace {
volatile std::sig_atomic_t closeRequested = 0;

void RequestClose(int) { closeRequested = 1; }

// The file window mode started with, then the latest one a second start handed over.
std::string fileToTake;

void KeepHandedOverFile(const std::string& file) { fileToTake = file; }

// Keeps the modal dialogs on screen. A requested close ends them first and waits until they are
// gone, as the close box does: their callers go on using the main window when they return.
class OpenModalDialogs : public wxModalDialogHook {
public:
    OpenModalDialogs() { Register(); }
    ~OpenModalDialogs() override { Unregister(); }
    std::vector<wxDialog*> open;

    // Each as its close box would; a session manager does not wait for a user to answer.
    void CancelAll() {
        for (wxDialog* dialog : std::vector<wxDialog*>(open)) {  // a copy: ending one may end the list
            auto* widget = static_cast<GtkWidget*>(dialog->GetHandle());
            // Message boxes and the system choosers run GTK's own dialog loop, which wx cannot end.
            if (widget && GTK_IS_DIALOG(widget))
                gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_DELETE_EVENT);
            else if (dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        }
    }

protected:
    int Enter(wxDialog* dialog) override {
        open.push_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override { std::erase(open, dialog); }
};

void BuildSettingsPath() {
    std::string folder = AppDataFolder();
    if (folder.empty() || folder.back() != '/') folder += '/';
    folder += std::string(kVendorFolder) + "/" + kProgramName + "/";
    // The whole chain: a new account may not have ~/.config yet.
    CreateFolder(folder);
    Settings.SettingsPath = folder + "config.ini";
}

class KestrixApp : public wxApp {
public:
    bool OnInit() override {
        wxDisplay primary;
        wxRect screen = primary.GetGeometry();
        SetPrimaryDisplaySize(screen.GetWidth(), screen.GetHeight());
        BuildSettingsPath();
        LoadSettings();
        BuildUiText();
        ResetJob();
        SetInputFileTakeUp(TakeUpInputFile);
        LoadBuiltInImages();
        ScanThemes();
        ApplyTheme(true, true, true);

        // Signals only set a flag; the close happens on the main thread like a click on the close box.
        // Ticking before the main window exists, so a signal also ends the start-up question.
        timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (closeRequested && !modalDialogs_.open.empty()) modalDialogs_.CancelAll();
            // A file handed over waits for the end of a run or a dialog, which own the job meanwhile.
            if (!fileToTake.empty() && frame_ && modalDialogs_.open.empty() && frame_->IsEnabled() &&
                !ConversionRun.Running) {
                frame_->Iconize(false);
                frame_->Raise();
                TakeFile();
            }
            if (closeRequested && frame_ && modalDialogs_.open.empty()) frame_->Close(true);
            // wx ends the main loop when the last window goes, but not while the progress window's
            // own loop runs (a signal during a run): ask again once that loop has returned.
            if (!frame_ && wxEventLoopBase::GetActive() == GetMainLoop()) ExitMainLoop();
        });
        timer_.Start(100);

        frame_ = CreateMainWindow();
        if (!frame_) return false;
        // After the New command of the start-up, as a drop would come.
        TakeFile();
        StartHandOverServer(KeepHandedOverFile);
        frame_->Bind(wxEVT_CLOSE_WINDOW, &KestrixApp::OnClose, this);
        Bind(wxEVT_END_SESSION, [](wxCloseEvent&) { closeRequested = 1; });
        return true;
    }

    int OnExit() override {
        StopHandOverServer();
        return wxApp::OnExit();
    }

private:
    static void TakeFile() {
        if (fileToTake.empty()) return;
        TakeDroppedFiles({fileToTake});
        fileToTake.clear();
    }

    void OnClose(wxCloseEvent&) {
        RecordMainWindowGeometry();
        if (Settings.Advanced.OutFoldersHistory == 0) Settings.File.RecentOutFolders.clear();
        SaveSettings();
        frame_->Destroy();
        frame_ = nullptr;
    }

    wxFrame* frame_ = nullptr;
    wxTimer timer_;
    OpenModalDialogs modalDialogs_;
};
}  // namespace

int RunWindowMode(int argc, char** argv, const std::string& file) {
    // The lock guards window mode only: two windows would overwrite each other's settings file.
    std::string lockError;
    Settings.InstanceLock = AcquireInstanceLock(TitleText(kProductName, kVersionNumber, false), &lockError);
    // Ending silently is only for a second copy; any other failure would look like one. Its file
    // goes to the open window, if that one listens; either way the second copy is done.
    if (Settings.InstanceLock == kLockHeld) {
        if (!file.empty()) HandOverFile(file);
        return 0;
    }
    fileToTake = file;
    if (Settings.InstanceLock < 0) {
        ConsoleErrorLine("Error: Unable to create the single-instance lock: " + lockError);
        return 1;
    }
    std::signal(SIGTERM, RequestClose);
    std::signal(SIGINT, RequestClose);
    std::signal(SIGHUP, RequestClose);

    wxApp::SetInstance(new KestrixApp());
    // The window's class (WM_CLASS) would follow argv[0]; a link of another name must not change it,
    // or the desktop could no longer match the window to its menu entry and icon. wxGTK takes the
    // class from the application name, GTK the instance name from the program name.
    g_set_prgname(kProgramName);
    wxTheApp->SetAppName(kProgramName);
    // Without a display (or a main window) nothing was shown: say so rather than end as a success.
    bool opened = false;
    if (wxEntryStart(argc, argv)) {
        opened = wxTheApp->CallOnInit();
        if (opened) wxTheApp->OnRun();
        wxTheApp->OnExit();
        wxEntryCleanup();
    }
    const int status = opened ? 0 : 1;
    if (!opened) ConsoleErrorLine("Error: Unable to open the main window (no display?)");
    ReleaseInstanceLock(Settings.InstanceLock);
    Settings.InstanceLock = -1;
    return status;
}
