// Dump figures: --dump, xxd and hexyl on the same files of every byte
// value, each into /dev/null and into a pipe the benchmark drains, taken in
// turn in one run; the time beside xxd's, the peak resident memory.
#include "bench/dump_figures.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/child_runs.h"

namespace codavert::bench {

// Writes the test files, then runs each command once per file and output, one after another, and
// prints a table row as soon as its run ends.
void PrintDumpFigures() {
  const std::string codavert = CODAVERT_BIN;
  // The process id in the name keeps two benchmarks running at once out of each other's files.
  const std::string dir = "/tmp/codavert-bench-dump." + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  // Unset or empty gives 1024. Text that does not start with a number becomes 0 in atoll, which
  // leaves the large file out, as does a negative size.
  const long long big_mb = [] {
    const char* v = std::getenv("CODAVERT_BENCH_BIG_MB");
    return v != nullptr && *v != '\0' ? std::atoll(v) : 1024LL;
  }();
  std::vector<std::pair<std::string, std::string>> files = {{"10 MB", dir + "/10mb"}};
  // 10 << 20 is 10485760 bytes: WriteBytes writes its block of 1 << 20 bytes ten times over.
  WriteBytes(dir + "/10mb", 10LL << 20);
  if (big_mb > 0) {
    WriteBytes(dir + "/big", big_mb << 20);
    files.emplace_back(std::to_string(big_mb) + " MB", dir + "/big");
  }
  const std::string hexyl = Exists("hexyl") ? "hexyl" : "hexyl-missing";
  struct Command {
    std::string name;
    std::vector<std::string> argv;  // the file goes last
  };
  // xxd stays first: the rows after it are divided by its time.
  const std::vector<Command> commands = {
      {"xxd", {"xxd"}},
      {"codavert --dump", {codavert, "--dump"}},
      {"codavert --dump --panes=pc,ebcdic", {codavert, "--panes=pc,ebcdic", "--dump"}},
      {"hexyl", {hexyl, "--border", "none", "--color", "never"}},
  };

  std::printf(
      "\nHex dumps of the same files of every byte value, 16 bytes a line, in turn\n"
      "in one run (hexyl with --border none --color never); peak resident memory\n"
      "read from /proc while each runs:\n\n");
  std::printf(
      "| input | into | command | seconds | × xxd | peak resident KB | output bytes |\n"
      "|---|---|---|---:|---:|---:|---:|\n");
  for (const auto& [input, path] : files) {
    for (const ChildOutput output : {ChildOutput::kNull, ChildOutput::kPipe}) {
      const char* into = output == ChildOutput::kNull ? "/dev/null" : "a pipe";
      double xxd_seconds = 0;
      for (const Command& c : commands) {
        // A copy, because the same command runs again with the next output and the next file.
        std::vector<std::string> argv = c.argv;
        argv.push_back(path);
        const Cost cost = RunCounted(argv, "/dev/null", {}, output);
        // A command that could not be started comes back with ran false; its row carries no
        // figures and the table goes on.
        if (!cost.ran) {
          std::printf("| %s | %s | %s | not installed | | | |\n", input.c_str(), into,
                      c.name.c_str());
          continue;
        }
        // The first command that ran sets the divisor, afresh for each file and output. With xxd
        // at 2.000 s, a run of 0.500 s shows 0.25 and xxd itself 1.00.
        if (xxd_seconds == 0) xxd_seconds = cost.seconds;
        // Into /dev/null nothing is counted, so the column stays empty instead of showing 0.
        const std::string bytes =
            output == ChildOutput::kPipe ? std::to_string(cost.output_bytes) : "";
        std::printf("| %s | %s | %s | %.3f | %.2f | %ld | %s |\n", input.c_str(), into,
                    c.name.c_str(), cost.seconds, cost.seconds / xxd_seconds, cost.max_rss_kb,
                    bytes.c_str());
      }
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace codavert::bench
