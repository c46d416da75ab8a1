// The code table: loading and searching.
#include "codes/code_table.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/base/error.h"
#include "console/model/screen.h"

namespace codavert {

namespace {
// The EBCDIC view of each code from the chosen pages, as the value file
// writes it: the code in hex, or "--" where the EBCDIC page lacks the
// character.
void FillEbcdicColumn(CodeTable& table) {
  const EbcdicCodes codes = EbcdicCodesOf(*table.pages().pc, *table.pages().ebcdic);
  for (int code = 0; code < 256; ++code) {
    char hex[3] = "--";
    if (codes[code]) std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(*codes[code]));
    table.SetViewText(code + 1, View::kEbcdic, FormatView(View::kEbcdic, hex));
  }
}
#include "codes/shipped_value_file.inc"

// The value file the program was built with (data/ascii.val).
constexpr std::string_view kShippedValueFile(kShippedValueFileBytes, sizeof kShippedValueFileBytes);

static_assert(kShippedValueFile.size() < kFieldReadSize,
              "the field reader's buffer holds the shipped value file whole (RestIs)");

// The character view of a code: the code's own character in the view's
// form; blank for the codes the screen would act on instead of showing them.
// The value file's texts of this view are not used.
constexpr int kCharacterWidth = FormatOf(View::kCharacter).width;
constexpr std::array<char, kCharacterWidth> CharacterView(int code) {
  const bool shown = !ActsOnScreen(static_cast<std::uint8_t>(code));
  const ViewLayout l = LayoutOf(View::kCharacter, shown ? 1 : 0);
  std::array<char, kCharacterWidth> text{};
  std::size_t at = 0;
  for (int i = 0; i < l.spaces; ++i) text[at++] = ' ';
  if (shown) text[at++] = static_cast<char>(code);
  for (int i = 0; i < l.trailing; ++i) text[at++] = ' ';
  return text;
}
// A character or none fills the view's form exactly.
static_assert(LayoutOf(View::kCharacter, 1).spaces + 1 + LayoutOf(View::kCharacter, 1).trailing ==
                  kCharacterWidth &&
              LayoutOf(View::kCharacter, 0).spaces + LayoutOf(View::kCharacter, 0).trailing ==
                  kCharacterWidth &&
              LayoutOf(View::kCharacter, 1).zeros == 0);

// The rows of the shipped value file, side by side as SetRow takes them,
// with their character views: every record of it is seven quoted fields of
// their views' widths, with a comma between them and CR LF after, which the
// field reader takes whole (NextFixedFields). A shipped file of any other
// shape fails the build.
struct ShippedRows {
  std::array<char, kLastCodeRow * CodeTable::kRowWidth> places{};
  bool in_forms = true;
};
constexpr ShippedRows kShippedRows = [] {
  ShippedRows rows;
  const std::string_view file = kShippedValueFile;
  std::size_t at = 0;
  std::size_t out = 0;
  const auto take = [&](char c) {
    if (at < file.size() && file[at] == c) {
      ++at;
    } else {
      rows.in_forms = false;
    }
  };
  for (int row = 1; row <= kLastCodeRow && rows.in_forms; ++row) {
    for (std::size_t v = 0; v < CodeTable::kWidths.size(); ++v) {
      take('"');
      for (int i = 0; i < CodeTable::kWidths[v] && rows.in_forms; ++i) {
        if (at >= file.size() || file[at] == '"')
          rows.in_forms = false;
        else
          rows.places[out++] = file[at++];
      }
      take('"');
      if (v + 1 < CodeTable::kWidths.size()) take(',');
    }
    take('\r');
    take('\n');
  }
  if (at != file.size()) rows.in_forms = false;
  std::size_t character_at = 0;
  for (std::size_t v = 0; v + 1 < static_cast<std::size_t>(View::kCharacter); ++v) {
    character_at += static_cast<std::size_t>(CodeTable::kWidths[v]);
  }
  for (int code = 0; code < kLastCodeRow; ++code) {
    const auto character = CharacterView(code);
    for (std::size_t i = 0; i < character.size(); ++i) {
      rows.places[static_cast<std::size_t>(code) * CodeTable::kRowWidth + character_at + i] =
          character[i];
    }
  }
  return rows;
}();
static_assert(kShippedRows.in_forms,
              "data/ascii.val: every record seven quoted fields in their views' widths");

// Reads a row's record: whole where it keeps to the views' forms, any other
// field by field.
void ReadRow(FieldReader& file, CodeTable& table, int row) {
  std::array<char, CodeTable::kRowWidth> record;
  if (file.NextFixedFields(CodeTable::kWidths, record.data())) {
    table.SetRow(row, std::string_view(record.data(), record.size()));
    return;
  }
  for (int col = 1; col <= kViewCount; ++col) {
    table.SetViewText(row, static_cast<View>(col), file.NextView());
  }
}
}  // namespace

std::string_view CodeTable::ViewText(int row, View v) const {
  if (row < 1 || row > kLastCodeRow) return {};
  const std::size_t cell = Cell(row, v);
  if (lengths_[cell] == kHeldApart) {
    for (const auto& [at, text] : apart_) {
      if (at == cell) return text;
    }
  }
  const auto start = static_cast<std::size_t>((row - 1) * kRowWidth +
                                              kViewStarts[static_cast<std::size_t>(v) - 1]);
  return {places_.data() + start, lengths_[cell]};
}

void CodeTable::SetRow(int row, std::string_view side_by_side) {
  const std::size_t first = Cell(row, View::kDecimal);
  for (std::size_t cell = first; cell < first + kViewCount; ++cell) {
    if (lengths_[cell] == kHeldApart) {
      std::erase_if(apart_, [cell](const auto& held) { return held.first == cell; });
    }
    lengths_[cell] = static_cast<std::uint8_t>(kWidths[cell - first]);
  }
  std::copy(side_by_side.begin(), side_by_side.end(),
            places_.begin() + static_cast<std::ptrdiff_t>((row - 1) * kRowWidth));
}

void CodeTable::SetRows(std::span<const char, kLastCodeRow * kRowWidth> rows) {
  // Every view at its form's width, in every row.
  static constexpr auto kFormLengths = [] {
    std::array<std::uint8_t, kLastCodeRow * kViewCount> lengths{};
    for (std::size_t cell = 0; cell < lengths.size(); ++cell) {
      lengths[cell] = static_cast<std::uint8_t>(kWidths[cell % kViewCount]);
    }
    return lengths;
  }();
  apart_.clear();
  std::memcpy(places_.data(), rows.data(), rows.size());
  lengths_ = kFormLengths;
}

bool CodeTable::operator==(const CodeTable& other) const {
  if (!(pages_ == other.pages_)) return false;
  for (int row = 1; row <= kLastCodeRow; ++row) {
    for (int v = 1; v <= kViewCount; ++v) {
      if (ViewText(row, View(v)) != other.ViewText(row, View(v))) return false;
    }
  }
  return true;
}

void CodeTable::SetViewText(int row, View v, std::string_view text) {
  const std::size_t cell = Cell(row, v);
  if (lengths_[cell] == kHeldApart) {
    std::erase_if(apart_, [cell](const auto& held) { return held.first == cell; });
  }
  if (text.size() > static_cast<std::size_t>(FormatOf(v).width)) {
    lengths_[cell] = kHeldApart;
    apart_.emplace_back(cell, text);
    return;
  }
  const auto start = static_cast<std::size_t>((row - 1) * kRowWidth +
                                              kViewStarts[static_cast<std::size_t>(v) - 1]);
  std::copy(text.begin(), text.end(), places_.begin() + static_cast<std::ptrdiff_t>(start));
  lengths_[cell] = static_cast<std::uint8_t>(text.size());
}

void LoadCodeTable(DataFiles& files, CodeTable& table,
                   const std::function<void(int row)>& on_code) {
  const std::unique_ptr<FieldReader> file = files.Open(kValueFile);
  // The file as shipped is the common case: its rows were made when the
  // program was built, and reading it again would give the same.
  const bool shipped = file->RestIs(kShippedValueFile);
  if (shipped) table.SetRows(kShippedRows.places);
  for (int row = 1; row <= kLastCodeRow; ++row) {
    if (!shipped) {
      ReadRow(*file, table, row);
      const auto character = CharacterView(row - 1);
      table.SetViewText(row, View::kCharacter,
                        std::string_view(character.data(), character.size()));
    }
    if (on_code) on_code(row);
  }
  if (!table.pages().AreDefault()) FillEbcdicColumn(table);
}

void CodeTable::UsePages(const Pages& pages) {
  if (pages == pages_) return;
  pages_ = pages;
  FillEbcdicColumn(*this);
}

std::string ValueFileErrorReport(const DataFiles& files, int number) {
  std::string line = std::string(kValueFile) + ": error " + std::to_string(number);
  if (std::string_view meaning = ErrorMeaning(number); !meaning.empty()) {
    line += ", " + std::string(meaning);
  }
  // A file that was found and then failed is named; a missing one is not.
  if (number != err::kFileNotFound && !files.OpenedPath().empty()) {
    line += ", reading " + files.OpenedPath();
  }
  const std::vector<std::string> places = files.SearchedPaths(kValueFile);
  for (std::size_t i = 0; i < places.size(); ++i) {
    line += i == 0 ? "; looked for in " : ", then ";
    line += places[i];
  }
  // A program run where it was built has no data directory of its own.
  if (number == err::kFileNotFound) {
    line +=
        "; CODAVERT_DATADIR sets the data directory (make run sets it to the source tree's data)";
  }
  return line;
}

std::optional<std::string> LoadCodeTableFrom(std::string_view data_dir, CodeTable& table) {
  DiskFiles files{std::string(data_dir)};
  try {
    LoadCodeTable(files, table);
  } catch (const ConsoleError& e) {
    return ValueFileErrorReport(files, e.number());
  }
  return std::nullopt;
}

std::optional<int> FindRow(const CodeTable& table, View column, std::string_view text,
                           int last_row) {
  std::optional<int> found;
  for (int row = 1; row <= std::min(last_row, kLastCodeRow); ++row) {
    if (table.ViewText(row, column) == text) found = row;
  }
  return found;
}

}  // namespace codavert
