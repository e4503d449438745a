/*
 * Holds one gold and one gem balance and moves every change along the same path: adjust the
 * balance, raise the change event, then count the display to the new value. The Auto methods pick
 * the paying or receiving path by sign. The counts are run by CurrencyCount, with cacheUpdate as
 * the single handle for the running one.
 */
#include "toolkit/currency/currency_manager.h"

#include "engine/assets/registrar.h"
#include "engine/ui/text.h"
#include "toolkit/currency/currency_count.h"
#include "toolkit/flow/event_manager.h"

namespace Tamsel {

namespace {
const auto kRegistration = engine::Registrar<CurrencyManager>("CurrencyManager")
                               .field("hasGold", &CurrencyManager::hasGold)
                               .field("myGold", &CurrencyManager::myGold)
                               .field("goldText", &CurrencyManager::goldText)
                               .field("hasGem", &CurrencyManager::hasGem)
                               .field("myGem", &CurrencyManager::myGem)
                               .field("gemText", &CurrencyManager::gemText)
                               .field("time", &CurrencyManager::time);
}  // namespace

void CurrencyManager::onStart() {
    // The bool is ignored, so either value of GameType redraws. Passing this as the owner ties the
    // listener to the component, whose raw pointer the lambda captures.
    EventManager::GameType.add(
        [this](bool) {
            if (hasGold) UpdateUI(goldText.get(), myGold, 0);
            if (hasGem) UpdateUI(gemText.get(), myGem, 0);
        },
        this);
}

bool CurrencyManager::PayGold(int gold, float t) {
    // Spending the exact balance is allowed: 1000 from 1000 leaves 0.
    if (myGold < gold) return false;
    myGold -= gold;
    // Raised after the subtraction, so a listener that calls Gold() sees the new balance. The
    // amount is passed unsigned by direction; the bool tells spent from received.
    EventManager::GoldChange.raise(false, gold);
    UpdateUI(goldText.get(), myGold, t);
    return true;
}

void CurrencyManager::GetGold(int gold, float t) {
    myGold += gold;
    EventManager::GoldChange.raise(true, gold);
    UpdateUI(goldText.get(), myGold, t);
}

bool CurrencyManager::AutoGold(int gold, float t) {
    if (gold > 0) return PayGold(gold, t);
    // An amount of -50 is received as 50; zero also takes this branch.
    GetGold(-gold, t);
    return true;
}

// Not gated by hasGem, which only decides whether onStart's listener redraws the gems.
bool CurrencyManager::PayGem(int gem, float t) {
    if (myGem < gem) return false;
    myGem -= gem;
    EventManager::GemChange.raise(false, gem);
    UpdateUI(gemText.get(), myGem, t);
    return true;
}

void CurrencyManager::GetGem(int gem, float t) {
    myGem += gem;
    EventManager::GemChange.raise(true, gem);
    UpdateUI(gemText.get(), myGem, t);
}

bool CurrencyManager::AutoGem(int gem, float t) {
    if (gem > 0) return PayGem(gem, t);
    GetGem(-gem, t);
    return true;
}

void CurrencyManager::UpdateUI(engine::ui::Text* text, int to, float t) {
    // A null text makes CountTo return at once, so a balance without a display still changes and
    // is announced. A t of 0 becomes the time field.
    CurrencyCount::CountTo(cacheUpdate, text, to, t, time);
}

}  // namespace Tamsel
