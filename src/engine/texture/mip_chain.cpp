// Each level below the top from the level above: a 2 x 2 box (three wide or high at an odd side's
// last pixel, one at a side of one pixel), averaged in linear light so that fine bright detail
// keeps its brightness as the texture recedes. Colour is weighted by alpha, so transparent pixels
// lend no colour to visible edges; a wholly transparent box keeps its plain average.
#include <cmath>
#include <cstdint>

#include "engine/texture/texture.h"

namespace {

constexpr int kLinearSteps = 65535;

struct LightTables {
    float linear[256];            // sRGB byte to linear light, 0 to 1
    uint8_t srgb[kLinearSteps + 1];  // linear light in 1/65535 steps to the nearest sRGB byte
};

double SrgbToLinear(double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

LightTables MakeTables() {
    LightTables tables{};
    for (int i = 0; i < 256; ++i) tables.linear[i] = static_cast<float>(SrgbToLinear(i / 255.0));
    // Each byte covers the linear values up to the midpoint (in sRGB) to the next byte. Built on
    // every run, so the 255 midpoints are reckoned once rather than per step.
    double midpoint[256];
    for (int byte = 0; byte < 255; ++byte) midpoint[byte] = SrgbToLinear((byte + 0.5) / 255.0) * kLinearSteps;
    midpoint[255] = kLinearSteps + 1.0;
    int byte = 0;
    for (int step = 0; step <= kLinearSteps; ++step) {
        while (step >= midpoint[byte]) ++byte;
        tables.srgb[step] = static_cast<uint8_t>(byte);
    }
    return tables;
}

const LightTables& Tables() {
    static const LightTables tables = MakeTables();
    return tables;
}

uint8_t ToSrgb(float light, const LightTables& tables) {
    const int step = static_cast<int>(light * kLinearSteps + 0.5f);
    return tables.srgb[step < 0 ? 0 : step > kLinearSteps ? kLinearSteps : step];
}

void AveragePixel(const LevelRows& above, int firstRow, int lastRow, int firstColumn, int lastColumn,
                  const LightTables& tables, uint8_t* out) {
    float weighted[3] = {0, 0, 0}, plain[3] = {0, 0, 0};
    unsigned alphaSum = 0, count = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
        const uint8_t* pixel = RowAt(above, row) + static_cast<size_t>(firstColumn) * 4;
        for (int column = firstColumn; column <= lastColumn; ++column, pixel += 4) {
            const float alpha = pixel[3];
            for (int channel = 0; channel < 3; ++channel) {
                const float light = tables.linear[pixel[channel]];
                weighted[channel] += light * alpha;
                plain[channel] += light;
            }
            alphaSum += pixel[3];
            ++count;
        }
    }
    for (int channel = 0; channel < 3; ++channel) {
        const float light = alphaSum > 0 ? weighted[channel] / static_cast<float>(alphaSum) : plain[channel] / count;
        out[channel] = ToSrgb(light, tables);
    }
    out[3] = static_cast<uint8_t>((alphaSum + count / 2) / count);
}

// The common box, two by two and opaque, without the weighting (same result, a third of the work).
bool AverageOpaquePair(const uint8_t* top, const uint8_t* bottom, const LightTables& tables, uint8_t* out) {
    if ((top[3] & top[7] & bottom[3] & bottom[7]) != 255) return false;
    for (int channel = 0; channel < 3; ++channel)
        out[channel] = ToSrgb((tables.linear[top[channel]] + tables.linear[top[channel + 4]] +
                               tables.linear[bottom[channel]] + tables.linear[bottom[channel + 4]]) *
                                  0.25f,
                              tables);
    out[3] = 255;
    return true;
}

}  // namespace

void SourceRows(int row, int aboveHeight, int* first, int* last) {
    if (aboveHeight == 1) {
        *first = *last = 0;
        return;
    }
    *first = 2 * row;
    // The last row of an odd-sized level takes the leftover row too, so no edge pixel is dropped.
    *last = (row == aboveHeight / 2 - 1 && aboveHeight % 2 == 1) ? 2 * row + 2 : 2 * row + 1;
}

void AverageDownRows(const LevelRows& above, int firstRow, int rowCount, uint8_t* below) {
    const LightTables& tables = Tables();
    const int width = BelowSide(above.width);
    for (int row = firstRow; row < firstRow + rowCount; ++row) {
        int top, bottom;
        SourceRows(row, above.height, &top, &bottom);
        uint8_t* out = below + static_cast<size_t>(row - firstRow) * width * 4;
        const bool pairOfRows = bottom == top + 1;
        const uint8_t* topRow = RowAt(above, top);
        const uint8_t* bottomRow = pairOfRows ? RowAt(above, bottom) : topRow;
        for (int x = 0; x < width; ++x, out += 4) {
            if (pairOfRows && 2 * x + 1 < above.width && !(x == width - 1 && above.width % 2 == 1) &&
                AverageOpaquePair(topRow + 8 * x, bottomRow + 8 * x, tables, out))
                continue;
            int left, right;
            SourceRows(x, above.width, &left, &right);
            AveragePixel(above, top, bottom, left, right, tables, out);
        }
    }
}
