/*
 * Draws an ImportedLine as a standalone SVG map 800 units wide. Track points pass through
 * LocalFrame into flat x and y, and their bounds fix one scale for both axes. sx and sy map frame
 * coordinates onto the canvas, with y flipped so north is up. Elements are written background,
 * title, track, tunnels, point dots, stations with labels, then the scale bar, so each lies over
 * those before it.
 */
#include "import/input_map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "import/local_frame.h"

namespace scenario::import {
namespace {

// Escapes only these four characters; every attribute is written in double quotes, and the results
// also go into element text.
std::string escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// Every coordinate is written with exactly one decimal.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

}  // namespace

std::string input_map_svg(const ImportedLine& line, const std::string& title) {
  constexpr double kWidth = 800;
  constexpr double kMargin = 40;
  constexpr double kLabelRoom = 150;  // on the right, for the names of stations at the map's edge
  const LocalFrame frame(line.track);
  std::vector<FramePoint> points;
  double low_x = std::numeric_limits<double>::infinity(), high_x = -low_x, low_y = low_x, high_y = -low_x;
  for (const GeoPoint& place : line.track) {
    points.push_back(frame.to_frame(place));
    low_x = std::min(low_x, points.back().x);
    high_x = std::max(high_x, points.back().x);
    low_y = std::min(low_y, points.back().y);
    high_y = std::max(high_y, points.back().y);
  }
  // At least 1, so a single point or a perfectly straight line does not divide by zero.
  const double span = std::max({high_x - low_x, high_y - low_y, 1.0});
  // The smaller of two fits: x extent into the width less the label room, and the larger extent
  // into the width less margins. For 10000 by 5000 this gives min(0.061, 0.072) = 0.061.
  const double scale =
      std::min((kWidth - kMargin - kLabelRoom) / std::max(high_x - low_x, 1.0), (kWidth - 2 * kMargin) / span);
  // The height follows the y extent: 5000 × 0.061 + 80 + 30 gives 415, and never less than 200.
  const double height = std::max(200.0, (high_y - low_y) * scale + 2 * kMargin + 30);
  const auto sx = [&](double x) { return kMargin + (x - low_x) * scale; };
  // SVG y grows downward, so frame y is subtracted from the bottom.
  const auto sy = [&](double y) { return height - kMargin - (y - low_y) * scale; };

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + number(kWidth) + "\" height=\"" +
                    number(height) + "\" viewBox=\"0 0 " + number(kWidth) + " " + number(height) + "\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"#fbfaf6\"/>\n";
  svg += "<text x=\"" + number(kMargin) +
         "\" y=\"24\" font-family=\"sans-serif\" font-size=\"15\" font-weight=\"bold\">" + escaped(title) + "</text>\n";
  svg += "<polyline fill=\"none\" stroke=\"#333\" stroke-width=\"2.5\" stroke-linejoin=\"round\" points=\"";
  for (const FramePoint& p : points) svg += number(sx(p.x)) + "," + number(sy(p.y)) + " ";
  svg += "\"/>\n";
  // Tunnels drawn over the track, wide and brown.
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    // tunnel_after[i] marks the stretch from point i to point i+1; stretches beyond the vector's
    // end have no tunnel.
    if (i >= line.tunnel_after.size() || !line.tunnel_after[i]) continue;
    svg += "<line x1=\"" + number(sx(points[i].x)) + "\" y1=\"" + number(sy(points[i].y)) + "\" x2=\"" +
           number(sx(points[i + 1].x)) + "\" y2=\"" + number(sy(points[i + 1].y)) +
           "\" stroke=\"#8c6d5a\" stroke-width=\"7\" stroke-linecap=\"round\"/>\n";
  }
  for (const FramePoint& p : points) {
    svg += "<circle cx=\"" + number(sx(p.x)) + "\" cy=\"" + number(sy(p.y)) + "\" r=\"1.6\" fill=\"#c9563f\"/>\n";
  }
  for (const ImportedStation& station : line.stations) {
    const FramePoint p = frame.to_frame(station.place);
    svg += "<circle cx=\"" + number(sx(p.x)) + "\" cy=\"" + number(sy(p.y)) +
           "\" r=\"5\" fill=\"white\" stroke=\"#4b1a8c\" stroke-width=\"2\"/>\n";
    svg += "<text x=\"" + number(sx(p.x) + 9) + "\" y=\"" + number(sy(p.y) + 4) +
           "\" font-family=\"sans-serif\" font-size=\"13\" font-weight=\"bold\" fill=\"#4b1a8c\">" +
           escaped(station.name) + "</text>\n";
  }
  // Scale bar: a round length near a fifth of the map.
  double bar = std::pow(10, std::floor(std::log10(span / 5)));
  if (bar * 5 < span / 5)
    bar *= 5;
  else if (bar * 2 < span / 5)
    bar *= 2;
  svg += "<line x1=\"" + number(kMargin) + "\" y1=\"" + number(height - 14) + "\" x2=\"" +
         number(kMargin + bar * scale) + "\" y2=\"" + number(height - 14) + "\" stroke=\"#333\" stroke-width=\"2\"/>\n";
  // Frame units are labelled as metres, switching to whole kilometres from 1000.
  svg += "<text x=\"" + number(kMargin + bar * scale + 6) + "\" y=\"" + number(height - 10) +
         "\" font-family=\"sans-serif\" font-size=\"11\">" +
         (bar >= 1000 ? std::to_string(std::lround(bar / 1000)) + " km" : std::to_string(std::lround(bar)) + " m") +
         "  (north up; the points in red, tunnels in brown)</text>\n";
  return svg + "</svg>\n";
}

}  // namespace scenario::import
