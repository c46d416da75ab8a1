// The key decoder joins the grammar's tokens to their meaning as PC keys,
// keeps the events until they are taken, and keeps the time of the last byte
// for the pause that settles an unfinished sequence.
#include "console/terminal/key_decoder.h"

#include <algorithm>
#include <deque>
#include <type_traits>
#include <utility>
#include <variant>

#include "console/terminal/locale_codeset.h"
#include "console/terminal/pc_keys.h"

namespace codavert {

struct KeyDecoder::Impl {
  Impl(const KeyStrings& keys, std::string_view codeset, std::chrono::milliseconds wait)
      : meaning(keys), grammar(meaning.literals(), InputCodeset(codeset)), pause(wait) {}

  // Turns every whole token into its event.
  void Decode() {
    while (auto token = grammar.Next()) {
      if (auto event = EventOf(std::move(*token))) ready.push_back(std::move(*event));
    }
  }

  // The event of a token: a key where the PC has one, the others as they
  // come.
  std::optional<InputEvent> EventOf(Token token) const {
    return std::visit(
        [&](auto&& t) -> std::optional<InputEvent> {
          using T = std::decay_t<decltype(t)>;
          if constexpr (std::is_same_v<T, LiteralToken>) {
            return KeyEvent{std::string(t.text), false};
          } else if constexpr (std::is_same_v<T, EscapeToken>) {
            return Key(meaning.KeyOf(t), false);
          } else if constexpr (std::is_same_v<T, CharToken>) {
            const bool typed = PcKeys::TypesCharacter(t);
            if (auto event = Key(meaning.KeyOf(t), typed)) return event;
            if (typed) return UncodedCharacter{t.cp};
            return std::nullopt;
          } else if constexpr (std::is_same_v<T, SequenceToken>) {
            const bool typed = PcKeys::TypesCharacter(t);
            if (auto event = Key(meaning.KeyOf(t), typed)) return event;
            if (typed) return UncodedCharacter{static_cast<char32_t>(t.params.At(0, 0))};
            return std::nullopt;
          } else {
            return InputEvent{std::move(t)};
          }
        },
        std::move(token));
  }

  // A key's event; a character typed as itself is a glyph where its code
  // is a control key's too.
  static std::optional<InputEvent> Key(std::optional<std::string> text, bool typed) {
    if (!text) return std::nullopt;
    const auto code = static_cast<unsigned char>((*text)[0]);
    const bool glyph = typed && text->size() == 1 && (code < 0x20 || code == 0x7f);
    return KeyEvent{std::move(*text), glyph};
  }

  // The grammar keeps a reference to the meaning's literal sequences, so
  // the meaning comes first.
  PcKeys meaning;
  InputGrammar grammar;
  std::chrono::milliseconds pause;
  std::deque<InputEvent> ready;
  Clock::time_point last_byte{};
};

// Builds the sequence table once; decoding reads nothing but the fed bytes.
KeyDecoder::KeyDecoder(const KeyStrings& keys, std::string_view codeset,
                       std::chrono::milliseconds pause)
    : impl_(std::make_unique<Impl>(keys, codeset, pause)) {}

KeyDecoder::~KeyDecoder() = default;

void KeyDecoder::UseCodePage(const PcPage& page) {
  impl_->meaning.UseCodePage(page);
}

void KeyDecoder::Feed(std::string_view bytes, Clock::time_point at) {
  if (bytes.empty()) return;
  impl_->grammar.Feed(bytes);
  impl_->last_byte = at;
}

std::optional<InputEvent> KeyDecoder::Next() {
  Impl& d = *impl_;
  d.Decode();
  if (d.ready.empty()) return std::nullopt;
  InputEvent event = std::move(d.ready.front());
  d.ready.pop_front();
  return event;
}

std::optional<Input> KeyDecoder::NextInput() {
  while (auto event = Next()) {
    if (auto* k = std::get_if<KeyEvent>(&*event)) {
      return Input{std::move(k->text), std::nullopt, k->glyph, false};
    }
    if (std::holds_alternative<UncodedCharacter>(*event))
      return Input{"", std::nullopt, false, true};
    if (auto* m = std::get_if<MouseEvent>(&*event)) return Input{"", *m, false, false};
  }
  return std::nullopt;
}

void KeyDecoder::ExpectCursorReport(bool expected) {
  impl_->grammar.ExpectCursorReport(expected);
}

namespace {

// Takes the first event of type T out of the queue.
template <typename T>
std::optional<T> TakeFirst(std::deque<InputEvent>& ready) {
  for (auto it = ready.begin(); it != ready.end(); ++it) {
    if (auto* found = std::get_if<T>(&*it)) {
      T taken = *found;
      ready.erase(it);
      return taken;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<CursorReport> KeyDecoder::TakeCursorReport() {
  impl_->Decode();
  return TakeFirst<CursorReport>(impl_->ready);
}

std::optional<TerminalReply> KeyDecoder::TakeTerminalReply() {
  impl_->Decode();
  return TakeFirst<TerminalReply>(impl_->ready);
}

// The pause counts from the last byte, not the first: a sequence that comes
// in pieces, each soon after the one before, is never cut.
std::optional<KeyDecoder::Clock::time_point> KeyDecoder::SettleTime() {
  Impl& d = *impl_;
  d.Decode();
  switch (d.grammar.Held()) {
    case InputGrammar::Unfinished::kEscape:
      return d.last_byte + d.pause;
    case InputGrammar::Unfinished::kPause:
      return d.last_byte + std::max<std::chrono::milliseconds>(d.pause, kSequencePause);
    case InputGrammar::Unfinished::kNothing:
    case InputGrammar::Unfinished::kString:
      break;
  }
  return std::nullopt;
}

void KeyDecoder::Settle() {
  impl_->grammar.Settle();
  impl_->Decode();
}

}  // namespace codavert
