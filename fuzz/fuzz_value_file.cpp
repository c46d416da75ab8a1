// Fuzz target: arbitrary bytes as the value file ascii.val, loaded into the
// code table. The loader may only fail with a console error (62 or 7), and
// it must fill the table with the fields that a plain second reading of the
// field rules finds in the same bytes, or fail where that reading runs out.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "codes/code_table.h"
#include "console/files/field_reader.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/scripted_console.h"

namespace {

using codavert::fuzz::MemoryFile;

// Stops the run: a finding.
[[noreturn]] void Fail(const char* what) {
  codavert::fuzz::Fail("value file", what);
}

// The field rules read plainly from memory: a second opinion on the reader.
class PlainFields {
 public:
  explicit PlainFields(std::string_view bytes) : bytes_(bytes) {}

  // The next field; throws ConsoleError 62 past the last one, 7 when the
  // field's text (before trailing spaces go) is longer than the reader takes.
  std::string Next() {
    while (at_ < bytes_.size() && (bytes_[at_] == ' ' || IsLineEnd(bytes_[at_]))) ++at_;
    if (at_ == bytes_.size()) throw codavert::ConsoleError(codavert::err::kPastEnd);
    std::string field;
    const bool quoted = bytes_[at_] == '"';
    if (quoted) {
      const std::size_t close = std::min(bytes_.find('"', at_ + 1), bytes_.size());
      field = bytes_.substr(at_ + 1, close - at_ - 1);
      at_ = std::min(bytes_.find_first_of(",\r\n", close), bytes_.size());
    } else {
      const std::size_t end = std::min(bytes_.find_first_of(",\r\n", at_), bytes_.size());
      field = bytes_.substr(at_, end - at_);
      at_ = end;
    }
    if (field.size() > codavert::kMaxFieldLength) {
      throw codavert::ConsoleError(codavert::err::kOutOfMemory);
    }
    if (!quoted) field.erase(field.find_last_not_of(' ') + 1);
    // One separator: a comma, or a line end (CR LF, CR or LF).
    if (at_ < bytes_.size() && bytes_[at_] == ',') {
      ++at_;
    } else if (at_ < bytes_.size() && bytes_[at_] == '\r') {
      ++at_;
      if (at_ < bytes_.size() && bytes_[at_] == '\n') ++at_;
    } else if (at_ < bytes_.size()) {
      ++at_;  // LF
    }
    return field;
  }

 private:
  static bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// The table the plain reading fills, and the error number it stops with (0
// when it fills the table).
// Rows 1..256 by the views 1..7, as the fields are numbered.
using Fields = std::array<std::array<std::string, 8>, 257>;
int ExpectedTable(std::string_view bytes, Fields& want) {
  PlainFields fields(bytes);
  try {
    for (int row = 1; row <= 256; ++row) {
      for (int col = 1; col <= 7; ++col) want[row][col] = fields.Next();
    }
  } catch (const codavert::ConsoleError& e) {
    return e.number();
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFile file("ascii.val");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  file.Serve(bytes);

  codavert::ScriptedConsole con;
  con.SetDataDir(file.dir());
  // On the heap: clang 14 crashes trying to evaluate the table's
  // initialiser on the stack of this function.
  const auto table = std::make_unique<codavert::CodeTable>();
  int error = 0;
  try {
    codavert::LoadCodeTable(con.files(), *table);
  } catch (const codavert::ConsoleError& e) {
    error = e.number();
  }

  const auto expected = std::make_unique<Fields>();
  Fields& want = *expected;
  if (error != ExpectedTable(bytes, want)) Fail("error number differs from the plain reading's");
  if (error != 0) {
    if (error != codavert::err::kPastEnd && error != codavert::err::kOutOfMemory) {
      Fail("unexpected error number");
    }
    return 0;
  }
  for (int row = 0; row <= codavert::kLastCodeRow + 1; ++row) {
    for (int col = 1; col <= codavert::kViewCount; ++col) {
      const std::string_view got = table->ViewText(row, static_cast<codavert::View>(col));
      if (row == 0 || row > codavert::kLastCodeRow) {
        if (!got.empty()) Fail("a row outside 1..256 holds a view");
      } else if (col == static_cast<int>(codavert::View::kCharacter)) {
        if (got.size() != 5) Fail("character view is not five characters");
      } else if (got != want[row][col]) {
        Fail("table differs from the plain reading's fields");
      }
    }
  }
  return 0;
}
