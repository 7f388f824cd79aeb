/*
 * Finds where a record's cell writes replace what an earlier record left, by replaying the placed
 * records' writes in placement order. writes_in_order gathers each record's marker cells,
 * approach-code cells and writer, then sorts them by placement sequence. find_overwrites walks
 * that list with two maps from cell to last holder, one for markers and one for approach codes,
 * and notes a replacement when a write meets a cell held by another record. Settings are checked
 * in record order, and slowdowns are checked from their own cells alone.
 */
#include "compiler/overwrites.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "compiler/line_placement.h"
#include "compiler/train_placement.h"

namespace scenario {
namespace {

// One write into the cells, in the order of placement.
struct CellWrite {
  // The placement sequence shared by all record kinds; it alone orders writes of different kinds.
  int64_t sequence = 0;
  RecordRef at;
  std::vector<std::pair<int64_t, uint8_t>> markers;  // cell, marker
  std::vector<ApproachCell> approach_codes;
  std::optional<ApproachWriter> writer;  // who writes the approach codes
  int32_t station = 0;                   // a station's number: its stop point replaces any marker
};

std::vector<CellWrite> writes_in_order(const RecordsRead& records, const RouteModel& model) {
  std::vector<CellWrite> writes;
  // Appends a write and hands back a reference to it. Each caller fills the write before the next
  // add, because a later push_back may reallocate the vector and leave older references dangling.
  const auto add = [&writes](int64_t sequence, RecordRef at) -> CellWrite& {
    writes.push_back(CellWrite{sequence, at, {}, {}, std::nullopt, 0});
    return writes.back();
  };
  for (const auto& board : records.sign_boards) {
    add(board.sequence, board.at).markers.emplace_back(sign_board_cell(board.record), kSignBoard);
  }
  for (const auto& board : records.speed_boards) {
    add(board.sequence, board.at).markers.emplace_back(speed_board_cell(board.record.position_m), kSpeedBoard);
  }
  for (const auto& signal : records.signals) {
    CellWrite& write = add(signal.sequence, signal.at);
    write.markers.emplace_back(signal_cell(signal.record.position_m), kSignal);
    write.approach_codes = signal_approach_cells(signal.record);
    // The signal's writer identity: not a station, number 0, its position, and how many approach
    // cells it writes, which the warning gives as "2 of the 4".
    write.writer = ApproachWriter{signal.at, false, 0, signal.record.position_m,
                                  static_cast<int>(write.approach_codes.size())};
  }
  for (const auto& slowdown : records.slowdowns) {
    const SlowdownCells cells = slowdown_cells(slowdown.record);
    CellWrite& write = add(slowdown.sequence, slowdown.at);
    // In the order the placement writes them: a start board in the end cell stands.
    write.markers.emplace_back(cells.end, kSlowdownEnd);
    // The start board is pushed after the end board, so when both share a cell the marker map ends
    // up holding the start board.
    write.markers.emplace_back(cells.start, kSlowdownStart);
    if (cells.warned) write.markers.emplace_back(cells.warning, kSlowdownWarning);
    if (cells.oriented) {
      for (int i = 0; i < kOrientationBoards; ++i) {
        // One board per cell, counting down from first_orientation: first_orientation, then
        // first_orientation - 1, and so on for kOrientationBoards cells.
        write.markers.emplace_back(cells.first_orientation - i, kOrientationBoard);
      }
    }
  }
  for (const auto& point : records.code_points) {
    add(point.sequence, point.at)
        .markers.emplace_back(code_point_cell(point.record.position_m),
                              point.record.value > 0 ? kCodePoint : kCodeOffPoint);
  }
  for (const auto& station : records.stations) {
    // The station's table record is looked up by its number; its area gives the stop cell and the
    // approach cells.
    const TableRecord& record = model.table.at(static_cast<size_t>(station.record.number));
    CellWrite& write = add(station.sequence, station.at);
    write.station = station.record.number;
    // A station with no stop cell adds no marker, but it may still write approach codes below.
    if (const std::optional<int64_t> stop = station_stop_cell(record)) write.markers.emplace_back(*stop, kStopPoint);
    write.approach_codes = station_approach_cells(record);
    write.writer = ApproachWriter{station.at, true, station.record.number, record.position,
                                  static_cast<int>(write.approach_codes.size())};
  }
  // Stable, so writes with equal sequence keep their gathering order: sign boards, speed boards,
  // signals, slowdowns, code points, then stations.
  std::stable_sort(writes.begin(), writes.end(),
                   [](const CellWrite& a, const CellWrite& b) { return a.sequence < b.sequence; });
  return writes;
}

// The record that last wrote a marker into a cell, and the marker it wrote.
struct MarkerHolder {
  RecordRef at;
  uint8_t marker = kNothing;
};

// The writer that last put an approach code into a cell, and that code.
struct CodeHolder {
  ApproachWriter writer;
  uint8_t code = 0;
};

}  // namespace

// Markers are reported only for station stop points; approach codes are reported per later writer,
// grouped by earlier writer. Settings and slowdown ends come from the records directly, not from
// the replay.
Overwrites find_overwrites(const RecordsRead& records, const RouteModel& model) {
  Overwrites found;
  std::map<int64_t, MarkerHolder> markers;
  std::map<int64_t, CodeHolder> codes;
  for (const CellWrite& write : writes_in_order(records, model)) {
    for (const auto& [cell, marker] : write.markers) {
      const auto held = markers.find(cell);
      // Every other placement refuses a cell that is not free; only a stop point lands on a marker.
      if (write.station != 0 && held != markers.end() && !(held->second.at == write.at)) {
        found.markers.push_back({write.at, write.station, cell, held->second.marker, held->second.at});
      }
      // The map is updated on every write, reported or not, so each later write is compared with
      // the last holder.
      markers[cell] = {write.at, marker};
    }
    if (!write.writer) continue;
    std::vector<ApproachCodesReplaced> replaced;  // one entry per earlier writer, in the order first met
    for (const ApproachCell& approach : write.approach_codes) {
      const auto held = codes.find(approach.cell);
      // A replacement needs a held cell, a different code and a different writer. For example, if
      // a signal wrote code 3 into cell 41 and a station later writes 3 there, nothing is
      // reported; if the station writes 2, the cell is reported.
      if (held != codes.end() && held->second.code != approach.code && !(held->second.writer == *write.writer)) {
        const ApproachWriter& earlier = held->second.writer;
        auto entry = std::find_if(replaced.begin(), replaced.end(),
                                  [&](const ApproachCodesReplaced& r) { return r.earlier == earlier; });
        // insert returns an iterator to the new entry, so the cell is added to it at once.
        if (entry == replaced.end()) entry = replaced.insert(replaced.end(), {*write.writer, earlier, {}});
        entry->cells.push_back(approach.cell);
      }
      // The holder is updated even when the code is equal, so the last writer owns the cell.
      codes[approach.cell] = {*write.writer, approach.code};
    }
    // The entries of one write are appended together, so the list follows the placement order of
    // the later writers.
    found.approach_codes.insert(found.approach_codes.end(), replaced.begin(), replaced.end());
  }

  // A later record of a kind kept once replaces the one before it.
  std::map<Setting, RecordRef> settings;
  // Settings are taken in record order, not by placement sequence. A third record of one kind is
  // reported against the second.
  for (const auto& setting : records.settings) {
    const auto earlier = settings.find(setting.record.setting);
    if (earlier != settings.end()) {
      found.settings.push_back({setting.record.setting, setting.record.keyword, setting.at, earlier->second});
    }
    settings[setting.record.setting] = setting.at;
  }

  for (const auto& slowdown : records.slowdowns) {
    const SlowdownCells cells = slowdown_cells(slowdown.record);
    // When slowdown_cells gives the same cell for the end and start boards, the start board,
    // written second, stands there.
    if (cells.end == cells.start) found.slowdown_ends.push_back({slowdown.at, slowdown.record.start_m, slowdown.record.length_m, cells.start});
  }
  return found;
}

}  // namespace scenario
