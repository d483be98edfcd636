#include "picture/menu_picture.h"

#include "toolkit/report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "document/document.h"
#include "picture/scale.h"
#include "toolkit/report.h"

namespace {

// The length of the UTF-8 sequence at `at`, or 0 when it is none.
std::size_t utf8Length(const std::string& text, std::size_t at) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    const std::size_t length = first >= 0xF0 && first <= 0xF4 ? 4 : first >= 0xE0 ? 3 : first >= 0xC2 && first < 0xE0 ? 2 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return length;
}

// A number as the picture writes it: at most two decimals, no trailing zeros.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    std::string written = text;
    while (written.find('.') != std::string::npos && (written.back() == '0' || written.back() == '.')) {
        const bool point = written.back() == '.';
        written.pop_back();
        if (point) break;
    }
    return written == "-0" ? "0" : written;
}

// The game's colour codes "^0" to "^7" taken out: the text as the game shows it.
std::string withoutColourCodes(const std::string& text) {
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (gameColourAt(text, i) >= 0) {
            ++i;
            continue;
        }
        shown += text[i];
    }
    return shown;
}

// The colour of a height from 0 (the lowest) to 1 (the highest): blue to
// green to yellow, never the red of the marks.
std::string heightColour(double share) {
    const double hue = 240 - 180 * std::clamp(share, 0.0, 1.0);
    return "hsl(" + number(hue) + ",80%,45%)";
}

// The values of one axis past which a point is far out: three times the
// middle half of the values' spread beyond its quarters.
struct Fences {
    double low, high;
    explicit Fences(std::vector<double> values) {
        std::sort(values.begin(), values.end());
        const double first = values[values.size() / 4], third = values[(values.size() * 3) / 4];
        const double spread = std::max(third - first, 1.0);
        low = first - 3 * spread;
        high = third + 3 * spread;
    }
    bool outside(double value) const { return value < low || value > high; }
};

}  // namespace

std::vector<PointMarks> markPoints(const std::vector<PicturePoint>& points) {
    std::vector<PointMarks> marks(points.size());
    std::vector<const PointPosition*> positions(points.size(), nullptr);
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i].placed) positions[i] = &points[i].position;
    const std::vector<std::ptrdiff_t> earlier = earlierAtSamePlace(positions);
    std::vector<double> xs, ys, zs;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!points[i].placed) continue;
        if (earlier[i] >= 0) marks[i].samePlace = marks[static_cast<std::size_t>(earlier[i])].samePlace = true;
        xs.push_back(points[i].position.x);
        ys.push_back(points[i].position.y);
        zs.push_back(points[i].position.z);
    }
    if (xs.size() < 4) return marks;
    const Fences fx(xs), fy(ys), fz(zs);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!points[i].placed) continue;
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
            drawn.placed = readPosition(point.coordinates, drawn.position);
        }
    }
    return panels;
}

std::string xmlText(const std::string& text) {
    std::string xml;
    xml.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = utf8Length(text, i);
            if (length > 0) {
                xml.append(text, i, length);
                i += length - 1;
            } else {  // Latin-1
                xml += static_cast<char>(0xC0 | (c >> 6));
                xml += static_cast<char>(0x80 | (c & 0x3F));
            }
            continue;
        }
        switch (c) {
            case '&': xml += "&amp;"; break;
            case '<': xml += "&lt;"; break;
            case '>': xml += "&gt;"; break;
            case '"': xml += "&quot;"; break;
            case '\'': xml += "&apos;"; break;
            default: xml += c < 32 && c != '\t' ? '?' : static_cast<char>(c);
        }
    }
    return xml;
}

std::string renderPicture(const std::vector<PicturePanel>& panels, const std::string& title) {
    constexpr double panelWidth = 520, panelHeight = 560, plot = 400, left = 80, top = 70;
    const std::size_t columns = panels.size() < 2 ? 1 : 2;
    const std::size_t rows = (panels.size() + columns - 1) / columns;
    const double width = columns * panelWidth, height = 60 + std::max<std::size_t>(rows, 1) * panelHeight;
    std::string svg;
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(width) + "\" height=\"" + number(height) +
           "\" viewBox=\"0 0 " + number(width) + " " + number(height) + "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    svg += "<title>" + xmlText(title) + "</title>\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    svg += "<text x=\"16\" y=\"26\" font-size=\"16\" font-weight=\"bold\">" + xmlText(title) + "</text>\n";
    svg += "<g transform=\"translate(16,44)\"><circle cx=\"6\" cy=\"-4\" r=\"6\" fill=\"none\" stroke=\"red\" "
           "stroke-width=\"2.5\"/><text x=\"18\" y=\"0\">red: at the place of another point, or far from all the "
           "others of its map (likely a mistyped number)</text></g>\n";
    for (std::size_t p = 0; p < panels.size(); ++p) {
        const PicturePanel& panel = panels[p];
        const double x0 = static_cast<double>(p % columns) * panelWidth, y0 = 60 + static_cast<double>(p / columns) * panelHeight;
        svg += "<g transform=\"translate(" + number(x0) + "," + number(y0) + ")\">\n";
        svg += "<text x=\"16\" y=\"22\" font-size=\"14\" font-weight=\"bold\">" + xmlText(panel.title) + "</text>\n";
        if (!panel.shown.empty())
            svg += "<text x=\"16\" y=\"40\">shown as: " + xmlText(withoutColourCodes(panel.shown)) + "</text>\n";
        const std::vector<PointMarks> marks = markPoints(panel.points);
        // The scales: x to the right, y up, as much of the game's units on each.
        double least[3] = {0, 0, 0}, most[3] = {0, 0, 0};
        bool any = false;
        std::size_t placed = 0;
        for (const PicturePoint& point : panel.points) {
            if (!point.placed) continue;
            const double v[3] = {point.position.x, point.position.y, point.position.z};
            for (int a = 0; a < 3; ++a) {
                least[a] = any ? std::min(least[a], v[a]) : v[a];
                most[a] = any ? std::max(most[a], v[a]) : v[a];
            }
            any = true;
            ++placed;
        }
        const double span = std::max(most[0] - least[0], most[1] - least[1]);
        const double cx = (least[0] + most[0]) / 2, cy = (least[1] + most[1]) / 2;
        const Scale sx = roundScale(cx - span / 2, cx + span / 2), sy = roundScale(cy - span / 2, cy + span / 2);
        const auto px = [&](double x) { return left + sx.at(x) * plot; };
        const auto py = [&](double y) { return top + plot - sy.at(y) * plot; };
        svg += "<rect x=\"" + number(left) + "\" y=\"" + number(top) + "\" width=\"" + number(plot) + "\" height=\"" +
               number(plot) + "\" fill=\"#f6f6f6\" stroke=\"#999\"/>\n";
        for (const double tick : sx.ticks)
            svg += "<text x=\"" + number(px(tick)) + "\" y=\"" + number(top + plot + 16) + "\" text-anchor=\"middle\">" +
                   number(tick) + "</text>\n";
        for (const double tick : sy.ticks)
            svg += "<text x=\"" + number(left - 6) + "\" y=\"" + number(py(tick) + 4) + "\" text-anchor=\"end\">" +
                   number(tick) + "</text>\n";
        svg += "<text x=\"" + number(left + plot / 2) + "\" y=\"" + number(top + plot + 32) +
               "\" text-anchor=\"middle\">x (game units)</text>\n";
        svg += "<text x=\"20\" y=\"" + number(top + plot / 2) + "\" text-anchor=\"middle\" transform=\"rotate(-90 20 " +
               number(top + plot / 2) + ")\">y</text>\n";
        // The walk of the next-point key, the first point ringed.
        std::string walk;
        for (const PicturePoint& point : panel.points)
            if (point.placed) walk += number(px(point.position.x)) + "," + number(py(point.position.y)) + " ";
        if (placed > 1) svg += "<polyline points=\"" + walk + "\" fill=\"none\" stroke=\"#888\" stroke-width=\"0.8\"/>\n";
        const bool labels = placed <= labelledPoints;
        bool first = true;
        for (std::size_t i = 0; i < panel.points.size(); ++i) {
            const PicturePoint& point = panel.points[i];
            if (!point.placed) continue;
            const double x = px(point.position.x), y = py(point.position.y);
            const double share = most[2] > least[2] ? (point.position.z - least[2]) / (most[2] - least[2]) : 0.5;
            const bool red = marks[i].samePlace || marks[i].far;
            if (first) {
                svg += "<circle cx=\"" + number(x) + "\" cy=\"" + number(y) + "\" r=\"9\" fill=\"none\" stroke=\"black\"/>\n";
                first = false;
            }
            svg += "<circle cx=\"" + number(x) + "\" cy=\"" + number(y) + "\" r=\"5\" fill=\"" + heightColour(share) + "\"" +
                   (red ? " stroke=\"red\" stroke-width=\"2.5\"" : "") + "><title>" + xmlText(point.label) + ": " +
                   xmlText(point.coordinates) + (marks[i].samePlace ? " (at the place of another point)" : "") +
                   (marks[i].far ? " (far from the others)" : "") + "</title></circle>\n";
            if (labels)
                svg += "<text x=\"" + number(x + 8) + "\" y=\"" + number(y - 6) + "\">" +
                       xmlText(withoutColourCodes(point.label)) + "</text>\n";
        }
        std::string note = std::to_string(placed) + (placed == 1 ? " point" : " points");
        if (!labels) note += ": the labels are in the tooltips";
        svg += "<text x=\"" + number(left) + "\" y=\"" + number(top - 8) + "\">" + xmlText(note) + "</text>\n";
        // The points without a place, named below the plot.
        std::string missing;
        std::size_t unplaced = 0;
        for (const PicturePoint& point : panel.points)
            if (!point.placed && unplaced++ < 10) missing += (missing.empty() ? "" : ", ") + withoutColourCodes(point.label);
        if (unplaced > 10) missing += ", and " + std::to_string(unplaced - 10) + " more";
        if (unplaced > 0)
            svg += "<text x=\"" + number(left) + "\" y=\"" + number(top + plot + 50) + "\">" +
                   xmlText("not drawn (their coordinates are not three numbers): " + missing) + "</text>\n";
        // The scale of heights, in the corner.
        if (any) {
            svg += "<defs><linearGradient id=\"z" + std::to_string(p) + "\" x1=\"0\" y1=\"1\" x2=\"0\" y2=\"0\">";
            for (int s = 0; s <= 4; ++s)
                svg += "<stop offset=\"" + number(s / 4.0) + "\" stop-color=\"" + heightColour(s / 4.0) + "\"/>";
            svg += "</linearGradient></defs>\n";
            svg += "<rect x=\"" + number(left + plot + 10) + "\" y=\"" + number(top) + "\" width=\"10\" height=\"120\" fill=\"url(#z" +
                   std::to_string(p) + ")\"/>\n";
            svg += "<text x=\"" + number(left + plot + 10) + "\" y=\"" + number(top - 4) + "\">z " + number(most[2]) + "</text>\n";
            svg += "<text x=\"" + number(left + plot + 10) + "\" y=\"" + number(top + 134) + "\">z " + number(least[2]) + "</text>\n";
        }
        svg += "</g>\n";
    }
    svg += "</svg>\n";
    return svg;
}
