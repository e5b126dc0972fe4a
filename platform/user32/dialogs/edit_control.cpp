// The "Edit" class: single- and multi-line text that a person types into (WM_CHAR and
// the caret keys) and a program sets and reads (WM_SETTEXT, WM_GETTEXT, EM_ messages).
// It tells its parent EN_UPDATE and EN_CHANGE after each change and EN_MAXTEXT when
// typing meets the limit.
#include <cctype>
#include <cstring>

#include <win32/dialogs.h>

#include "user32/dialogs/control_support.h"
#include "user32/dialogs/edit_text.h"

namespace w95::user {
namespace {

// ES_MULTILINE is read once, when the state is made, and fixes how `text` treats line ends; the
// case, number and read-only styles are looked up again at each use.
struct EditState : ControlStateBase {
    explicit EditState(HWND edit) : text((StyleOf(edit) & ES_MULTILINE) != 0) {}
    EditText text;
};

bool IsMultiline(HWND edit) {
    return (StyleOf(edit) & ES_MULTILINE) != 0;
}

void NotifyChanged(HWND edit) {
    NotifyParent(edit, EN_UPDATE);
    NotifyParent(edit, EN_CHANGE);
}

// Puts `typed` over the selection, for WM_CHAR and EM_REPLACESEL alike. With a limit of 5 and the
// caret after "abcd", inserting "xyz" gives "abcdx" and sends EN_UPDATE, EN_CHANGE, then
// EN_MAXTEXT; had the text been full already, EN_MAXTEXT alone would go out.
void Replace(HWND edit, EditText& text, const std::string& typed) {
    std::string inserted = typed;
    DWORD style = StyleOf(edit);
    for (char& c : inserted) {
        if (style & ES_UPPERCASE) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (style & ES_LOWERCASE) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // ReplaceSelection tells whether the input fitted, not whether the text changed, hence the
    // copy: "a" typed over a selected "a" reports no change.
    std::string before = text.Text();
    bool whole = text.ReplaceSelection(inserted, true);
    if (text.Text() != before) NotifyChanged(edit);
    if (!whole) NotifyParent(edit, EN_MAXTEXT);
}

// Enter arrives as "\r" and is stored as the pair "\r\n" that EditText takes for a line end; a
// single-line control drops Enter and Tab. The unsigned casts keep characters from 0x80 up from
// counting as negative. ES_READONLY and ES_NUMBER are checked here and not in Replace, so they do
// not hold back EM_REPLACESEL.
void Type(HWND edit, EditText& text, char c) {
    DWORD style = StyleOf(edit);
    if (style & ES_READONLY) return;
    if (c == '\b') {
        if (text.DeleteBackward()) NotifyChanged(edit);
    } else if (c == '\r' || c == '\t') {
        if (style & ES_MULTILINE) Replace(edit, text, c == '\r' ? "\r\n" : "\t");
    } else if (static_cast<unsigned char>(c) >= 0x20 &&
               (!(style & ES_NUMBER) || std::isdigit(static_cast<unsigned char>(c)))) {
        Replace(edit, text, std::string(1, c));
    }
}

// The caret keys; Shift extends the selection.
void Key(HWND edit, EditText& text, WPARAM key) {
    bool extend = KeyHeld(VK_SHIFT);
    size_t caret = text.Caret();
    int line = text.LineFromChar(caret);
    size_t lineStart = static_cast<size_t>(text.LineIndex(line));
    switch (key) {
    // At 0 the unsigned subtraction would wrap to a huge offset, which MoveCaret would cut to the
    // end of the text.
    case VK_LEFT: text.MoveCaret(caret == 0 ? 0 : caret - 1, extend); break;
    case VK_RIGHT: text.MoveCaret(caret + 1, extend); break;
    case VK_HOME: text.MoveCaret(lineStart, extend); break;
    case VK_END: text.MoveCaret(lineStart + text.Line(line).size(), extend); break;
    case VK_UP:
    case VK_DOWN: {
        // LineIndex gives -1 above the first line and below the last, and the caret then stays
        // put. Otherwise the column is kept as far as the new line reaches: from column 7 to a
        // line of 3 characters, the caret lands at column 3.
        long other = text.LineIndex(key == VK_UP ? line - 1 : line + 1);
        if (other >= 0) {
            int otherLine = text.LineFromChar(static_cast<size_t>(other));
            size_t column = std::min(caret - lineStart, text.Line(otherLine).size());
            text.MoveCaret(static_cast<size_t>(other) + column, extend);
        }
        break;
    }
    case VK_DELETE:
        if (!(StyleOf(edit) & ES_READONLY) && text.DeleteForward()) NotifyChanged(edit);
        break;
    default: break;
    }
}

// `size` counts the terminating null: with 5, "abcdefg" is cut to "abcd" and the result is 4. A
// size of 0 must leave early, or size - 1 would wrap round.
LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer) {
    if (!buffer || size == 0) return 0;
    size_t copied = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(reinterpret_cast<char*>(buffer), text.data(), copied);
    reinterpret_cast<char*>(buffer)[copied] = '\0';
    return static_cast<LRESULT>(copied);
}

// EM_GETLINE: the first WORD of the buffer gives its size; the line is not terminated.
LRESULT CopyLine(const std::string& line, LPARAM buffer) {
    if (!buffer) return 0;
    // The size must be read before the copy overwrites it; memcpy makes no demand on the buffer's
    // alignment.
    WORD size;
    std::memcpy(&size, reinterpret_cast<void*>(buffer), sizeof size);
    size_t copied = std::min(line.size(), static_cast<size_t>(size));
    std::memcpy(reinterpret_cast<char*>(buffer), line.data(), copied);
    return static_cast<LRESULT>(copied);
}

LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    // Holding the shared_ptr for the whole call keeps `text` valid even if the parent destroys the
    // control while handling a notification.
    std::shared_ptr<EditState> state = ControlState<EditState>(edit);
    EditText& text = state->text;
    switch (message) {
    case WM_CREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (create && !IS_INTRESOURCE(create->lpszName) && create->lpszName) text.SetText(create->lpszName);
        return 0;
    }
    case WM_GETDLGCODE: {
        // DLGC_WANTCHARS stops the dialog from using typed letters as mnemonics, and
        // DLGC_HASSETSEL makes FocusDialogControl select the whole text. Tab is not asked for, so
        // it still moves the focus. Enter is claimed just for the key press being asked about;
        // without that, DialogKey would press the default button.
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        const MSG* key = reinterpret_cast<const MSG*>(lParam);
        if (key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN &&
            HasStyle(edit, ES_MULTILINE | ES_WANTRETURN))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    case WM_SETTEXT:
        text.SetText(lParam ? reinterpret_cast<LPCSTR>(lParam) : "");
        // As documented, a multi-line control does not report text set this way.
        if (!IsMultiline(edit)) NotifyChanged(edit);
        return TRUE;
    case WM_GETTEXT: return CopyText(text.Text(), wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(text.Text().size());
    case WM_CHAR: Type(edit, text, static_cast<char>(wParam)); return 0;
    case WM_KEYDOWN: Key(edit, text, wParam); return 0;
    case WM_LBUTTONDOWN: SetFocus(edit); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: NotifyParent(edit, message == WM_SETFOCUS ? EN_SETFOCUS : EN_KILLFOCUS); return 0;
    case EM_GETSEL: {
        DWORD start = static_cast<DWORD>(text.SelectionStart()), end = static_cast<DWORD>(text.SelectionEnd());
        if (wParam) *reinterpret_cast<DWORD*>(wParam) = start;
        if (lParam) *reinterpret_cast<DWORD*>(lParam) = end;
        return start > 0xFFFF || end > 0xFFFF ? -1 : MAKELRESULT(start, end);
    }
    case EM_SETSEL: text.Select(static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
    case EM_REPLACESEL: Replace(edit, text, lParam ? reinterpret_cast<LPCSTR>(lParam) : ""); return 0;
    case EM_LIMITTEXT: text.SetLimit(static_cast<size_t>(wParam)); return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(text.Limit());
    case EM_SETREADONLY:
        // The read-only flag lives in the window style alone, where Type, Key and the
        // description's View look it up.
        SetWindowLongA(edit, GWL_STYLE,
                       static_cast<LONG_PTR>(wParam ? StyleOf(edit) | ES_READONLY : StyleOf(edit) & ~ES_READONLY));
        return TRUE;
    case EM_GETMODIFY: return text.Modified();
    case EM_SETMODIFY: text.SetModified(wParam != 0); return 0;
    case EM_GETLINECOUNT: return text.LineCount();
    case EM_LINEINDEX:
        return text.LineIndex(static_cast<int>(wParam) == -1 ? text.LineFromChar(text.Caret())
                                                             : static_cast<int>(wParam));
    case EM_LINEFROMCHAR:
        return text.LineFromChar(static_cast<int>(wParam) == -1 ? text.SelectionStart() : static_cast<size_t>(wParam));
    case EM_LINELENGTH:
        // wParam is a character position, not a line number; -1 stands for the caret's line.
        return static_cast<LRESULT>(
            text.Line(text.LineFromChar(static_cast<int>(wParam) == -1 ? text.Caret() : static_cast<size_t>(wParam)))
                .size());
    case EM_GETLINE: return CopyLine(text.Line(static_cast<int>(wParam)), lParam);
    default: return DefWindowProcA(edit, message, wParam, lParam);
    }
}

// Typed over unless it is read-only.
class EditDescription : public ControlDescription {
public:
    ui::ControlView View(HWND edit) const override {
        ui::ControlView view;
        view.role = ui::ControlRole::Edit;
        view.text = TextOf(edit);
        view.typable = !(StyleOf(edit) & ES_READONLY);
        return view;
    }
    bool SetText(HWND edit, const std::string& typed) const override {
        // As a person would: into the box, over what is there.
        SetFocus(edit);
        // Selecting the whole text and replacing it applies the case style and the limit and
        // notifies the parent, which WM_SETTEXT would not do in the same way.
        SendMessageA(edit, EM_SETSEL, 0, -1);
        SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(typed.c_str()));
        return true;
    }
};

const EditDescription kDescription;
// Runs during static initialization; kDescription stands above it so that it is constructed before
// it is handed over.
const bool kRegistered = RegisterControlClass("Edit", EditProc, kDescription);

}  // namespace
}  // namespace w95::user
