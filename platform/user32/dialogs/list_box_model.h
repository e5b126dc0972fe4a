// The contents and selection of a list box, apart from its window: items with their
// texts and data, sorted insertion without regard to case (as lstrcmpiA compares),
// and the single, multiple and extended selection rules. Indexes and answers follow
// the LB_ messages: LB_ERR for a bad index, LB_ERRSPACE when the list is full.
#pragma once
#include <string>
#include <vector>

#include <win32/types.h>

namespace w95::user {

enum class SelectionMode {
    Single,    // one item or none (the default)
    Multiple,  // LBS_MULTIPLESEL: a click toggles an item
    Extended,  // LBS_EXTENDEDSEL: Shift extends from the anchor, Control toggles
    None,      // LBS_NOSEL: nothing can be selected
};

class ListBoxModel {
public:
    // Windows 95 keeps at most this many items in a list box.
    static constexpr int kMaxItems = 32767;

    // A list without strings (owner-drawn without LBS_HASSTRINGS) keeps only item data;
    // the "text" of its items is their data, and it is never sorted.
    ListBoxModel(bool sorted, bool hasStrings, SelectionMode mode);

    int Count() const { return static_cast<int>(m_items.size()); }
    bool HasStrings() const { return m_hasStrings; }
    bool IsMultiple() const { return m_mode == SelectionMode::Multiple || m_mode == SelectionMode::Extended; }

    // The new item's index. A sorted list puts it after the items that compare equal.
    int Add(const std::string& text, ULONG_PTR data);
    // At `index` (-1: at the end), never sorted.
    int Insert(int index, const std::string& text, ULONG_PTR data);
    // The number of items left.
    int Delete(int index);
    void Reset();

    bool IsValid(int index) const { return index >= 0 && index < Count(); }
    const std::string& Text(int index) const { return m_items.at(static_cast<size_t>(index)).text; }
    ULONG_PTR Data(int index) const { return m_items.at(static_cast<size_t>(index)).data; }
    // -1 sets every item's data.
    bool SetData(int index, ULONG_PTR data);

    // The first item after `start` (-1: from the top), wrapping round, whose text starts
    // with `prefix` or equals `text`, without regard to case; LB_ERR when none. Lists
    // without strings compare the item data with `data`.
    int FindPrefix(int start, const std::string& prefix) const;
    int FindExact(int start, const std::string& text) const;
    int FindData(int start, ULONG_PTR data) const;

    // Single selection: the selected item, or LB_ERR. Multiple selection: the caret.
    int CurrentSelection() const;
    // Single selection only; -1 clears. False for a bad index, or on a multiple list.
    bool SetCurrentSelection(int index);
    // Multiple selection only; index -1 means every item. Moves the caret there.
    bool SetSelected(int index, bool selected);
    bool IsSelected(int index) const;
    int SelectedCount() const;
    std::vector<int> SelectedItems() const;
    int Caret() const { return m_caret; }
    bool SetCaret(int index);
    int Anchor() const { return m_anchor; }
    bool SetAnchor(int index);

    // A person's click on an item and keyboard moves of the caret: true when the
    // selection changed (the list then tells its parent LBN_SELCHANGE).
    bool Click(int index, bool shift, bool control);
    bool MoveCaret(int index, bool shift, bool control);
    // The space bar: toggles the caret's item in a multiple list.
    bool ToggleCaret();

private:
    struct Item {
        std::string text;
        ULONG_PTR data = 0;
        bool selected = false;
    };

    int InsertAt(int index, const std::string& text, ULONG_PTR data);
    template <class Matches>
    int FindFrom(int start, Matches matches) const;
    void ClearSelection();
    void SelectRange(int from, int to);
    std::vector<bool> Selection() const;

    bool m_sorted;
    bool m_hasStrings;
    SelectionMode m_mode;
    std::vector<Item> m_items;
    int m_caret = -1;
    int m_anchor = -1;
};

}  // namespace w95::user
