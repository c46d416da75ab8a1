// Query figures: each command run as a child with its output drained
// through a pipe, its time, resident memory, page faults and output
// counted; the commands of one figure taken in turn.
#include "bench/query_figures.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/child_runs.h"
#include "bench/live_figures.h"
#include "bench/process_status.h"

namespace codavert::bench {

namespace {

// The loader's count of relocations of a command (LD_DEBUG=statistics), all
// kinds together; -1 when it gives none.
long Relocations(const std::vector<std::string>& argv) {
  // The loader appends a dot and the process's id to this name, so the logs are found by prefix
  // below.
  const std::string log = "/tmp/codavert-bench-ld." + std::to_string(::getpid());
  RunCounted(argv, "/dev/null", {"LD_DEBUG=statistics", "LD_DEBUG_OUTPUT=" + log});
  long total = -1;
  for (const auto& entry : std::filesystem::directory_iterator("/tmp")) {
    const std::string name = entry.path().string();
    if (name.rfind(log, 0) != 0) continue;
    std::ifstream in(name);
    for (std::string line; std::getline(in, line);) {
      const std::size_t at = line.find("relocations:");
      if (at == std::string::npos || line.find("from cache") != std::string::npos) continue;
      // "relocations:" is 12 characters long, so the number is parsed from just after it. The
      // first match lifts total from -1 to 0 before adding: counts of 100 and 20 give 100, then
      // 120.
      total = std::max(total, 0L) + std::atol(line.c_str() + at + 12);
    }
    // A later call in this process uses the same prefix and would count this log again if it
    // stayed.
    std::filesystem::remove(entry.path());
  }
  return total;
}

// One line of a throughput table.
void PrintThroughput(const char* input, const char* tool, const Cost& c) {
  if (!c.ran) {
    std::printf("| %s | %s | not installed | | | |\n", input, tool);
    return;
  }
  // The rate is of output, not input, in millions of bytes: 30,000,000 bytes in 1.5 s print as 20.
  std::printf("| %s | %s | %.3f | %ld | %lld | %.0f |\n", input, tool, c.seconds, c.max_rss_kb,
              c.output_bytes, static_cast<double>(c.output_bytes) / c.seconds / 1e6);
}

}  // namespace

void PrintQueryFigures() {
  const std::string codavert = CODAVERT_BIN;
  ::setenv("CODAVERT_DATADIR", CODAVERT_SOURCE_DIR "/data", 1);
  constexpr int kRuns = 30;

  std::printf("\nOne lookup, per call (median of %d runs taken in turn):\n\n", kRuns);
  std::printf("| command | ms | page faults | relocations |\n|---|---:|---:|---:|\n");
  // Another build of the program (CODAVERT_BENCH_OTHER_BUILD, a path), timed
  // in turn with these, for a change's figures before and after in one run.
  std::vector<std::vector<std::string>> lookups = {{codavert, "65"}, {"ascii", "65"}};
  std::vector<std::string> names = {"codavert 65", "ascii 65"};
  if (const char* other = std::getenv("CODAVERT_BENCH_OTHER_BUILD"); other && *other != '\0') {
    lookups.push_back({other, "65"});
    names.push_back(std::string(other) + " 65");
  }
  std::vector<Samples> ms(lookups.size());
  std::vector<Cost> last(lookups.size());
  for (int run = 0; run < kRuns; ++run) {
    for (std::size_t i = 0; i < lookups.size(); ++i) {
      last[i] = RunCounted(lookups[i]);
      ms[i].values.push_back(last[i].seconds * 1000);
    }
  }
  for (std::size_t i = 0; i < lookups.size(); ++i) {
    const std::string& name = names[i];
    if (!last[i].ran) {
      std::printf("| %s | not installed | | |\n", name.c_str());
      continue;
    }
    std::printf("| %s | %.2f | %ld | %ld |\n", name.c_str(), ms[i].Median(), last[i].minor_faults,
                Relocations(lookups[i]));
  }

  const std::string dir = "/tmp/codavert-bench." + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  // 100 KB of text: ASCII letters and some of the set's other characters.
  std::string text;
  const char* pieces[] = {"The quick brown fox ", "café ", "╔═╗ ", "☺\n"};
  for (int i = 0; text.size() < 100 * 1024; ++i) text += pieces[i % 4];
  text.resize(100 * 1024);
  while ((text.back() & 0xC0) == 0x80 || static_cast<unsigned char>(text.back()) >= 0xC0) {
    text.pop_back();
  }
  { std::ofstream(dir + "/text") << text; }
  const long long big_mb = [] {
    const char* v = std::getenv("CODAVERT_BENCH_BIG_MB");
    return v != nullptr && *v != '\0' ? std::atoll(v) : 1024LL;
  }();
  WriteBytes(dir + "/10mb", 10LL << 20);
  if (big_mb > 0) WriteBytes(dir + "/big", big_mb << 20);

  std::printf(
      "\nA text and files of bytes, one record per character or byte (text format;\n"
      "xxd and hexyl dump the same input):\n\n");
  std::printf(
      "| input | command | seconds | peak resident KB | output bytes | output MB/s |\n"
      "|---|---|---:|---:|---:|---:|\n");
  const std::string hexyl = Exists("hexyl") ? "hexyl" : "hexyl-missing";
  PrintThroughput("-s, 100 KB", "codavert -s TEXT", RunCounted({codavert, "-s", text}));
  PrintThroughput("-s, 100 KB", "codavert -s - (standard input)",
                  RunCounted({codavert, "-s", "-"}, dir + "/text"));
  PrintThroughput("-s, 100 KB", "ascii -s TEXT", RunCounted({"ascii", "-s", text}));
  PrintThroughput("-s, 100 KB", "xxd", RunCounted({"xxd", dir + "/text"}));
  PrintThroughput("-s, 100 KB", "hexyl",
                  RunCounted({hexyl, "--border", "none", "--color", "never", dir + "/text"}));
  std::vector<std::pair<std::string, std::string>> files = {{"--bytes, 10 MB", dir + "/10mb"}};
  if (big_mb > 0) files.emplace_back("--bytes, " + std::to_string(big_mb) + " MB", dir + "/big");
  for (const auto& [input, path] : files) {
    PrintThroughput(input.c_str(), "codavert --bytes", RunCounted({codavert, "--bytes", path}));
    PrintThroughput(input.c_str(), "codavert --bytes --format=tsv",
                    RunCounted({codavert, "--bytes", path, "--format=tsv"}));
    PrintThroughput(input.c_str(), "xxd", RunCounted({"xxd", path}));
    PrintThroughput(input.c_str(), "hexyl",
                    RunCounted({hexyl, "--border", "none", "--color", "never", path}));
  }

  // The reports of inputs that name no code, of which only the first ten
  // are shown, and the lookup of every code point on a page other than 437:
  // each beside the other build (CODAVERT_BENCH_OTHER_BUILD) when one is
  // given, run in turn, the median of five.
  std::printf(
      "\nInputs that name no code, and every code point looked up (median of 5;\n"
      "the records of 10 MB of bytes that all name a code for comparison):\n\n");
  std::printf("| input | command | seconds | output bytes |\n|---|---|---:|---:|\n");
  // 10 MB of an EBCDIC byte that names no code (no code's EBCDIC view is
  // 62), and 1 MB of a character page 437 lacks.
  {
    std::ofstream unmapped(dir + "/unmapped", std::ios::binary);
    unmapped << std::string(10 << 20, '\x62');
  }
  std::string lacking;
  while (lacking.size() < (1 << 20)) lacking += "\u20AC";
  { std::ofstream(dir + "/lacking", std::ios::binary) << lacking; }
  struct Work {
    std::string input;
    std::vector<std::string> args;
    std::string stdin_path = "/dev/null";
  };
  const std::vector<Work> work = {
      {"--bytes-ebcdic, 10 MB of bytes that name no code",
       {"--bytes", dir + "/unmapped", "--bytes-ebcdic"}},
      {"--bytes-ebcdic, 10 MB random", {"--bytes", dir + "/10mb", "--bytes-ebcdic"}},
      {"--bytes, 10 MB random (all codes)", {"--bytes", dir + "/10mb"}},
      {"-s -, 1 MB of a character 437 lacks", {"-s", "-"}, dir + "/lacking"},
      {"U+0..U+10FFFF, page 437", {"U+0..U+10FFFF"}},
      {"U+0..U+10FFFF, page 866", {"--codepage=866", "U+0..U+10FFFF"}},
  };
  std::vector<std::pair<std::string, std::string>> builds = {{"codavert", codavert}};
  if (const char* other = std::getenv("CODAVERT_BENCH_OTHER_BUILD"); other && *other != '\0') {
    builds.emplace_back(other, other);
  }
  for (const Work& w : work) {
    std::vector<Samples> seconds(builds.size());
    std::vector<Cost> costs(builds.size());
    for (int run = 0; run < 5; ++run) {
      for (std::size_t b = 0; b < builds.size(); ++b) {
        std::vector<std::string> argv = {builds[b].second};
        argv.insert(argv.end(), w.args.begin(), w.args.end());
        costs[b] = RunCounted(argv, w.stdin_path);
        seconds[b].values.push_back(costs[b].seconds);
      }
    }
    for (std::size_t b = 0; b < builds.size(); ++b) {
      std::printf("| %s | %s | %.3f | %lld |\n", w.input.c_str(), builds[b].first.c_str(),
                  seconds[b].Median(), costs[b].output_bytes);
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace codavert::bench
