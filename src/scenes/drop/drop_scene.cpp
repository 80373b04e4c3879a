/*
 * Builds the whole drop game scene in code. BuildScene loads the pictures, then makes the camera,
 * physics world, background layers, player, two spawners, sounds, curtain and screens, and finally
 * the Drop_Game controller that is wired to them. The order follows the wiring, since an object
 * must exist before another can point at it. Candies, obstacles and scenery are only described
 * here, as templates; their functions carry their own copies of the sprites, because the local
 * Pictures is gone once BuildScene returns.
 */
#include "scenes/drop/drop_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/sprite_animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/physics_2d_world.h"
#include "engine/physics2d/rigidbody_2d.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene.h"
#include "engine/scene_manager.h"
#include "engine/templates.h"
#include "engine/ui/sprite.h"
#include "games/drop/background_object.h"
#include "games/drop/candy.h"
#include "games/drop/drop_audio_manager.h"
#include "games/drop/drop_checks.h"
#include "games/drop/drop_game.h"
#include "games/drop/drop_sounds.h"
#include "games/drop/enemy.h"
#include "games/drop/paralax.h"
#include "games/drop/player.h"
#include "games/drop/simple_animation.h"
#include "games/drop/spawner.h"
#include "platform/device.h"
#include "platform/services.h"
#include "scenes/drop/drop_screens.h"
#include "ui/exit_curtain.h"
#include "ui/move_ui_element.h"
#include "ui/transition.h"

namespace pelko {
namespace {

using engine::ui::Sprite;

// Sorting orders, back to front. Negative orders are drawn under any 3D meshes, so the
// dizzy stars show over the background.
constexpr int kSkyOrder = -40;
constexpr int kFarOrder = -30;
// Between the two rows of hills: clouds and butterflies pass in front of the far ones (-30) and
// behind the near ones (-20).
constexpr int kBackgroundObjectOrder = -25;
constexpr int kNearOrder = -20;
constexpr int kFallingOrder = 10;
constexpr int kPlayerOrder = 20;

// The game's pictures, from its sheet; a picture the sheet lacks keeps its name and shows
// nothing, so the game still plays without them.
class Pictures {
  public:
    Pictures() {
        const std::string data = platform::DeviceInfo().streamingDataPath();
        for (const char* path : {"Drop/drop", "Drop/layers"}) {
            // A sheet that does not load is left out, so the list holds no null pointers and the
            // lookup need not test for them. The order of the paths is also the search order: a
            // name found in both sheets comes from the first.
            if (auto sheet = engine::ui::SpriteSheet::Shared(data, path)) {
                sheets_.push_back(std::move(sheet));
            }
        }
    }
    [[nodiscard]] Sprite operator()(const std::string& name) const {
        for (const auto& sheet : sheets_) {
            if (auto found = sheet->Find(name)) {
                return *found;
            }
        }
        // With no sheet loaded every lookup would miss, so the warning is kept for a name that is
        // absent from sheets that did load.
        if (!sheets_.empty()) {
            engine::log::Warning("Drop: no sheet has the picture \"" + name + "\"");
        }
        return Sprite{name, {}, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}};
    }

  private:
    std::vector<std::shared_ptr<const engine::ui::SpriteSheet>> sheets_;
};

// Pixels of the pictures to a world unit: the field is 10 units high.
constexpr float kPlayerPixels = 133.0f;  // 1.2 units wide
// A larger number makes a smaller picture: 200 pixels are 1 unit wide at this scale and 2 units at
// kCloudPixels.
constexpr float kFallingPixels = 200.0f;
constexpr float kCloudPixels = 100.0f;
constexpr float kLayerPixels = 80.0f;  // 25 units wide, enough for a landscape window

// Returns the new renderer by reference so that callers can store its address in another component
// of the same object, as the candy and background templates do.
engine::SpriteRenderer& AddPicture(engine::GameObject& object, const Sprite& sprite, int order,
                                   float pixelsPerUnit) {
    auto& renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer.sprite = sprite;
    renderer.sortingOrder = order;
    renderer.pixelsPerUnit = pixelsPerUnit;
    return renderer;
}

// A kinematic body is not moved by gravity or forces, so a falling object goes only where code
// sends it. The trigger reports an overlap without pushing the player aside.
void AddTrigger(engine::GameObject& object, float radius) {
    auto& body = object.AddComponent<engine::Rigidbody2D>();
    body.bodyType = engine::RigidbodyType2D::Kinematic;
    auto& collider = object.AddComponent<engine::Collider2D>();
    collider.shape = engine::Collider2D::Shape::Circle;
    collider.radius = radius;
    collider.isTrigger = true;
}

std::shared_ptr<const engine::Template> CandyTemplate(const Pictures& pictures) {
    std::vector<Sprite> candies{pictures("candy_1"), pictures("candy_2"), pictures("candy_3")};
    // Checked before the template is made, because its function calls front(), which is undefined
    // on an empty list. A null result is removed later in BuildScene.
    if (!drop::HasItems("Candy", candies.size(), "candiesSprites")) {
        return nullptr;
    }
    // The list is captured by value: the function runs for objects made during play, long after
    // this call has returned.
    return std::make_shared<engine::Template>("Candy", [candies](engine::GameObject& object) {
        object.tag = "Candy";
        auto& renderer = AddPicture(object, candies.front(), kFallingOrder, kFallingPixels);
        AddTrigger(object, 0.32f);
        auto& candy = object.AddComponent<Candy>();
        candy.candySprite = &renderer;
        candy.candiesSprites = candies;
    });
}

// Takes a single picture, so each look of an obstacle is a template of its own, while one candy
// template carries all the candy pictures.
std::shared_ptr<const engine::Template> EnemyTemplate(const Sprite& picture) {
    return std::make_shared<engine::Template>("Enemy", [picture](engine::GameObject& object) {
        object.tag = "Enemy";
        AddPicture(object, picture, kFallingOrder, kFallingPixels);
        AddTrigger(object, 0.3f);
        object.AddComponent<Enemy>();
    });
}

// The sprites are the looks an object can have, and the first must exist; frames are an optional
// animation, and an empty list leaves the object still. As with candies, null means there was
// nothing to show.
std::shared_ptr<const engine::Template> BackgroundTemplate(std::string name,
                                                           std::vector<Sprite> sprites,
                                                           std::vector<Sprite> frames,
                                                           float minScale, float maxScale,
                                                           float pixels) {
    if (!drop::HasItems(name, sprites.size(), "sprites")) {
        return nullptr;
    }
    return std::make_shared<engine::Template>(
        std::move(name), [sprites, frames, minScale, maxScale, pixels](engine::GameObject& object) {
            auto& renderer = AddPicture(object, sprites.front(), kBackgroundObjectOrder, pixels);
            auto& background = object.AddComponent<BackgroundObject>();
            background.spriterenderer = &renderer;
            background.sprites = sprites;
            background.minScale = minScale;
            background.maxScale = maxScale;
            // Clouds come without frames and skip this; butterflies bring two and get a
            // SimpleAnimation that works on the same renderer.
            if (!frames.empty()) {
                auto& animation = object.AddComponent<SimpleAnimation>();
                animation.animaciones = frames;
                animation.renderer = &renderer;
                animation.animationSpeed = 0.25f;
            }
        });
}

// The path is relative to the streaming data folder, the same root Pictures uses for its sheets.
std::shared_ptr<engine::AudioClip> LoadSound(const std::string& file) {
    return engine::AudioClip::Load(std::string(platform::DeviceInfo().streamingDataPath()) + "/" +
                                   file);
}

// The root object carries the body, the collider and the Player component; the picture and the
// dizzy stars are children, so they move along with it and can be switched on their own.
Player& BuildPlayer(engine::Scene& scene, const Pictures& pictures) {
    engine::GameObject& object = scene.CreateObject("Player");
    object.tag = "Player";
    // The view reaches down to y = -5, so the player's centre is 1.65 units above the bottom edge.
    object.transform().localPosition = {0.0f, -3.35f, 0.0f};
    auto& body = object.AddComponent<engine::Rigidbody2D>();
    body.bodyType = engine::RigidbodyType2D::Dynamic;
    // Dynamic but without gravity, so the player does not fall out of the field, which has no
    // floor collider.
    body.gravityScale = 0.0f;
    // Keeps the body in the simulation even while the player stands still.
    body.sleepingAllowed = false;
    auto& collider = object.AddComponent<engine::Collider2D>();
    // Slightly narrower than the 1.2 unit picture: a candy or obstacle has to reach 0.1 units into
    // its side before it touches.
    collider.size = {1.0f, 0.9f};
    collider.isTrigger = true;

    engine::GameObject& animations = scene.CreateObject("Animations", &object);
    AddPicture(animations, pictures("player_idle_1"), kPlayerOrder, kPlayerPixels);
    auto& animator = animations.AddComponent<engine::SpriteAnimator>();
    // Idle loops; eating and being hit play once and name PlayerIdle as the state to return to, so
    // that name must match the first entry.
    animator.states = {
        {"PlayerIdle", {pictures("player_idle_1"), pictures("player_idle_2")}, 0.45f, true, ""},
        {"PlayerEating",
         {pictures("player_eat_1"), pictures("player_eat_2"), pictures("player_eat_1")},
         0.09f,
         false,
         "PlayerIdle"},
        {"PlayerHitted", {pictures("player_hit")}, 0.7f, false, "PlayerIdle"},
    };

    engine::GameObject& stars = scene.CreateObject("Mareo", &object);
    // Above the player's centre and one unit nearer to the camera, which stands at z = 10.
    stars.transform().localPosition = {0.0f, 0.75f, 1.0f};
    auto& mareo = stars.AddComponent<engine::ParticleSystem>();
    mareo.shape = engine::ParticleSystem::Shape::Star;
    mareo.burst = 3;
    mareo.rateOverTime = 9.0f;
    mareo.lifetime = 0.7f;
    mareo.speed = 1.4f;
    mareo.size = 0.2f;
    mareo.spin = 1.5f;
    mareo.gravity = {0.0f, -0.6f, 0.0f};
    mareo.color = {1.0f, 0.85f, 0.2f, 1.0f};
    // Fully set up but switched off, so no stars show when the game begins.
    stars.SetActive(false);

    // Added last, since its fields point at the two children made above.
    auto& player = object.AddComponent<Player>();
    player.animations = &animations;
    player.firstSprite = pictures("player_idle_1");
    player.golpeado = pictures("player_stunned");
    player.mareo = &mareo;
    return player;
}

void BuildScene(engine::Scene& scene) {
    const Pictures pictures;

    engine::GameObject& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.transform().localPosition = {0.0f, 0.0f, 10.0f};
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.orthographic = true;
    // Half the height of the view: 5 gives the 10 units, from y = -5 to 5, that the picture scales
    // and the positions below count on.
    camera.orthographicSize = 5.0f;
    camera.nearClip = 0.1f;
    camera.farClip = 50.0f;
    camera.background = {0.64f, 0.86f, 0.98f, 1.0f};

    scene.CreateObject("Physics2D").AddComponent<engine::Physics2DWorld>();

    // The background: sky, far and near hills, each moving less than the player.
    engine::GameObject& paralaxRoot = scene.CreateObject("Paralax");
    auto& paralax = paralaxRoot.AddComponent<Paralax>();
    struct Layer {
        const char* name;
        float y;
        float velocity;
        int order;
    };
    for (const Layer& layer : {Layer{"layer_sky", 2.2f, 0.05f, kSkyOrder},
                               Layer{"layer_hills_far", -1.875f, 0.15f, kFarOrder},
                               Layer{"layer_hills_near", -1.875f, 0.35f, kNearOrder}}) {
        // The layer's name serves twice, as the object's name and as the picture's name in the
        // sheet, so renaming one means renaming both.
        engine::GameObject& object = scene.CreateObject(layer.name, &paralaxRoot);
        object.transform().localPosition = {0.0f, layer.y, 0.0f};
        AddPicture(object, pictures(layer.name), layer.order, kLayerPixels);
        paralax.objetos.push_back({&object, layer.velocity, 0.0f});
    }

    Player& player = BuildPlayer(scene, pictures);
    // The player is built after the layers, so this link can be set only now.
    paralax.player = &player.gameObject();

    // Candies and obstacles from above; two candies for every obstacle.
    engine::GameObject& dropObject = scene.CreateObject("Spawner");
    // 0.8 units above the top edge at y = 5, so candies and obstacles are made out of sight and
    // then fall into view.
    dropObject.transform().localPosition = {0.0f, 5.8f, 0.0f};
    auto& spawner = dropObject.AddComponent<Spawner>();
    spawner.gameCamera = &camera;
    spawner.angle = 16.0f;
    spawner.spawneables = {CandyTemplate(pictures), CandyTemplate(pictures),
                           EnemyTemplate(pictures("obstacle_rock")),
                           EnemyTemplate(pictures("obstacle_spiky"))};
    // Removes the templates that were refused, so the count below covers only usable ones: if both
    // candy templates were null, it would be 2 instead of 4.
    std::erase(spawner.spawneables, nullptr);
    drop::RequireItems(spawner, spawner.spawneables.size(), "templates");

    // Clouds and butterflies drifting across behind the play.
    engine::GameObject& sideObject = scene.CreateObject("BackgroundSpawner");
    sideObject.transform().localPosition = {-4.0f, 0.0f, 0.0f};
    auto& side = sideObject.AddComponent<Spawner>();
    side.gameCamera = &camera;
    side.direction = Spawner::Direction::RIGHT;
    side.increaseVelocity = false;
    side.isRotable = false;
    side.withScreenLimits = false;
    // These objects drift sideways, so the range is a height: the upper half of the view, well
    // above the player at -3.35.
    side.minPointToAppear = 0.5f;
    side.maxPointToAppear = 4.2f;
    side.spawnedBaseVelocity = 0.7f;
    side.minTimeRangeToSpawn = 1.5f;
    side.maxTimeRangeToSpawn = 4.0f;
    side.spawneables = {BackgroundTemplate("Cloud", {pictures("cloud_1"), pictures("cloud_2")}, {},
                                           0.7f, 1.2f, kCloudPixels),
                        BackgroundTemplate("Butterfly", {pictures("butterfly_1")},
                                           {pictures("butterfly_1"), pictures("butterfly_2")}, 0.8f,
                                           1.0f, kFallingPixels)};
    std::erase(side.spawneables, nullptr);
    drop::RequireItems(side, side.spawneables.size(), "templates");

    // Sounds: the effects are made by code, the count and the music rendered at build time.
    engine::GameObject& audioObject = scene.CreateObject("Drop_AudioManager");
    auto& audio = audioObject.AddComponent<Drop_AudioManager>();
    // Music and effects each have a source, so the music's lower volume of 0.45 leaves the effects
    // alone.
    audio.musicAudioSource = &audioObject.AddComponent<engine::AudioSource>();
    audio.musicAudioSource->volume = 0.45f;
    audio.soundsAudioSource = &audioObject.AddComponent<engine::AudioSource>();
    audio.eating = drop::MakeEatingSound();
    audio.cataplof = drop::MakeCataplofSound();
    audio.count = LoadSound("Drop/count.ogg");
    // This only hands over the clip; nothing is played while the scene is being built.
    audio.musicAudioSource->clip = LoadSound("Drop/music.ogg");

    // The game's screens and its controller, under the curtain that opens on the start menu
    // (INITGAME) and, closed again, leaves the scene (EXIT).
    Transition& curtain = AddExitCurtain(scene);
    // If the curtain has no MoveUIelement it is left as AddExitCurtain made it.
    if (auto* move = curtain.gameObject().GetComponent<MoveUIelement>()) {
        move->initEvent = Evento::INITGAME;
    }
    const DropScreens screens = BuildDropScreens(scene, curtain.gameObject());
    // Made last, when everything it needs exists. It receives plain pointers, so these objects
    // must stay in the scene as long as the controller uses them.
    auto& game = scene.CreateObject("Drop_Game").AddComponent<Drop_Game>();
    game.canvas = screens.canvas;
    game.mainUi = screens.topUi;
    game.bottomUi = screens.bottomUi;
    game.gameCamera = &camera;
    game.player = &player;
    game.cortinilla = &curtain.gameObject();
    game.paralax = &paralaxRoot;
    game.sideSpawner = &side;
}

}  // namespace

void RegisterDropScene(engine::SceneManager& scenes) {
    // BuildScene keeps no state of its own between calls, so entering the scene again builds a new
    // set of objects.
    scenes.Register(kDropScene, [](engine::Scene& scene) { BuildScene(scene); });
}

}  // namespace pelko
