// Tone outputs: the error box's sixteen tones measured from the samples of a
// file-backed ALSA device, the box's time with and without a device, the
// choice of output by CODAVERT_SOUND, and ALSA kept off the screen.
#include "console/sound/tones.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_harness.h"
#include "tests/support/scoped_env.h"
#include "tests/support/scripted_console.h"
#include "ui/session.h"

namespace codavert {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing::RunScript;
using testing::ScopedEnv;
using testing::TempDir;

constexpr double kTicksPerSecond = 18.2;
// One tone of the error box, and all sixteen.
constexpr double kToneMs = 1.5 / kTicksPerSecond * 1000;
constexpr double kBoxSeconds = 16 * 1.5 / kTicksPerSecond;

std::string Fixture(const char* name) {
  return std::string(CODAVERT_SOURCE_DIR) + "/tests/console/sound/" + name;
}

// The sound environment of a test: ALSA's configuration, where the file
// device writes, and whether the session looks like SSH.
struct SoundEnv {
  SoundEnv(const char* asoundrc, const std::string& wav, bool ssh)
      : config("ALSA_CONFIG_PATH", Fixture(asoundrc)),
        file("CODAVERT_TEST_TONE_FILE", wav),
        connection("SSH_CONNECTION",
                   ssh ? std::optional<std::string>("10.0.0.1 5 10.0.0.2 22") : std::nullopt),
        tty("SSH_TTY", std::nullopt) {}
  ScopedEnv config, file, connection, tty;
};

// Standard output and standard error sent to a file for a scope.
class OutputCapture {
 public:
  OutputCapture() : file_(std::tmpfile()) {
    std::fflush(nullptr);
    saved_out_ = ::dup(1);
    saved_err_ = ::dup(2);
    ::dup2(::fileno(file_), 1);
    ::dup2(::fileno(file_), 2);
  }
  ~OutputCapture() {
    Restore();
    std::fclose(file_);
  }
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  // Ends the capture and returns what was written.
  std::string Text() {
    Restore();
    std::string text;
    std::rewind(file_);
    for (int ch; (ch = std::fgetc(file_)) != EOF;) text += static_cast<char>(ch);
    return text;
  }

 private:
  void Restore() {
    if (saved_out_ < 0) return;
    std::fflush(nullptr);
    ::dup2(saved_out_, 1);
    ::dup2(saved_err_, 2);
    ::close(saved_out_);
    ::close(saved_err_);
    saved_out_ = saved_err_ = -1;
  }
  std::FILE* file_;
  int saved_out_ = -1;
  int saved_err_ = -1;
};

// A pipe standing in for the terminal, counting the bells written to it.
class FakeTty {
 public:
  FakeTty() { EXPECT_EQ(::pipe2(fds_, O_NONBLOCK | O_CLOEXEC), 0); }
  ~FakeTty() {
    ::close(fds_[0]);
    ::close(fds_[1]);
  }
  FakeTty(const FakeTty&) = delete;
  FakeTty& operator=(const FakeTty&) = delete;
  int fd() const { return fds_[1]; }
  // Its bell, which the terminal console would ring.
  BellRinger Ring() {
    return [this] { ++bells_; };
  }
  // The rings so far; nothing is written to the terminal itself.
  long Bells() {
    char buf[256];
    EXPECT_LE(::read(fds_[0], buf, sizeof buf), 0);
    return bells_;
  }

 private:
  int fds_[2];
  long bells_ = 0;
};

// A 16-bit PCM WAV file: its rate and its first channel.
struct Recording {
  double rate = 0;
  std::vector<std::int16_t> samples;
};

std::uint32_t Le(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}

// Reads a WAV file; empty when there is none.
Recording ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Recording rec;
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return rec;
  std::size_t channels = 1;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    const std::string id = b.substr(at, 4);
    const std::size_t size = Le(b, at + 4, 4);
    const std::size_t body = at + 8;
    if (id == "fmt ") {
      EXPECT_EQ(Le(b, body + 14, 2), 16u) << "bits per sample";
      channels = Le(b, body + 2, 2);
      rec.rate = Le(b, body + 4, 4);
    } else if (id == "data") {
      const std::size_t end = std::min(b.size(), body + size);
      for (std::size_t i = body; i + 2 * channels <= end; i += 2 * channels) {
        rec.samples.push_back(static_cast<std::int16_t>(Le(b, i, 2)));
      }
      break;
    }
    at = body + size + (size & 1);
  }
  return rec;
}

bool HasSound(const Recording& rec) {
  return std::any_of(rec.samples.begin(), rec.samples.end(), [](std::int16_t s) { return s; });
}

struct Measured {
  double hertz;
  double ms;
};

// Splits the recording into tones at the zero crossings: a run of
// half-periods of about the same length is one tone, its pitch the number of
// half-periods over their span, its length from its first crossing to the
// next tone's.
std::vector<Measured> MeasureTones(const Recording& rec) {
  std::vector<double> crossings;
  std::size_t last = 0;
  int last_sign = 0;
  for (std::size_t i = 0; i < rec.samples.size(); ++i) {
    const int v = rec.samples[i];
    if (v == 0) continue;
    const int sign = v > 0 ? 1 : -1;
    if (last_sign != 0 && sign != last_sign) {
      const double a = rec.samples[last];
      crossings.push_back(static_cast<double>(last) + a / (a - v) * static_cast<double>(i - last));
    }
    last = i;
    last_sign = sign;
  }
  struct Run {
    std::size_t first, last;
  };
  std::vector<Run> runs;
  for (std::size_t k = 1; k < crossings.size(); ++k) {
    const double half = crossings[k] - crossings[k - 1];
    if (!runs.empty()) {
      Run& run = runs.back();
      const double mean =
          (crossings[run.last] - crossings[run.first]) / static_cast<double>(run.last - run.first);
      if (std::abs(half - mean) < 0.25 * mean) {
        run.last = k;
        continue;
      }
    }
    runs.push_back({k - 1, k});
  }
  // A stray half-period at a join is no tone.
  std::erase_if(runs, [](const Run& r) { return r.last - r.first < 8; });
  std::vector<Measured> tones;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const Run& run = runs[r];
    // The pitch is taken away from the fades at the ends.
    const std::size_t trim = (run.last - run.first) / 8;
    const double halves = static_cast<double>(run.last - run.first - 2 * trim);
    const double span = crossings[run.last - trim] - crossings[run.first + trim];
    const double end =
        r + 1 < runs.size() ? crossings[runs[r + 1].first] : crossings[run.last] + span / halves;
    tones.push_back({halves / 2 / span * rec.rate, (end - crossings[run.first]) / rec.rate * 1000});
  }
  return tones;
}

// The scripted console with its sound replaced: tones are recorded and
// played on a tone output, as the terminal console plays them.
class SoundingConsole : public ScriptedConsole {
 public:
  explicit SoundingConsole(ToneOutput& out) { SetSound(std::make_unique<PlayedSound>(*this, out)); }

 private:
  struct PlayedSound final : Sound {
    PlayedSound(SoundingConsole& c, ToneOutput& o) : con(c), out(o) {}
    void Beep() override { ++con.beeps; }
    void Tone(int hertz, double ticks) override {
      con.tones.emplace_back(hertz, ticks);
      out.Play(hertz, std::chrono::microseconds(std::llround(ticks / kTicksPerSecond * 1e6)));
    }
    SoundingConsole& con;
    ToneOutput& out;
  };
};

// Starts the program without a value file, so the error box comes up with
// its tones; returns the seconds from the start to the box's key wait.
double RunErrorBox(ToneOutput& out) {
  SoundingConsole con(out);
  Session st;
  const auto start = Clock::now();
  Clock::time_point waiting{};
  std::string message;
  con.Then([&] {
    waiting = Clock::now();
    message = con.RowText(16);
  });
  con.Key("x");
  EXPECT_TRUE(RunScript(con, st));
  EXPECT_EQ(con.tones.size(), 16u);
  EXPECT_NE(message.find("Bad or Missing ASCII.VAL file!"), std::string::npos);
  return std::chrono::duration<double>(waiting - start).count();
}

TEST(ToneOutputTest, ErrorBoxPlaysEightPairsOnTheDefaultDevice) {
  TempDir dir;
  const std::string wav = (dir.path() / "tones.wav").string();
  SoundEnv env("tone_file.asoundrc", wav, false);
  FakeTty tty;
  double seconds = 0;
  {
    auto out = OpenToneOutput("auto", tty.fd(), tty.Ring());
    seconds = RunErrorBox(*out);
  }
  EXPECT_NEAR(seconds, kBoxSeconds, 0.05);
  EXPECT_EQ(tty.Bells(), 0);

  const Recording rec = ReadWav(wav);
  ASSERT_GT(rec.rate, 0);
  const std::vector<Measured> tones = MeasureTones(rec);
  ASSERT_EQ(tones.size(), 16u);
  for (std::size_t i = 0; i < tones.size(); ++i) {
    EXPECT_NEAR(tones[i].hertz, i % 2 ? 859 : 523, 2) << "tone " << i;
    EXPECT_NEAR(tones[i].ms, kToneMs, 2) << "tone " << i;
  }
}

TEST(ToneOutputTest, ErrorBoxTakesItsTimeWithoutSound) {
  struct Case {
    const char* setting;
    const char* asoundrc;
    long bells;
  };
  const Case cases[] = {
      {"auto", "no_sound_device.asoundrc", 8},  // no device: the bell instead
      {"alsa", "no_sound_device.asoundrc", 0},  // the device named is missing: silence
      {"off", "tone_file.asoundrc", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    TempDir dir;
    const std::string wav = (dir.path() / "tones.wav").string();
    SoundEnv env(c.asoundrc, wav, false);
    FakeTty tty;
    double seconds = 0;
    OutputCapture capture;
    {
      auto out = OpenToneOutput(c.setting, tty.fd(), tty.Ring());
      seconds = RunErrorBox(*out);
    }
    EXPECT_EQ(capture.Text(), "");
    EXPECT_NEAR(seconds, kBoxSeconds, 0.05);
    EXPECT_EQ(tty.Bells(), c.bells);
    EXPECT_FALSE(HasSound(ReadWav(wav)));
  }
}

TEST(ToneOutputTest, SettingChoosesTheOutput) {
  struct Case {
    const char* setting;
    bool ssh;
    bool sound;  // samples reach the default device
    long bells;  // of four tones
  };
  const Case cases[] = {
      {"auto", false, true, 0},     {"", false, true, 0},
      {"auto", true, false, 2},      // over SSH the server's sound card is no use
      {"alsa", true, true, 0},       // unless it is asked for
      {"bell", false, false, 2},     // once per pair of tones
      {"speaker", false, false, 0},  // no virtual console: silence
      {"off", false, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("'") + c.setting + "'" + (c.ssh ? " over SSH" : ""));
    TempDir dir;
    const std::string wav = (dir.path() / "tones.wav").string();
    SoundEnv env("tone_file.asoundrc", wav, c.ssh);
    FakeTty tty;
    {
      auto out = OpenToneOutput(c.setting, tty.fd(), tty.Ring());
      for (int hertz : {523, 859, 523, 859}) out->Play(hertz, 10ms);
    }
    EXPECT_EQ(HasSound(ReadWav(wav)), c.sound);
    EXPECT_EQ(tty.Bells(), c.bells);
  }
}

TEST(ToneOutputTest, PitchesTheDeviceCannotCarryAreSilent) {
  TempDir dir;
  const std::string wav = (dir.path() / "tones.wav").string();
  SoundEnv env("tone_file.asoundrc", wav, false);
  {
    auto out = OpenAlsaTone();
    ASSERT_NE(out, nullptr);
    for (int hertz : {0, -523, 1000000}) out->Play(hertz, 10ms);
    out->Play(523, 0ms);
    out->Play(523, -5ms);
  }
  const Recording rec = ReadWav(wav);
  EXPECT_GT(rec.samples.size(), 0u);
  EXPECT_FALSE(HasSound(rec));
}

TEST(ToneClockTest, BackToBackTonesKeepTheirBeatAndAPauseStartsAfresh) {
  using namespace std::chrono_literals;
  ToneClock clock;
  const auto first = clock.Deadline(82ms);
  const auto second = clock.Deadline(82ms);
  EXPECT_EQ(second - first, 82ms);  // however late the second one was asked for
  std::this_thread::sleep_until(second + 100ms);
  const auto before = std::chrono::steady_clock::now();
  EXPECT_GE(clock.Deadline(82ms), before + 82ms);
}

}  // namespace
}  // namespace codavert
