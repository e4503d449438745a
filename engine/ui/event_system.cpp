/*
 * Turns pointer positions and button changes into enter, exit, move, press, drag and click calls
 * on UI components. Each press or release first goes through pointerMove(), which refreshes the
 * hit object and the hover chain. A press then records which objects take the click and the drag,
 * and those records last until the release. Objects are remembered by handle, since receivers may
 * destroy them between or during calls. Submit and cancel skip the pointer and click a button
 * found through the drawing order.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/draw_order.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_raycast.h"

namespace engine::ui {

namespace {

template <class R>
bool hasReceiver(const SceneObject& o) {
    for (const auto& c : o.components()) {
        if (!c->isDestroyed() && c->isActiveAndEnabled() && dynamic_cast<R*>(c.get())) return true;
    }
    return false;
}

// The nearest object at or above `from` with a live receiver of this kind.
template <class R>
SceneObject* findReceiver(SceneObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent()) {
        if (hasReceiver<R>(t->object())) return &t->object();
    }
    return nullptr;
}

// Calls every live receiver of this kind on the object. Receivers may change the object
// while we go, so they are held by handle.
template <class R, class Call>
void deliver(SceneObject* target, Call call) {
    if (!target) return;
    std::vector<Handle<Component>> receivers;
    for (const auto& c : target->components()) {
        if (dynamic_cast<R*>(c.get())) receivers.emplace_back(c.get());
    }
    // State is checked just before each call, because an earlier receiver may have destroyed or
    // disabled a later one.
    for (const Handle<Component>& h : receivers) {
        Component* c = h.get();
        if (!c || c->isDestroyed() || !c->isActiveAndEnabled()) continue;
        call(*dynamic_cast<R*>(c));
    }
}

// Lists the leaf first and the root last; updateHover() relies on this order.
std::vector<Handle<SceneObject>> chainOf(SceneObject* leaf) {
    std::vector<Handle<SceneObject>> chain;
    for (Transform* t = leaf ? &leaf->transform() : nullptr; t; t = t->parent()) {
        chain.emplace_back(&t->object());
    }
    return chain;
}

bool inChain(const std::vector<Handle<SceneObject>>& chain, SceneObject* o) {
    return std::any_of(chain.begin(), chain.end(),
                       [o](const Handle<SceneObject>& h) { return h.get() == o; });
}

}  // namespace

void EventSystem::onEnable() {
    current_ = this;
}

void EventSystem::onDisable() {
    // Another event system may have become current since; disabling this one must not clear it.
    if (current_.get() == this) current_.reset();
}

SceneObject* EventSystem::hitAt(Vec2 position) const {
    std::vector<UiHit> hits = raycastUi(runtime(), position);
    return hits.empty() ? nullptr : &hits.front().graphic->object();
}

// Compares the old and new chains from hit object to root, sending exits first and then enters.
// Moving between two children of one panel reaches the children, while the panel, being in both
// chains, gets neither call.
void EventSystem::updateHover(SceneObject* hit) {
    std::vector<Handle<SceneObject>> chain = chainOf(hit);
    for (const Handle<SceneObject>& h : hoverChain_) {
        SceneObject* o = h.get();
        if (o && !inChain(chain, o))
            deliver<PointerExitReceiver>(o, [&](auto& r) { r.onPointerExit(pointer_); });
    }
    std::vector<Handle<SceneObject>> before = std::move(hoverChain_);
    // Stored before the enter calls, so the member already describes the new hover state while
    // receivers run; the loop below uses the local copy.
    hoverChain_ = chain;
    // Enter from the outermost newcomer inwards.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        SceneObject* o = it->get();
        if (o && !inChain(before, o))
            deliver<PointerEnterReceiver>(o, [&](auto& r) { r.onPointerEnter(pointer_); });
    }
}

void EventSystem::pointerMove(Vec2 position) {
    // The first position has nothing to be compared with, so its delta is zero rather than a jump
    // from the origin.
    pointer_.delta = hasPosition_ ? position - pointer_.position : Vec2(0, 0);
    pointer_.position = position;
    hasPosition_ = true;
    SceneObject* hit = hitAt(position);
    pointer_.hit = hit;
    updateHover(hit);
    if (down_ && pointer_.delta != Vec2(0, 0)) {
        // Goes to the object chosen at the press, even when the pointer has since left it.
        deliver<PointerDragReceiver>(dragTarget_.get(),
                                     [&](auto& r) { r.onPointerDrag(pointer_); });
    }
}

void EventSystem::pointerDown(Vec2 position, int button) {
    pointerMove(position);
    pointer_.button = button;
    pointer_.pressPosition = position;
    SceneObject* hit = pointer_.hit.get();
    SceneObject* downTarget = findReceiver<PointerDownReceiver>(hit);
    clickTarget_ = findReceiver<PointerClickReceiver>(hit);
    dragTarget_ = findReceiver<PointerDragReceiver>(hit);
    // Without a press receiver the click target counts as pressed, and so gets the release call in
    // pointerUp().
    pointer_.pressed = downTarget ? downTarget : clickTarget_.get();
    down_ = true;
    deliver<PointerDownReceiver>(downTarget, [&](auto& r) { r.onPointerDown(pointer_); });
}

void EventSystem::pointerUp(Vec2 position, int button) {
    // Runs while down_ is still set, so a last movement reaches the drag target before the
    // release.
    pointerMove(position);
    pointer_.button = button;
    // A release without a recorded press just moves the pointer.
    if (!down_) return;
    down_ = false;
    deliver<PointerUpReceiver>(pointer_.pressed.get(), [&](auto& r) { r.onPointerUp(pointer_); });
    // A click needs the release over the receiver that took the press.
    SceneObject* clickHere = findReceiver<PointerClickReceiver>(pointer_.hit.get());
    // Both ends were searched upwards from the hit object, so pressing a button's label and
    // releasing on its background still clicks. The search here follows the release call, so a
    // receiver disabled by that call gets no click.
    if (clickHere && clickHere == clickTarget_.get()) {
        deliver<PointerClickReceiver>(clickHere, [&](auto& r) { r.onPointerClick(pointer_); });
    }
    pointer_.pressed.reset();
    clickTarget_.reset();
    dragTarget_.reset();
}

namespace {
// Drawn last is on top: the last shown, interactable button of the kind in drawing order.
Button* topmostButton(Runtime& rt, bool Button::*kind) {
    Handle<Button> top;
    // Each match replaces the one before. The button is looked up on the graphic's own object, so
    // one whose object has no graphic is not found.
    forEachGraphicInDrawOrder(rt, [&](const PlacedGraphic& p) {
        auto* b = p.graphic.object().getComponent<Button>();
        if (b && b->*kind && b->isActiveAndEnabled() && b->isInteractable()) top = b;
    });
    return top.get();
}
}  // namespace

bool EventSystem::clickButton(Button* b) {
    if (!b) return false;
    // A copy, so the made-up hit and press do not disturb the real pointer's state.
    PointerEvent e = pointer_;
    e.hit = &b->object();
    e.pressed = &b->object();
    // Called on the button directly, so other click receivers on its object are not told.
    b->onPointerClick(e);
    return true;
}

bool EventSystem::submit() {
    return clickButton(topmostButton(runtime(), &Button::isDefault));
}

bool EventSystem::cancel() {
    return clickButton(topmostButton(runtime(), &Button::isCancel));
}

bool EventSystem::isPointerOverUi(Vec2 position) const {
    return !raycastUi(runtime(), position).empty();
}

bool EventSystem::isPointerOverGameObject() const {
    // False until the first pointer event, as there is no position to test yet.
    return hasPosition_ && isPointerOverUi(pointer_.position);
}

SceneObject* EventSystem::hovered() const {
    return pointer_.hit.get();
}

}  // namespace engine::ui
