// The DDS container: the magic, the 124-byte header, then every level in order.
#include <algorithm>
#include <cstring>

#include "engine/texture/texture.h"

namespace {

// Little-endian whatever the host order: 0x11223344 is stored as 44 33 22 11.
void Put32(uint8_t* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

constexpr uint32_t kCaps = 0x1, kHeight = 0x2, kWidth = 0x4, kPitch = 0x8, kPixelFormat = 0x1000,
                   kMipmapCount = 0x20000, kLinearSize = 0x80000;
constexpr uint32_t kAlphaPixels = 0x1, kFourCc = 0x4, kRgb = 0x40;
constexpr uint32_t kComplex = 0x8, kTexture = 0x1000, kMipmap = 0x400000;

}  // namespace

// Counts halvings of the longer side down to 1: 300 x 100 gives 300, 150, 75, 37, 18, 9, 4, 2, 1,
// which is 9 levels.
int LevelCount(int width, int height) {
    int levels = 1;
    for (int side = std::max(width, height); side > 1; side /= 2) ++levels;
    return levels;
}

// Header plus each level, with the sides shrunk by BelowSide in the same order the levels follow
// in the file.
size_t DdsFileBytes(int width, int height, TextureFormat format) {
    size_t bytes = kDdsHeaderBytes;
    for (int level = LevelCount(width, height); level > 0; --level) {
        bytes += LevelBytes(width, height, format);
        width = BelowSide(width);
        height = BelowSide(height);
    }
    return bytes;
}

void WriteDdsHeader(int width, int height, TextureFormat format, uint8_t* out) {
    std::memset(out, 0, kDdsHeaderBytes);
    std::memcpy(out, "DDS ", 4);
    // Block formats record the top level's byte size, and uncompressed BGRA records its row pitch.
    const bool blocks = format != TextureFormat::BGRA;
    Put32(out + 4, 124);
    Put32(out + 8, kCaps | kHeight | kWidth | kPixelFormat | kMipmapCount | (blocks ? kLinearSize : kPitch));
    Put32(out + 12, static_cast<uint32_t>(height));
    Put32(out + 16, static_cast<uint32_t>(width));
    Put32(out + 20, static_cast<uint32_t>(blocks ? LevelBytes(width, height, format) : BandBytes(width, format)));
    Put32(out + 28, static_cast<uint32_t>(LevelCount(width, height)));
    uint8_t* pixelFormat = out + 76;
    Put32(pixelFormat, 32);
    if (blocks) {
        Put32(pixelFormat + 4, kFourCc);
        std::memcpy(pixelFormat + 8, format == TextureFormat::DXT1 ? "DXT1" : "DXT5", 4);
    } else {
        // With these masks, each pixel is stored in memory as blue, green, red, alpha.
        Put32(pixelFormat + 4, kRgb | kAlphaPixels);
        Put32(pixelFormat + 12, 32);
        Put32(pixelFormat + 16, 0x00FF0000);
        Put32(pixelFormat + 20, 0x0000FF00);
        Put32(pixelFormat + 24, 0x000000FF);
        Put32(pixelFormat + 28, 0xFF000000);
    }
    Put32(out + 108, kTexture | kMipmap | kComplex);
}
