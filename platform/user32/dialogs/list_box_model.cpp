/*
 * Keeps the items in one vector, each with its own selected flag, plus two indexes, the caret and
 * the anchor, where -1 means none. Insertion and deletion shift both indexes so that they keep
 * naming the same items. Mouse clicks and most keyboard moves meet in Click, which applies the
 * rules of the mode and compares the flags before and after to tell whether anything changed. The
 * searches share one wrapping loop and differ only in their test.
 */
#include "user32/dialogs/list_box_model.h"

#include <algorithm>

#include <win32/dialogs.h>
#include <win32/kernel.h>

namespace w95::user {

ListBoxModel::ListBoxModel(bool sorted, bool hasStrings, SelectionMode mode)
    : m_sorted(sorted && hasStrings), m_hasStrings(hasStrings), m_mode(mode) {
}

// Callers must pass an index from 0 to Count(), since it is not checked here. A full list is
// refused before anything changes.
int ListBoxModel::InsertAt(int index, const std::string& text, ULONG_PTR data) {
    if (Count() >= kMaxItems) return LB_ERRSPACE;
    m_items.insert(m_items.begin() + index, Item{m_hasStrings ? text : std::string(), data, false});
    // With the caret on 2, inserting at 2 pushes its item to 3 and the caret follows. A caret of
    // -1 is below every index and stays.
    if (m_caret >= index) ++m_caret;
    if (m_anchor >= index) ++m_anchor;
    return index;
}

int ListBoxModel::Add(const std::string& text, ULONG_PTR data) {
    if (!m_sorted) return InsertAt(Count(), text, data);
    // The binary search relies on the items already being in lstrcmpiA order. upper_bound gives
    // the first item greater than the text, so "B" added to "a", "b", "c" lands at 2.
    auto place = std::upper_bound(m_items.begin(), m_items.end(), text, [](const std::string& key, const Item& item) {
        return lstrcmpiA(key.c_str(), item.text.c_str()) < 0;
    });
    return InsertAt(static_cast<int>(place - m_items.begin()), text, data);
}

int ListBoxModel::Insert(int index, const std::string& text, ULONG_PTR data) {
    if (index == -1) index = Count();
    if (index < 0 || index > Count()) return LB_ERR;
    return InsertAt(index, text, data);
}

int ListBoxModel::Delete(int index) {
    if (!IsValid(index)) return LB_ERR;
    m_items.erase(m_items.begin() + index);
    // The caret stays on the item that moved up into the deleted one's place.
    if (m_caret > index || m_caret >= Count()) --m_caret;
    // Count() is already the smaller count here. With three items and the anchor on 2, deleting 2
    // leaves two items, so the anchor drops to 1; deleting the only item takes it to -1.
    if (m_anchor > index || m_anchor >= Count()) --m_anchor;
    return Count();
}

void ListBoxModel::Reset() {
    m_items.clear();
    m_caret = m_anchor = -1;
}

bool ListBoxModel::SetData(int index, ULONG_PTR data) {
    if (index == -1) {
        for (Item& item : m_items) item.data = data;
        return true;
    }
    if (!IsValid(index)) return false;
    m_items[static_cast<size_t>(index)].data = data;
    return true;
}

template <class Matches>
int ListBoxModel::FindFrom(int start, Matches matches) const {
    int count = Count();
    // A bad start is not an error: the search then runs from the top.
    if (start < -1 || start >= count) start = -1;
    for (int step = 1; step <= count; ++step) {
        // With four items and start 2 the order is 3, 0, 1, 2, so the start item itself is tried
        // last. An empty list never enters the loop, which also avoids a remainder by zero.
        int index = (start + step) % count;
        if (matches(m_items[static_cast<size_t>(index)])) return index;
    }
    return LB_ERR;
}

int ListBoxModel::FindPrefix(int start, const std::string& prefix) const {
    return FindFrom(start, [&](const Item& item) {
        // An empty prefix matches every item, so the search then returns the one right after
        // start.
        return item.text.size() >= prefix.size() &&
               lstrcmpiA(item.text.substr(0, prefix.size()).c_str(), prefix.c_str()) == 0;
    });
}

int ListBoxModel::FindExact(int start, const std::string& text) const {
    return FindFrom(start, [&](const Item& item) { return lstrcmpiA(item.text.c_str(), text.c_str()) == 0; });
}

int ListBoxModel::FindData(int start, ULONG_PTR data) const {
    return FindFrom(start, [&](const Item& item) { return item.data == data; });
}

int ListBoxModel::CurrentSelection() const {
    if (IsMultiple()) return m_caret;
    for (int i = 0; i < Count(); ++i)
        if (m_items[static_cast<size_t>(i)].selected) return i;
    return LB_ERR;
}

void ListBoxModel::ClearSelection() {
    for (Item& item : m_items) item.selected = false;
}

bool ListBoxModel::SetCurrentSelection(int index) {
    // Everything is checked before the old selection is cleared, so a refused call changes
    // nothing.
    if (IsMultiple() || m_mode == SelectionMode::None || index < -1 || index >= Count()) return false;
    ClearSelection();
    if (index >= 0) m_items[static_cast<size_t>(index)].selected = true;
    m_caret = index;
    return true;
}

bool ListBoxModel::SetSelected(int index, bool selected) {
    if (!IsMultiple() || index < -1 || index >= Count()) return false;
    if (index == -1) {
        // Setting every item leaves the caret where it was.
        for (Item& item : m_items) item.selected = selected;
        return true;
    }
    m_items[static_cast<size_t>(index)].selected = selected;
    m_caret = index;
    return true;
}

bool ListBoxModel::IsSelected(int index) const {
    return IsValid(index) && m_items[static_cast<size_t>(index)].selected;
}

int ListBoxModel::SelectedCount() const {
    return static_cast<int>(
        std::count_if(m_items.begin(), m_items.end(), [](const Item& item) { return item.selected; }));
}

std::vector<int> ListBoxModel::SelectedItems() const {
    std::vector<int> selected;
    for (int i = 0; i < Count(); ++i)
        if (m_items[static_cast<size_t>(i)].selected) selected.push_back(i);
    return selected;
}

bool ListBoxModel::SetCaret(int index) {
    if (!IsValid(index)) return false;
    m_caret = index;
    return true;
}

bool ListBoxModel::SetAnchor(int index) {
    if (!IsValid(index)) return false;
    m_anchor = index;
    return true;
}

std::vector<bool> ListBoxModel::Selection() const {
    std::vector<bool> flags;
    for (const Item& item : m_items) flags.push_back(item.selected);
    return flags;
}

// Takes the ends in either order and includes both. The larger one must be a valid index, as only
// the lower end is clamped.
void ListBoxModel::SelectRange(int from, int to) {
    if (from > to) std::swap(from, to);
    for (int i = std::max(from, 0); i <= to; ++i) m_items[static_cast<size_t>(i)].selected = true;
}

bool ListBoxModel::Click(int index, bool shift, bool control) {
    if (!IsValid(index) || m_mode == SelectionMode::None) return false;
    // The snapshot lets a click on an already selected single item answer false, although the
    // caret may still move.
    std::vector<bool> before = Selection();
    Item& item = m_items[static_cast<size_t>(index)];
    switch (m_mode) {
    case SelectionMode::Single:
        ClearSelection();
        item.selected = true;
        break;
    case SelectionMode::Multiple: item.selected = !item.selected; break;
    case SelectionMode::Extended:
        // The anchor stays put, so successive Shift clicks pivot on it: from anchor 2, a click on
        // 5 selects 2 to 5, then one on 1 selects 1 to 2. Control keeps what was selected before.
        // Without an anchor, Shift is ignored and the click sets one.
        if (shift && m_anchor >= 0) {
            if (!control) ClearSelection();
            SelectRange(m_anchor, index);
        } else if (control) {
            item.selected = !item.selected;
            m_anchor = index;
        } else {
            ClearSelection();
            item.selected = true;
            m_anchor = index;
        }
        break;
    case SelectionMode::None: break;
    }
    m_caret = index;
    return Selection() != before;
}

bool ListBoxModel::MoveCaret(int index, bool shift, bool control) {
    // An empty list must leave first, because std::clamp needs an upper bound no lower than 0.
    if (Count() == 0) return false;
    index = std::clamp(index, 0, Count() - 1);
    if (m_mode == SelectionMode::Multiple || (m_mode == SelectionMode::Extended && control && !shift)) {
        m_caret = index;  // the space bar selects
        return false;
    }
    // Control is dropped, so Shift with Control replaces the old selection by the range, unlike a
    // click with both.
    return Click(index, shift, false);
}

bool ListBoxModel::ToggleCaret() {
    if (!IsMultiple() || !IsValid(m_caret)) return false;
    Item& item = m_items[static_cast<size_t>(m_caret)];
    item.selected = !item.selected;
    // A later Shift range then starts from the item just toggled.
    if (m_mode == SelectionMode::Extended) m_anchor = m_caret;
    return true;
}

}  // namespace w95::user
