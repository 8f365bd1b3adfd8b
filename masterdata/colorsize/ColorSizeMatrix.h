#pragma once
// The colour x size quantities of one goods line, as the quantity dialog fills them and the
// bills load and save them (bills/framework/BillColorSize.h).
#include <QtCore/QString>
#include <algorithm>
#include <vector>

namespace ycb::bills {

// Colour/size quantities closer to zero than this count as empty cells.
inline constexpr double kZero = 1e-9;

struct ColorSizeCell {
    QString ColorID, SizeID, ColorName, SizeName;
    double Quantity = 0;
};

// First index the colour, second the size.
struct ColorSizeMatrix {
    int colors = 0;
    int sizes = 0;
    std::vector<ColorSizeCell> cells;

    ColorSizeMatrix(int c, int s) : colors(std::max(0, c)), sizes(std::max(0, s)), cells(size_t(colors * sizes)) {}
    bool contains(int j, int k) const { return j >= 0 && k >= 0 && j < colors && k < sizes; }
    ColorSizeCell& at(int j, int k) { return cells[size_t(j * sizes + k)]; }
    const ColorSizeCell& at(int j, int k) const { return cells[size_t(j * sizes + k)]; }
};

} // namespace ycb::bills
