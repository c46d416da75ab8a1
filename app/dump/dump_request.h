// What `--dump` is asked for, and the readings of its options' values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/model/code_pages.h"
#include "dump/dump_layout.h"
#include "query/records.h"

namespace codavert {

// When the dump is in colour.
enum class ColorWhen {
  kAuto,    // when standard output is a terminal and NO_COLOR is unset or empty
  kAlways,  // NO_COLOR notwithstanding
  kNever,
};

// A --color word.
struct ColorWhenName {
  std::string_view name;
  ColorWhen when;
};
inline constexpr ColorWhenName kColorWhenNames[] = {
    {"auto", ColorWhen::kAuto}, {"always", ColorWhen::kAlways}, {"never", ColorWhen::kNever}};

// A --panes word: the text panes it shows, in their order.
struct PanesName {
  std::string_view name;
  std::vector<PaneKind> (*panes)();
};
inline constexpr PanesName kPanesNames[] = {
    {"pc", [] { return std::vector{PaneKind::kPc}; }},
    {"ebcdic", [] { return std::vector{PaneKind::kEbcdic}; }},
    {"pc,ebcdic",
     [] {
       return std::vector{PaneKind::kPc, PaneKind::kEbcdic};
     }},
};

// The name of a pane in the records (TSV header, JSON key): "pc", "ebcdic".
std::string_view PaneKey(PaneKind kind);

// A dump to make.
struct DumpRequest {
  std::string file;  // kStandardInputName: standard input
  std::vector<PaneKind> panes{PaneKind::kPc};
  std::uint64_t skip = 0;
  std::optional<std::uint64_t> length;  // none: to the end
  int width = kDefaultRowWidth;
  bool squeeze = true;
  ColorWhen color = ColorWhen::kAuto;
  Format format = Format::kText;
  // The text format's code set; "" for UTF-8 (the records are always UTF-8).
  std::string codeset;
  // The pages of the panes (the PC page outlives the request).
  const PcPage* pc = &PcPage::Default();
  const PageName* ebcdic = &kDefaultEbcdicPage;
};

// A count of bytes: decimal, or hex after 0x; then k, M or G for 1024, 1024²
// or 1024³ times it (upper or lower case). None when it is no such count or
// past 2^64 - 1.
std::optional<std::uint64_t> ParseByteCount(std::string_view text);

// The values of the dump's options as given; none when not given.
struct DumpValues {
  std::optional<std::string> panes = std::nullopt;
  std::optional<std::string> skip = std::nullopt;
  std::optional<std::string> length = std::nullopt;
  std::optional<std::string> width = std::nullopt;
  std::optional<std::string> color = std::nullopt;
};
// Reads the values given into the request; a usage error naming the option
// when one is bad ("" when all are good).
std::string ReadDumpValues(const DumpValues& given, DumpRequest& r);

}  // namespace codavert
