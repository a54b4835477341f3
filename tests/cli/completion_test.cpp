// The installed bash completion, sourced into a real bash and asked as bash asks it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/test_support.h"

namespace {
// The words bash would offer for the command line, the last word being completed; words are as
// bash splits them ("=" is a word of its own). One line, the offers sorted and joined by " ".
std::string Offers(const std::string& folder, const std::string& words) {
    const std::string script = "cd '" + folder + "' && source '" QUARVEL_COMPLETION "' && "
                               "COMP_WORDS=(" + words + ") && COMP_CWORD=$(( ${#COMP_WORDS[@]} - 1 )) && "
                               "_kestrix && printf '%s\\n' \"${COMPREPLY[@]}\" | LC_ALL=C sort | paste -sd ' '";
    return RunCommand("bash --norc --noprofile -s", script).out;
}
}  // namespace

TEST(BashCompletion, IsRegisteredForTheProgram) {
    CommandResult result = RunCommand("bash --norc --noprofile -c \"source '" QUARVEL_COMPLETION "' && complete -p kestrix\"");
    EXPECT_EQ(result.out, "complete -F _kestrix kestrix\n");
    EXPECT_EQ(result.err, "");
}

TEST(BashCompletion, OffersOptionsWordsFilesAndFolders) {
    const std::string folder = ScratchFolder("completion");
    for (const char* name : {"a.bmp", "B.BMP", "c.Dib", "d.rle", "e.png", "p.ini"}) WriteFileText(folder + name, "x");
    ASSERT_EQ(mkdir((folder + "sub").c_str(), 0755), 0);
    struct Case {
        const char* words;
        const char* offers;
    };
    const Case cases[] = {
        {"kestrix --dit", "--dither=\n"},
        {"kestrix --fl", "--flip-horizontal --flip-vertical\n"},
        {"kestrix --qu", "--quiet\n"},
        {"kestrix --no", "--no-subfolders\n"},
        {"kestrix --dither = ba", "bayer16 bayer4 bayer8\n"},
        {"kestrix --DITHER = BAY", "bayer16 bayer4 bayer8\n"},
        {"kestrix --file-timestamp =", "current custom original\n"},
        {"kestrix --dither=cl", "--dither=cluster16 --dither=cluster6 --dither=cluster8\n"},
        {"kestrix -c ''", "dds\n"},
        {"kestrix -i ''", "B.BMP a.bmp c.Dib d.rle sub\n"},
        {"kestrix --input = ''", "B.BMP a.bmp c.Dib d.rle sub\n"},
        {"kestrix -o ''", "sub\n"},
        {"kestrix --output = s", "sub\n"},
        {"kestrix --profile = p", "p.ini\n"},
        {"kestrix --width = ''", "\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(Offers(folder, c.words), c.offers) << c.words;
}
