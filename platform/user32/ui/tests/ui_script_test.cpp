/*
 * Checks how a UI script is parsed into rules and how a shown box, dialog or window finds its
 * rule. The tests parse short scripts held in string literals, then look at the rules and problems
 * directly or pass a made-up ShownThing to Find. Rules are told apart by the line number of their
 * "on" head, so adding or removing a line in a literal changes the expected numbers.
 */
#include "user32/ui/ui_script.h"

#include <gtest/gtest.h>

using namespace w95::ui;

// A box has neither a dialog id nor a window class, so these stay 0 and empty.
static ShownThing Box(const std::string& caption, const std::string& text) {
    return {RuleTarget::MessageBox, "SCHEDULE.EXE", 0, caption, text, ""};
}

// "#32770" is the class Windows gives its standard dialogs.
static ShownThing Dialog(int id, const std::string& caption) {
    return {RuleTarget::Dialog, "SCHEDULE.EXE", id, caption, "", "#32770"};
}

static ShownThing Window(const std::string& className, const std::string& caption) {
    return {RuleTarget::Window, "SEARCH.EXE", 0, caption, "", className};
}

TEST(UiScriptTest, RulesCarryTheirMatchesAndActionsInOrder) {
    UiScript script = UiScript::Parse(
        "# the shutdown question\n"
        "on messagebox caption=\"Scheduler Monitor\" text=\"Do you REALLY*\"\n"
        "    press No\n"
        "\n"
        "on dialog id=101 program=SCHEDULE.EXE\n"
        "    set 1000 \"two\\nlines\"\n"
        "    check 1002\n"
        "    uncheck 1003\n"
        "    select 1004 \"C:\\\\WINDOWS\"\n"
        "    press \"&View Changes...\"\n");
    ASSERT_TRUE(script.Problems().empty());
    ASSERT_EQ(script.Rules().size(), 2u);
    const ScriptRule& box = script.Rules()[0];
    EXPECT_EQ(box.line, 2);
    EXPECT_EQ(box.target, RuleTarget::MessageBox);
    EXPECT_EQ(box.caption, "Scheduler Monitor");
    EXPECT_EQ(box.text, "Do you REALLY*");
    ASSERT_EQ(box.actions.size(), 1u);
    EXPECT_EQ(box.actions[0].kind, ActionKind::Press);
    EXPECT_EQ(box.actions[0].target, "No");

    const ScriptRule& dialog = script.Rules()[1];
    EXPECT_EQ(dialog.dialogId, 101);
    EXPECT_EQ(dialog.program, "SCHEDULE.EXE");
    ASSERT_EQ(dialog.actions.size(), 5u);
    EXPECT_EQ(dialog.actions[0].kind, ActionKind::Set);
    EXPECT_EQ(dialog.actions[0].target, "1000");
    EXPECT_EQ(dialog.actions[0].value, "two\nlines");
    EXPECT_EQ(dialog.actions[1].kind, ActionKind::Check);
    EXPECT_EQ(dialog.actions[2].kind, ActionKind::Uncheck);
    EXPECT_EQ(dialog.actions[3].kind, ActionKind::Select);
    EXPECT_EQ(dialog.actions[3].value, "C:\\WINDOWS");
    // The mnemonic mark is kept by the parser; it is for the comparison of labels to ignore it.
    EXPECT_EQ(dialog.actions[4].target, "&View Changes...");
}

TEST(UiScriptTest, TheFirstMatchingRuleWins) {
    UiScript script = UiScript::Parse(
        "on dialog id=101\n  press 2\n"
        "on messagebox text=\"*not found\"\n  press OK\n"
        "on any caption=\"Scheduler*\"\n  press Cancel\n"
        "on any\n  press Yes\n");
    ASSERT_TRUE(script.Problems().empty());
    // Lines count from 1, so 0 can stand for no matching rule.
    auto lineOf = [&](const ShownThing& shown) {
        const ScriptRule* rule = script.Find(shown);
        return rule ? rule->line : 0;
    };
    EXPECT_EQ(lineOf(Dialog(101, "Notepad Monitor")), 1);
    EXPECT_EQ(lineOf(Dialog(102, "Scheduler Monitor")), 5);
    EXPECT_EQ(lineOf(Box("Notepad Monitor", "SCHEDV.VXD NOT FOUND")), 3);
    EXPECT_EQ(lineOf(Box("Scheduler - Error", "Unable to load")), 5);
    EXPECT_EQ(lineOf(Box("Other", "text")), 7);
    EXPECT_EQ(UiScript::Parse("on dialog\n").Find(Box("Other", "text")), nullptr);
}

TEST(UiScriptTest, OnlyWindowRulesMatchWindows) {
    UiScript script = UiScript::Parse(
        "on window class=\"Search*\" caption=\"Web*\"\n  select 300 Advanced\n"
        "on dialog class=#32770 caption=Settings\n  press OK\n"
        "on any class=SearchFrame\n  press Cancel\n"
        "on any\n  press Yes\n"
        "on window program=SEARCH.EXE\n  press Close\n");
    ASSERT_TRUE(script.Problems().empty());
    EXPECT_EQ(script.Rules()[0].target, RuleTarget::Window);
    EXPECT_EQ(script.Rules()[0].className, "Search*");
    struct Case {
        ShownThing shown;
        int line;
    };
    const Case cases[] = {
        {Window("SearchFrame", "Web Search"), 1},
        {Window("searchframe", "web search"), 1},  // without regard to case
        {Window("SearchFrame", "Options"), 9},     // "on any" is for boxes and dialogs only
        {Window("Other", "Web Search"), 9},
        {Dialog(0, "Settings"), 3},
        {Box("Settings", ""), 7},  // a box has no class
    };
    for (const Case& c : cases)
        EXPECT_EQ(script.Find(c.shown) ? script.Find(c.shown)->line : 0, c.line)
            << c.shown.className << " " << c.shown.caption;
    EXPECT_EQ(UiScript::Parse("on any\n").Find(Window("SearchFrame", "Web Search")), nullptr);
}

TEST(UiScriptTest, ProblemsNameTheirLinesAndSpoilOnlyTheirRule) {
    UiScript script = UiScript::Parse(
        "press OK\n"                  // 1: before any rule
        "on menu\n"                   // 2: unknown kind; its actions are skipped
        "  press OK\n"                // 3
        "on messagebox colour=red\n"  // 4: unknown match
        "on dialog caption=\"open\n"  // 5: unterminated quote
        "on dialog\n"                 // 6
        "  prss OK\n"                 // 7: unknown action
        "  set OK \"text\"\n"         // 8: not a control id
        "  set 1000\n"                // 9: no text
        "  press\n"                   // 10: no button
        "  press OK now\n"            // 11: left over
        "  press OK\n");              // 12: fine
    std::vector<int> lines;
    for (const ScriptProblem& problem : script.Problems()) lines.push_back(problem.line);
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 4, 5, 7, 8, 9, 10, 11}));
    ASSERT_EQ(script.Rules().size(), 1u);
    EXPECT_EQ(script.Rules()[0].line, 6);
    EXPECT_EQ(script.Rules()[0].actions.size(), 1u);
}

TEST(UiScriptTest, AMissingScriptFileIsAProblemNotAFailure) {
    setenv("W95_UI_SCRIPT", "/nonexistent/ui-script.txt", 1);
    UiScript script = UiScript::FromEnvironment();
    // The variable belongs to the whole process, so it is removed before the checks; the last one
    // relies on it being unset.
    unsetenv("W95_UI_SCRIPT");
    EXPECT_TRUE(script.Rules().empty());
    ASSERT_EQ(script.Problems().size(), 1u);
    EXPECT_EQ(script.Path(), "/nonexistent/ui-script.txt");
    // No script at all is a normal state and gives no problem, unlike a path that cannot be read.
    EXPECT_TRUE(UiScript::FromEnvironment().Problems().empty());
}
