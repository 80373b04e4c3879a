// One cell of the collection list: a promoted app's name, badge, colours and icon, with a
// button to its store page and, where it has one, a button to its video. Each cell is as wide
// as the list and a third as high.
#pragma once

#include <string>

#include "core/config_models.h"
#include "engine/component.h"
#include "engine/handle.h"
#include "engine/task.h"
#include "platform/pictures.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace pelko {

class TalkingCollectionCell : public engine::Component {
  public:
    engine::ui::Text* nameCell = nullptr;
    engine::ui::Button* youtubeButton = nullptr;
    engine::GameObject* newImage = nullptr;
    engine::ui::Button* talkingButton = nullptr;
    engine::ui::Text* talkingButtonText = nullptr;
    engine::ui::Image* featured = nullptr;
    engine::ui::Image* frame = nullptr;
    engine::ui::Image* background = nullptr;
    engine::ui::Image* icon = nullptr;
    std::string youtubeUrl;
    std::string talkingUrl;

    // What a downloaded icon may be before it is decoded.
    static constexpr platform::PictureLimits kIconLimits{256 * 1024, 512, 512};

    void SetName(const std::string& nameData);
    void SetYoutube(const std::string& url);
    void SetNew(bool isNew);
    void SetTalking(const std::string& url, bool isFree);
    void SetStyle(bool isFeatured, const ModelCellStyle& cellStyle);
    void OpenYoutubeUrl();
    void OpenTalking();

    // Downloads the icon at `url` (an address, or a path on the configuration host) into
    // `icon`; run by the caller's component, so it ends quietly if the cell is destroyed first.
    [[nodiscard]] static engine::Task cargaIcono(engine::Handle<TalkingCollectionCell> cell,
                                                 std::string url);

  protected:
    void Awake() override;

  private:
    void Open(const std::string& url, const char* what);
};

}  // namespace pelko
