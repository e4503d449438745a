#pragma once
#include <string>

#include "engine/core/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect.h"

namespace uitest {

// A screen canvas laid out for a 1080 x 1920 portrait reference, with helpers to place
// elements the way a level file would.
struct UiFixture {
    engine::Runtime rt;
    engine::SceneObject* canvasObject = nullptr;
    engine::ui::Canvas* canvas = nullptr;
    engine::ui::CanvasScaler* scaler = nullptr;

    explicit UiFixture(int width = 1080, int height = 1920) {
        setScreen(width, height);
        canvasObject = rt.createObject("Canvas");
        canvas = canvasObject->addComponent<engine::ui::Canvas>();
        scaler = canvasObject->addComponent<engine::ui::CanvasScaler>();
        scaler->referenceResolution = {1080, 1920};
    }

    void setScreen(int width, int height) {
        rt.screen().width = width;
        rt.screen().height = height;
    }

    // An element with a rectangle under parent (the canvas when null).
    engine::ui::Rect* element(const std::string& name, engine::Vec2 anchorMin,
                              engine::Vec2 anchorMax, engine::Vec2 pivot, engine::Vec2 anchored,
                              engine::Vec2 sizeDelta, engine::SceneObject* parent = nullptr) {
        engine::SceneObject* o =
            rt.createObject(name, &(parent ? parent : canvasObject)->transform());
        auto* r = o->addComponent<engine::ui::Rect>();
        r->setAnchors(anchorMin, anchorMax);
        r->pivot = pivot;
        r->sizeDelta = sizeDelta;
        r->setAnchoredPosition(anchored);
        return r;
    }

    // A centred element of a given size at a canvas position (from the canvas centre).
    template <class C>
    C* at(const std::string& name, engine::Vec2 center, engine::Vec2 size,
          engine::SceneObject* parent = nullptr) {
        engine::ui::Rect* r =
            element(name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, center, size, parent);
        return r->object().addComponent<C>();
    }
};

}  // namespace uitest
