// Fuzz target: the dump of any bytes, in any format, width, skip, length
// and panes, the bytes coming in pieces of any sizes. The lines are the
// same however the bytes come; in the text format every line but the "*"
// lines and the last starts with its offset, the offsets step by the width
// from the skip, a line's hex holds its bytes, and the last line is the
// offset after the last byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/dump/dump_lines.h"
#include "app/dump/dump_run.h"
#include "console/base/file_streams.h"
#include "fuzz/fuzz_support.h"

namespace {

[[noreturn]] void Fail(const char* what) {
  codavert::fuzz::Fail("dump", what);
}

// The whole dump of the bytes read in pieces of piece bytes.
std::string Dump(const codavert::DumpRequest& r, const codavert::DumpLook& look,
                 std::string_view bytes, std::size_t piece) {
  codavert::StringInput in{std::string(bytes), piece};
  std::string out;
  const int status = codavert::RunDump(
      r, in, look,
      [&out](std::string_view b) {
        out += b;
        return true;
      },
      [](std::string_view) { Fail("a complaint about bytes in memory"); });
  if (status != 0) Fail("a dump of bytes in memory failed");
  return out;
}

// Checks a text dump's lines against the bytes it shows.
void CheckText(const codavert::DumpRequest& r, std::string_view bytes, const std::string& out) {
  const std::size_t start = std::min<std::uint64_t>(r.skip, bytes.size());
  const std::size_t end =
      std::min<std::uint64_t>(bytes.size(), start + r.length.value_or(bytes.size()));
  const auto width = static_cast<std::size_t>(r.width);
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (lines.empty() || lines.back().find(' ') != std::string::npos ||
      std::stoull(lines.back(), nullptr, 16) != end) {
    Fail("the last line is not the end offset");
  }
  std::size_t next = start;  // the offset the next line shows, unless after a *
  bool star = false;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line == "*") {
      if (star || i == 0) Fail("a * line that follows no row");
      star = true;
      continue;
    }
    const std::size_t space = line.find(' ');
    if (space == std::string::npos) Fail("an end line before the last");
    const std::uint64_t offset = std::stoull(line.substr(0, space), nullptr, 16);
    if (offset < next || (offset - start) % width != 0) Fail("an offset out of step");
    if (!star && offset != next) Fail("rows left out without a *");
    star = false;
    const std::size_t n = std::min(width, end - offset);
    std::string hex;
    codavert::AppendHex(hex, {reinterpret_cast<const std::uint8_t*>(bytes.data()) + offset, n},
                        r.width);
    if (line.compare(space + 2, hex.size(), hex) != 0) Fail("a line's hex is not its bytes");
    next = offset + n;
  }
  if (next != end && !star) Fail("the last rows are missing");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  codavert::DumpRequest r;
  r.width = 1 + data[0] % codavert::kMaxRowWidth;
  r.skip = data[1] % 64;
  if (data[2] & 1) r.length = data[2] >> 1;
  r.squeeze = (data[3] & 1) == 0;
  r.format = static_cast<codavert::Format>((data[3] >> 1) % 3);
  const int panes = (data[3] >> 3) % 3;
  r.panes = panes == 0   ? std::vector{codavert::PaneKind::kPc}
            : panes == 1 ? std::vector{codavert::PaneKind::kEbcdic}
                         : std::vector{codavert::PaneKind::kPc, codavert::PaneKind::kEbcdic};
  const std::size_t piece = 1 + data[4] % 97;
  const bool colored = (data[5] & 1) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 6, size - 6);
  const codavert::DumpLook look = codavert::LookOf(r, colored);
  const std::string whole = Dump(r, look, bytes, 65536);
  if (Dump(r, look, bytes, piece) != whole) Fail("the lines depend on how the bytes come");
  if (r.format == codavert::Format::kText && !colored) CheckText(r, bytes, whole);
  return 0;
}
