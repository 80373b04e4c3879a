// Reads the configuration documents and the texts file into their records. A member fills the
// field of exactly the same name, unknown members are ignored, and a missing (or null) member
// keeps the field's default. A member of the wrong type also keeps the default, with a warning
// that names its JSON path ("$.parameters[1].value: expected a string, found a number"); an
// array element that is not an object is left out with a warning. Only a document that is not
// JSON, not an object, or lacks a member the app cannot do without (or has it in the wrong
// type) is refused: the reader then returns nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config_models.h"
#include "core/language_texts.h"

namespace pelko {

// What reading one document found, each entry starting with its JSON path.
struct DocumentProblems {
    // Why the document was refused; empty when a record was returned.
    std::vector<std::string> refusals;
    // Members that kept their defaults.
    std::vector<std::string> warnings;

    [[nodiscard]] bool empty() const { return refusals.empty() && warnings.empty(); }
    // Refusals first, then warnings.
    [[nodiscard]] std::vector<std::string> All() const;
};

// Needs `versionPopUp`.
[[nodiscard]] std::optional<ModelConfig> ReadConfigDocument(std::string_view text,
                                                            DocumentProblems& problems);
// Needs `parameters`.
[[nodiscard]] std::optional<ModelAdsConfig> ReadAdsConfigDocument(std::string_view text,
                                                                  DocumentProblems& problems);
// Needs `collection`.
[[nodiscard]] std::optional<ModelCollection> ReadCollectionDocument(std::string_view text,
                                                                    DocumentProblems& problems);
[[nodiscard]] std::optional<Languages> ReadLanguagesDocument(std::string_view text,
                                                             DocumentProblems& problems);

// For checking a texts file before it ships: every key of both languages is present, a string
// and not empty. Returns the problems; none for a complete file.
[[nodiscard]] std::vector<std::string> CheckLanguagesComplete(std::string_view text);

// "first problem (and N more)", for a single log line.
[[nodiscard]] std::string SummarizeProblems(const std::vector<std::string>& problems);

// `text` as it may appear in a log line or a report: valid UTF-8 is kept, while control
// characters, backslashes and bytes that are not UTF-8 become escapes ("\n", "\x1b", "\xff").
// For any text that came from a server or a file.
[[nodiscard]] std::string PrintableText(std::string_view text);

}  // namespace pelko
