/*
 * Percent-encodes text byte by byte: a space, 0x20, becomes %20.
 */
#include "platform/services/services.h"

#include <cctype>

namespace gl {

std::string EscapeUrl(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  // Unsigned, since a negative char would break isalnum and index kHex below zero.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace gl
