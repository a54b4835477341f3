/*
 * Fills the built controls from the current settings and shows the requested page.
 * LoadPreferencesControls sets mirroring while it works, so changes it makes to its own controls
 * can be told apart from the user's. It loads every row by kind through LoadRow, then applies the
 * show and enable rules and shows the page. Besides filling controls, LoadRow keeps per-row
 * records of what was loaded (entries, bpp texts, the spin value, and the text and date as loaded
 * and as shown).
 */
#include <wx/datetime.h>

#include "app/job.h"
#include "platform/platform.h"
#include "prefs/window/prefs_window_parts.h"
#include "ui/themes.h"
#include "ui/texts.h"
#include "ui/window/image_sets.h"
#include "ui/window/main_window_parts.h"

namespace {
// A row with no setting loads as empty text.
std::string SettingText(const SettingInfo* info) { return info ? SettingValueText(*info) : std::string(); }

void FillChoice(wxChoice* choice, const std::vector<std::string>& texts, int selection) {
    wxArrayString items;
    for (const std::string& text : texts) items.Add(ToWx(text));
    choice->Set(items);
    // An index outside the items, such as -1 for a code not in the list, leaves nothing selected.
    choice->SetSelection(selection >= 0 && selection < static_cast<int>(texts.size()) ? selection : wxNOT_FOUND);
}

std::vector<std::string> FixedTexts(const std::vector<RowItem>& items) {
    std::vector<std::string> texts;
    for (const RowItem& item : items) texts.push_back(RowItemText(item));
    return texts;
}

std::vector<std::string> EntryTexts(const std::vector<ListEntry>& entries) {
    std::vector<std::string> texts;
    for (const ListEntry& entry : entries) texts.push_back(entry.text);
    return texts;
}

void FillIconList(wxBitmapComboBox* list, const std::vector<ListEntry>& entries, bool swatches, int selection) {
    // Freezing around the refill keeps the list from redrawing once per appended item.
    list->Freeze();
    list->Clear();
    // Format lists share one menu icon for every item; colour lists get a swatch of each entry's
    // colour.
    const wxBitmap format = swatches ? wxBitmap() : MenuIcon("New");
    for (const ListEntry& entry : entries)
        list->Append(ToWx(entry.text), swatches ? ListSwatch(ColourTextToRgb(entry.value)) : format);
    list->SetSelection(selection >= 0 && selection < static_cast<int>(entries.size()) ? selection : wxNOT_FOUND);
    list->Thaw();
}

void LoadRow(PrefsRowControls& c) {
    const PrefsRow& row = *c.row;
    const SettingInfo* setting = row.Setting();
    switch (row.kind) {
    case RowKind::List:
        FillChoice(c.choice, FixedTexts(row.items),
                   setting ? SelectionForCode(row.items, static_cast<int>(SettingNumber(*setting))) : 0);
        break;
    case RowKind::Language:
        // Language rows always start on the first item here.
        FillChoice(c.choice, FixedTexts(row.items), 0);
        break;
    case RowKind::Theme:
        c.entries = ThemeListEntries(ThemeCatalogue);
        // The theme is matched by its value, not its shown text.
        FillChoice(c.choice, EntryTexts(c.entries), SelectionForValue(c.entries, Settings.Interface.UITheme));
        break;
    case RowKind::InputFormat:
    case RowKind::OutputFormat:
        c.entries = FormatListEntries(row.kind == RowKind::InputFormat ? OfferedInputFormats : OfferedOutputFormats);
        FillIconList(c.iconList, c.entries, false, SelectionForValue(c.entries, SettingText(setting)));
        break;
    case RowKind::Bpp:
        c.bppTexts = BppListTexts(row.formatOwner);
        FillChoice(c.choice, c.bppTexts, setting ? BppSelection(c.bppTexts, static_cast<int32_t>(SettingNumber(*setting))) : 0);
        break;
    case RowKind::Check:
        // A missing setting leaves the box unchecked.
        c.check->SetValue(setting && SettingNumber(*setting) != 0);
        break;
    case RowKind::Text:
        c.settingText = SettingText(setting);
        c.text->ChangeValue(ToWx(c.settingText));
        // A single-line field holds a bounded number of characters; see the store rule.
        c.loadedText = FromWx(c.text->GetValue());
        break;
    case RowKind::Digits: {
        c.text->ChangeValue(ToWx(SettingText(setting)));
        // The unit lists that edit a setting show it; the others show their only unit.
        const SettingInfo* unit = row.UnitSetting();
        // Without a unit setting, or when the stored code is not in the items (a negative
        // selection), the first unit is shown.
        int selection = unit ? SelectionForCode(row.items, static_cast<int>(SettingNumber(*unit))) : 0;
        FillChoice(c.choice, FixedTexts(row.items), selection < 0 ? 0 : selection);
        break;
    }
    case RowKind::SliderSpin:
        if (row.scale == SpinScale::Gamma) {
            // The gamma setting becomes a slider position; the spin shows it in hundredths, and
            // value keeps the position itself.
            const int position = GammaPositionFromValue(Settings.Adjustment.ImageGamma);
            c.slider->SetValue(position);
            c.gammaSpin->SetValue(position / 100.0);
            c.value = position;
        } else {
            // A non-gamma slider row needs its setting, which is dereferenced without a check.
            const int value = static_cast<int>(SettingNumber(*setting));
            c.slider->SetValue(SliderValueForSpin(value, row.scale));
            c.spin->SetValue(value);
            // Read back from the spin, so a setting outside its range is kept as the clamped
            // value.
            c.value = c.spin->GetValue();  // the spin's range bounds what it loads
        }
        break;
    case RowKind::ColourButton: {
        // The text is parsed and then written back from the number, so the field shows the colour
        // in the form RgbToColourText gives.
        const uint32_t rgb = ColourTextToRgb(SettingText(setting));
        c.colourButton->SetBitmap(ColourSwatch(rgb, 34, 12));
        c.text->ChangeValue(ToWx(RgbToColourText(rgb)));
        break;
    }
    case RowKind::ColourList:
        c.entries = ColourListEntries(SettingText(row.ListSetting()));
        // The entries are trimmed around the selected colour before the list is filled.
        LimitListEntries(c.entries, ColourSelection(c.entries, SettingText(setting)));
        FillIconList(c.iconList, c.entries, true, ColourSelection(c.entries, SettingText(setting)));
        break;
    case RowKind::FontList:
        // An empty or blank font list is seeded with the current font, so the list always has it.
        if (TrimBlanks(Settings.Watermark.Fonts, " ").empty()) Settings.Watermark.Fonts = Settings.Watermark.Font;
        c.entries = FontListEntries(Settings.Watermark.Fonts);
        LimitListEntries(c.entries, FontSelection(c.entries, Settings.Watermark.Font));
        FillChoice(c.choice, EntryTexts(c.entries), FontSelection(c.entries, Settings.Watermark.Font));
        break;
    case RowKind::Date: {
        // Built from calendar fields, so every stored value shows in any time zone.
        c.loadedDate = static_cast<int32_t>(SettingNumber(*setting));
        const CalendarTime when = CalendarOfLocalDate(c.loadedDate);
        const wxDateTime shown(static_cast<wxDateTime::wxDateTime_t>(when.day),
                               static_cast<wxDateTime::Month>(when.month - 1), static_cast<int>(when.year),
                               static_cast<wxDateTime::wxDateTime_t>(when.hour),
                               static_cast<wxDateTime::wxDateTime_t>(when.minute),
                               static_cast<wxDateTime::wxDateTime_t>(when.second));
        // An invalid calendar time leaves the pickers as they were; either way, the shown values
        // record what the pickers display.
        if (shown.IsValid()) {
            c.date->SetValue(shown);
            c.time->SetValue(shown);
        }
        c.shownDate = c.date->GetValue();
        c.shownTime = c.time->GetValue();
        break;
    }
    }
}
}  // namespace

void LoadPreferencesControls() {
    PrefsWindowRecord& w = PrefsWindow;
    w.mirroring = true;
    // An out-of-range requested page falls back to page 0.
    const int page = PreferencesPage >= 0 && PreferencesPage < static_cast<int>(w.pages.size()) ? PreferencesPage : 0;
    w.categories->SelectItem(w.categoryItems[static_cast<size_t>(page)]);
    // Prefers a bold 10-point "MS Shell Dlg"; if that face is not available, the default face is
    // used.
    w.bannerFont = wxFont(wxFontInfo(10).Bold().FaceName("MS Shell Dlg"));
    if (!w.bannerFont.IsOk()) w.bannerFont = wxFont(wxFontInfo(10).Bold());
    if (w.bannerFont.IsOk()) w.bannerLabel->SetFont(w.bannerFont);
    for (PrefsRowControls& row : w.rows) LoadRow(row);
    // Runs only after every row is loaded, since the rules read the controls' state.
    ApplyPreferencesRules();
    ShowPreferencesPage(page);
    // Cleared so the next opening starts on page 0 unless a page is requested again.
    PreferencesPage = 0;
    w.mirroring = false;
}
