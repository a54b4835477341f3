/*
 * Checks the keyword tables that turn option words into numeric codes and back, one numbered list
 * at a time. KeywordToCode is checked on letter case, spelling and out-of-range input.
 * CodeToKeyword is checked on the word it prints, including compression names that depend on the
 * output format. The two are then checked against each other over every entry that KeywordList
 * returns.
 */
#include <gtest/gtest.h>

#include <string>

#include "cli/keywords.h"

namespace {
struct WordCase {
    int list;
    std::string word;
    int code;
};

TEST(KeywordToCode, ReadsWordsOfEveryCaseAndFallsBackToZero) {
    // Matching ignores letter case and nothing else. A hyphen, an inner space or a leading blank
    // (" dxt5") yields 0. So does the five-byte string with an embedded NUL byte, because it is
    // compared whole. In list 17 only the spelling the list holds, STRIKETHROUGHT, reads as 2.
    const WordCase cases[] = {
        {12, "BICUBIC", 3},         {12, "bicubic", 3},        {12, "BiCuBiC", 3},
        {12, "BI-CUBIC", 0},        {17, "STRIKETHROUGHT", 2}, {17, "STRIKETHROUGH", 0},
        {21, "FIXED", 0},           {21, "fixed", 0},          {21, "proportional", 0},
        {1, "48", 5},               {1, "48hs", 4},            {1, "48 HS", 0},
        {13, "bayer8", 2},          {13, "CLUSTER16", 6},      {4, "PIZ", 2},
        {4, "zlib6", 2},            {4, "rle", 1},             {4, "LogLuv", 8},
        {20, "BottomRight", 8},     {20, "BOTTOM RIGHT", 0},   {22, "custom", 2},
        {0, "", 0},                 {0, std::string("RGBA\0", 5), 0},
        {23, "dxt5", 2},            {23, "DXT1", 1},           {23, "None", 3},
        {23, "BC3", 0},             {23, "", 0},               {23, " dxt5", 0},
        // Lists 14 and 15 only print; no option reads them, and no list exists past 23.
        {14, "SOLID", 0},           {15, "IMAGE", 0},          {24, "AUTO", 0},
        {-1, "AUTO", 0},            {16, "bolditalic", 3},     {6, "lab", 2},
    };
    for (const WordCase& c : cases)
        EXPECT_EQ(KeywordToCode(c.list, c.word), c.code) << "list " << c.list << " word '" << c.word << "'";
}

struct CodeCase {
    int list;
    int code;
    std::string format;
    std::string word;
};

TEST(CodeToKeyword, GivesTheFirstWordInLowerCaseAndCompressionPerFormat) {
    // Code 2 of list 4 prints differently per format, and the format name matches in any case
    // ("PNG"). A format with no word for the code, an unknown format or an empty format prints "".
    // So do codes and lists outside the tables.
    const CodeCase cases[] = {
        {4, 2, "exr", "piz"},      {4, 2, "png", "zlib6"},   {4, 2, "tiff", "ccittfax4"},
        {4, 1, "bmp", "rle"},      {4, 1, "tga", "rle"},     {4, 8, "tiff", "logluv"},
        {4, 0, "png", "none"},     {4, 3, "bmp", ""},        {4, 5, "exr", ""},
        {4, 0, "dds", ""},         {4, 0, "", ""},           {4, 2, "PNG", "zlib6"},
        {13, 2, "", "bayer8"},     {13, 9, "", ""},          {13, -1, "", ""},
        {1, 4, "", "48hs"},        {21, 0, "", "fixed"},     {21, 1, "", ""},
        {14, 1, "", "solid"},      {15, 2, "", "image"},     {17, 2, "", "strikethrought"},
        {22, 1, "png", "original"}, {23, 0, "dds", "auto"},  {23, 3, "", "none"},
        {23, 4, "dds", ""},         {24, 0, "", ""},         {-5, 0, "", ""},
    };
    for (const CodeCase& c : cases)
        EXPECT_EQ(CodeToKeyword(c.list, c.code, c.format), c.word)
            << "list " << c.list << " code " << c.code << " format " << c.format;
}

TEST(KeywordLists, EveryWordReadsBackToItsCode) {
    int lists = 0;
    // Walks lists 0 to kKeywordListCount - 1 and requires each to be non-empty. The counter then
    // pins that count at 24, and list 24 must come back empty.
    for (int list = 0; list < kKeywordListCount; ++list) {
        const std::vector<Keyword>& words = KeywordList(list);
        ASSERT_FALSE(words.empty()) << list;
        ++lists;
        for (const Keyword& entry : words) {
            // Lists 14 and 15 print words but never read them, so each of their words must read as
            // 0.
            if (list == 14 || list == 15) {
                EXPECT_EQ(KeywordToCode(list, entry.word), 0);
                continue;
            }
            EXPECT_EQ(KeywordToCode(list, entry.word), entry.code) << list << " " << entry.word;
            // The compression list is skipped here because its words print only under a format,
            // and an empty format prints "" (see the case {4, 0, "", ""}).
            if (list == kCompressionList) continue;
            // The printed word of a code is read as that code again.
            EXPECT_EQ(KeywordToCode(list, CodeToKeyword(list, entry.code, "")), entry.code) << list;
        }
    }
    EXPECT_EQ(lists, 24);
    EXPECT_TRUE(KeywordList(24).empty());
}

TEST(KeywordLists, CompressionWordsPrintBackUnderTheirFormat) {
    const std::pair<const char*, std::vector<const char*>> groups[] = {
        {"bmp", {"NONE", "RLE"}},
        {"tga", {"NONE", "RLE"}},
        {"exr", {"NONE", "ZIP", "PIZ", "PXR24", "B44"}},
        {"png", {"NONE", "ZLIB1", "ZLIB6", "ZLIB9"}},
        {"tiff", {"NONE", "CCITTFAX3", "CCITTFAX4", "PACKBITS", "DEFLATE", "ADOBEDEFLATE", "LZW", "JPEG", "LOGLUV"}},
    };
    // Each compression word of a format is read to a code and printed back under the same format,
    // and must come out as itself in lower case.
    for (const auto& [format, words] : groups) {
        for (const char* word : words) {
            std::string lower(word);
            // The unsigned char cast keeps tolower defined for bytes above 127.
            for (char& c : lower) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
            EXPECT_EQ(CodeToKeyword(kCompressionList, KeywordToCode(kCompressionList, word), format), lower) << format;
        }
    }
}
}  // namespace
