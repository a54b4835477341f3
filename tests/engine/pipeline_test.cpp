// One BMP through the whole conversion: pictures, depths, header variants, mip levels and the
// rules that keep the user's files safe.
#include <FreeImage.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/job.h"
#include "app/settings.h"
#include "app/settings_file.h"
#include "cli/options.h"
#include "engine/dds_check.h"
#include "engine/pipeline.h"
#include "engine/texture/texture.h"
#include "platform/platform.h"
#include "support/test_support.h"
#include "ui/catalogues.h"

namespace {

// Fixture for tests that run the whole conversion: each test gets its own scratch folder named
// after the test, an empty "out/" folder inside it, and a job that writes DDS with the depth
// chosen automatically. Tests change Job or Settings and then call Convert, reading the results
// back from Job.
class Pipeline : public testing::Test {
protected:
    // The Job fields are set only after ResetJob, so every test starts from the same baseline job,
    // whatever the previous test left in it.
    void SetUp() override {
        InitialiseDevil();
        ApplyDefaults(true);
        BuildFormatCatalogues();
        ResetJob();
        // The folder name is joined to file names with no separator added, as in folder + "out/",
        // so every path below is built by plain concatenation.
        folder = ScratchFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
        Job.ConsoleMode = true;
        Job.OutputFolder = folder + "out/";
        CreateFolder(Job.OutputFolder);
        Job.OutputFormat = "dds";
        Job.OutputBitDepth = 0;
        Job.AutomaticDepth = true;
    }
    // Returns ConvertCurrentFile's result; Job.OutputPath, Job.SourceBitDepth and the output sizes
    // are read from Job afterwards, so a test must check them before the next Convert.
    bool Convert(const std::string& input) {
        Job.InputPath = input;
        return ConvertCurrentFile();
    }
    // Lists only the direct entries of the output folder, in the iterator's order and without
    // sorting, so tests compare it only with empty or one-name lists or by its size.
    std::vector<std::string> OutputFolderEntries() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Job.OutputFolder))
            names.push_back(entry.path().filename().string());
        return names;
    }
    std::string folder;
};

// A colourful picture with flat areas, edges and a gradient, top-down RGBA.
Picture MakePicture(int width, int height, bool withAlpha = false) {
    // Inside the box (x between a quarter and half the width, y below the first third) the colour
    // is fixed at 220, 40; elsewhere red runs from 0 at the left to 255 at the right edge and
    // green does the same from top to bottom. For width 61, x = 60 gives 60 * 255 / 60 = 255.
    // std::max(1, side - 1) keeps a side of one from dividing by zero.
    Picture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * width + x) * 4];
            bool box = x > width / 4 && x < width / 2 && y > height / 3;
            p[0] = box ? 220 : static_cast<uint8_t>(x * 255 / std::max(1, width - 1));
            p[1] = box ? 40 : static_cast<uint8_t>(y * 255 / std::max(1, height - 1));
            // Blue alternates between 200 and 30 over 8 by 8 cells, which gives hard edges to
            // encode.
            p[2] = (x / 8 + y / 8) % 2 ? 200 : 30;
            // With withAlpha the right half, from x = width / 2, is fully transparent and the left
            // half fully opaque, with no partial alpha.
            p[3] = withAlpha && x >= width / 2 ? 0 : 255;
        }
    return picture;
}

// FreeImage stores scan lines bottom-up, so picture row y goes into scan line height - 1 - y. The
// bitmap is 32-bit; the caller unloads it, and the result of FreeImage_Allocate is used without a
// null check.
FIBITMAP* PictureToBitmap(const Picture& picture) {
    FIBITMAP* image = FreeImage_Allocate(picture.width, picture.height, 32);
    for (int y = 0; y < picture.height; ++y) {
        BYTE* line = FreeImage_GetScanLine(image, picture.height - 1 - y);
        for (int x = 0; x < picture.width; ++x) {
            line[4 * x + FI_RGBA_RED] = picture.At(x, y, 0);
            line[4 * x + FI_RGBA_GREEN] = picture.At(x, y, 1);
            line[4 * x + FI_RGBA_BLUE] = picture.At(x, y, 2);
            line[4 * x + FI_RGBA_ALPHA] = picture.At(x, y, 3);
        }
    }
    return image;
}

// The converted file's top level is as close to the picture as DevIL's own encoding of it.
void ExpectMatchesReference(const std::string& dds, const Picture& reference, const std::string& scratch) {
    // ASSERT_FALSE in a void helper returns from the helper only; the calling test carries on with
    // its next case.
    std::vector<Picture> levels = ReadDdsLevels(dds);
    ASSERT_FALSE(levels.empty()) << dds;
    // The bound is the PSNR that DevIL's own DDS encoding of the reference reaches. The converted
    // top level may fall at most 1 dB below it, and the bound itself must reach 25 dB so that a
    // poor reference does not let a poor result pass.
    double bound = Psnr(EncodeThroughDevil(reference, scratch), reference);
    double got = Psnr(levels.front(), reference);
    EXPECT_GE(bound, 25) << "reference encoding itself is poor";
    EXPECT_GE(got, bound - 1) << dds;
}

// --- hand-written BMP files ---

void Put16(std::string& out, uint32_t value) {
    // Little-endian, as BMP fields are: low byte first.
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}
void Put32(std::string& out, uint32_t value) {
    // Low 16 bits first, so the four bytes come out little-endian.
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// The fields of a BMP info header in the order the tests list them in braces: header size (40
// classic, 52 or 56 with masks, 108 for v4, 124 for v5), sides (negative height means top-down
// rows), bits per pixel, compression (0 none, 1 RLE8, 2 RLE4, 3 bit fields, 4 JPEG), masks,
// palette and the raw pixel bytes.
struct BmpParts {
    uint32_t headerSize = 40;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    std::vector<uint32_t> masks;  // red, green, blue[, alpha]
    std::vector<uint32_t> palette;  // 0x00RRGGBB
    std::string pixels;
};

// Writes the info header, then the palette, then the pixels, behind a 14-byte file header whose
// offset field points past the header and palette to the first pixel byte.
std::string BuildBmp(const BmpParts& parts) {
    std::string info;
    Put32(info, parts.headerSize);
    Put32(info, static_cast<uint32_t>(parts.width));
    Put32(info, static_cast<uint32_t>(parts.height));
    // One plane, then the bit count; the image size field holds the pixel byte count as given, and
    // the resolution is 2835 pixels a metre on both axes.
    Put16(info, 1);
    Put16(info, parts.bitCount);
    Put32(info, parts.compression);
    Put32(info, static_cast<uint32_t>(parts.pixels.size()));
    Put32(info, 2835);
    Put32(info, 2835);
    // Colours used is the palette length, so a palette-less file writes 0 here.
    Put32(info, static_cast<uint32_t>(parts.palette.size()));
    Put32(info, 0);
    for (uint32_t mask : parts.masks) Put32(info, mask);  // inside the longer headers, after a 40-byte one
    // With three masks the header is 52 bytes and with none 40; a v4 or v5 header has four mask
    // slots ending at byte 56, where the colour-space type follows, so the gap is zero-filled
    // first.
    if (parts.headerSize >= 108 && info.size() < 56) info.resize(56, '\0');
    if (parts.headerSize >= 108) Put32(info, 0x57696E20);  // "Win " colour space
    // The header is only ever padded, never cut: a 40-byte header given masks keeps them after its
    // 40 bytes, where bit-field masks follow a classic header, and the offset still counts them.
    // For "16bit-444" that is 40 + 12 = 52 bytes before the pixels.
    if (info.size() < parts.headerSize) info.resize(parts.headerSize, '\0');
    std::string palette;
    for (uint32_t colour : parts.palette) Put32(palette, colour);
    // For a 40-byte header and a 256-colour palette: 14 + 40 + 1024 = 1078.
    uint32_t offset = static_cast<uint32_t>(14 + info.size() + palette.size());
    std::string file = "BM";
    Put32(file, static_cast<uint32_t>(offset + parts.pixels.size()));
    Put32(file, 0);
    Put32(file, offset);
    return file + info + palette + parts.pixels;
}

std::string PadRow(std::string row) {
    // BMP rows start on 4-byte boundaries: a 5-byte row becomes 8 bytes, a 24-byte one stays 24.
    row.resize((row.size() + 3) / 4 * 4, '\0');
    return row;
}

// Rows bottom-up: the picture's pixels in the given layout.
std::string Rows(const Picture& picture, const std::function<std::string(const uint8_t* rgba)>& pixel) {
    // Walks rows from the bottom up, as an upright BMP stores them, each encoded by the given
    // pixel function and padded.
    std::string data;
    for (int y = picture.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < picture.width; ++x) row += pixel(&picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4]);
        data += PadRow(row);
    }
    return data;
}

// 24-bit BMP pixels are stored blue, green, red.
std::string Bgr(const uint8_t* p) { return {static_cast<char>(p[2]), static_cast<char>(p[1]), static_cast<char>(p[0])}; }

// Palette pictures: index = (x / 4 + y) % colours over a palette of distinct colours.
std::vector<uint32_t> MakePalette(int colours) {
    // Colour i has red i * 37 % 256, green 255 - i * 16 % 256 and blue i * 90 % 256, packed as
    // 0x00RRGGBB; for i = 1 that is red 37, green 239, blue 90.
    std::vector<uint32_t> palette;
    for (int i = 0; i < colours; ++i)
        palette.push_back(static_cast<uint32_t>((i * 37 % 256) << 16 | (255 - i * 16 % 256) << 8 | (i * 90 % 256)));
    return palette;
}
// Index from x / 2 + y / 4: two neighbouring pixels on a row share an index, which gives the RLE
// encoder runs of two. For the 40 x 24 pictures the largest index is 19 + 5 = 24, so only the
// first 25 palette entries show.
int IndexAt(int x, int y, int colours) { return (x / 2 + y / 4) % colours; }
Picture PalettePicture(int width, int height, const std::vector<uint32_t>& palette) {
    // The expected picture for a palette file: every pixel is its palette colour, unpacked from
    // 0x00RRGGBB, and fully opaque.
    Picture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t colour = palette[IndexAt(x, y, static_cast<int>(palette.size()))];
            uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = colour >> 16 & 0xFF;
            p[1] = colour >> 8 & 0xFF;
            p[2] = colour & 0xFF;
            p[3] = 255;
        }
    return picture;
}

// RLE streams the way common writers make them: even rows as runs, odd rows in absolute mode,
// every row closed by an end-of-line code, including the last one before end-of-bitmap.
std::string EncodeRle(int width, int height, int colours, bool four) {
    std::string data;
    // Rows are emitted from the bottom of the picture up, as an upright BMP stores them.
    for (int picture_y = height - 1; picture_y >= 0; --picture_y) {
        std::vector<int> indices;
        for (int x = 0; x < width; ++x) indices.push_back(IndexAt(x, picture_y, colours));
        // Odd picture rows are written in absolute mode and even ones as runs, so one file holds
        // both kinds of RLE code.
        bool absolute = picture_y % 2 == 1;
        for (size_t at = 0; at < indices.size();) {
            // Absolute mode needs at least three pixels, because after a zero byte the counts 0, 1
            // and 2 mean end of line, end of bitmap and delta; a shorter remainder falls to runs.
            if (absolute && indices.size() - at >= 3) {
                // For the 40-pixel test rows this is one absolute run covering the whole row.
                size_t count = std::min<size_t>(indices.size() - at, 254);
                std::string bytes;
                if (four) {
                    // In 4-bit mode two indices share a byte, the first in the high nibble; an odd
                    // count leaves a zero low nibble. 40 pixels make 20 bytes.
                    for (size_t i = 0; i < count; i += 2)
                        bytes += static_cast<char>(indices[at + i] << 4 | (i + 1 < count ? indices[at + i + 1] : 0));
                } else {
                    for (size_t i = 0; i < count; ++i) bytes += static_cast<char>(indices[at + i]);
                }
                // Absolute data must end on a 16-bit boundary, so an odd byte count gets one
                // padding byte.
                if (bytes.size() % 2) bytes += '\0';
                data += '\0';
                data += static_cast<char>(count);
                data += bytes;
                at += count;
            } else {
                size_t count = 1;
                while (at + count < indices.size() && indices[at + count] == indices[at] && count < 255) ++count;
                data += static_cast<char>(count);
                // For 4-bit runs the same index goes in both nibbles, so every pixel of the run
                // gets it; on an even row IndexAt gives runs of two such as 0, 0, 1, 1.
                data += static_cast<char>(four ? indices[at] << 4 | indices[at] : indices[at]);
                at += count;
            }
        }
        // Each row ends with 0, 0 (end of line), the last row included, and the stream ends with
        // 0, 1 (end of bitmap).
        data += std::string("\0\0", 2);
    }
    return data + std::string("\0\1", 2);
}

// The rows of a picture put into 32-bit pixels by masks: red, green, blue, alpha.
std::string MaskedRows32(const Picture& picture, const uint32_t masks[4]) {
    // Each channel is shifted up to its mask's lowest set bit, so red under 0xFF0000 moves 16
    // places; a zero mask drops its channel, which leaves the top byte 0 under xrgb. The masks are
    // taken to be 8 bits wide.
    return Rows(picture, [&](const uint8_t* p) {
        uint32_t value = 0;
        for (int c = 0; c < 4; ++c)
            if (masks[c]) value |= static_cast<uint32_t>(p[c]) << std::countr_zero(masks[c]);
        std::string out;
        Put32(out, value);
        return out;
    });
}

}  // namespace

// Each case has FreeImage write the test picture at one depth and converts that file; the same
// reduced bitmap is also saved uncompressed as the reference, so the loss from thresholding or
// quantising is not charged to the converter.
TEST_F(Pipeline, EveryDepthFreeImageWritesConvertsToItsPicture) {
    struct Case {
        const char* name;
        int sourceDepth;
        std::function<FIBITMAP*(FIBITMAP*)> convert;
        int flags;
    };
    // 8bitrle saves the grey picture with FreeImage's RLE flag; grey saves the same picture
    // uncompressed.
    const Case cases[] = {
        {"1bit", 1, [](FIBITMAP* i) { return FreeImage_Threshold(i, 128); }, 0},
        {"4bit", 4, [](FIBITMAP* i) { return FreeImage_ConvertTo4Bits(i); }, 0},
        {"8bit", 8, [](FIBITMAP* i) {
             FIBITMAP* rgb = FreeImage_ConvertTo24Bits(i);
             FIBITMAP* result = FreeImage_ColorQuantizeEx(rgb, FIQ_WUQUANT, 256, 0, nullptr);
             FreeImage_Unload(rgb);
             return result;
         }, 0},
        {"8bitrle", 8, [](FIBITMAP* i) { return FreeImage_ConvertToGreyscale(i); }, BMP_SAVE_RLE},
        {"grey", 8, [](FIBITMAP* i) { return FreeImage_ConvertToGreyscale(i); }, 0},
        {"16bit", 16, [](FIBITMAP* i) { return FreeImage_ConvertTo16Bits565(i); }, 0},
        {"24bit", 24, [](FIBITMAP* i) { return FreeImage_ConvertTo24Bits(i); }, 0},
        {"32bit", 32, [](FIBITMAP* i) { return FreeImage_Clone(i); }, 0},
    };
    // 61 x 37 has odd sides that are not multiples of four.
    const Picture picture = MakePicture(61, 37);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh bitmap for each case, because every conversion returns a new bitmap and the
        // source is unloaded right after it.
        FIBITMAP* source = PictureToBitmap(picture);
        FIBITMAP* written = c.convert(source);
        FreeImage_Unload(source);
        ASSERT_NE(written, nullptr);
        std::string input = folder + c.name + ".bmp", reference = folder + "reference.bmp";
        ASSERT_TRUE(FreeImage_Save(FIF_BMP, written, input.c_str(), c.flags));
        ASSERT_TRUE(FreeImage_Save(FIF_BMP, written, reference.c_str(), 0));
        FreeImage_Unload(written);

        ASSERT_TRUE(Convert(input));
        EXPECT_EQ(Job.SourceBitDepth, c.sourceDepth);
        // With automatic depth and DDS output, every source depth, 1 bit included, comes out at 32
        // bits.
        EXPECT_EQ(Job.OutputBitDepth, 32);
        EXPECT_EQ(Job.OutputPath, Job.OutputFolder + c.name + ".dds");
        EXPECT_EQ(Job.OutputWidth, 61);
        EXPECT_EQ(Job.OutputHeight, 37);
        // The expectation is FreeImage's reading of the uncompressed reference file, not the
        // original picture.
        ExpectMatchesReference(Job.OutputPath, ReadPicture(reference), folder + "bound.dds");
    }
}

TEST_F(Pipeline, HeaderVariantsOtherToolsWriteConvert) {
    // 40 x 24 keeps every row length a multiple of four bytes at 8, 24 and 32 bits.
    const Picture picture = MakePicture(40, 24);
    const Picture alphaPicture = MakePicture(40, 24, true);
    // MakePicture without alpha is already fully opaque, so this copy is the expectation when the
    // fourth byte is not alpha.
    Picture opaque = picture;
    const std::vector<uint32_t> palette256 = MakePalette(256), palette16 = MakePalette(16);
    // Alpha in the top byte, red, green and blue below it; xrgb has no alpha mask, so its top byte
    // stays 0.
    const uint32_t argb[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    const uint32_t xrgb[4] = {0xFF0000, 0xFF00, 0xFF, 0};

    std::string indices8;
    // Raw 8-bit indices in bottom-up rows; 40 bytes a row need no padding.
    for (int y = 23; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < 40; ++x) row += static_cast<char>(IndexAt(x, y, 256));
        indices8 += PadRow(row);
    }
    struct Case {
        const char* name;
        BmpParts parts;
        Picture expected;
    };
    std::vector<Case> cases = {
        {"v4-24bit", {108, 40, 24, 24, 0, {}, {}, Rows(picture, Bgr)}, picture},
        {"v5-8bit", {124, 40, 24, 8, 0, {}, palette256, indices8}, PalettePicture(40, 24, palette256)},
        {"v5-32bit-alpha", {124, 40, 24, 32, 3, {argb, argb + 4}, {}, MaskedRows32(alphaPicture, argb)}, alphaPicture},
        {"v5-16bit-565", {124, 40, 24, 16, 3, {0xF800, 0x7E0, 0x1F, 0}, {},
                          Rows(picture, [](const uint8_t* p) {
                              std::string out;
                              Put16(out, static_cast<uint32_t>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3));
                              return out;
                          })},
         [&] {
             // The expectation keeps each channel's top 5, 6 or 5 bits and stretches them back to
             // 0 to 255: red 220 gives 27 and then 27 * 255 / 31 = 222.
             Picture reduced = picture;
             for (size_t i = 0; i < reduced.rgba.size(); i += 4) {
                 reduced.rgba[i] = static_cast<uint8_t>((reduced.rgba[i] >> 3) * 255 / 31);
                 reduced.rgba[i + 1] = static_cast<uint8_t>((reduced.rgba[i + 1] >> 2) * 255 / 63);
                 reduced.rgba[i + 2] = static_cast<uint8_t>((reduced.rgba[i + 2] >> 3) * 255 / 31);
             }
             return reduced;
         }()},
        // 16-bit masks other than 5-6-5 and 5-5-5 are valid too; the library reads every
        // 16-bit file as one of those two.
        {"16bit-444", {40, 40, 24, 16, 3, {0xF00, 0xF0, 0xF}, {},
                       Rows(picture, [](const uint8_t* p) {
                           std::string out;
                           Put16(out, static_cast<uint32_t>((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | p[2] >> 4));
                           return out;
                       })},
         [&] {
             // Four bits a channel, stretched by 17: 220 gives 13 and then 221.
             Picture reduced = picture;
             for (size_t i = 0; i < reduced.rgba.size(); i += 4)
                 for (size_t c = 0; c < 3; ++c) reduced.rgba[i + c] = static_cast<uint8_t>((reduced.rgba[i + c] >> 4) * 17);
             return reduced;
         }()},
        {"h56-32bit-alpha", {56, 40, 24, 32, 3, {argb, argb + 4}, {}, MaskedRows32(alphaPicture, argb)}, alphaPicture},
        // The fourth byte is 0 everywhere and no mask calls it alpha: the picture is opaque.
        {"h52-32bit-unused", {52, 40, 24, 32, 3, {xrgb, xrgb + 3}, {}, MaskedRows32(picture, xrgb)}, opaque},
        {"rgb32-unused", {40, 40, 24, 32, 0, {}, {}, MaskedRows32(picture, xrgb)}, opaque},
        {"rle8", {40, 40, 24, 8, 1, {}, palette256, EncodeRle(40, 24, 256, false)}, PalettePicture(40, 24, palette256)},
        {"rle4", {40, 40, 24, 4, 2, {}, palette16, EncodeRle(40, 24, 16, true)}, PalettePicture(40, 24, palette16)},
        {"v5-rle8", {124, 40, 24, 8, 1, {}, palette256, EncodeRle(40, 24, 256, false)},
         PalettePicture(40, 24, palette256)},
    };
    // The same file name is used for every case's own input, while "bound.dds" is scratch space
    // that EncodeThroughDevil removes again.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string input = folder + c.name + ".bmp";
        WriteFileText(input, BuildBmp(c.parts));
        ASSERT_TRUE(Convert(input));
        ExpectMatchesReference(Job.OutputPath, c.expected, folder + "bound.dds");
        std::vector<Picture> levels = ReadDdsLevels(Job.OutputPath);
        ASSERT_FALSE(levels.empty());
        // A binary cut-out keeps its alpha exactly: the transparent half stays transparent, the rest opaque.
        EXPECT_EQ(levels[0].At(2, 2, 3), 255);
        // x = 38 lies in the right half, so the alpha cases must show exactly 0 there and the
        // others 255.
        EXPECT_EQ(levels[0].At(38, 2, 3), c.expected.At(38, 2, 3));
    }
}

// For each size the header's level count and the levels DevIL reads must both equal the count from
// halving the larger side down to 1: 127 x 64 gives 127, 63, 31, 15, 7, 3, 1, so 7 levels, and 1 x
// 1 gives one.
TEST_F(Pipeline, EveryLevelOfTheChainHasItsSize) {
    const int sizes[][2] = {{1, 1}, {127, 64}, {3, 5}, {256, 64}, {64, 256}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        // One input path is reused, so each size overwrites the file of the size before.
        std::string input = folder + "size.bmp";
        FIBITMAP* image = PictureToBitmap(MakePicture(size[0], size[1]));
        ASSERT_TRUE(FreeImage_Save(FIF_BMP, image, input.c_str(), 0));
        FreeImage_Unload(image);
        ASSERT_TRUE(Convert(input));
        const int expected = ExpectedLevelCount(size[0], size[1]);
        EXPECT_EQ(DdsHeaderLevelCount(Job.OutputPath), expected);
        std::vector<Picture> levels = ReadDdsLevels(Job.OutputPath);
        ASSERT_EQ(static_cast<int>(levels.size()), expected);
        for (int i = 0; i < expected; ++i) {
            // Each side halves per level and stops at one: for 3 x 5 at level 2 the width 3 >> 2 =
            // 0 becomes 1 and the height 5 >> 2 = 1.
            EXPECT_EQ(levels[i].width, std::max(1, size[0] >> i)) << "level " << i;
            EXPECT_EQ(levels[i].height, std::max(1, size[1] >> i)) << "level " << i;
        }
    }
}

TEST_F(Pipeline, LowerLevelsAverageTheLevelAbove) {
    // A one-pixel checkerboard averages to half the light, which is sRGB 188, not 128; a 3 x 3
    // picture with a white right column keeps that column in its 1 x 1 level (a third of the
    // light, sRGB 156), as odd edges are folded in.
    struct Case {
        const char* name;
        int width, height;
        std::function<bool(int x, int y)> white;
        int level;
        int grey;
    };
    const Case cases[] = {
        {"checkerboard", 16, 16, [](int x, int y) { return (x + y) % 2 == 1; }, 1, 188},
        {"checkerboard-deeper", 16, 16, [](int x, int y) { return (x + y) % 2 == 1; }, 3, 188},
        {"odd-edge", 3, 3, [](int x, int) { return x == 2; }, 1, 156},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buffer starts at 255 everywhere so alpha stays opaque; only the three colour
        // channels are then set to black or white.
        Picture picture{c.width, c.height, std::vector<uint8_t>(static_cast<size_t>(c.width) * c.height * 4, 255)};
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                for (int channel = 0; channel < 3; ++channel)
                    picture.rgba[(static_cast<size_t>(y) * c.width + x) * 4 + channel] = c.white(x, y) ? 255 : 0;
        std::string input = folder + c.name + ".bmp";
        FIBITMAP* image = PictureToBitmap(picture);
        // Saved as 24-bit, so the source has no alpha channel at all.
        FIBITMAP* rgb = FreeImage_ConvertTo24Bits(image);
        ASSERT_TRUE(FreeImage_Save(FIF_BMP, rgb, input.c_str(), 0));
        FreeImage_Unload(rgb);
        FreeImage_Unload(image);
        ASSERT_TRUE(Convert(input));
        std::vector<Picture> levels = ReadDdsLevels(Job.OutputPath);
        // Checkerboard level 1 is 8 x 8 and level 3 is 2 x 2, every one of its 2 x 2 source blocks
        // half white; the 3 x 3 picture's level 1 is already 1 x 1.
        ASSERT_GT(static_cast<int>(levels.size()), c.level);
        const Picture& level = levels[c.level];
        for (int y = 0; y < level.height; ++y)
            for (int x = 0; x < level.width; ++x)
                for (int channel = 0; channel < 3; ++channel)
                    EXPECT_NEAR(level.At(x, y, channel), c.grey, 8) << x << "," << y;
    }
}

TEST_F(Pipeline, HostileHeadersFailBeforeTheLoader) {
    // Classic 40-byte headers over pixel bytes all 0x55, so only the header fields differ between
    // cases.
    auto parts = [](int32_t width, int32_t height, uint16_t bits, uint32_t compression, size_t pixelBytes) {
        return BmpParts{40, width, height, bits, compression, {}, {}, std::string(pixelBytes, '\x55')};
    };
    struct Case {
        const char* name;
        std::string file;
    };
    std::string offsetBeyond = BuildBmp(parts(4, 4, 24, 0, 48));
    // Bytes 10 and 11 are the low half of the file header's pixel-data offset; 0xFFF0 points far
    // past this 102-byte file (14 + 40 + 48).
    offsetBeyond[10] = '\xF0';
    offsetBeyond[11] = '\xFF';
    const Case cases[] = {
        {"zero-width", BuildBmp(parts(0, 4, 24, 0, 48))},
        {"negative-width", BuildBmp(parts(-4, 4, 24, 0, 48))},
        {"zero-height", BuildBmp(parts(4, 0, 24, 0, 48))},
        {"rows-beyond-file", BuildBmp(parts(4, 400, 24, 0, 48))},
        {"offset-beyond-file", offsetBeyond},
        {"pitch-overflow", BuildBmp(parts(0x7FFFFFFF, 2, 32, 0, 64))},
        {"really-big", BuildBmp(parts(3000000, 2000000, 24, 0, 64))},
        {"above-side-limit-rle", BuildBmp(parts(kMaxPictureSide + 1, 1, 8, 1, 4))},
        {"bad-bit-count", BuildBmp(parts(4, 4, 3, 0, 64))},
        {"top-down-rle", BuildBmp(parts(4, -4, 8, 1, 8))},
        {"jpeg-stream", BuildBmp(parts(4, 4, 0, 4, 64))},
        {"not-a-bmp", "GIF89a not a bitmap at all, long enough to hold a header........."},
        {"empty", ""},
    };
    // Both the BMP loader alone and the whole conversion must refuse each file.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = folder + c.name + ".bmp";
        WriteFileText(path, c.file);
        EXPECT_EQ(LoadBmpImage(path), nullptr);
        EXPECT_FALSE(Convert(path));
    }
    // None of the refused files may leave anything in the output folder, not even a partial or
    // temporary file.
    EXPECT_TRUE(OutputFolderEntries().empty());
}

TEST_F(Pipeline, ExistingReadOnlyOutputIsReplaced) {
    std::string input = folder + "photo.bmp";
    // An 8 x 8, 24-bit classic BMP, the small valid input the output-rule tests share.
    WriteFileText(input, BuildBmp({40, 8, 8, 24, 0, {}, {}, Rows(MakePicture(8, 8), Bgr)}));
    std::string output = Job.OutputFolder + "photo.dds";
    WriteFileText(output, "old");
    // The old output is made read-only; the conversion must still replace it, and leave no
    // temporary file beside it.
    chmod(output.c_str(), 0444);
    ASSERT_TRUE(Convert(input));
    EXPECT_EQ(ReadFileText(output).substr(0, 4), "DDS ");
    EXPECT_EQ(OutputFolderEntries(), std::vector<std::string>{"photo.dds"});
}

TEST_F(Pipeline, FolderAtTheOutputPathIsLeftAlone) {
    std::string input = folder + "photo.bmp";
    WriteFileText(input, BuildBmp({40, 8, 8, 24, 0, {}, {}, Rows(MakePicture(8, 8), Bgr)}));
    // A folder with a file in it sits where photo.dds would go: the conversion must fail rather
    // than remove or replace it.
    CreateFolder(Job.OutputFolder + "photo.dds");
    WriteFileText(Job.OutputFolder + "photo.dds/keep.txt", "mine");
    EXPECT_FALSE(Convert(input));
    EXPECT_EQ(ReadFileText(Job.OutputFolder + "photo.dds/keep.txt"), "mine");
    EXPECT_EQ(OutputFolderEntries(), std::vector<std::string>{"photo.dds"});
}

TEST_F(Pipeline, OutputThatIsTheInputFailsAndKeepsTheInput) {
    Job.OutputFolder = folder;
    // Output folder and name both match the input's, so the output path is the input path itself.
    Settings.Advanced.FilenameMask = "%filename%.bmp";
    std::string input = folder + "same.bmp";
    std::string original = BuildBmp({40, 8, 8, 24, 0, {}, {}, Rows(MakePicture(8, 8), Bgr)});
    WriteFileText(input, original);
    EXPECT_FALSE(Convert(input));
    EXPECT_EQ(ReadFileText(input), original);
    // rfind(prefix, 0) is 0 only for names starting with "kestrix", the prefix of the temporary
    // names used for writing, so no temporary file may be left behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string().rfind("kestrix", 0), 0u) << entry.path();
}

// Every level below the top, before any encoding: the mean of its block in the level above, the
// block two by two, three wide or high at an odd side's last target, one at a side of one. Colour
// is averaged in linear light and weighted by alpha (plainly where the whole block is transparent).
TEST(MipChain, EveryLevelIsTheLinearLightMeanOfItsBlockAbove) {
    // Source indices along one axis that feed target index t: 2t and 2t + 1, plus the last source
    // index for the last target of an odd side, and index 0 alone when the side is one. With 5
    // sources and 2 targets, target 0 reads {0, 1} and target 1 reads {2, 3, 4}.
    auto block = [](int target, int targets, int source) {
        if (source == 1) return std::vector<int>{0};
        std::vector<int> members{2 * target, 2 * target + 1};
        if (target == targets - 1 && source % 2 == 1) members.push_back(source - 1);
        return members;
    };
    // The standard sRGB curve into linear light.
    auto toLinear = [](int value) {
        const double v = value / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    // And back to sRGB, rounded to the nearest 8-bit step.
    auto toSrgb = [](double light) {
        const double v = light <= 0.0031308 ? light * 12.92 : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
        return static_cast<int>(std::lround(v * 255));
    };
    const int sizes[][2] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {3, 3}, {5, 3}, {6, 4}, {33, 17}, {64, 7}, {129, 130}};
    uint32_t seed = 12345;
    // A fixed seed and a linear congruential step make every run draw the same bytes; the byte
    // kept is bits 23 to 30 of the state.
    auto random = [&] { return static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 23); };
    for (bool opaque : {true, false}) {
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]) + (opaque ? " opaque" : " alpha"));
            std::vector<uint8_t> above(static_cast<size_t>(size[0]) * size[1] * 4);
            for (size_t i = 0; i < above.size(); ++i) {
                above[i] = random();
                // Alpha often 0 or 255, so that wholly transparent and mixed blocks both occur.
                if (i % 4 == 3) above[i] = opaque ? 255 : above[i] < 96 ? 0 : above[i] > 160 ? 255 : above[i];
            }
            // Halves until both sides are one, checking every level of the chain.
            int width = size[0], height = size[1], checked = 0;
            while (width > 1 || height > 1) {
                const int targetWidth = std::max(1, width / 2), targetHeight = std::max(1, height / 2);
                std::vector<uint8_t> expected(static_cast<size_t>(targetWidth) * targetHeight * 4);
                for (int y = 0; y < targetHeight; ++y)
                    for (int x = 0; x < targetWidth; ++x) {
                        // weighted sums linear colour times alpha, plain the linear colour alone;
                        // plain is used only when the whole block has alpha 0, so such a block
                        // keeps its colour instead of dividing by zero.
                        double weighted[3] = {}, plain[3] = {};
                        unsigned alpha = 0, count = 0;
                        for (int row : block(y, targetHeight, height))
                            for (int column : block(x, targetWidth, width)) {
                                const uint8_t* pixel = &above[(static_cast<size_t>(row) * width + column) * 4];
                                for (int channel = 0; channel < 3; ++channel) {
                                    weighted[channel] += toLinear(pixel[channel]) * pixel[3];
                                    plain[channel] += toLinear(pixel[channel]);
                                }
                                alpha += pixel[3];
                                ++count;
                            }
                        uint8_t* out = &expected[(static_cast<size_t>(y) * targetWidth + x) * 4];
                        for (int channel = 0; channel < 3; ++channel)
                            out[channel] = static_cast<uint8_t>(
                                toSrgb(alpha > 0 ? weighted[channel] / alpha : plain[channel] / count));
                        // Alpha is the rounded plain mean: alphas 255, 0, 0, 0 give (255 + 2) / 4
                        // = 64.
                        out[3] = static_cast<uint8_t>((alpha + count / 2) / count);
                    }
                std::vector<uint8_t> got(expected.size());
                // One call computes target rows 0 to targetHeight, the whole level, from the full
                // source.
                AverageDownRows({above.data(), width, height, 0, height}, 0, targetHeight, got.data());
                for (size_t i = 0; i < got.size(); ++i) {
                    // Float sums against double ones: a value on a rounding edge may land one step off.
                    ASSERT_NEAR(got[i], expected[i], 1) << "level " << checked + 1 << " byte " << i;
                }
                // Each level is computed from the function's own previous level, so a one-step
                // difference at one level is not carried into the next expectation.
                above = std::move(got);
                width = targetWidth;
                height = targetHeight;
                ++checked;
            }
            // The number of halvings is the bit width of the longer side less one: 129 has bit
            // width 8, giving 7 levels below the top (129, 64, 32, 16, 8, 4, 2, 1), and 1 x 1
            // gives none.
            EXPECT_EQ(checked, std::bit_width(static_cast<unsigned>(std::max(size[0], size[1]))) - 1);
        }
    }
}

TEST_F(Pipeline, FailedWriteKeepsTheOldOutput) {
    std::string output = Job.OutputFolder + "photo.dds";
    WriteFileText(output, "old");
    // A texture, but a temporary path the writer cannot create.
    std::string texture;
    ASSERT_TRUE(EncodeTexture(PictureToBitmap(MakePicture(16, 16)), 0, 1, &texture));
    // The temporary file goes into a folder that does not exist, so the write fails before the old
    // output is touched.
    EXPECT_FALSE(WriteDdsFile(texture, Job.OutputFolder + "missing/kestrixtemp.dds", output, folder + "photo.bmp"));
    EXPECT_TRUE(WriteDdsFile(texture, Job.OutputFolder + "kestrixtemp.dds", Job.OutputFolder + "new.dds",
                             folder + "photo.bmp"));
    EXPECT_EQ(ReadFileText(output), "old");
    EXPECT_EQ(ReadFileText(Job.OutputFolder + "new.dds").substr(0, 4), "DDS ");
    // Only photo.dds and new.dds: the successful write leaves no temporary file and the failed one
    // creates no folder.
    EXPECT_EQ(OutputFolderEntries().size(), 2u);
}

TEST_F(Pipeline, UnreadableInputLeavesTheOutputFolderAsItWas) {
    std::string output = Job.OutputFolder + "photo.dds";
    WriteFileText(output, "old");
    // Starts with "BM" but is no bitmap; the second input does not exist at all. Neither may
    // disturb the existing output.
    WriteFileText(folder + "photo.bmp", "BM this is no bitmap");
    EXPECT_FALSE(Convert(folder + "photo.bmp"));
    EXPECT_FALSE(Convert(folder + "missing.bmp"));
    EXPECT_EQ(ReadFileText(output), "old");
    EXPECT_EQ(OutputFolderEntries(), std::vector<std::string>{"photo.dds"});
}

TEST(OutputDepth, DepthForSourcePicksTheFirstDepthThatHoldsTheSource) {
    BuildFormatCatalogues();
    struct Case {
        const char* format;
        int source;
        int expected;
    };
    const Case cases[] = {
        {"jpg", 16, 24}, {"jpg", 32, 24}, {"jpg", 8, 8}, {"bmp", 16, 16}, {"bmp", 2, 4},
        {"dds", 1, 32},  {"dds", 64, 32}, {"exr", 8, 96}, {"nosuch", 8, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(DepthForSource(c.format, c.source), c.expected) << c.format << " " << c.source;
}

TEST(OutputDepth, EveryRowOfTheTableGivesItsDepth) {
    BuildFormatCatalogues();
    struct Case {
        int depth;
        const char* format;
        int bpp;  // 0: no image
        FREE_IMAGE_TYPE type;
    };
    const Case cases[] = {
        {1, "dds", 1, FIT_BITMAP},    {4, "dds", 4, FIT_BITMAP},   {8, "dds", 8, FIT_BITMAP},
        {8, "jpg", 8, FIT_BITMAP},    {16, "dds", 16, FIT_BITMAP}, {16, "tga", 16, FIT_BITMAP},
        {24, "dds", 24, FIT_BITMAP},  {32, "dds", 32, FIT_BITMAP}, {48, "dds", 48, FIT_RGB16},
        {96, "dds", 96, FIT_RGBF},    {12, "dds", 0, FIT_UNKNOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.depth) + " " + c.format);
        // Manual depth: the converted bitmap must have the listed bits per pixel and FreeImage
        // type; depth 12 is not in the table and gives no image.
        Job.OutputFormat = c.format;
        Job.AutomaticDepth = false;
        Job.OutputBitDepth = c.depth;
        FIBITMAP* image = PictureToBitmap(MakePicture(9, 7));
        FIBITMAP* rgb = FreeImage_ConvertTo24Bits(image);
        FreeImage_Unload(image);
        FIBITMAP* result = ConvertToOutputDepth(rgb);
        if (c.bpp == 0) {
            EXPECT_EQ(result, nullptr);
            continue;
        }
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(static_cast<int>(FreeImage_GetBPP(result)), c.bpp);
        EXPECT_EQ(FreeImage_GetImageType(result), c.type);
        // At 16 bits TGA gets the 5-5-5 layout and DDS the 5-6-5 one, told apart by the green
        // mask.
        if (c.depth == 16) {
            EXPECT_EQ(FreeImage_GetGreenMask(result), std::string(c.format) == "tga" ? FI16_555_GREEN_MASK : FI16_565_GREEN_MASK);
        }
        FreeImage_Unload(result);
    }
    // With automatic depth on DDS an 8-bit source is widened to 32 bits, and the chosen depth is
    // written back into Job.OutputBitDepth.
    Job.OutputFormat = "dds";
    Job.AutomaticDepth = true;
    Job.SourceBitDepth = 8;
    FIBITMAP* result = ConvertToOutputDepth(FreeImage_Allocate(4, 4, 8));
    EXPECT_EQ(Job.OutputBitDepth, 32);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(FreeImage_GetBPP(result), 32u);
    FreeImage_Unload(result);
}

TEST_F(Pipeline, ReducedDepthsStillWriteBgraAndAnUnknownDepthFails) {
    std::string input = folder + "photo.bmp";
    WriteFileText(input, BuildBmp({40, 16, 16, 24, 0, {}, {}, Rows(MakePicture(16, 16), Bgr)}));
    Job.AutomaticDepth = false;
    // A 16 x 16 input gives five levels (16, 8, 4, 2, 1) whatever depth is asked for.
    for (int depth : {1, 8, 48, 96}) {
        Job.OutputBitDepth = depth;
        EXPECT_TRUE(Convert(input)) << depth;
        EXPECT_EQ(ReadDdsLevels(Job.OutputPath).size(), 5u) << depth;
    }
    // Depths that keep the colours must still show the picture: the 16-bit layout is one the raw
    // copy cannot widen by itself.
    const Picture picture = MakePicture(16, 16);
    for (int depth : {16, 24, 48, 96}) {
        SCOPED_TRACE(depth);
        Job.OutputBitDepth = depth;
        ASSERT_TRUE(Convert(input));
        std::vector<Picture> levels = ReadDdsLevels(Job.OutputPath);
        ASSERT_FALSE(levels.empty());
        // The same 1 dB margin below DevIL's own encoding as ExpectMatchesReference applies.
        EXPECT_GE(Psnr(levels.front(), picture), Psnr(EncodeThroughDevil(picture, folder + "bound.dds"), picture) - 1);
    }
    // The last output is removed first, so the empty folder afterwards shows that the failed
    // depth-12 conversion wrote nothing.
    std::filesystem::remove(Job.OutputFolder + "photo.dds");
    Job.OutputBitDepth = 12;
    EXPECT_FALSE(Convert(input));
    EXPECT_TRUE(OutputFolderEntries().empty());
}

TEST_F(Pipeline, SimpleRotationOfA32BitPictureHasOpaqueBackgroundCorners) {
    const Picture picture = MakePicture(24, 16);
    const Picture alphaPicture = MakePicture(24, 16, true);
    const uint32_t argb[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    const uint32_t xrgb[4] = {0xFF0000, 0xFF00, 0xFF, 0};
    struct Case {
        const char* name;
        BmpParts parts;
    };
    const Case cases[] = {
        {"rgb32", {40, 24, 16, 32, 0, {}, {}, MaskedRows32(picture, xrgb)}},
        {"v5-32bit-alpha", {124, 24, 16, 32, 3, {argb, argb + 4}, {}, MaskedRows32(alphaPicture, argb)}},
        {"24bit", {40, 24, 16, 24, 0, {}, {}, Rows(picture, Bgr)}},
    };
    // A 45-degree turn exposes background at all four corners; FF8000 is the expected 255, 128, 0
    // there.
    Settings.Transform.DoImageRotation = 1;
    Settings.Transform.ImageRotation = 45;
    Settings.Transform.ImageRotationBackColor = "FF8000";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string input = folder + c.name + ".bmp";
        WriteFileText(input, BuildBmp(c.parts));
        ASSERT_TRUE(Convert(input));
        std::vector<Picture> levels = ReadDdsLevels(Job.OutputPath);
        ASSERT_FALSE(levels.empty());
        const Picture& top = levels.front();
        for (auto [x, y] : {std::pair{0, 0}, {top.width - 1, 0}, {0, top.height - 1}, {top.width - 1, top.height - 1}}) {
            EXPECT_NEAR(top.At(x, y, 0), 255, 8) << x << "," << y;
            EXPECT_NEAR(top.At(x, y, 1), 128, 8) << x << "," << y;
            EXPECT_NEAR(top.At(x, y, 2), 0, 8) << x << "," << y;
            // Alpha must be exactly 255 even for the 32-bit inputs, the one with an alpha mask
            // included.
            EXPECT_EQ(top.At(x, y, 3), 255) << x << "," << y;
        }
    }
}

TEST_F(Pipeline, NameThatLeavesTheOutputFolderWritesNothing) {
    // Two folders deep, so that "../.." still lands inside the scratch folder.
    Job.OutputFolder = folder + "out/deep/";
    CreateFolder(Job.OutputFolder);
    CreateFolder(Job.OutputFolder + "sub");
    std::string input = folder + "photo.bmp";
    WriteFileText(input, BuildBmp({40, 8, 8, 24, 0, {}, {}, Rows(MakePicture(8, 8), Bgr)}));
    const std::string victim = folder + "out/victim.txt";
    WriteFileText(victim, "mine");
    // The settings and profile files exist before the snapshot, so writing them later changes no
    // entry name; entries compares names only, recursively and sorted.
    WriteFileText(folder + "config.ini", "");
    WriteFileText(folder + "profile.ini", "");
    auto entries = [](const std::string& path) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
            names.push_back(entry.path().lexically_relative(path).string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = entries(folder);

    // The mask reaches the settings from the settings file, a profile or an option alike.
    auto fromSettingsFile = [&](const std::string& mask) {
        // The mask is written out with the settings file text, then the defaults are restored and
        // that file is loaded, so the mask arrives only through the file.
        Settings.Advanced.FilenameMask = mask;
        const std::string text = SettingsFileText();
        ApplyDefaults(true);
        Settings.SettingsPath = folder + "config.ini";
        WriteFileText(Settings.SettingsPath, text);
        LoadSettings();
    };
    auto fromProfile = [&](const std::string& mask) {
        WriteFileText(folder + "profile.ini", "[CLI]\n--filename-mask=" + mask + "\n");
        ASSERT_TRUE(LoadProfile(folder + "profile.ini"));
    };
    auto fromOption = [&](const std::string& mask) {
        // The option is found by its name in capitals, and the test requires an empty result from
        // applying it.
        ASSERT_EQ(ApplyOption(*FindOption("--FILENAME-MASK"), mask), "");
    };
    const std::vector<std::function<void(const std::string&)>> sources = {fromSettingsFile, fromProfile, fromOption};
    for (const auto& setMask : sources) {
        // The first two masks climb out of the output folder, the third does so after entering
        // sub, and the last is an absolute path; each must fail, add no entry under the scratch
        // folder and leave the victim file as it was.
        for (const char* mask : {"../victim.txt", "../../x_%filename%.%ext%", "sub/../../victim.txt", "/tmp/%filename%.%ext%"}) {
            SCOPED_TRACE(mask);
            ApplyDefaults(true);
            setMask(mask);
            // Confirms the mask really arrived through each source before the conversion runs.
            ASSERT_EQ(Settings.Advanced.FilenameMask, mask);
            EXPECT_FALSE(Convert(input));
            EXPECT_EQ(entries(folder), before);
            EXPECT_EQ(ReadFileText(victim), "mine");
        }
        ApplyDefaults(true);
        // A mask into a subfolder that stays inside the output folder must still work.
        setMask("sub/%filename%.%ext%");
        EXPECT_TRUE(Convert(input));
        EXPECT_EQ(ReadFileText(Job.OutputFolder + "sub/photo.dds").substr(0, 4), "DDS ");
        // The output is removed so the next source's comparison with the first snapshot still
        // holds.
        std::filesystem::remove(Job.OutputFolder + "sub/photo.dds");
    }
}
