/*
 * Copies the preferences window's controls back into the global Settings and handles the two ways
 * the window closes after storing or resetting. StorePreferences walks the pages of
 * PreferencesTable in order and stores every row whose page index matches, so one page's rows are
 * all written before that page's follow-up rule runs. On the Interface page the pending reload is
 * noted before its rows overwrite the old UI size and theme. After the Adjustment page, the
 * colour-correction flag is worked out again from the values just stored. ConfirmPreferences and
 * ResetPreferencesToDefaults then save, apply to the main window and close.
 */
#include <wx/datetime.h>

#include <algorithm>
#include <cstdint>

#include "app/job.h"
#include "app/settings_file.h"
#include "platform/platform.h"
#include "prefs/window/prefs_window_parts.h"
#include "ui/window/main_window.h"
#include "ui/texts.h"
#include "ui/window/main_window_parts.h"
#include "ui/window/message_boxes.h"

namespace {
// Maps a selection index to its entry's value; any index out of range gives `otherwise`, such as
// -1 for no selection or any index on an empty list.
std::string SelectedEntryValue(const PrefsRowControls& c, int selection, const std::string& otherwise) {
    if (selection < 0 || selection >= static_cast<int>(c.entries.size())) return otherwise;
    return c.entries[static_cast<size_t>(selection)].value;
}

// Two invalid times count as the same moment; a valid and an invalid time never do, and two valid
// times are compared as moments.
bool SameMoment(const wxDateTime& a, const wxDateTime& b) {
    return a.IsValid() == b.IsValid() && (!a.IsValid() || a == b);
}

// Builds the stored date number from the date and time pickers. An invalid date keeps loadedDate.
// An invalid clock leaves the hour, minute and second of CalendarTime unset.
int32_t LocalDateOf(const PrefsRowControls& c) {
    const wxDateTime day = c.date->GetValue();
    const wxDateTime clock = c.time->GetValue();
    // Untouched pickers store the loaded value as it was: a moment the pickers cannot show exactly
    // (a clock hour skipped by daylight saving) must not move.
    if (!day.IsValid() || (SameMoment(day, c.shownDate) && SameMoment(clock, c.shownTime))) return c.loadedDate;
    CalendarTime when;
    when.year = day.GetYear();
    // wxDateTime counts months from 0, the calendar from 1: March is 2 here and 3 in `when`.
    when.month = static_cast<int>(day.GetMonth()) + 1;
    when.day = day.GetDay();
    if (clock.IsValid()) {
        when.hour = clock.GetHour();
        when.minute = clock.GetMinute();
        when.second = clock.GetSecond();
    }
    const int64_t date = LocalDateOfCalendar(when);
    // The 64-bit result is pinned to the int32_t range, so a date past it stores INT32_MAX rather
    // than a wrapped number.
    return static_cast<int32_t>(std::clamp<int64_t>(date, INT32_MIN, INT32_MAX));
}

// Writes one row's control into its setting, chosen by the row kind; a row without a setting is
// skipped. Text and gamma write straight into the setting's field, which must then be a
// std::string or a float.
void StoreRow(PrefsRowControls& c) {
    const PrefsRow& row = *c.row;
    const SettingInfo* setting = row.Setting();
    if (!setting) return;
    switch (row.kind) {
    case RowKind::List:
        StoreSettingNumber(*setting, CodeOfSelection(row.items, c.choice->GetSelection()));
        break;
    case RowKind::Language:
        StoreSettingText(*setting, "en");
        break;
    case RowKind::Theme:
        StoreSettingText(*setting, SelectedEntryValue(c, c.choice->GetSelection(), ""));
        break;
    case RowKind::InputFormat:
    case RowKind::OutputFormat:
        // With no valid icon selection the setting keeps its current text.
        StoreSettingText(*setting, SelectedEntryValue(c, c.iconList->GetSelection(), SettingValueText(*setting)));
        break;
    case RowKind::Bpp:
        StoreSettingNumber(*setting, BppValue(c.bppTexts, c.choice->GetSelection()));
        break;
    case RowKind::Check:
        StoreSettingNumber(*setting, c.check->GetValue() ? 1 : 0);
        break;
    case RowKind::Text: {
        // A field cut short by the toolkit's length limit must not cut the stored text: unless the
        // user edited it, the text it was loaded from is stored.
        std::string text = FromWx(c.text->GetValue());
        if (text == c.loadedText) text = c.settingText;
        *static_cast<std::string*>(setting->field) = CleanText(text);
        break;
    }
    case RowKind::Digits:
        // The number is read as ParseIntLikeAtoi reads the text; the unit list, when the row has
        // one, is coded from the same row's items.
        StoreSettingNumber(*setting, ParseIntLikeAtoi(FromWx(c.text->GetValue())));
        if (const SettingInfo* unit = row.UnitSetting())
            StoreSettingNumber(*unit, CodeOfSelection(row.items, c.choice->GetSelection()));
        break;
    case RowKind::SliderSpin:
        // The control holds gamma in hundredths: a value of 150 stores 1.5f.
        if (row.scale == SpinScale::Gamma)
            *static_cast<float*>(setting->field) = static_cast<float>(c.value) / 100.0f;
        else
            StoreSettingNumber(*setting, c.value);
        break;
    case RowKind::ColourButton:
        // The text goes through ColourTextToRgb and back, so the colour is always stored in
        // RgbToColourText's form.
        StoreSettingText(*setting, RgbToColourText(ColourTextToRgb(FromWx(c.text->GetValue()))));
        break;
    case RowKind::ColourList: {
        // A list without entries keeps the colour it has.
        const std::string colour = SelectedEntryValue(c, c.iconList->GetSelection(), SettingValueText(*setting));
        StoreSettingText(*setting, RgbToColourText(ColourTextToRgb(colour)));
        break;
    }
    case RowKind::FontList:
        StoreSettingText(*setting, SelectedEntryValue(c, c.choice->GetSelection(), SettingValueText(*setting)));
        break;
    case RowKind::Date:
        StoreSettingNumber(*setting, LocalDateOf(c));
        break;
    }
}

// The Interface page's selections, for the reload request.
void NoteInterfaceReload() {
    // Runs while Settings still hold the old size and theme to compare against; if either row is
    // missing, nothing is noted.
    const PrefsRowControls* size = FindPrefsRow("Interface", "UI Size");
    const PrefsRowControls* theme = FindPrefsRow("Interface", "UI Theme");
    if (!size || !theme) return;
    InterfaceReload = InterfaceReloadAfter(InterfaceReload, size->Code(), Settings.Interface.UISize,
                                           SelectedEntryValue(*theme, theme->choice->GetSelection(), ""),
                                           Settings.Interface.UITheme);
}
}  // namespace

void StorePreferences() {
    PrefsWindowRecord& w = PrefsWindow;
    Settings.General.Language = "en";
    const auto& table = PreferencesTable();
    for (size_t page = 0; page < table.size(); ++page) {
        // Noted before this page's rows overwrite Settings.Interface.
        if (std::string(table[page].key) == "Interface") NoteInterfaceReload();
        for (PrefsRowControls& c : w.rows)
            if (c.page == static_cast<int>(page)) StoreRow(c);
        // Comes after the Adjustment rows are stored, so the flag follows the new brightness,
        // contrast, gamma and invert.
        if (std::string(table[page].key) == "Adjustment") {
            const auto& a = Settings.Adjustment;
            Settings.Adjustment.DoImageColorCorrection =
                ColourCorrectionFlag(a.ImageBrightness, a.ImageContrast, a.ImageGamma, a.ImageInvert);
        }
    }
}

// The rows are stored before saving, and the window closes only after the main window has taken
// the new settings.
void ConfirmPreferences() {
    StorePreferences();
    SaveSettings();
    ApplyPreferencesToMainWindow();
    ClosePreferences();
}

// A No answer leaves everything as it was. Otherwise the controls are not read:
// NoteInterfaceReload compares the window's selections with the defaults just applied.
void ResetPreferencesToDefaults() {
    if (!AskYesNo(GetUiText("Msg", "Reset to Defaults"), GetUiText("Msg", "Ask reset to defaults"), AskIcon::Question))
        return;
    ApplyDefaults(false);
    NoteInterfaceReload();
    SaveSettings();
    ApplyPreferencesToMainWindow();
    ClosePreferences();
}
