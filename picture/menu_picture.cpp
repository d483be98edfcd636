#include "picture/menu_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "document/document.h"
#include "picture/label_layout.h"
#include "picture/scale.h"
#include "picture/text_width.h"
#include "toolkit/report.h"

namespace {

constexpr double fontSize = 11;       // the labels' and notes' size
constexpr double ascent = 0.93;       // of the font, above the baseline, in sizes
constexpr double textHeight = 1.17;   // a line's box: ascent and descent, in sizes
constexpr double dotRadius = 5;
constexpr double firstRing = 9;       // the ring around the first point's dot
constexpr double noteLine = 18;       // between two lines of notes
constexpr std::size_t namedInNote = 10;  // points named in a note; the rest counted

// A number as the picture writes it: at most two decimals, no trailing zeros.
std::string number(double value) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string written = text;
    while (written.find('.') != std::string::npos && (written.back() == '0' || written.back() == '.')) {
        const bool point = written.back() == '.';
        written.pop_back();
        if (point) break;
    }
    return written == "-0" ? "0" : written;
}

// A text as the picture shows it: without colour codes, valid UTF-8.
std::string shownText(const std::string& text) { return validText(withoutColourCodes(text)); }

// `text` (valid UTF-8) cut to at most `most` characters, "..." marking a cut.
std::string shortened(const std::string& text, std::size_t most) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (++characters > most) return text.substr(0, i) + "...";
    }
    return text;
}

// The colour of a height from 0 (the lowest) to 1 (the highest): blue to
// green to yellow, never the red of the marks.
std::string heightColour(double share) {
    const double hue = 240 - 180 * std::clamp(share, 0.0, 1.0);
    return "hsl(" + number(hue) + ",80%,45%)";
}

// The values of one axis past which a point is far out: three times the
// middle half of the values' spread beyond its quarters; and the middle,
// and the two largest distances from it, for the rule of ten.
struct Fences {
    double low, high, middle;
    double farthest = 0, second = 0;  // distances from the middle
    explicit Fences(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const double first = values[values.size() / 4], third = values[(values.size() * 3) / 4];
        const double spread = std::max(third - first, 1.0);
        low = first - 3 * spread;
        high = third + 3 * spread;
        middle = values[values.size() / 2];
        for (const double v : values) {
            const double distance = std::fabs(v - middle);
            if (distance > farthest) {
                second = farthest;
                farthest = distance;
            } else if (distance > second) {
                second = distance;
            }
        }
    }
    bool outside(double value) const {
        if (value < low || value > high) return true;
        // Alone far out: ten times as far from the middle as any other.
        const double distance = std::fabs(value - middle);
        const double others = distance == farthest ? second : farthest;
        return distance > 10 * std::max(others, 64.0);
    }
};

// The pieces of the legend: what each mark of the picture means.
struct LegendItem {
    std::string mark;  // SVG drawn in a box of 16 by 16 pixels, its middle at (8, -4)
    std::string text;
};

std::vector<LegendItem> legendItems() {
    return {
        {"<circle cx=\"8\" cy=\"-4\" r=\"6\" fill=\"none\" stroke=\"red\" stroke-width=\"2.5\"/>",
         "red ring: at the place of another point, or far from all the others of its map (likely a mistyped number)"},
        {"<circle cx=\"8\" cy=\"-4\" r=\"7\" fill=\"none\" stroke=\"black\"/>",
         "black ring: the first point, which the next-point key selects first"},
        {"<line x1=\"0\" y1=\"-4\" x2=\"16\" y2=\"-4\" stroke=\"#999\" stroke-width=\"0.7\"/>"
         "<path d=\"M 11 -7 L 16 -4 L 11 -1 Z\" fill=\"#999\"/>",
         "grey line and arrows: the order in which the next-point key walks the points"},
        {"<rect x=\"0\" y=\"-12\" width=\"16\" height=\"16\" fill=\"url(#heights)\"/>",
         "colour: the height (z), from blue (the lowest of the map) to yellow (the highest)"},
    };
}

// The SVG of one panel at the page's origin, and its size.
struct PanelDrawing {
    std::string svg;
    double width = 0, height = 0;
};

PanelDrawing drawPanel(const PicturePanel& panel) {
    PanelDrawing drawing;
    std::string& svg = drawing.svg;
    const std::vector<PointMarks> marks = markPoints(panel.points);
    double least[3] = {0, 0, 0}, most[3] = {0, 0, 0};
    std::size_t drawn = 0;
    for (const PicturePoint& point : panel.points) {
        if (!point.drawn()) continue;
        const double v[3] = {point.position.x, point.position.y, point.position.z};
        for (int a = 0; a < 3; ++a) {
            least[a] = drawn > 0 ? std::min(least[a], v[a]) : v[a];
            most[a] = drawn > 0 ? std::max(most[a], v[a]) : v[a];
        }
        ++drawn;
    }
    // The plot grows with the square root of its points: about as much room
    // around each point however many there are, up to 1200 pixels.
    const double plot = std::round(std::clamp(400 * std::sqrt(static_cast<double>(drawn) / 30), 400.0, 1200.0));
    // The scales: x to the right, y up, as much of the game's units on each.
    // A twentieth of the span is left free on each side, so that no dot
    // lies on the plot's frame.
    const double span = std::max(most[0] - least[0], most[1] - least[1]) * 1.1;
    const double cx = (least[0] + most[0]) / 2, cy = (least[1] + most[1]) / 2;
    const Scale sx = roundScale(cx - span / 2, cx + span / 2), sy = roundScale(cy - span / 2, cy + span / 2);
    double tickWidth = 0;
    for (const double tick : sy.ticks) tickWidth = std::max(tickWidth, textWidth(number(tick), fontSize));
    const double left = std::max(80.0, 30 + tickWidth + 10), top = 70;
    const auto px = [&](double x) { return left + sx.at(x) * plot; };
    const auto py = [&](double y) { return top + plot - sy.at(y) * plot; };

    const std::string title = shownText(panel.title);
    svg += "<text x=\"16\" y=\"22\" font-size=\"14\" font-weight=\"bold\">" + xmlText(title) + "</text>\n";
    double width = 16 + boldWidth(title, 14) + 16;
    if (!panel.shown.empty()) {
        const std::string shown = "shown as: " + shownText(panel.shown);
        svg += "<text x=\"16\" y=\"40\">" + xmlText(shown) + "</text>\n";
        width = std::max(width, 16 + textWidth(shown, fontSize) + 16);
    }
    svg += "<rect x=\"" + number(left) + "\" y=\"" + number(top) + "\" width=\"" + number(plot) + "\" height=\"" +
           number(plot) + "\" fill=\"#f6f6f6\" stroke=\"#999\"/>\n";
    double below = top + plot + 16;  // the baseline of the x ticks
    for (const double tick : sx.ticks)
        svg += "<text x=\"" + number(px(tick)) + "\" y=\"" + number(below) + "\" text-anchor=\"middle\">" + number(tick) +
               "</text>\n";
    for (const double tick : sy.ticks)
        svg += "<text x=\"" + number(left - 6) + "\" y=\"" + number(py(tick) + 4) + "\" text-anchor=\"end\">" +
               number(tick) + "</text>\n";
    below += 16;
    svg += "<text x=\"" + number(left + plot / 2) + "\" y=\"" + number(below) + "\" text-anchor=\"middle\">x (game units)</text>\n";
    svg += "<text x=\"20\" y=\"" + number(top + plot / 2) + "\" text-anchor=\"middle\" transform=\"rotate(-90 20 " +
           number(top + plot / 2) + ")\">y</text>\n";

    // The walk of the next-point key, faint under the dots, an arrow halfway
    // along each step long enough to hold one.
    std::string walk, arrows;
    double lastX = 0, lastY = 0;
    bool started = false;
    for (const PicturePoint& point : panel.points) {
        if (!point.drawn()) continue;
        const double x = px(point.position.x), y = py(point.position.y);
        walk += number(x) + "," + number(y) + " ";
        const double length = std::hypot(x - lastX, y - lastY);
        if (started && length > 24) {
            const double ux = (x - lastX) / length, uy = (y - lastY) / length;
            const double mx = (x + lastX) / 2, my = (y + lastY) / 2;
            arrows += "M " + number(mx + 4 * ux) + " " + number(my + 4 * uy) + " L " + number(mx - 4 * ux - 3 * uy) + " " +
                      number(my - 4 * uy + 3 * ux) + " L " + number(mx - 4 * ux + 3 * uy) + " " + number(my - 4 * uy - 3 * ux) +
                      " Z ";
        }
        lastX = x;
        lastY = y;
        started = true;
    }
    if (drawn > 1) {
        svg += "<polyline points=\"" + walk + "\" fill=\"none\" stroke=\"#999\" stroke-width=\"0.7\" stroke-opacity=\"0.6\"/>\n";
        if (!arrows.empty()) svg += "<path d=\"" + arrows + "\" fill=\"#999\" fill-opacity=\"0.8\"/>\n";
    }

    // The labels, each placed where it covers no other label and no dot.
    std::vector<LabelRequest> requests;
    std::vector<std::size_t> requested;  // the point of each request
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < panel.points.size(); ++i) {
        const PicturePoint& point = panel.points[i];
        if (!point.drawn()) continue;
        labels.push_back(shownText(point.label));
        // The first dot is ringed: its label keeps clear of the ring.
        requests.push_back({px(point.position.x), py(point.position.y), textWidth(labels.back(), fontSize),
                            textHeight * fontSize, requests.empty() ? firstRing + 1 : 0});
        requested.push_back(i);
    }
    const std::vector<LabelPlace> places = placeLabels(requests, dotRadius + 1, {left, top, left + plot, top + plot});
    std::size_t inTooltips = 0;
    bool first = true;
    for (std::size_t r = 0; r < requests.size(); ++r) {
        const std::size_t i = requested[r];
        const PicturePoint& point = panel.points[i];
        const double x = requests[r].x, y = requests[r].y;
        const double share = most[2] > least[2] ? (point.position.z - least[2]) / (most[2] - least[2]) : 0.5;
        const bool red = marks[i].samePlace || marks[i].far;
        if (first) {
            svg += "<circle cx=\"" + number(x) + "\" cy=\"" + number(y) + "\" r=\"" + number(firstRing) +
                   "\" fill=\"none\" stroke=\"black\"/>\n";
            first = false;
        }
        svg += "<circle cx=\"" + number(x) + "\" cy=\"" + number(y) + "\" r=\"" + number(dotRadius) + "\" fill=\"" +
               heightColour(share) + "\"" + (red ? " stroke=\"red\" stroke-width=\"2.5\"" : "") + "><title>" +
               xmlText(point.label) + ": " + xmlText(point.coordinates) +
               (marks[i].samePlace ? " (at the place of another point)" : "") +
               (marks[i].far ? " (far from the others)" : "") + "</title></circle>\n";
        const LabelPlace& place = places[r];
        if (!place.placed) {
            ++inTooltips;
            continue;
        }
        if (place.leader) {
            const double lx = std::clamp(x, place.box.left, place.box.right), ly = std::clamp(y, place.box.top, place.box.bottom);
            svg += "<line x1=\"" + number(x) + "\" y1=\"" + number(y) + "\" x2=\"" + number(lx) + "\" y2=\"" + number(ly) +
                   "\" stroke=\"#666\" stroke-width=\"0.5\"/>\n";
        }
        svg += "<text class=\"label\" x=\"" + number(place.box.left) + "\" y=\"" +
               number(place.box.top + ascent * fontSize) + "\">" + xmlText(labels[r]) + "</text>\n";
    }
    const std::string count = std::to_string(drawn) + (drawn == 1 ? " point" : " points");
    svg += "<text x=\"" + number(left) + "\" y=\"" + number(top - 8) + "\">" + xmlText(count) + "</text>\n";

    // Under the plot: the labels in tooltips, the points not drawn and why.
    std::vector<std::string> notes;
    if (inTooltips > 0)
        notes.push_back(std::to_string(inTooltips) + (inTooltips == 1 ? " label" : " labels") +
                        " in tooltips (no free place beside the dot: point at it to read it)");
    std::string unreadable, outside;
    std::size_t unread = 0, far = 0;
    for (const PicturePoint& point : panel.points) {
        if (point.drawn()) continue;
        std::string& list = point.placed ? outside : unreadable;
        std::size_t& counted = point.placed ? far : unread;
        if (counted++ < namedInNote) list += (list.empty() ? "" : ", ") + shortened(shownText(point.label), 40);
    }
    if (unread > namedInNote) unreadable += ", and " + std::to_string(unread - namedInNote) + " more";
    if (far > namedInNote) outside += ", and " + std::to_string(far - namedInNote) + " more";
    if (unread > 0) notes.push_back("not drawn (their coordinates do not begin with three numbers): " + unreadable);
    if (far > 0)
        notes.push_back("not drawn (past the game's world, more than " + number(worldLimit) + " units out): " + outside);
    for (const std::string& note : notes) {
        below += noteLine;
        svg += "<text x=\"" + number(left) + "\" y=\"" + number(below) + "\">" + xmlText(note) + "</text>\n";
        width = std::max(width, left + textWidth(note, fontSize) + 16);
    }

    // The scale of heights, beside the plot.
    double right = left + plot;
    if (drawn > 0) {
        const double bar = left + plot + 10;
        svg += "<rect x=\"" + number(bar) + "\" y=\"" + number(top) + "\" width=\"10\" height=\"120\" fill=\"url(#heights)\"/>\n";
        const std::string high = "z " + number(most[2]), low = "z " + number(least[2]);
        svg += "<text x=\"" + number(bar) + "\" y=\"" + number(top - 4) + "\">" + high + "</text>\n";
        svg += "<text x=\"" + number(bar) + "\" y=\"" + number(top + 134) + "\">" + low + "</text>\n";
        right = bar + std::max({10.0, textWidth(high, fontSize), textWidth(low, fontSize)});
    }
    drawing.width = std::ceil(std::max(width, right + 16));
    drawing.height = std::ceil(below + 16);
    return drawing;
}

}  // namespace

bool PicturePoint::drawn() const {
    return placed && std::fabs(position.x) <= worldLimit && std::fabs(position.y) <= worldLimit &&
           std::fabs(position.z) <= worldLimit;
}

std::vector<PointMarks> markPoints(const std::vector<PicturePoint>& points) {
    std::vector<PointMarks> marks(points.size());
    std::vector<const PointPosition*> positions(points.size(), nullptr);
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i].drawn()) positions[i] = &points[i].position;
    const std::vector<std::ptrdiff_t> earlier = earlierAtSamePlace(positions);
    std::vector<double> xs, ys, zs;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (positions[i] == nullptr) continue;
        if (earlier[i] >= 0) marks[i].samePlace = marks[static_cast<std::size_t>(earlier[i])].samePlace = true;
        xs.push_back(points[i].position.x);
        ys.push_back(points[i].position.y);
        zs.push_back(points[i].position.z);
    }
    if (xs.size() < 4) return marks;
    const Fences fx(xs), fy(ys), fz(zs);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (positions[i] == nullptr) continue;
        const PointPosition& p = points[i].position;
        marks[i].far = fx.outside(p.x) || fy.outside(p.y) || fz.outside(p.z);
    }
    return marks;
}

std::vector<PicturePanel> menuPanels(const Menu& menu) {
    std::vector<PicturePanel> panels;
    for (const MenuMap& map : menu.maps) {
        PicturePanel& panel = panels.emplace_back();
        panel.title = map.name;
        if (map.displayEntry != nullptr) panel.shown = std::string(map.displayEntry->text);
        for (const MenuPoint& point : map.points) {
            PicturePoint& drawn = panel.points.emplace_back();
            drawn.label = std::string(point.label);
            drawn.coordinates = std::string(point.coordinates);
            drawn.placed = point.placed();
            drawn.position = point.numbers.position;
        }
    }
    return panels;
}

std::string validText(const std::string& text) {
    static const std::string replacement = "\xEF\xBF\xBD";  // U+FFFD
    std::string valid;
    valid.reserve(text.size() + 8);
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = byte(i);
        if (c < 0x80) {
            valid += c < 32 && c != '\t' ? '?' : static_cast<char>(c);
            continue;
        }
        // A lead byte and its continuation bytes: UTF-8's shape.
        const std::size_t length = c >= 0xF8 ? 0 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        bool shaped = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; shaped && k < length; ++k) shaped = (byte(i + k) & 0xC0) == 0x80;
        if (!shaped) {  // a byte of an ANSI text: Latin-1
            valid += static_cast<char>(0xC0 | (c >> 6));
            valid += static_cast<char>(0x80 | (c & 0x3F));
            continue;
        }
        std::uint32_t code = c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) code = (code << 6) | (byte(i + k) & 0x3F);
        const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        const bool character = code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF) &&
                               !(code >= 0xFDD0 && code <= 0xFDEF) && (code & 0xFFFE) != 0xFFFE;
        valid += character ? text.substr(i, length) : replacement;
        i += length - 1;
    }
    return valid;
}

std::string xmlText(const std::string& text) {
    const std::string valid = validText(text);
    std::string xml;
    xml.reserve(valid.size() + 8);
    for (const char c : valid) {
        switch (c) {
            case '&': xml += "&amp;"; break;
            case '<': xml += "&lt;"; break;
            case '>': xml += "&gt;"; break;
            case '"': xml += "&quot;"; break;
            case '\'': xml += "&apos;"; break;
            default: xml += c;
        }
    }
    return xml;
}

std::string renderPicture(const std::vector<PicturePanel>& panels, const std::string& title) {
    std::vector<PanelDrawing> drawings;
    drawings.reserve(panels.size());
    for (const PicturePanel& panel : panels) drawings.push_back(drawPanel(panel));
    // Two columns (one for a single panel), each as wide as its widest
    // panel; each row as high as its highest.
    const std::size_t columns = panels.size() < 2 ? 1 : 2;
    const std::size_t rows = (panels.size() + columns - 1) / columns;
    std::vector<double> columnWidth(columns, 0), rowHeight(rows, 0);
    for (std::size_t p = 0; p < drawings.size(); ++p) {
        columnWidth[p % columns] = std::max(columnWidth[p % columns], drawings[p].width);
        rowHeight[p / columns] = std::max(rowHeight[p / columns], drawings[p].height);
    }
    // The head: the title, then the legend, a line to each mark.
    const std::string heading = shownText(title);
    const std::vector<LegendItem> legend = legendItems();
    double width = 16 + boldWidth(heading, 16) + 16;
    for (const LegendItem& item : legend) width = std::max(width, 16 + 22 + textWidth(item.text, fontSize) + 16);
    const double head = 44 + static_cast<double>(legend.size()) * noteLine;
    double panelsWidth = 0;
    for (const double w : columnWidth) panelsWidth += w;
    width = std::ceil(std::max(width, panelsWidth));
    double height = head;
    for (const double h : rowHeight) height += h;
    height = std::ceil(height);

    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width) + "\" height=\"" + number(height) +
           "\" viewBox=\"0 0 " + number(width) + " " + number(height) + "\" font-family=\"sans-serif\" font-size=\"" +
           number(fontSize) + "\">\n";
    svg += "<title>" + xmlText(title) + "</title>\n";
    svg += "<defs><linearGradient id=\"heights\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">";
    for (int s = 0; s <= 4; ++s) svg += "<stop offset=\"" + number(s / 4.0) + "\" stop-color=\"" + heightColour(s / 4.0) + "\"/>";
    svg += "</linearGradient></defs>\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += "<text x=\"16\" y=\"26\" font-size=\"16\" font-weight=\"bold\">" + xmlText(heading) + "</text>\n";
    for (std::size_t i = 0; i < legend.size(); ++i)
        svg += "<g transform=\"translate(16," + number(44 + static_cast<double>(i) * noteLine) + ")\">" + legend[i].mark +
               "<text x=\"22\" y=\"0\">" + xmlText(legend[i].text) + "</text></g>\n";
    double y0 = head;
    for (std::size_t row = 0; row < rows; ++row) {
        double x0 = 0;
        for (std::size_t column = 0; column < columns; ++column) {
            const std::size_t p = row * columns + column;
            if (p >= drawings.size()) break;
            svg += "<g transform=\"translate(" + number(x0) + "," + number(y0) + ")\">\n" + drawings[p].svg + "</g>\n";
            x0 += columnWidth[column];
        }
        y0 += rowHeight[row];
    }
    svg += "</svg>\n";
    return svg;
}
