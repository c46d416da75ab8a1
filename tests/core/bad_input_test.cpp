// Broken, huge and strange data files, run through the whole program: each
// value file either loads a table or shows the error box with its number and
// ends the program; each definitions file shows what it holds or the error
// box and leaves the program working. Never a crash or a hang.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "codes/code_table.h"
#include "tests/support/program_harness.h"
#include "tests/support/scripted_console.h"
#include "ui/session.h"

namespace codavert {
namespace {

using namespace std::literals;
using testing::CellsText;
using testing::RunScript;
using testing::ShippedDataDir;
using testing::TempDir;

constexpr std::string_view kEndMarkerLine = "\"                                * * * * *\"\n";

// A data file shipped with the program.
std::string ShippedFile(const std::string& name) {
  std::ifstream in(ShippedDataDir() + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The table the shipped value file loads.
const CodeTable& ShippedTable() {
  static const std::unique_ptr<CodeTable> table = [] {
    TempDir empty;
    ScriptedConsole con;
    con.SetDataDir(ShippedDataDir());
    auto t = std::make_unique<CodeTable>();
    LoadCodeTable(con.files(), *t);
    return t;
  }();
  return *table;
}

// The shipped value file with field n (1..1792) replaced by text, which is
// written as it stands (add quotes to keep spaces).
std::string ShippedWithField(int n, const std::string& text) {
  std::string file = ShippedFile("ascii.val");
  // Every shipped field is quoted: field n runs from quote 2n-1 to quote 2n.
  std::size_t open = std::string::npos;
  for (int q = 0; q < 2 * n - 1; ++q) open = file.find('"', open + 1);
  const std::size_t close = file.find('"', open + 1);
  return file.replace(open, close - open + 1, text);
}

// "Error" and the number in the error box, or nothing when no box is up.
std::optional<std::string> BoxError(const ScriptedConsole& con) {
  if (CellsText(con, 13, 16, 1) != "╔") return std::nullopt;
  std::string text = CellsText(con, 14, 35, 11);
  return text.erase(text.find_last_not_of(' ') + 1);
}

// Bytes this process has read from files so far.
std::optional<std::uint64_t> BytesRead() {
  std::ifstream io("/proc/self/io");
  std::string name;
  std::uint64_t value = 0;
  while (io >> name >> value) {
    if (name == "rchar:") return value;
  }
  return std::nullopt;
}

// A value file and what the program makes of it: the error number the box
// shows with its message, or a table (error 0) and the start screen's prompt.
struct ValueCase {
  const char* what;
  std::function<void(const TempDir&)> make;
  int error;
  const char* message;
};

// Writes ascii.val with the given bytes.
std::function<void(const TempDir&)> ValueFile(std::string bytes) {
  return [bytes = std::move(bytes)](const TempDir& dir) { dir.Write("ascii.val", bytes); };
}

// Random bytes, the same on every run.
std::string RandomBytes(std::size_t n) {
  std::mt19937 gen(9);
  std::string out(n, '\0');
  for (char& c : out) c = static_cast<char>(gen() & 0xff);
  return out;
}

constexpr const char* kMissing = "     Bad or Missing ASCII.VAL file!";
constexpr const char* kOutOfMemory = "             Out of Memory!";

TEST(BadValueFileTest, EachFileLoadsATableOrShowsItsErrorAndEnds) {
  const std::string shipped = ShippedFile("ascii.val");
  const ValueCase cases[] = {
      {"empty", ValueFile(""), 62, " "},
      {"1791 fields", ValueFile(shipped.substr(0, shipped.find_last_of(','))), 62, " "},
      {"quote left open in the record of code 99",
       ValueFile(shipped.substr(0, shipped.find("\"   99  \"") + 4)), 62, " "},
      {"quote left open in the last field", ValueFile(shipped.substr(0, shipped.find_last_of('"'))),
       0, nullptr},
      {"NUL and control bytes in fields",
       ValueFile(ShippedWithField(2, "\"\0\x01\x07\x0c\x1b\x7f\""s) + "x\0y,\x01\x02\r\n"s), 0,
       nullptr},
      {"random bytes", ValueFile(RandomBytes(4096)), 62, " "},
      {"a field of 100 KB", ValueFile(ShippedWithField(1, std::string(100000, '7'))), 7,
       kOutOfMemory},
      {"a quoted field of 100 KB thrown away",
       ValueFile(ShippedWithField(75, '"' + std::string(100000, ' ') + '"')), 7, kOutOfMemory},
      {"a directory",
       [](const TempDir& dir) { std::filesystem::create_directory(dir.path() / "ascii.val"); }, 53,
       kMissing},
      {"a FIFO without a writer",
       [](const TempDir& dir) { ASSERT_EQ(::mkfifo((dir.path() / "ascii.val").c_str(), 0600), 0); },
       53, kMissing},
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    c.make(dir);
    ScriptedConsole con;
    auto st = std::make_unique<Session>();
    con.Then([&] {
      if (c.error == 0) {
        EXPECT_EQ(BoxError(con), std::nullopt);
        EXPECT_EQ(CellsText(con, 23, 27, 26), "Strike any key to continue");
      } else {
        EXPECT_EQ(BoxError(con), "Error  " + std::to_string(c.error));
        std::string message = c.message;
        message.resize(42, ' ');
        EXPECT_EQ(CellsText(con, 16, 20, 42), message);
      }
    });
    con.Keys({"x", "Q"});
    EXPECT_TRUE(RunScript(con, *st));
    if (c.error == 0) {
      EXPECT_EQ(st->codes.ViewText(1, View::kControl), ShippedTable().ViewText(1, View::kControl));
    }
  }
}

TEST(BadValueFileTest, FieldsAreKeptAsRead) {
  // NUL and control bytes, quoted or not, are stored as they stand.
  TempDir dir;
  const std::string field = "\0\x01\x07\x0c\x1b\x7f"s;
  dir.Write("ascii.val", ShippedWithField(2, '"' + field + '"'));
  ScriptedConsole con;
  auto table = std::make_unique<CodeTable>();
  LoadCodeTable(con.files(), *table);
  EXPECT_EQ(table->ViewText(1, View::kHex), field);
  EXPECT_EQ(table->ViewText(1, View::kBinary), ShippedTable().ViewText(1, View::kBinary));
}

TEST(BadValueFileTest, AGigabyteFileLoadsByReadingOnlyItsStart) {
  TempDir dir;
  dir.Write("ascii.val", ShippedFile("ascii.val"));
  // The rest of the gigabyte is a hole: nothing on disk, zeros when read.
  std::filesystem::resize_file(dir.path() / "ascii.val", std::uintmax_t{1} << 30);
  const auto before = BytesRead();
  if (!before) GTEST_SKIP() << "no /proc/self/io to count the bytes read";
  ScriptedConsole con;
  auto st = std::make_unique<Session>();
  con.Keys({"x", "Q"});
  EXPECT_TRUE(RunScript(con, *st));
  const std::uint64_t read = *BytesRead() - *before;
  EXPECT_LT(read, std::uint64_t{1} << 20) << "bytes read";
  EXPECT_EQ(st->codes, ShippedTable());
}

TEST(BadValueFileTest, AFileWithoutReadPermissionIsMissing) {
  TempDir dir;
  dir.Write("ascii.val", ShippedFile("ascii.val"));
  ASSERT_EQ(::chmod((dir.path() / "ascii.val").c_str(), 0), 0);
  // Root reads any file, so the program runs in a child that is nobody.
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(77);
    ScriptedConsole con;
    auto st = std::make_unique<Session>();
    std::optional<std::string> box;
    con.Then([&] { box = BoxError(con); });
    con.Key("x");
    const bool ended = RunScript(con, *st);
    ::_exit(!ended ? 1 : box != "Error  53" ? 2 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "cannot become an unprivileged user";
  EXPECT_NE(WEXITSTATUS(status), 1) << "the program did not end";
  EXPECT_NE(WEXITSTATUS(status), 2) << "no error box with 53";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(BadValueFileTest, FieldsAcrossTheReadBufferLoadTheSameTable) {
  // The reader takes the file in 64 KiB pieces; spaces in front of the
  // records move the piece boundary over every byte of the first record
  // (quotes, commas and the CR LF).
  const std::string shipped = ShippedFile("ascii.val");
  const std::size_t record = shipped.find('\n') + 1;
  TempDir dir;
  for (std::size_t shift = 0; shift <= record; ++shift) {
    SCOPED_TRACE(shift);
    dir.Write("ascii.val", std::string((1u << 16) - shift, ' ') + shipped);
    ScriptedConsole con;
    auto table = std::make_unique<CodeTable>();
    LoadCodeTable(con.files(), *table);
    EXPECT_EQ(*table, ShippedTable());
  }
}

// A definitions file and what the definition screen shows for NUL (the
// mnemonic of code 0, the current code at start): the error number in the
// box, or (error 0) the name found on row 4, or nothing found at all.
struct DefinitionsCase {
  const char* what;
  std::function<void(const TempDir&)> make;
  int error;
  const char* shown_name;  // on row 4 from column 41; nullptr: an empty frame
};

// Writes ascii.mne with the given bytes.
std::function<void(const TempDir&)> DefinitionsFile(std::string bytes) {
  return [bytes = std::move(bytes)](const TempDir& dir) { dir.Write("ascii.mne", bytes); };
}

TEST(BadDefinitionsFileTest, EachFileShowsWhatItHoldsAndTheScreenWorksAgain) {
  const std::string end(kEndMarkerLine);
  const DefinitionsCase cases[] = {
      {"empty", DefinitionsFile(""), 0, nullptr},
      {"a field of 100 KB", DefinitionsFile('"' + std::string(100000, 'N') + "\"\n**\n"), 7,
       nullptr},
      {"NUL bytes", DefinitionsFile("\0\0\0\n\"NUL\"\n\"Null\0\"\n\"a\0b\"\n"s + end + "**\n"), 0,
       "NUL"},
      {"no list end", DefinitionsFile("\"SOH\"\n\"Start\"\n" + end), 0, nullptr},
      {"ends inside a definition", DefinitionsFile("\"NUL\"\n\"Null\"\n\"first line\"\n"), 62,
       nullptr},
      {"a directory",
       [](const TempDir& dir) { std::filesystem::create_directory(dir.path() / "ascii.mne"); }, 53,
       nullptr},
  };
  for (const DefinitionsCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.Write("ascii.val", ShippedFile("ascii.val"));
    c.make(dir);
    ScriptedConsole con;
    auto st = std::make_unique<Session>();
    con.Keys({"x", "F", "U"});
    con.Then([&] {
      if (c.error != 0) {
        EXPECT_EQ(BoxError(con), "Error  " + std::to_string(c.error));
        return;
      }
      EXPECT_EQ(BoxError(con), std::nullopt);
      EXPECT_EQ(CellsText(con, 4, 41, 3), c.shown_name ? c.shown_name : "   ");
      EXPECT_EQ(CellsText(con, 12, 30, 17), std::string(17, ' '));  // no "Could not Locate"
      EXPECT_EQ(st->file_flag, FileFlag::kNone);
    });
    // Esc leaves the screen (or dismisses the box); then the shipped file
    // takes the bad one's place and the screen shows its definition.
    con.Key("\x1b");
    con.Then([&] {
      std::filesystem::remove_all(dir.path() / "ascii.mne");
      dir.Write("ascii.mne", ShippedFile("ascii.mne"));
    });
    con.Keys({"F", "U"});
    con.Then([&] {
      EXPECT_EQ(BoxError(con), std::nullopt);
      EXPECT_EQ(CellsText(con, 4, 41, 3), "NUL");
    });
    con.Keys({"\x1b", "Q"});
    EXPECT_TRUE(RunScript(con, *st));
  }
}

}  // namespace
}  // namespace codavert
