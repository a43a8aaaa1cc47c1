/*
 * Makes text fit to show in messages: it escapes what cannot be seen, turns errno values into
 * phrases and recasts message-box sentences for the command line. Printable walks its input one
 * UTF-8 sequence at a time with DecodeUtf8, copies what is visible and sends the rest to
 * AppendEscaped, and Quoted puts quotes around that result. SystemReason and CommandLineText each
 * work alone, the latter in one pass that tracks whether a sentence is about to start.
 */
#include "core/message_text.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace kelvora {

namespace {

// The length of the UTF-8 sequence at `text[at]` and its code point, or 0
// when the bytes there are not a valid, shortest-form sequence.
std::size_t DecodeUtf8(std::string_view text, std::size_t at, char32_t& code) {
  // `at` must lie inside the text. When the result is 0, `code` may hold a partial value and must
  // not be used.
  const auto lead = static_cast<std::uint8_t>(text[at]);
  std::size_t length = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  // C0 and C1 are left out because they could only begin overlong forms of ASCII. Bytes 80 to BF
  // are continuation bytes and cannot lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<std::uint8_t>(text[at + k]);
    if ((next & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: C3 A9 starts with 3 and gives (3 << 6) | 0x29 = 0xE9.
    code = (code << 6) | (next & 0x3F);
  }
  // The lead byte alone does not rule these out: E0 80 AF would decode to 0x2F, a second spelling
  // of "/".
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || surrogate || code > 0x10FFFF) return 0;
  return length;
}

// Characters that print nothing visible or look like an ordinary blank.
bool Invisible(char32_t code) {
  // Tab, CR and LF fall under the first test, so a text with several lines comes out on one. The
  // plain blank, 0x20, stays visible.
  return code < 0x20 || (code >= 0x7F && code <= 0xA0) || code == 0xAD ||
         (code >= 0x2000 && code <= 0x200F) || (code >= 0x2028 && code <= 0x202F) ||
         (code >= 0x205F && code <= 0x206F) || code == 0x3000 || code == 0xFEFF ||
         (code >= 0xFFF9 && code <= 0xFFFB);
}

void AppendEscaped(std::string& out, std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  for (char c : bytes) {
    // Unsigned, since a negative char would index outside kHex. A non-breaking space, C2 A0,
    // becomes \xC2\xA0.
    const auto byte = static_cast<std::uint8_t>(c);
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
  }
}

// Plain ASCII ranges, which do not depend on the locale and accept negative char values, unlike
// std::isupper.
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t code = 0;
    const std::size_t length = DecodeUtf8(text, at, code);
    if (length == 0) {
      // Skips a single byte, so a broken sequence does not swallow the good character behind it:
      // C3 41 gives \xC3A.
      AppendEscaped(out, text.substr(at, 1));
      ++at;
      continue;
    }
    if (Invisible(code)) {
      AppendEscaped(out, text.substr(at, length));
    } else {
      out.append(text.substr(at, length));
    }
    at += length;
  }
  return out;
}

// Quotes and backslashes inside the text stay as they are, so the result is for reading and cannot
// be parsed back without doubt.
std::string Quoted(std::string_view text) { return "'" + Printable(text) + "'"; }

std::string SystemReason(int error) {
  switch (error) {
    case ENOENT: return "no such file";
    case EACCES: return "permission denied";
    case EPERM: return "operation not permitted";
    case EISDIR: return "it is a folder";
    case ENOTDIR: return "a part of the name is not a folder";
    case ELOOP: return "too many symbolic links";
    case ENAMETOOLONG: return "the name is too long";
    case ENOSPC: return "no space left on the device";
    case EDQUOT: return "the disk quota is used up";
    case EFBIG: return "the file size limit was reached";
    case EROFS: return "the file system is read-only";
    case EIO: return "input/output error";
    case ENXIO: return "no such device";
    case ENODEV: return "no such device";
    case EEXIST: return "the file exists";
    case ETXTBSY: return "the file is a running program";
    case EBUSY: return "the file is busy";
    case EMFILE:
    case ENFILE: return "too many open files";
    case ENOMEM: return "out of memory";
    case EPIPE: return "nothing reads from it any more";
    case EXDEV: return "the names lie on different file systems";
    case EINVAL: return "invalid argument";
    default: break;
  }
  // Copied at once, because a later strerror call may overwrite its buffer.
  std::string text = std::strerror(error);
  // A capital followed by another capital is taken for an abbreviation and kept.
  if (!text.empty() && IsUpper(text[0]) && (text.size() == 1 || IsLower(text[1]))) {
    text[0] = static_cast<char>(text[0] - 'A' + 'a');
  }
  return text;
}

std::string CommandLineText(std::string_view message) {
  // Whether a plain word (a capital, then small letters) starts at `at`; a
  // name with inner capitals or other signs ("AutoComplete", "R/C", "N-1")
  // keeps its case, and so does the first word of a name of several
  // capitalised words ("Smart Fill", "Fill & Spread").
  auto capitalised_word_at = [](std::string_view text, std::size_t at) {
    if (at >= text.size() || !IsUpper(text[at])) return false;
    std::size_t end = at + 1;
    while (end < text.size() && IsLower(text[end])) ++end;
    // The word must end at the end of the text or at one of these signs, so "File:" counts and
    // "R/C" does not.
    return end == text.size() ||
           std::string_view(" :,;.").find(text[end]) != std::string_view::npos;
  };
  auto plain_word_at = [&](std::string_view text, std::size_t at) {
    if (!capitalised_word_at(text, at)) return false;
    std::size_t end = at + 1;
    while (end < text.size() && IsLower(text[end])) ++end;
    // In "Smart Fill" a second capitalised word follows, so "Smart" keeps its capital; in "The
    // file" none does, so "The" can be lowered.
    const bool name_goes_on = end + 1 < text.size() && text[end] == ' ' &&
                              (text[end + 1] == '&' || capitalised_word_at(text, end + 1));
    return !name_goes_on;
  };
  auto lowered = [](char c) { return static_cast<char>(c - 'A' + 'a'); };

  std::string text;
  text.reserve(message.size());
  bool sentence_start = true;
  for (std::size_t at = 0; at < message.size(); ++at) {
    const char c = message[at];
    if (c == '\r' || c == '\n') {
      // The lines of a message are joined by semicolons.
      while (at + 1 < message.size() && (message[at + 1] == '\r' || message[at + 1] == '\n')) ++at;
      while (!text.empty() && text.back() == '.') text.pop_back();
      // "Bad size.", a line break and "Try again." give "bad size; try again". A break at the very
      // start or end adds no semicolon.
      if (!text.empty() && at + 1 < message.size()) text += "; ";
      sentence_start = true;
      continue;
    }
    // A full stop between sentences becomes a semicolon too: "0..255. The
    // first ..." gives "0..255; the first ...".
    if (c == '.' && at + 2 < message.size() && message[at + 1] == ' ' &&
        (at == 0 || message[at - 1] != '.') && plain_word_at(message, at + 2)) {
      // Reached only before a plain word, so a stop before a name such as "AutoComplete" stays a
      // full stop.
      text += "; ";
      // Steps over the blank, and the loop's own step then lands on the capital letter.
      ++at;
      sentence_start = true;
      continue;
    }
    text += sentence_start && plain_word_at(message, at) ? lowered(c) : c;
    sentence_start = false;
  }
  // "Loading..." keeps its dots, while "Done." loses its stop.
  const bool ellipsis = text.size() >= 3 && text.compare(text.size() - 3, 3, "...") == 0;
  if (!text.empty() && text.back() == '.' && !ellipsis) text.pop_back();
  return text;
}

}  // namespace kelvora
