// Any bytes given to the readers of the configuration documents and the texts file are read or
// refused, never a crash, undefined behaviour or a read outside the input; every problem they
// report is printable as a log line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/config_documents.h"
#include "engine/log.h"

namespace {

void Summarize(const pelko::DocumentProblems& problems) {
    const std::string summary = pelko::SummarizeProblems(problems.All());
    (void)pelko::PrintableText(summary);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::log::SetConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        pelko::DocumentProblems problems;
        (void)pelko::ReadConfigDocument(text, problems);
        Summarize(problems);
    }
    {
        pelko::DocumentProblems problems;
        (void)pelko::ReadAdsConfigDocument(text, problems);
        Summarize(problems);
    }
    {
        pelko::DocumentProblems problems;
        (void)pelko::ReadCollectionDocument(text, problems);
        Summarize(problems);
    }
    {
        pelko::DocumentProblems problems;
        (void)pelko::ReadLanguagesDocument(text, problems);
        Summarize(problems);
    }
    (void)pelko::SummarizeProblems(pelko::CheckLanguagesComplete(text));
    (void)pelko::PrintableText(text);
    return 0;
}
