// Reading DDS files back (DevIL, ImageMagick, Pillow and a small decoder of our own), and the DXT1
// quality bound the converter is held to.
#pragma once
#include <FreeImage.h>
#include <IL/il.h>
#include <IL/ilu.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/test_support.h"

// RGBA, 8 bits a channel, rows top-down.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    uint8_t At(int x, int y, int channel) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + channel]; }
};

inline void InitialiseDevil() {
    static bool done = false;
    if (done) return;
    ilInit();
    iluInit();
    done = true;
}

// A DevIL image, bound while it lives and deleted however the test leaves its scope.
struct BoundDevilImage {
    ILuint name = 0;
    BoundDevilImage() {
        ilGenImages(1, &name);
        ilBindImage(name);
    }
    ~BoundDevilImage() { ilDeleteImages(1, &name); }
    BoundDevilImage(const BoundDevilImage&) = delete;
    BoundDevilImage& operator=(const BoundDevilImage&) = delete;
};

inline Picture CopyBoundLevel() {
    Picture picture;
    picture.width = ilGetInteger(IL_IMAGE_WIDTH);
    picture.height = ilGetInteger(IL_IMAGE_HEIGHT);
    picture.rgba.resize(static_cast<size_t>(picture.width) * picture.height * 4);
    ilCopyPixels(0, 0, 0, picture.width, picture.height, 1, IL_RGBA, IL_UNSIGNED_BYTE, picture.rgba.data());
    if (ilGetInteger(IL_IMAGE_ORIGIN) == IL_ORIGIN_LOWER_LEFT) {
        size_t row = static_cast<size_t>(picture.width) * 4;
        for (int y = 0; y < picture.height / 2; ++y)
            std::swap_ranges(picture.rgba.begin() + y * row, picture.rgba.begin() + (y + 1) * row,
                             picture.rgba.begin() + (picture.height - 1 - y) * row);
    }
    return picture;
}

// Every level of a DDS file, decoded by DevIL; empty when it cannot be read.
inline std::vector<Picture> ReadDdsLevels(const std::string& path) {
    InitialiseDevil();
    std::vector<Picture> levels;
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    if (ilLoad(IL_DDS, path.c_str())) {
        levels.push_back(CopyBoundLevel());
        for (ILuint number = 1;; ++number) {
            ilBindImage(name);
            if (!ilActiveMipmap(number)) break;
            levels.push_back(CopyBoundLevel());
        }
    }
    ilDeleteImages(1, &name);
    return levels;
}

// The mipmap count the DDS header declares (1 when the file has no mipmap flag).
inline int DdsHeaderLevelCount(const std::string& path) {
    std::string data = ReadFileText(path);
    if (data.size() < 128 || data.compare(0, 4, "DDS ") != 0) return 0;
    auto read32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(data[at]) | static_cast<uint8_t>(data[at + 1]) << 8 |
                                     static_cast<uint8_t>(data[at + 2]) << 16 | static_cast<uint8_t>(data[at + 3]) << 24);
    };
    uint32_t count = read32(28);
    return count == 0 ? 1 : static_cast<int>(count);
}

inline int ExpectedLevelCount(int width, int height) {
    int largest = std::max(width, height), levels = 1;
    while (largest > 1) {
        largest /= 2;
        ++levels;
    }
    return levels;
}

// Any picture FreeImage reads (the PNG references, fixtures), as RGBA top-down.
inline Picture ReadPicture(const std::string& path) {
    Picture picture;
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(path.c_str(), 0);
    FIBITMAP* loaded = FreeImage_Load(format, path.c_str(), 0);
    if (!loaded) return picture;
    FIBITMAP* image = FreeImage_ConvertTo32Bits(loaded);
    FreeImage_Unload(loaded);
    if (!image) return picture;
    picture.width = static_cast<int>(FreeImage_GetWidth(image));
    picture.height = static_cast<int>(FreeImage_GetHeight(image));
    picture.rgba.resize(static_cast<size_t>(picture.width) * picture.height * 4);
    for (int y = 0; y < picture.height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(image, picture.height - 1 - y);
        for (int x = 0; x < picture.width; ++x) {
            uint8_t* out = &picture.rgba[(static_cast<size_t>(y) * picture.width + x) * 4];
            out[0] = line[4 * x + FI_RGBA_RED];
            out[1] = line[4 * x + FI_RGBA_GREEN];
            out[2] = line[4 * x + FI_RGBA_BLUE];
            out[3] = line[4 * x + FI_RGBA_ALPHA];
        }
    }
    FreeImage_Unload(image);
    return picture;
}

// What DevIL's DDS writer, with its defaults, makes of a picture: the bound every converted
// file is measured against.
inline Picture EncodeThroughDevil(const Picture& picture, const std::string& scratchPath) {
    InitialiseDevil();
    ILuint name = 0;
    ilGenImages(1, &name);
    ilBindImage(name);
    // Top-down BGRA with an upper-left origin, as the converter hands its pictures over.
    std::vector<uint8_t> bgra(picture.rgba.size());
    for (size_t i = 0; i < picture.rgba.size(); i += 4) {
        bgra[i] = picture.rgba[i + 2];
        bgra[i + 1] = picture.rgba[i + 1];
        bgra[i + 2] = picture.rgba[i];
        bgra[i + 3] = picture.rgba[i + 3];
    }
    ilTexImage(picture.width, picture.height, 1, 4, IL_BGRA, IL_UNSIGNED_BYTE, bgra.data());
    ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
    ilEnable(IL_FILE_OVERWRITE);
    ilSave(IL_DDS, scratchPath.c_str());
    ilDeleteImages(1, &name);
    std::vector<Picture> levels = ReadDdsLevels(scratchPath);
    std::remove(scratchPath.c_str());
    return levels.empty() ? Picture{} : levels.front();
}

// Of one channel (0 red to 3 alpha) alone; 99 for identical channels, -1 when the sizes differ.
inline double ChannelPsnr(const Picture& first, const Picture& second, int channel) {
    if (first.width != second.width || first.height != second.height || first.rgba.empty()) return -1;
    double sum = 0;
    for (size_t i = static_cast<size_t>(channel); i < first.rgba.size(); i += 4) {
        const double difference = static_cast<double>(first.rgba[i]) - second.rgba[i];
        sum += difference * difference;
    }
    if (sum == 0) return 99;
    return 10 * std::log10(255.0 * 255.0 / (sum / static_cast<double>(first.rgba.size() / 4)));
}

// Over all four channels of the pixels `second` shows (alpha not 0, or every pixel when
// onlyVisible is false); 99 for identical pictures, -1 when the sizes differ.
inline double Psnr(const Picture& first, const Picture& second, bool onlyVisible = false) {
    if (first.width != second.width || first.height != second.height || first.rgba.empty()) return -1;
    double sum = 0;
    size_t count = 0;
    for (size_t i = 0; i < first.rgba.size(); i += 4) {
        if (onlyVisible && second.rgba[i + 3] == 0) continue;
        for (size_t c = i; c < i + 4; ++c) {
            double difference = static_cast<double>(first.rgba[c]) - second.rgba[c];
            sum += difference * difference;
        }
        count += 4;
    }
    if (sum == 0) return 99;
    double mse = sum / static_cast<double>(count);
    return 10 * std::log10(255.0 * 255.0 / mse);
}

inline uint32_t Read32(const std::string& data, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(data[at]) | static_cast<uint8_t>(data[at + 1]) << 8 |
                                 static_cast<uint8_t>(data[at + 2]) << 16 | static_cast<uint8_t>(data[at + 3]) << 24);
}

// The four colours of a BC1 block (three and transparent black when the first endpoint is not above
// the second), each RGBA.
inline void Bc1Palette(const uint8_t* block, bool forceFourColours, uint8_t palette[4][4]) {
    const unsigned c0 = block[0] | block[1] << 8, c1 = block[2] | block[3] << 8;
    auto expand = [](unsigned c, uint8_t* out) {
        out[0] = static_cast<uint8_t>((c >> 11 & 31) * 255 / 31);
        out[1] = static_cast<uint8_t>((c >> 5 & 63) * 255 / 63);
        out[2] = static_cast<uint8_t>((c & 31) * 255 / 31);
        out[3] = 255;
    };
    expand(c0, palette[0]);
    expand(c1, palette[1]);
    const bool four = forceFourColours || c0 > c1;
    for (int channel = 0; channel < 3; ++channel) {
        const int a = palette[0][channel], b = palette[1][channel];
        palette[2][channel] = static_cast<uint8_t>(four ? (2 * a + b) / 3 : (a + b) / 2);
        palette[3][channel] = static_cast<uint8_t>(four ? (a + 2 * b) / 3 : 0);
    }
    palette[2][3] = 255;
    palette[3][3] = four ? 255 : 0;
}

inline void Bc3Alphas(const uint8_t* block, uint8_t alphas[8]) {
    alphas[0] = block[0];
    alphas[1] = block[1];
    for (int i = 1; i < 7; ++i) {
        if (alphas[0] > alphas[1])
            alphas[i + 1] = static_cast<uint8_t>(((7 - i) * alphas[0] + i * alphas[1]) / 7);
        else if (i < 5)
            alphas[i + 1] = static_cast<uint8_t>(((5 - i) * alphas[0] + i * alphas[1]) / 5);
    }
    if (alphas[0] <= alphas[1]) {
        alphas[6] = 0;
        alphas[7] = 255;
    }
}

// Every level of a DDS file in DXT1, DXT5 or 32-bit BGRA, decoded here; empty when the header is
// none of those or the data is short.
inline std::vector<Picture> DecodeDds(const std::string& data) {
    std::vector<Picture> levels;
    if (data.size() < 128 || data.compare(0, 4, "DDS ") != 0) return levels;
    int width = static_cast<int>(Read32(data, 16)), height = static_cast<int>(Read32(data, 12));
    const int count = std::max<int>(1, static_cast<int>(Read32(data, 28)));
    const std::string fourCc = data.substr(84, 4);
    const bool dxt1 = fourCc == "DXT1", dxt5 = fourCc == "DXT5";
    if (!dxt1 && !dxt5 && !(Read32(data, 80) & 0x40 && Read32(data, 88) == 32)) return levels;
    size_t at = 128;
    for (int level = 0; level < count; ++level) {
        Picture picture{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
        const size_t bytes = dxt1 || dxt5 ? static_cast<size_t>((width + 3) / 4) * ((height + 3) / 4) * (dxt1 ? 8 : 16)
                                          : static_cast<size_t>(width) * height * 4;
        if (at + bytes > data.size()) return {};
        const uint8_t* in = reinterpret_cast<const uint8_t*>(data.data()) + at;
        if (!dxt1 && !dxt5) {
            for (size_t i = 0; i < picture.rgba.size(); i += 4) {
                picture.rgba[i] = in[i + 2];
                picture.rgba[i + 1] = in[i + 1];
                picture.rgba[i + 2] = in[i];
                picture.rgba[i + 3] = in[i + 3];
            }
        } else {
            for (int by = 0; by < (height + 3) / 4; ++by)
                for (int bx = 0; bx < (width + 3) / 4; ++bx, in += dxt1 ? 8 : 16) {
                    uint8_t palette[4][4], alphas[8];
                    const uint8_t* colour = dxt5 ? in + 8 : in;
                    Bc1Palette(colour, dxt5, palette);
                    if (dxt5) Bc3Alphas(in, alphas);
                    uint64_t alphaBits = 0;
                    for (int i = 0; i < 6; ++i) alphaBits |= static_cast<uint64_t>(in[2 + i]) << (8 * i);
                    for (int p = 0; p < 16; ++p) {
                        const int x = bx * 4 + p % 4, y = by * 4 + p / 4;
                        if (x >= width || y >= height) continue;
                        uint8_t* out = &picture.rgba[(static_cast<size_t>(y) * width + x) * 4];
                        std::copy_n(palette[colour[4 + p / 4] >> (2 * (p % 4)) & 3], 4, out);
                        if (dxt5) out[3] = alphas[alphaBits >> (3 * p) & 7];
                    }
                }
        }
        levels.push_back(std::move(picture));
        at += bytes;
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
    }
    return levels;
}

// Other programs that read DDS files: ImageMagick's convert and Debian's Pillow.
enum class OtherReader { ImageMagick, Pillow };
inline bool OtherReaderInstalled(OtherReader reader) {
    if (reader == OtherReader::ImageMagick) return std::filesystem::exists("/usr/bin/convert");
    return RunCommand("/usr/bin/python3 -c 'import PIL' 2>/dev/null").exitStatus == 0;
}

// The top level as the other program reads it, RGBA; empty when it cannot.
inline Picture ReadTopLevelWith(OtherReader reader, const std::string& path, int width, int height) {
    const std::string raw = path + ".rgba";
    std::string command;
    if (reader == OtherReader::ImageMagick) {
        command = "/usr/bin/convert '" + path + "' -alpha on -depth 8 'rgba:" + raw + "'";
    } else {
        command = "/usr/bin/python3 -c 'import sys; from PIL import Image; "
                  "open(sys.argv[2], \"wb\").write(Image.open(sys.argv[1]).convert(\"RGBA\").tobytes())' '" +
                  path + "' '" + raw + "'";
    }
    Picture picture;
    if (RunCommand(command).exitStatus == 0) {
        std::string bytes = ReadFileText(raw);
        if (bytes.size() == static_cast<size_t>(width) * height * 4)
            picture = {width, height, std::vector<uint8_t>(bytes.begin(), bytes.end())};
    }
    std::remove(raw.c_str());
    return picture;
}
