// The dump's lines and its run, in memory: lines that do not depend on how
// the bytes come, the colours where the classes change, the records, the
// output's code set, and what a read error or a failed write leaves.
#include "app/dump/dump_lines.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/dump/dump_run.h"
#include "console/base/file_streams.h"

namespace codavert {
namespace {

// The bytes of a text.
std::vector<std::uint8_t> Bytes(std::string_view text) {
  // The conversion to an unsigned byte keeps the bit pattern, so a char of \x80 arrives as 0x80
  // even where char is signed.
  return {text.begin(), text.end()};
}

// The whole dump of the bytes, given in pieces of piece bytes.
std::string Dump(const DumpRequest& r, std::string_view bytes, std::size_t piece = 65536,
                 bool colored = false) {
  std::string out;
  StringInput in{std::string(bytes), piece};
  // The sink accepts every write and complaints are dropped, so this helper is only for runs that
  // succeed; the status check below reports one that does not.
  const int status = RunDump(
      r, in, LookOf(r, colored),
      [&out](std::string_view b) {
        // The view is copied at once, so the result does not rely on how long the run keeps its
        // buffer.
        out += b;
        return true;
      },
      [](std::string_view) {});
  EXPECT_EQ(status, 0);
  return out;
}

TEST(DumpLinesTest, TheLinesAreTheSameHoweverTheBytesCome) {
  std::string bytes;
  // As 7 is odd, the values go through all 256 bytes before they repeat, and no row here equals
  // the one before it at these widths. Squeezing is thus left to the run of x below.
  for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7 % 256);
  // At width 33 the run holds two equal full rows, at 1023 and 1056, and a last short one at 1089.
  bytes += std::string(100, 'x');  // repeated rows, squeezed
  for (const int width : {1, 7, 16, 33}) {
    DumpRequest r;
    r.width = width;
    r.panes = {PaneKind::kPc, PaneKind::kEbcdic};
    const std::string whole = Dump(r, bytes);
    // The pieces are both smaller and larger than a row, so rows are put together from several
    // reads and also cut out of one.
    for (const std::size_t piece : {1u, 5u, 16u, 4096u}) {
      EXPECT_EQ(Dump(r, bytes, piece), whole) << width << " " << piece;
    }
  }
}

TEST(DumpLinesTest, ALongRunIsSqueezedUpToTheByteThatBreaksIt) {
  // A run of repeated rows is passed over many rows at a time; a byte that
  // differs anywhere near the ends of those blocks still ends the run
  // where it is, as the rows one by one (bytes given one at a time) say.
  for (const int width : {1, 7, 16, 33}) {
    DumpRequest r;
    r.width = width;
    const auto w = static_cast<std::size_t>(width);
    const std::size_t block = 256 * w;
    std::vector<std::size_t> breaks;
    for (std::size_t b = 1; b <= 3; ++b) {
      // The breaks cover every byte of the four rows from each multiple of the block. At width 7
      // the block is 1792 bytes, and the first breaks are 1792 to 1819.
      for (std::size_t d = 0; d < 4 * w; ++d) breaks.push_back(b * block + d);
    }
    for (const std::size_t at : breaks) {
      std::string bytes(4 * block, 'y');
      bytes[at] = 'z';
      // The run with one byte at a time is the reference for the run with large pieces; the two
      // must agree on where the star ends and the rows return.
      EXPECT_EQ(Dump(r, bytes), Dump(r, bytes, 1)) << width << " " << at;
    }
  }
}

TEST(DumpLinesTest, ALineHasItsOffsetHexAndPanesAndTheLastTheEndOffset) {
  DumpRequest r;
  r.panes = {PaneKind::kPc, PaneKind::kEbcdic};
  // Four bytes take 11 of the 48 hex columns, so the rest is filled. The first pane's missing 12
  // cells are filled after its closing bar, which keeps the second pane in line; after the last
  // pane nothing is filled.
  EXPECT_EQ(Dump(r, "Hi\x01\xc1"), "00000000  48 69 01 c1" + std::string(HexWidth(16) - 11, ' ') +
                                       "  |Hi☺┴|" + std::string(12, ' ') +
                                       " |çÑ☺A|\n"
                                       "00000004\n");
  // Empty input has no rows but still gets its end offset.
  EXPECT_EQ(Dump(r, ""), "00000000\n");
  // Skipped bytes still count in the offsets: the first row is labelled 3 and the end is 5, though
  // only two bytes are shown.
  r.skip = 3;
  r.panes = {PaneKind::kEbcdic};
  EXPECT_EQ(Dump(r, "abc\xc1\xc2"),
            "00000003  c1 c2" + std::string(HexWidth(16) - 5, ' ') + "  |AB|\n00000005\n");
}

TEST(DumpLinesTest, RepeatedFullRowsBecomeOneStarUnlessNotSqueezed) {
  DumpRequest r;
  r.width = 4;
  // These are 26 bytes in rows of four. The rows at 4, 8 and 12 repeat the first and share one
  // star. The abcd at 0x14 is shown again, because a row is compared with the one just before it,
  // not with earlier ones. The last two bytes are not a full row and are shown, and the end is 26,
  // or 0x1a.
  const std::string bytes = "abcdabcdabcdabcdxyzwabcdab";
  const std::string squeezed = Dump(r, bytes);
  EXPECT_EQ(squeezed,
            "00000000  61 62 63 64  |abcd|\n"
            "*\n"
            "00000010  78 79 7a 77  |xyzw|\n"
            "00000014  61 62 63 64  |abcd|\n"
            "00000018  61 62        |ab|\n"
            "0000001a\n");
  r.squeeze = false;
  const std::string all = Dump(r, bytes);
  EXPECT_EQ(all.find('*'), std::string::npos);
  EXPECT_NE(all.find("0000000c  61 62 63 64  |abcd|\n"), std::string::npos);
  // Records are never squeezed.
  r.squeeze = true;
  // A record's offset is decimal without padding, and no end offset follows the last record.
  r.format = Format::kTsv;
  EXPECT_EQ(Dump(r, "abcdabcdabcd"),
            "offset\thex\tpc\n"
            "0\t61 62 63 64\tabcd\n"
            "4\t61 62 63 64\tabcd\n"
            "8\t61 62 63 64\tabcd\n");
}

TEST(DumpLinesTest, RecordsAreUtf8WithJsonsEscapes) {
  DumpRequest r;
  r.format = Format::kJson;
  r.panes = {PaneKind::kPc, PaneKind::kEbcdic};
  r.codeset = "ISO-8859-1";  // the text format's alone
  // Byte 0x01 needs no JSON escape, since it goes out as its glyph and not as a control. Byte 0x22
  // has no glyph on the EBCDIC page and becomes the full stop.
  EXPECT_EQ(Dump(r, "\"\\\x01\x82"),
            "{\"offset\": 0, \"hex\": \"22 5c 01 82\", \"pc\": \"\\\"\\\\☺é\", \"ebcdic\": "
            "\".*☺b\"}\n");
  r.format = Format::kTsv;
  // The heading of the tab-separated format is written even when there are no records.
  EXPECT_EQ(Dump(r, ""), "offset\thex\tpc\tebcdic\n");
}

TEST(DumpLinesTest, TheTextGoesOutInTheCodeSetAndAGlyphItLacksAsThePlaceholder) {
  DumpRequest r;
  r.codeset = "ISO-8859-1";
  // 437's é (0x82) is Latin 1's 0xE9; its ☺ and ╔ are not in Latin 1.
  EXPECT_EQ(Dump(r, "A\x82\x01\xc9"), "00000000  41 82 01 c9" +
                                          std::string(HexWidth(16) - 11, ' ') + "  |A\xe9..|\n" +
                                          "00000004\n");
}

TEST(DumpLinesTest, ColoursChangeWhereTheClassDoesAndEndBeforeEachBar) {
  DumpRequest r;
  r.width = 4;
  DumpLook look = LookOf(r, false);
  // Readable marks stand in for the terminal's sequences. Their order is that of the classes:
  // zero, printable, space or control, other.
  look.color_start = {"<nul>", "<p>", "<sc>", "<o>"};
  look.color_end = "</>";
  std::string out;
  DumpLines lines(look, 0, [&out](std::string_view b) {
    out += b;
    return true;
  });
  // The length 4 is needed, since a string built from the literal alone would stop before its zero
  // byte.
  const std::vector<std::uint8_t> bytes = Bytes(std::string("ab \0", 4) + "\x80\x81");
  lines.Add(bytes);
  // The second row has only two of its four bytes, and that no more will come is known only at
  // Finish. The text is compared after it for that reason, and the closing offset is there too.
  lines.Finish();
  EXPECT_EQ(out,
            "00000000  <p>61 62 <sc>20 <nul>00</>  |<p>ab<sc> <nul> </>|\n"
            "00000004  <o>80 81</>        |<o>Çü</>|\n"
            "00000006\n");
  // Records are never coloured.
  r.format = Format::kJson;
  // Colour is asked for here, and the record format still wins over the request.
  EXPECT_TRUE(LookOf(r, true).color_end.empty());
}

TEST(DumpLinesTest, TheColourIsChosenByTheOptionThenByTheTerminalAndNoColor) {
  EXPECT_TRUE(WantsColor(ColorWhen::kAuto, true, ""));
  EXPECT_FALSE(WantsColor(ColorWhen::kAuto, false, ""));
  // The last argument is the value of NO_COLOR. An empty value counts as not set, a set one turns
  // off only the automatic choice, and an explicit always overrides it, as the next line shows.
  EXPECT_FALSE(WantsColor(ColorWhen::kAuto, true, "1"));
  EXPECT_TRUE(WantsColor(ColorWhen::kAlways, false, "1"));
  EXPECT_FALSE(WantsColor(ColorWhen::kNever, true, ""));
}

// Bytes that fail to read after a number of them.
class FailingInput final : public ByteInput {
 public:
  explicit FailingInput(std::size_t good) : good_(good) {}
  std::size_t ReadWaiting(char* buf, std::size_t size) override {
    // The error comes on the read after the last good byte, never together with data; with 0 good
    // bytes the first read throws.
    if (given_ == good_) throw std::runtime_error("disk.img: Input/output error");
    // The limit keeps given_ from passing good_, which the equality test above depends on.
    const std::size_t n = std::min(size, good_ - given_);
    std::fill(buf, buf + n, 'z');
    given_ += n;
    return n;
  }

 private:
  std::size_t good_;
  std::size_t given_ = 0;
};

TEST(DumpLinesTest, AReadErrorShowsWhatWasReadThenNamesTheOffset) {
  DumpRequest r;
  r.squeeze = false;
  // The two cases are an error before any byte and one in the middle of the second row, 4 bytes
  // into it.
  for (const std::size_t good : {std::size_t{0}, std::size_t{20}}) {
    FailingInput in(good);
    std::string out;
    std::vector<std::string> complaints;
    const int status = RunDump(
        r, in, LookOf(r, false),
        [&out](std::string_view b) {
          out += b;
          return true;
        },
        [&complaints](std::string_view line) { complaints.emplace_back(line); });
    EXPECT_EQ(status, 1);
    ASSERT_EQ(complaints.size(), 1u);
    if (good == 0) {
      // Nothing read: the one line says what is wrong.
      EXPECT_EQ(out, "");
      EXPECT_EQ(complaints[0], "disk.img: Input/output error");
    } else {
      // The unfinished row and the end offset are written as for a normal end of input, so 0x14
      // here is the same 20 that the complaint names.
      EXPECT_EQ(out,
                "00000000  7a 7a 7a 7a 7a 7a 7a 7a  7a 7a 7a 7a 7a 7a 7a 7a  |zzzzzzzzzzzzzzzz|\n"
                "00000010  7a 7a 7a 7a" +
                    std::string(HexWidth(16) - 11, ' ') + "  |zzzz|\n00000014\n");
      EXPECT_EQ(complaints[0], "disk.img: Input/output error, at offset 20 (0x00000014)");
    }
  }
}

TEST(DumpLinesTest, AFailedWriteStopsTheReading) {
  DumpRequest r;
  std::string bytes(1 << 22, '\0');
  // Since 251 is no divisor of 16, neighbouring rows differ. Equal rows would be squeezed to a few
  // lines, and there would be little output to fail on early.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i % 251);
  StringInput in(bytes);
  int writes = 0;
  const int status = RunDump(
      r, in, LookOf(r, false),
      [&writes](std::string_view) {
        ++writes;
        return false;
      },
      [](std::string_view) {});
  EXPECT_EQ(status, 1);
  // After the sink has returned false it is not called again, not even for the end offset.
  EXPECT_EQ(writes, 1);
  char rest[8];
  // The run reads from this same object, so a further read shows how far it got.
  EXPECT_GT(in.ReadWaiting(rest, sizeof rest), 0u) << "most of the input is left unread";
}

TEST(DumpLinesTest, ByteCountsTakeDecimalHexAndSuffixes) {
  // The limit is 64 bits after the suffix is applied: 17179869184 is 2^34 and fits by itself, but
  // G multiplies it by 2^30 and the product is one past the largest value.
  const std::pair<std::string_view, std::optional<std::uint64_t>> cases[] = {
      {"0", 0},
      {"100", 100},
      {"0x64", 100},
      {"0X1f", 31},
      {"4k", 4096},
      {"4K", 4096},
      {"0x10k", 16384},
      {"1M", 1u << 20},
      {"2G", std::uint64_t{2} << 30},
      {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", std::nullopt},
      {"0x1ffffffffffffffffff", std::nullopt},
      {"17179869184G", std::nullopt},  // 2^64
      {"", std::nullopt},
      {"k", std::nullopt},
      {"0x", std::nullopt},
      {"-1", std::nullopt},
      {"1.5k", std::nullopt},
      {"banana", std::nullopt},
      {"12b", std::nullopt},
      {" 1", std::nullopt},
  };
  for (const auto& [text, value] : cases) {
    // The optionals are compared whole, so a valid 0 is not mistaken for a refusal.
    EXPECT_EQ(ParseByteCount(text), value) << text;
  }
}

TEST(DumpLinesTest, ABadValueNamesItsOption) {
  const std::pair<DumpValues, std::string_view> cases[] = {
      {{.panes = "text"}, "invalid --panes 'text' (pc, ebcdic or pc,ebcdic)"},
      {{.skip = "x"}, "invalid --skip 'x' (a count of bytes: 100, 0x64, 4k, 1M, 2G)"},
      {{.length = "-5"}, "invalid --length '-5' (a count of bytes: 100, 0x64, 4k, 1M, 2G)"},
      {{.width = "0"}, "invalid --width '0' (bytes a line, 1 to 256)"},
      {{.width = "257"}, "invalid --width '257' (bytes a line, 1 to 256)"},
      {{.color = "yes"}, "invalid --color 'yes' (auto, always or never)"},
  };
  for (const auto& [values, error] : cases) {
    // Each case starts from a fresh request, so no value read in one can affect the next.
    DumpRequest r;
    EXPECT_EQ(ReadDumpValues(values, r), error);
  }
  DumpRequest r;
  // An empty answer means that all values were accepted. The width of 256 is the largest allowed,
  // next to the 257 refused above.
  EXPECT_EQ(ReadDumpValues({"pc,ebcdic", "1k", "0x10", "256", "never"}, r), "");
  EXPECT_EQ(r.panes, (std::vector{PaneKind::kPc, PaneKind::kEbcdic}));
  EXPECT_EQ(r.skip, 1024u);
  EXPECT_EQ(r.length, 16u);
  EXPECT_EQ(r.width, 256);
  EXPECT_EQ(r.color, ColorWhen::kNever);
}

}  // namespace
}  // namespace codavert
