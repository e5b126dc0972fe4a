// A dialog for driving backends without windows: it records what was done to it and
// ends when one of its ending buttons is pressed.
#pragma once
#include <set>
#include <string>
#include <vector>

#include <win32/dialogs.h>
#include "user32/ui/ui_backend.h"

namespace w95::ui {

// A control as the standard classes describe theirs.
inline ControlView FakeControl(int id, ControlRole role, const std::string& text, bool enabled = true) {
    // The flags follow from the role: buttons, check boxes and radio buttons take clicks, edit
    // controls take text and lists take selections. FakeDialog goes by these flags and not by the
    // role, so a test can change them one by one.
    ControlView control;
    control.id = id;
    control.role = role;
    control.text = text;
    control.enabled = enabled;
    if (role == ControlRole::CheckBox || role == ControlRole::RadioButton) control.check = CheckMark::Unchecked;
    control.clickable = role == ControlRole::PushButton || control.check != CheckMark::None;
    control.typable = role == ControlRole::Edit;
    control.selectable = role == ControlRole::List;
    return control;
}

// Its fields are public so that a test can set up the dialog before driving it and read the
// outcome afterwards. An action that is accepted adds one entry to done, while a refused one
// returns false and leaves no trace, so done is the exact sequence of what took effect. It serves
// for plain windows too.
class FakeDialog : public DialogDriver {
public:
    int templateId = 101;
    std::string className = "#32770";
    std::string caption = "Settings";
    // Covers typing, checking and pressing; a test that needs a list adds its own. Apply starts
    // disabled, so a press of it is refused.
    std::vector<ControlView> controls = {
        FakeControl(1000, ControlRole::Text, "&Name:"),
        FakeControl(1001, ControlRole::Edit, ""),
        FakeControl(1002, ControlRole::CheckBox, "&Remember"),
        FakeControl(IDOK, ControlRole::PushButton, "OK"),
        FakeControl(IDCANCEL, ControlRole::PushButton, "Cancel"),
        FakeControl(1003, ControlRole::PushButton, "&Apply", false),
    };
    int defaultId = IDOK;
    // A press outside this set is still accepted and recorded but leaves the dialog open. With an
    // empty set only ForceEnd can end it.
    std::set<int> endingIds = {IDOK, IDCANCEL};
    std::vector<std::string> done;  // "set 1001 Backup", "press 1", ...
    bool ended = false;
    INT_PTR result = 0;

    int TemplateId() const override { return templateId; }
    std::string ClassName() const override { return className; }
    std::string Caption() const override { return caption; }
    // Nothing is filtered here, so a test hides a control by taking it out of the list.
    std::vector<ControlView> VisibleControls() const override { return controls; }
    int DefaultButtonId() const override { return defaultId; }

    bool SetText(int id, const std::string& text) override {
        ControlView* control = Find(id);
        if (!control || !control->typable) return false;
        control->text = text;
        done.push_back("set " + std::to_string(id) + " " + text);
        return true;
    }
    bool SetCheck(int id, bool checked) override {
        ControlView* control = Find(id);
        // Controls that are neither check box nor radio button carry no mark and are refused.
        if (!control || control->check == CheckMark::None) return false;
        control->check = checked ? CheckMark::Checked : CheckMark::Unchecked;
        done.push_back((checked ? "check " : "uncheck ") + std::to_string(id));
        return true;
    }
    bool SelectItem(int id, const std::string& item) override {
        ControlView* control = Find(id);
        if (!control || !control->selectable) return false;
        // Texts are compared whole and with case; selecting "Advanced" also turns "General" off.
        for (ControlItem& each : control->items) each.selected = each.text == item;
        done.push_back("select " + std::to_string(id) + " " + item);
        return true;
    }
    bool Press(int id) override {
        ControlView* control = Find(id);
        // A control that exists has to be enabled and clickable. Without one, only IDOK and
        // IDCANCEL get through, as Enter and Esc do in a dialog lacking those buttons; an id such
        // as 4711 is refused.
        if ((control && (!control->enabled || !control->clickable)) || (!control && id != IDOK && id != IDCANCEL))
            return false;
        done.push_back("press " + std::to_string(id));
        if (endingIds.count(id)) {
            ended = true;
            // The result is the pressed id, so OK ends the dialog with 1 and Cancel with 2.
            result = id;
        }
        return true;
    }
    bool Ended() const override { return ended; }
    INT_PTR Result() const override { return result; }
    void ForceEnd(INT_PTR value) override {
        done.push_back("forced");
        ended = true;
        result = value;
    }

private:
    // Points into controls itself, so a change made through it shows in the next VisibleControls.
    // Adding or removing controls would make the pointer invalid.
    ControlView* Find(int id) {
        for (ControlView& control : controls)
            if (control.id == id) return &control;
        return nullptr;
    }
};

}  // namespace w95::ui
