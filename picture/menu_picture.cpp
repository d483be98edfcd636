#include "picture/menu_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "document/document.h"
#include "picture/label_layout.h"
#include "picture/panel_layout.h"
#include "picture/scale.h"
#include "picture/text_width.h"
#include "console/colour_codes.h"
#include "menu/menu.h"

namespace {

constexpr double fontSize = 11;       // the labels' and notes' size
constexpr double ascent = 0.93;       // of the font, above the baseline, in sizes
constexpr double textHeight = 1.17;   // a line's box: ascent and descent, in sizes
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
std::string pictureText(const std::string& text) { return validText(withoutColourCodes(text)); }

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

// Up to this many points a panel draws the walk as lines; past it, each
// dot holds its place in the walk instead.
constexpr std::size_t walkLinesUpTo = 30;

// What the panels of a picture drew, so that the legend names each mark.
struct MarksDrawn {
    bool lines = false;    // the walk as lines and arrows
    bool numbers = false;  // the walk as numbers in the dots
    bool groups = false;   // dots of several points
    bool edge = false;     // points far out, at the plot's edge
};

// The pieces of the legend: what each mark of the picture means.
struct LegendItem {
    std::string mark;  // SVG drawn in a box of 16 by 16 pixels, its middle at (8, -4)
    std::string text;
};

std::vector<LegendItem> legendItems(const MarksDrawn& drawn) {
    std::vector<LegendItem> items = {
        {"<circle cx=\"8\" cy=\"-4\" r=\"6\" fill=\"none\" stroke=\"red\" stroke-width=\"2.5\"/>",
         "red ring: at the place of another point, or far from all the others of its map (likely a mistyped number)"},
        {"<circle cx=\"8\" cy=\"-4\" r=\"7\" fill=\"none\" stroke=\"black\"/>",
         "black ring: the first point, which the next-point key selects first"},
    };
    if (drawn.lines || !drawn.numbers)
        items.push_back({"<line x1=\"0\" y1=\"-4\" x2=\"16\" y2=\"-4\" stroke=\"#999\" stroke-width=\"0.7\"/>"
                         "<path d=\"M 11 -7 L 16 -4 L 11 -1 Z\" fill=\"#999\"/>",
                         "grey line and arrows: the order in which the next-point key walks the points" +
                             std::string(drawn.numbers ? " (on a map of 30 points or fewer)" : "")});
    if (drawn.numbers)
        items.push_back({"<circle cx=\"8\" cy=\"-4\" r=\"7\" fill=\"" + heightColour(0.5) +
                             "\"/><text x=\"8\" y=\"-1.5\" font-size=\"7\" font-weight=\"bold\" fill=\"white\" "
                             "text-anchor=\"middle\">12</text>",
                         "number in a dot: the point's place in the order the next-point key walks them (on a map of "
                         "more than 30 points, drawn without the walk's lines)"});
    if (drawn.groups)
        items.push_back({"<circle cx=\"8\" cy=\"-4\" r=\"6\" fill=\"#333\"/><text x=\"8\" y=\"-1.5\" font-size=\"7\" "
                         "font-weight=\"bold\" fill=\"white\" text-anchor=\"middle\">3</text>",
                         "dark dot with a number: that many points, too near each other to draw apart (each in its "
                         "tooltip and among the labels)"});
    if (drawn.edge)
        items.push_back({"<path d=\"M 15 -4 L 5 -10 L 5 2 Z\" fill=\"red\"/>",
                         "red arrowhead at the plot's edge: a point too far out for the scale, where its direction "
                         "points; its label gives its x and y"});
    items.push_back({"<rect x=\"0\" y=\"-12\" width=\"16\" height=\"16\" fill=\"url(#heights)\"/>",
                     "colour: the height (z), from blue (the lowest of the map) to yellow (the highest)"});
    return items;
}

// The SVG of one panel at the page's origin, its size, and the marks it drew.
struct PanelDrawing {
    std::string svg;
    double width = 0, height = 0;
    MarksDrawn drawn;
};

// A dot of the plot: where it is and the points drawn at it.
struct PlotDot {
    double x = 0, y = 0;
    bool edge = false;      // a far point's arrowhead at the plot's edge
    double dx = 0, dy = 0;  // the arrowhead's direction, of length 1
    std::vector<std::size_t> points;  // in the walk's order; none when drawn as part of another dot
};

// The x and y of `coordinates` (which begin with three numbers) as written,
// each cut to 16 characters.
std::string writtenXY(const std::string& coordinates) {
    std::string xy;
    const std::vector<std::string_view> words = coordinateWords(coordinates);
    for (std::size_t word = 0; word < 2 && word < words.size(); ++word)
        xy += (word > 0 ? " " : "") + shortened(pictureText(std::string(words[word])), 16);
    return xy;
}

// The SVG text of `text` in white, centred in the dot at (`x`, `y`).
std::string inDot(double x, double y, const std::string& text) {
    const double size = text.size() > 2 ? 6 : 7;
    return "<text class=\"number\" x=\"" + number(x) + "\" y=\"" + number(y + 0.35 * size) + "\" font-size=\"" +
           number(size) + "\" font-weight=\"bold\" fill=\"white\" text-anchor=\"middle\">" + xmlText(text) + "</text>\n";
}

// A panel laid out: its points, where each is drawn, the scales and the
// plot, and the dots, each of one point or of several too near to part.
struct PanelPlot {
    const std::vector<PicturePoint>& points;
    std::vector<PointMarks> marks;
    PanelBody body;
    std::size_t shown = 0;  // points drawn, in the body or at the edge
    bool numbered = false;  // the walk as numbers in the dots, not as lines
    double radius = 5, firstRing = 9, apart = 11;
    // The heights the colours run over: of the body's points, but those far
    // from the rest in height, which take the colour of the nearer end.
    bool heights = false;
    double lowest = 0, highest = 0;
    Scale sx, sy;
    double cx = 0, cy = 0;  // the body's middle, in the game's units
    double plot = 400, left = 80, top = 70;
    Box area;
    std::vector<PlotDot> dots;
    std::vector<std::size_t> dotOf;  // each point's dot, before dots are grouped
    std::vector<std::size_t> group;  // each dot's group: the dot drawn for it
    std::size_t firstDot = 0;        // the dot of the first point, or dots.size()

    bool isShown(std::size_t i) const { return body.places[i] != PlotPlace::Nowhere; }
    double px(double x) const { return left + sx.at(x) * plot; }
    double py(double y) const { return top + plot - sy.at(y) * plot; }
};

// The heights the colours of `plot` run over.
void measureHeights(PanelPlot& plot) {
    for (std::size_t i = 0; i < plot.points.size(); ++i) {
        if (!plot.isShown(i)) continue;
        ++plot.shown;
        const double z = plot.points[i].position.z;
        if (!plot.body.inBody(i) || plot.marks[i].farInHeight || std::fabs(z) > worldLimit) continue;
        plot.lowest = plot.heights ? std::min(plot.lowest, z) : z;
        plot.highest = plot.heights ? std::max(plot.highest, z) : z;
        plot.heights = true;
    }
}

// The scales and the plot's size of `plot`: the scales fit the body, x to
// the right, y up, as much of the game's units on each, a twentieth of the
// span free on each side so that no dot lies on the frame; the plot grows
// with the square root of its points (about as much room around each
// however many there are), and further until no two dots lie on each
// other, up to 1200 pixels.
void scalePlot(PanelPlot& plot) {
    const PanelBody& body = plot.body;
    const double span = std::max(body.mostX - body.leastX, body.mostY - body.leastY) * 1.1;
    plot.cx = (body.leastX + body.mostX) / 2;
    plot.cy = (body.leastY + body.mostY) / 2;
    plot.sx = roundScale(plot.cx - span / 2, plot.cx + span / 2);
    plot.sy = roundScale(plot.cy - span / 2, plot.cy + span / 2);
    std::vector<std::pair<double, double>> shares;
    for (std::size_t i = 0; i < plot.points.size(); ++i)
        if (body.inBody(i)) shares.push_back({plot.sx.at(plot.points[i].position.x), plot.sy.at(plot.points[i].position.y)});
    const double least = std::round(std::clamp(400 * std::sqrt(static_cast<double>(plot.shown) / 30), 400.0, 1200.0));
    plot.plot = plotSizeApart(shares, plot.apart, least, 1200);
    double tickWidth = 0;
    for (const double tick : plot.sy.ticks) tickWidth = std::max(tickWidth, textWidth(number(tick), fontSize));
    plot.left = std::max(80.0, 30 + tickWidth + 10);
    plot.area = Box{plot.left, plot.top, plot.left + plot.plot, plot.top + plot.plot};
}

// The dots of `plot`: the body's points where they lie, then each point at
// the edge where its direction from the body's middle points; dots that
// would lie on each other are drawn as one.
void placeDots(PanelPlot& plot) {
    const std::vector<PicturePoint>& points = plot.points;
    plot.dotOf.assign(points.size(), 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!plot.body.inBody(i)) continue;
        plot.dotOf[i] = plot.dots.size();
        plot.dots.push_back({plot.px(points[i].position.x), plot.py(points[i].position.y), false, 0, 0, {i}});
    }
    const double ox = plot.px(plot.cx), oy = plot.py(plot.cy);
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!plot.body.atEdge(i)) continue;
        const auto [x, y] = edgePoint(plot.area, plot.radius + 2, ox, oy, points[i].position.x - plot.cx,
                                      plot.cy - points[i].position.y);
        const double length = std::hypot(x - ox, y - oy);
        plot.dotOf[i] = plot.dots.size();
        plot.dots.push_back({x, y, true, length > 0 ? (x - ox) / length : 1, length > 0 ? (y - oy) / length : 0, {i}});
    }
    std::vector<std::pair<double, double>> centres;
    centres.reserve(plot.dots.size());
    for (const PlotDot& dot : plot.dots) centres.push_back({dot.x, dot.y});
    plot.group = groupDots(centres, plot.apart);
    for (std::size_t d = 0; d < plot.dots.size(); ++d) {
        if (plot.group[d] == d) continue;
        plot.dots[plot.group[d]].points.push_back(plot.dots[d].points.front());
        plot.dots[d].points.clear();
    }
    for (PlotDot& dot : plot.dots) std::sort(dot.points.begin(), dot.points.end());
    std::size_t first = points.size();
    for (std::size_t i = 0; i < points.size() && first == points.size(); ++i)
        if (plot.isShown(i)) first = i;
    plot.firstDot = first < points.size() ? plot.group[plot.dotOf[first]] : plot.dots.size();
}

// Lays out `panel`: its marks, its body, its heights, its scales and its dots.
PanelPlot layOut(const PicturePanel& panel) {
    PanelPlot plot{panel.points, markPoints(panel.points), {}, 0, false, 5, 9, 11, false, 0, 0, {}, {}, 0, 0, 400, 80,
                   70, {}, {}, {}, {}, 0};
    plot.body = panelBody(plot.points, plot.marks);
    measureHeights(plot);
    plot.numbered = plot.shown > walkLinesUpTo;
    plot.radius = plot.numbered ? 7 : 5;
    plot.firstRing = plot.radius + 4;   // around the first point's dot
    plot.apart = 2 * plot.radius + 1;   // dots nearer than this are drawn as one
    scalePlot(plot);
    placeDots(plot);
    return plot;
}

// The title, the plot's frame and its axes; returns the baseline under
// them and widens `width` to the title's.
double drawFrame(const PicturePanel& panel, const PanelPlot& plot, std::string& svg, double& width) {
    const std::string title = pictureText(panel.title);
    svg += "<text x=\"16\" y=\"22\" font-size=\"14\" font-weight=\"bold\">" + xmlText(title) + "</text>\n";
    width = 16 + boldWidth(title, 14) + 16;
    if (!panel.shown.empty()) {
        const std::string shownAs = "shown as: " + pictureText(panel.shown);
        svg += "<text x=\"16\" y=\"40\">" + xmlText(shownAs) + "</text>\n";
        width = std::max(width, 16 + textWidth(shownAs, fontSize) + 16);
    }
    svg += "<rect class=\"plot\" x=\"" + number(plot.left) + "\" y=\"" + number(plot.top) + "\" width=\"" +
           number(plot.plot) + "\" height=\"" + number(plot.plot) + "\" fill=\"#f6f6f6\" stroke=\"#999\"/>\n";
    double below = plot.top + plot.plot + 16;  // the baseline of the x ticks
    for (const double tick : plot.sx.ticks)
        svg += "<text x=\"" + number(plot.px(tick)) + "\" y=\"" + number(below) + "\" text-anchor=\"middle\">" +
               number(tick) + "</text>\n";
    for (const double tick : plot.sy.ticks)
        svg += "<text x=\"" + number(plot.left - 6) + "\" y=\"" + number(plot.py(tick) + 4) + "\" text-anchor=\"end\">" +
               number(tick) + "</text>\n";
    below += 16;
    svg += "<text x=\"" + number(plot.left + plot.plot / 2) + "\" y=\"" + number(below) +
           "\" text-anchor=\"middle\">x (game units)</text>\n";
    svg += "<text x=\"20\" y=\"" + number(plot.top + plot.plot / 2) + "\" text-anchor=\"middle\" transform=\"rotate(-90 20 " +
           number(plot.top + plot.plot / 2) + ")\">y</text>\n";
    return below;
}

// The walk of the next-point key, faint under the dots, an arrow halfway
// along each step long enough to hold one.
std::string drawWalk(const PanelPlot& plot) {
    std::string walk, arrows;
    double lastX = 0, lastY = 0;
    bool started = false;
    for (std::size_t i = 0; i < plot.points.size(); ++i) {
        if (!plot.isShown(i)) continue;
        const double x = plot.dots[plot.dotOf[i]].x, y = plot.dots[plot.dotOf[i]].y;
        walk += number(x) + "," + number(y) + " ";
        const double length = std::hypot(x - lastX, y - lastY);
        if (started && length > 24) {
            const double ux = (x - lastX) / length, uy = (y - lastY) / length;
            const double mx = (x + lastX) / 2, my = (y + lastY) / 2;
            arrows += "M " + number(mx + 4 * ux) + " " + number(my + 4 * uy) + " L " + number(mx - 4 * ux - 3 * uy) + " " +
                      number(my - 4 * uy + 3 * ux) + " L " + number(mx - 4 * ux + 3 * uy) + " " +
                      number(my - 4 * uy - 3 * ux) + " Z ";
        }
        lastX = x;
        lastY = y;
        started = true;
    }
    std::string svg = "<polyline class=\"walk\" points=\"" + walk +
                      "\" fill=\"none\" stroke=\"#999\" stroke-width=\"0.7\" stroke-opacity=\"0.6\"/>\n";
    if (!arrows.empty()) svg += "<path d=\"" + arrows + "\" fill=\"#999\" fill-opacity=\"0.8\"/>\n";
    return svg;
}

// The tooltip of `dot`: a line for each of its points ("&#10;" breaks a
// line in a tooltip), saying why it is ringed in red.
std::string tooltipOf(const PanelPlot& plot, const PlotDot& dot) {
    std::string tooltip = dot.points.size() > 1 ? std::to_string(dot.points.size()) + " points here:" : "";
    for (const std::size_t i : dot.points) {
        const PicturePoint& point = plot.points[i];
        std::string line = plot.numbered ? "#" + std::to_string(i + 1) + " " : "";
        line += point.label + ": " + point.coordinates;
        if (plot.marks[i].samePlace) line += " (at the place of another point)";
        if (plot.marks[i].farOnPlan) line += " (far from the others)";
        if (plot.marks[i].farInHeight && !plot.marks[i].farOnPlan) line += " (its height far from the others')";
        if (!point.drawn()) line += " (past the game's world)";
        tooltip += (tooltip.empty() ? "" : "&#10;") + xmlText(line);
    }
    return "<title>" + tooltip + "</title>";
}

// The first point's ring, then each dot, coloured by its height and ringed
// in red where a point of it is marked; a point at the edge an arrowhead
// pointing out of the plot.
std::string drawDots(const PanelPlot& plot, MarksDrawn& drawn) {
    std::string svg;
    const std::vector<PicturePoint>& points = plot.points;
    if (plot.firstDot < plot.dots.size())
        svg += "<circle class=\"first\" cx=\"" + number(plot.dots[plot.firstDot].x) + "\" cy=\"" +
               number(plot.dots[plot.firstDot].y) + "\" r=\"" + number(plot.firstRing) +
               "\" fill=\"none\" stroke=\"black\"/>\n";
    const double radius = plot.radius;
    for (const PlotDot& dot : plot.dots) {
        if (dot.points.empty()) continue;
        // The points it stands for, by their place in the walk: a page
        // marks the one selected.
        std::string which;
        for (const std::size_t i : dot.points) which += (which.empty() ? "" : " ") + std::to_string(i);
        const std::string title = tooltipOf(plot, dot);
        if (dot.edge) {
            // Its tip at the dot's side.
            const double tx = dot.x + radius * dot.dx, ty = dot.y + radius * dot.dy;
            const double bx = dot.x - radius * dot.dx, by = dot.y - radius * dot.dy;
            svg += "<path class=\"far\" d=\"M " + number(tx) + " " + number(ty) + " L " + number(bx - radius * dot.dy) + " " +
                   number(by + radius * dot.dx) + " L " + number(bx + radius * dot.dy) + " " + number(by - radius * dot.dx) +
                   " Z\" fill=\"red\" data-points=\"" + which + "\">" + title + "</path>\n";
            drawn.edge = true;
            continue;
        }
        bool anyRed = false;
        for (const std::size_t i : dot.points) anyRed |= plot.marks[i].samePlace || plot.marks[i].far() || !points[i].drawn();
        const std::string stroke = anyRed ? " stroke=\"red\" stroke-width=\"2.5\"" : "";
        const std::string circle = "<circle class=\"dot\" data-points=\"" + which + "\" cx=\"" + number(dot.x) + "\" cy=\"" + number(dot.y) + "\" r=\"" +
                                   number(radius) + "\" fill=\"";
        if (dot.points.size() > 1) {
            svg += circle + "#333\"" + stroke + ">" + title + "</circle>\n" + inDot(dot.x, dot.y, std::to_string(dot.points.size()));
            drawn.groups = true;
            continue;
        }
        const std::size_t i = dot.points.front();
        const double share =
            plot.highest > plot.lowest ? (points[i].position.z - plot.lowest) / (plot.highest - plot.lowest) : 0.5;
        svg += circle + heightColour(share) + "\"" + stroke + ">" + title + "</circle>\n";
        if (plot.numbered) svg += inDot(dot.x, dot.y, std::to_string(i + 1));
    }
    return svg;
}

// The labels, each beside its dot where it covers no other label and no
// dot, or on a short leader line; a point at the edge gives its x and y.
// Returns how many found no place, and stay in their tooltips.
std::size_t drawLabels(const PanelPlot& plot, std::string& svg) {
    std::vector<LabelRequest> requests;
    std::vector<std::string> labels;
    for (std::size_t d = 0; d < plot.dots.size(); ++d)
        for (const std::size_t i : plot.dots[d].points) {
            std::string label = pictureText(plot.points[i].label);
            if (plot.body.atEdge(i)) label += " " + std::string(rightArrow) + " " + writtenXY(plot.points[i].coordinates);
            requests.push_back({plot.dots[d].x, plot.dots[d].y, textWidth(label, fontSize), textHeight * fontSize,
                                d == plot.firstDot ? plot.firstRing + 1 : 0});
            labels.push_back(std::move(label));
        }
    const std::vector<LabelPlace> places = placeLabels(requests, plot.radius + 1, plot.area, 6 * plot.radius);
    std::size_t inTooltips = 0;
    for (std::size_t r = 0; r < requests.size(); ++r) {
        const LabelPlace& place = places[r];
        if (!place.placed) {
            ++inTooltips;
            continue;
        }
        const double x = requests[r].x, y = requests[r].y;
        if (place.leader) {
            const double lx = std::clamp(x, place.box.left, place.box.right), ly = std::clamp(y, place.box.top, place.box.bottom);
            svg += "<line class=\"leader\" x1=\"" + number(x) + "\" y1=\"" + number(y) + "\" x2=\"" + number(lx) +
                   "\" y2=\"" + number(ly) + "\" stroke=\"#666\" stroke-width=\"0.5\"/>\n";
        }
        svg += "<text class=\"label\" x=\"" + number(place.box.left) + "\" y=\"" +
               number(place.box.top + ascent * fontSize) + "\">" + xmlText(labels[r]) + "</text>\n";
    }
    return inTooltips;
}

// The notes under the plot: the labels in tooltips, the points at the
// edge, those not drawn and why.
std::vector<std::string> notesOf(const PanelPlot& plot, std::size_t inTooltips) {
    std::vector<std::string> notes;
    if (inTooltips > 0)
        notes.push_back(countOf(inTooltips, "label") +
                        " in tooltips (no free place beside the dot: point at it to read it)");
    std::string unreadable, atEdge;
    std::size_t unread = 0, far = 0;
    for (std::size_t i = 0; i < plot.points.size(); ++i) {
        if (plot.body.inBody(i)) continue;
        std::string& list = plot.body.atEdge(i) ? atEdge : unreadable;
        std::size_t& counted = plot.body.atEdge(i) ? far : unread;
        if (counted++ < namedInNote) list += (list.empty() ? "" : ", ") + shortened(pictureText(plot.points[i].label), 40);
    }
    if (unread > namedInNote) unreadable += ", and " + std::to_string(unread - namedInNote) + " more";
    if (far > namedInNote) atEdge += ", and " + std::to_string(far - namedInNote) + " more";
    if (unread > 0) notes.push_back("not drawn (their coordinates do not begin with three numbers): " + unreadable);
    if (far > 0) notes.push_back("at the plot's edge (too far out for its scale): " + atEdge);
    return notes;
}

// The scale of heights beside the plot; returns its right side. Of one
// height alone, the one colour every dot has, and that height.
double drawHeightBar(const PanelPlot& plot, std::string& svg) {
    const double bar = plot.left + plot.plot + 10;
    if (plot.highest > plot.lowest) {
        svg += "<rect x=\"" + number(bar) + "\" y=\"" + number(plot.top) + "\" width=\"10\" height=\"120\" fill=\"url(#heights)\"/>\n";
        const std::string high = "z " + number(plot.highest), low = "z " + number(plot.lowest);
        svg += "<text x=\"" + number(bar) + "\" y=\"" + number(plot.top - 4) + "\">" + high + "</text>\n";
        svg += "<text x=\"" + number(bar) + "\" y=\"" + number(plot.top + 134) + "\">" + low + "</text>\n";
        return bar + std::max({10.0, textWidth(high, fontSize), textWidth(low, fontSize)});
    }
    svg += "<rect x=\"" + number(bar) + "\" y=\"" + number(plot.top) + "\" width=\"10\" height=\"10\" fill=\"" +
           heightColour(0.5) + "\"/>\n";
    const std::string one = "z " + number(plot.highest) + ", every point";
    svg += "<text x=\"" + number(bar) + "\" y=\"" + number(plot.top - 4) + "\">" + xmlText(one) + "</text>\n";
    return bar + std::max(10.0, textWidth(one, fontSize));
}

PanelDrawing drawPanel(const PicturePanel& panel) {
    PanelDrawing drawing;
    std::string& svg = drawing.svg;
    const PanelPlot plot = layOut(panel);
    double width = 0;
    double below = drawFrame(panel, plot, svg, width);
    if (!plot.numbered && plot.shown > 1) {
        svg += drawWalk(plot);
        drawing.drawn.lines = true;
    }
    drawing.drawn.numbers = plot.numbered;
    svg += drawDots(plot, drawing.drawn);
    const std::size_t inTooltips = drawLabels(plot, svg);
    const std::string count = countOf(plot.shown, "point");
    svg += "<text x=\"" + number(plot.left) + "\" y=\"" + number(plot.top - 8) + "\">" + xmlText(count) + "</text>\n";
    for (const std::string& note : notesOf(plot, inTooltips)) {
        below += noteLine;
        svg += "<text x=\"" + number(plot.left) + "\" y=\"" + number(below) + "\">" + xmlText(note) + "</text>\n";
        width = std::max(width, plot.left + textWidth(note, fontSize) + 16);
    }
    const double right = plot.heights ? drawHeightBar(plot, svg) : plot.left + plot.plot;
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
        marks[i].farOnPlan = fx.outside(p.x) || fy.outside(p.y);
        marks[i].farInHeight = fz.outside(p.z);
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
    const std::string heading = pictureText(title);
    MarksDrawn marks;
    for (const PanelDrawing& drawing : drawings) {
        marks.lines |= drawing.drawn.lines;
        marks.numbers |= drawing.drawn.numbers;
        marks.groups |= drawing.drawn.groups;
        marks.edge |= drawing.drawn.edge;
    }
    const std::vector<LegendItem> legend = legendItems(marks);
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
            svg += "<g class=\"panel\" id=\"map-" + std::to_string(p) + "\" transform=\"translate(" + number(x0) + "," + number(y0) + ")\">\n" + drawings[p].svg + "</g>\n";
            x0 += columnWidth[column];
        }
        y0 += rowHeight[row];
    }
    svg += "</svg>\n";
    return svg;
}
