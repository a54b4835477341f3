/*
 * Creates every control of the preferences dialog from the preferences table, before anything is
 * loaded into them. BuildPreferencesControls makes the category tree, the banner, one hidden panel
 * per page and hidden sub-page panels inside it, and the dialog buttons. For each table row,
 * BuildRows appends a PrefsRowControls to PrefsWindow.rows, and BuildRow places that row's
 * controls by kind at fixed x columns. Each record points into the table's row vectors, so those
 * must stay in place while the window exists. FindPrefsRow and PageSelectorRow later search those
 * records, and ColourSwatch and ListSwatch draw the colour pictures the rows show.
 */
#include <gtk/gtk.h>
#include <wx/dcmemory.h>
#include <wx/scrolwin.h>
#include <wx/valtext.h>

#include <algorithm>

#include "prefs/window/prefs_window_parts.h"
#include "ui/texts.h"
#include "ui/window/image_sets.h"
#include "ui/window/main_window_parts.h"

// The one record of the window's controls, written here and read by the load and picker code.
PrefsWindowRecord PrefsWindow;

namespace {
// The x columns of a row: label, main field, unit list or spin, and the "..." button.
constexpr int kLabelX = 10;
constexpr int kFieldX = 170;
constexpr int kUnitX = 340;
constexpr int kMoreX = 389;

// Looks a key up in the "Preferences" section of the interface texts.
wxString Text(const char* key) { return ToWx(GetUiText("Preferences", key)); }

// A page or sub-page: a plain panel, or a scrolling one over `contentHeight`. `rowParent` is where
// its rows go: in a scrolling one, a panel of the content's height that scrolls as a whole, since
// wx moves each direct child of a scrolled window by hand and GTK refuses that for hidden ones.
wxWindow* MakePanel(wxWindow* parent, wxPoint at, wxSize size, int contentHeight, wxWindow** rowParent) {
    // A zero content height means no scrolling, and the plain panel is its own row parent.
    if (contentHeight == 0) return *rowParent = new wxPanel(parent, wxID_ANY, at, size, wxBORDER_NONE | wxTAB_TRAVERSAL);
    auto* panel = new wxScrolledWindow(parent, wxID_ANY, at, size, wxBORDER_NONE | wxVSCROLL | wxTAB_TRAVERSAL);
    // Only vertical steps are set; a horizontal rate of 0 leaves no horizontal scrolling.
    panel->SetScrollRate(0, kPrefsScrollStep);
    // The virtual size matches the inner row panel's 420 by contentHeight, so the scroll range
    // covers exactly the rows.
    panel->SetVirtualSize(420, contentHeight);
    *rowParent = new wxPanel(panel, wxID_ANY, wxPoint(0, 0), wxSize(420, contentHeight), wxBORDER_NONE | wxTAB_TRAVERSAL);
    return panel;
}

void BuildRow(wxWindow* parent, int y, PrefsRowControls& c) {
    const PrefsRow& row = *c.row;
    // Placed 3 pixels below the field's top so its text lines up with the field; it is clipped
    // with an ellipsis to 160 pixels, ending before the field column at 170.
    c.label = new wxStaticText(parent, wxID_ANY, Text(row.labelKey), wxPoint(kLabelX, y + 3), wxSize(160, 20),
                               wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    const wxPoint field(kFieldX, y);
    switch (row.kind) {
    case RowKind::List:
    case RowKind::Language:
    case RowKind::Theme:
    case RowKind::Bpp:
    case RowKind::FontList:
        // These kinds share a plain choice; its items are filled in when the window loads.
        c.choice = new wxChoice(parent, wxID_ANY, field, wxSize(row.fieldWidth, 21));
        break;
    case RowKind::InputFormat:
    case RowKind::OutputFormat:
    case RowKind::ColourList:
        // Read-only, so an item with a picture can only be picked, not typed.
        c.iconList = new wxBitmapComboBox(parent, wxID_ANY, wxEmptyString, field, wxSize(row.fieldWidth, 21), 0,
                                          nullptr, wxCB_READONLY);
        break;
    case RowKind::Check:
        c.check = new wxCheckBox(parent, wxID_ANY, wxEmptyString, field, wxSize(240, 20));
        break;
    case RowKind::Text:
        c.text = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, field, wxSize(row.fieldWidth, 20));
        break;
    case RowKind::Digits:
        // Only digits can be typed; the unit list sits beside it at the unit column.
        c.text = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, field, wxSize(160, 20), 0,
                                wxTextValidator(wxFILTER_DIGITS));
        c.choice = new wxChoice(parent, wxID_ANY, wxPoint(kUnitX, y), wxSize(70, 21));
        // Names the GTK widget so the stylesheet can style unit lists apart from other choices.
        gtk_widget_set_name(static_cast<GtkWidget*>(c.choice->GetHandle()), "unit-list");  // see the stylesheet
        break;
    case RowKind::SliderSpin: {
        const bool gamma = row.scale == SpinScale::Gamma;
        // The slider works in its own units, converted from the spin's range by
        // SliderValueForSpin, and starts at its minimum.
        const int sliderMin = SliderValueForSpin(row.min, row.scale);
        const int sliderMax = SliderValueForSpin(row.max, row.scale);
        c.slider = new wxSlider(parent, wxID_ANY, sliderMin, sliderMin, sliderMax, field, wxSize(170, 20));
        if (gamma)
            c.gammaSpin = new wxSpinCtrlDouble(parent, wxID_ANY, wxEmptyString, wxPoint(kUnitX, y), wxSize(70, 20),
                                               wxSP_ARROW_KEYS, row.min / 100.0, row.max / 100.0, 1.0, 0.01);
        else
            c.spin = new wxSpinCtrl(parent, wxID_ANY, wxEmptyString, wxPoint(kUnitX, y), wxSize(70, 20),
                                    wxSP_ARROW_KEYS, row.min, row.max, row.min);
        if (c.gammaSpin) c.gammaSpin->SetDigits(2);
        // GTK asks room for the longest value ("-255", "5.00") and two full-size arrow buttons, more
        // than the row's 70 pixels; three average digits leave that room and still show it whole.
        GtkEntry* field = GTK_ENTRY((c.spin ? c.spin->GetHandle() : c.gammaSpin->GetHandle()));
        // The min keeps GTK's width if it already asks for fewer than three characters.
        gtk_entry_set_width_chars(field, std::min(3, gtk_entry_get_width_chars(field)));
        break;
    }
    case RowKind::ColourButton:
        // The swatch starts black (0) until loading paints the setting's colour.
        c.colourButton = new wxBitmapButton(parent, wxID_ANY, ColourSwatch(0, 34, 12), field, wxSize(44, 22));
        c.text = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxPoint(220, y), wxSize(190, 20), wxTE_READONLY);
        break;
    case RowKind::Date:
        // Side by side within the row's 240 pixels; the time part needs the room for its arrows.
        c.time = new wxTimePickerCtrl(parent, wxID_ANY, wxDefaultDateTime, wxPoint(kFieldX + 114, y));
        // The time picker is right-aligned so its right edge is at 170 + 240 = 410; with a best
        // width of 90 it starts at 320.
        c.time->SetSize(kFieldX + 240 - c.time->GetBestSize().GetWidth(), y, c.time->GetBestSize().GetWidth(), 21);
        // The date picker fills from the field column to 2 pixels short of the time picker: with
        // the time picker at 320 that is 320 - 2 - 170 = 148 pixels.
        c.date = new wxDatePickerCtrl(parent, wxID_ANY, wxDefaultDateTime, field,
                                      wxSize(c.time->GetPosition().x - 2 - kFieldX, 21), wxDP_DROPDOWN | wxDP_SHOWCENTURY);
        break;
    }
    // Rows with a picker get a 22-pixel "..." button at 389, whatever their kind.
    if (row.picker) c.more = new wxButton(parent, wxID_ANY, "...", wxPoint(kMoreX, y), wxSize(22, 22), wxBU_EXACTFIT);
}

void BuildRows(wxWindow* parent, const std::vector<PrefsRow>& rows, int page, int subPage) {
    // Rows are evenly spaced whatever their kind: row i sits at kPrefsFirstRowY + i ×
    // kPrefsRowPitch.
    int y = kPrefsFirstRowY;
    for (const PrefsRow& row : rows) {
        // The reference is held only for this row, since the next emplace_back may move the
        // vector's records.
        PrefsRowControls& controls = PrefsWindow.rows.emplace_back();
        controls.row = &row;
        controls.page = page;
        controls.subPage = subPage;
        BuildRow(parent, y, controls);
        y += kPrefsRowPitch;
    }
}
}  // namespace

// A 24-bit bitmap filled with the colour and outlined with a one-pixel grey rectangle.
wxBitmap ColourSwatch(uint32_t rgb, int width, int height) {
    wxBitmap swatch(width, height, 24);
    wxMemoryDC dc(swatch);
    dc.SetBackground(wxBrush(wxColour(static_cast<unsigned long>(rgb))));
    dc.Clear();
    dc.SetPen(*wxGREY_PEN);
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, width, height);
    // Deselects the bitmap from the memory DC before it is returned.
    dc.SelectObject(wxNullBitmap);
    return swatch;
}

// Copies a 16×16 swatch into a 20×16 image whose last 4 columns are fully transparent, so the
// item's text starts after a gap.
wxBitmap ListSwatch(uint32_t rgb) {
    constexpr int kSide = 16, kGap = 4;
    const wxImage swatch = ColourSwatch(rgb, kSide, kSide).ConvertToImage();
    wxImage picture(kSide + kGap, kSide);
    picture.InitAlpha();
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide + kGap; ++x) {
            if (x < kSide) picture.SetRGB(x, y, swatch.GetRed(x, y), swatch.GetGreen(x, y), swatch.GetBlue(x, y));
            picture.SetAlpha(x, y, x < kSide ? wxIMAGE_ALPHA_OPAQUE : wxIMAGE_ALPHA_TRANSPARENT);
        }
    return wxBitmap(picture);
}

std::vector<wxWindow*> PrefsRowControls::Windows() const {
    std::vector<wxWindow*> all;
    // Rows that lack a control have a null in its place, and those are skipped.
    for (wxWindow* window : std::initializer_list<wxWindow*>{label, choice, iconList, check, text, slider, spin,
                                                              gammaSpin, colourButton, more, date, time})
        if (window) all.push_back(window);
    return all;
}

int PrefsRowControls::Code() const {
    // A check wins over a choice; a Digits row has only its unit choice, so this gives the unit's
    // code; rows with neither give -1.
    if (check) return check->GetValue() ? 1 : 0;
    if (choice) return CodeOfSelection(row->items, choice->GetSelection());
    return -1;
}

void BuildPreferencesControls() {
    PrefsWindowRecord& w = PrefsWindow;
    // The root is hidden, so each page shows as a top-level item.
    w.categories = new wxTreeCtrl(w.window, wxID_ANY, wxPoint(10, 10), wxSize(120, 295),
                                  wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE |
                                      wxBORDER_THEME);
    const wxTreeItemId root = w.categories->AddRoot("");
    // categoryItems is indexed like the table's pages, which page selection relies on.
    for (const PrefsPage& page : PreferencesTable()) w.categoryItems.push_back(w.categories->AppendItem(root, Text(page.key)));

    // A plain window, not a panel: a panel with nothing focusable in it is a Tab stop itself.
    w.banner = new wxWindow(w.window, wxID_ANY, wxPoint(140, 10), wxSize(450, 30), wxBORDER_SUNKEN);
    w.banner->SetBackgroundColour(*wxWHITE);
    // Together with the plain window above, this keeps Tab from stopping on the banner.
    w.banner->DisableFocusFromKeyboard();
    w.bannerLabel = new wxStaticText(w.banner, wxID_ANY, wxEmptyString, wxPoint(9, 5), wxSize(330, 20),
                                     wxST_NO_AUTORESIZE);
    w.bannerLabel->SetBackgroundColour(*wxWHITE);

    const auto& table = PreferencesTable();
    for (size_t p = 0; p < table.size(); ++p) {
        const PrefsPage& page = table[p];
        wxWindow* rows = nullptr;
        // Every page is the same size at the same spot, stacked and hidden until
        // ShowPreferencesPage shows one.
        wxWindow* panel = MakePanel(w.window, wxPoint(140, 50), wxSize(kPrefsPageWidth, kPrefsPageHeight),
                                    page.contentHeight, &rows);
        panel->Hide();
        w.pages.push_back(panel);
        // Page rows get sub-page -1, which is what PageSelectorRow looks for.
        BuildRows(rows, page.rows, static_cast<int>(p), -1);
        // One entry per page, even for a page with no sub-pages, so subPages is indexed like
        // pages.
        std::vector<wxWindow*>& subPanels = w.subPages.emplace_back();
        for (size_t s = 0; s < page.subPages.size(); ++s) {
            const PrefsSubPage& sub = page.subPages[s];
            wxWindow* subRows = nullptr;
            // Sub-pages are children of the page's row panel, so they scroll with the page's rows.
            wxWindow* subPanel = MakePanel(rows, wxPoint(0, kPrefsSubPageY),
                                           wxSize(kPrefsPageWidth, kPrefsSubPageHeight), sub.contentHeight, &subRows);
            subPanel->Hide();
            subPanels.push_back(subPanel);
            BuildRows(subRows, sub.rows, static_cast<int>(p), static_cast<int>(s));
        }
    }

    w.defaults = new wxButton(w.window, wxID_ANY, ToWx(GetUiText("Dialog", "Defaults")), wxPoint(10, 315), wxSize(80, 25));
    w.ok = new wxButton(w.window, wxID_OK, ToWx(GetUiText("Dialog", "OK")), wxPoint(420, 315), wxSize(80, 25));
    w.cancel = new wxButton(w.window, wxID_CANCEL, ToWx(GetUiText("Dialog", "Cancel")), wxPoint(510, 315), wxSize(80, 25));
    w.ok->SetDefault();  // Enter in a field is OK, as in every dialog
    // Escape acts as the Cancel button.
    w.window->SetEscapeId(wxID_CANCEL);
}

// A row with no group never matches; the group and the key or unit key are compared
// case-insensitively, and the first match in table order wins.
PrefsRowControls* FindPrefsRow(const std::string& group, const std::string& key) {
    for (PrefsRowControls& c : PrefsWindow.rows)
        if (c.row->group && EqualsIgnoringAsciiCase(c.row->group, group) &&
            (EqualsIgnoringAsciiCase(c.row->key, key) || (c.row->unitKey && EqualsIgnoringAsciiCase(c.row->unitKey, key))))
            return &c;
    return nullptr;
}

// The first row of that page outside any sub-page; nullptr when the page has no such row or is out
// of range.
PrefsRowControls* PageSelectorRow(int page) {
    for (PrefsRowControls& c : PrefsWindow.rows)
        if (c.page == page && c.subPage == -1) return &c;
    return nullptr;
}
