/*
 * Turns button calls and bus events into scene changes and panel state. A chosen scene travels
 * through DataManager: OpenScene stores its name and sends TRANSITION_OUT, the EXIT event brings
 * control back to Exit, and LoadSceneAsync then loads AdsScene with the name still stored. The
 * collection panel is filled at most once per controller, by a coroutine that polls DataManager
 * for the list. Resuming the app reloads the scene, so the state that must outlive this object
 * sits in DataManager's fromPause and fromCollection flags, which OnApplicationPause sets and
 * Start reads.
 */
#include "talking/talking_ui_controller.h"

#include <array>
#include <string_view>

#include "ads/ads_loader.h"
#include "collection/collection_list.h"
#include "collection/talking_collection_cell.h"
#include "core/analytics_manager.h"
#include "core/data_manager.h"
#include "core/event_manager.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "platform/activity.h"
#include "platform/services.h"
#include "ui/move_ui_element.h"
#include "ui/progressive_visibility.h"

namespace pelko {
namespace {

// Names are compared whole and case-sensitively with the string given to OpenScene, so an entry
// must match the scene's name exactly.
constexpr std::array<std::string_view, 5> kTopBannerScenes = {
    "Pelko_Music", "Pelko_Dance", "Game_Hearts", "Scene_Vals", "Portrait"};
// Counted in frames, not seconds: 200 frames last about 3.3 seconds at 60 frames per second and
// about 6.7 at 30.
constexpr int kCollectionWaitFrames = 200;

}  // namespace

TalkingUiController::TalkingUiController() {
    Handles<&TalkingUiController::Exit>("Exit");
    Handles<&TalkingUiController::SetOff>("SetOff");
    Handles<&TalkingUiController::ScreenCollection>("ScreenCollection");
}

bool TalkingUiController::IsTopBannerScene(const std::string& scene) {
    for (std::string_view top : kTopBannerScenes) {
        if (scene == top) {
            return true;
        }
    }
    return false;
}

// Set up on the first frame, once the screen's size is known, like the other screens.
void TalkingUiController::Start() {
    // OpenScene only ever raises this flag, so it is lowered here, before the base set-up runs.
    AdsLoader::Get().isBannerTop = false;
    // Awake is overridden with an empty body, so the base class's set-up runs only through this
    // explicit call.
    ScreenBannerManager::Awake();
    auto& bus = EventManager::Manager();
    bus.Listen(this, Evento::EXIT);
    canvas = gameObject().GetComponent<engine::ui::Canvas>();
    bus.Listen(this, Evento::SET_OFF);
    bus.Listen(this, Evento::SCREEN_COLLECTION);
    DataManager& data = DataManager::Manager();
    if (camera != nullptr) {
        camera->localPosition.y = data.ShowBanner() ? 0.3f : 0.38f;
    }
    if (cortinilla != nullptr) {
        cortinilla->SetActive(true);
        // After a resume the curtain skips its opening slide. SetOnFinalPoint also marks it as
        // away from its start, so its next Move closes it. Clearing the flag lets the next
        // ordinary entry play the transition again.
        if (data.fromPause) {
            if (auto* move = cortinilla->GetComponent<MoveUIelement>()) {
                move->SetOnFinalPoint();
            }
            cortinilla->SetActive(false);
            data.fromPause = false;
        } else {
            bus.Send(Evento::TRANSITION_IN);
        }
    }
    if (data.fromCollection) {
        OpenCollection();
    }
}

void TalkingUiController::OpenGameSelector() {
    if (selectorText != nullptr) {
        selectorText->text = DataManager::Manager().GetText().SELECT_GAME;
    }
    if (UiBackground != nullptr) {
        // SetOff leaves this object inactive, so it is activated before the fade is requested
        // through the two flags.
        UiBackground->gameObject().SetActive(true);
        UiBackground->showing = true;
        UiBackground->animating = true;
    }
    if (gameSelector != nullptr) {
        gameSelector->gameObject().SetActive(true);
        gameSelector->Move();
    }
    AnalyticsManager::Manager().SendInteractionEvent(Scene::Talking, InteractionType::ButtonPressed,
                                                     "GameSelector");
}

// Move takes no direction: it heads for the end where the panel is not resting, so this same call
// closes a panel that OpenGameSelector opened. Both objects stay active here so that the slide and
// the fade can play out.
void TalkingUiController::CloseGameSelector() {
    if (UiBackground != nullptr) {
        UiBackground->showing = false;
        UiBackground->animating = true;
    }
    if (gameSelector != nullptr) {
        gameSelector->Move();
    }
}

// Hides both objects at once and leaves their slide and fade fields alone, which is why
// OpenGameSelector activates them again.
void TalkingUiController::SetOff() {
    engine::log::Info("show banner");
    AdsLoader::Get().ToggleBanner(true);
    if (UiBackground != nullptr) {
        UiBackground->gameObject().SetActive(false);
    }
    if (gameSelector != nullptr) {
        gameSelector->gameObject().SetActive(false);
    }
}

void TalkingUiController::OpenCollection() {
    if (pelko != nullptr) {
        pelko->SetActive(false);
    }
    if (!collectionIsSetted) {
        // Set before the coroutines start, so pressing the button again cannot fill the panel with
        // a second set of cells. It stays set even if the list never arrives; a reloaded scene
        // starts with a new controller and a cleared flag.
        collectionIsSetted = true;
        // The request and the filling run side by side. The callback is empty because
        // ShowCollection watches data.collection itself.
        StartCoroutine(DataManager::Manager().GetCollectionConfig([] {}));
        StartCoroutine(ShowCollection());
    }
    DataManager& data = DataManager::Manager();
    const bool reopening = data.fromCollection;
    if (collection == nullptr) {
        return;
    }
    collection->SetActive(true);
    // While fromCollection is set the panel is activated where it stands, with no slide and no
    // button event; Start takes this path after a resume.
    if (!reopening) {
        if (auto* move = collection->GetComponent<MoveUIelement>()) {
            move->Move();
        }
        AnalyticsManager::Manager().SendInteractionEvent(
            Scene::Talking, InteractionType::ButtonPressed, "Collection");
    }
}

void TalkingUiController::ScreenCollection() {
    AnalyticsManager::Manager().SendEnterSceneEvent(Scene::Collection);
}

void TalkingUiController::OpenScene(const std::string& scene) {
    if (IsTopBannerScene(scene)) {
        AdsLoader::Get().isBannerTop = true;
    }
    // Stored before TRANSITION_OUT is sent, because Exit reads the name when the EXIT event
    // arrives.
    DataManager::Manager().nextScene = scene;
    // Start may have left the curtain inactive after a resume, so it is activated before the event
    // asks it to close.
    if (cortinilla != nullptr) {
        cortinilla->SetActive(true);
    }
    EventManager::Manager().Send(Evento::TRANSITION_OUT);
    AnalyticsManager::Manager().SendInteractionEvent(Scene::Talking, InteractionType::ButtonPressed,
                                                     scene);
}

void TalkingUiController::Exit() {
    engine::log::Info("cambio de scena");
    StartCoroutine(LoadSceneAsync(DataManager::Manager().nextScene));
}

// The name is taken by value so that the coroutine owns its copy while it is suspended. Whatever
// the name, the scene loaded here is AdsScene; the requested one is only recorded in DataManager.
engine::Task TalkingUiController::LoadSceneAsync(std::string scene) {
    DataManager::Manager().nextScene = scene;
    const auto load = engine().scenes().LoadSceneAsync("AdsScene");
    if (load == nullptr) {
        co_return;
    }
    // Capturing by reference works because load lives in the coroutine's frame, which outlasts the
    // wait.
    auto loaded = [&load] { return load->isDone; };
    co_await engine::WaitUntil(loaded);
}

engine::Task TalkingUiController::ShowCollection() {
    DataManager& data = DataManager::Manager();
    // A list that is already present ends the loop before its first wait, so the cells are then
    // made without losing a frame.
    for (int waited = 0; !data.collection && waited < kCollectionWaitFrames; ++waited) {
        co_await engine::NextFrame{};
    }
    if (!data.collection) {
        engine::log::Warning("Collection: the list stays empty, the document has not arrived");
        co_return;
    }
    auto& analytics = AnalyticsManager::Manager();
    auto& activity = platform::CurrentActivity();
    for (const ModelCell& cell : data.collection->collection) {
        // Tested before the enabled flag, so an installed app is reported even when its entry is
        // disabled, and it gets no cell either way.
        if (activity.IsAppInstalled(cell.packageName)) {
            analytics.SendDesignEvent("AppInstalled_" + cell.name, Scene::Collection);
            continue;
        }
        if (!cell.enabled || verticalLayout == nullptr || !CollectionCell) {
            continue;
        }
        TalkingCollectionCell* made = CollectionCell(*verticalLayout);
        if (made == nullptr) {
            continue;
        }
        made->transform().localScale = {1.0f, 1.0f, 1.0f};
        made->SetName(cell.name);
        made->SetYoutube(cell.youtube);
        made->SetNew(cell.isNew);
        made->SetTalking(cell.url, cell.isFree);
        made->SetStyle(cell.isFeatured, cell.cellStyle);
        // Each icon has a coroutine of its own, so the loop goes on to the next cell without
        // waiting for the picture.
        StartCoroutine(
            TalkingCollectionCell::cargaIcono(made->HandleAs<TalkingCollectionCell>(), cell.icon));
    }
    // Laid out once, after the loop, when all the cells that could be made exist.
    if (verticalLayout != nullptr) {
        LayoutCollectionList(*verticalLayout);
    }
}

void TalkingUiController::Update() {
    if (input().BackKeyDown()) {
        platform::CurrentActivity().MoveTaskToBack(true);
    }
}

void TalkingUiController::OnApplicationPause(bool pauseStatus) {
    DataManager& data = DataManager::Manager();
    if (pauseStatus) {
        data.fromPause = true;
        auto* move = collection != nullptr ? collection->GetComponent<MoveUIelement>() : nullptr;
        // IsStartPosition changes only on arrival, so a panel still sliding open reports its start
        // position. Testing isMoving as well counts a panel in mid-slide as open.
        if (move != nullptr && (!move->IsStartPosition() || move->isMoving)) {
            data.fromCollection = true;
        }
        return;
    }
    engine().scenes().LoadScene("TalkingScene");
}

}  // namespace pelko
