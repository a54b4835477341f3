/*
 * Drives the preferences dialog through its row controls: helpers find a row by group and key,
 * work its choice, check box, spin or button with synthetic wx events, and the tests compare what
 * the dialog stores on OK, Cancel, Defaults and the close box. Each fixture test points the job at
 * a scratch program folder that holds the built theme archive under two keys. Each test also gets
 * its own settings path, so the file OK writes can be read back and a missing file shows nothing
 * was written. The dialog is modal over the main window, which SetUp builds and TearDown destroys
 * after closing any preferences still open. Pickers are either fed answers directly through the
 * Take functions or answered through the wx dialog hook.
 */
#include "prefs/window/preferences_window.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/fontdlg.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/job.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "platform/platform.h"
#include "prefs/window/prefs_window_parts.h"
#include "support/test_support.h"
#include "support/window_capture.h"
#include "support/wx_test_app.h"
#include "ui/catalogues.h"
#include "ui/texts.h"
#include "ui/themes.h"
#include "ui/window/image_sets.h"
#include "ui/window/main_window.h"
#include "ui/window/main_window_parts.h"

namespace {
// Registered during static initialisation, so the wx environment exists before any test runs;
// SetUp checks WxTestApp::started for a display.
testing::Environment* const environment = testing::AddGlobalTestEnvironment(new WxTestApp);

// A program folder whose gfx/ holds the built theme twice, under two keys.
std::string ProgramWithThemes() {
    // Static, so the folder and its copies are made once per process and later tests reuse them.
    static std::string folder;
    if (folder.empty()) {
        // The scratch folder's path ends in a separator, as the joins below rely on.
        folder = ScratchFolder("program");
        CreateFolder(folder + "gfx");
        // The theme archive is taken from the folder of the built program.
        const std::string built = FolderPart(QUARVEL_KESTRIX) + "gfx/handdrawn.zip";
        // The error_code overloads of copy_file never throw; a copy that fails, for example onto
        // an existing file, is skipped.
        std::error_code ignored;
        std::filesystem::copy_file(built, folder + "gfx/handdrawn.zip", ignored);
        std::filesystem::copy_file(built, folder + "gfx/other.zip", ignored);
    }
    return folder;
}

// Builds a command event with the control's id, the control as source and the given int, and
// processes it at the control, so the dialog's bound handlers run as they would for a user action.
void Send(wxWindow* control, wxEventType type, int value = 0) {
    wxCommandEvent event(type, control->GetId());
    event.SetEventObject(control);
    event.SetInt(value);
    control->ProcessWindowEvent(event);
}

// Throws rather than returning null, so gtest reports the group and key instead of the test
// dereferencing null.
PrefsRowControls& Row(const char* group, const char* key) {
    PrefsRowControls* row = FindPrefsRow(group, key);
    if (!row) throw std::runtime_error(std::string("no row for ") + group + " " + key);
    return *row;
}

// SetSelection alone sends no event, so the matching event follows: combo box for icon lists,
// choice otherwise. The selection rides in the event's int as well.
void Choose(PrefsRowControls& row, int selection) {
    if (row.iconList) {
        row.iconList->SetSelection(selection);
        Send(row.iconList, wxEVT_COMBOBOX, selection);
    } else {
        row.choice->SetSelection(selection);
        Send(row.choice, wxEVT_CHOICE, selection);
    }
}

// SetValue sends no event, so the check box event is sent with the new state.
void Tick(PrefsRowControls& row, bool on) {
    row.check->SetValue(on);
    Send(row.check, wxEVT_CHECKBOX, on);
}

// A row has either an integer spin or the gamma spin; the text goes into whichever exists, and a
// text event makes its handler parse it.
void TypeIntoSpin(PrefsRowControls& row, const std::string& text) {
    wxWindow* spin = row.spin ? static_cast<wxWindow*>(row.spin) : row.gammaSpin;
    if (row.spin) row.spin->SetValue(wxString::FromUTF8(text));
    if (row.gammaSpin) row.gammaSpin->SetValue(wxString::FromUTF8(text));
    Send(spin, wxEVT_TEXT);
}

// Returns the spin's text rather than its value, so tests see its formatting, such as 1.00 for
// gamma.
std::string SpinText(PrefsRowControls& row) {
    return (row.spin ? row.spin->GetTextValue() : row.gammaSpin->GetTextValue()).utf8_string();
}

// Sends a button event, as a click on the button would.
void Press(wxButton* button) { Send(button, wxEVT_BUTTON); }

// Every setting as the settings file would write it.
std::map<std::string, std::string> SettingsSnapshot() {
    std::map<std::string, std::string> values;
    for (const SettingInfo& info : SettingsTable())
        values[std::string("[") + info.group + "] " + info.key] = SettingValueText(info);
    return values;
}

class PreferencesWindowTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WxTestApp::started) << "needs a display: run under xvfb-run";
        ApplyDefaults(false);
        BuildUiText();
        BuildFormatCatalogues();
        ResetJob();
        // The folder is set before ScanThemes, so the theme list comes from this folder's two
        // archives.
        Job.ProgramFolder = ProgramWithThemes();
        // A settings path named after the running test, so one test's file never shows up in
        // another test.
        Settings.SettingsPath = ScratchFolder(testing::UnitTest::GetInstance()->current_test_info()->name()) + "config.ini";
        LoadBuiltInImages();
        ScanThemes();
        ApplyTheme(true, true, true);
        ASSERT_NE(CreateMainWindow(), nullptr);
        Job.ProgramFolder = ProgramWithThemes();  // the main window's New command reset the job
        LetWindowsSettle();
    }
    void TearDown() override {
        // The preferences are closed first, so no dialog outlives the frame it is modal over.
        ClosePreferences();
        if (wxFrame* frame = MainWindowFrame()) frame->Destroy();
        LetWindowsSettle();
    }
    // Runs the Preferences command, lets the window appear, and returns it, or null if none
    // opened.
    wxDialog* Open() {
        RunMainCommand(kCommandPreferences);
        LetWindowsSettle();
        return PreferencesWindow();
    }
};

TEST_F(PreferencesWindowTest, OpensAtItsSizeWithTheMainWindowDisabled) {
    // Asks the next opening for page 5; opening takes the request and resets it to 0, as checked
    // below.
    PreferencesPage = 5;
    wxDialog* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetClientSize(), wxSize(600, 350));
    EXPECT_EQ(window->GetTitle().utf8_string(), "Preferences...");
    EXPECT_FALSE(MainWindowFrame()->IsEnabled());
    // The request is used once: the next plain opening starts from page 0 again.
    EXPECT_EQ(PreferencesPage, 0);
    EXPECT_EQ(PrefsWindow.currentPage, 5);
    EXPECT_EQ(PrefsWindow.bannerLabel->GetLabelText().utf8_string(), "Adjustment");
    EXPECT_TRUE(PrefsWindow.bannerLabel->GetFont().GetWeight() == wxFONTWEIGHT_BOLD);
    // Exactly one page panel is shown at a time.
    int shown = 0;
    for (wxWindow* page : PrefsWindow.pages) shown += page->IsShown();
    EXPECT_EQ(shown, 1);
    // Nine categories, one per page, numbered 0 to 8.
    EXPECT_EQ(PrefsWindow.categories->GetCount(), 9u);
    EXPECT_EQ(PrefsWindow.ok->GetPosition(), wxPoint(420, 315));
    EXPECT_EQ(PrefsWindow.cancel->GetPosition(), wxPoint(510, 315));
    EXPECT_EQ(PrefsWindow.defaults->GetPosition(), wxPoint(10, 315));

    // Rows sit 30 pixels apart from y = 10, label at x = 10, field at x = 170.
    PrefsRowControls& threshold = Row("Adjustment", "Image Threshold");
    // y = 190 is the seventh row, 10 + 6 * 30; the spin sits right of the slider, and the label
    // sits 3 pixels below the row's top.
    EXPECT_EQ(threshold.slider->GetPosition(), wxPoint(170, 190));
    EXPECT_EQ(threshold.spin->GetPosition(), wxPoint(340, 190));
    EXPECT_EQ(threshold.label->GetPosition(), wxPoint(10, 193));

    // The category list switches pages; an index outside the list changes nothing.
    ShowPreferencesPage(9);
    EXPECT_EQ(PrefsWindow.currentPage, 5);
    // Selecting a tree item sends the selection event that switches pages; the settle lets it run.
    PrefsWindow.categories->SelectItem(PrefsWindow.categoryItems[7]);
    LetWindowsSettle();
    EXPECT_EQ(PrefsWindow.currentPage, 7);
    EXPECT_TRUE(PrefsWindow.pages[7]->IsShown());
    EXPECT_EQ(PrefsWindow.bannerLabel->GetLabelText().utf8_string(), "Watermark");

    // Escape acts as Cancel.
    wxKeyEvent escape(wxEVT_CHAR_HOOK);
    escape.m_keyCode = WXK_ESCAPE;
    escape.SetEventObject(window);
    window->ProcessWindowEvent(escape);
    // The window is gone and the main window is enabled again, with nothing stored.
    EXPECT_EQ(PreferencesWindow(), nullptr);
    EXPECT_TRUE(MainWindowFrame()->IsEnabled());
}

TEST_F(PreferencesWindowTest, OptionsCommandOpensTheOutputPageOnce) {
    // The output format options command opens the Output page on its DDS sub-page.
    RunMainCommand(kCommandOutputFormatOptions);
    LetWindowsSettle();
    ASSERT_NE(PreferencesWindow(), nullptr);
    EXPECT_EQ(PrefsWindow.currentPage, 3);
    EXPECT_TRUE(PrefsWindow.subPages[3][1]->IsShown()) << "the DDS sub-page";
    EXPECT_FALSE(PrefsWindow.subPages[3][0]->IsShown());
    PrefsRowControls& bpp = Row("Output", "DDS BPP");
    // The depth list has two entries, the second being 32.
    ASSERT_EQ(bpp.choice->GetCount(), 2u);
    EXPECT_EQ(bpp.choice->GetString(1).utf8_string(), "32");
    // The compression row sits one row below the depth, on the same sub-page.
    PrefsRowControls& compression = Row("Output", "DDS Compression");
    EXPECT_EQ(compression.label->GetLabel().utf8_string(), "Compression:");
    EXPECT_EQ(compression.label->GetParent(), bpp.label->GetParent());
    // kPrefsRowPitch separates consecutive rows on a sub-page as on a page.
    EXPECT_EQ(compression.choice->GetPosition().y - bpp.choice->GetPosition().y, kPrefsRowPitch);
    EXPECT_EQ(compression.choice->GetPosition().x, bpp.choice->GetPosition().x);
    std::vector<std::string> items;
    for (unsigned i = 0; i < compression.choice->GetCount(); ++i)
        items.push_back(compression.choice->GetString(i).utf8_string());
    // Four entries, and the default selects the first of them.
    EXPECT_EQ(items, (std::vector<std::string>{"Automatic", "DXT1", "DXT5", "None"}));
    EXPECT_EQ(compression.choice->GetSelection(), 0);
    // Index 3 is None; OK stores the index itself.
    Choose(compression, 3);
    Press(PrefsWindow.ok);
    EXPECT_EQ(Settings.Output.DDSCompression, 3) << "stored by the item's position";
    // The file has CRLF line ends and "Key = value" lines.
    EXPECT_NE(ReadFileText(Settings.SettingsPath).find("\r\nDDS Compression = 3\r\n"), std::string::npos);
    RunMainCommand(kCommandOutputFormatOptions);
    LetWindowsSettle();
    // Reopening shows the stored index.
    EXPECT_EQ(Row("Output", "DDS Compression").choice->GetSelection(), 3);
    Press(PrefsWindow.cancel);
    ASSERT_NE(Open(), nullptr);
    // After Cancel, a plain Preferences command opens on page 0, so the options command's page
    // does not stick.
    EXPECT_EQ(PrefsWindow.currentPage, 0);
}

// Every setting the window edits, away from its default and inside what the window offers.
struct Value {
    const char* group;
    const char* key;
    const char* value;
};
// Colours are six hex digits, lists are comma-separated and numbers are in their stored text; each
// value must survive StoreSetting and SettingValueText unchanged, which the next test asserts
// before opening the window.
const Value kNonDefaults[] = {
    {"General", "Language", "de"}, {"General", "Update Range", "4"}, {"General", "Save Window Position", "0"},
    {"Interface", "UI Theme", "other"}, {"Interface", "UI Size", "1"},
    {"Input", "DDS Load As", "2"}, {"Input", "GIF Frame Loading", "3"}, {"Input", "ICO Frame Loading", "4"},
    {"Input", "TIFF Frame Loading", "1"}, {"Input", "PSD Color Mode", "2"}, {"Input", "RAW Load As", "5"},
    {"Input", "RAW Header Size", "128"}, {"Input", "RAW Image Width", "640"}, {"Input", "RAW Image Height", "480"},
    {"Input", "RAW Tone Mapping", "4"},
    {"Output", "BMP Compression", "1"}, {"Output", "BMP Color Table", "1"}, {"Output", "DDS BPP", "32"},
    {"Output", "DDS Compression", "2"},
    {"Output", "EXR Compression", "4"}, {"Output", "JPG Quality", "80"}, {"Output", "JPG Chroma", "2"},
    {"Output", "JPG Save As", "3"}, {"Output", "PNG Compression", "3"}, {"Output", "PNG Interlaced", "1"},
    {"Output", "TGA Compression", "1"}, {"Output", "TIFF Compression", "8"}, {"Output", "TIFF Color Mode", "1"},
    {"Output", "WEBP Quality", "50"},
    {"Transform", "Do Image Rotation", "1"}, {"Transform", "Image Rotation Type", "1"},
    {"Transform", "Image Rotation", "90"}, {"Transform", "Image Rotation Back Color", "1A2B3C"},
    {"Transform", "Do Image Resize", "1"}, {"Transform", "Image Width", "50"}, {"Transform", "Image Width Unit", "1"},
    {"Transform", "Image Height", "40"}, {"Transform", "Image Height Unit", "1"},
    {"Transform", "Keep Aspect Ratio", "0"}, {"Transform", "Image Resize Type", "1"},
    {"Transform", "Image Resize Algorithm", "5"}, {"Transform", "Do Image Flip Horizontal", "1"},
    {"Transform", "Do Image Flip Vertical", "1"},
    {"Adjustment", "Image Brightness", "-30"}, {"Adjustment", "Image Contrast", "20"},
    {"Adjustment", "Image Gamma", "1.500000"}, {"Adjustment", "Image Invert", "1"},
    {"Adjustment", "Do Image Greyscale", "1"}, {"Adjustment", "Do Image Threshold", "1"},
    {"Adjustment", "Image Threshold", "77"}, {"Adjustment", "Do Image Dither", "1"},
    {"Adjustment", "Image Dither Algorithm", "6"},
    {"Frame", "Do Frame", "1"}, {"Frame", "Solid Left", "3"}, {"Frame", "Solid Right", "4"}, {"Frame", "Solid Top", "5"},
    {"Frame", "Solid Bottom", "6"}, {"Frame", "Solid Left Color", "FF0000"}, {"Frame", "Solid Right Color", "00FF00"},
    {"Frame", "Solid Top Color", "0000FF"}, {"Frame", "Solid Bottom Color", "808080"},
    {"Frame", "Solid Opacity", "200"},
    {"Watermark", "Do Watermark", "2"}, {"Watermark", "Text", "Hello there"},
    {"Watermark", "Fonts", "Arial,Tahoma,DejaVu Sans"}, {"Watermark", "Font", "Tahoma"},
    {"Watermark", "Font Size", "20"}, {"Watermark", "Font Leading", "2"}, {"Watermark", "Font Colors", "000000,FF8000"},
    {"Watermark", "Font Color", "FF8000"}, {"Watermark", "Font Style", "3"}, {"Watermark", "Font Effect", "2"},
    {"Watermark", "Text Antialiasing", "1"}, {"Watermark", "Text Alignment", "2"}, {"Watermark", "Text Padding", "7"},
    {"Watermark", "Text Opacity", "100"}, {"Watermark", "Back Colors", "FFFF00,0000FF"},
    {"Watermark", "Back Color", "0000FF"}, {"Watermark", "Back Opacity", "50"}, {"Watermark", "Text Boundary", "1"},
    {"Watermark", "Text Position", "4"}, {"Watermark", "Text X Offset", "11"}, {"Watermark", "Text Y Offset", "12"},
    {"Watermark", "Text Rotation", "45"}, {"Watermark", "Text Scale", "50"}, {"Watermark", "Image", "/tmp/mark.png"},
    {"Watermark", "Image Greyscale", "1"}, {"Watermark", "Image Opacity", "120"},
    {"Watermark", "Image Boundary", "1"}, {"Watermark", "Image Position", "2"}, {"Watermark", "Image X Offset", "13"},
    {"Watermark", "Image Y Offset", "14"}, {"Watermark", "Image Rotation", "30"}, {"Watermark", "Image Scale", "70"},
    {"Advanced", "Filename Mask", "%filename%-x.%ext%"}, {"Advanced", "File Timestamp", "2"},
    {"Advanced", "Custom Timestamp", "1700000040"}, {"Advanced", "Out Folders History", "0"},
    {"Advanced", "Out Folders Number", "9"}, {"Advanced", "Keep Subfolders", "0"},
};

TEST_F(PreferencesWindowTest, OkStoresEveryRowBackUnchanged) {
    // The output depth lists offer what the catalogue has: take each format's largest depth.
    for (const PrefsSubPage& sub : PreferencesTable()[3].subPages) {
        // The depth texts the window offers for this format; the last one is stored, and the text
        // Auto stores as 0.
        std::vector<std::string> depths = BppListTexts(sub.name);
        // The key is the upper-cased format name plus " BPP", so a sub-page named dds writes "DDS
        // BPP".
        StoreSetting("Output", (UpperAscii(sub.name) + " BPP").c_str(), depths.back() == "Auto" ? "0" : depths.back());
    }
    // Stored after the depths, so the table's own DDS depth of 32 takes the place of the largest
    // one.
    for (const Value& v : kNonDefaults) StoreSetting(v.group, v.key, v.value);
    for (const Value& v : kNonDefaults)
        ASSERT_EQ(SettingValueText(*FindSetting(v.group, v.key)), v.value) << v.key << ": a value the record cannot hold";
    // Taken after every value is stored and before the window opens, so it is what OK must write
    // back.
    const auto before = SettingsSnapshot();
    ASSERT_NE(Open(), nullptr);
    // OK with no edit: every row must store the value it loaded.
    Press(PrefsWindow.ok);
    EXPECT_EQ(PreferencesWindow(), nullptr);
    const auto after = SettingsSnapshot();
    for (const auto& [name, value] : before) {
        // Language is the one row whose value changes: after OK it reads en.
        if (name == "[General] Language") {
            EXPECT_EQ(after.at(name), "en");
        } else if (name == "[Adjustment] Do Image Color Correction") {
            // This setting has no row of its own; OK derives it from the adjustment rows.
            EXPECT_EQ(after.at(name), "1") << "derived from brightness, contrast, gamma and invert";
        } else {
            EXPECT_EQ(after.at(name), value) << name;
        }
    }
    // OK writes the file, and it must match what SettingsFileText produces for the current
    // settings.
    EXPECT_EQ(ReadFileText(Settings.SettingsPath), SettingsFileText()) << "OK writes the file at once";
}

// Ctest runs these in UTC and in Europe/Berlin (a zone with daylight saving).
TEST_F(PreferencesWindowTest, DatesGoBackUnchangedAndEditsStoreWhatThePickersShow) {
    // The int32 limits, negative and zero times and a recent time: opening and pressing OK without
    // an edit must keep each one exactly.
    const int32_t untouched[] = {INT32_MIN, -86400, -1, 0, 1800, 3599, 1700000040, INT32_MAX};
    for (int32_t value : untouched) {
        Settings.Advanced.CustomTimestamp = value;
        ASSERT_NE(Open(), nullptr) << value;
        Press(PrefsWindow.ok);
        EXPECT_EQ(Settings.Advanced.CustomTimestamp, value) << "OK without an edit";
    }
    // The pickers show the stored calendar fields as they are, in any zone.
    Settings.Advanced.CustomTimestamp = -14182940;
    ASSERT_NE(Open(), nullptr);
    PrefsRowControls& row = Row("Advanced", "Custom Timestamp");
    EXPECT_EQ(row.date->GetValue().Format("%Y-%m-%d").utf8_string(), "1969-07-20");
    EXPECT_EQ(row.time->GetValue().Format("%H:%M:%S").utf8_string(), "20:17:40");
    Press(PrefsWindow.cancel);

    // Each row pairs the fields typed into the pickers with the value OK must store. The table
    // holds in every zone, so the fields count as UTC: 1970-01-01 00:30:00 stores 1800. Dates
    // beyond the int32 range store its nearest limit: 2040 stores INT32_MAX and 1900 stores
    // INT32_MIN.
    const struct {
        int day;
        wxDateTime::Month month;
        int year, hour, minute, second;
        int32_t stored;
    } edits[] = {
        {20, wxDateTime::Jul, 1969, 20, 17, 40, -14182940}, {1, wxDateTime::Jan, 1970, 0, 30, 0, 1800},
        {31, wxDateTime::Dec, 1969, 23, 59, 59, -1},         {14, wxDateTime::Nov, 2023, 22, 14, 0, 1700000040},
        {15, wxDateTime::Jan, 2040, 12, 0, 0, INT32_MAX},     {1, wxDateTime::Jan, 1900, 0, 0, 0, INT32_MIN},
    };
    for (const auto& e : edits) {
        // A start value unlike every row's result, so the stored value can only come from the
        // edit.
        Settings.Advanced.CustomTimestamp = 86400 * 365;
        ASSERT_NE(Open(), nullptr);
        PrefsRowControls& date = Row("Advanced", "Custom Timestamp");
        const wxDateTime typed(static_cast<wxDateTime::wxDateTime_t>(e.day), e.month, e.year,
                               static_cast<wxDateTime::wxDateTime_t>(e.hour),
                               static_cast<wxDateTime::wxDateTime_t>(e.minute),
                               static_cast<wxDateTime::wxDateTime_t>(e.second));
        // Both pickers get the same moment: the date picker keeps its date and the time picker its
        // time of day.
        date.date->SetValue(typed);
        date.time->SetValue(typed);
        Press(PrefsWindow.ok);
        // wx months count from 0, so the message adds one.
        EXPECT_EQ(Settings.Advanced.CustomTimestamp, e.stored) << e.year << "-" << e.month + 1 << "-" << e.day;
    }
}

TEST_F(PreferencesWindowTest, OutOfListValuesLoadAsThePartSaysAndStoreNormalised) {
    // Each value lies outside what its control offers: size 3, range 99, frame -1, depth 24, a
    // five-digit colour, a font colour missing from its list, an empty font list, and a megabyte
    // of text with blanks and a tab.
    Settings.Interface.UISize = 3;
    Settings.General.UpdateRange = 99;
    Settings.Frame.DoFrame = -1;
    Settings.Output.DDSBPP = 24;
    Settings.Transform.ImageRotationBackColor = "12345";
    Settings.Watermark.FontColor = "123456";
    Settings.Watermark.FontColors = "00FF00,FFFFFF";
    Settings.Watermark.Fonts = "";
    Settings.Watermark.Font = "DejaVu Sans";
    Settings.Adjustment.ImageBrightness = -30;
    Settings.Watermark.Text = "  big" + std::string(1 << 20, 'x') + "\tend  ";
    ASSERT_NE(Open(), nullptr);

    // A code the list does not hold shows no selection.
    EXPECT_EQ(Row("Interface", "UI Size").choice->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Row("General", "Update Range").choice->GetSelection(), wxNOT_FOUND);
    EXPECT_EQ(Row("Output", "DDS BPP").choice->GetSelection(), wxNOT_FOUND);
    // A colour text that is not six hex digits shows as 000000.
    EXPECT_EQ(Row("Transform", "Image Rotation Back Color").text->GetValue(), "000000");
    // A font colour missing from the list selects the list's first entry, which the list names
    // Lime.
    EXPECT_EQ(Row("Watermark", "Font Color").iconList->GetSelection(), 0);
    EXPECT_EQ(Row("Watermark", "Font Color").iconList->GetString(0).utf8_string(), "Lime");
    EXPECT_EQ(Settings.Watermark.Fonts, "DejaVu Sans") << "filled from the font at opening";
    EXPECT_EQ(Row("Watermark", "Font").choice->GetCount(), 1u);
    // The brightness slider runs 0 to 200 for values -100 to 100, so -30 sits at 70.
    EXPECT_EQ(Row("Adjustment", "Image Brightness").slider->GetValue(), 70);
    EXPECT_EQ(Row("Adjustment", "Image Brightness").spin->GetValue(), -30);
    // Gamma, never set here, shows its default of 100 hundredths, 1.00.
    EXPECT_EQ(Row("Adjustment", "Image Gamma").slider->GetValue(), 100);
    EXPECT_EQ(SpinText(Row("Adjustment", "Image Gamma")), "1.00");
    // A frame type of -1 selects no type, so the solid sub-page stays hidden.
    EXPECT_FALSE(PrefsWindow.subPages[6][0]->IsShown()) << "no frame type selected";
    EXPECT_FALSE(Row("Advanced", "Keep Subfolders").check->IsShown());

    Press(PrefsWindow.ok);
    // A list with no selection stores -1, while the DDS depth stores 0 instead.
    EXPECT_EQ(Settings.Interface.UISize, -1);
    EXPECT_EQ(Settings.General.UpdateRange, -1);
    EXPECT_EQ(Settings.Frame.DoFrame, -1);
    EXPECT_EQ(Settings.Output.DDSBPP, 0);
    EXPECT_EQ(Settings.Transform.ImageRotationBackColor, "000000");
    // The font colour stores the entry the list fell back to, not the colour it was given.
    EXPECT_EQ(Settings.Watermark.FontColor, "00FF00");
    EXPECT_EQ(Settings.Watermark.Font, "DejaVu Sans");
    // Blanks at both ends and the tab are removed, and nothing is cut from the length.
    EXPECT_EQ(Settings.Watermark.Text, "big" + std::string(1 << 20, 'x') + "end") << "the whole text, cleaned";
}

TEST_F(PreferencesWindowTest, HugeListsOpenAndStore) {
    std::string colours, fonts;
    // Ten thousand entries in each list, far more than the lists show.
    for (int i = 0; i < 10000; ++i) {
        if (i) {
            colours += ',';
            fonts += ',';
        }
        // i * 97 keeps every colour distinct and inside 24 bits: the largest is 9999 * 97 =
        // 969903.
        colours.append(RgbToColourText(static_cast<uint32_t>(i * 97)));
        fonts.append("Font").append(std::to_string(i));
    }
    Settings.Watermark.FontColors = colours;
    Settings.Watermark.BackColors = colours;
    Settings.Watermark.Fonts = fonts;
    // Lower-case on purpose: the choice shows the list's Font9999, so the match ignores letter
    // case.
    Settings.Watermark.Font = "font9999";
    Settings.Watermark.FontColor = RgbToColourText(9999 * 97);
    ASSERT_NE(Open(), nullptr);
    // The lists show their first entries and the selected one; the settings keep every entry.
    PrefsRowControls& fontColour = Row("Watermark", "Font Color");
    // The first kShownListEntries colours plus the selected one, which lies beyond them and is
    // added at the end.
    EXPECT_EQ(fontColour.iconList->GetCount(), kShownListEntries + 1);
    EXPECT_EQ(fontColour.iconList->GetSelection(), static_cast<int>(kShownListEntries));
    // Nothing is selected beyond the shown entries here, so no extra entry is added.
    EXPECT_EQ(Row("Watermark", "Back Color").iconList->GetCount(), kShownListEntries);
    EXPECT_EQ(Row("Watermark", "Font").choice->GetStringSelection().utf8_string(), "Font9999");
    // A colour the setting holds beyond the shown ones is picked without growing the setting.
    TakeChosenListColour(fontColour, true, 5000 * 97);
    EXPECT_EQ(fontColour.iconList->GetCount(), kShownListEntries + 2);
    EXPECT_EQ(fontColour.iconList->GetSelection(), static_cast<int>(kShownListEntries + 1));
    TakeChosenFont(true, "Font5000", 14, 400, false);
    EXPECT_EQ(Row("Watermark", "Font").choice->GetStringSelection().utf8_string(), "Font5000");
    Press(PrefsWindow.ok);
    EXPECT_EQ(Settings.Watermark.Font, "Font5000");
    EXPECT_EQ(Settings.Watermark.FontColor, RgbToColourText(5000 * 97));
    // Both full lists come back unchanged after OK.
    EXPECT_EQ(Settings.Watermark.FontColors, colours);
    EXPECT_EQ(Settings.Watermark.Fonts, fonts);
}

TEST_F(PreferencesWindowTest, SpinsClampAndMirrorTheirSliders) {
    ASSERT_NE(Open(), nullptr);
    struct Case {
        const char* group;
        const char* key;
        const char* typed;
        int value;
        int slider;
        const char* shown;
    } cases[] = {
        {"Output", "JPG Quality", "150", 100, 100, "100"},
        {"Output", "JPG Quality", "", 1, 1, "1"},
        {"Output", "JPG Quality", "abc", 1, 1, "1"},
        {"Output", "JPG Quality", "99999999999999999999", 100, 100, "100"},
        {"Adjustment", "Image Brightness", "-150", -100, 0, "-100"},
        {"Adjustment", "Image Contrast", "-", 0, 100, "0"},
        {"Adjustment", "Image Gamma", "2.5", 250, 250, "2.50"},
        {"Adjustment", "Image Gamma", "0", 1, 1, "0.01"},
        {"Adjustment", "Image Gamma", "12", 999, 999, "9.99"},
        {"Advanced", "Out Folders Number", "75", 50, 50, "50"},
    };
    for (const Case& c : cases) {
        PrefsRowControls& row = Row(c.group, c.key);
        TypeIntoSpin(row, c.typed);
        // The row's value follows the typed text at once, before OK.
        EXPECT_EQ(row.value, c.value) << c.key << " " << c.typed;
        EXPECT_EQ(row.slider->GetValue(), c.slider) << c.key << " " << c.typed;
        EXPECT_EQ(SpinText(row), c.shown) << c.key << " " << c.typed;
    }
    // The gamma spin's up arrow at 1.00.
    PrefsRowControls& gamma = Row("Adjustment", "Image Gamma");
    TypeIntoSpin(gamma, "1.00");
    // SetValue sends no event, so the spin event carrying 1.01 is sent by hand, as the up arrow
    // would send it.
    gamma.gammaSpin->SetValue(1.01);
    wxSpinDoubleEvent up(wxEVT_SPINCTRLDOUBLE, gamma.gammaSpin->GetId(), 1.01);
    up.SetEventObject(gamma.gammaSpin);
    gamma.gammaSpin->ProcessWindowEvent(up);
    EXPECT_EQ(gamma.value, 101);
    EXPECT_EQ(gamma.slider->GetValue(), 101);
    EXPECT_EQ(SpinText(gamma), "1.01");
    // A moved slider sets its spin.
    PrefsRowControls& brightness = Row("Adjustment", "Image Brightness");
    // The slider's 130 maps back to brightness 30, with the same offset of 100.
    brightness.slider->SetValue(130);
    Send(brightness.slider, wxEVT_SLIDER, 130);
    EXPECT_EQ(brightness.spin->GetValue(), 30);
    Press(PrefsWindow.ok);
    EXPECT_EQ(Settings.Adjustment.ImageBrightness, 30);
    // The stored gamma is a float, so it is compared with a float tolerance.
    EXPECT_FLOAT_EQ(Settings.Adjustment.ImageGamma, 1.01f);
    EXPECT_EQ(Settings.Output.JPGQuality, 100);
    // Brightness is no longer 0, so the derived colour correction switch is on.
    EXPECT_EQ(Settings.Adjustment.DoImageColorCorrection, 1);
}

TEST_F(PreferencesWindowTest, RowsFollowTheirSwitches) {
    // Resize is on at opening, so the resize rows start enabled and the switch below has something
    // to disable.
    Settings.Transform.DoImageResize = 1;
    ASSERT_NE(Open(), nullptr);
    // RAW "Load As:" code: which of header/width/height and tone mapping are enabled.
    struct RawCase {
        int code;
        bool sizes;
        bool tone;
    } raw[] = {{0, false, false}, {1, true, false}, {2, true, false}, {3, false, false}, {4, false, true},
               {5, false, true}, {-1, false, false}};
    for (const RawCase& c : raw) {
        Choose(Row("Input", "RAW Load As"), c.code);
        for (const char* key : {"RAW Header Size", "RAW Image Width", "RAW Image Height"}) {
            EXPECT_EQ(Row("Input", key).text->IsEnabled(), c.sizes) << key << " " << c.code;
            EXPECT_EQ(Row("Input", key).choice->IsEnabled(), c.sizes) << "the unit list goes with its row";
            EXPECT_EQ(Row("Input", key).label->IsEnabled(), c.sizes);
        }
        EXPECT_EQ(Row("Input", "RAW Tone Mapping").choice->IsEnabled(), c.tone) << c.code;
    }
    // Resize off disables rows 6 to 10, whose values OK still stores.
    Row("Transform", "Image Width").text->ChangeValue("123");
    Tick(Row("Transform", "Do Image Resize"), false);
    for (const char* key : {"Image Width", "Image Height", "Keep Aspect Ratio", "Image Resize Type",
                            "Image Resize Algorithm"})
        EXPECT_FALSE(Row("Transform", key).label->IsEnabled()) << key;
    EXPECT_TRUE(Row("Transform", "Do Image Flip Vertical").check->IsEnabled());
    // Each switch is turned on and off again, so its dependent row ends disabled through the
    // handler and not only through its state at opening.
    for (const char* key : {"Do Image Rotation", "Do Image Threshold", "Do Image Dither"}) {
        PrefsRowControls& rule = Row(key == std::string("Do Image Rotation") ? "Transform" : "Adjustment", key);
        Tick(rule, true);
        Tick(rule, false);
    }
    EXPECT_FALSE(Row("Transform", "Image Rotation").slider->IsEnabled());
    EXPECT_FALSE(Row("Adjustment", "Image Threshold").spin->IsEnabled());
    EXPECT_FALSE(Row("Adjustment", "Image Dither Algorithm").choice->IsEnabled());
    Tick(Row("Adjustment", "Do Image Threshold"), true);
    EXPECT_TRUE(Row("Adjustment", "Image Threshold").spin->IsEnabled());

    // Watermark type: the sub-page for each code; the timestamp row follows "Custom".
    struct Shown {
        int code;
        bool text;
        bool image;
    } shown[] = {{0, false, false}, {1, true, false}, {2, false, true}};
    for (const Shown& c : shown) {
        Choose(Row("Watermark", "Do Watermark"), c.code);
        EXPECT_EQ(PrefsWindow.subPages[7][0]->IsShown(), c.text) << c.code;
        EXPECT_EQ(PrefsWindow.subPages[7][1]->IsShown(), c.image) << c.code;
    }
    EXPECT_FALSE(Row("Watermark", "Text Scale").slider->IsShown()) << "the size list offers only Fixed";
    // Frame type 1 shows the solid frame sub-page.
    Choose(Row("Frame", "Do Frame"), 1);
    EXPECT_TRUE(PrefsWindow.subPages[6][0]->IsShown());
    for (int code : {0, 1, 2}) {
        Choose(Row("Advanced", "File Timestamp"), code);
        // Only code 2 enables the custom date picker.
        EXPECT_EQ(Row("Advanced", "Custom Timestamp").date->IsEnabled(), code == 2);
    }
    Press(PrefsWindow.ok);
    // The switch is stored off while the width typed into its disabled row is stored as well.
    EXPECT_EQ(Settings.Transform.DoImageResize, 0);
    EXPECT_EQ(Settings.Transform.ImageWidth, 123);
}

// Presses OK in a colour chooser, which then answers with its start colour.
class AcceptColour : public wxExpectModalBase<wxColourDialog, AcceptColour> {
protected:
    // Returns OK without touching the chooser, so the colour it gives is the one it started with.
    int OnInvoked(wxColourDialog*) const override { return wxID_OK; }
};

TEST_F(PreferencesWindowTest, PickersTakeTheirAnswers) {
    Settings.Watermark.FontColors = "000000,FFFFFF";
    Settings.Watermark.Fonts = "Arial,Tahoma";
    ASSERT_NE(Open(), nullptr);
    // Colour button: a new colour shows; the same colour or a cancel changes nothing.
    PrefsRowControls& back = Row("Transform", "Image Rotation Back Color");
    // false stands for a cancelled chooser: the text keeps 000000.
    TakeChosenButtonColour(back, false, 0x0000FF);
    EXPECT_EQ(back.text->GetValue(), "000000");
    // Colours arrive with red in the low byte, so 0x3C2B1A shows as 1A2B3C.
    TakeChosenButtonColour(back, true, 0x3C2B1A);
    EXPECT_EQ(back.text->GetValue(), "1A2B3C");
    // Under the dialog hook the chooser answers with its start colour.
    wxTEST_DIALOG(RunColourButtonPicker(back), AcceptColour());
    EXPECT_EQ(back.text->GetValue(), "1A2B3C");

    // Colour list: a known colour is selected, a new one appended to the list and the setting.
    PrefsRowControls& fontColour = Row("Watermark", "Font Color");
    // A colour already in the list is selected at its index, and the setting does not grow.
    TakeChosenListColour(fontColour, true, 0xFFFFFF);
    EXPECT_EQ(fontColour.iconList->GetSelection(), 1);
    EXPECT_EQ(Settings.Watermark.FontColors, "000000,FFFFFF");
    // 0x0080FF is FF8000, new to the list: it is appended under the name Orange and also appended
    // to the setting.
    TakeChosenListColour(fontColour, true, 0x0080FF);
    EXPECT_EQ(fontColour.iconList->GetCount(), 3u);
    EXPECT_EQ(fontColour.iconList->GetString(2).utf8_string(), "Orange");
    EXPECT_EQ(fontColour.iconList->GetSelection(), 2);
    EXPECT_EQ(Settings.Watermark.FontColors, "000000,FFFFFF,FF8000");
    // A cancelled pick leaves the list at three entries.
    TakeChosenListColour(fontColour, false, 0x123456);
    EXPECT_EQ(fontColour.iconList->GetCount(), 3u);

    // Font: commas leave the name, bold only at weight 700, the list grows once.
    TakeChosenFont(true, "Deja,Vu Sans", 18, 600, true);
    EXPECT_EQ(Settings.Watermark.Fonts, "Arial,Tahoma,DejaVu Sans");
    EXPECT_EQ(Row("Watermark", "Font").choice->GetStringSelection().utf8_string(), "DejaVu Sans");
    EXPECT_EQ(Row("Watermark", "Font Size").text->GetValue(), "18");
    EXPECT_EQ(Row("Watermark", "Font Style").Code(), 2);
    // tahoma joins the setting as a new entry, because the list compares letter case, while the
    // choice selects Tahoma at index 1, its first case-blind match.
    TakeChosenFont(true, "tahoma", 12, 700, false);
    EXPECT_EQ(Settings.Watermark.Fonts, "Arial,Tahoma,DejaVu Sans,tahoma") << "letter case counts for the list";
    EXPECT_EQ(Row("Watermark", "Font").choice->GetSelection(), 1) << "the first match, case ignored";
    EXPECT_EQ(Row("Watermark", "Font Style").Code(), 1);
    // A cancelled font pick leaves the list unchanged.
    TakeChosenFont(false, "Other", 10, 400, false);
    EXPECT_EQ(Settings.Watermark.Fonts, "Arial,Tahoma,DejaVu Sans,tahoma");

    // Image: a chosen file replaces the text; a cancelled dialog leaves it.
    TakeChosenImage("/home/user/mark.png");
    // The empty name stands for a cancelled file dialog and leaves the chosen path.
    TakeChosenImage("");
    EXPECT_EQ(Row("Watermark", "Image").text->GetValue(), "/home/user/mark.png");
    // Filter pairs are separated by bars: a label, then its semicolon-separated patterns.
    EXPECT_EQ(WatermarkImageFilters(),
              "All Supported Files|*.jpg;*.jpeg;*.jpe;*.jif;*.png;*.bmp;*.rle;*.dib|JPEG File|*.jpg;*.jpeg;*.jpe;*.jif|"
              "Portable Network Graphics|*.png|Windows or OS/2 Bitmap|*.bmp;*.rle;*.dib|All Files (*.*)|*.*");

    // Cancel stores nothing but keeps the grown lists.
    const std::string fontColorBefore = Settings.Watermark.FontColor;
    Press(PrefsWindow.cancel);
    EXPECT_EQ(Settings.Watermark.FontColor, fontColorBefore);
    EXPECT_EQ(Settings.Transform.ImageRotationBackColor, "000000");
    // Cancel stores no row, yet lists that grew while picking keep their new entries.
    EXPECT_EQ(Settings.Watermark.FontColors, "000000,FFFFFF,FF8000");
    EXPECT_EQ(Settings.Watermark.Fonts, "Arial,Tahoma,DejaVu Sans,tahoma");
    // Cancel writes no settings file at all.
    EXPECT_EQ(FileSize(Settings.SettingsPath), kFileMissing) << "Cancel writes no file";
}

class CancelFontChooser : public wxExpectModalBase<wxFontDialog, CancelFontChooser> {
protected:
    // Cancelling makes the font chooser return at once with no font, so the loop below only tests
    // how it opens.
    int OnInvoked(wxFontDialog*) const override { return wxID_CANCEL; }
};

TEST_F(PreferencesWindowTest, FontChooserAnswersAndStartSizes) {
    Settings.Watermark.Fonts = "Arial";
    ASSERT_NE(Open(), nullptr);
    // Debian's sans has no face called italic: its slanted faces are oblique, and italic all the same.
    const struct {
        const char* description;
        int style;
    } faces[] = {{"DejaVu Sans Oblique 18", 2}, {"DejaVu Sans Bold Oblique 18", 3}, {"DejaVu Sans Italic 18", 2},
                 {"DejaVu Sans Bold 18", 1}, {"DejaVu Sans 18", 0}};
    for (const auto& face : faces) {
        wxFont chosen;
        // On GTK the native info is a Pango font description, so the family, style words and size
        // parse from the string.
        ASSERT_TRUE(chosen.SetNativeFontInfo(face.description)) << face.description;
        TakeChosenFont(chosen);
        EXPECT_EQ(Row("Watermark", "Font Style").Code(), face.style) << face.description;
        EXPECT_EQ(Row("Watermark", "Font").choice->GetStringSelection().utf8_string(), "DejaVu Sans");
    }
    // A face name with blanks at either end joins the list once; a blank one not at all.
    TakeChosenFont(true, "Liberation Sans ", 12, 400, false);
    TakeChosenFont(true, " Liberation Sans", 12, 400, false);
    TakeChosenFont(true, " ", 12, 400, false);
    // Blanks are trimmed before the list is compared, so both spellings add one entry, and a name
    // that is only blanks adds none.
    EXPECT_EQ(Settings.Watermark.Fonts, "Arial,DejaVu Sans,Liberation Sans");
    EXPECT_EQ(Row("Watermark", "Font").choice->GetCount(), 3u);

    // Whatever the size field holds, the chooser opens without a toolkit assertion.
    static int assertions = 0;
    assertions = 0;
    // The previous handler is kept, so it can be restored after the loop.
    wxAssertHandler_t previous = wxSetAssertHandler(
        [](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++assertions; });
    // An oversized, negative, zero, empty and normal size, each in the field when the chooser
    // opens.
    for (const char* size : {"3000000", "-5", "0", "", "12"}) {
        Row("Watermark", "Font Size").text->ChangeValue(size);
        wxTEST_DIALOG(RunFontPicker(), CancelFontChooser());
        EXPECT_EQ(assertions, 0) << size;
    }
    // Restored, so later tests see the usual assertion handling.
    wxSetAssertHandler(previous);
}

TEST_F(PreferencesWindowTest, TabFindsAControlAndEnterIsOk) {
    // Page 4 is Transform, whose rows the Tab and Enter checks use.
    PreferencesPage = 4;
    Settings.Transform.DoImageResize = 1;
    // Unit 1 selects percent, the unit with the longest name.
    Settings.Transform.ImageWidthUnit = 1;
    ASSERT_NE(Open(), nullptr);
    // Without a window manager no window gets the keyboard by itself (and another test's window may
    // hold it): ask the X server, as a manager would on a click, and wait until it is ours.
    auto* top = GTK_WINDOW(gtk_widget_get_toplevel(static_cast<GtkWidget*>(PreferencesWindow()->GetHandle())));
    gdk_window_focus(gtk_widget_get_window(GTK_WIDGET(top)), GDK_CURRENT_TIME);
    // Up to 40 settles while the X server hands over the focus.
    for (int i = 0; i < 40 && !gtk_window_has_toplevel_focus(top); ++i) LetWindowsSettle();
    ASSERT_TRUE(gtk_window_has_toplevel_focus(top));
    // The first Tab from the category list reaches the shown page's first control.
    PrefsWindow.categories->SetFocus();
    LetWindowsSettle();
    // Forward navigation from the category list is what Tab does.
    PrefsWindow.categories->Navigate(wxNavigationKeyEvent::IsForward);
    LetWindowsSettle();
    EXPECT_EQ(wxWindow::FindFocus(), Row("Transform", "Do Image Rotation").check);
    // The longest unit fits its 70-pixel list.
    PrefsRowControls& width = Row("Transform", "Image Width");
    EXPECT_EQ(width.choice->GetStringSelection(), "percent");
    // The best size of the unit list must fit within 70 pixels.
    EXPECT_LE(width.choice->GetBestSize().GetWidth(), 70);
    // Enter in a field, through GTK's own handling of the key: OK.
    width.text->ChangeValue("123");
    width.text->SetFocus();
    LetWindowsSettle();
    // Activating the entry is what GTK does on Enter, so the dialog's default button handling runs
    // as for a real key.
    gtk_widget_activate(static_cast<GtkWidget*>(width.text->GetHandle()));
    for (int i = 0; i < 10 && PreferencesWindow(); ++i) LetWindowsSettle();  // a button clicks a moment after
    EXPECT_EQ(PreferencesWindow(), nullptr);
    EXPECT_EQ(Settings.Transform.ImageWidth, 123);
}

// GTK complains on standard error about sizes it cannot give and widgets it cannot place.
TEST_F(PreferencesWindowTest, EveryPageShowsAndScrollsWithoutToolkitComplaints) {
    // Frame type 1 shows its sub-page, so that sub-page is scrolled too.
    Settings.Frame.DoFrame = 1;
    // Standard error is captured from here until the end of the loops.
    testing::internal::CaptureStderr();
    // Watermark types 1 and 2 show its text and image sub-pages in turn.
    for (int watermark : {1, 2}) {
        Settings.Watermark.DoWatermark = watermark;
        for (int page = 0; page < static_cast<int>(PreferencesTable().size()); ++page) {
            PreferencesPage = static_cast<int8_t>(page);
            ASSERT_NE(Open(), nullptr);
            std::vector<wxWindow*> panels = {PrefsWindow.pages[static_cast<size_t>(page)]};
            for (wxWindow* sub : PrefsWindow.subPages[static_cast<size_t>(page)]) panels.push_back(sub);
            for (wxWindow* panel : panels) {
                auto* scrolled = dynamic_cast<wxScrolledWindow*>(panel);
                // Only panels that scroll and are on screen are scrolled.
                if (!scrolled || !scrolled->IsShownOnScreen()) continue;
                // A little, then past the end, then back to the top.
                for (int y : {5, 1000, 0}) {
                    scrolled->Scroll(0, y);
                    LetWindowsSettle();
                }
            }
            // Cancel closes the window before the next page opens it again.
            Press(PrefsWindow.cancel);
        }
    }
    const std::string printed = testing::internal::GetCapturedStderr();
    // GTK prefixes its critical messages with CRITICAL, so any such line fails the test and is
    // printed.
    EXPECT_EQ(printed.find("CRITICAL"), std::string::npos) << printed;
}

TEST_F(PreferencesWindowTest, InterfaceReloadFollowsThemeAndSize) {
    ASSERT_GE(ThemeCatalogue.size(), 2u);
    struct Case {
        int size;
        const char* theme;
        int expected;
    } cases[] = {{1, "handdrawn", 2}, {2, "other", 1}, {0, "other", 1}, {2, "handdrawn", 0}};
    for (const Case& c : cases) {
        Settings.Interface.UISize = 2;
        Settings.Interface.UITheme = "handdrawn";
        InterfaceReload = 0;
        ASSERT_NE(Open(), nullptr);
        PrefsRowControls& theme = Row("Interface", "UI Theme");
        Choose(Row("Interface", "UI Size"), c.size);
        Choose(theme, SelectionForValue(theme.entries, c.theme));
        // Stored without closing the window, so the flag is read before the main window acts on
        // it.
        StorePreferences();
        EXPECT_EQ(InterfaceReload, c.expected) << c.size << " " << c.theme;
        Press(PrefsWindow.ok);
        EXPECT_EQ(InterfaceReload, 0) << "the main window took it up";
        // The chosen theme key is stored under its own name.
        EXPECT_EQ(Settings.Interface.UITheme, c.theme) << c.size << " " << c.theme;
        LetWindowsSettle();
    }
}

TEST_F(PreferencesWindowTest, IconSizeTakesEffectInTheMainWindowAtOnce) {
    // Size 0 with a freshly built toolbar, so any change of icon size must come from OK.
    Settings.Interface.UISize = 0;
    ApplyTheme(true, true, true);
    BuildToolbar();
    LetWindowsSettle();
    ASSERT_NE(Open(), nullptr);
    // Size 2 is the size whose tool icons are 32 pixels wide.
    Choose(Row("Interface", "UI Size"), 2);
    Press(PrefsWindow.ok);
    LetWindowsSettle();
    wxToolBar* toolbar = MainWindowFrame()->GetToolBar();
    ASSERT_NE(toolbar, nullptr);
    const wxToolBarToolBase* tool = toolbar->FindById(CommandId(kCommandConvert));
    ASSERT_NE(tool, nullptr);
    // The Convert tool's bitmap is measured after OK, without rebuilding the toolbar by hand.
    EXPECT_EQ(tool->GetNormalBitmap().GetWidth(), 32);
}

// Answers the reset question after checking it.
class AnswerReset : public wxExpectModalBase<wxMessageDialog, AnswerReset> {
public:
    // The answer the reset question receives: wxID_NO or wxID_YES.
    explicit AnswerReset(int answer) : answer_(answer) {}

protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        EXPECT_EQ(dialog->GetTitle().utf8_string(), "Reset to Defaults");
        EXPECT_EQ(dialog->GetMessage().utf8_string(),
                  "Are you sure you want to reset all your settings to the default values?");
        // Only the icon bits of the style are compared, so other style flags do not matter.
        EXPECT_EQ(dialog->GetMessageDialogStyle() & wxICON_MASK, wxICON_QUESTION);
        return answer_;
    }

private:
    int answer_;
};

TEST_F(PreferencesWindowTest, DefaultsAskFirst) {
    Settings.Transform.ImageRotation = 90;
    Settings.Interface.UISize = 1;
    ASSERT_NE(Open(), nullptr);
    // An edit left unstored; the reset below must not store it either.
    Choose(Row("General", "Update Range"), 5);
    const auto before = SettingsSnapshot();
    wxTEST_DIALOG(Press(PrefsWindow.defaults), AnswerReset(wxID_NO));
    EXPECT_NE(PreferencesWindow(), nullptr) << "No keeps the window open";
    // No changes no setting and writes no file.
    EXPECT_EQ(SettingsSnapshot(), before);
    EXPECT_EQ(FileSize(Settings.SettingsPath), kFileMissing);

    wxTEST_DIALOG(Press(PrefsWindow.defaults), AnswerReset(wxID_YES));
    EXPECT_EQ(PreferencesWindow(), nullptr);
    EXPECT_EQ(Settings.Transform.ImageRotation, 0);
    EXPECT_EQ(Settings.General.UpdateRange, 2) << "no control is stored";
    // The default size is 2, in place of the 1 set before opening.
    EXPECT_EQ(Settings.Interface.UISize, 2);
    // Yes closes the window and writes the file for the default settings.
    EXPECT_EQ(ReadFileText(Settings.SettingsPath), SettingsFileText());
}

TEST_F(PreferencesWindowTest, OkWritesTheFileEvenWithoutChanges) {
    ASSERT_NE(Open(), nullptr);
    // Blanks at the ends and tabs are removed: "  one\ttwo  " stores as onetwo.
    Row("Watermark", "Text").text->ChangeValue("  one\ttwo  ");
    // Line breaks are removed from the mask, leaving only its text.
    Row("Advanced", "Filename Mask").text->ChangeValue("\r\n%filename%.%ext%\n");
    Press(PrefsWindow.ok);
    EXPECT_EQ(Settings.Watermark.Text, "onetwo");
    EXPECT_EQ(Settings.Advanced.FilenameMask, "%filename%.%ext%");
    ASSERT_NE(FileSize(Settings.SettingsPath), kFileMissing);
    // With the file deleted, OK must write it again even though nothing was edited.
    DeleteFile(Settings.SettingsPath);
    ASSERT_NE(Open(), nullptr);
    Press(PrefsWindow.ok);
    EXPECT_EQ(ReadFileText(Settings.SettingsPath), SettingsFileText());
    // The close box stores nothing.
    ASSERT_NE(Open(), nullptr);
    Tick(Row("Transform", "Do Image Rotation"), true);
    // Close stands for the close box: the ticked rotation switch is not stored.
    PreferencesWindow()->Close();
    EXPECT_EQ(PreferencesWindow(), nullptr);
    EXPECT_EQ(Settings.Transform.DoImageRotation, 0);
    EXPECT_TRUE(MainWindowFrame()->IsEnabled());
}
}  // namespace

namespace {
// scripts/screenshots asks for the pictures of every page through the environment.
TEST_F(PreferencesWindowTest, PicturesOfEveryPage) {
    const char* folder = getenv("QUARVEL_SCREENSHOT_DIR");
    // Skipped rather than passed, so a normal run shows the picture test did not run.
    if (!folder) GTEST_SKIP() << "pictures are taken by scripts/screenshots";
    // These settings show every sub-page and fill the fields with their widest values.
    Settings.Frame.DoFrame = 1;
    Settings.Watermark.DoWatermark = 1;
    Settings.Transform.DoImageRotation = 1;
    Settings.Transform.ImageRotationBackColor = "FF8000";
    Settings.Transform.DoImageResize = 1;
    Settings.Transform.ImageWidthUnit = 1;  // the longest unit, "percent"
    Settings.Adjustment.ImageBrightness = -255;  // the longest spin value
    // Distinct edge colours, so the frame sub-page's colour buttons differ in the pictures.
    Settings.Frame.SolidLeftColor = "0000FF";
    Settings.Frame.SolidTopColor = "FF0000";
    struct Shot {
        int page;
        const char* name;
        int watermark;      // Watermark type to select, -1 to leave
        bool scrollToEnd;
    } shots[] = {
        {0, "general", -1, false},   {1, "interface", -1, false}, {2, "input", -1, false},
        {3, "output-dds", -1, false}, {4, "transform", -1, false}, {4, "transform-end", -1, true},
        {5, "adjustment", -1, false}, {6, "frame-solid", -1, false}, {6, "frame-solid-end", -1, true},
        {7, "watermark-text", 1, false}, {7, "watermark-text-end", 1, true}, {7, "watermark-image", 2, false},
        {8, "advanced", -1, false},
    };
    for (const Shot& shot : shots) {
        PreferencesPage = static_cast<int8_t>(shot.page);
        wxDialog* window = Open();
        ASSERT_NE(window, nullptr);
        if (shot.watermark >= 0) Choose(Row("Watermark", "Do Watermark"), shot.watermark);
        // The page scrolled is the shown sub-page if there is one, otherwise the page itself.
        if (shot.scrollToEnd) {
            wxWindow* page = PrefsWindow.pages[static_cast<size_t>(shot.page)];
            for (wxWindow* sub : PrefsWindow.subPages[static_cast<size_t>(shot.page)])
                if (sub->IsShown()) page = sub;
            // 1000 lies past any page's end, so the scroll stops at the bottom.
            if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(page)) scrolled->Scroll(0, 1000);
            LetWindowsSettle();
            // Refresh makes the whole window redraw at its new scroll position.
            window->Refresh();
        }
        // Several update-and-settle passes let every row draw before the capture.
        for (int i = 0; i < 10; ++i) {
            window->Update();
            LetWindowsSettle();
        }
        // The picture name carries the shot's name, so each page and scroll position gets its own
        // file.
        EXPECT_TRUE(CaptureWindow(window, std::string(folder) + "/prefs-" + shot.name + ".png")) << shot.name;
        Press(PrefsWindow.cancel);
        LetWindowsSettle();
    }
}
}  // namespace
