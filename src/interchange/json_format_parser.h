#pragma once
// The JSON text of a .json bank parsed strictly: a key given twice in one object is refused (a
// plain parse keeps the last one in silence), nesting is bounded, and every number written with
// a fraction or an exponent keeps the text it was written as, so that "6.0" can be taken as the
// whole number it is and a number too large for any field is named as it stands in the file.
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

namespace interchange {

using Json = nlohmann::ordered_json;

// Values nested deeper than this are refused: no bank comes near it.
constexpr int kDeepestJsonNesting = 16;

struct ParsedJson {
  Json document;
  std::string error;  // one line; empty when parsed
  // The text of each number written with a fraction or an exponent, by the path of its value:
  // top-level keys bare, members after a dot, array elements in brackets
  // ("patches[3].parameters.glide").
  std::map<std::string, std::string> number_texts;
};

ParsedJson ParseBankJson(std::span<const uint8_t> bytes);

// The whole number that a number's text `text` stands for exactly ("6", "6.0", "60e-1", "0.6e1"),
// when it is one from 0 to 999; -1 for a fraction, a negative or a larger number.
int WholeNumberOfText(const std::string& text);

}  // namespace interchange
