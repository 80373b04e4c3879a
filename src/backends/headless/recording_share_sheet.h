// A share sheet for tests: it notes the files it was handed.
#pragma once

#include <vector>

#include "platform/share.h"

namespace headless {

class RecordingShareSheet final : public platform::ShareSheet {
  public:
    void ShareFile(const std::filesystem::path& file) override { shared.push_back(file); }

    std::vector<std::filesystem::path> shared;
};

}  // namespace headless
