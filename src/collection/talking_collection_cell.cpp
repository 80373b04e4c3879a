/*
 * Fills one cell of the collection from its setters, opens its addresses when a button is pressed
 * and downloads its icon. The setters store addresses and change widgets, passing over widget
 * pointers that are null. Both buttons lead to Open, which checks the address, and then to an
 * analytics report. The button callbacks and the icon coroutine hold a Handle and look the cell up
 * when they need it, because it may be gone by then.
 */
#include "collection/talking_collection_cell.h"

#include <cmath>
#include <memory>

#include "collection/html_color.h"
#include "core/analytics_manager.h"
#include "core/config_documents.h"
#include "core/data_manager.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/activity.h"
#include "platform/http.h"
#include "platform/services.h"

namespace pelko {

void TalkingCollectionCell::Awake() {
    // The list's content is the cell's parent; its parent, the list area, gives the width.
    engine::GameObject* content = gameObject().parent();
    // Without a parent, a grandparent or a rect on either side, the cell keeps the size it has.
    engine::GameObject* list = content != nullptr ? content->parent() : nullptr;
    auto* listRect = list != nullptr ? list->GetComponent<engine::ui::RectTransform>() : nullptr;
    auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
    if (listRect != nullptr && rect != nullptr) {
        const float width = listRect->sizeDelta.x;
        // The height is rounded to a whole unit: a width of 640 gives 213, not 213.33.
        rect->sizeDelta = {width, std::nearbyint(width / 3.0f)};
    }
    const auto self = HandleAs<TalkingCollectionCell>();
    if (youtubeButton != nullptr) {
        youtubeButton->onClick.push_back([self] {
            if (auto* cell = self.Get()) {
                cell->OpenYoutubeUrl();
            }
        });
    }
    if (talkingButton != nullptr) {
        talkingButton->onClick.push_back([self] {
            if (auto* cell = self.Get()) {
                cell->OpenTalking();
            }
        });
    }
}

void TalkingCollectionCell::SetName(const std::string& nameData) {
    if (nameCell != nullptr) {
        nameCell->text = nameData;
    }
}

void TalkingCollectionCell::SetYoutube(const std::string& url) {
    // An empty address means there is no video: the button is hidden and youtubeUrl is left as it
    // was.
    if (url.empty()) {
        if (youtubeButton != nullptr) {
            youtubeButton->gameObject().SetActive(false);
        }
        return;
    }
    youtubeUrl = url;
}

void TalkingCollectionCell::SetNew(bool isNew) {
    if (newImage != nullptr) {
        newImage->SetActive(isNew);
    }
}

void TalkingCollectionCell::SetTalking(const std::string& url, bool isFree) {
    // Only an app that is not free gets a new label; a free one keeps the text the button already
    // has.
    if (!isFree && talkingButtonText != nullptr) {
        talkingButtonText->text = "Get";
    }
    talkingUrl = url;
}

void TalkingCollectionCell::SetStyle(bool isFeatured, const ModelCellStyle& cellStyle) {
    // A featured cell borrows the sprite of the `featured` image for its frame and hides its
    // background. It returns before the colours, so cellStyle has no effect on it.
    if (isFeatured) {
        if (frame != nullptr && featured != nullptr) {
            frame->sprite = featured->sprite;
        }
        if (background != nullptr) {
            background->gameObject().SetActive(false);
        }
        return;
    }
    if (frame != nullptr) {
        // The style's colours are written without "#", which the parser requires: "F2A541" is
        // passed as "#F2A541". One that does not parse turns white.
        frame->color = HtmlColorOrWhite("#" + cellStyle.frameColor);
    }
    if (background != nullptr) {
        background->color = HtmlColorOrWhite("#" + cellStyle.backgroundColor);
    }
    if (nameCell != nullptr) {
        nameCell->color = HtmlColorOrWhite("#" + cellStyle.textColor);
    }
}

// `what` only words the log line. Nothing is returned, so callers cannot tell a refusal from an
// opened address.
void TalkingCollectionCell::Open(const std::string& url, const char* what) {
    // The document is outside input: only a plain https address reaches the system.
    if (!platform::IsOpenableUrl(url)) {
        engine::log::Warning(std::string("Collection: the ") + what + " address \"" +
                             PrintableText(url) + "\" is not a plain https address; not opened");
        return;
    }
    platform::CurrentActivity().OpenUrl(url);
}

void TalkingCollectionCell::OpenYoutubeUrl() {
    Open(youtubeUrl, "video");
    // The press is reported whether or not the address was opened, with the shown name at the end,
    // such as "Youtube_Drums".
    AnalyticsManager::Manager().SendInteractionEvent(
        Scene::Collection, InteractionType::ButtonPressed,
        "Youtube_" + (nameCell != nullptr ? nameCell->text : std::string()));
}

void TalkingCollectionCell::OpenTalking() {
    Open(talkingUrl, "store");
    AnalyticsManager::Manager().SendInteractionEvent(
        Scene::Collection, InteractionType::ButtonPressed,
        "GoToStore_" + (nameCell != nullptr ? nameCell->text : std::string()));
}

// Both parameters are taken by value, so the coroutine frame owns them and they outlast the
// caller's variables while it is suspended.
engine::Task TalkingCollectionCell::cargaIcono(engine::Handle<TalkingCollectionCell> cell,
                                               std::string url) {
    // Icons of the shipped documents are paths on the configuration host.
    const std::string address =
        url.starts_with('/') ? DataManager::Manager().configHost + url : url;
    std::shared_ptr<platform::HttpRequest> request = platform::Http().Get(address);
    // The reference stays good across the wait because request lives in the coroutine frame.
    auto finished = [&request] { return request->done(); };
    co_await engine::WaitUntil(finished);
    const platform::HttpResult& result = request->result();
    // A failed transport is logged with its error text, an unsuccessful reply with its status
    // code; in both cases the icon stays as it was.
    if (!result.transportOk || !platform::IsSuccessStatus(result.status)) {
        engine::log::Error("ERROR downloading texture icon: " + PrintableText(address) + " (" +
                           (result.transportOk ? "HTTP " + std::to_string(result.status)
                                               : PrintableText(result.error)) +
                           ")");
        co_return;
    }
    std::string why;
    const auto picture =
        platform::Pictures().Decode(result.body, TalkingCollectionCell::kIconLimits, why);
    // The request is released only after decoding, since result may refer into it; result must not
    // be read from here on.
    request.reset();
    if (!picture) {
        engine::log::Error("ERROR downloading texture icon: " + PrintableText(address) + " (" +
                           why + ")");
        co_return;
    }
    // The cell is looked up only now, after the wait, so no raw pointer to it is held while the
    // coroutine is suspended.
    TalkingCollectionCell* target = cell.Get();
    if (target == nullptr || target->icon == nullptr) {
        co_return;
    }
    engine::ui::Sprite sprite;
    sprite.name = "icon";
    sprite.texture = picture->texture;
    sprite.pixelSize = {static_cast<float>(picture->width), static_cast<float>(picture->height)};
    target->icon->sprite = sprite;
}

}  // namespace pelko
