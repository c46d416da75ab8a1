// Python 3 as the independent source of the tests' facts: its codecs and
// unicodedata. PYTHON3 is the interpreter the tests' build found.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace codavert::testing {

// What a Python 3 script prints on standard output; its first argument is
// the path of a file that holds input.
inline std::string RunPython(const std::string& script, const std::string& input = "") {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("codavert-python." + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "script.py", std::ios::binary) << script;
  std::ofstream(dir / "input.txt", std::ios::binary) << input;
  const std::string cmd = std::string("'") + PYTHON3 + "' '" + (dir / "script.py").string() +
                          "' '" + (dir / "input.txt").string() + "'";
  std::string out;
  if (FILE* pipe = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    while (std::fgets(buf, sizeof buf, pipe) != nullptr) out += buf;
    ::pclose(pipe);
  }
  std::filesystem::remove_all(dir);
  return out;
}

}  // namespace codavert::testing
