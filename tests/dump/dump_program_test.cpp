// The real program's --dump against xxd on the same files: the offsets and
// bytes of every line for skips, lengths, widths and squeezes; a pipe as a
// file; the text panes of every page against Python's codecs; colour only
// where asked; the exit statuses; and a reader that goes away.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "console/model/code_pages.h"
#include "console/model/cp437.h"
#include "tests/dump/pane_expectations.h"
#include "tests/support/program_harness.h"

namespace codavert {
namespace {

using testing::CommandOutput;

// A file of the test's, removed at the end.
class Fixture {
 public:
  Fixture(std::string_view name, const std::string& bytes)
      : path_(std::filesystem::temp_directory_path() /
              ("codavert-dump-" + std::to_string(::getpid()) + "-" + std::string(name))) {
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~Fixture() { std::filesystem::remove(path_); }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// The program's command line, its output and error read by the shell.
std::string Codavert(const std::string& args) {
  return std::string("'") + CODAVERT_BIN + "' " + args;
}

// What a line of a dump says: its offset and its bytes.
struct Row {
  std::uint64_t offset;
  std::vector<std::uint8_t> bytes;
  friend bool operator==(const Row&, const Row&) = default;
};

std::vector<std::uint8_t> HexBytes(const std::string& hex) {
  std::vector<std::uint8_t> bytes;
  std::string digits;
  for (const char ch : hex) {
    if (ch != ' ') digits += ch;
  }
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// The rows of a dump with every "*" line written out again: each stands
// for the row before, repeated up to the next line's offset. xxd's lines
// are "OFFSET: HEX  TEXT" (its hex ends at two spaces), CODAVERT's
// "OFFSET  HEX  |TEXT|" and a last line with the end offset alone.
std::vector<Row> ExpandedRows(const std::string& dump, bool xxd, std::uint64_t* end = nullptr) {
  std::vector<Row> rows;
  bool pending_star = false;
  const auto fill_to = [&](std::uint64_t offset) {
    if (!pending_star || rows.empty()) return;
    const Row last = rows.back();
    for (std::uint64_t at = last.offset + last.bytes.size(); at < offset; at += last.bytes.size()) {
      rows.push_back({at, last.bytes});
    }
    pending_star = false;
  };
  std::istringstream in(dump);
  for (std::string line; std::getline(in, line);) {
    if (line == "*") {
      pending_star = true;
      continue;
    }
    std::size_t hex_at, hex_end;
    if (xxd) {
      hex_at = line.find(": ") + 2;
      hex_end = line.find("  ", hex_at);
    } else {
      if (line.find(' ') == std::string::npos) {  // the end line
        const std::uint64_t offset = std::stoull(line, nullptr, 16);
        fill_to(offset);
        if (end != nullptr) *end = offset;
        continue;
      }
      hex_at = line.find("  ") + 2;
      hex_end = line.find("  |", hex_at);
    }
    const std::uint64_t offset = std::stoull(line.substr(0, line.find_first_of(": ")), nullptr, 16);
    fill_to(offset);
    rows.push_back({offset, HexBytes(line.substr(hex_at, hex_end - hex_at))});
  }
  return rows;
}

// Bytes with runs of repeated rows: zeros (which xxd -a squeezes too) and
// others, and a length that no width divides.
std::string MixedBytes() {
  std::string bytes;
  for (int i = 0; i < 300; ++i) bytes += static_cast<char>((i * 37 + 11) % 256);
  bytes += std::string(200, '\0');
  bytes += std::string(96, 'Q');
  for (int i = 0; i < 77; ++i) bytes += static_cast<char>(i);
  bytes += std::string(64, '\0');
  bytes += "tail";
  return bytes;
}

TEST(DumpProgramTest, OffsetsAndBytesAgreeWithXxdForSkipsLengthsAndWidths) {
  const std::string bytes = MixedBytes();
  const Fixture file("mixed", bytes);
  struct Case {
    std::string ours;  // our options
    std::string xxd;   // xxd's for the same
  };
  const Case cases[] = {
      {"", "-a"},
      {"--no-squeeze", ""},
      {"--skip=5", "-a -s 5"},
      {"--skip=0x100 --length=100", "-a -s 256 -l 100"},
      {"--length=1k", "-a -l 1024"},
      {"--width=7 --skip=3 --length=500", "-a -c 7 -s 3 -l 500"},
      {"--width=1 --length=40", "-a -c 1 -l 40"},
      {"--width=256 --no-squeeze", "-c 256"},
      {"--width=24 --no-squeeze --skip=33", "-c 24 -s 33"},
      {"--skip=10000", "-s 10000"},
      {"--length=0", "-l 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ours);
    const std::string ours = CommandOutput(Codavert("--dump " + file.path() + " " + c.ours));
    const std::string theirs = CommandOutput("xxd " + c.xxd + " " + file.path());
    std::uint64_t end = 0;
    const std::vector<Row> our_rows = ExpandedRows(ours, false, &end);
    EXPECT_EQ(our_rows, ExpandedRows(theirs, true));
    EXPECT_FALSE(ours.empty()) << "every dump ends with its end offset";
    if (!our_rows.empty()) {
      EXPECT_EQ(end, our_rows.back().offset + our_rows.back().bytes.size());
    }
    if (c.ours.find("no-squeeze") != std::string::npos) {
      EXPECT_EQ(ours.find("\n*\n"), std::string::npos);
    }
  }
}

TEST(DumpProgramTest, RepeatedRowsOfAnyBytesAreSqueezed) {
  const Fixture file("mixed", MixedBytes());
  const std::string squeezed = CommandOutput(Codavert("--dump " + file.path()));
  const std::string all = CommandOutput(Codavert("--dump " + file.path() + " --no-squeeze"));
  EXPECT_EQ(ExpandedRows(squeezed, false), ExpandedRows(all, false));
  // The zeros and the Qs each leave a line and a star.
  EXPECT_NE(squeezed.find("|QQQQQQQQQQQQQQQQ|\n*\n"), std::string::npos);
  EXPECT_LT(squeezed.size(), all.size());
}

TEST(DumpProgramTest, APipeIsDumpedAsTheFileIs) {
  const Fixture file("mixed", MixedBytes());
  for (const std::string options : {"", " --skip=7 --width=5", " --format=json"}) {
    EXPECT_EQ(CommandOutput("cat " + file.path() + " | " + Codavert("--dump -" + options)),
              CommandOutput(Codavert("--dump " + file.path() + options)))
        << options;
  }
  // Dumped as it comes: the full rows a pipe has brought are out while it
  // stays open (the dump is stopped long before its writer ends).
  EXPECT_EQ(CommandOutput("(printf 'abcdefghijklmnopqrs'; sleep 2) | timeout 0.5 " +
                          Codavert("--dump -")),
            "00000000  61 62 63 64 65 66 67 68  69 6a 6b 6c 6d 6e 6f 70  |abcdefghijklmnop|\n");
}

TEST(DumpProgramTest, EveryPagesPanesAgreeWithTheIndependentSource) {
  std::string all(256, '\0');
  for (int b = 0; b < 256; ++b) all[b] = static_cast<char>(b);
  const Fixture file("all", all);
  const std::size_t pairs = std::max(std::size(kPcPages), std::size(kEbcdicPages));
  for (std::size_t i = 0; i < pairs; ++i) {
    const PageName& pc = kPcPages[i % std::size(kPcPages)];
    const PageName& ebcdic = kEbcdicPages[i % std::size(kEbcdicPages)];
    SCOPED_TRACE(std::string(pc.number) + " " + std::string(ebcdic.number));
    const std::string tsv = CommandOutput(Codavert(
        "--dump " + file.path() + " --format=tsv --width=256 --panes=pc,ebcdic --codepage=" +
        std::string(pc.number) + " --ebcdic=" + std::string(ebcdic.number)));
    std::vector<std::string> lines = testing::SplitOn(tsv, '\n');
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<std::string> fields = testing::SplitOn(lines[1], '\t');
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[1], CommandOutput(std::string("'") + PYTHON3 +
                                       "' -c 'print(bytes(range(256)).hex(\" \"), end=\"\")'"));
    const testing::Characters& pc_chars = testing::PaneSources().at(std::string(pc.iconv));
    const testing::Characters& e_chars = testing::PaneSources().at(std::string(ebcdic.iconv));
    std::string pc_expected, e_expected;
    for (int b = 0; b < 256; ++b) {
      const std::optional<char32_t> ch = b < 128 ? std::optional<char32_t>(b) : pc_chars[b];
      codavert::AppendUtf8(pc_expected, testing::ExpectedGlyph(ch));
      codavert::AppendUtf8(e_expected, testing::ExpectedGlyph(e_chars[b]));
    }
    EXPECT_EQ(fields[2], pc_expected);
    EXPECT_EQ(fields[3], e_expected);
  }
}

TEST(DumpProgramTest, ColourOnlyWhereAsked) {
  const Fixture file("mixed", MixedBytes());
  const std::string dump = "--dump " + file.path();
  const auto has_escape = [](const std::string& out) {
    return out.find('\x1b') != std::string::npos;
  };
  EXPECT_FALSE(has_escape(CommandOutput(Codavert(dump))));
  EXPECT_FALSE(has_escape(CommandOutput(Codavert(dump + " --color=auto"))));
  EXPECT_FALSE(has_escape(CommandOutput(Codavert(dump + " --color=never"))));
  EXPECT_TRUE(has_escape(CommandOutput(Codavert(dump + " --color=always"))));
  EXPECT_TRUE(has_escape(CommandOutput("NO_COLOR=1 " + Codavert(dump + " --color=always"))));
  EXPECT_FALSE(has_escape(CommandOutput(Codavert(dump + " --color=always --format=json"))));
  // Without the escapes, the coloured dump is the plain one.
  std::string colored = CommandOutput(Codavert(dump + " --color=always"));
  std::string plain;
  for (std::size_t i = 0; i < colored.size(); ++i) {
    if (colored[i] == '\x1b') {
      i = colored.find('m', i);
      continue;
    }
    plain += colored[i];
  }
  EXPECT_EQ(plain, CommandOutput(Codavert(dump)));
}

TEST(DumpProgramTest, ExitStatusesAndOneLineForAFileThatCannotBeRead) {
  const Fixture file("small", "abc");
  const Fixture unreadable("unreadable", "abc");
  std::filesystem::permissions(unreadable.path(), std::filesystem::perms::none);
  struct Case {
    std::string args;
    int status;
    std::string error;  // the start of the first line on standard error
  };
  const Case cases[] = {
      {"--dump " + file.path(), 0, ""},
      {"--dump /", 1, "codavert: /: Is a directory"},
      {"--dump /nonexistent/file", 1, "codavert: /nonexistent/file: No such file or directory"},
      {"--dump " + file.path() + " --width=banana", 2, "codavert: invalid --width 'banana'"},
      {"--dump " + file.path() + " --skip=1x", 2, "codavert: invalid --skip '1x'"},
      {"--dump " + file.path() + " --panes=text", 2, "codavert: invalid --panes 'text'"},
      {"--dump " + file.path() + " --color=sometimes", 2, "codavert: invalid --color"},
      {"--dump " + file.path() + " --format=svg", 2, "codavert: unknown format 'svg'"},
      {"--dump " + file.path() + " 65", 2, "codavert: --dump prints a file"},
      {"--dump " + file.path() + " --codepage=999", 2, "codavert: unknown code page '999'"},
      {"--width=8", 2, "codavert: --width needs --dump"},
  };
  const bool root = ::geteuid() == 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const std::string err = CommandOutput(Codavert(c.args) + " 2>&1 >/dev/null");
    const std::string status = CommandOutput(Codavert(c.args) + " >/dev/null 2>&1; echo $?");
    EXPECT_EQ(status, std::to_string(c.status) + "\n");
    EXPECT_EQ(err.rfind(c.error, 0), 0u) << err;
    if (c.status == 1) {
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    }
  }
  if (!root) {
    const std::string err = CommandOutput(Codavert("--dump " + unreadable.path()) + " 2>&1");
    EXPECT_EQ(err, "codavert: " + unreadable.path() + ": Permission denied\n");
  }
}

TEST(DumpProgramTest, AReaderThatGoesEndsTheDumpAtOnce) {
  // An endless input, never squeezed: only the reader's going away ends it.
  EXPECT_EQ(CommandOutput("timeout 20 env --default-signal=PIPE sh -c \"" +
                          Codavert("--dump /dev/zero --no-squeeze") +
                          " | head -n 2 >/dev/null; echo done\""),
            "done\n");
}

TEST(DumpProgramTest, ASkipOfASparseFileSeeks) {
  // 64 GB of holes: a skip to near its end is a seek, not a read.
  const Fixture file("sparse", "");
  ASSERT_EQ(CommandOutput("truncate -s 64G " + file.path() + " && echo ok"), "ok\n");
  EXPECT_EQ(CommandOutput("timeout 20 " +
                          Codavert("--dump " + file.path() + " --skip=0xfffffffe0 --width=8")),
            "fffffffe0  00 00 00 00 00 00 00 00  |        |\n"
            "*\n"
            "1000000000\n");
}

TEST(DumpProgramTest, TheShippedSampleIsItsTextInEbcdicAndTheReadmeShowsItsDump) {
  const std::string samples = std::string(CODAVERT_SOURCE_DIR) + "/docs/samples";
  // The script makes the same file again, here from the iconv program.
  const testing::TempDir dir;
  std::filesystem::copy_file(samples + "/orders.txt", dir.path() / "orders.txt");
  ASSERT_EQ(CommandOutput(std::string(CODAVERT_SOURCE_DIR) + "/tools/make_samples.sh '" +
                          dir.path().string() + "' && echo made"),
            "made\n");
  const std::string shipped = testing::ReadFile(samples + "/orders.ebcdic");
  EXPECT_EQ(testing::ReadFile((dir.path() / "orders.ebcdic").string()), shipped);
  ASSERT_FALSE(shipped.empty());

  const std::string command = "codavert --dump docs/samples/orders.ebcdic --panes=pc,ebcdic";
  const std::string readme = testing::ReadFile(std::string(CODAVERT_SOURCE_DIR) + "/README.md");
  const std::size_t at = readme.find("    $ " + command + "\n");
  ASSERT_NE(at, std::string::npos);
  std::string shown;
  std::istringstream lines(readme.substr(readme.find('\n', at) + 1));
  for (std::string line; std::getline(lines, line) && line.rfind("    ", 0) == 0;) {
    shown += line.substr(4) + "\n";
  }
  EXPECT_EQ(shown, CommandOutput("cd '" + std::string(CODAVERT_SOURCE_DIR) + "' && " +
                                 Codavert(command.substr(std::string("codavert ").size()))));
}

}  // namespace
}  // namespace codavert
