/*
 * Reads the bytes of the three compiled files (cells, table and line plan) back into structures,
 * and reports the first fault it finds as a DecodeError naming the file and a byte offset.
 * decode_cell_file and decode_table_file read fields in the order encode_cell_file and
 * encode_table_file write them. decode_line_plan_file walks the file twice: once to check and
 * count the entries, then to store them. decode_scenario decodes whichever files are given, in the
 * order table, cells, plan, and stops at the first error. It then checks the number of cells and
 * the plan's last metre against the route length held in the table's train record.
 */
#include "compiler/compiled_decoder.h"

#include <algorithm>

#include "compiler/byte_reader.h"

namespace scenario {
namespace {

using std::to_string;

// Each decoder returns this straight from a function whose result is a Decoded<T>, so a Decoded<T>
// is built from a DecodeError at each such return.
DecodeError fault(CompiledFile file, size_t offset, std::string what) { return {file, offset, std::move(what)}; }

// Picks the singular only for one: 0 gives "0 bytes", 1 gives "1 byte", 3 gives "3 bytes".
std::string bytes_text(size_t n) { return n == 1 ? "1 byte" : to_string(n) + " bytes"; }

// Field by field in the order compiled_output writes them.
Cell read_cell(ByteReader& in) {
  // The reads do no checks of their own. decode_cell_file only calls this while whole cells
  // remain, because it has already refused a size that is not a multiple of kCellBytes.
  Cell cell;
  // One marker byte, four signed 16-bit values and six single bytes come to 15 bytes. A field
  // moved here without the same move in encode_cell_file shifts every later field of every cell.
  cell.marker = in.get_u8();
  cell.value1 = in.get_i16();
  cell.value2 = in.get_i16();
  cell.value3 = in.get_i16();
  cell.value4 = in.get_i16();
  cell.signal_time = in.get_u8();
  cell.approach_code = in.get_u8();
  cell.mountain_type = in.get_u8();
  cell.speed_limit = in.get_u8();
  cell.gradient = in.get_u8();
  cell.adhesion = in.get_u8();
  return cell;
}

// The number of value bytes after a tag, or nothing for a tag the compiler never writes.
std::optional<size_t> plan_value_bytes(uint16_t tag) {
  // An example: tag 2 needs 2 more bytes and tag 5 needs 8. Tag 0 carries no value, so the next
  // entry's tag follows at once.
  switch (tag) {
    case kPlanTagEmpty:
      return 0;
    case kPlanTagInt16:
      return sizeof(int16_t);
    case kPlanTagDouble:
      return sizeof(double);
    default:
      return std::nullopt;
  }
}

}  // namespace

// The switch has no default, so every enumerator must have its own case. The return after it only
// serves a value outside the three enumerators.
std::string_view compiled_file_name(CompiledFile file) {
  switch (file) {
    case CompiledFile::cells:
      return "cell file";
    case CompiledFile::table:
      return "table file";
    case CompiledFile::line_plan:
      return "line plan file";
  }
  return "compiled file";
}

std::string DecodeError::message() const {
  // An example: file cells, offset 30 and what "x" give "cell file, byte 30: x".
  return std::string(compiled_file_name(file)) + ", byte " + to_string(offset) + ": " + what;
}

// The checks run in order: whole cells, at least two cells, no more than kMaxCellCount. The cells
// are read only when all three pass, so a bad file never leaves a partial vector.
Decoded<std::vector<Cell>> decode_cell_file(std::string_view bytes) {
  const CompiledFile file = CompiledFile::cells;
  const size_t count = bytes.size() / kCellBytes;
  // An example with 15-byte cells: 47 bytes give count 3 and rest 2. The fault is then at byte 45,
  // where the broken cell 3 starts.
  if (const size_t rest = bytes.size() % kCellBytes; rest != 0) {
    return fault(file, count * kCellBytes,
                 "cell " + to_string(count) + " has " + bytes_text(rest) + " of its " + to_string(kCellBytes) +
                     ": the file is cut short or has bytes added");
  }
  // Cell 1 holds the compiler's stamp and route identity code. check_marks and describe_marker
  // index cell 1 without a check, which relies on this minimum.
  if (count < 2) {
    return fault(file, bytes.size(),
                 (count == 0 ? std::string("an empty file") : std::string("only cell 0")) +
                     ": a cell file holds at least cells 0 and 1");
  }
  if (count > static_cast<size_t>(kMaxCellCount)) {
    // The offset is where the first cell beyond the limit starts in the file.
    return fault(file, static_cast<size_t>(kMaxCellCount) * kCellBytes,
                 to_string(count) + " cells: more than the " + to_string(kMaxCellCount) + " of the longest route (" +
                     to_string(kMaxRouteLength) + " m)");
  }
  std::vector<Cell> cells;
  cells.reserve(count);
  ByteReader in(bytes);
  while (in.remaining() > 0) cells.push_back(read_cell(in));
  return cells;
}

// Reads kTableRecords records in a row, with no count in the file. Each record is 16 bytes up to
// and including its 16-bit text length, then the text, then 18 bytes. That makes the 34 bytes of
// an empty record. A text length that is wrong moves every later record, and the trailing-bytes
// check usually catches it.
Decoded<CompiledTable> decode_table_file(std::string_view bytes) {
  const CompiledFile file = CompiledFile::table;
  // An empty file is checked here so that the loop never meets index 0 with no bytes. The
  // message's "record index - 1" would otherwise read "record -1".
  if (bytes.empty()) return fault(file, 0, "an empty file: a table file holds 87 records of at least 34 bytes");
  CompiledTable table;
  ByteReader in(bytes);
  for (int index = 0; index < kTableRecords; ++index) {
    const size_t start = in.offset();
    const std::string record = "record " + to_string(index);
    if (in.remaining() == 0) {
      // An example with 87 records: the file ends before index 85, which gives "records 85 to 86
      // are missing". Ending before index 86 gives "record 86 is missing".
      const std::string missing = index == kTableRecords - 1 ? "record " + to_string(index) + " is missing"
                                                             : "records " + to_string(index) + " to " +
                                                                   to_string(kTableRecords - 1) + " are missing";
      return fault(file, start, "the file ends after record " + to_string(index - 1) + ": " + missing);
    }
    // The fixed fields up to the text length are checked as one block, so the reads that follow
    // stay inside the bytes.
    if (in.remaining() < kRecordHeadBytes) {
      return fault(file, start,
                   record + ": the file ends inside the record (" + bytes_text(in.remaining()) + " left of at least " +
                       to_string(kEmptyRecordBytes) + ")");
    }
    TableRecord& r = table[static_cast<size_t>(index)];
    r.kind = in.get_u8();
    r.start = in.get_i32();
    r.end = in.get_i32();
    r.position = in.get_i32();
    r.flag = in.get_u8();
    const uint16_t text_length = in.get_u16();
    // The length is widened to size_t before the tail is added. The check covers the text and the
    // 18 bytes after it together: a text length of 10 needs 28 bytes left.
    if (in.remaining() < size_t{text_length} + kRecordTailBytes) {
      // The offset points back at the 16-bit text length field, which is the value at fault, not
      // at the start of the record.
      return fault(file, start + kRecordHeadBytes - sizeof(uint16_t),
                   record + ": text length " + to_string(text_length) +
                       " runs past the end of the file (the text and " + to_string(kRecordTailBytes) +
                       " bytes after it need " + bytes_text(size_t{text_length} + kRecordTailBytes) + ", " +
                       bytes_text(in.remaining()) + " left)");
    }
    r.text = in.get_bytes(text_length);
    r.word1 = in.get_i16();
    r.word2 = in.get_i16();
    r.word3 = in.get_i16();
    r.word4 = in.get_i16();
    r.word5 = in.get_i16();
    r.byte1 = in.get_u8();
    r.byte2 = in.get_u8();
    r.byte3 = in.get_u8();
    r.byte4 = in.get_u8();
    r.time = in.get_i32();
  }
  // Bytes left after the last record most likely come from a text length that is too short
  // somewhere, or from appended data. The offset is where the extra bytes begin.
  if (in.remaining() > 0) {
    return fault(file, in.offset(),
                 bytes_text(in.remaining()) + " after record " + to_string(kTableRecords - 1) +
                     ", the last: bytes added, or a text length that does not match its text");
  }
  return table;
}

// The file holds only tagged entries, two per metre. The first pass checks every tag and value
// size and caps the count. The second pass then stores the entries without checks, because the
// same bytes have already passed.
Decoded<DecodedPlan> decode_line_plan_file(std::string_view bytes) {
  const CompiledFile file = CompiledFile::line_plan;
  // Two coordinates for each metre from 0 to kMaxLastPlanMetre inclusive.
  constexpr size_t kMaxEntries = 2 * (static_cast<size_t>(kMaxLastPlanMetre) + 1);

  // First the walk over the tags, which checks every entry and counts them,
  // so that the entries are stored only once their number is known to be sound.
  size_t count = 0;
  {
    ByteReader in(bytes);
    while (in.remaining() > 0) {
      const size_t at = in.offset();
      const auto entry = [count] { return "entry " + to_string(count); };
      // The cap is tested before each entry is read. The fault therefore lands at the offset of
      // the first entry beyond the limit, and the walk never counts past kMaxEntries.
      if (count == kMaxEntries) {
        return fault(file, at,
                     "more than the " + to_string(kMaxEntries) + " entries of the longest route's plan (metres 0 to " +
                         to_string(kMaxLastPlanMetre) + ")");
      }
      if (in.remaining() < sizeof(uint16_t)) return fault(file, at, entry() + ": the file ends inside its tag");
      const uint16_t tag = in.get_u16();
      const std::optional<size_t> value_bytes = plan_value_bytes(tag);
      if (!value_bytes) {
        return fault(file, at,
                     entry() + ": tag " + to_string(tag) +
                         " is none of 0 (empty), 2 (16-bit integer) and 5 (floating-point number)");
      }
      if (in.remaining() < *value_bytes) {
        return fault(file, at,
                     entry() + ": the file ends inside its " + to_string(*value_bytes) + "-byte value (" +
                         bytes_text(in.remaining()) + " left)");
      }
      // The value is only skipped here, so that the next tag is read at the right offset.
      in.get_bytes(*value_bytes);
      ++count;
    }
  }
  if (count == 0) return fault(file, 0, "an empty file: a line plan holds two coordinates for every metre");
  if (count % 2 != 0) {
    return fault(file, bytes.size(),
                 to_string(count) + " entries: every metre has two coordinates, so their number is even");
  }

  DecodedPlan plan;
  // An example: 2002 entries cover metres 0 to 1000, so last_metre is 1000.
  plan.last_metre = static_cast<int32_t>(count / 2 - 1);
  plan.entries.reserve(count);
  ByteReader in(bytes);
  while (in.remaining() > 0) {
    DecodedPlanEntry entry;
    // An empty tag leaves entry.value at its default, and only the two number tags read a value.
    // This matches the value sizes the first pass checked.
    entry.tag = static_cast<PlanTag>(in.get_u16());
    if (entry.tag == kPlanTagInt16) entry.value = in.get_i16();
    if (entry.tag == kPlanTagDouble) entry.value = in.get_f64();
    plan.entries.push_back(entry);
  }
  return plan;
}

// Any of the three byte strings may be absent. Without the table there is no route length, so no
// cross-check is made and whatever decoded is returned as it stands.
Decoded<DecodedScenario> decode_scenario(const CompiledBytes& bytes) {
  DecodedScenario scenario;
  if (bytes.table) {
    auto table = decode_table_file(*bytes.table);
    if (!table) return table.error();
    scenario.table = std::move(table.value());
  }
  if (bytes.cells) {
    auto cells = decode_cell_file(*bytes.cells);
    if (!cells) return cells.error();
    scenario.cells = std::move(cells.value());
  }
  if (bytes.line_plan) {
    auto plan = decode_line_plan_file(*bytes.line_plan);
    if (!plan) return plan.error();
    scenario.plan = std::move(plan.value());
  }
  if (!scenario.table) return scenario;

  // The route length is the end field of the train record. It is the single figure that both the
  // cell count and the plan length are checked against.
  const int32_t route_length = (*scenario.table)[kTrainRecord].end;
  const std::string route =
      "the route length " + to_string(route_length) + " m in record " + to_string(kTrainRecord) + " of the table file";
  if (scenario.cells) {
    const int64_t last_cell = int64_t{last_cell_index_for(route_length)};
    // decode_cell_file guarantees at least two cells, so have is at least 1.
    const int64_t have = static_cast<int64_t>(scenario.cells->size()) - 1;
    if (have != last_cell) {
      // A negative route length gives no cells at all: the fault is then at byte 0.
      const int64_t first_wrong = std::max<int64_t>(0, std::min(have, last_cell) + 1);
      return fault(CompiledFile::cells, static_cast<size_t>(first_wrong) * kCellBytes,
                   "cells 0 to " + to_string(have) + ", but " + route + " gives cells 0 to " + to_string(last_cell) +
                       ": cells cut off or added, or the files of two scenarios");
    }
  }
  if (scenario.plan) {
    // The sum is taken in 64 bits, so a route length near the int32 limit plus kRunOut cannot
    // overflow.
    const int64_t last_metre = int64_t{route_length} + kRunOut;
    if (scenario.plan->last_metre != last_metre) {
      // The offset is the end of the plan file, since a wrong plan length is only known once all
      // its entries are counted.
      return fault(CompiledFile::line_plan, bytes.line_plan->size(),
                   "metres 0 to " + to_string(scenario.plan->last_metre) + ", but " + route + " gives metres 0 to " +
                       to_string(last_metre) + ": entries cut off or added, or the files of two scenarios");
    }
  }
  return scenario;
}

}  // namespace scenario
