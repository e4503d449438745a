/*
 * Drives the score board through its ScoreManager and checks the rows that UIScoreListView keeps
 * in playerList. A join, exit or score change on the table reaches the view, which takes rows from
 * the DictPool, sets their texts and places them. Shown places are 2 units apart starting at y 0,
 * and a row without a place has myIndex -1. Moves and fades take time, so tests that check
 * positions or opacity run some frames first.
 */
#include <gtest/gtest.h>

#include "engine/assets/registrar.h"
#include "engine/ui/opacity_group.h"
#include "toolkit/pool/dict_pool.h"
#include "toolkit/score/score_manager.h"
#include "toolkit/score/ui_score_list_view.h"
#include "toolkit/ui/widget_fixture.h"

using namespace engine;
using namespace Tamsel;

namespace {

// Builds a row's widgets the way a designer's row template holds them: name and score
// texts, a background and a crown, over a hidden row.
struct TestRowLook : Component {
    void onCreate() override {
        // The row's UIScoreItem must already be on the object here, because its fields are filled
        // at once.
        auto* item = getComponent<UIScoreItem>();
        auto widget = [this](const char* name) {
            return runtime().createObject(name, &transform());
        };
        item->playerName = widget("Name")->addComponent<ui::Text>();
        item->score = widget("Score")->addComponent<ui::Text>();
        item->background = widget("Background")->addComponent<ui::Image>();
        item->crown = widget("Crown")->addComponent<ui::Image>();
        item->spritePlayer.texture = "ui/row_player.png";
        item->spriteNormal.texture = "ui/row.png";
        // Rows start transparent, so an alpha of 1 later on proves that the view has shown the
        // row.
        object().addComponent<ui::OpacityGroup>()->alpha = 0;
    }
};
const auto kRowLook = Registrar<TestRowLook>("TestRowLook");

struct Board : widget_test::WidgetTest {
    Board() {
        // The view takes its rows from this pool, so the pool has to exist before the first join.
        rt.createObject("DictPool")->addComponent<DictPool>();
        table = ScoreManager::Instance();
        SceneObject* o = rt.createObject("Board", &canvasObject->transform());
        view = o->addComponent<UIScoreListView>();
        view->parentTrans = &rt.createObject("Rows", &o->transform())->transform();
        view->oneItem = rt.system<Assets>().templateFromText(
            R"({"name": "Row", "components": [{"type": "UIScoreItem"}, {"type": "TestRowLook"}]})",
            "row.json");
        rt.frame(kFrame);  // the view starts listening
    }
    // Creates a character and enters it in the table. The protagonist gets blue and the others
    // red, which lets a test tell from a background's colour whose entry the row was set up from.
    Transform* join(const char* name, int score, bool protagonist = false) {
        Transform* t = &rt.createObject(name)->transform();
        table->Join(t, protagonist, protagonist ? Color(0, 0, 1, 1) : Color(1, 0, 0, 1), score);
        return t;
    }
    // Rows are matched by character and not by place, so the result stays valid while the order
    // changes. Null means the character has no row.
    UIScoreItem* row(const Transform* who) {
        for (auto& r : view->playerList) {
            if (r.player.get() == who) return r.ui.get();
        }
        return nullptr;
    }
    static float y(UIScoreItem* r) { return r->transform().localPosition().y; }
    static float alpha(UIScoreItem* r) { return r->getComponent<ui::OpacityGroup>()->alpha; }

    ScoreManager* table;
    UIScoreListView* view;
};

}  // namespace

TEST_F(Board, RowsAreSetUpFromTheirEntriesOnePerCharacter) {
    Transform* me = join("Me", 3, true);
    Transform* rival = join("Rival", 7);
    ASSERT_EQ(view->playerList.size(), 2u);
    UIScoreItem* mine = row(me);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->object().name(), "Row");
    EXPECT_EQ(mine->transform().parent(), view->parentTrans.get());
    EXPECT_EQ(mine->playerName->text, "Me");
    EXPECT_EQ(mine->score->text, "3");
    EXPECT_EQ(mine->background->sprite.texture, "ui/row_player.png");
    EXPECT_EQ(mine->background->color, Color(0, 0, 1, 1));
    EXPECT_EQ(row(rival)->background->sprite.texture, "ui/row.png");
    // Places count from 0: Rival leads with 7 points, so Me with 3 is at index 1.
    EXPECT_EQ(mine->myIndex, 1);
    EXPECT_TRUE(view->playerInTop);

    view->PlayerChange();
    EXPECT_EQ(view->playerList.size(), 2u) << "no second row for anyone";

    // Rows go back to the pool whole and come out again for the next board.
    view->CleanList();
    EXPECT_TRUE(view->playerList.empty());
    EXPECT_FALSE(mine->object().activeSelf());
    // CleanList emptied the list but the characters are still in the table, so this update builds
    // both rows again. The old row turning active shows that it was reused.
    view->PlayerChange();
    EXPECT_EQ(view->playerList.size(), 2u);
    EXPECT_TRUE(mine->object().activeSelf());
}

TEST_F(Board, ProtagonistOnSeventhPlaceOfEightSitsBelowTheShownPlaces) {
    Transform* r6 = join("R6", 200);
    Transform* r7 = join("R7", 190);
    std::vector<Transform*> others;
    for (int i = 1; i <= 5; ++i) {
        std::string name = "R";
        name += std::to_string(i);
        // Gives R1 to R5 the scores 100, 90, 80, 70 and 60, all below R6 and R7 and above the
        // protagonist's 50.
        others.push_back(join(name.c_str(), 110 - 10 * i));
    }
    Transform* me = join("Me", 50, true);
    run(0.5f);
    EXPECT_FLOAT_EQ(y(row(r6)), 0);
    EXPECT_FLOAT_EQ(alpha(row(r6)), 1);
    // Five places fill y 0 to -8, so the extra row for the protagonist is at -2 * 5 = -10.
    EXPECT_FLOAT_EQ(y(row(me)), -10) << "last of eight, shown directly below the five";
    EXPECT_FLOAT_EQ(alpha(row(me)), 1);
    EXPECT_EQ(row(others[4])->myIndex, -1);
    EXPECT_FLOAT_EQ(alpha(row(others[4])), 0) << "never shown: keeps the template's look";

    // R6 and R7 fall to places 5 and 7; the protagonist is seventh of eight. (A hidden row
    // stays where the next update finds it, so each drop gets time to slide.)
    table->SubScore(r6, 145);
    run(0.5f);
    // 190 - 150 leaves R7 with 40, the lowest score. The order is now R1 to R5, R6, Me, R7, so the
    // ranking counted from 0 is 6.
    table->SubScore(r7, 150);
    PlayerScore* entry = nullptr;
    ASSERT_EQ(table->GetPlayerRanking(entry), 6);
    run(0.5f);

    for (int place = 0; place < 5; ++place) {
        UIScoreItem* r = row(others[static_cast<size_t>(place)]);
        EXPECT_EQ(r->myIndex, place);
        EXPECT_FLOAT_EQ(y(r), -2.0f * place);
        EXPECT_FLOAT_EQ(alpha(r), 1);
    }
    EXPECT_FLOAT_EQ(y(row(me)), -10);
    EXPECT_FLOAT_EQ(alpha(row(me)), 1) << "hidden and shown again on every update: ends opaque";
    EXPECT_FALSE(view->playerInTop);
    for (Transform* dropped : {r6, r7}) {
        EXPECT_EQ(row(dropped)->myIndex, -1);
        // Dropped rows slide to one step below the protagonist's row at -10, and fade out there.
        EXPECT_FLOAT_EQ(y(row(dropped)), -12);
        EXPECT_FLOAT_EQ(alpha(row(dropped)), 0);
    }
}

TEST_F(Board, CrownShowsOnTheTopRowOnlyWhileItsScoreIsAboveZero) {
    Transform* a = join("A", 0);
    Transform* b = join("B", 0, true);
    auto crowned = [&](Transform* t) { return row(t)->crown->object().activeSelf(); };
    EXPECT_FALSE(crowned(a));
    EXPECT_FALSE(crowned(b)) << "an all-zero table has no crown";
    table->AddScore(b, 1);
    EXPECT_TRUE(crowned(b));
    EXPECT_FALSE(crowned(a));
    table->AddScore(a, 2);
    EXPECT_TRUE(crowned(a));
    EXPECT_FALSE(crowned(b));
    // 2 - 5 puts A at -3, so B leads again with 1 point and takes the crown back.
    table->SubScore(a, 5);
    EXPECT_FALSE(crowned(a));
    EXPECT_TRUE(crowned(b));
}

TEST_F(Board, RowOfACharacterThatLeftIsHidden) {
    Transform* a = join("A", 5);
    Transform* b = join("B", 3);
    run(0.3f);
    table->Exit(a);
    run(0.3f);
    // The row stays in playerList after its character has left. It loses its place and fades out,
    // but its last score text isn't rewritten.
    EXPECT_EQ(row(a)->myIndex, -1);
    EXPECT_FLOAT_EQ(alpha(row(a)), 0);
    EXPECT_EQ(row(a)->score->text, "5");
    EXPECT_EQ(row(b)->myIndex, 0);
    EXPECT_FLOAT_EQ(y(row(b)), 0);
}

TEST_F(Board, ShowRequestsGoToTheBoardsGraph) {
    widget_test::EventRecord shows(rt, view->object(), {"Show"});
    view->SetUp();
    view->EndShow();
    EXPECT_EQ(shows.lines, (std::vector<std::string>{"Show(true)", "Show(false)"}));
}

TEST_F(Board, MissingPoolOrRowComponentIsReported) {
    // Swapped before the first join, so no row from the usual template has been made yet.
    view->oneItem = rt.system<Assets>().templateFromText(R"({"name": "Bare"})", "bare.json");
    join("A", 1);
    EXPECT_TRUE(view->playerList.empty());
    EXPECT_TRUE(cap->contains("the row template has no UIScoreItem"));

    // The template is still the bare one, so the new message shows that the absent pool is
    // reported as well.
    rt.destroyImmediate(&DictPool::instance->object());
    join("B", 1);
    EXPECT_TRUE(cap->contains("there is no DictPool in the scene"));
}
