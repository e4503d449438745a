/*
 * Keeps a stack of carried pieces in step with a grid of cells and tells the pieces how to behave.
 * A put takes a cell, gives the piece its id and the piece below it, and appends it; a spend takes
 * from the top. Both then work out the swaying tail and the displayed count, which must come after
 * the list has changed because they are measured on its size.
 */
#include "toolkit/carry/gold/gold_bag.h"

#include <algorithm>

#include "engine/assets/registrar.h"
#include "toolkit/carry/queue_stuff_extensions.h"
#include "toolkit/flow/event_manager.h"

namespace Tamsel {

namespace {
const auto kRegistration = engine::Registrar<GoldBag>("GoldBag")
                               .field("smoothAll", &GoldBag::smoothAll)
                               .field("smoothCount", &GoldBag::smoothCount)
                               .field("moreThan", &GoldBag::moreThan)
                               .field("smoothSetting", &GoldBag::smoothSetting)
                               .field("UI", &GoldBag::UI);

IGoldStuff* stuffOf(engine::Transform* t) {
    return t ? t->object().getComponent<IGoldStuff>() : nullptr;
}
}  // namespace

void GoldBag::onStart() {
    startLocalPosition_ = transform().localPosition();
    engine::Transform* parent = transform().parent();
    holder = parent ? parent->object().getComponentInParent<IGoldBagHolder>() : nullptr;
}

bool GoldBag::Put(engine::SceneObject* item) {
    if (!item || stuff.IsFull()) return false;
    // The id must be on the item before its own Put runs, because GoldItem::Put reads it and does
    // nothing without one.
    QueueStuffExtensions::SetQueueStuffId(*item, stuff.Push());
    engine::Transform* last = myStuff.empty() ? nullptr : myStuff.back().get();
    if (IGoldStuff* gold = item->getComponent<IGoldStuff>()) gold->Put(&transform(), last);
    myStuff.emplace_back(&item->transform());
    if (smoothAll) smoothCount = std::max(static_cast<int>(myStuff.size()) - 2, 0);
    SmoothSet();
    UpdateUI();
    if (firstTrigger) {
        // Cleared before the event is raised, so a handler that puts another piece does not raise
        // it again.
        firstTrigger = false;
        EventManager::PlayerType.raise(&transform(), "FirstGold");
    }
    return true;
}

void GoldBag::DropAll() {
    for (const auto& piece : myStuff) {
        if (IGoldStuff* gold = stuffOf(piece.get())) gold->Drop();
    }
    myStuff = {};
    stuff.Clear();
    UpdateUI();
}

bool GoldBag::Spend(engine::Transform* target) {
    if (myStuff.empty()) return false;
    engine::Transform* top = myStuff.back().get();
    myStuff.pop_back();
    if (top) {
        stuff.Remove(*top);
        if (IGoldStuff* gold = stuffOf(top)) gold->Spend(target);
    }
    SmoothSet();
    UpdateUI();
    return true;
}

void GoldBag::Show(bool show) {
    for (const auto& piece : myStuff) {
        if (engine::Transform* t = piece.get()) t->object().setActive(show);
    }
}

float GoldBag::GetSpeed() {
    IGoldBagHolder* carrier = holder.get();
    // Without a carrier the speed is 0, which the pieces treat as standing still.
    return carrier ? carrier->GetSpeed() : 0;
}

engine::Transform* GoldBag::LastOne(engine::Transform* self) {
    for (auto it = myStuff.rbegin(); it != myStuff.rend(); ++it) {
        engine::Transform* t = it->get();
        if (t && t != self) return t;
    }
    return nullptr;
}

void GoldBag::SmoothSet() {
    const int n = static_cast<int>(myStuff.size());
    if (n < moreThan) return;
    // start is the first piece of the tail. With smoothCount 8 and moreThan 3, 12 pieces give
    // start 4: pieces 0 to 3 stay still, piece 4 gets place 0 and 15, and piece 11 gets place 7
    // and 15 - 1.5 * 7 = 4.5. With 5 pieces start is 0, but the moreThan test still keeps the
    // lowest three still.
    const int start = n - std::min(n, smoothCount);
    for (int i = 0; i < n; ++i) {
        IGoldStuff* gold = stuffOf(myStuff[static_cast<size_t>(i)].get());
        if (!gold) continue;
        if (i < start || i < moreThan) {
            gold->SmoothSet(false, smoothSetting.x, 0, smoothCount);
        } else {
            const int place = i - start;
            gold->SmoothSet(true, smoothSetting.x - smoothSetting.y * static_cast<float>(place),
                            place, smoothCount);
        }
    }
}

void GoldBag::UpdateUI() {
    engine::Transform* ui = UI.get();
    if (auto* count = ui ? ui->object().getComponent<IBagCount>() : nullptr) {
        count->BagCountChange(static_cast<int>(myStuff.size()));
    }
}

}  // namespace Tamsel
