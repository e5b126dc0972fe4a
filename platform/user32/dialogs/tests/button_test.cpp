// The "Button" class: clicks, check states and what the parent is told.
#include "test_dialogs.h"

namespace w95 {
namespace {

class ButtonTest : public DialogTest {};

TEST_F(ButtonTest, AClickTellsTheParentAndTogglesOnlyTheAutomaticKinds) {
    struct Case {
        DWORD style;
        std::vector<LRESULT> checksAfterClicks;  // BM_GETCHECK after each of three clicks
    };
    // Three clicks take the three-state box through its whole cycle, from checked (1) and
    // indeterminate (2) back to unchecked (0). An automatic radio button stays checked however
    // often it is clicked.
    const Case cases[] = {
        {BS_PUSHBUTTON, {0, 0, 0}},   {BS_CHECKBOX, {0, 0, 0}},  // the parent checks it when it wants to
        {BS_AUTOCHECKBOX, {1, 0, 1}}, {BS_AUTO3STATE, {1, 2, 0}}, {BS_AUTORADIOBUTTON, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        HWND button = MakeControl("Button", c.style, 7, "&Go");
        // Stops the test here, since the messages below need a real window.
        ASSERT_NE(button, nullptr);
        std::vector<LRESULT> checks;
        for (int i = 0; i < 3; ++i) {
            SendMessageA(button, BM_CLICK, 0, 0);
            checks.push_back(SendMessageA(button, BM_GETCHECK, 0, 0));
        }
        EXPECT_EQ(checks, c.checksAfterClicks) << "style " << c.style;
        // Exactly three clicks are expected for each style, even where the check never changes, so
        // none may carry over from the style before.
        EXPECT_EQ(TakeNotifications(), (std::vector<Notification>(3, {7, BN_CLICKED}))) << "style " << c.style;
        DestroyWindow(button);
    }
}

TEST_F(ButtonTest, AutomaticRadioButtonsCheckOneOfTheirGroup) {
    // WS_GROUP on the first and fourth buttons marks where a group starts, so creation order
    // matters: 1 to 3 form one group and 4 begins the next.
    HWND first = MakeControl("Button", BS_AUTORADIOBUTTON | WS_GROUP, 1);
    HWND second = MakeControl("Button", BS_AUTORADIOBUTTON, 2);
    HWND third = MakeControl("Button", BS_AUTORADIOBUTTON, 3);
    HWND nextGroup = MakeControl("Button", BS_AUTORADIOBUTTON | WS_GROUP, 4);
    // Checked beforehand, so that a click reaching past its own group would show up as a cleared
    // button.
    SendMessageA(nextGroup, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(first, BM_CLICK, 0, 0);
    // The first button was checked by the click before, so this one must both check the third and
    // clear the first.
    SendMessageA(third, BM_CLICK, 0, 0);
    EXPECT_EQ(SendMessageA(first, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(second, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(third, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageA(nextGroup, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group is left alone";
}

TEST_F(ButtonTest, TheMouseAndTheSpaceBarClickAndADisabledButtonDoesNot) {
    HWND button = MakeControl("Button", BS_AUTOCHECKBOX, 9);
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The button must look pushed between press and release, before any click is reported.
    EXPECT_EQ(SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(500, 5));  // released outside: no click
    SendMessageA(button, WM_KEYDOWN, VK_SPACE, 0);
    SendMessageA(button, WM_KEYUP, VK_SPACE, 0);
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{9, BN_CLICKED}, {9, BN_CLICKED}}));
    // The two clicks that counted took the check from 0 to 1 and back to 0; a third from the
    // outside release would have left it checked.
    EXPECT_EQ(SendMessageA(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EnableWindow(button, FALSE);
    SendMessageA(button, BM_CLICK, 0, 0);
    // The earlier clicks were already taken above, so anything found here would come from the
    // disabled button.
    EXPECT_TRUE(TakeNotifications().empty());
}

TEST_F(ButtonTest, CheckStatesAndStylesAreSetAsAsked) {
    HWND box = MakeControl("Button", BS_CHECKBOX, 3);
    HWND threeState = MakeControl("Button", BS_3STATE, 4);
    HWND push = MakeControl("Button", BS_DEFPUSHBUTTON | BS_NOTIFY, 5);
    SendMessageA(box, BM_SETCHECK, BST_INDETERMINATE, 0);
    SendMessageA(threeState, BM_SETCHECK, BST_INDETERMINATE, 0);
    // A push button has no check state, so this message must leave it unchecked.
    SendMessageA(push, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED) << "a two-state box has no third state";
    EXPECT_EQ(SendMessageA(threeState, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    EXPECT_EQ(SendMessageA(push, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageA(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    // Swaps the default kind for the plain one, which the dialog code must then report. BS_NOTIFY
    // is not passed again, so its survival shows that the other style bits are kept.
    SendMessageA(push, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    EXPECT_EQ(SendMessageA(push, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    EXPECT_TRUE(GetWindowLongA(push, GWL_STYLE) & BS_NOTIFY) << "only the kind changes";
    // A group box is a Button by class but answers like a label, since it takes no input.
    EXPECT_EQ(SendMessageA(MakeControl("Button", BS_GROUPBOX, 6), WM_GETDLGCODE, 0, 0), DLGC_STATIC);
    EXPECT_EQ(SendMessageA(MakeControl("Static", SS_LEFT, 8), WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

}  // namespace
}  // namespace w95
