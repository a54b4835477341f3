/*
 * Tests the UI text table: lookups by group and key regardless of letter case, switching between
 * groups, the layout of the built-in table, override files, and FillPlaceholders. BuiltInUiTexts
 * is a flat array of key/value pairs. A "_GROUP_" key opens a group named by its value, and an
 * "_END_" key ends the array; several tests walk it this way. A lookup that finds nothing returns
 * a marker text instead of failing. Each fixture test calls BuildUiText first, so texts loaded
 * from an override by one test do not reach the next.
 */
#include "ui/texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/test_support.h"

namespace {
// The text GetUiText returns for any group and key it cannot find.
const std::string kMissing = "%NO_STRING_ERROR%";

class UiTextTest : public testing::Test {
protected:
    void SetUp() override { BuildUiText(); }
};

TEST_F(UiTextTest, LooksUpByGroupAndKeyWhateverTheCase) {
    // Group and key both match without regard to case, so "MENU" with "Select Input Files" finds
    // the Menu entry. The "_GROUP_" marker itself is never found as a key.
    struct Case {
        const char* group;
        const char* key;
        std::string expected;
    } cases[] = {
        {"Menu", "select input file", "Add Input File..."},
        {"MENU", "Select Input Files", "Add Input Files..."},
        {"menu", "About", "About..."},
        {"Msg", "Ask break conversion", "Do you want to break the conversion?"},
        {"Msg", "Conversion is not complete", "Conversion stopped"},
        {"Msg", "Files converted", "Files converted: %s1% of %s2%"},
        {"Msg", "Invalid output folder",
         "The following output folder is invalid or doesn't exist:\r\n%s1%\r\n\r\nPlease, correct the output path "
         "and try again!"},
        {"Preferences", "Medium", "Medium"},
        {"Preferences", "Save window position", "Save Window's Coords:"},
        {"Preferences", "Top-Left", "Top-Left"},
        {"Preferences", "Clean Recent Files", "Clean Recent Files List on Exit"},
        {"custom-converter", "TITLE", "Find a File Converter"},
        {"Uninstall", "Next", "Next"},
        // Missing: a key of another group, an unknown group, a prefix of real keys, keys beyond every entry.
        {"Msg", "Select Input File", kMissing},
        {"Nonexistent", "File", kMissing},
        {"Menu", "Select", kMissing},
        {"Menu", "Select Input Filesx", kMissing},
        {"Menu", "Zzz", kMissing},
        {"Menu", "", kMissing},
        {"", "File", kMissing},
        {"Menu", "_GROUP_", kMissing},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetUiText(c.group, c.key), c.expected) << c.group << " / " << c.key;
}

// Alternating groups must not let the cached group answer for another one.
TEST_F(UiTextTest, SwitchingGroupsFindsEachGroupsOwnText) {
    // Every group here has a "Title" key, so the same key must give four different texts; the
    // second round repeats the switches after each group has been used.
    const std::pair<const char*, const char*> titles[] = {{"About", "About..."},
                                                          {"Custom-Converter", "Find a File Converter"},
                                                          {"Uninstall", "Uninstall"},
                                                          {"Preferences", "Preferences..."}};
    for (int round = 0; round < 2; ++round)
        for (const auto& [group, title] : titles) EXPECT_EQ(GetUiText(group, "Title"), title) << group;
    // A miss after a run of hits must not disturb the next lookup of a known group.
    EXPECT_EQ(GetUiText("Nowhere", "Title"), kMissing);
    EXPECT_EQ(GetUiText("About", "Title"), "About...");
}

// Every built-in pair is found with its own text, which exercises the sort, the index and the scan.
TEST_F(UiTextTest, EveryBuiltInTextIsFound) {
    std::string group;
    int checked = 0;
    // Walks to the "_END_" sentinel; each pair belongs to the group named by the last "_GROUP_"
    // marker before it.
    for (const UiTextPair* pair = BuiltInUiTexts; std::strcmp(pair->key, "_END_") != 0; ++pair) {
        if (std::strcmp(pair->key, "_GROUP_") == 0) {
            group = pair->value;
            continue;
        }
        EXPECT_EQ(GetUiText(group, pair->key), pair->value) << group << " / " << pair->key;
        ++checked;
    }
    // Counts only the non-marker pairs, and the group counts below add up to the same total:
    // 27+10+41+18+226+4+4+3 = 333.
    EXPECT_EQ(checked, 333);
}

TEST_F(UiTextTest, GroupsAppearInOrderWithTheirEntryCounts) {
    std::vector<std::pair<std::string, int>> groups;
    // groups.back() assumes the table opens with a "_GROUP_" marker; the expected list shows that
    // the first group is Menu.
    for (const UiTextPair* pair = BuiltInUiTexts; std::strcmp(pair->key, "_END_") != 0; ++pair) {
        if (std::strcmp(pair->key, "_GROUP_") == 0)
            groups.emplace_back(pair->value, 0);
        else
            ++groups.back().second;
    }
    const std::vector<std::pair<std::string, int>> expected = {
        {"Menu", 27},       {"General", 10}, {"Msg", 41},           {"Dialog", 18},
        {"Preferences", 226}, {"About", 4},  {"Custom-Converter", 4}, {"Uninstall", 3}};
    EXPECT_EQ(groups, expected);
}

TEST_F(UiTextTest, DuplicateKeysInOneGroupCarryTheSameText) {
    std::map<std::pair<std::string, std::string>, std::string> seen;
    std::vector<std::string> duplicates;
    std::string group;
    for (const UiTextPair* pair = BuiltInUiTexts; std::strcmp(pair->key, "_END_") != 0; ++pair) {
        if (std::strcmp(pair->key, "_GROUP_") == 0) {
            group = pair->value;
            continue;
        }
        // emplace keeps the first text, and added is false on a repeat. A repeat must carry the
        // same text, because a lookup can return only one of them.
        auto [at, added] = seen.emplace(std::make_pair(group, std::string(pair->key)), pair->value);
        if (!added) {
            duplicates.push_back(group + "/" + pair->key);
            EXPECT_EQ(at->second, pair->value) << group << " / " << pair->key;
        }
    }
    // Exactly one key is repeated anywhere in the table.
    EXPECT_EQ(duplicates, std::vector<std::string>{"Preferences/Medium"});
}

TEST_F(UiTextTest, OverrideFileReplacesOnlyTheTextsItNames) {
    std::string folder = ScratchFolder("texts-override");
    // The file uses CRLF lines and mixed-case group and key names. A key missing from the built-in
    // table ("Not A Key") and an unknown group are ignored.
    WriteFileText(folder + "lang.ini",
                  "[menu]\r\nFILE=Datei\r\nselect input file=Datei hinzufügen...\r\nNot A Key=ignored\r\n"
                  "[Msg]\r\nError=Fehler\r\n[Unknown]\r\nFile=ignored\r\n");
    BuildUiText(folder + "lang.ini");
    EXPECT_EQ(GetUiText("Menu", "File"), "Datei");
    EXPECT_EQ(GetUiText("Menu", "Select Input File"), "Datei hinzufügen...");
    EXPECT_EQ(GetUiText("Msg", "Error"), "Fehler");
    // Keys the file does not name keep their built-in text.
    EXPECT_EQ(GetUiText("Menu", "New"), "New");
    EXPECT_EQ(GetUiText("Menu", "Not A Key"), kMissing);

    // A missing file restores the built-in texts, and so does BuildUiText() with no file after an
    // override.
    BuildUiText(folder + "absent.ini");
    EXPECT_EQ(GetUiText("Menu", "File"), "File");
    BuildUiText(folder + "lang.ini");
    BuildUiText();
    EXPECT_EQ(GetUiText("Msg", "Error"), "Error");
}

// %s1% to %s4% are filled in order, one argument each. An empty argument leaves its placeholder as
// it stands, and %S1% matches like %s1%. Trace: with "%s1%" and {"<%s2%>", "b"}, step 1 gives
// "<%s2%>" and step 2 turns it into "<b>". With "%s2%" and {"a", "<%s1%>"}, step 1 finds nothing
// and step 2 inserts "<%s1%>", which then stays.
TEST(FillPlaceholdersTest, ReplacesEachPlaceholderInOrder) {
    struct Case {
        std::string text;
        std::vector<std::string> arguments;
        std::string expected;
    } cases[] = {
        {"(%s1%/%s2%)", {"3", "10"}, "(3/10)"},
        {"Unable to open the file: %s1%!", {""}, "Unable to open the file: %s1%!"},
        {"%S1% and %s1%", {"x"}, "x and x"},
        {"", {"x"}, ""},
        {"%s3%-%s4%-%s2%", {"", "b", "c", "d"}, "c-d-b"},
        {"no placeholder", {"x", "y"}, "no placeholder"},
        // An argument holding a later placeholder is filled by the later step, an earlier one is not.
        {"%s1%", {"<%s2%>", "b"}, "<b>"},
        {"%s2%", {"a", "<%s1%>"}, "<%s1%>"},
        // An argument holding its own placeholder is inserted once, not expanded again.
        {"%s1%|%s1%", {"%s1%"}, "%s1%|%s1%"},
        {"%s1", {"x"}, "%s1"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> a = c.arguments;
        // Pads the missing arguments with empty strings, which leave their placeholders untouched.
        a.resize(4);
        EXPECT_EQ(FillPlaceholders(c.text, a[0], a[1], a[2], a[3]), c.expected) << c.text;
    }
}
}  // namespace
