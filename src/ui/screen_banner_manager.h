// The base of every scene controller: lays the screen out around the banner at creation and
// shows or hides the banner when a motion element raises SHOW_BANNER or HIDE_BANNER.
// Controllers run ScreenBannerManager::Awake() from their own creation step, before their
// own layout work.
#pragma once

#include "ui/ui_screen_resizer.h"

namespace pelko {

class ScreenBannerManager : public UIScreenResizer {
  public:
    ScreenBannerManager();

    void ShowBanner();
    void HideBanner();

  protected:
    void Awake() override;
};

}  // namespace pelko
