// The top level, read row by row out of the FreeImage picture: 24- and 32-bit pictures need no
// intermediate full-size conversion.
#include <cstring>
#include <new>

#include "engine/texture/texture.h"

namespace {

// High-precision pictures (the 48- and 96-bit depths) come back to 8 bits a channel, the float one
// clamped rather than tone-mapped so its colours stay.
FIBITMAP* ToEightBitChannels(FIBITMAP* image) {
    // Returns the same bitmap or a new one, never both. The caller tells them apart by comparing
    // pointers and releases the argument when they differ. Float RGB leaves the switch and is
    // converted by hand below.
    switch (FreeImage_GetImageType(image)) {
        case FIT_BITMAP: return image;
        case FIT_RGB16:
        case FIT_RGBA16: return FreeImage_ConvertTo32Bits(image);
        case FIT_RGBF: break;
        default: return FreeImage_ConvertToStandardType(image, TRUE);
    }
    const unsigned width = FreeImage_GetWidth(image), height = FreeImage_GetHeight(image);
    // Twenty-four bits, because float RGB carries no alpha to keep.
    FIBITMAP* result = FreeImage_Allocate(width, height, 24);
    if (!result) return nullptr;
    // Rounds to the nearest byte after clamping: 0.5 gives 128 (0.5 * 255 + 0.5 = 128.0), 1.2
    // gives 255 and -0.1 gives 0.
    auto clamp = [](float value) {
        return static_cast<BYTE>(value <= 0 ? 0 : value >= 1 ? 255 : static_cast<int>(value * 255 + 0.5f));
    };
    for (unsigned y = 0; y < height; ++y) {
        const FIRGBF* in = reinterpret_cast<const FIRGBF*>(FreeImage_GetScanLine(image, y));
        BYTE* out = FreeImage_GetScanLine(result, y);
        for (unsigned x = 0; x < width; ++x, out += 3) {
            out[FI_RGBA_RED] = clamp(in[x].red);
            out[FI_RGBA_GREEN] = clamp(in[x].green);
            out[FI_RGBA_BLUE] = clamp(in[x].blue);
        }
    }
    return result;
}

// These are the only two layouts CopyTopRows can walk, at 3 or 4 bytes a pixel.
bool IsDirect(FIBITMAP* image) {
    const unsigned bpp = FreeImage_GetBPP(image);
    return FreeImage_GetImageType(image) == FIT_BITMAP && (bpp == 24 || bpp == 32);
}

}  // namespace

FIBITMAP* ToDirectRows(FIBITMAP* image) {
    if (!image || IsDirect(image)) return image;
    FIBITMAP* standard = ToEightBitChannels(image);
    // The argument is released even when the conversion failed and returned nullptr, so the caller
    // never frees it again.
    if (standard != image) FreeImage_Unload(image);
    if (!standard || IsDirect(standard)) return standard;
    // Palettes (with their transparency), greys and 16-bit pixels.
    FIBITMAP* wide = FreeImage_ConvertTo32Bits(standard);
    // Released whether or not the 32-bit conversion succeeded; a failure therefore returns nullptr
    // with nothing left to free.
    FreeImage_Unload(standard);
    return wide;
}

bool HasTranslucentPixel(FIBITMAP* image) {
    // A 24-bit picture has no alpha, so it is always opaque.
    if (FreeImage_GetBPP(image) != 32) return false;
    const unsigned width = FreeImage_GetWidth(image), height = FreeImage_GetHeight(image);
    for (unsigned y = 0; y < height; ++y) {
        const BYTE* line = FreeImage_GetScanLine(image, y);
        BYTE all = 255;
        // ANDing the row's alpha bytes stays at 255 only when every one of them is 255. Any lower
        // value clears a bit, and the loop returns at the first such row.
        for (unsigned x = 0; x < width; ++x) all &= line[4 * x + FI_RGBA_ALPHA];
        if (all != 255) return true;
    }
    return false;
}

void CopyTopRows(FIBITMAP* image, int firstRow, int rowCount, uint8_t* rgba) {
    const int height = static_cast<int>(FreeImage_GetHeight(image));
    const unsigned width = FreeImage_GetWidth(image);
    const bool alpha = FreeImage_GetBPP(image) == 32;
    const unsigned step = alpha ? 4 : 3;
    for (int row = firstRow; row < firstRow + rowCount; ++row) {
        // FreeImage keeps its rows bottom-up.
        const BYTE* in = FreeImage_GetScanLine(image, height - 1 - row);
        // The output is packed at width * 4 bytes a row, starting at firstRow. This matches a
        // LevelRows with that firstRow and a stride of 0.
        uint8_t* out = rgba + static_cast<size_t>(row - firstRow) * width * 4;
        for (unsigned x = 0; x < width; ++x, in += step, out += 4) {
            out[0] = in[FI_RGBA_RED];
            out[1] = in[FI_RGBA_GREEN];
            out[2] = in[FI_RGBA_BLUE];
            out[3] = alpha ? in[FI_RGBA_ALPHA] : 255;
        }
    }
}

LevelPixels AllocateLevel(int width, int height) {
    LevelPixels level{width, height, nullptr};
    // The nothrow new makes a failed allocation leave rgba null instead of throwing. The size is
    // multiplied in size_t.
    level.rgba.reset(new (std::nothrow) uint8_t[static_cast<size_t>(width) * height * 4]);
    return level;
}

LevelRows WholeLevel(const LevelPixels& level) {
    // A stride of 0 makes RowAt step width * 4 bytes a row.
    return {level.rgba.get(), level.width, level.height, 0, level.height};
}
