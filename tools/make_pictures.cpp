// Draws the pictures of the screens for docs/: runs the program on the
// console without a terminal, takes it with the tour's keys to each screen
// (with the shipped data) and writes the screen as an SVG image.
//
// usage: make_pictures DIR           writes DIR/NAME.svg for every screen
//        make_pictures --check DIR   fails when a picture in DIR is missing,
//                                    differs from what the program draws now,
//                                    or belongs to no screen
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "app/tour/screen_tour.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kExtension = ".svg";
constexpr const char* kDataDir = CODAVERT_SOURCE_DIR "/data";

// The file's bytes, or nothing when it cannot be read.
std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (!(argc == 2 || check)) {
    std::fputs("usage: make_pictures [--check] DIR\n", stderr);
    return 2;
  }
  // Absolute, since each screen is drawn with "/" as the current directory.
  const fs::path dir = fs::absolute(argv[argc - 1]);
  if (!check) fs::create_directories(dir);

  int problems = 0;
  std::set<std::string> drawn;
  for (const auto& stop : codavert::ScreenTour()) {
    const std::string file = std::string(stop.name) + std::string(kExtension);
    drawn.insert(file);
    const std::string svg = codavert::TourPicture(
        stop, codavert::TourScreen(stop, kDataDir, codavert::kPictureDirectory));
    const fs::path path = dir / file;
    if (!check) {
      if (!WriteFile(path, svg)) {
        std::fprintf(stderr, "make_pictures: cannot write %s\n", path.c_str());
        ++problems;
      }
      continue;
    }
    const auto committed = ReadFile(path);
    if (!committed) {
      std::fprintf(stderr, "%s is missing\n", path.c_str());
      ++problems;
    } else if (*committed != svg) {
      std::fprintf(stderr, "%s differs from the screen the program draws now\n", path.c_str());
      ++problems;
    }
  }
  if (check) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      const std::string file = entry.path().filename().string();
      if (entry.path().extension() == kExtension && !drawn.count(file)) {
        std::fprintf(stderr, "%s shows no screen of the tour\n", entry.path().c_str());
        ++problems;
      }
    }
    if (problems != 0) std::fputs("to draw them again: make pictures\n", stderr);
  }
  return problems == 0 ? 0 : 1;
}
