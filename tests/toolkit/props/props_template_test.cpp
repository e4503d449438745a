/*
 * Parses a JSON object template, instantiates it in a Runtime and compares the component fields of
 * the result with the text. Path strings such as "/Hand/L" have to resolve to children of the
 * instance just made, so the expected pointers are looked up from that instance's own transform.
 */
#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/assets/object_template.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "toolkit/props/body_pose.h"
#include "toolkit/props/rotate_self.h"
#include "toolkit/props/trigger_inn_out.h"

using namespace engine;
using namespace Tamsel;

// Level files set the props' fields by name, references included.
TEST(PropsTemplate, FieldsAndReferencesComeFromTheFile) {
    Runtime rt;
    // Opened before the template is parsed, so the loop after instantiate sees errors from both
    // steps.
    ScopedLogCapture cap;
    auto tmpl = rt.system<Assets>().templateFromText(R"({
      "name": "Shrine",
      "components": [
        {"type": "RotateSelf", "fields": {"maxSpeed": 45, "direction": [1, 0, 0], "clockwise": false}},
        {"type": "TriggerInnOut", "fields": {"layerMask": 256, "system": "/Glow", "withOut": ["/Hand/L"]}},
        {"type": "BodyPose", "fields": {"headTarget": "/Head",
                                        "handsTarget": {"left": "/Hand/L", "right": "/Hand/R"}}}
      ],
      "children": [
        {"name": "Glow", "active": false},
        {"name": "Head"},
        {"name": "Hand", "children": [{"name": "L"}, {"name": "R"}]}
      ]
    })",
                                                     "shrine");
    ASSERT_TRUE(tmpl);
    SceneObject* o = tmpl->instantiate(rt);
    for (auto& line : cap->lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

    auto* spin = o->getComponent<RotateSelf>();
    EXPECT_EQ(spin->maxSpeed, 45);
    EXPECT_EQ(spin->direction, Vec3(1, 0, 0));
    EXPECT_FALSE(spin->clockwise);
    // The text gives no slowTime, so 3 is the component's own default, left untouched.
    EXPECT_EQ(spin->slowTime, 3);

    Transform* hands = o->transform().findChild("Hand");
    auto* trigger = o->getComponent<TriggerInnOut>();
    // 256 is 1 shifted left by 8, the mask with just bit 8 set.
    EXPECT_EQ(trigger->layerMask, layerBit(8));
    // Glow is inactive in the template, and the reference must still find it.
    EXPECT_EQ(trigger->system.get(), &o->transform().findChild("Glow")->object());
    ASSERT_EQ(trigger->withOut.size(), 1u);
    EXPECT_EQ(trigger->withOut[0].get(), hands->findChild("L"));

    auto* pose = o->getComponent<BodyPose>();
    EXPECT_EQ(pose->headTarget.get(), o->transform().findChild("Head"));
    EXPECT_EQ(pose->handsTarget.left.get(), hands->findChild("L"));
    EXPECT_EQ(pose->handsTarget.right.get(), hands->findChild("R"));
    // The text doesn't mention footsTarget, so the reference stays empty.
    EXPECT_FALSE(pose->footsTarget.left);
}
