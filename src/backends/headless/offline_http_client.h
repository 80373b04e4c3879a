// The headless platform has no network: every request fails at once, as on a device that is
// offline. Tests that need HTTP install the real client against a loopback server.
#pragma once

#include "platform/http.h"

namespace headless {

class OfflineHttpClient final : public platform::HttpClient {
  public:
    std::shared_ptr<platform::HttpRequest> Get(const std::string& url) override {
        ++requests;
        return std::make_shared<platform::FinishedRequest>(platform::HttpResult{
            false, 0, {}, "offline: the headless platform has no network", url});
    }
    void Poll() override {}

    int requests = 0;
};

}  // namespace headless
