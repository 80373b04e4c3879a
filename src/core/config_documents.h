// Reads the configuration documents and the texts file into their records. A member fills the
// field of exactly the same name, unknown members are ignored, and a missing (or null) member
// keeps the field's default. A document that is not JSON, not an object, lacks a member the
// app cannot do without, or has a member of the wrong type is refused: the reader returns
// nothing and lists every problem with its JSON path ("$.parameters[1].value: expected a
// string, found a number").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/config_models.h"
#include "core/language_texts.h"

namespace pelko {

using DocumentProblems = std::vector<std::string>;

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

// For checking a texts file before it ships: every key of both languages is present and not
// empty. Returns the problems; none for a complete file.
[[nodiscard]] DocumentProblems CheckLanguagesComplete(std::string_view text);

// "first problem (and N more)", for a single log line.
[[nodiscard]] std::string SummarizeProblems(const DocumentProblems& problems);

}  // namespace pelko
