// The characters the generated name tables cover: every character a code
// shows on one of the PC pages on offer, by code point, the one union both
// tools/make_unicode_names and tools/make_name_aliases are made from.
#pragma once

#include <set>

namespace codavert {

// The glyph of every code of every PC page on offer, and the C1 controls
// some of them give codes to (named in queries), built from iconv.
std::set<char32_t> PcPageCharacters();

}  // namespace codavert
