#include "segmenttable.h"

namespace station {

const std::array<SegmentRow, SegmentRows> &segmentTable()
{
    // The texts are kept as the users know them: the digit 2's is one blank short before its g,
    // and the digit 4 lights c, f and g only.
    static const std::array<SegmentRow, SegmentRows> rows = {{
        {QStringLiteral("Image3"), QStringLiteral("display0.jpg"), QStringLiteral("display0g.jpg"), 63,
         QStringLiteral(" a b c d e f  ")},
        {QStringLiteral("Image5"), QStringLiteral("display1.jpg"), QStringLiteral("display1g.jpg"), 6,
         QStringLiteral("   b c        ")},
        {QStringLiteral("Image6"), QStringLiteral("display2.jpg"), QStringLiteral("display2g.jpg"), 91,
         QStringLiteral(" a b   d e  g")},
        {QStringLiteral("Image7"), QStringLiteral("display3.jpg"), QStringLiteral("display3g.jpg"), 79,
         QStringLiteral(" a b c d     g")},
        {QStringLiteral("Image8"), QStringLiteral("display4.jpg"), QStringLiteral("display4g.jpg"), 100,
         QStringLiteral("     c     f g")},
        {QStringLiteral("Image9"), QStringLiteral("display5.jpg"), QStringLiteral("display5g.jpg"), 109,
         QStringLiteral(" a   c d   f g")},
        {QStringLiteral("Image10"), QStringLiteral("display6.jpg"), QStringLiteral("display6g.jpg"), 125,
         QStringLiteral(" a   c d e f g")},
        {QStringLiteral("Image11"), QStringLiteral("display7.jpg"), QStringLiteral("display7g.jpg"), 7,
         QStringLiteral(" a b c        ")},
        {QStringLiteral("Image12"), QStringLiteral("display8.jpg"), QStringLiteral("display8g.jpg"), 127,
         QStringLiteral(" a b c d e f g")},
        {QStringLiteral("Image13"), QStringLiteral("display9.jpg"), QStringLiteral("display9g.jpg"), 111,
         QStringLiteral(" a b c d   f g")},
        {QStringLiteral("Image15"), QStringLiteral("displayG.jpg"), QStringLiteral("displaypG.jpg"), 128,
         QStringLiteral(" dp ")},
    }};
    return rows;
}

} // namespace station
