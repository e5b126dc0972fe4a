// The "ListBox" class over ListBoxModel: LB_ messages, clicks and the caret keys, and
// LBN_ notifications to the parent with LBS_NOTIFY. Items are 13 pixels high (the
// dialog font's line) until LB_SETITEMHEIGHT; nothing is drawn yet.
#include <algorithm>
#include <cstring>
#include <vector>

#include <win32/dialogs.h>

#include "user32/dialogs/control_support.h"
#include "user32/dialogs/list_box_model.h"

namespace w95::user {
namespace {

constexpr int kDefaultItemHeight = 13;

// The order of the tests settles combined styles: LBS_NOSEL wins over LBS_EXTENDEDSEL, which wins
// over LBS_MULTIPLESEL.
SelectionMode SelectionModeOf(DWORD style) {
    if (style & LBS_NOSEL) return SelectionMode::None;
    if (style & LBS_EXTENDEDSEL) return SelectionMode::Extended;
    if (style & LBS_MULTIPLESEL) return SelectionMode::Multiple;
    return SelectionMode::Single;
}

// An owner-drawn list without LBS_HASSTRINGS holds just a data value per item, and the string
// messages then work on that value.
bool KeepsStrings(DWORD style) {
    return !(style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (style & LBS_HASSTRINGS);
}

// Sorting, string keeping and selection mode are taken from the style once, when the state is
// made. LBS_NOTIFY, by contrast, is looked up at each notification.
struct ListBoxState : ControlStateBase {
    explicit ListBoxState(HWND list)
        : model((StyleOf(list) & LBS_SORT) != 0, KeepsStrings(StyleOf(list)), SelectionModeOf(StyleOf(list))) {}
    ListBoxModel model;
    int itemHeight = kDefaultItemHeight;
    int topIndex = 0;
    int horizontalExtent = 0;
};

void NotifyIfAsked(HWND list, WORD code) {
    if (StyleOf(list) & LBS_NOTIFY) NotifyParent(list, code);
}

// LB_ADDSTRING (`add`: at its sorted place, or the end) and LB_INSERTSTRING (at
// `index`). The parameter is the new item's string, or for a list without strings its data.
LRESULT AddItem(HWND list, ListBoxModel& model, bool add, int index, LPARAM item) {
    // One parameter serves as either string or data. A list with strings starts its items with
    // data 0, to be set later by LB_SETITEMDATA, and takes a null pointer as an empty string.
    std::string text = model.HasStrings() && item ? reinterpret_cast<LPCSTR>(item) : "";
    ULONG_PTR data = model.HasStrings() ? 0 : static_cast<ULONG_PTR>(item);
    int added = add ? model.Add(text, data) : model.Insert(index, text, data);
    // This notification goes out even without LBS_NOTIFY, as it does not pass through
    // NotifyIfAsked.
    if (added == LB_ERRSPACE) NotifyParent(list, static_cast<WORD>(LBN_ERRSPACE));
    return added;
}

LRESULT Find(const ListBoxModel& model, int start, LPARAM item, bool exact) {
    // Without strings the search compares item data, and `exact` plays no part.
    if (!model.HasStrings()) return model.FindData(start, static_cast<ULONG_PTR>(item));
    std::string text = item ? reinterpret_cast<LPCSTR>(item) : "";
    return exact ? model.FindExact(start, text) : model.FindPrefix(start, text);
}

LRESULT GetText(const ListBoxModel& model, int index, LPARAM buffer) {
    if (!model.IsValid(index)) return LB_ERR;
    if (!model.HasStrings()) {
        ULONG_PTR data = model.Data(index);
        if (buffer) std::memcpy(reinterpret_cast<void*>(buffer), &data, sizeof data);
        return sizeof data;
    }
    const std::string& text = model.Text(index);
    // LB_GETTEXT carries no buffer size, so the caller must provide LB_GETTEXTLEN + 1 bytes for a
    // string. The result leaves out the null: "abc" writes 4 bytes and answers 3. A null buffer
    // just gets the length.
    if (buffer) std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

LRESULT GetSelectedItems(const ListBoxModel& model, WPARAM most, LPARAM buffer) {
    if (!model.IsMultiple()) return LB_ERR;
    std::vector<int> selected = model.SelectedItems();
    // `most` is the buffer's capacity in items; with 6 selected and room for 4, the first 4 are
    // copied and 4 is the answer.
    size_t copied = std::min(selected.size(), static_cast<size_t>(most));
    if (buffer && copied) std::memcpy(reinterpret_cast<int*>(buffer), selected.data(), copied * sizeof(int));
    return static_cast<LRESULT>(copied);
}

LRESULT SelectRange(ListBoxModel& model, bool select, int first, int last) {
    if (!model.IsMultiple()) return LB_ERR;
    // The ends may come in either order and reach past the list: 8 to 2 in a list of 5 items
    // becomes 2 to 8 and touches items 2, 3 and 4.
    if (first > last) std::swap(first, last);
    for (int i = std::max(first, 0); i <= last && i < model.Count(); ++i) model.SetSelected(i, select);
    return LB_OKAY;
}

LRESULT ItemRect(HWND list, const ListBoxState& state, int index, LPARAM rect) {
    if (!state.model.IsValid(index) || !rect) return LB_ERR;
    RECT client;
    GetClientRect(list, &client);
    // Relative to the top item: item 5 with top item 2 and height 13 spans 39 to 52. Items above
    // the top get negative coordinates, and nothing is cut to the client area.
    int top = (index - state.topIndex) * state.itemHeight;
    SetRect(reinterpret_cast<RECT*>(rect), 0, top, client.right, top + state.itemHeight);
    return LB_OKAY;
}

int ItemAt(const ListBoxState& state, LPARAM point) {
    // The cast to SHORT keeps a point above the window negative instead of turning it into a large
    // y. With height 13 and top item 2, y = 30 gives item 4. The result can lie past the last
    // item, so callers must not take it for a valid index.
    int y = static_cast<SHORT>(HIWORD(point));
    return y < 0 ? -1 : state.topIndex + y / state.itemHeight;
}

// The caret keys move the caret and, as the selection rules say, the selection.
bool Key(ListBoxState& state, WPARAM key) {
    ListBoxModel& model = state.model;
    // A negative caret means there is none yet; Up and Down then both go to item 0 rather than
    // stepping from it.
    int caret = model.Caret() < 0 ? 0 : model.Caret();
    // Page Up and Page Down move by this fixed number of items, whatever the window's height.
    int page = 8;
    int target;
    switch (key) {
    case VK_UP: target = model.Caret() < 0 ? 0 : caret - 1; break;
    case VK_DOWN: target = model.Caret() < 0 ? 0 : caret + 1; break;
    case VK_PRIOR: target = caret - page; break;
    case VK_NEXT: target = caret + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = model.Count() - 1; break;
    case VK_SPACE: return model.ToggleCaret();
    default: return false;
    }
    // The target is handed over without a range check: Page Up from item 3 gives -5, and End in an
    // empty list gives -1. ListBoxProc sends LBN_SELCHANGE when the result is true.
    return model.MoveCaret(target, KeyHeld(VK_SHIFT), KeyHeld(VK_CONTROL));
}

LRESULT CALLBACK ListBoxProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    // The shared_ptr keeps the model alive through the call, even if the parent destroys the list
    // while handling a notification.
    std::shared_ptr<ListBoxState> state = ControlState<ListBoxState>(list);
    ListBoxModel& model = state->model;
    // Most LB_ messages carry the item index here, and the narrowing preserves -1. LB_SETSEL
    // differs: its index is in lParam and wParam is the new state.
    int index = static_cast<int>(wParam);
    switch (message) {
    case LB_ADDSTRING: return AddItem(list, model, true, -1, lParam);
    case LB_INSERTSTRING: return AddItem(list, model, false, index, lParam);
    case LB_DELETESTRING: return model.Delete(index);
    case LB_RESETCONTENT:
        model.Reset();
        state->topIndex = 0;
        return 0;
    case LB_GETCOUNT: return model.Count();
    case LB_GETTEXT: return GetText(model, index, lParam);
    case LB_GETTEXTLEN:
        return !model.IsValid(index) ? LB_ERR
               : model.HasStrings()  ? static_cast<LRESULT>(model.Text(index).size())
                                     : static_cast<LRESULT>(sizeof(ULONG_PTR));
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: return Find(model, index, lParam, message == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        // Matches by prefix. As with the other LB_ messages that select, the parent is not told,
        // since the program made the change itself.
        LRESULT found = Find(model, index, lParam, false);
        if (found == LB_ERR) return LB_ERR;
        return model.IsMultiple() ? (model.SetSelected(static_cast<int>(found), true), found)
                                  : (model.SetCurrentSelection(static_cast<int>(found)), found);
    }
    case LB_SETITEMDATA: return model.SetData(index, static_cast<ULONG_PTR>(lParam)) ? LB_OKAY : LB_ERR;
    case LB_GETITEMDATA: return model.IsValid(index) ? static_cast<LRESULT>(model.Data(index)) : LB_ERR;
    case LB_SETCURSEL:
        // Clearing the selection answers LB_ERR too, as documented.
        return model.SetCurrentSelection(index) && index != -1 ? index : LB_ERR;
    case LB_GETCURSEL: return model.CurrentSelection();
    case LB_SETSEL: return model.SetSelected(static_cast<int>(lParam), wParam != 0) ? LB_OKAY : LB_ERR;
    case LB_GETSEL: return model.IsValid(index) ? (model.IsSelected(index) ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT: return model.IsMultiple() ? model.SelectedCount() : LB_ERR;
    case LB_GETSELITEMS: return GetSelectedItems(model, wParam, lParam);
    case LB_SELITEMRANGE: return SelectRange(model, wParam != 0, LOWORD(lParam), HIWORD(lParam));
    case LB_SELITEMRANGEEX:
        // The order of the two ends says what to do: 2 then 5 selects items 2 to 5, 5 then 2
        // deselects the same items, and equal ends select one.
        return static_cast<int>(lParam) >= index ? SelectRange(model, true, index, static_cast<int>(lParam))
                                                 : SelectRange(model, false, static_cast<int>(lParam), index);
    case LB_SETCARETINDEX: return model.SetCaret(index) ? LB_OKAY : LB_ERR;
    case LB_GETCARETINDEX: return model.Caret();
    case LB_SETANCHORINDEX: return model.SetAnchor(index) ? LB_OKAY : LB_ERR;
    case LB_GETANCHORINDEX: return model.Anchor();
    case LB_SETTOPINDEX:
        // Index 0 is accepted for an empty list, although no such item exists.
        if (!model.IsValid(index) && !(index == 0 && model.Count() == 0)) return LB_ERR;
        state->topIndex = index;
        return LB_OKAY;
    case LB_GETTOPINDEX: return state->topIndex;
    case LB_SETHORIZONTALEXTENT: state->horizontalExtent = static_cast<int>(wParam); return 0;
    case LB_GETHORIZONTALEXTENT: return state->horizontalExtent;
    case LB_SETITEMHEIGHT:
        // Zero must be refused because ItemAt divides by the height. wParam is not used: one
        // height holds for the whole list.
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return LB_ERR;
        state->itemHeight = LOWORD(lParam);
        return LB_OKAY;
    case LB_GETITEMHEIGHT: return state->itemHeight;
    case LB_GETITEMRECT: return ItemRect(list, *state, index, lParam);
    // The arrows must reach Key instead of moving the focus within the group, and letters must
    // reach the WM_CHAR search instead of acting as mnemonics.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
        SetFocus(list);
        if (model.Click(ItemAt(*state, lParam), (wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0))
            NotifyIfAsked(list, LBN_SELCHANGE);
        return 0;
    case WM_LBUTTONDBLCLK:
        // A double click below the last item or above the first reports nothing.
        if (model.IsValid(ItemAt(*state, lParam))) NotifyIfAsked(list, LBN_DBLCLK);
        return 0;
    case WM_KEYDOWN:
        if (Key(*state, wParam)) NotifyIfAsked(list, LBN_SELCHANGE);
        return 0;
    case WM_CHAR: {
        // A letter moves to the next item that starts with it.
        int found =
            model.HasStrings() ? model.FindPrefix(model.Caret(), std::string(1, static_cast<char>(wParam))) : LB_ERR;
        if (found != LB_ERR && model.MoveCaret(found, false, false)) NotifyIfAsked(list, LBN_SELCHANGE);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: NotifyIfAsked(list, message == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS); return 0;
    default: return DefWindowProcA(list, message, wParam, lParam);
    }
}

// Its items, when it keeps their strings, chosen as a click would choose them.
class ListBoxDescription : public ControlDescription {
public:
    ui::ControlView View(HWND list) const override {
        ui::ControlView view;
        view.role = ui::ControlRole::List;
        view.text = TextOf(list);
        // Without strings LB_GETTEXT would write raw item data, not text, so such a list is shown
        // with no items.
        int count = KeepsStrings(StyleOf(list)) ? static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)) : 0;
        for (int i = 0; i < count; ++i) {
            LRESULT length = SendMessageA(list, LB_GETTEXTLEN, i, 0);
            // One more byte for the null; an error length counts as 0, which still leaves an empty
            // string to read.
            std::vector<char> text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
            SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
            // LB_GETSEL can answer LB_ERR, which is negative, so the test is for more than 0 and
            // not for nonzero.
            view.items.push_back({text.data(), SendMessageA(list, LB_GETSEL, i, 0) > 0});
        }
        view.selectable = true;
        return view;
    }
    bool Select(HWND list, const std::string& item) const override {
        LRESULT index =
            SendMessageA(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item.c_str()));
        if (index == LB_ERR) return false;
        // The two messages place their arguments differently: LB_SETSEL takes the index in lParam,
        // LB_SETCURSEL in wParam.
        if (StyleOf(list) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
            SendMessageA(list, LB_SETSEL, TRUE, index);
        else
            SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
        // Neither message notifies the parent, so the notification a click would cause is sent by
        // hand.
        NotifyIfAsked(list, LBN_SELCHANGE);
        return true;
    }
};

const ListBoxDescription kDescription;
// Registration happens during static initialization and needs kDescription, which is therefore
// defined first.
const bool kRegistered = RegisterControlClass("ListBox", ListBoxProc, kDescription);

}  // namespace
}  // namespace w95::user
