#include "picture/text_width.h"

namespace {

// The advance widths of DejaVu Sans for the bytes 32 to 126, in thousandths
// of the font's size.
constexpr unsigned short asciiWidths[95] = {
    318, 401, 460, 838, 636, 950, 780, 275, 390, 390, 500, 838, 318, 361, 318, 337, 636, 636, 636, 636,
    636, 636, 636, 636, 636, 636, 337, 337, 838, 838, 838, 531, 1000, 684, 686, 698, 770, 632, 575, 775,
    752, 295, 295, 656, 557, 863, 748, 787, 603, 787, 695, 635, 611, 732, 684, 989, 685, 611, 685, 390,
    337, 390, 838, 500, 500, 613, 635, 550, 635, 615, 352, 635, 634, 278, 278, 579, 278, 974, 634, 612,
    635, 635, 411, 521, 392, 634, 592, 818, 592, 592, 525, 636, 337, 636, 838};

}  // namespace

double textWidth(std::string_view text, double fontSize) {
    double thousandths = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c < 127) {
            thousandths += asciiWidths[c - 32];
            ++i;
            continue;
        }
        // One character of a multi-byte sequence: its lead byte tells how
        // long it is and roughly which script.
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (text.substr(i, 3) == rightArrow) thousandths += 838;  // the far points' labels hold it
        else thousandths += c >= 0xE1 ? 1000 : 800;  // from U+1000: taken as wide
        i += length;
    }
    return thousandths * fontSize / 1000;
}

double boldWidth(std::string_view text, double fontSize) { return textWidth(text, fontSize) * 1.1; }
