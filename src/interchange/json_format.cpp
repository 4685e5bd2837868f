#include "interchange/json_format.h"

#include "bank/field_conversion.h"
#include "bank/name_text.h"
#include "interchange/json_format_parser.h"
#include "interchange/parameter_keys.h"
#include "system/text_fields.h"

namespace interchange {

namespace {

constexpr int kJsonFormatVersion = 1;
constexpr const char* kVersionKey = "tulvex_bank";
constexpr const char* kPatchesKey = "patches";
constexpr const char* kNumberKey = "number";
constexpr const char* kNameKey = "name";
constexpr const char* kParametersKey = "parameters";
constexpr const char* kRecordBytesKey = "record_bytes";

// A field's value, a whole number from 0 to `maximum` however it is written ("6", "6.0",
// "6e0"); -1 with `problem` set otherwise. `text` is the number as written in the file, when it
// has a fraction or an exponent.
int WholeValue(const Json& value, const std::string* text, int maximum, std::string& problem) {
  if (value.is_number_unsigned() || (value.is_number_integer() && value.get<int64_t>() >= 0)) {
    if (value.get<uint64_t>() <= static_cast<uint64_t>(maximum)) return value.get<int>();
  } else if (value.is_number_float() && text != nullptr) {
    int whole = WholeNumberOfText(*text);
    if (whole >= 0 && whole <= maximum) return whole;
  }
  problem = (text != nullptr ? *text : value.dump(-1, ' ', true)) +
            " is not a whole number from 0 to " + std::to_string(maximum);
  return -1;
}

// A key as JSON writes it, quoted and escaped, so that an error stays one printable line.
std::string QuotedKey(const std::string& key) { return Json(key).dump(-1, ' ', true); }

class PatchReader {
 public:
  PatchReader(PatchBankData& bank, ReadReport& report, const ParsedJson& parsed)
      : bank_(bank), report_(report), parsed_(parsed) {}

  // False, with the report's error set, at the first bad key or value.
  bool Read(const Json& patch, size_t position) {
    where_ = "patches[" + std::to_string(position) + "]";
    path_ = std::string(kPatchesKey) + "[" + std::to_string(position) + "].";
    if (!patch.is_object()) return Fail("is not an object");
    const Json* number = Member(patch, kNumberKey);
    if (number == nullptr) return Fail("has no \"number\"");
    std::string problem;
    n_ = WholeValue(*number, TextOf(kNumberKey), kPatchCount - 1, problem);
    if (n_ < 0) return Fail("number " + problem);
    where_ = "patch " + std::to_string(n_);
    if (report_.held[n_]) return Fail("is listed twice");
    for (const auto& [key, value] : patch.items()) {
      (void)value;
      if (key != kNumberKey && key != kNameKey && key != kParametersKey && key != kRecordBytesKey)
        return Fail("unknown key " + QuotedKey(key));
    }
    PatchName name{};
    if (const Json* text = Member(patch, kNameKey); text != nullptr && !ReadName(*text, name))
      return false;
    const Json* parameters = Member(patch, kParametersKey);
    if (parameters == nullptr || !parameters->is_object())
      return Fail("has no \"parameters\" object");
    ParameterSet values{};
    if (!ReadParameters(*parameters, values)) return false;
    PatchRecord record = PackRecord(values);
    if (const Json* extra = Member(patch, kRecordBytesKey);
        extra != nullptr && !ReadRecordBytes(*extra, record))
      return false;
    bank_.names[n_] = name;
    bank_.records[n_] = record;
    if (!PatchHoldsData(bank_, n_)) {
      // A name that begins with a NUL would make the patch an empty one, and it is listed to be
      // kept: it is named as a program from a SysEx file is.
      SetGeneratedName(bank_, n_);
      report_.Warn(where_ + ": no name (or one that begins with \\u0000): named " +
                                 Json(NameToJsonText(bank_.names[n_])).dump(-1, ' ', true));
    }
    report_.held.set(n_);
    return true;
  }

 private:
  static const Json* Member(const Json& object, const char* key) {
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
  }

  // The text of a number with a fraction or an exponent at `key` of the patch, as written.
  const std::string* TextOf(const std::string& key) const {
    auto found = parsed_.number_texts.find(path_ + key);
    return found == parsed_.number_texts.end() ? nullptr : &found->second;
  }

  bool Fail(const std::string& why) {
    report_.error = where_ + ": " + why;
    return false;
  }

  bool ReadName(const Json& text, PatchName& name) {
    if (!text.is_string()) return Fail("name is not a string");
    // The parser has checked the UTF-8; only U+0000 to U+00FF are name bytes (bank/name_text.h).
    std::optional<std::string> bytes = Utf8ToNameBytes(text.get_ref<const std::string&>());
    if (!bytes) return Fail("name holds a character above \\u00ff, which is no single byte");
    if (bytes->size() > static_cast<size_t>(kNameLength)) return Fail("name is longer than 10 characters");
    name = NameSlotOf(*bytes);
    return true;
  }

  bool ReadParameters(const Json& parameters, ParameterSet& values) {
    std::array<bool, kParameterCount> seen{};
    for (const auto& [key, value] : parameters.items()) {
      int index = ParameterIndexOfKey(key);
      if (index < 0) return Fail("unknown parameter " + QuotedKey(key));
      std::string problem;
      int whole = WholeValue(value, TextOf(std::string(kParametersKey) + "." + key),
                             ParameterTable[index].maximum, problem);
      if (whole < 0) return Fail(key + ": " + problem);
      values[index] = static_cast<uint8_t>(whole);
      seen[index] = true;
    }
    for (int k = 0; k < kParameterCount; ++k)
      if (!seen[k]) return Fail(ParameterKeys()[k] + " is missing");
    return true;
  }

  // Whole record bytes for the bits 4 to 7 that no parameter owns; their low four bits must be
  // the ones the parameters give.
  bool ReadRecordBytes(const Json& extra, PatchRecord& record) {
    if (!extra.is_object()) return Fail("record_bytes is not an object");
    for (const auto& [key, value] : extra.items()) {
      int index = sys::ParseIndex(key, kRecordSize);
      if (index < 0)
        return Fail("record_bytes: " + QuotedKey(key) + " is no byte number from 0 to 31");
      std::string problem;
      int whole = WholeValue(value, TextOf(std::string(kRecordBytesKey) + "." + key), 255, problem);
      if (whole < 0) return Fail("record_bytes." + key + ": " + problem);
      uint8_t byte = static_cast<uint8_t>(whole);
      if ((byte & 0x0F) != record[index])
        return Fail("record_bytes." + key + ": " + std::to_string(byte) +
                    " disagrees with the parameters in bits 0 to 3 (they give " +
                    std::to_string(record[index]) + ")");
      record[index] = byte;
    }
    return true;
  }

  PatchBankData& bank_;
  ReadReport& report_;
  const ParsedJson& parsed_;
  std::string where_;
  std::string path_;  // of the patch's members, as ParsedJson names them
  int n_ = 0;
};

}  // namespace

std::string NameToJsonText(const PatchName& name) {
  int length = kNameLength;
  while (length > 0 && name[length - 1] == '\0') --length;
  return NameBytesToUtf8(std::string_view(name.data(), static_cast<size_t>(length)));
}

Json PatchToJson(const PatchBankData& bank, int n) {
  Json patch;
  patch[kNumberKey] = n;
  patch[kNameKey] = NameToJsonText(bank.names[n]);
  ParameterSet values = UnpackRecord(bank.records[n]);
  Json parameters = Json::object();
  for (int k = 0; k < kParameterCount; ++k) parameters[ParameterKeys()[k]] = values[k];
  patch[kParametersKey] = std::move(parameters);
  Json extra = Json::object();
  for (int i = 0; i < kRecordSize; ++i)
    if (bank.records[n][i] & 0xF0) extra[std::to_string(i)] = bank.records[n][i];
  if (!extra.empty()) patch[kRecordBytesKey] = std::move(extra);
  return patch;
}

std::string DumpJson(const Json& value) {
  std::string text = value.dump(2, ' ', true, Json::error_handler_t::replace);
  // DEL is ASCII and the library leaves it as it is; only a name can hold it, inside a string.
  std::string escaped;
  for (char ch : text) {
    if (ch == '\x7F')
      escaped += "\\u007f";
    else
      escaped += ch;
  }
  return escaped + "\n";
}

std::string WriteJson(const PatchBankData& bank) {
  Json document;
  document[kVersionKey] = kJsonFormatVersion;
  Json patches = Json::array();
  for (int n = 0; n < kPatchCount; ++n)
    if (PatchHoldsData(bank, n)) patches.push_back(PatchToJson(bank, n));
  document[kPatchesKey] = std::move(patches);
  return DumpJson(document);
}

ReadReport ReadJson(std::span<const uint8_t> bytes, PatchBankData& bank) {
  ReadReport report;
  ParsedJson parsed = ParseBankJson(bytes);
  if (!parsed.error.empty()) {
    report.error = parsed.error;
    return report;
  }
  const Json& document = parsed.document;
  if (!document.is_object()) {
    report.error = "not a bank: the file is not a JSON object";
    return report;
  }
  for (const auto& [key, value] : document.items()) {
    if (key == kVersionKey) {
      auto text = parsed.number_texts.find(kVersionKey);
      std::string problem;
      if (WholeValue(value, text == parsed.number_texts.end() ? nullptr : &text->second, 999,
                     problem) != kJsonFormatVersion) {
        report.error = std::string(kVersionKey) + " is " +
                       (text == parsed.number_texts.end() ? value.dump(-1, ' ', true)
                                                          : text->second) +
                       ", not " + std::to_string(kJsonFormatVersion);
        return report;
      }
    } else if (key != kPatchesKey) {
      report.error = "unknown key " + QuotedKey(key);
      return report;
    }
  }
  auto patches = document.find(kPatchesKey);
  if (patches == document.end() || !patches->is_array()) {
    report.error = "not a bank: no \"patches\" array";
    return report;
  }
  PatchBankData read = bank;
  PatchReader reader(read, report, parsed);
  for (size_t i = 0; i < patches->size(); ++i)
    if (!reader.Read((*patches)[i], i)) {
      report.held.reset();
      report.warnings.clear();
      report.unlisted_warnings = 0;
      return report;
    }
  bank = read;
  return report;
}

}  // namespace interchange
