#include "startup/loading_window.h"

#include <algorithm>

#include "core/data_manager.h"
#include "engine/frame_clock.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace pelko {

void LoadingWindow::Awake() {
    // Made at creation rather than at the first frame, so a load that reports in the frame the
    // window was built is not lost.
    control.assign(static_cast<std::size_t>(progresoMaximo), false);
    values.assign(static_cast<std::size_t>(progresoMaximo), false);
    // The bar is placed here too, so that such a report moves it from its empty position.
    if (barra != nullptr) {
        barra->anchoredPosition.x = -barra->CanvasRect().size().x;
        posInicial = currentPosition = nextPosition = barra->anchoredPosition.x;
    }
}

void LoadingWindow::Start() {
    isActive = true;
    if (texto != nullptr) {
        texto->text = DataManager::Manager().GetText().LOADING;
    }
}

void LoadingWindow::Loading(LoadingItems item, bool isLoaded) {
    const auto index = static_cast<std::size_t>(item);
    if (index >= control.size() || control[index]) {
        return;
    }
    control[index] = true;
    values[index] = isLoaded;
    if (isLoaded) {
        ++progreso;
        nextPosition = progreso < progresoMaximo ? posInicial / static_cast<float>(progresoMaximo) *
                                                       static_cast<float>(progresoMaximo - progreso)
                                                 : 0.0f;
    }
    const bool allReported = std::all_of(control.begin(), control.end(), [](bool c) { return c; });
    const bool anyFailed = std::any_of(values.begin(), values.end(), [](bool v) { return !v; });
    if (allReported && anyFailed) {
        ChangeToMainScene.Invoke(false);
    }
}

void LoadingWindow::Update() {
    if (!isActive) {
        return;
    }
    if (nextPosition > currentPosition) {
        currentPosition = std::min(currentPosition + velocity * time().deltaTime(), nextPosition);
        if (barra != nullptr) {
            barra->anchoredPosition.x = currentPosition;
        }
    }
    if (currentPosition == 0.0f) {
        ChangeToMainScene.Invoke(true);
    }
}

}  // namespace pelko
