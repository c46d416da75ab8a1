// Fuzz target: arbitrary bytes as the definitions file ascii.mne, looked up
// by the definition screen over the shipped code table. The first input byte
// picks the current code (0..33); the second picks U, or S followed by up to
// seven typed keys and Enter; the rest is the file. The screen may only fail
// with a console error, and it never waits for a key with the file open.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "codes/code_table.h"
#include "fuzz/fuzz_support.h"
#include "screens/reference.h"
#include "tests/support/scripted_console.h"
#include "ui/session.h"

namespace {

using codavert::fuzz::MemoryFile;

// Stops the run: a finding.
[[noreturn]] void Fail(const char* what) {
  codavert::fuzz::Fail("definitions file", what);
}

// The code table of the shipped value file, loaded once.
const codavert::CodeTable& ShippedTable() {
  // On the heap: clang 14 crashes trying to evaluate the table's
  // initialiser in place.
  static const std::unique_ptr<const codavert::CodeTable> shipped = [] {
    codavert::ScriptedConsole con;
    con.SetDataDir(CODAVERT_SOURCE_DIR "/data");
    auto s = std::make_unique<codavert::CodeTable>();
    codavert::LoadCodeTable(con.files(), *s);
    return s;
  }();
  return *shipped;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFile file("ascii.mne");
  if (size < 2) return 0;
  const auto session = std::make_unique<codavert::Session>(ShippedTable());
  codavert::Session& st = *session;
  st.current_code = data[0] % 34 + 1;

  codavert::ScriptedConsole con;
  con.SetDataDir(file.dir());
  // Every key read finds the file closed: the screen never waits with it open.
  auto press = [&con, &st](std::string key) {
    con.Then([&st] {
      if (st.file_flag != codavert::FileFlag::kNone) Fail("waits for a key with the file open");
    });
    con.Key(std::move(key));
  };
  std::size_t used = 2;
  if (data[1] < 0x80) {
    press("U");
  } else {
    press("S");
    for (int n = data[1] & 7; n > 0 && used < size; --n, ++used) {
      // A zero byte stands for an extended key (Up).
      press(data[used] == 0 ? codavert::key::Extended(codavert::scan::kUp)
                            : std::string(1, static_cast<char>(data[used])));
    }
    press(std::string(codavert::key::kEnter));
  }
  press(std::string(codavert::key::kEsc));

  file.Serve(std::string_view(reinterpret_cast<const char*>(data) + used, size - used));
  try {
    codavert::ShowMnemonicDefinition(con, st);
    if (st.file_flag != codavert::FileFlag::kNone) Fail("returns with the file flag set");
  } catch (const codavert::ConsoleError& e) {
    if (e.number() != codavert::err::kPastEnd && e.number() != codavert::err::kOutOfMemory) {
      Fail("unexpected error number");
    }
  } catch (const codavert::ScriptExhausted&) {
    // The screen still waits for keys (Esc was typed in the select state,
    // or a 0 there returned before Enter): the script has simply run out.
  }
  return 0;
}
