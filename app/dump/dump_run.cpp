// A dump run: the look, the windows read, the lines written.
#include "app/dump/dump_run.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "console/base/locale_text.h"
#include "console/terminal/renderer.h"

namespace codavert {

namespace {

// The bytes read at a time: a window of the file, whatever its size.
constexpr std::size_t kReadWindow = 65536;

// "4096 (0x1000)".
std::string OffsetText(std::uint64_t offset) {
  std::string hex;
  AppendOffset(hex, offset);
  return std::to_string(offset) + " (0x" + hex + ")";
}

}  // namespace

DumpLook LookOf(const DumpRequest& r, bool colored) {
  DumpLook look;
  look.format = r.format;
  look.width = r.width;
  look.squeeze = r.squeeze;
  // The text format in the locale's code set, a glyph it lacks as the
  // placeholder; the records in UTF-8, as the queries write them.
  std::unique_ptr<CodesetWriter> writer;
  if (!CodesetIsUtf8OrAscii(r.codeset)) writer = std::make_unique<CodesetWriter>(r.codeset);
  const GlyphEncoder encode = [&writer](std::string_view utf8) -> std::optional<std::string> {
    if (!writer) return std::string(utf8);
    if (writer->EscapeMissing(utf8) != utf8) return std::nullopt;
    return writer->Convert(utf8);
  };
  for (const PaneKind kind : r.panes) {
    const Pane pane = kind == PaneKind::kPc ? Pane::Pc(*r.pc) : Pane::Ebcdic(*r.ebcdic);
    look.panes.push_back(MakePaneGlyphs(pane, PaneKey(kind), r.format, encode));
  }
  if (colored && r.format == Format::kText) {
    for (int c = 0; c < kByteClasses; ++c) {
      look.color_start[static_cast<std::size_t>(c)] =
          LineColor(ClassColor(static_cast<ByteClass>(c)));
    }
    look.color_end = std::string(kLineColorEnd);
  }
  return look;
}

bool WantsColor(ColorWhen when, bool stdout_is_terminal, std::string_view no_color) {
  switch (when) {
    case ColorWhen::kAlways:
      return true;
    case ColorWhen::kNever:
      return false;
    case ColorWhen::kAuto:
      break;
  }
  return stdout_is_terminal && no_color.empty();
}

int RunDump(const DumpRequest& r, ByteInput& in, const DumpLook& look,
            std::function<bool(std::string_view)> write,
            const std::function<void(std::string_view)>& complain) {
  bool write_failed = false;
  const auto checked_write = [&](std::string_view bytes) {
    if (write(bytes)) return true;
    write_failed = true;
    return false;
  };
  std::uint64_t start = 0;
  std::string read_error;
  bool read_any = false;
  try {
    start = in.SkipWaiting(r.skip);
  } catch (const std::exception& e) {
    read_error = e.what();
  }
  DumpLines lines(look, start, checked_write);
  std::uint64_t left = r.length.value_or(UINT64_MAX);
  std::vector<std::uint8_t> window(kReadWindow);
  while (read_error.empty() && left != 0) {
    std::size_t n = 0;
    try {
      n = in.ReadWaiting(reinterpret_cast<char*>(window.data()),
                         static_cast<std::size_t>(std::min<std::uint64_t>(left, window.size())));
    } catch (const std::exception& e) {
      read_error = e.what();
      break;
    }
    if (n == 0) break;
    read_any = true;
    left -= n;
    if (!lines.Add(std::span(window.data(), n))) break;
    // What a pipe has brought so far is shown while the next bytes are
    // awaited.
    if (n < window.size() && !lines.Flush()) break;
  }
  if (!write_failed && (read_error.empty() || read_any)) lines.Finish();
  // The caller knows why a write failed, and says it.
  if (write_failed) return 1;
  if (!read_error.empty()) {
    // Before any byte: one line says what is wrong with the file (a
    // directory, say); after some, the lines of what was read came first.
    complain(read_any ? read_error + ", at offset " + OffsetText(lines.end()) : read_error);
    return 1;
  }
  return 0;
}

}  // namespace codavert
