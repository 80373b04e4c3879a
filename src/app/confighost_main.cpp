// pelko-confighost: serves a configuration folder on a loopback port, the way the app's
// embedded host does, or checks the folder's documents.
//   pelko-confighost [--folder DIR] [--port N]
//   pelko-confighost --check [--folder DIR]
#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <string>
#include <thread>

#include "backends/confighost/static_file_server.h"
#include "core/config_check.h"
#include "core/config_documents.h"
#include "engine/log.h"
#include "pelko_build_info.h"

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void RequestStop(int) {
    stopRequested = 1;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Serves or checks the configuration documents of Pelko Playroom"};
    std::string folder = PELKO_DATA_FOLDER;
    int port = 0;
    bool check = false;
    app.add_option("--folder", folder, "The folder to serve")->capture_default_str();
    app.add_option("--port", port, "Port on 127.0.0.1 (0: any free port)")
        ->check(CLI::Range(0, 65535));
    app.add_flag("--check", check, "Check the documents and texts, print each problem, and exit");
    CLI11_PARSE(app, argc, argv);

    if (check) {
        // Checked under the rule the host serves by, so the two cannot disagree.
        const pelko::FolderReport report =
            pelko::CheckConfigurationFolder(folder, &confighost::ResolveServedFile);
        for (const std::string& problem : report.problems) {
            std::cout << problem << "\n";
        }
        for (const std::string& note : report.notes) {
            std::cout << "note: " << note << "\n";
        }
        std::cout << pelko::PrintableText(folder) << ": " << report.problems.size() << " problem"
                  << (report.problems.size() == 1 ? "" : "s") << "\n";
        return report.problems.empty() ? 0 : 1;
    }

    confighost::StaticFileServer server(folder);
    if (!server.Start(port)) {
        return 1;
    }
    std::cout << "Serving " << folder << " at " << server.baseUrl() << " (Ctrl+C stops)"
              << std::endl;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    while (stopRequested == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    server.Stop();
    return 0;
}
