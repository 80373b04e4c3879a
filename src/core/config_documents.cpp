/*
 * Turns JSON text into plain records and collects what was wrong with it. Each public reader goes
 * through ReadDocument, which parses the text, wraps the root object in a FieldReader and calls
 * the Map overload of the record. Map names the members and FieldReader moves them, making a
 * further FieldReader for a nested object or array element. They all write to the caller's one
 * DocumentProblems, so a refusal noted at a deeper level still refuses the whole document.
 * CheckLanguagesComplete shares only the parsing step, and the two text helpers at the end stand
 * alone.
 */
#include "core/config_documents.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace pelko {
namespace {

using Json = nlohmann::json;

// Integers and fractions share one wording, so an int field that meets 2.5 reports "found a
// number"; the expected part of the message carries the difference.
std::string KindOf(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return "a number";
        default:
            return "something else";
    }
}

// Map and FieldReader call each other: an overload lists the members of one record, and
// FieldReader::Read picks the overload by the field's type when it meets a nested object. A new
// record type needs its own overload.
class FieldReader;
void Map(FieldReader& r, ModelTextLanguages& m);
void Map(FieldReader& r, ModelVersionPopUp& m);
void Map(FieldReader& r, ModelConfig& m);
void Map(FieldReader& r, ModelAdsParameters& m);
void Map(FieldReader& r, ModelAdsConfig& m);
void Map(FieldReader& r, ModelCellStyle& m);
void Map(FieldReader& r, ModelCell& m);
void Map(FieldReader& r, ModelCollection& m);
void Map(FieldReader& r, LanguageTexts& m);
void Map(FieldReader& r, Languages& m);

// Fills the fields of one record from one JSON object, noting problems under `path`.
class FieldReader {
  public:
    FieldReader(const Json& object, std::string path, DocumentProblems& problems)
        : object_(object), path_(std::move(path)), problems_(problems) {}

    // The member, or nullptr when it is absent or null.
    [[nodiscard]] const Json* Member(std::string_view name) const {
        // Folding null into absent means that Read passes over a null without a warning, while
        // Require refuses it.
        auto it = object_.find(name);
        return it == object_.end() || it->is_null() ? nullptr : &*it;
    }

    // A member the app cannot do without: absent, or of the wrong type, refuses the document.
    template <class Field>
    void Require(std::string_view name, Field& field) {
        if (Member(name) == nullptr) {
            problems_.refusals.push_back(PathOf(name) + ": missing, and the app needs it");
            return;
        }
        // While this is set, Mismatch files a wrong type under this name as a refusal instead of a
        // warning. The view borrows the caller's characters, so it is cleared before returning.
        required_ = name;
        Read(name, field);
        required_ = {};
    }

    // Nothing is converted: the number 5 does not become "5" but counts as a mismatch, and the
    // field is left untouched.
    void Read(std::string_view name, std::string& field) {
        if (const Json* value = Member(name)) {
            if (value->is_string()) {
                field = value->get<std::string>();
            } else {
                Mismatch(name, "a string", *value);
            }
        }
    }

    void Read(std::string_view name, bool& field) {
        if (const Json* value = Member(name)) {
            if (value->is_boolean()) {
                field = value->get<bool>();
            } else {
                Mismatch(name, "true or false", *value);
            }
        }
    }

    // 30 and 30.0 both give 30; 30.5 and 3000000000 are mismatches, the latter because it exceeds
    // 2147483647.
    void Read(std::string_view name, int& field) {
        if (const Json* value = Member(name)) {
            if (const std::optional<int> whole = WholeNumber(*value)) {
                field = *whole;
            } else {
                Mismatch(name, "a whole number that fits in 32 bits", *value);
            }
        }
    }

    // Taken for field types without a closer overload. The record is filled in place, so members
    // missing from the nested object keep what the field already held.
    template <class Record>
    void Read(std::string_view name, Record& field) {
        if (const Json* value = Member(name)) {
            if (value->is_object()) {
                FieldReader inner(*value, PathOf(name), problems_);
                Map(inner, field);
            } else {
                Mismatch(name, "an object", *value);
            }
        }
    }

    template <class Record>
    void Read(std::string_view name, std::vector<Record>& field) {
        const Json* value = Member(name);
        if (value == nullptr) {
            return;
        }
        if (!value->is_array()) {
            Mismatch(name, "an array", *value);
            return;
        }
        // Cleared only once the value is known to be an array, so a wrong type leaves the earlier
        // content alone. An empty array gives an empty vector without complaint, even under
        // Require.
        field.clear();
        for (std::size_t i = 0; i < value->size(); ++i) {
            const Json& element = (*value)[i];
            // The index is the position in the JSON, not in the vector: in [{}, 7, {}] the last
            // element is reported as [2] but lands at field[1].
            const std::string elementPath = PathOf(name) + "[" + std::to_string(i) + "]";
            if (!element.is_object()) {
                problems_.warnings.push_back(elementPath + ": expected an object, found " +
                                             KindOf(element) + "; it is left out");
                continue;
            }
            FieldReader inner(element, elementPath, problems_);
            // The reference from emplace_back stays valid because Map fills only the new element
            // and does not grow this vector.
            Map(inner, field.emplace_back());
        }
    }

  private:
    // The value as an int when it is a whole number in range; the range is checked before
    // any conversion, since converting an out-of-range double is undefined.
    static std::optional<int> WholeNumber(const Json& value) {
        constexpr auto kMin = std::numeric_limits<int>::min();
        constexpr auto kMax = std::numeric_limits<int>::max();
        // This test must come first, because the library also answers is_number_integer with true
        // for unsigned values. Read as a signed 64-bit number, 18446744073709551615 would turn
        // into -1 and pass the range check.
        if (value.is_number_unsigned()) {
            const auto number = value.get<std::uint64_t>();
            return number <= static_cast<std::uint64_t>(kMax)
                       ? std::optional<int>(static_cast<int>(number))
                       : std::nullopt;
        }
        if (value.is_number_integer()) {
            const auto number = value.get<std::int64_t>();
            return number >= kMin && number <= kMax ? std::optional<int>(static_cast<int>(number))
                                                    : std::nullopt;
        }
        // Numbers written with a fraction or exponent arrive here: 1e3 becomes 1000, while 2.5
        // fails since its truncation is 2. A double holds both int limits exactly, so the
        // comparison does not round.
        if (value.is_number_float()) {
            const double number = value.get<double>();
            if (number >= static_cast<double>(kMin) && number <= static_cast<double>(kMax) &&
                std::trunc(number) == number) {
                return static_cast<int>(number);
            }
        }
        return std::nullopt;
    }

    [[nodiscard]] std::string PathOf(std::string_view name) const {
        return path_ + "." + std::string(name);
    }
    void Mismatch(std::string_view name, const char* expected, const Json& found) {
        const std::string line =
            PathOf(name) + ": expected " + expected + ", found " + KindOf(found);
        // Only a Require running in this same reader sets required_; nested readers start with it
        // empty. So a number in place of `$.versionPopUp` refuses the document, while a number at
        // `$.versionPopUp.minVersion` only warns.
        if (name == required_) {
            problems_.refusals.push_back(line + ", and the app needs it");
        } else {
            problems_.warnings.push_back(line + "; it keeps its default");
        }
    }

    // The object and the problem list are borrowed and must outlive the reader. ReadDocument and
    // Read ensure this by keeping each reader as a local variable beside the parsed document.
    const Json& object_;
    std::string path_;
    DocumentProblems& problems_;
    std::string_view required_;
};
// A language that is left out stays empty without a warning, and DataManager::TextLanguages then
// returns that empty string.
void Map(FieldReader& r, ModelTextLanguages& m) {
    r.Read("en", m.en);
    r.Read("es", m.es);
}

void Map(FieldReader& r, ModelVersionPopUp& m) {
    r.Read("minVersion", m.minVersion);
    r.Read("urlStore", m.urlStore);
    r.Read("dialogBlocking", m.dialogBlocking);
    r.Read("textDialog", m.textDialog);
    r.Read("buttonAccept", m.buttonAccept);
    r.Read("buttonCancel", m.buttonCancel);
}

void Map(FieldReader& r, ModelConfig& m) {
    // Only the object itself is needed: {"versionPopUp": {}} is accepted, with each of its members
    // at its default.
    r.Require("versionPopUp", m.versionPopUp);
    r.Read("supportEmail", m.supportEmail);
}

void Map(FieldReader& r, ModelAdsParameters& m) {
    r.Read("key", m.key);
    r.Read("value", m.value);
}

void Map(FieldReader& r, ModelAdsConfig& m) {
    r.Read("hasBanner", m.hasBanner);
    r.Read("hasInterstitial", m.hasInterstitial);
    r.Read("appId", m.appId);
    r.Read("timeBetweenAds", m.timeBetweenAds);
    r.Require("parameters", m.parameters);
}

void Map(FieldReader& r, ModelCellStyle& m) {
    r.Read("frameColor", m.frameColor);
    r.Read("backgroundColor", m.backgroundColor);
    r.Read("textColor", m.textColor);
}

// No member is required, so an empty object still adds a cell, one that is not enabled and has
// empty texts.
void Map(FieldReader& r, ModelCell& m) {
    r.Read("enabled", m.enabled);
    r.Read("name", m.name);
    r.Read("packageName", m.packageName);
    r.Read("url", m.url);
    r.Read("youtube", m.youtube);
    r.Read("icon", m.icon);
    r.Read("isFeatured", m.isFeatured);
    r.Read("isFree", m.isFree);
    r.Read("isNew", m.isNew);
    r.Read("released", m.released);
    r.Read("cellStyle", m.cellStyle);
}

void Map(FieldReader& r, ModelCollection& m) {
    r.Require("collection", m.collection);
}

void Map(FieldReader& r, LanguageTexts& m) {
// The key list expands to one Read per text, and #name makes the JSON member name from the field's
// own identifier, so the two cannot drift apart. CheckLanguagesComplete expands the same list.
#define PELKO_READ_TEXT(name) r.Read(#name, m.name);
    PELKO_LANGUAGE_TEXT_KEYS(PELKO_READ_TEXT)
#undef PELKO_READ_TEXT
}

// Both languages must be there, but a single text missing inside one just stays empty;
// CheckLanguagesComplete is what reports that.
void Map(FieldReader& r, Languages& m) {
    r.Require("en", m.en);
    r.Require("es", m.es);
}

// Parses `text` as a JSON object; nullopt with a problem otherwise.
std::optional<Json> ParseObject(std::string_view text, std::vector<std::string>& problems) {
    Json document;
    try {
        document = Json::parse(text);
    } catch (const Json::exception& error) {  // the parser's only way to say where it failed
        problems.push_back(std::string("$: not valid JSON (") + error.what() + ")");
        return std::nullopt;
    }
    if (!document.is_object()) {
        problems.push_back("$: expected an object, found " + KindOf(document));
        return std::nullopt;
    }
    return document;
}

template <class Record>
std::optional<Record> ReadDocument(std::string_view text, DocumentProblems& problems) {
    // The caller may pass a list that already holds refusals from another document. Comparing
    // counts makes only new ones matter: with 2 before and 2 after, the record is returned.
    const std::size_t before = problems.refusals.size();
    const std::optional<Json> document = ParseObject(text, problems.refusals);
    if (!document) {
        return std::nullopt;
    }
    Record record;
    FieldReader reader(*document, "$", problems);
    // Map runs to its end even after a refusal, so one pass reports all the problems it meets and
    // not just the first.
    Map(reader, record);
    if (problems.refusals.size() != before) {
        return std::nullopt;
    }
    return record;
}

}  // namespace

std::optional<ModelConfig> ReadConfigDocument(std::string_view text, DocumentProblems& problems) {
    return ReadDocument<ModelConfig>(text, problems);
}

std::optional<ModelAdsConfig> ReadAdsConfigDocument(std::string_view text,
                                                    DocumentProblems& problems) {
    return ReadDocument<ModelAdsConfig>(text, problems);
}

std::optional<ModelCollection> ReadCollectionDocument(std::string_view text,
                                                      DocumentProblems& problems) {
    return ReadDocument<ModelCollection>(text, problems);
}

std::optional<Languages> ReadLanguagesDocument(std::string_view text, DocumentProblems& problems) {
    return ReadDocument<Languages>(text, problems);
}

std::vector<std::string> DocumentProblems::All() const {
    std::vector<std::string> all = refusals;
    all.insert(all.end(), warnings.begin(), warnings.end());
    return all;
}

// Works on the JSON rather than on a Languages record, because there a missing text and an empty
// one look alike and neither leaves a warning.
std::vector<std::string> CheckLanguagesComplete(std::string_view text) {
    std::vector<std::string> problems;
    const std::optional<Json> document = ParseObject(text, problems);
    if (!document) {
        return problems;
    }
    for (const char* language : {"en", "es"}) {
        const auto texts = document->find(language);
        // A language of the wrong type is also reported as missing, and the loop goes on so that
        // the other language is still checked.
        if (texts == document->end() || !texts->is_object()) {
            problems.push_back(std::string("$.") + language + ": missing");
            continue;
        }
// The braces give each expansion its own `entry`. The order of the tests matters:
// get<std::string>() throws on a value that is not a string, so is_string() has to be asked first.
#define PELKO_CHECK_TEXT(name)                                                                   \
    {                                                                                            \
        const auto entry = texts->find(#name);                                                   \
        if (entry == texts->end() || !entry->is_string() || entry->get<std::string>().empty()) { \
            problems.push_back(std::string("$.") + language + "." #name ": missing or empty");   \
        }                                                                                        \
    }
        PELKO_LANGUAGE_TEXT_KEYS(PELKO_CHECK_TEXT)
#undef PELKO_CHECK_TEXT
    }
    return problems;
}

// Three problems give the first one followed by "(and 2 more)". With the list from
// DocumentProblems::All, a refusal is shown ahead of warnings.
std::string SummarizeProblems(const std::vector<std::string>& problems) {
    if (problems.empty()) {
        return "no problems";
    }
    std::string summary = problems.front();
    if (problems.size() > 1) {
        summary += " (and " + std::to_string(problems.size() - 1) + " more)";
    }
    return summary;
}

std::string PrintableText(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    // Takes an unsigned byte so that the shift yields an index from 0 to 15: 0x1b splits into 1
    // and b and gives "\x1b".
    auto escapeByte = [&out](unsigned char byte) {
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
    };
    for (std::size_t i = 0; i < text.size();) {
        // Plain char may be signed; without the cast 0xFF could compare as -1 and be taken for
        // ASCII.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            switch (byte) {
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                // Doubling the backslash keeps the output unambiguous: a backslash and an n in the
                // input cannot be mistaken for an escaped line break.
                case '\\':
                    out += "\\\\";
                    break;
                default:
                    if (byte < 0x20 || byte == 0x7F) {
                        escapeByte(byte);
                    } else {
                        out += static_cast<char>(byte);
                    }
            }
            ++i;
            continue;
        }
        // A UTF-8 sequence: its length from the lead byte, then continuation bytes, no
        // overlong forms, no surrogates, nothing above U+10FFFF.
        std::size_t length = 0;
        char32_t code = 0;
        // C3 A9 starts with code 3 and ends as (3 << 6) | 0x29 = 0xE9. Stray continuation bytes,
        // C0, C1 and anything above F4 match no branch, so length stays 0 and marks them invalid.
        if (byte >= 0xC2 && byte <= 0xDF) {
            length = 2;
            code = byte & 0x1Fu;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            length = 3;
            code = byte & 0x0Fu;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            length = 4;
            code = byte & 0x07u;
        }
        // The length is checked against the end of the text before any continuation byte is read,
        // so a sequence cut off at the end is invalid rather than read past.
        bool valid = length != 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0u) == 0x80u;
            code = (code << 6) | (next & 0x3Fu);
        }
        // Catches what the lead byte alone cannot: E0 80 80 decodes to 0 (overlong), ED A0 80 to
        // 0xD800 (a surrogate) and F4 90 80 80 to 0x110000 (too high).
        valid = valid && !(length == 3 && code < 0x800) && !(length == 4 && code < 0x10000) &&
                !(code >= 0xD800 && code <= 0xDFFF) && code <= 0x10FFFF;
        if (!valid) {
            // Only the lead byte is escaped and the scan resumes at the next one, so a good
            // character after a broken sequence survives: E2 41 becomes "\xe2A".
            escapeByte(byte);
            ++i;
            continue;
        }
        // A code this low can only come from a two-byte sequence, so exactly two bytes are
        // escaped: C2 85 becomes "\xc2\x85".
        if (code <= 0x9F) {
            // C1 control characters (U+0080 to U+009F) are as unsafe as the C0 ones.
            escapeByte(byte);
            escapeByte(static_cast<unsigned char>(text[i + 1]));
            i += 2;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace pelko
