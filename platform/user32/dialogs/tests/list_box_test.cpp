// The "ListBox" class: sorted and unsorted contents, item data, searching, the
// selection rules and the notifications of a person's clicks.
#include "test_dialogs.h"

namespace w95 {
namespace {

// Helpers shared by the list box tests. They keep no state and reach the control through
// SendMessageA alone, so the tests see what a program would see. The lists come from MakeControl,
// whose host dialog records their notifications.
class ListBoxTest : public DialogTest {
protected:
    static LRESULT Add(HWND list, const char* text) {
        return SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    // Reads the list back by index, so the result shows the order the control keeps. It suits
    // lists that hold strings: an item that answered LB_ERR for its length would ask for a string
    // of impossible size.
    static std::vector<std::string> Items(HWND list) {
        std::vector<std::string> items;
        for (LRESULT i = 0, count = SendMessageA(list, LB_GETCOUNT, 0, 0); i < count; ++i) {
            // The string gets the length without the terminator. LB_GETTEXT also writes a null,
            // which lands on the one std::string already keeps behind its last character.
            std::string text(static_cast<size_t>(SendMessageA(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)), '\0');
            SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
            items.push_back(text.c_str());
        }
        return items;
    }
    // Turns an LB_ERR answer into the single entry -1, so that a refused message cannot pass for
    // an empty selection. At most 16 items are reported, which is enough for the short lists here.
    static std::vector<int> SelectedItems(HWND list) {
        int selected[16];
        LRESULT count = SendMessageA(list, LB_GETSELITEMS, 16, reinterpret_cast<LPARAM>(selected));
        return count < 0 ? std::vector<int>{-1} : std::vector<int>(selected, selected + count);
    }
    // Aims three pixels into a row, counting 13 pixels a row: item 2 is clicked at y = 29, inside
    // 26 to 38. This holds while the list is not scrolled and its item height is the default that
    // ExtentHeightAndItemRectangles checks.
    static void Click(HWND list, int item, WPARAM keys = 0) {
        SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(5, item * 13 + 3));
        // The button is already up when this message arrives, so MK_LBUTTON is left out and only
        // the Shift or Ctrl keys remain.
        SendMessageA(list, WM_LBUTTONUP, keys, MAKELPARAM(5, item * 13 + 3));
    }
};

TEST_F(ListBoxTest, ASortedListSortsWithoutRegardToCaseAndKeepsDuplicates) {
    HWND list = MakeControl("listbox", LBS_SORT);
    ASSERT_NE(list, nullptr) << "class names are matched without regard to case";
    const char* paths[] = {"C:\\WINDOWS\\Start Menu\\Programs\\Startup", "c:\\windows\\start menu\\programs",
                           "C:\\WINDOWS\\Start Menu\\Programs\\Accessories", "C:\\WINDOWS\\START MENU\\PROGRAMS",
                           "C:\\WINDOWS\\Start Menu\\Programs\\accessories\\Games"};
    std::vector<LRESULT> indexes;
    for (const char* path : paths) indexes.push_back(Add(list, path));
    // Each index is the place at the moment of adding. "Startup" takes 0, "programs" goes before
    // it as the shorter prefix, and "Accessories" goes between them at 1. "PROGRAMS" equals
    // "programs" and lands behind it, also at 1, and "accessories\Games" follows "Accessories" at
    // 3.
    EXPECT_EQ(indexes, (std::vector<LRESULT>{0, 0, 1, 1, 3}));
    EXPECT_EQ(Items(list),
              (std::vector<std::string>{"c:\\windows\\start menu\\programs", "C:\\WINDOWS\\START MENU\\PROGRAMS",
                                        "C:\\WINDOWS\\Start Menu\\Programs\\Accessories",
                                        "C:\\WINDOWS\\Start Menu\\Programs\\accessories\\Games",
                                        "C:\\WINDOWS\\Start Menu\\Programs\\Startup"}));
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zzz")), 0) << "inserting does not sort";
    EXPECT_EQ(Items(list).front(), "zzz");
}

TEST_F(ListBoxTest, ItemsAreInsertedDeletedAndFound) {
    HWND list = MakeControl("ListBox", 0);
    for (const char* text : {"Alpha", "beta", "Alphabet", "gamma"}) Add(list, text);
    // Index 2 puts "Delta" before "Alphabet". With five items then in the list, -1 appends at 5,
    // while 9 lies beyond the six items and must add nothing, which the comparison of the whole
    // list confirms.
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 2, reinterpret_cast<LPARAM>("Delta")), 2);
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("omega")), 5);
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("far")), LB_ERR);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"Alpha", "beta", "Delta", "Alphabet", "gamma", "omega"}));

    // One search: `start` is the item before the first one looked at, so -1 begins at the top, and
    // `found` is the expected index or LB_ERR.
    struct Find {
        UINT message;
        int start;
        const char* text;
        LRESULT found;
    };
    // The items are Alpha 0, beta 1, Delta 2, Alphabet 3, gamma 4 and omega 5. From 0 the prefix
    // "alpha" skips Alpha itself and finds 3. The exact search refuses "alph" because it wants the
    // whole text, and a start of 99 still finds gamma instead of failing.
    const Find finds[] = {
        {LB_FINDSTRING, -1, "alpha", 0},         {LB_FINDSTRING, 0, "alpha", 3},
        {LB_FINDSTRING, 3, "ALPHA", 0},  // wraps round
        {LB_FINDSTRINGEXACT, -1, "ALPHABET", 3}, {LB_FINDSTRINGEXACT, -1, "alph", LB_ERR},
        {LB_FINDSTRING, -1, "x", LB_ERR},        {LB_FINDSTRING, 99, "g", 4},
    };
    for (const Find& f : finds)
        EXPECT_EQ(SendMessageA(list, f.message, static_cast<WPARAM>(f.start), reinterpret_cast<LPARAM>(f.text)),
                  f.found)
            << f.text << " from " << f.start;

    // Deleting answers the number of items left. Five remain, so index 5 is now the first bad one,
    // and the next calls use it to check the boundary.
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 0, 0), 5);
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 5, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_GETTEXTLEN, 5, 0), LB_ERR);
    char text[8];
    EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 7, reinterpret_cast<LPARAM>(text)), LB_ERR);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListBoxTest, ItemDataStaysWithItsItem) {
    HWND list = MakeControl("ListBox", LBS_SORT);
    int values[] = {10, 20, 30};
    // Only "b" and "c" exist when their data is set, at indexes 0 and 1. Adding "a" later sorts it
    // to the front and shifts both, so data kept by position instead of by item would no longer
    // match.
    for (const char* text : {"b", "c"}) Add(list, text);
    EXPECT_EQ(SendMessageA(list, LB_SETITEMDATA, 0, reinterpret_cast<LPARAM>(&values[1])), LB_OKAY);
    EXPECT_EQ(SendMessageA(list, LB_SETITEMDATA, 1, reinterpret_cast<LPARAM>(&values[2])), LB_OKAY);
    LRESULT a = Add(list, "a");
    SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(a), reinterpret_cast<LPARAM>(&values[0]));
    // After the shift the items read a, b, c and must point at 10, 20 and 30.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(*reinterpret_cast<int*>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)), values[i]);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 3, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_SETITEMDATA, 3, 0), LB_ERR);
    // Reading back the last item, index 2, shows that the setting reaches the end of the list and
    // does not stop at the first item.
    SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(-1), 7);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 2, 0), 7) << "-1 sets every item";
}

// Without LBS_HASSTRINGS an owner-drawn list stores the lParam itself as the item. The addresses
// passed here are therefore plain values and must not be read as text.
TEST_F(ListBoxTest, AnOwnerDrawnListWithoutStringsKeepsData) {
    HWND list = MakeControl("ListBox", LBS_OWNERDRAWFIXED | LBS_MULTIPLESEL | LBS_SORT);
    int snapshots[3] = {};
    // Every insertion goes to index 0, so the order ends up reversed: the addresses of snapshots
    // 2, 1 and 0.
    for (int& snapshot : snapshots)
        EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(&snapshot)), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMDATA, 0, 0), reinterpret_cast<LRESULT>(&snapshots[2]));
    // The same address is now in the list twice, at 2 and at 3, because the added item goes to the
    // end even under LBS_SORT.
    EXPECT_EQ(SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(&snapshots[0])), 3) << "nothing to sort by";
    // In such a list the search compares the stored values, so the address of snapshot 1 is found
    // at index 1.
    EXPECT_EQ(SendMessageA(list, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&snapshots[1])), 1);
    LPARAM data = 0;
    // LB_GETTEXT copies the stored value instead of characters and answers its size in bytes, so
    // the buffer has to be as large as an LPARAM.
    EXPECT_EQ(SendMessageA(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(&data)), static_cast<LRESULT>(sizeof data));
    EXPECT_EQ(data, reinterpret_cast<LPARAM>(&snapshots[0]));
}

TEST_F(ListBoxTest, ASingleSelectionListHasOneCurrentItem) {
    HWND list = MakeControl("ListBox", 0);
    for (const char* text : {"a", "b", "c"}) Add(list, text);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 1, 0), 1);
    EXPECT_EQ(SendMessageA(list, LB_GETSEL, 1, 0), 1);
    EXPECT_EQ(SendMessageA(list, LB_GETSEL, 0, 0), 0);
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 3, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1) << "a bad index leaves the selection";
    // The selected "b" was at 1; a new item above it pushes it to 2. Deleting index 2 next removes
    // the selected item itself, and the selection must vanish instead of passing to a neighbour.
    SendMessageA(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("first"));
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2) << "the selection moves with its item";
    SendMessageA(list, LB_DELETESTRING, 2, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
    // These messages belong to lists with multiple selection. A single-selection list answers
    // LB_ERR even when something is selected, so callers can't use them to ask about its current
    // item.
    for (UINT message : {LB_GETSELCOUNT, LB_GETSELITEMS}) EXPECT_EQ(SendMessageA(list, message, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_SETSEL, TRUE, 0), LB_ERR);
    // Selects an item first, so that the clearing below has something to clear. Its LB_ERR answer
    // is no sign of failure; the LB_GETCURSEL after it shows that the selection is gone.
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR) << "clearing answers LB_ERR";
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, AMultipleSelectionListSelectsAndReportsItsItems) {
    HWND list = MakeControl("ListBox", LBS_MULTIPLESEL);
    for (const char* text : {"a", "b", "c", "d", "e"}) Add(list, text);
    // LB_SETSEL takes the state in wParam and the index in lParam. Item 3 is selected before item
    // 1 on purpose: the report comes in list order, {1, 3}, while the caret stays on 1, the last
    // one set.
    EXPECT_EQ(SendMessageA(list, LB_SETSEL, TRUE, 3), LB_OKAY);
    EXPECT_EQ(SendMessageA(list, LB_SETSEL, TRUE, 1), LB_OKAY);
    EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 2);
    EXPECT_EQ(SelectedItems(list), (std::vector<int>{1, 3}));
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1) << "the current item is the caret";
    // Two items are selected but the buffer has room for one, so the answer is the number written
    // and not the number selected.
    int one[1];
    EXPECT_EQ(SendMessageA(list, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(one)), 1);
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 2, 0), LB_ERR);
    // The deleted item 1 was selected and drops out of the selection. The other selected item
    // moves from 3 to 2 and stays selected.
    SendMessageA(list, LB_DELETESTRING, 1, 0);
    EXPECT_EQ(SelectedItems(list), (std::vector<int>{2}));
    // An index of -1 means the whole list, which has four items after the deletion.
    EXPECT_EQ(SendMessageA(list, LB_SETSEL, TRUE, static_cast<LPARAM>(-1)), LB_OKAY);
    EXPECT_EQ(SendMessageA(list, LB_GETSELCOUNT, 0, 0), 4);
    // Both ends of the range count: clearing 1 to 2 out of four selected items leaves 0 and 3.
    SendMessageA(list, LB_SELITEMRANGE, FALSE, MAKELPARAM(1, 2));
    EXPECT_EQ(SelectedItems(list), (std::vector<int>{0, 3}));
    EXPECT_EQ(SendMessageA(list, LB_SETSEL, TRUE, 9), LB_ERR);
}

TEST_F(ListBoxTest, ClicksSelectAsTheStyleSaysAndTellTheParent) {
    // One list style with a run of clicks, the selection they must leave and the number of
    // LBN_SELCHANGE notifications they must cause.
    struct Case {
        DWORD style;
        std::vector<std::pair<int, WPARAM>> clicks;  // item, MK_ keys
        std::vector<int> selected;
        size_t changes;
    };
    // In the first case clicks toggle: {0}, then {0, 2}, then {2}, three changes. With
    // LBS_EXTENDEDSEL, Shift selects from the item clicked before, 1, to 3, and Ctrl toggles one
    // item: {1}, {1, 3}, {3}.
    const Case cases[] = {
        {LBS_MULTIPLESEL, {{0, 0}, {2, 0}, {0, 0}}, {2}, 3},
        {LBS_EXTENDEDSEL, {{1, 0}, {3, MK_SHIFT}}, {1, 2, 3}, 2},
        {LBS_EXTENDEDSEL, {{1, 0}, {3, MK_CONTROL}, {1, MK_CONTROL}}, {3}, 3},
        {LBS_EXTENDEDSEL, {{0, 0}, {0, 0}}, {0}, 1},  // clicking the selection again changes nothing
    };
    for (const Case& c : cases) {
        HWND list = MakeControl("ListBox", c.style | LBS_NOTIFY, 31);
        for (const char* text : {"a", "b", "c", "d"}) Add(list, text);
        // Drops whatever was recorded while the list was made and filled, so that the count below
        // covers the clicks alone.
        TakeNotifications();
        for (const auto& [item, keys] : c.clicks) Click(list, item, keys);
        EXPECT_EQ(SelectedItems(list), c.selected) << "style " << c.style;
        std::vector<Notification> notes = TakeNotifications();
        // Only the change code of control 31 is counted. Other codes the clicks may produce do not
        // affect the result.
        EXPECT_EQ(static_cast<size_t>(std::count(notes.begin(), notes.end(), Notification{31, LBN_SELCHANGE})),
                  c.changes)
            << "style " << c.style;
        // The next case makes its list in the same host dialog with the same id, so this one has
        // to go first.
        DestroyWindow(list);
    }
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndOnlyANotifyingListTells) {
    HWND quiet = MakeControl("ListBox", 0, 40);
    HWND telling = MakeControl("ListBox", LBS_NOTIFY, 41);
    for (HWND list : {quiet, telling}) {
        for (const char* text : {"apple", "banana", "cherry"}) Add(list, text);
        // The three keys cause one change each: Down selects an item, End goes to "cherry" and the
        // letter goes to "banana" at index 1. WM_CHAR is sent by hand because sent key messages
        // pass through no message loop that would translate them.
        SendMessageA(list, WM_KEYDOWN, VK_DOWN, 0);
        SendMessageA(list, WM_KEYDOWN, VK_END, 0);
        SendMessageA(list, WM_CHAR, 'b', 0);
        EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
    }
    // Taking the notes also empties the record, so the last check sees only what LB_SETCURSEL
    // causes.
    std::vector<Notification> notes = TakeNotifications();
    EXPECT_EQ(std::count(notes.begin(), notes.end(), Notification{41, LBN_SELCHANGE}), 3);
    EXPECT_EQ(std::count_if(notes.begin(), notes.end(), [](const Notification& n) { return n.first == 40; }), 0);
    SendMessageA(telling, LB_SETCURSEL, 0, 0);
    EXPECT_TRUE(TakeNotifications().empty()) << "a program's change is not reported";
}

TEST_F(ListBoxTest, ExtentHeightAndItemRectangles) {
    HWND list = MakeControl("ListBox", 0);
    EXPECT_EQ(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0), 0);
    SendMessageA(list, LB_SETHORIZONTALEXTENT, 412, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0), 412);
    for (const char* text : {"a", "b", "c"}) Add(list, text);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0), 13);
    EXPECT_EQ(SendMessageA(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(20, 0)), LB_OKAY);
    // A height of 256 is refused and must leave the 20 set before. The rectangle of item 2 proves
    // it: two rows of 20 put its top at 40 and its bottom at 60.
    EXPECT_EQ(SendMessageA(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(256, 0)), LB_ERR);
    RECT item;
    ASSERT_EQ(SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item)), LB_OKAY);
    EXPECT_EQ(item.top, 40);
    EXPECT_EQ(item.bottom, 60);
    EXPECT_EQ(SendMessageA(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&item)), LB_ERR);
}

TEST_F(ListBoxTest, AFullListAnswersErrSpace) {
    HWND list = MakeControl("ListBox", 0, 50);
    // ASSERT stops at the first wrong index instead of reporting thousands of failures. The last
    // item goes in at 32766, which makes the list exactly full.
    for (int i = 0; i < 32767; ++i) ASSERT_EQ(Add(list, "x"), i);
    EXPECT_EQ(Add(list, "one too many"), LB_ERRSPACE);
    // The notification arrives although the list lacks LBS_NOTIFY. The recorder keeps the high
    // word of wParam as an unsigned number, so the code -2 appears as 65534 and the expected value
    // needs the same cast to WORD.
    EXPECT_EQ(TakeNotifications(), (std::vector<Notification>{{50, static_cast<WORD>(LBN_ERRSPACE)}}));
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 32767);
}

}  // namespace
}  // namespace w95
