// The print server's and the sound system's libraries, loaded by the real
// program only when it first prints to CUPS and sounds an ALSA tone: neither
// is in the process before; with them, the error box's tones reach the
// file-backed ALSA device; with broken copies of both first on the library
// path, printing shows the printer error and the tones are silent, with
// nothing written on the screen by the libraries.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/program_harness.h"
#include "tests/support/terminal_harness.h"

namespace codavert::e2e {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own, removed at the end.
class Folder {
 public:
  Folder() {
    char tmpl[] = "/tmp/codavert-libs-XXXXXX";
    if (::mkdtemp(tmpl) != nullptr) path_ = tmpl;
  }
  ~Folder() {
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// True when the process has a library of that name mapped.
bool Mapped(pid_t pid, std::string_view library) {
  return testing::ReadFile("/proc/" + std::to_string(pid) + "/maps").find(library) !=
         std::string::npos;
}

// True when a WAV file holds a sample other than silence (past its header).
bool HasSound(const fs::path& wav) {
  const std::string bytes = testing::ReadFile(wav);
  return bytes.size() > 44 && bytes.find_first_not_of('\0', 44) != std::string::npos;
}

// Starts the program printing to a CUPS destination whose server is not
// there, with ALSA tones going to a WAV file, and the given folder first on
// the library path (none: the system's libraries).
LaunchOptions PrintAndSound(const fs::path& wav, const fs::path& library_path) {
  LaunchOptions o;
  o.env = {{"CODAVERT_PRINTER", "cups:chart"},
           {"CUPS_SERVER", "/nonexistent/cups.sock"},
           {"CODAVERT_SOUND", "alsa"},
           {"ALSA_CONFIG_PATH", CODAVERT_SOURCE_DIR "/tests/console/sound/tone_file.asoundrc"},
           {"CODAVERT_TEST_TONE_FILE", wav.string()}};
  if (!library_path.empty()) o.env.emplace_back("LD_LIBRARY_PATH", library_path.string());
  return o;
}

// Prints from the main screen and waits for the error box; empty when it
// shows the printer's error 24, else what it shows.
std::string PrintToErrorBox(PtySession& s) {
  s.Send("t");
  if (!s.WaitFor([&] { return s.RowText(17).find("to Print") != std::string::npos; })) {
    return "no printer dialog:\n" + s.Dump();
  }
  s.Send("\r");
  if (!s.WaitFor([&] { return s.RowText(18).find("Press any key") != std::string::npos; })) {
    return "no error box:\n" + s.Dump();
  }
  if (s.RowText(14).find("Error  24") == std::string::npos ||
      s.RowText(16).find("Printer Timeout") == std::string::npos) {
    return "not the printer's error:\n" + s.Dump();
  }
  return "";
}

TEST(OnDemandE2eTest, LibrariesAreLoadedAtTheFirstPrintoutAndTone) {
  Folder dir;
  const fs::path wav = dir.path() / "tones.wav";
  PtySession s(PrintAndSound(wav, {}));
  ASSERT_EQ(StartToMainScreen(s), "");
  EXPECT_FALSE(Mapped(s.pid(), "libcups.so"));
  EXPECT_FALSE(Mapped(s.pid(), "libasound.so"));
  EXPECT_FALSE(fs::exists(wav)) << "the sound device was opened before any tone";

  ASSERT_EQ(PrintToErrorBox(s), "");
  EXPECT_TRUE(Mapped(s.pid(), "libcups.so"));
  EXPECT_TRUE(Mapped(s.pid(), "libasound.so"));
  s.Send(" ");
  ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" "})), "");
  EXPECT_TRUE(HasSound(wav));
  EXPECT_EQ(s.errors(), "");
}

TEST(OnDemandE2eTest, BrokenLibrariesGiveThePrinterErrorAndSilence) {
  Folder dir;
  const fs::path wav = dir.path() / "tones.wav";
  const fs::path broken = dir.path() / "lib";
  fs::create_directory(broken);
  // Not shared objects at all: the dynamic linker finds these first and
  // refuses them.
  for (const char* name : {"libcups.so.2", "libasound.so.2"}) {
    std::ofstream(broken / name) << "not a library\n";
  }
  PtySession s(PrintAndSound(wav, broken));
  ASSERT_EQ(StartToMainScreen(s), "");
  ASSERT_EQ(PrintToErrorBox(s), "");
  EXPECT_FALSE(Mapped(s.pid(), "libcups.so"));
  EXPECT_FALSE(Mapped(s.pid(), "libasound.so"));
  s.Send(" ");
  ASSERT_EQ(WaitForScreen(s, ScriptedScreen({" "})), "");
  EXPECT_FALSE(fs::exists(wav));
  EXPECT_EQ(s.bells(), 0);
  EXPECT_EQ(s.errors(), "");
}

}  // namespace
}  // namespace codavert::e2e
