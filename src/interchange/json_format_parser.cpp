#include "interchange/json_format_parser.h"

#include <set>
#include <vector>

namespace interchange {

namespace {

// Builds the document as the library's own parser does, and watches the keys, the depth and
// the numbers' texts on the way.
class StrictBuilder {
 public:
  using Dom = nlohmann::detail::json_sax_dom_parser<Json>;

  explicit StrictBuilder(ParsedJson& parsed) : parsed_(parsed), dom_(parsed.document) {}

  bool null() { return Scalar(dom_.null()); }
  bool boolean(bool value) { return Scalar(dom_.boolean(value)); }
  bool number_integer(Json::number_integer_t value) { return Scalar(dom_.number_integer(value)); }
  bool number_unsigned(Json::number_unsigned_t value) {
    return Scalar(dom_.number_unsigned(value));
  }
  bool number_float(Json::number_float_t value, const Json::string_t& text) {
    parsed_.number_texts[Path(frames_.size())] = text;
    return Scalar(dom_.number_float(value, text));
  }
  bool string(Json::string_t& value) { return Scalar(dom_.string(value)); }
  bool binary(Json::binary_t& value) { return Scalar(dom_.binary(value)); }

  bool start_object(std::size_t elements) {
    if (!Deeper()) return false;
    frames_.push_back(Frame{.object = true, .key = {}, .index = 0, .keys = {}});
    return dom_.start_object(elements);
  }
  bool key(Json::string_t& key) {
    Frame& object = frames_.back();
    if (!object.keys.insert(key).second) {
      std::string where = Path(frames_.size() - 1);
      parsed_.error = (where.empty() ? "" : where + ": ") + "the key " +
                      Json(key).dump(-1, ' ', true) + " is given twice";
      return false;
    }
    object.key = key;
    return dom_.key(key);
  }
  bool end_object() { return Closed(dom_.end_object()); }

  bool start_array(std::size_t elements) {
    if (!Deeper()) return false;
    frames_.push_back(Frame{.object = false, .key = {}, .index = 0, .keys = {}});
    return dom_.start_array(elements);
  }
  bool end_array() { return Closed(dom_.end_array()); }

  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& error) {
    return dom_.parse_error(position, token, error);  // throws the library's exception
  }

 private:
  struct Frame {
    bool object;
    std::string key;       // the member being read
    size_t index = 0;      // the element being read
    std::set<std::string> keys;
  };

  // The path of the value being read inside the first `levels` open values.
  std::string Path(size_t levels) const {
    std::string path;
    for (size_t i = 0; i < levels; ++i) {
      const Frame& frame = frames_[i];
      if (frame.object)
        path += (path.empty() ? "" : ".") + frame.key;
      else
        path += "[" + std::to_string(frame.index) + "]";
    }
    return path;
  }

  bool Deeper() {
    if (frames_.size() < static_cast<size_t>(kDeepestJsonNesting)) return true;
    parsed_.error = "not a bank: values nested more than " +
                    std::to_string(kDeepestJsonNesting) + " deep";
    return false;
  }

  // A value is complete: the array around it moves to its next element.
  bool Scalar(bool kept) {
    if (!frames_.empty() && !frames_.back().object) ++frames_.back().index;
    return kept;
  }
  bool Closed(bool kept) {
    frames_.pop_back();
    return Scalar(kept);
  }

  ParsedJson& parsed_;
  Dom dom_;
  std::vector<Frame> frames_;
};

}  // namespace

ParsedJson ParseBankJson(std::span<const uint8_t> bytes) {
  ParsedJson parsed;
  try {
    StrictBuilder builder(parsed);
    if (!Json::sax_parse(bytes.begin(), bytes.end(), &builder) && parsed.error.empty())
      parsed.error = "not valid JSON";
  } catch (const Json::exception& e) {  // a syntax error, or a number too large for a double
    std::string what = e.what();
    size_t end_of_tag = what.find("] ");
    parsed.error =
        "not valid JSON: " + (end_of_tag == std::string::npos ? what : what.substr(end_of_tag + 2));
  }
  if (!parsed.error.empty()) parsed.document = Json();
  return parsed;
}

int WholeNumberOfText(const std::string& text) {
  size_t i = 0;
  bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  std::string digits;
  long point = 0;  // where the decimal point stands in `digits`
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++point) digits += text[i];
  if (i < text.size() && text[i] == '.')
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) digits += text[i];
  if (digits.empty()) return -1;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    bool down = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    long exponent = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, any = true)
      if (exponent < 1'000'000) exponent = exponent * 10 + (text[i] - '0');
    if (!any) return -1;
    point += down ? -exponent : exponent;
  }
  if (i != text.size()) return -1;
  size_t lead = digits.find_first_not_of('0');
  if (lead == std::string::npos) return 0;  // zero, however written
  digits.erase(0, lead);
  point -= static_cast<long>(lead);
  if (negative || point <= 0 || point > 3) return -1;
  for (size_t d = static_cast<size_t>(point); d < digits.size(); ++d)
    if (digits[d] != '0') return -1;
  int value = 0;
  for (long d = 0; d < point; ++d)
    value = value * 10 + (d < static_cast<long>(digits.size()) ? digits[d] - '0' : 0);
  return value;
}

}  // namespace interchange
