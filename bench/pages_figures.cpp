// The figures of --pages and --guess. A guess is right when the pages it
// puts first hold the file's own page; uchardet's when the character set it
// names reads the file (through the iconv program) as the file's page does,
// so that a name of the same reading counts for either.
#include "bench/pages_figures.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/child_runs.h"
#include "bench/live_figures.h"

namespace codavert::bench {

namespace {

namespace fs = std::filesystem;

// What a shell command prints, its last line end taken off.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    ::pclose(pipe);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

std::string Quoted(const std::string& s) {
  return "'" + s + "'";
}

// The pages of the corpus in its order, with iconv's name of each.
const std::vector<std::pair<std::string, std::string>> kIconvNames = {
    {"866", "IBM866"},  {"855", "IBM855"},          {"869", "IBM869"},   {"857", "IBM857"},
    {"862", "IBM862"},  {"850", "IBM850"},          {"860", "IBM860"},   {"863", "IBM863"},
    {"1252", "CP1252"}, {"8859-15", "ISO-8859-15"}, {"037", "IBM037"},   {"273", "IBM273"},
    {"297", "IBM297"},  {"500", "IBM500"},          {"1047", "IBM1047"},
};

// The file read from a character set by the iconv program; "" when iconv
// does not know the set or cannot read the file in it.
std::string ReadIn(const std::string& path, const std::string& charset) {
  return Output("iconv -f " + Quoted(charset) + " -t UTF-8 " + Quoted(path) + " 2>/dev/null");
}

struct Tally {
  int files = 0;
  int guess_right = 0;
  int uchardet_right = 0;
};

}  // namespace

void PrintPagesFigures() {
  const std::string codavert = CODAVERT_BIN;
  ::setenv("CODAVERT_DATADIR", CODAVERT_SOURCE_DIR "/data", 1);
  const std::string dir = "/tmp/codavert-bench-pages." + std::to_string(::getpid());
  const std::string corpus = dir + "/corpus";
  fs::create_directories(corpus);
  Output("python3 " CODAVERT_SOURCE_DIR "/tests/tools/guess_corpus.py " CODAVERT_SOURCE_DIR
         "/tests/guess/paragraphs.txt " +
         Quoted(corpus));
  const bool uchardet = Exists("uchardet");

  // Each page of the corpus, in the order of the list, and the totals.
  std::map<std::string, Tally> by_page;
  Tally all;
  for (const fs::directory_entry& e : fs::directory_iterator(corpus)) {
    const std::string path = e.path().string();
    const std::string name = e.path().filename().string();
    const std::string page = name.substr(name.find('.') + 1);
    Tally& t = by_page[page];
    ++t.files;
    ++all.files;
    const std::string first =
        Output(Quoted(codavert) + " --guess " + Quoted(path) + " --format=tsv | sed -n 2p");
    const std::string pages = "," + first.substr(0, first.find('\t')) + ",";
    if (pages.find("," + page + ",") != std::string::npos) {
      ++t.guess_right;
      ++all.guess_right;
    }
    if (!uchardet) continue;
    const std::string named = Output("uchardet " + Quoted(path));
    std::string iconv_name;
    for (const auto& [number, name_of] : kIconvNames) {
      if (number == page) iconv_name = name_of;
    }
    const std::string want = ReadIn(path, iconv_name);
    if (named != "unknown" && !want.empty() && ReadIn(path, named) == want) {
      ++t.uchardet_right;
      ++all.uchardet_right;
    }
  }
  std::printf(
      "\nWhich page a file is in: the paragraphs of the guess tests in each page\n"
      "that holds them, put right by --guess (its first answer holds the page)\n"
      "and by uchardet %s (the set it names reads the file as the page does):\n\n",
      uchardet ? Output("uchardet --version | sed -n 's/^Version //p'").c_str() : "");
  std::printf("| page | files | --guess right | uchardet right |\n|---|---:|---:|---:|\n");
  const auto row = [uchardet](const std::string& label, const Tally& t) {
    if (uchardet) {
      std::printf("| %s | %d | %d | %d |\n", label.c_str(), t.files, t.guess_right,
                  t.uchardet_right);
    } else {
      std::printf("| %s | %d | %d | not installed |\n", label.c_str(), t.files, t.guess_right);
    }
  };
  for (const auto& [page, iconv] : kIconvNames) {
    if (by_page.contains(page)) row(page, by_page[page]);
  }
  row("all", all);
  if (all.files > 0) {
    std::printf("\nShare right: --guess %.0f%%, uchardet %s\n", 100.0 * all.guess_right / all.files,
                uchardet ? (std::to_string(100 * all.uchardet_right / all.files) + "%").c_str()
                         : "not installed");
  }

  // 10 MB of text in page 850: the German and French paragraphs again and
  // again.
  std::string text = "";
  {
    std::ifstream a(corpus + "/German.850", std::ios::binary);
    std::ifstream b(corpus + "/French.850", std::ios::binary);
    std::stringstream s;
    s << a.rdbuf() << b.rdbuf();
    const std::string both = s.str();
    while (text.size() < (10u << 20)) text += both;
    text.resize(10u << 20);
    std::ofstream(dir + "/text-850", std::ios::binary) << text;
  }
  constexpr int kRuns = 30;
  constexpr int kBigRuns = 5;
  struct Timed {
    std::string name;
    std::vector<std::string> argv;
    int runs;
  };
  const std::vector<std::vector<Timed>> pairs = {
      {{"codavert 65", {codavert, "65"}, kRuns},
       {"codavert --pages=all 65", {codavert, "--pages=all", "65"}, kRuns}},
      {{"codavert --guess, 10 MB of page 850 text",
        {codavert, "--guess", dir + "/text-850"},
        kBigRuns},
       {"uchardet, the same file", {"uchardet", dir + "/text-850"}, kBigRuns}},
  };
  std::printf(
      "\nThe cost of answering across pages (milliseconds, median of the runs taken\n"
      "in turn with the row above or below):\n\n"
      "| command | ms | peak resident KB | ratio |\n|---|---:|---:|---:|\n");
  for (const std::vector<Timed>& pair : pairs) {
    std::vector<Samples> ms(pair.size());
    std::vector<Cost> last(pair.size());
    for (int run = 0; run < pair.front().runs; ++run) {
      for (std::size_t i = 0; i < pair.size(); ++i) {
        last[i] = RunCounted(pair[i].argv);
        ms[i].values.push_back(last[i].seconds * 1000);
      }
    }
    for (std::size_t i = 0; i < pair.size(); ++i) {
      if (!last[i].ran) {
        std::printf("| %s | not installed | | |\n", pair[i].name.c_str());
        continue;
      }
      // The ratio of the row that is measured against the other.
      const double ratio = pair[0].name == "codavert 65" ? ms[i].Median() / ms[0].Median()
                                                         : ms[i].Median() / ms[1].Median();
      // A run too short to be seen in /proc has no figure.
      const std::string rss = last[i].max_rss_kb > 0 ? std::to_string(last[i].max_rss_kb) : "–";
      std::printf("| %s | %.2f | %s | %.2f |\n", pair[i].name.c_str(), ms[i].Median(), rss.c_str(),
                  ratio);
    }
  }
  fs::remove_all(dir);
}

}  // namespace codavert::bench
