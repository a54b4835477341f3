/*
 * Splits the comma lists the font and colour rows keep, appends a name or colour unless the list
 * already has it, and computes a few values the preferences code stores. Both append functions
 * split the list to look for a match first and then add through AppendEntry, so a list of nothing
 * but blanks is replaced by the entry instead of getting a leading comma.
 */
#include "prefs/prefs_rules.h"

std::vector<std::string> SplitNameList(const std::string& list) {
    std::vector<std::string> entries;
    size_t start = 0;
    // "<=" lets the text after the last comma be read as an entry. "a, ,b," gives {"a", "b"}: the
    // blank entry and the empty one after the trailing comma are dropped, and "" gives no entries
    // at all.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        std::string entry = TrimBlanks(list.substr(start, comma - start), " ");
        if (!entry.empty()) entries.push_back(std::move(entry));
        start = comma + 1;
    }
    return entries;
}

namespace {
// A list that holds nothing yet takes the entry without a leading comma.
void AppendEntry(std::string& list, const std::string& entry) {
    if (TrimBlanks(list, " ").empty())
        list = entry;
    else
        list += "," + entry;
}
}  // namespace

bool AppendFontIfMissing(std::string& fonts, const std::string& name) {
    if (name.empty()) return false;
    // The match is exact, letter case included.
    for (const std::string& entry : SplitNameList(fonts))
        if (entry == name) return false;
    AppendEntry(fonts, name);
    return true;
}

bool AppendColourIfMissing(std::string& colours, uint32_t rgb) {
    // An entry counts by the colour value it reads as, not by its text, so a second spelling of
    // the same colour is not added.
    for (const std::string& entry : SplitNameList(colours))
        if (ColourTextToRgb(entry) == rgb) return false;
    AppendEntry(colours, RgbToColourText(rgb));
    return true;
}

std::string FontNameFromFace(const std::string& face) {
    std::string name;
    for (char c : face)
        if (c != ',') name += c;
    // The list trims its entries: an untrimmed name would never be found in it again.
    return TrimBlanks(name, " ");
}

// Weight 700 adds 1 and italic adds 2, giving 0 to 3 in the order of the Font Style list (Regular,
// Bold, Italic, Bold Italic); weight 800 counts as not bold.
int FontStyleCode(int weight, bool italic) { return (weight == 700 ? 1 : 0) + (italic ? 2 : 0); }

int32_t InterfaceReloadAfter(int32_t current, int selectedSize, int32_t sizeSetting, const std::string& selectedTheme,
                             const std::string& themeSetting) {
    int32_t reload = current;
    if (selectedSize != sizeSetting) reload = 2;
    // The theme test comes last and so wins: both changed gives 1, only the size gives 2, and
    // neither keeps `current`.
    if (selectedTheme != themeSetting) reload = 1;
    return reload;
}

int8_t ColourCorrectionFlag(int32_t brightness, int32_t contrast, float gamma, int8_t invert) {
    // Any setting away from neutral turns correction on; gamma is compared exactly with 1.0f.
    return brightness != 0 || contrast != 0 || gamma != 1.0f || invert != 0 ? 1 : 0;
}
