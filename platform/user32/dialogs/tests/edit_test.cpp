// The "Edit" class: text, selection, the limit, typing and lines.
#include "test_dialogs.h"

namespace w95 {
namespace {

// Sends messages straight to single edit controls and checks their text, selection and
// notifications to the parent. The helpers read the text and the selection back and type a string
// one character at a time, without needing the focus or a message loop. TakeNotifications yields
// what the parent was told, so its place in a test decides which changes are counted. Several
// tests build on the state the previous step left in the same control, so their steps cannot be
// reordered.
class EditTest : public DialogTest {
protected:
    static std::string Text(HWND edit) {
        char text[256];
        GetWindowTextA(edit, text, sizeof text);
        return text;
    }
    static std::pair<DWORD, DWORD> Selection(HWND edit) {
        DWORD start = 0, end = 0;
        // Read through pointers, because the message's return value has just 16 bits for each end.
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
    static void TypeText(HWND edit, const std::string& keys) {
        // The cast to BYTE keeps a character above 127 from being sign-extended into a huge
        // wParam.
        for (char c : keys) SendMessageA(edit, WM_CHAR, static_cast<BYTE>(c), 0);
    }
};

TEST_F(EditTest, TextIsSetAndReadBackAndCreationTextCounts) {
    HWND edit = MakeControl("Edit", ES_AUTOHSCROLL, 5, "first");
    EXPECT_EQ(Text(edit), "first");
    EXPECT_TRUE(SetWindowTextA(edit, "second"));
    EXPECT_EQ(GetWindowTextLengthA(edit), 6);
    // Room for three characters and the terminator, so the copy is cut to "sec" and 3 is returned.
    char small[4];
    EXPECT_EQ(GetWindowTextA(edit, small, sizeof small), 3);
    EXPECT_STREQ(small, "sec");
    // One pair, from SetWindowTextA; the text given at creation is not reported.
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{5, EN_UPDATE}, {5, EN_CHANGE}}));
}

TEST_F(EditTest, SelectionsFollowTheRulesOfEmSetSel) {
    HWND edit = MakeControl("Edit", 0, 5, "abcdef");
    struct Case {
        int start;
        int end;
        std::pair<DWORD, DWORD> selection;
    };
    // The cases share one control, so their order matters: the fourth expects {6, 6} because the
    // third left the caret at 6.
    const Case cases[] = {
        {0, -1, {0, 6}},   // everything
        {4, 2, {2, 4}},    // given backwards
        {3, 100, {3, 6}},  // cut to the text
        {-1, 0, {6, 6}},   // no selection: stays at the caret
        {2, 2, {2, 2}},
    };
    for (const Case& c : cases) {
        SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(c.start), c.end);
        EXPECT_EQ(Selection(edit), c.selection) << c.start << "," << c.end;
    }
    EXPECT_EQ(SendMessageA(edit, EM_GETSEL, 0, 0), MAKELRESULT(2, 2));
    // Positions 1 to 3 hold "bc"; replacing them gives "aXYZdef" and puts the caret behind the new
    // text, at 1 + 3 = 4.
    SendMessageA(edit, EM_SETSEL, 1, 3);
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("XYZ"));
    EXPECT_EQ(Text(edit), "aXYZdef");
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{4, 4}));
}

TEST_F(EditTest, TypingHonoursTheLimitAndReportsEachChange) {
    HWND edit = MakeControl("Edit", 0, 5);
    SendMessageA(edit, EM_LIMITTEXT, 5, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 5);
    // Seven keys change the text: a, b, c, the backspace, d, e and f, which brings it to the limit
    // of five. g and h are then refused, and each reports EN_MAXTEXT.
    TypeText(edit, "abc\bd\tefgh");  // a tab is not typed into a single line
    EXPECT_EQ(Text(edit), "abdef");
    std::vector<Notification> notes = TakeNotifications();
    EXPECT_EQ(std::count(notes.begin(), notes.end(), Notification{5, EN_CHANGE}), 7);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), Notification{5, EN_MAXTEXT}), 2);
    SetWindowTextA(edit, "longer than five");  // a program is not limited
    EXPECT_EQ(Text(edit), "longer than five");
    // A limit of 0 does not forbid typing; it asks for the largest limit.
    SendMessageA(edit, EM_LIMITTEXT, 0, 0);
    EXPECT_EQ(SendMessageA(edit, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(EditTest, StylesShapeWhatIsTyped) {
    struct Case {
        DWORD style;
        const char* typed;
        const char* text;
    };
    const Case cases[] = {
        {ES_UPPERCASE, "Mixed", "MIXED"},
        {ES_LOWERCASE, "Mixed", "mixed"},
        {ES_NUMBER, "1a2-3", "123"},
        {ES_READONLY, "abc", "kept"},
    };
    for (const Case& c : cases) {
        // The read-only case needs some text to begin with, so that "kept" shows the typing had no
        // effect.
        HWND edit = MakeControl("Edit", c.style, 5, c.style == ES_READONLY ? "kept" : "");
        TypeText(edit, c.typed);
        EXPECT_EQ(Text(edit), c.text);
        DestroyWindow(edit);
    }
    HWND edit = MakeControl("Edit", ES_READONLY, 5);
    SendMessageA(edit, EM_SETREADONLY, FALSE, 0);
    TypeText(edit, "ok");
    EXPECT_EQ(Text(edit), "ok");
}

TEST_F(EditTest, AMultiLineTextHasLines) {
    HWND edit = MakeControl("Edit", ES_MULTILINE | ES_WANTRETURN, 5);
    // A typed return is stored as the two characters \r\n.
    TypeText(edit, "one\rtwo\rthree");
    EXPECT_EQ(Text(edit), "one\r\ntwo\r\nthree");
    EXPECT_TRUE(TakeNotifications().size() > 0);
    SetWindowTextA(edit, "alpha\r\n\r\ngamma");
    EXPECT_TRUE(TakeNotifications().empty()) << "WM_SETTEXT is not reported by a multi-line control";
    EXPECT_EQ(SendMessageA(edit, EM_GETLINECOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 2, 0), 9);
    EXPECT_EQ(SendMessageA(edit, EM_LINEINDEX, 3, 0), -1);
    EXPECT_EQ(SendMessageA(edit, EM_LINEFROMCHAR, 10, 0), 2);
    // EM_LINELENGTH takes a character position, not a line number: 0 lies in "alpha", 7 on the
    // empty line.
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 0, 0), 5);
    EXPECT_EQ(SendMessageA(edit, EM_LINELENGTH, 7, 0), 0);
    // EM_GETLINE reads the buffer's size from its first word, here 3, and adds no terminator, so
    // the result is compared by length.
    char line[8] = {};
    *reinterpret_cast<WORD*>(line) = 3;
    EXPECT_EQ(SendMessageA(edit, EM_GETLINE, 2, reinterpret_cast<LPARAM>(line)), 3);
    EXPECT_EQ(std::string(line, 3), "gam");
    // The caret stands at the start of the empty line, and the backspace removes both characters
    // before it, 5 and 6.
    SendMessageA(edit, EM_SETSEL, 7, 7);
    SendMessageA(edit, WM_CHAR, '\b', 0);  // a line end goes as one
    EXPECT_EQ(Text(edit), "alpha\r\ngamma");
    // A dialog asks this before acting on Enter; claiming the key lets the control break the line
    // instead of the default button being pressed.
    MSG enter = {edit, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    EXPECT_TRUE(SendMessageA(edit, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS);
}

TEST_F(EditTest, CaretKeysMoveAndShiftSelects) {
    HWND edit = MakeControl("Edit", 0, 5, "hello");
    // End puts the caret at 5 and Left at 4, so Delete removes the "o".
    SendMessageA(edit, WM_KEYDOWN, VK_END, 0);
    SendMessageA(edit, WM_KEYDOWN, VK_LEFT, 0);
    SendMessageA(edit, WM_KEYDOWN, VK_DELETE, 0);
    EXPECT_EQ(Text(edit), "hell");
    SendMessageA(edit, WM_KEYDOWN, VK_HOME, 0);
    TypeText(edit, ">");
    EXPECT_EQ(Text(edit), ">hell");
    // The caret is at 1 after the ">", so two steps to the right with Shift held select "he",
    // positions 1 to 3. Typing "E" then replaces both letters.
    PostMessageA(edit, WM_KEYDOWN, VK_SHIFT, 0);
    PumpMessages();  // Shift is now held
    SendMessageA(edit, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessageA(edit, WM_KEYDOWN, VK_RIGHT, 0);
    PostMessageA(edit, WM_KEYUP, VK_SHIFT, 0);
    PumpMessages();
    EXPECT_EQ(Selection(edit), (std::pair<DWORD, DWORD>{1, 3}));
    TypeText(edit, "E");
    EXPECT_EQ(Text(edit), ">Ell");
}

}  // namespace
}  // namespace w95
