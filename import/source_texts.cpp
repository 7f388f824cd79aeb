/*
 * Writes line and train records as text made of bracketed sections, one record per line, each line
 * ended with CR LF and encoded in Windows-1252. SourceText collects the lines: line() converts a
 * whole record, while comment() first passes its text through field_text. Free texts from the
 * records go through field_text, which turns each into a single field without commas, parentheses
 * or line breaks. Numbers and fixed values are written as given.
 */
#include "import/source_texts.h"

#include <algorithm>

#include "source/windows1252.h"

namespace scenario::import {
namespace {

// Pads on the left only, and a wider number is written whole: 1234 at width 8 gives "    1234".
std::string right_aligned(int64_t value, size_t width) {
  std::string text = std::to_string(value);
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

class SourceText {
 public:
  void line(const std::string& utf8) { bytes_ += field_text_keeping_commas(utf8) + "\r\n"; }
  void comment(const std::string& utf8) { bytes_ += field_text(utf8) + "\r\n"; }
  std::string take() { return std::move(bytes_); }

 private:
  // A record's own commas stay; its texts were made fit for their fields before.
  static std::string field_text_keeping_commas(const std::string& utf8) { return utf8_to_cp1252(utf8).value_or(utf8); }
  std::string bytes_;
};

}  // namespace

std::string field_text(const std::string& utf8) {
  std::string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The sequence length comes from the lead byte: 110xxxxx gives 2, 1110xxxx gives 3, 11110xxx
    // gives 4. A continuation byte or other stray byte is taken alone.
    const size_t length = lead < 0x80 ? 1 : lead >> 5 == 6 ? 2 : lead >> 4 == 14 ? 3 : lead >> 3 == 30 ? 4 : 1;
    const std::string character = utf8.substr(i, length);
    i += length;
    // Each character is converted on its own, so one that Windows-1252 lacks becomes '?' without
    // losing the rest.
    const std::optional<std::string> converted = utf8_to_cp1252(character);
    if (!converted || converted->empty()) {
      out += '?';
      continue;
    }
    const char c = converted->front();
    // Separators become blanks: "Nord, Süd" gives "Nord  Süd".
    out += c == ',' || c == '(' || c == ')' || c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
  }
  // Blanks at either end would not be part of the field.
  const size_t first = out.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

std::string line_source_text(const LineRecords& records) {
  SourceText text;
  text.line("[generale]");
  for (const std::string& comment : records.heading) text.comment(comment);
  text.line("lunghezza percorso,    " + std::to_string(records.length_m));
  // With a kilometre reference, the record carries it, followed by 1 when kilometres count down;
  // without one, it holds zeros.
  if (records.km_reference_m) {
    text.line("progressiva chilometrica uno,    0,    " + std::to_string(*records.km_reference_m) + ",    " +
              (records.km_down ? "1" : "0"));
  } else {
    text.line("progressiva chilometrica uno,    0,    0,    0");
  }
  text.line("progressiva chilometrica due,    0,    0,    0");
  text.line("progressiva chilometrica tre,    0,    0,    0");
  text.line("sfondo uno,    1");
  text.line("sfondo due,    14350");
  text.line("sfondo tre,    0");
  text.line("ripetizione segnali 4 codici,    0    ,0");
  text.line("[curve]");
  for (const CommentedCurve& curve : records.curves) {
    text.comment(curve.comment);
    for (const CurveRecord& r : curve.records) {
      text.line(std::string(r.left ? "curvas" : "curvad") + std::to_string(r.curve_class) + "," +
                right_aligned(r.start_m, 8) + "," + right_aligned(r.length_m, 6));
    }
  }
  text.line("[pendenze]");
  for (const GradientRecord& g : records.gradients) {
    text.line("pendenza," + right_aligned(g.position_m, 8) + "," + right_aligned(g.per_mille, 5));
  }
  text.line("[montagne]");
  for (const MountainRecord& m : records.mountains) {
    text.comment(m.comment);
    text.line("montagna," + right_aligned(m.start_m, 8) + "," + right_aligned(m.end_m, 8) + ",  12");
  }
  text.line("[cartelli]");
  text.line("[indicazioni]");
  for (const SignRecord& sign : records.signs) {
    // One group a line, each padded with blanks to the width of the longest.
    std::vector<std::string> lines;
    size_t width = 0;
    // field_text yields one byte per character, so these sizes count characters.
    for (const std::string& l : sign.lines) {
      lines.push_back(field_text(l));
      width = std::max(width, lines.back().size());
    }
    std::string board;
    // The lines "Roma" and "Napoli" give "(Roma  )(Napoli)".
    for (const std::string& l : lines) board += "(" + l + std::string(width - l.size(), ' ') + ")";
    // The board text is already Windows-1252: added as bytes.
    text.line("cartello_indicatore," + right_aligned(sign.position_m, 8) + ",   " + cp1252_to_utf8(board));
  }
  text.line("[fine]");
  return text.take();
}

std::string train_source_text(const TrainRecords& records) {
  SourceText text;
  text.line("[generale]");
  text.line("numero vetture,    4");
  text.line("percentuale massa frenata,    100");
  text.line("sabbia,    100");
  text.line("orologio,    7    59    0");
  text.line("[aderenze]");
  text.line("aderenza,       0,    100");
  text.line("[vel_limite]");
  for (const SpeedRow& s : records.speeds) {
    text.line("velocita," + right_aligned(s.position_m, 8) + "," + right_aligned(s.speed_kmh, 6));
  }
  text.line("[stazioni]");
  for (const StationRecord& s : records.stations) {
    // The columns the builder's own first, intermediate and last stations use.
    const char* attributes = s.first  ? "  1, 0, 0,  4,1,0,  2,1,1"
                             : s.last ? "  1, 0, 0,  1,1,0,  2,1,1"
                                      : "  0, 0, 0,  1,1,0,  4,1,1";
    // Intermediate stations get 60 in the stop column; the first and last get 0.
    const int stop = s.first || s.last ? 0 : 60;
    // The name is made a Windows-1252 field, then turned back into UTF-8 because line() converts
    // it again.
    text.line("stazione," + right_aligned(s.position_m, 8) + "," + right_aligned(s.kind, 3) + "," +
              right_aligned(s.length_m, 5) + "," + attributes + "," + right_aligned(stop, 5) + "," +
              right_aligned(s.hour, 4) + "," + right_aligned(s.minute, 3) + "," + right_aligned(s.second, 3) + ", " +
              cp1252_to_utf8(field_text(s.name)));
  }
  text.line("[rallentamenti]");
  text.line("[segnali]");
  text.line("[codici]");
  text.line("[fine]");
  return text.take();
}

}  // namespace scenario::import
