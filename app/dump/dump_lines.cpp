// The lines of a dump, made as its bytes come.
#include "app/dump/dump_lines.h"

#include <charconv>
#include <cstring>

#include "console/model/cp437.h"

namespace codavert {

namespace {

// The output gathered before it is written: large pieces, few writes.
constexpr std::size_t kOutputWindow = 65536;
// The longest colour sequence a line may carry.
constexpr std::size_t kMaxColorBytes = 16;

PaneGlyphs::Glyph GlyphOf(std::string_view bytes) {
  PaneGlyphs::Glyph g;
  if (bytes.size() > PaneGlyphs::kMaxBytes) bytes = ".";
  std::memcpy(g.bytes.data(), bytes.data(), bytes.size());
  g.size = static_cast<std::uint8_t>(bytes.size());
  return g;
}

// The bytes a line can take at most.
std::size_t LongestLine(const DumpLook& look) {
  const auto width = static_cast<std::size_t>(look.width);
  std::size_t n = 128 + width * (4 + kMaxColorBytes);
  for (std::size_t i = 0; i < look.panes.size(); ++i) {
    n += 16 + width * (PaneGlyphs::kMaxBytes + kMaxColorBytes);
  }
  return n;
}

}  // namespace

PaneGlyphs MakePaneGlyphs(const Pane& pane, std::string_view key, Format format,
                          const GlyphEncoder& encode) {
  std::string placeholder;
  AppendUtf8(placeholder, kPlaceholder);
  PaneGlyphs out;
  out.key = key;
  for (int c = 0; c < 256; ++c) {
    const auto code = static_cast<std::uint8_t>(c);
    out.classes[code] = pane.Class(code);
    std::string utf8;
    AppendUtf8(utf8, pane.Glyph(code));
    switch (format) {
      case Format::kText:
        utf8 = encode(utf8).value_or(placeholder);
        break;
      case Format::kTsv:
        break;
      case Format::kJson:
        // Without its quotes.
        utf8 = JsonString(utf8);
        utf8 = utf8.substr(1, utf8.size() - 2);
        break;
    }
    out.glyphs[code] = GlyphOf(utf8);
  }
  return out;
}

DumpLines::DumpLines(DumpLook look, std::uint64_t start,
                     std::function<bool(std::string_view)> write)
    : look_(std::move(look)), write_(std::move(write)), row_offset_(start) {
  for (const std::string& s : look_.color_start) {
    if (!s.empty()) colored_ = look_.format == Format::kText;
    if (s.size() > kMaxColorBytes) colored_ = false;
  }
  if (look_.color_end.size() > kMaxColorBytes) colored_ = false;
  window_ = kOutputWindow;
  out_.resize(window_ + LongestLine(look_));
  const auto width = static_cast<std::size_t>(look_.width);
  row_.resize(width);
  last_.resize(width);
  if (look_.format == Format::kTsv) {
    std::string header = "offset\thex";
    for (const PaneGlyphs& p : look_.panes) {
      header += '\t';
      header += p.key;
    }
    Put(header + "\n");
  }
}

void DumpLines::Put(std::string_view text) {
  // Only the fixed texts of a line and the header come here: they fit the
  // room kept for the longest line.
  std::memcpy(out_.data() + used_, text.data(), text.size());
  used_ += text.size();
}

bool DumpLines::Flush() {
  if (failed_) return false;
  if (used_ != 0 && !write_(std::string_view(out_.data(), used_))) failed_ = true;
  used_ = 0;
  return !failed_;
}

bool DumpLines::MaybeFlush() {
  return used_ < window_ ? !failed_ : Flush();
}

bool DumpLines::Add(std::span<const std::uint8_t> bytes) {
  if (failed_) return false;
  const auto width = static_cast<std::size_t>(look_.width);
  std::size_t at = 0;
  if (rest_ != 0) {
    const std::size_t n = std::min(width - rest_, bytes.size());
    std::memcpy(row_.data() + rest_, bytes.data(), n);
    rest_ += n;
    at = n;
    if (rest_ < width) return true;
    Line(row_.data(), look_.width);
    rest_ = 0;
    if (!MaybeFlush()) return false;
  }
  while (bytes.size() - at >= width) {
    if (const std::size_t run = SqueezedRun(bytes, at); run != 0) {
      at += run;
      row_offset_ += run;
      continue;
    }
    Line(bytes.data() + at, look_.width);
    at += width;
    if (!MaybeFlush()) return false;
  }
  rest_ = bytes.size() - at;
  std::memcpy(row_.data(), bytes.data() + at, rest_);
  return true;
}

std::size_t DumpLines::SqueezedRun(std::span<const std::uint8_t> bytes, std::size_t at) const {
  const auto width = static_cast<std::size_t>(look_.width);
  if (!squeezed_ || bytes.size() - at < width ||
      std::memcmp(bytes.data() + at, last_.data(), width) != 0) {
    return 0;
  }
  // Bytes that each equal the byte a row before them repeat the row: a
  // block of rows is one comparison (a file of zeros goes at memcmp's
  // speed, not a comparison a row).
  constexpr std::size_t kBlockRows = 256;
  const std::size_t block = width * kBlockRows;
  const std::uint8_t* from = bytes.data() + at;
  std::size_t run = width;
  while (bytes.size() - at - run >= block &&
         std::memcmp(from + run, from + run - width, block) == 0) {
    run += block;
  }
  return run;
}

bool DumpLines::Finish() {
  if (failed_) return false;
  if (rest_ != 0) {
    Line(row_.data(), static_cast<int>(rest_));
    rest_ = 0;
  }
  if (look_.format == Format::kText) {
    std::string end;
    AppendOffset(end, row_offset_);
    Put(end + "\n");
  }
  return Flush();
}

void DumpLines::Line(const std::uint8_t* bytes, int n) {
  if (look_.format == Format::kText) {
    TextLine(bytes, n);
  } else {
    RecordLine(bytes, n);
  }
  row_offset_ += static_cast<std::uint64_t>(n);
}

void DumpLines::TextLine(const std::uint8_t* bytes, int n) {
  const auto size = static_cast<std::size_t>(n);
  if (look_.squeeze && n == look_.width) {
    if (have_last_ && std::memcmp(last_.data(), bytes, size) == 0) {
      if (!squeezed_) Put("*\n");
      squeezed_ = true;
      return;
    }
    std::memcpy(last_.data(), bytes, size);
    have_last_ = true;
  }
  squeezed_ = false;

  char* p = WriteOffset(out_.data() + used_, row_offset_);
  const auto put = [&p](std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    p += s.size();
  };
  // A coloured run: the class's colour wherever it changes.
  int shown = -1;
  const auto color = [&](ByteClass cls) {
    if (static_cast<int>(cls) == shown) return;
    shown = static_cast<int>(cls);
    put(look_.color_start[static_cast<std::size_t>(cls)]);
  };
  const auto end_color = [&] {
    if (shown >= 0) put(look_.color_end);
    shown = -1;
  };

  put("  ");
  for (int i = 0; i < n; ++i) {
    for (int s = SpacesBefore(i); s > 0; --s) *p++ = ' ';
    if (colored_) color(ClassOf(bytes[i]));
    const std::string_view hex = HexOf(bytes[i]);
    p[0] = hex[0];
    p[1] = hex[1];
    p += 2;
  }
  end_color();
  // A short row keeps the panes in their columns.
  const int pad = HexWidth(look_.width) - HexWidth(n);
  std::memset(p, ' ', static_cast<std::size_t>(pad));
  p += pad;
  for (std::size_t k = 0; k < look_.panes.size(); ++k) {
    const PaneGlyphs& pane = look_.panes[k];
    put(k == 0 ? "  |" : " |");
    for (int i = 0; i < n; ++i) {
      if (colored_) color(pane.classes[bytes[i]]);
      const PaneGlyphs::Glyph& g = pane.glyphs[bytes[i]];
      std::memcpy(p, g.bytes.data(), PaneGlyphs::kMaxBytes);
      p += g.size;
    }
    end_color();
    *p++ = '|';
    // Another pane after a short row stays in its column.
    if (k + 1 < look_.panes.size() && n < look_.width) {
      std::memset(p, ' ', static_cast<std::size_t>(look_.width - n));
      p += look_.width - n;
    }
  }
  *p++ = '\n';
  used_ = static_cast<std::size_t>(p - out_.data());
}

void DumpLines::RecordLine(const std::uint8_t* bytes, int n) {
  char* p = out_.data() + used_;
  const auto put = [&p](std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    p += s.size();
  };
  const bool json = look_.format == Format::kJson;
  if (json) put("{\"offset\": ");
  p = std::to_chars(p, p + 20, row_offset_).ptr;
  put(json ? ", \"hex\": \"" : "\t");
  for (int i = 0; i < n; ++i) {
    if (i != 0) *p++ = ' ';
    put(HexOf(bytes[i]));
  }
  for (const PaneGlyphs& pane : look_.panes) {
    if (json) {
      put("\", \"");
      put(pane.key);
      put("\": \"");
    } else {
      *p++ = '\t';
    }
    for (int i = 0; i < n; ++i) {
      const PaneGlyphs::Glyph& g = pane.glyphs[bytes[i]];
      std::memcpy(p, g.bytes.data(), PaneGlyphs::kMaxBytes);
      p += g.size;
    }
  }
  put(json ? "\"}\n" : "\n");
  used_ = static_cast<std::size_t>(p - out_.data());
}

}  // namespace codavert
