// The lines of a dump, made as its bytes come: the text format (an offset,
// the hex, the text panes, repeated lines squeezed to "*", a last line with
// the end offset), or a record per line in TSV or JSON Lines. The layout is
// dump/dump_layout.h's; this writes it out, fast, in memory that stays the
// same whatever the size.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dump/dump_layout.h"
#include "query/records.h"

namespace codavert {

// A pane as the output writes it: each code's glyph in the output's bytes,
// and the class that colours it.
struct PaneGlyphs {
  // The pane's name in the records ("pc", "ebcdic").
  std::string_view key;
  // At most this many bytes a glyph; a glyph that needs more shows the
  // placeholder.
  static constexpr std::size_t kMaxBytes = 8;
  struct Glyph {
    std::array<char, kMaxBytes> bytes{};
    std::uint8_t size = 0;
  };
  std::array<Glyph, 256> glyphs{};
  std::array<ByteClass, 256> classes{};
};

// The glyphs of a pane in a format: the text format's through encode (a
// glyph's UTF-8 in, its bytes in the output's code set out; none where the
// set lacks it, which shows the placeholder), the records' in UTF-8 (JSON's
// escaped for its strings).
using GlyphEncoder = std::function<std::optional<std::string>(std::string_view utf8)>;
PaneGlyphs MakePaneGlyphs(const Pane& pane, std::string_view key, Format format,
                          const GlyphEncoder& encode);

// How the lines look.
struct DumpLook {
  Format format = Format::kText;
  int width = kDefaultRowWidth;
  bool squeeze = true;  // text only: the records are never squeezed
  std::vector<PaneGlyphs> panes;
  // The bytes that start each class's colour and that end a coloured run,
  // from the renderer (console/terminal/renderer.h); all empty: no colour.
  // The text format alone is coloured.
  std::array<std::string, kByteClasses> color_start;
  std::string color_end;
};

class DumpLines {
 public:
  // Lines of rows from the offset start; write takes each piece of output
  // (large ones, rarely) and says whether it went out.
  DumpLines(DumpLook look, std::uint64_t start, std::function<bool(std::string_view)> write);
  // Adds the bytes that follow those added before: every full row goes out
  // as a line, a short rest waits for more. False once the output failed.
  bool Add(std::span<const std::uint8_t> bytes);
  // Ends the dump: the short last row, the text format's end line; all of
  // it written out. False once the output failed.
  bool Finish();
  // Writes out the lines made so far, without the short rest. False once
  // the output failed.
  bool Flush();
  // The offset after the last byte added.
  std::uint64_t end() const { return row_offset_ + rest_; }

 private:
  // The line of the row of n bytes at row_offset_.
  void Line(const std::uint8_t* bytes, int n);
  void TextLine(const std::uint8_t* bytes, int n);
  void RecordLine(const std::uint8_t* bytes, int n);
  // The bytes from at that only repeat the row already squeezed, a whole
  // number of rows; 0 when the row at at is not that row.
  std::size_t SqueezedRun(std::span<const std::uint8_t> bytes, std::size_t at) const;
  // Puts a string's bytes at the end of the output.
  void Put(std::string_view text);
  // Writes the output out when it is nearly full.
  bool MaybeFlush();

  DumpLook look_;
  std::function<bool(std::string_view)> write_;
  bool colored_ = false;
  bool failed_ = false;
  // The output not yet written, and its room: a window of lines plus the
  // longest line.
  std::vector<char> out_;
  std::size_t used_ = 0;
  std::size_t window_ = 0;
  // The offset of the next row, and the bytes of it added so far.
  std::uint64_t row_offset_;
  std::vector<std::uint8_t> row_;
  std::size_t rest_ = 0;
  // The last full row written, for the squeeze; whether a "*" stands for
  // the rows since.
  std::vector<std::uint8_t> last_;
  bool have_last_ = false;
  bool squeezed_ = false;
};

}  // namespace codavert
