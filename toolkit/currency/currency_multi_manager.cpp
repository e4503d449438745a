/*
 * Keeps gold and gem balances per character and applies payments and receipts to whichever
 * character is named. A change goes to the balance first, then to the event, then to the display
 * if the character is the protagonist, and for gold also to ScoreManager when WithScore is set.
 * Join has to come before gold can be paid or received, because a character without an entry is
 * refused or ignored.
 */
#include "toolkit/currency/currency_multi_manager.h"

#include "engine/assets/registrar.h"
#include "engine/ui/text.h"
#include "toolkit/currency/currency_count.h"
#include "toolkit/flow/event_manager.h"
#include "toolkit/score/score_manager.h"

namespace Tamsel {

namespace {
const auto kRegistration = engine::Registrar<CurrencyMultiManager>("CurrencyMultiManager")
                               .field("WithScore", &CurrencyMultiManager::WithScore)
                               .field("player", &CurrencyMultiManager::player)
                               .field("hasGold", &CurrencyMultiManager::hasGold)
                               .field("goldText", &CurrencyMultiManager::goldText)
                               .field("defaultGold", &CurrencyMultiManager::defaultGold)
                               .field("hasGem", &CurrencyMultiManager::hasGem)
                               .field("gemText", &CurrencyMultiManager::gemText)
                               .field("time", &CurrencyMultiManager::time);
}  // namespace

void CurrencyMultiManager::onStart() {
    // Redraws on either value of GameType, without delay logic of its own: the 0 passed on means
    // the time field. Bound to this so that the listener belongs to the component.
    EventManager::GameType.add(
        [this](bool) {
            engine::Transform* p = player.get();
            if (!p) return;
            // A player without an entry yields a null pointer and leaves the text as it was,
            // rather than showing 0.
            if (const int* gold = goldList.find(p); hasGold && gold) {
                UpdateUI(goldText.get(), *gold, 0);
            }
            if (const int* gem = gemList.find(p); hasGem && gem) {
                UpdateUI(gemText.get(), *gem, 0);
            }
        },
        this);
}

void CurrencyMultiManager::Join(engine::Transform* p, bool protagonist) {
    // The insertion itself is the duplicate test. A repeated Join stops here, so it resets no
    // balance, does not change player and does not join the score table again.
    if (!goldList.emplace(p, defaultGold).second) return;
    if (protagonist) player = p;
    if (WithScore) {
        // Blue for the protagonist, red for everyone else.
        const engine::Color colour =
            protagonist ? engine::Color{0, 0, 1, 1} : engine::Color{1, 0, 0, 1};
        // The score starts at the same defaultGold as the balance, so the equal additions and
        // subtractions made later keep the two in step.
        ScoreManager::Instance()->Join(p, protagonist, colour, defaultGold);
    }
}

bool CurrencyMultiManager::PayGold(engine::Transform* target, int gold, float t) {
    int* balance = goldList.find(target);
    // An unknown character and a short balance both give false, before any event or score change.
    if (!balance || *balance < gold) return false;
    *balance -= gold;
    // The event carries the direction and the amount but not the character, and it is raised for
    // others as well as the protagonist.
    EventManager::GoldChange.raise(false, gold);
    if (IsProtagonist(target)) UpdateUI(goldText.get(), *balance, t);
    // Subtracts the same amount as the balance lost, to keep the score equal to the gold.
    if (WithScore) ScoreManager::Instance()->SubScore(target, gold);
    return true;
}

void CurrencyMultiManager::GetGold(engine::Transform* target, int gold, float t) {
    int* balance = goldList.find(target);
    // A character without a balance receives nothing, and no event is raised.
    if (!balance) return;
    *balance += gold;
    EventManager::GoldChange.raise(true, gold);
    if (IsProtagonist(target)) UpdateUI(goldText.get(), *balance, t);
    if (WithScore) ScoreManager::Instance()->AddScore(target, gold);
}

bool CurrencyMultiManager::AutoGold(engine::Transform* target, int gold, float t) {
    // Only positive amounts are payments; -30 is passed on as a receipt of 30.
    if (gold > 0) return PayGold(target, gold, t);
    GetGold(target, -gold, t);
    return true;
}

bool CurrencyMultiManager::PayGem(engine::Transform* target, int gem, float t) {
    int* balance = gemList.find(target);
    // The same test as for gold, but gems are never mirrored into the score, whatever WithScore
    // says.
    if (!balance || *balance < gem) return false;
    *balance -= gem;
    EventManager::GemChange.raise(false, gem);
    if (IsProtagonist(target)) UpdateUI(gemText.get(), *balance, t);
    return true;
}

void CurrencyMultiManager::GetGem(engine::Transform* target, int gem, float t) {
    int* balance = gemList.find(target);
    if (!balance) return;
    *balance += gem;
    EventManager::GemChange.raise(true, gem);
    if (IsProtagonist(target)) UpdateUI(gemText.get(), *balance, t);
}

bool CurrencyMultiManager::AutoGem(engine::Transform* target, int gem, float t) {
    // Splits by sign as AutoGold does, so zero counts as a receipt.
    if (gem > 0) return PayGem(target, gem, t);
    GetGem(target, -gem, t);
    return true;
}

bool CurrencyMultiManager::IsProtagonist(engine::Transform* target) const {
    // Without the null test, a null target would match an empty player handle.
    return target && player.get() == target;
}

void CurrencyMultiManager::UpdateUI(engine::ui::Text* text, int to, float t) {
    // Both currencies pass the same cacheUpdate, so starting a count stops the one before it.
    CurrencyCount::CountTo(cacheUpdate, text, to, t, time);
}

}  // namespace Tamsel
