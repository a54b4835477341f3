// The texture writer: the format each picture gets, the file every reader loads, the chain's
// light and the bytes that do not depend on the number of threads.
#include <FreeImage.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/dds_check.h"
#include "engine/texture/texture.h"
#include "support/test_support.h"

namespace {

enum class Alpha { Opaque, Binary, Smooth };

// Gradients, a sharp-edged box and fine stripes, top-down RGBA, with the alpha asked for: none, a
// cut-out (transparent right third) or a fade from left to right.
Picture MakeSource(int width, int height, Alpha alpha) {
    Picture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &picture.rgba[(static_cast<size_t>(y) * width + x) * 4];
            const bool box = x > width / 5 && x < width / 2 && y > height / 3 && y < height * 3 / 4;
            p[0] = box ? 230 : static_cast<uint8_t>(x * 255 / std::max(1, width - 1));
            p[1] = box ? 30 : static_cast<uint8_t>(y * 255 / std::max(1, height - 1));
            p[2] = static_cast<uint8_t>(y % 6 < 3 ? 60 + x : 180 - x / 2);
            p[3] = alpha == Alpha::Opaque   ? 255
                   : alpha == Alpha::Binary ? (x >= width * 2 / 3 ? 0 : 255)
                                            : static_cast<uint8_t>(x * 255 / std::max(1, width - 1));
        }
    return picture;
}

// As FreeImage holds it: 24 bits for an opaque picture, 32 otherwise.
FIBITMAP* ToBitmap(const Picture& picture, bool withAlpha) {
    FIBITMAP* image = FreeImage_Allocate(picture.width, picture.height, withAlpha ? 32 : 24);
    const int step = withAlpha ? 4 : 3;
    for (int y = 0; y < picture.height; ++y) {
        BYTE* line = FreeImage_GetScanLine(image, picture.height - 1 - y);
        for (int x = 0; x < picture.width; ++x, line += step) {
            line[FI_RGBA_RED] = picture.At(x, y, 0);
            line[FI_RGBA_GREEN] = picture.At(x, y, 1);
            line[FI_RGBA_BLUE] = picture.At(x, y, 2);
            if (withAlpha) line[FI_RGBA_ALPHA] = picture.At(x, y, 3);
        }
    }
    return image;
}

std::string Encode(const Picture& picture, Alpha alpha, int compression, int threads) {
    std::string file;
    EXPECT_TRUE(EncodeTexture(ToBitmap(picture, alpha != Alpha::Opaque), compression, threads, &file));
    return file;
}

// The colour channels only, over the pixels the source shows.
double ColourPsnr(const Picture& decoded, const Picture& source) {
    Picture a = decoded, b = source;
    for (size_t i = 3; i < a.rgba.size(); i += 4) a.rgba[i] = b.rgba[i] = 255;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        if (source.rgba[i + 3] == 0) std::fill_n(&a.rgba[i], 3, 0), std::fill_n(&b.rgba[i], 3, 0);
    return Psnr(a, b);
}

TEST(Texture, FormatFollowsThePictureAndEveryReaderLoadsIt) {
    const std::string folder = ScratchFolder("texture-formats");
    struct Case {
        const char* name;
        Alpha alpha;
        int compression;
        const char* fourCc;  // "" for 32-bit BGRA
    };
    const Case cases[] = {
        {"opaque-automatic", Alpha::Opaque, 0, "DXT1"}, {"binary-automatic", Alpha::Binary, 0, "DXT5"},
        {"smooth-automatic", Alpha::Smooth, 0, "DXT5"}, {"smooth-dxt1", Alpha::Smooth, 1, "DXT1"},
        {"opaque-dxt5", Alpha::Opaque, 2, "DXT5"},      {"smooth-none", Alpha::Smooth, 3, ""},
        {"binary-out-of-range", Alpha::Binary, 7, "DXT5"}, {"opaque-negative", Alpha::Opaque, -1, "DXT1"},
    };
    const OtherReader others[] = {OtherReader::ImageMagick, OtherReader::Pillow};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Picture source = MakeSource(67, 45, c.alpha);
        const std::string file = Encode(source, c.alpha, c.compression, 2);
        ASSERT_GE(file.size(), 128u);
        const bool blocks = *c.fourCc != 0;
        EXPECT_EQ(Read32(file, 80), blocks ? 0x4u : 0x41u);
        if (blocks) {
            EXPECT_EQ(file.substr(84, 4), c.fourCc);
        }

        const std::vector<Picture> levels = DecodeDds(file);
        ASSERT_EQ(static_cast<int>(levels.size()), LevelCount(67, 45));
        const Picture& top = levels.front();
        if (!blocks) {
            EXPECT_EQ(Psnr(top, source), 99);
        } else {
            EXPECT_GE(ColourPsnr(top, source), 30);
            const double alpha = ChannelPsnr(top, source, 3);
            if (std::string(c.fourCc) == "DXT1") {
                Picture opaque = top;
                for (size_t i = 3; i < opaque.rgba.size(); i += 4) opaque.rgba[i] = 255;
                EXPECT_EQ(ChannelPsnr(top, opaque, 3), 99);  // alpha dropped
            } else if (c.alpha == Alpha::Binary) {
                EXPECT_EQ(alpha, 99);  // a cut-out keeps its alpha exactly
            } else if (c.alpha == Alpha::Smooth) {
                EXPECT_GE(alpha, 45);
            }
        }

        const std::string path = folder + c.name + ".dds";
        std::ofstream(path, std::ios::binary) << file;
        const std::vector<Picture> devil = ReadDdsLevels(path);
        ASSERT_EQ(devil.size(), levels.size()) << "DevIL";
        // Readers round the blocks' in-between colours each their own way.
        for (size_t i = 0; i < levels.size(); ++i) EXPECT_GE(Psnr(devil[i], levels[i]), 40) << "DevIL, level " << i;
        for (OtherReader reader : others) {
            if (!OtherReaderInstalled(reader)) continue;
            const Picture read = ReadTopLevelWith(reader, path, 67, 45);
            // DXT1 has no alpha to speak of: readers differ on whether they show one.
            EXPECT_GE(blocks && std::string(c.fourCc) == "DXT1" ? ColourPsnr(read, top) : Psnr(read, top), 40)
                << (reader == OtherReader::ImageMagick ? "ImageMagick" : "Pillow");
        }
    }
}

// The decoder the other tests lean on reads blocks as ImageMagick does.
TEST(Texture, TestDecoderAgreesWithImageMagick) {
    if (!OtherReaderInstalled(OtherReader::ImageMagick)) GTEST_SKIP() << "ImageMagick is not installed";
    const std::string folder = ScratchFolder("texture-decoder");
    for (Alpha alpha : {Alpha::Opaque, Alpha::Smooth}) {
        const std::string file = Encode(MakeSource(64, 32, alpha), alpha, 0, 1);
        const std::string path = folder + "check.dds";
        std::ofstream(path, std::ios::binary) << file;
        const Picture ours = DecodeDds(file).front();
        EXPECT_GE(Psnr(ReadTopLevelWith(OtherReader::ImageMagick, path, 64, 32), ours), 50);
    }
}

TEST(Texture, BytesDoNotDependOnTheNumberOfThreads) {
    struct Case {
        int width, height;
        Alpha alpha;
        int compression;
    };
    const Case cases[] = {{300, 200, Alpha::Opaque, 0}, {257, 131, Alpha::Smooth, 0}, {129, 1030, Alpha::Binary, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Picture source = MakeSource(c.width, c.height, c.alpha);
        const std::string one = Encode(source, c.alpha, c.compression, 1);
        EXPECT_EQ(Encode(source, c.alpha, c.compression, 2), one);
        EXPECT_EQ(Encode(source, c.alpha, c.compression, 5), one);
    }
}

// Stored uncompressed, every level is exactly the chain of box averages of the source: however the
// top level is cut into strips and wherever the level below it is kept meanwhile.
TEST(Texture, UncompressedLevelsAreTheChainOfAverages) {
    struct Case {
        int width, height;
        Alpha alpha;
    };
    const Case cases[] = {{300, 133, Alpha::Smooth}, {97, 200, Alpha::Opaque}, {1, 67, Alpha::Binary}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Picture expected = MakeSource(c.width, c.height, c.alpha);
        const std::vector<Picture> levels = DecodeDds(Encode(expected, c.alpha, 3, 2));
        ASSERT_EQ(static_cast<int>(levels.size()), LevelCount(c.width, c.height));
        for (size_t i = 0; i < levels.size(); ++i) {
            ASSERT_EQ(levels[i].rgba, expected.rgba) << "level " << i;
            Picture below{BelowSide(expected.width), BelowSide(expected.height), {}};
            below.rgba.resize(static_cast<size_t>(below.width) * below.height * 4);
            AverageDownRows({expected.rgba.data(), expected.width, expected.height, 0, expected.height}, 0,
                            below.height, below.rgba.data());
            expected = std::move(below);
        }
    }
}

TEST(Texture, HeaderAndLevelsOverSizes) {
    const int sizes[][2] = {{1, 1}, {1, 7}, {7, 1}, {3, 5}, {4, 4}, {6, 2}, {64, 16}, {16384, 1}, {1, 16384}};
    for (const auto& size : sizes) {
        for (int compression : {1, 2, 3}) {
            const int width = size[0], height = size[1];
            SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height) + " compression " +
                         std::to_string(compression));
            // Colours on one line through RGB, which a block can hold, so only the edges' padding can spoil them.
            Picture source{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 255)};
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    uint8_t* p = &source.rgba[(static_cast<size_t>(y) * width + x) * 4];
                    const int v = (x * 3 + y * 2) % 256;
                    p[0] = static_cast<uint8_t>(v);
                    p[1] = static_cast<uint8_t>(v / 2 + 40);
                    p[2] = static_cast<uint8_t>(255 - v);
                }
            const std::string file = Encode(source, Alpha::Opaque, compression, 2);
            const bool blocks = compression != 3;
            size_t expectedBytes = 128, topBytes = 0;
            int levels = 0;
            for (int w = width, h = height;; w = std::max(1, w / 2), h = std::max(1, h / 2)) {
                const size_t bytes = blocks ? static_cast<size_t>((w + 3) / 4) * ((h + 3) / 4) * (compression == 1 ? 8 : 16)
                                            : static_cast<size_t>(w) * h * 4;
                if (levels++ == 0) topBytes = bytes;
                expectedBytes += bytes;
                if (w == 1 && h == 1) break;
            }
            ASSERT_EQ(file.size(), expectedBytes);
            EXPECT_EQ(file.substr(0, 4), "DDS ");
            EXPECT_EQ(Read32(file, 4), 124u);
            EXPECT_EQ(Read32(file, 8), blocks ? 0xA1007u : 0x2100Fu);
            EXPECT_EQ(Read32(file, 12), static_cast<uint32_t>(height));
            EXPECT_EQ(Read32(file, 16), static_cast<uint32_t>(width));
            EXPECT_EQ(Read32(file, 20), blocks ? topBytes : static_cast<uint32_t>(width) * 4);
            EXPECT_EQ(Read32(file, 28), static_cast<uint32_t>(levels));
            EXPECT_EQ(Read32(file, 76), 32u);
            if (!blocks) {  // 32-bit BGRA masks
                EXPECT_EQ(Read32(file, 88), 32u);
                EXPECT_EQ(Read32(file, 92), 0xFF0000u);
                EXPECT_EQ(Read32(file, 96), 0xFF00u);
                EXPECT_EQ(Read32(file, 100), 0xFFu);
                EXPECT_EQ(Read32(file, 104), 0xFF000000u);
            }
            EXPECT_EQ(Read32(file, 108), 0x401008u);
            const std::vector<Picture> decoded = DecodeDds(file);
            ASSERT_EQ(static_cast<int>(decoded.size()), levels);
            // Edge blocks repeat the edge pixels, so even a partial block keeps the picture's colours.
            EXPECT_GE(Psnr(decoded.front(), source), blocks ? 35 : 99);
        }
    }
}

// Half the light of white is sRGB 188; a transparent pixel lends no colour, a wholly transparent
// box keeps its plain average.
TEST(MipChain, AveragesLightAndKeepsTransparentColourOut) {
    struct Case {
        const char* name;
        std::vector<uint8_t> box;  // 2 x 2, RGBA
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {"black-and-white", {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255}, {188, 188, 188, 255}},
        {"one-visible-red", {255, 0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0}, {255, 0, 0, 64}},
        {"all-transparent", {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {188, 0, 0, 0}},
        {"half-covered-grey", {128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128},
         {128, 128, 128, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> out(4);
        AverageDownRows({c.box.data(), 2, 2, 0, 2}, 0, 1, out.data());
        EXPECT_EQ(out, c.expected);
    }
}

// A texture whose memory cannot be had fails and leaves nothing behind.
TEST(Texture, MemoryThatRunsOutFailsTheTexture) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory needs the address space this limits";
#else
    // The largest picture, loaded as a header without pixels: the texture must fail at its first
    // allocation (the file's 171 MB), before it reads a pixel.
    const std::string path = ScratchFolder("texture-memory") + "largest.bmp";
    ASSERT_TRUE(WriteTestBmp(path, 4, 4));
    std::string header = ReadFileText(path);
    for (size_t at : {18, 22}) header.replace(at, 4, std::string("\0\x40\0\0", 4));  // 16384 wide and high
    WriteFileText(path, header);
    FIBITMAP* image = FreeImage_Load(FIF_BMP, path.c_str(), FIF_LOAD_NOPIXELS);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(FreeImage_GetWidth(image), 16384u);
    ASSERT_EQ(FreeImage_GetBPP(image), 24u);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The address space in use now and 16 MB more.
        std::ifstream statm("/proc/self/statm");
        unsigned long pages = 0;
        statm >> pages;
        const rlim_t limit = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (16u << 20);
        const rlimit bound{limit, limit};
        setrlimit(RLIMIT_AS, &bound);
        std::string file;
        const bool made = EncodeTexture(image, 0, 2, &file);
        _exit(!made && file.empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    FreeImage_Unload(image);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
#endif
}

}  // namespace
