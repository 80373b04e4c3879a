// The collection screen in the main scene as built: which apps get a cell, what each cell
// shows, the wait for the document, the store and video links and their reports, and icons
// fetched from a real loopback host through the real HTTP client and picture decoder.
#include <gmock/gmock.h>
#include <stb/stb_image_write.h>

#include <chrono>
#include <thread>

#include "backends/sdl/curl_http_client.h"
#include "collection/html_color.h"
#include "collection/talking_collection_cell.h"
#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/activity.h"
#include "platform/services.h"
#include "scenes/talking/talking_scene.h"
#include "support/headless_test.h"
#include "support/test_http_server.h"
#include "talking/talking_ui_controller.h"

namespace {

using testing::ElementsAre;

// Both links are derived from the package name, so a test can tell from an opened address which
// cell and which button it came from. The colours are written without a leading '#', as in the
// collection document.
pelko::ModelCell Cell(std::string name, std::string package, bool enabled = true) {
    pelko::ModelCell cell;
    cell.enabled = enabled;
    cell.name = std::move(name);
    cell.packageName = std::move(package);
    cell.url = "https://store.example/" + cell.packageName;
    cell.youtube = "https://video.example/" + cell.packageName;
    cell.isFree = true;
    cell.cellStyle = {"FF8800", "FFF4DC", "103A5C"};
    return cell;
}

// A PNG of `width` x `height` pixels in one colour.
std::string Png(int width, int height) {
    // Four bytes per pixel, all 200, the alpha byte included; the row stride passed below is
    // therefore width * 4.
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width * height * 4), 200);
    std::string out;
    // The writer takes a plain function pointer, so the lambda captures nothing and gets the
    // string through `context`. It appends, because the writer may deliver the picture in several
    // pieces.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<std::size_t>(size));
        },
        &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

// Leaves the scene registered but not loaded, so that a test can first set the document, the
// installed apps or the screen size and then call Build(). Ui(), Cells() and Names() need a built
// scene.
class CollectionTest : public testing_support::HeadlessTest {
  protected:
    CollectionTest() {
        // Without consent the analytics manager sends nothing, and Reports() would find no event
        // to compare.
        pelko::AnalyticsManager::Manager().ToggleAnalytics(true);
        pelko::RegisterTalkingScene(engine().scenes());
    }

    void Build() {
        engine().scenes().LoadSceneNow(pelko::kTalkingScene);
        driver.Step();
        driver.StepFor(0.6f);  // the opening curtain
    }
    // Looked up at each call and not kept, because a test may call Build() more than once and must
    // then get the controller of the scene that is loaded now.
    pelko::TalkingUiController& Ui() {
        return *engine().FindObjectOfType<pelko::TalkingUiController>();
    }
    [[nodiscard]] std::vector<pelko::TalkingCollectionCell*> Cells() {
        std::vector<pelko::TalkingCollectionCell*> cells;
        for (engine::GameObject* child : Ui().verticalLayout->children()) {
            cells.push_back(child->GetComponent<pelko::TalkingCollectionCell>());
        }
        return cells;
    }
    // Reads the text each cell displays and not the document, so it also proves that the name
    // reached the screen.
    [[nodiscard]] std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (auto* cell : Cells()) {
            names.push_back(cell->nameCell->text);
        }
        return names;
    }
    // Keeps the order in which the events were sent, which the ElementsAre comparisons depend on.
    [[nodiscard]] std::vector<std::string> Reports(std::string_view prefix) const {
        std::vector<std::string> found;
        for (const auto& name : services.analytics.designEvents) {
            if (name.starts_with(prefix)) {
                found.push_back(name);
            }
        }
        return found;
    }
    // Aims at the centre of the element as it lies on the screen at this moment. A panel that is
    // still sliding has to come to rest first, which is why the callers step a second before
    // tapping.
    void Tap(const engine::Component& element) {
        driver.Tap(
            element.gameObject().GetComponent<engine::ui::RectTransform>()->ScreenRect().center());
        driver.Step(2);
    }
};

TEST_F(CollectionTest, InstalledAndDisabledAppsGetNoCellAndEachCellShowsItsApp) {
    pelko::ModelCollection document;
    document.collection = {Cell("Paint", "com.pelko.paint"), Cell("Puzzles", "com.pelko.puzzles"),
                           Cell("Stories", "com.pelko.stories", false),
                           Cell("Drums", "com.pelko.drums"), Cell("Ocean", "com.pelko.ocean")};
    // These indexes count the document's entries. Puzzles is installed and Stories disabled, so
    // neither gets a cell, and Drums and Ocean, 3 and 4 here, are cells 1 and 2 further down.
    document.collection[1].isFree = false;
    document.collection[3].youtube = "";
    document.collection[4].isFeatured = true;
    document.collection[4].isNew = true;
    pelko::DataManager::Manager().collection = document;
    services.activity.Install("com.pelko.puzzles");
    Build();
    Ui().OpenCollection();
    driver.Step(2);
    EXPECT_THAT(Names(), ElementsAre("Paint", "Drums", "Ocean")) << "in document order";
    // The document was already in: the cells were made before the panel first woke, and still
    // stack one under the other, each a third of the screen's width high.
    float top = 0.0f;
    for (auto* made : Cells()) {
        const auto* rect = made->gameObject().GetComponent<engine::ui::RectTransform>();
        EXPECT_EQ(rect->sizeDelta, glm::vec2(1080.0f, 360.0f));
        // Positions run downwards from the top as negative numbers: 0, -360 and -720 for the three
        // cells.
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, top);
        top -= rect->sizeDelta.y;
    }
    // Only the installed app is reported; the disabled one is dropped without an event.
    EXPECT_THAT(Reports("AppInstalled_"), ElementsAre("AppInstalled_Puzzles:Collection"));

    const auto cells = Cells();
    const auto white = engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
    EXPECT_EQ(cells[0]->talkingButtonText->text, "Free") << "a free app keeps the caption";
    EXPECT_TRUE(cells[0]->youtubeButton->gameObject().activeSelf());
    EXPECT_FALSE(cells[0]->newImage->activeSelf());
    // FF is 255 of 255, 88 is 136 and 00 is 0. HtmlColorOrWhite alone gives white for a text
    // without '#', so a white frame at this point would mean the document's form of the colour was
    // not handled.
    EXPECT_EQ(cells[0]->frame->color, (engine::Color{1.0f, 136.0f / 255.0f, 0.0f, 1.0f}))
        << "FF8800 is orange";
    EXPECT_FALSE(cells[1]->youtubeButton->gameObject().activeSelf()) << "no video, no button";
    EXPECT_TRUE(cells[2]->newImage->activeSelf());
    EXPECT_EQ(cells[2]->frame->sprite->texture, "Selector/featured_frame.png");
    EXPECT_EQ(cells[2]->frame->color, white) << "a featured cell ignores its colours";
    EXPECT_FALSE(cells[2]->background->gameObject().activeSelf());

    // Only the first entry changes, from free to paid. The scene is loaded again so that the
    // caption is read from a cell made for the changed document.
    document.collection[0].isFree = false;
    pelko::DataManager::Manager().collection = document;
    Build();
    Ui().OpenCollection();
    driver.Step(2);
    EXPECT_EQ(Cells()[0]->talkingButtonText->text, "Get") << "a paid app";
}

TEST_F(CollectionTest, TheListWaitsTwoHundredFramesForTheDocument) {
    // Arriving on frame 150 means 149 steps without a document and the 150th with one, inside the
    // wait. Arriving on 201 means that all 200 frames of the wait have passed empty.
    for (const int arrival : {150, 201}) {
        Build();
        // The second round would otherwise still hold the document of the first, and the list
        // would fill without any wait.
        pelko::DataManager::Manager().collection.reset();
        Ui().OpenCollection();
        for (int frame = 1; frame < arrival; ++frame) {
            driver.Step();
        }
        pelko::ModelCollection document;
        document.collection = {Cell("Drums", "com.pelko.drums")};
        pelko::DataManager::Manager().collection = document;
        driver.Step();
        EXPECT_EQ(Cells().size(), arrival <= 200 ? 1u : 0u) << "arriving on frame " << arrival;
        // A few more frames show that the outcome is final: the list that was filled gets no
        // second copy, and the one that gave up stays empty.
        driver.Step(5);
        EXPECT_EQ(Cells().size(), arrival <= 200 ? 1u : 0u) << "a late document never fills it";
    }
}

TEST_F(CollectionTest, ACellIsAThirdOfTheListWidthHighRoundedHalfToEven) {
    // The last two widths land exactly on a half. 4.5 / 3 is 1.5 and goes up to 2, while 7.5 / 3
    // is 2.5 and goes down to 2, where rounding half up would give 3. 1000 / 3 is 333.33 and
    // simply becomes 333.
    const struct {
        float width;
        float height;
    } cases[] = {{900.0f, 300.0f}, {1000.0f, 333.0f}, {1.5f * 3.0f, 2.0f}, {2.5f * 3.0f, 2.0f}};
    for (const auto& c : cases) {
        engine::ui::RectTransform* rect = nullptr;
        {
            // Holds back the wake-up of the new components until the scope closes. The cell takes
            // its height from the list two levels above it, so the whole chain of parents and the
            // list's width must be in place before it wakes. This is also why `rect` is declared
            // outside and checked after the scope.
            const auto batch = engine().DeferAwake();
            auto& list = Object("List");
            list.AddComponent<engine::ui::RectTransform>().sizeDelta = {c.width, 500.0f};
            auto& content = engine().CreateObject("Content", &list);
            content.AddComponent<engine::ui::RectTransform>();
            auto& cell = engine().CreateObject("Cell", &content);
            rect = &cell.AddComponent<engine::ui::RectTransform>();
            cell.AddComponent<pelko::TalkingCollectionCell>();
        }
        EXPECT_EQ(rect->sizeDelta, glm::vec2(c.width, c.height)) << "list width " << c.width;
    }
}

TEST_F(CollectionTest, TheVideoAndStoreButtonsOpenHttpsAddressesAndReportTheShownName) {
    pelko::ModelCollection document;
    document.collection = {Cell("Drums", "com.pelko.drums")};
    pelko::DataManager::Manager().collection = document;
    Build();
    Ui().OpenCollection();
    driver.StepFor(1.0f);  // the panel slides up
    auto* cell = Cells()[0];
    Tap(*cell->youtubeButton);
    Tap(*cell->talkingButton);
    EXPECT_THAT(services.activity.opened(), ElementsAre("https://video.example/com.pelko.drums",
                                                        "https://store.example/com.pelko.drums"));
    // The reports carry the name from the cell and not the package, and they come in the order of
    // the taps, video before store.
    EXPECT_THAT(Reports("Interaction:Collection:"),
                ElementsAre("Interaction:Collection:ButtonPressed:Youtube_Drums",
                            "Interaction:Collection:ButtonPressed:GoToStore_Drums"));
    EXPECT_THAT(Reports("EnterScene:Collection"), ElementsAre("EnterScene:Collection"));

    // 22 characters of a valid address and 2048 of padding make 2070, so its length is the only
    // thing wrong with it.
    const std::string tooLong = "https://store.example/" + std::string(2048, 'a');
    for (const std::string& unsafe :
         {std::string("javascript:alert(1)"), std::string("file:///etc/passwd"),
          std::string("http://store.example/app"), std::string("https://store.example/a\nb"),
          std::string("https://-store.example/"), tooLong, std::string("")}) {
        // The address is put straight into the cell and opened without a tap, so the refusal has
        // to happen at opening time and cannot rely on a check made when the cell was filled.
        cell->talkingUrl = unsafe;
        cell->OpenTalking();
    }
    // The two are the taps from above; a refused address adds nothing to the list.
    EXPECT_EQ(services.activity.requested().size(), 2u) << "none of them reached the system";
}

TEST_F(CollectionTest, ADragUpTheListBringsTheLaterCellsIntoViewAndStopsAtTheEnd) {
    pelko::ModelCollection document;
    // Eight cells of 360 make 2880, more than the list area holds, so there is something to
    // scroll.
    for (int i = 0; i < 8; ++i) {
        document.collection.push_back(
            Cell("App" + std::to_string(i), "com.pelko.app" + std::to_string(i)));
    }
    pelko::DataManager::Manager().collection = document;
    Build();
    Ui().OpenCollection();
    driver.StepFor(1.0f);
    auto* content = Ui().verticalLayout->GetComponent<engine::ui::RectTransform>();
    ASSERT_FLOAT_EQ(content->anchoredPosition.y, 0.0f);
    // Moves the finger in ten equal parts, one frame each, so the list sees a continuous drag and
    // not a jump. Larger y is higher on the screen, and dragging up raises the content's y by the
    // same amount.
    auto drag = [this](float from, float to) {
        driver.TouchDown(0, {540.0f, from});
        driver.Step();
        for (int step = 1; step <= 10; ++step) {
            driver.TouchMove(0, {540.0f, from + (to - from) * static_cast<float>(step) / 10.0f});
            driver.Step();
        }
        driver.TouchUp(0, {540.0f, to});
        driver.Step();
    };
    drag(400.0f, 1000.0f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 600.0f) << "the content follows the finger";
    // Two drags of 1600 ask for 3200 on top of the 600 already scrolled, far past the end at 2880
    // - 1680 = 1200.
    drag(200.0f, 1800.0f);
    drag(200.0f, 1800.0f);
    // Eight cells of 360 under a list area of 1920 - 240.
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 8 * 360.0f - 1680.0f) << "no further than the end";
    // The header covers the top 240 of 1920, so a drag has to begin below 1680 to land on the
    // list. Two drags of 1500 go back further than the 1200 there are.
    drag(1600.0f, 100.0f);  // from below the header
    drag(1600.0f, 100.0f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0.0f) << "and no further back than the start";
    EXPECT_TRUE(services.activity.opened().empty()) << "a drag over a button is no tap";
}

TEST_F(CollectionTest, OnlyWellFormedPackageNamesAreLookedUp) {
    // A valid name has at least two parts joined by single dots; each part starts with a letter
    // and holds only letters, digits and underscores.
    const struct {
        const char* name;
        bool valid;
    } cases[] = {{"com.pelko.drums", true},    {"com.Pelko_2.drums", true}, {"com", false},
                 {"../../x", false},           {"com..ex", false},          {".com.ex", false},
                 {"com.ex.", false},           {"com.1ex", false},          {"com.ex-1", false},
                 {"com.ex/../../data", false}, {"com.ex\n", false},         {"", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(platform::IsValidPackageName(c.name), c.valid) << c.name;
        // Even the malformed names are installed, so a false answer below comes from the check of
        // the name and not from the app being absent.
        services.activity.Install(c.name);
        EXPECT_EQ(services.activity.IsAppInstalled(c.name), c.valid) << c.name;
    }
    // 2 + 148 = 150 characters, the longest name accepted.
    const std::string longest = "a." + std::string(148, 'b');
    EXPECT_TRUE(platform::IsValidPackageName(longest));
    EXPECT_FALSE(platform::IsValidPackageName(longest + "c")) << "151 characters";
}

TEST_F(CollectionTest, AColourTextThatDoesNotParseGivesOpaqueWhite) {
    const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
    // Short forms double each digit: #f80 reads as FF, 88, 00. Four digits include alpha, so #FF88
    // is FF, FF, 88 and, for alpha, 88 again. Five or seven digits fit no form, and a missing '#'
    // is a failure too.
    const struct {
        const char* text;
        engine::Color colour;
    } cases[] = {{"#FF8800", {1.0f, 136.0f / 255.0f, 0.0f, 1.0f}},
                 {"#f80", {1.0f, 136.0f / 255.0f, 0.0f, 1.0f}},
                 {"#FF880080", {1.0f, 136.0f / 255.0f, 0.0f, 128.0f / 255.0f}},
                 {"#", white},
                 {"#GG8800", white},
                 {"#FF88", {1.0f, 1.0f, 136.0f / 255.0f, 136.0f / 255.0f}},
                 {"#FF88000", white},
                 {"FF8800", white}};
    for (const auto& c : cases) {
        EXPECT_EQ(pelko::HtmlColorOrWhite(c.text), c.colour) << c.text;
    }
}

// Puts the real HTTP client in place of the fake one and leaves the other services of the base
// fixture as they are.
class CollectionIconTest : public CollectionTest {
  protected:
    CollectionIconTest() {
        // Starts from a copy of what is installed, since Install() takes the whole set and the
        // entries not being replaced must be carried over.
        platform::Services withHttp = platform::Installed();
        withHttp.http = &http;
        platform::Install(withHttp);
        // Downloads move on with the frames, so a test waiting for an icon has to keep stepping
        // the driver.
        engine().OnFrameStart([this] { http.Poll(); });
    }
    // Before the client, which goes first and so closes its kept-alive connections.
    testing_support::TestHttpServer host;
    desktop::CurlHttpClient http{desktop::HttpSettings{}};
};

TEST_F(CollectionIconTest, AnIconWithinTheLimitsIsShownAndAnyOtherKeepsTheTemplate) {
    std::string oversized = Png(64, 64);
    oversized.append(300 * 1024, '\0');  // a valid picture with too many bytes behind it
    const std::string good = Png(64, 64);
    // Half of a good file still starts with a valid header, so it is the decoding of the data that
    // has to fail.
    std::string truncated = good.substr(0, good.size() / 2);
    // Each picture but the first has one defect, and all are served under the same content type,
    // so that header cannot tell them apart. The JPEG text is given its length of 9 because it
    // contains a zero byte, at which a plain literal would end.
    const struct {
        const char* path;
        std::string body;
        int status;
        bool shown;
    } cases[] = {
        {"/good.png", good, 200, true},
        {"/wide.png", Png(600, 40), 200, false},
        {"/tall.png", Png(40, 513), 200, false},
        {"/heavy.png", oversized, 200, false},
        {"/text.png", "not a picture", 200, false},
        {"/truncated.png", truncated, 200, false},
        // A Huffman table header counting more codes than a table holds, before the
        // frame: found by fuzzing, it wrote past the table in stb's JPEG reader.
        {"/bad-table.jpg", std::string("\xff\xd8\xff\xc4\x10\x01\x00\xff\xd9", 9), 200, false},
        {"/missing.png", good, 404, false}};
    for (const auto& c : cases) {
        host.Serve(c.path, c.body, c.status, "image/png");
    }
    host.Start();
    // Set only after Start(), when the port is asked for; the icon paths in the document are
    // completed with this address.
    pelko::DataManager::Manager().configHost = "http://127.0.0.1:" + std::to_string(host.port());
    pelko::ModelCollection document;
    for (const auto& c : cases) {
        // Skips the leading slash, so that the cell is named "good.png" for the path "/good.png".
        document.collection.push_back(Cell(c.path + 1, "com.pelko.icons"));
        document.collection.back().icon = c.path;  // a path on the configuration host
    }
    pelko::DataManager::Manager().collection = document;
    Build();
    Ui().OpenCollection();
    // Every icon ends shown or with its one error line.
    auto settled = [&] {
        int errors = 0;
        for (const auto& line : logs.Lines()) {
            errors += line.starts_with("ERROR downloading texture icon") ? 1 : 0;
        }
        return errors == static_cast<int>(std::size(cases)) - 1 &&
               Cells().front()->icon->sprite.has_value();
    };
    // The transfers run in real time, not in the driver's frames, so the limit is taken from the
    // clock. When it runs out the loop just ends, and the expectations below report what is
    // missing.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!settled() && std::chrono::steady_clock::now() < limit) {
        driver.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto cells = Cells();
    // Cells and cases are paired by index from here on, so a different count has to stop the test.
    ASSERT_EQ(cells.size(), std::size(cases));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i]->icon->sprite.has_value(), cases[i].shown) << cases[i].path;
    }
    EXPECT_EQ(cells[0]->icon->sprite->pixelSize, glm::vec2(64.0f, 64.0f));
    EXPECT_EQ(logs.Count(std::string("ERROR downloading texture icon: http://127.0.0.1:") +
                         std::to_string(host.port()) + "/missing.png (HTTP 404)"),
              1);
}

}  // namespace

namespace {

// The panel and its list take the screen's new size when the window changes, open or parked.
TEST_F(CollectionTest, ThePanelFollowsTheScreenOpenAndParked) {
    driver.SetScreenSize(540, 960);
    Build();
    Ui().OpenCollection();
    driver.StepFor(1.0f);
    auto* panel = Ui().collection->GetComponent<engine::ui::RectTransform>();
    // `panel` was fetched before this change, so what follows shows the same panel being resized
    // and not a new one being built.
    driver.SetScreenSize(540, 1200);
    driver.Step(2);
    EXPECT_EQ(panel->ScreenRect().min, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(panel->ScreenRect().max, glm::vec2(540.0f, 1200.0f));
    const auto list = Ui().collection->FindChild("CollectionList")
                          ->GetComponent<engine::ui::RectTransform>()
                          ->ScreenRect();
    EXPECT_FLOAT_EQ(list.min.y, 0.0f) << "the list reaches the bottom edge";

    Tap(*Ui().collection->FindChild("Cabecera/ExitCollection")->GetComponent<engine::ui::Button>());
    driver.StepFor(1.0f);
    driver.SetScreenSize(540, 960);
    driver.Step(2);
    // Having its top at or under 0 means no part of the panel is visible. The height is checked as
    // well, because a panel that ignored the change while parked would still be 1200 high.
    EXPECT_LE(panel->ScreenRect().max.y, 0.0f) << "parked just below the screen";
    EXPECT_FLOAT_EQ(panel->ScreenRect().size().y, 960.0f);
}

}  // namespace
