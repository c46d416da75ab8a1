// Figures of the program on a real (pseudo-)terminal: the bytes it writes
// for the first main screen, for Next, and for a key that redraws the main
// screen without changing it; and the CPU time an idle program uses.
// CODAVERT_BENCH_IDLE_SECONDS sets the idle time (60 by default).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"

namespace codavert::e2e {
namespace {

// Starts the program and brings it to the main screen with code 0; null
// (and the benchmark skipped) when it does not get there.
std::unique_ptr<PtySession> StartToMainScreen(benchmark::State& state) {
  auto s = std::make_unique<PtySession>();
  if (!s->WaitFor(
          [&] { return s->RowText(23).find("Strike any key to continue") != std::string::npos; })) {
    state.SkipWithError(("no start screen:\n" + s->Dump()).c_str());
    return nullptr;
  }
  s->WaitQuiet();
  s->Send(" ");
  std::string diff = WaitForScreen(*s, ScriptedScreen({" "}));
  if (!diff.empty()) {
    state.SkipWithError(("no main screen:\n" + diff).c_str());
    return nullptr;
  }
  s->WaitQuiet();
  return s;
}

// Bytes from the key that dismisses the start screen to the finished main
// screen.
void BM_FirstMainScreenBytes(benchmark::State& state) {
  const Screen main_screen = ScriptedScreen({" "});
  double total = 0;
  for (auto _ : state) {
    PtySession s;
    if (!s.WaitFor([&] {
          return s.RowText(23).find("Strike any key to continue") != std::string::npos;
        })) {
      state.SkipWithError(("no start screen:\n" + s.Dump()).c_str());
      return;
    }
    s.WaitQuiet();
    s.TakeBytes();
    s.Send(" ");
    if (!WaitForScreen(s, main_screen).empty()) {
      state.SkipWithError("no main screen");
      return;
    }
    s.WaitQuiet();
    total += static_cast<double>(s.TakeBytes());
  }
  state.counters["bytes"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FirstMainScreenBytes)->Iterations(3)->Unit(benchmark::kMillisecond);

// Bytes for one Next: the value panel of the next code.
void BM_NextBytes(benchmark::State& state) {
  auto s = StartToMainScreen(state);
  if (!s) return;
  std::vector<std::string> keys = {" "};
  s->TakeBytes();
  double total = 0;
  for (auto _ : state) {
    s->Send("n");
    keys.push_back("n");
    if (!WaitForScreen(*s, ScriptedScreen(keys)).empty()) {
      state.SkipWithError("Next did not show the next code");
      return;
    }
    s->WaitQuiet(100ms);
    total += static_cast<double>(s->TakeBytes());
  }
  state.counters["bytes"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_NextBytes)->Iterations(16)->Unit(benchmark::kMillisecond);

// Bytes for a key that is no command: the main screen drawn again, the same
// as before.
void BM_UnchangedRedrawBytes(benchmark::State& state) {
  auto s = StartToMainScreen(state);
  if (!s) return;
  s->TakeBytes();
  double total = 0;
  for (auto _ : state) {
    s->Send(" ");
    s->WaitQuiet(200ms);
    total += static_cast<double>(s->TakeBytes());
  }
  if (!ScreenDifferences(*s, ScriptedScreen({" "})).empty()) {
    state.SkipWithError("the main screen changed");
    return;
  }
  state.counters["bytes"] = benchmark::Counter(total, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_UnchangedRedrawBytes)->Iterations(16)->Unit(benchmark::kMillisecond);

// The idle time, from CODAVERT_BENCH_IDLE_SECONDS.
double IdleSeconds() {
  const char* v = std::getenv("CODAVERT_BENCH_IDLE_SECONDS");
  if (v != nullptr && *v != '\0') {
    double d = std::atof(v);
    if (d > 0) return d;
  }
  return 60;
}

// CPU time used by the program waiting on the main screen, and the bytes it
// writes meanwhile (the clock line).
void BM_IdleCpu(benchmark::State& state) {
  const double seconds = IdleSeconds();
  for (auto _ : state) {
    auto s = StartToMainScreen(state);
    if (!s) return;
    s->TakeBytes();
    const double before = s->CpuSeconds();
    s->Pump(std::chrono::milliseconds(static_cast<long long>(seconds * 1000)));
    const double used = s->CpuSeconds() - before;
    state.counters["idle_s"] = seconds;
    state.counters["cpu_s"] = used;
    state.counters["cpu_pct"] = 100 * used / seconds;
    state.counters["bytes"] = static_cast<double>(s->TakeBytes());
  }
}
BENCHMARK(BM_IdleCpu)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace codavert::e2e

BENCHMARK_MAIN();
