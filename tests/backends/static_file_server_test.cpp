#include "backends/confighost/static_file_server.h"

#include <gmock/gmock.h>
#include <httplib.h>

#include <fstream>

#include "engine/log.h"
#include "support/temp_folder.h"

namespace {

using confighost::ResolveServedFile;

class StaticFileServerTest : public testing::Test {
  protected:
    StaticFileServerTest() {
        engine::log::SetConsoleEnabled(false);
        std::filesystem::create_directories(served / "Zembrel" / "ios");
        std::ofstream(served / "Zembrel" / "ios" / "config.json") << R"({"ok": true})";
        std::ofstream(outside / "secret.txt") << "not for the app";
        std::filesystem::create_symlink(outside / "secret.txt", served / "leak.txt");
        std::filesystem::create_directory_symlink(outside, served / "elsewhere");
        std::filesystem::create_symlink(served / "Zembrel" / "ios" / "config.json",
                                        served / "alias.json");
        root = std::filesystem::canonical(served);
    }
    testing_support::TempFolder folder;
    std::filesystem::path served = folder / "served";
    std::filesystem::path outside = folder.path();
    std::filesystem::path root;
};

TEST_F(StaticFileServerTest, OnlyRegularFilesInsideTheFolderAreServed) {
    struct Case {
        const char* path;
        bool served;
    };
    for (const Case& c :
         {Case{"/Zembrel/ios/config.json", true}, Case{"//Zembrel//ios/config.json", true},
          Case{"/alias.json", true}, Case{"/Zembrel/ios/../ios/config.json", false},
          Case{"/../secret.txt", false}, Case{"/leak.txt", false},
          Case{"/elsewhere/secret.txt", false}, Case{"/Zembrel", false}, Case{"/", false},
          Case{"Zembrel/ios/config.json", false}, Case{"/Zembrel\\ios\\config.json", false},
          Case{"/missing.json", false}}) {
        EXPECT_EQ(ResolveServedFile(root, c.path).has_value(), c.served) << c.path;
    }
}

TEST_F(StaticFileServerTest, TheRunningServerAnswersFilesAndRefusesTheRest) {
    confighost::StaticFileServer server(served);
    ASSERT_TRUE(server.Start());
    httplib::Client client("127.0.0.1", server.port());
    auto ok = client.Get("/Zembrel/ios/config.json");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    EXPECT_EQ(ok->body, R"({"ok": true})");
    EXPECT_EQ(ok->get_header_value("Content-Type"), "application/json; charset=utf-8");
    for (const char* refused : {"/../secret.txt", "/%2e%2e/secret.txt", "/leak.txt", "/Zembrel"}) {
        auto reply = client.Get(refused);
        ASSERT_TRUE(reply) << refused;
        EXPECT_EQ(reply->status, 404) << refused;
        EXPECT_THAT(reply->body, testing::Not(testing::HasSubstr("not for the app"))) << refused;
    }
    EXPECT_THAT(server.requestedPaths(), testing::Contains("/Zembrel/ios/config.json"));
}

TEST_F(StaticFileServerTest, AMissingFolderIsReportedNotServed) {
    engine::LogCapture logs;
    confighost::StaticFileServer server(folder / "nowhere");
    EXPECT_FALSE(server.Start());
    EXPECT_THAT(logs.Lines(), testing::Contains(testing::HasSubstr("no folder to serve")));
}

}  // namespace
