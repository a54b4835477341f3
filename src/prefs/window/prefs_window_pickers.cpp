/*
 * Runs the dialogs behind the rows' picker buttons: a colour chooser for colour-button and
 * colour-list rows, a font chooser for the watermark font rows, and a file chooser for the
 * watermark image. Each Run* shows a modal dialog and hands the answer to its Take* step, which
 * returns without changing anything when the dialog was cancelled or a needed row or list is
 * missing. The font steps find their rows by [Watermark] key through FindPrefsRow. Colour-list and
 * font picks also add the new colour or font to its setting's list string, not just to the
 * controls.
 */
#include <wx/colordlg.h>
#include <wx/filedlg.h>
#include <wx/fontdlg.h>

#include <algorithm>

#include "prefs/window/prefs_window_parts.h"
#include "platform/platform.h"
#include "ui/texts.h"
#include "ui/window/main_window_parts.h"

namespace {
// The largest point size handed to the font chooser.
constexpr int kLargestChooserSize = 1000;

// The current colour is read from the row's text field, not from the button's swatch.
uint32_t FieldColour(const PrefsRowControls& row) { return ColourTextToRgb(FromWx(row.text->GetValue())); }

// The colour chooser's answer: false when it was cancelled.
bool ChooseColour(uint32_t start, uint32_t* chosen) {
    wxColourData data;
    data.SetColour(wxColour(static_cast<unsigned long>(start)));
    wxColourDialog dialog(PrefsWindow.window, &data);
    if (dialog.ShowModal() != wxID_OK) return false;
    *chosen = static_cast<uint32_t>(dialog.GetColourData().GetColour().GetRGB());
    return true;
}

std::string* ListSetting(const PrefsRowControls& row) {
    const SettingInfo* list = row.row->ListSetting();
    // Treats the list setting's field as a std::string; a row without a list setting gives
    // nullptr.
    return list ? static_cast<std::string*>(list->field) : nullptr;
}
}  // namespace

void RunColourButtonPicker(PrefsRowControls& row) {
    uint32_t chosen = 0;
    const bool picked = ChooseColour(FieldColour(row), &chosen);
    TakeChosenButtonColour(row, picked, chosen);
}

void TakeChosenButtonColour(PrefsRowControls& row, bool chosen, uint32_t rgb) {
    // Picking the colour already shown changes nothing.
    if (!chosen || !row.colourButton || rgb == FieldColour(row)) return;
    row.colourButton->SetBitmap(ColourSwatch(rgb, 34, 12));
    row.text->ChangeValue(ToWx(RgbToColourText(rgb)));
}

void RunColourListPicker(PrefsRowControls& row) {
    const int selection = row.iconList->GetSelection();
    // Without a valid selection the chooser starts at black (0).
    const uint32_t start = selection >= 0 && selection < static_cast<int>(row.entries.size())
                               ? ColourTextToRgb(row.entries[static_cast<size_t>(selection)].value)
                               : 0;
    uint32_t chosen = 0;
    const bool picked = ChooseColour(start, &chosen);
    TakeChosenListColour(row, picked, chosen);
}

void TakeChosenListColour(PrefsRowControls& row, bool chosen, uint32_t rgb) {
    std::string* list = ListSetting(row);
    if (!chosen || !row.iconList || !list) return;
    // The setting gets the colour even if an entry already shows it; AppendColourIfMissing decides
    // whether the string changes.
    AppendColourIfMissing(*list, rgb);
    // A colour the setting holds beyond the shown entries gets an item too.
    int selection = ColourSelection(row.entries, RgbToColourText(rgb));
    // An item is added when no entry is found, or when the matched entry holds a different colour;
    // the new item is then selected.
    if (selection < 0 || ColourTextToRgb(row.entries[static_cast<size_t>(selection)].value) != rgb) {
        const std::string colour = RgbToColourText(rgb);
        row.entries.push_back({ColorLabel(colour), colour});
        row.iconList->Append(ToWx(row.entries.back().text), ListSwatch(rgb));
        selection = static_cast<int>(row.entries.size()) - 1;
    }
    row.iconList->SetSelection(selection);
}

void RunFontPicker() {
    PrefsRowControls* font = FindPrefsRow("Watermark", "Font");
    PrefsRowControls* size = FindPrefsRow("Watermark", "Font Size");
    if (!font || !size) return;
    wxFontData data;
    // The chooser takes sizes from 1 point; far beyond what a preview can draw it fails.
    wxFontInfo start(std::clamp(ParseIntLikeAtoi(FromWx(size->text->GetValue())), 1, kLargestChooserSize));
    const int selection = font->choice->GetSelection();
    // Starts on the face shown in the font list, when one is selected.
    if (selection >= 0) start.FaceName(font->choice->GetString(static_cast<unsigned int>(selection)));
    data.SetInitialFont(wxFont(start));
    // Effects are turned off, so the chooser offers only face, size and style.
    data.EnableEffects(false);
    wxFontDialog dialog(PrefsWindow.window, data);
    // A cancelled chooser is passed on as not chosen.
    if (dialog.ShowModal() != wxID_OK) return TakeChosenFont(false, "", 0, 0, false);
    TakeChosenFont(dialog.GetFontData().GetChosenFont());
}

void TakeChosenFont(const wxFont& chosen) {
    // A font that is not OK counts as cancelled.
    if (!chosen.IsOk()) return TakeChosenFont(false, "", 0, 0, false);
    // A slanted (oblique) face is italic too: every slanted face of the usual sans is one.
    const wxFontStyle style = chosen.GetStyle();
    TakeChosenFont(true, FromWx(chosen.GetFaceName()), chosen.GetPointSize(), chosen.GetNumericWeight(),
                   style == wxFONTSTYLE_ITALIC || style == wxFONTSTYLE_SLANT);
}

void TakeChosenFont(bool chosen, const std::string& face, int points, int weight, bool italic) {
    PrefsRowControls* font = FindPrefsRow("Watermark", "Font");
    PrefsRowControls* size = FindPrefsRow("Watermark", "Font Size");
    PrefsRowControls* style = FindPrefsRow("Watermark", "Font Style");
    const std::string name = FontNameFromFace(face);
    // An empty name, from an empty face or one FontNameFromFace cannot map, changes nothing.
    if (!chosen || name.empty() || !font || !size || !style) return;
    const bool appended = AppendFontIfMissing(Settings.Watermark.Fonts, name);
    int selection = FontSelection(font->entries, name);
    // An item is added when the name was new to the setting, missing from the entries, or matched
    // an entry of a different name; then it is found again to select it.
    if (appended || selection < 0 || !EqualsIgnoringAsciiCase(font->entries[static_cast<size_t>(selection)].value, name)) {
        font->entries.push_back({name, name});
        font->choice->Append(ToWx(name));
        selection = FontSelection(font->entries, name);
    }
    font->choice->SetSelection(selection);
    // The size field gets the chooser's points, and the style list gets the code for its weight
    // and italic flag.
    size->text->ChangeValue(ToWx(std::to_string(points)));
    style->choice->SetSelection(SelectionForCode(style->row->items, FontStyleCode(weight, italic)));
}

std::string WatermarkImageFilters() {
    struct Filter {
        std::string name;
        std::string pattern;
    };
    const std::vector<Filter> types = {
        {"JPEG File", "*.jpg;*.jpeg;*.jpe;*.jif"},
        {"Portable Network Graphics", "*.png"},
        {"Windows or OS/2 Bitmap", "*.bmp;*.rle;*.dib"},
    };
    std::string all;
    // All patterns are joined with ';', giving "*.jpg;*.jpeg;*.jpe;*.jif;*.png;*.bmp;*.rle;*.dib"
    // for the first filter.
    for (const Filter& type : types) all += (all.empty() ? "" : ";") + type.pattern;
    // The list starts with "All Supported Files", then has one name and pattern pair per type.
    std::string filters = GetUiText("Dialog", "All Supported Files") + "|" + all;
    for (const Filter& type : types) filters += "|" + type.name + "|" + type.pattern;
    // "All Files" comes last, so filter index 0 is the combined one.
    return filters + "|" + GetUiText("Dialog", "All Files") + " (*.*)|*.*";
}

void RunImagePicker() {
    PrefsRowControls* image = FindPrefsRow("Watermark", "Image");
    if (!image) return;
    // The field's trimmed path gives the chooser its starting folder and file name.
    const std::string proposed = TrimBlanks(FromWx(image->text->GetValue()), " ");
    wxFileDialog dialog(PrefsWindow.window, ToWx(GetUiText("Dialog", "Select Watermark Image")),
                        ToWx(FolderPart(proposed)), ToWx(FileNamePart(proposed)), ToWx(WatermarkImageFilters()),
                        wxFD_OPEN);
    // Starts on the "All Supported Files" filter.
    dialog.SetFilterIndex(0);
    // A cancelled chooser passes an empty path, which leaves the field as it was.
    TakeChosenImage(dialog.ShowModal() == wxID_OK ? FromWx(dialog.GetPath()) : "");
}

void TakeChosenImage(const std::string& path) {
    PrefsRowControls* image = FindPrefsRow("Watermark", "Image");
    if (path.empty() || !image) return;
    image->text->ChangeValue(ToWx(path));
}
