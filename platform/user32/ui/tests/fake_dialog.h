// A dialog for driving backends without windows: it records what was done to it and
// ends when one of its ending buttons is pressed.
#pragma once
#include <set>
#include <string>
#include <vector>

#include <win32/dialogs.h>
#include "user32/ui/ui_backend.h"

namespace w95::ui {

class FakeDialog : public DialogDriver {
public:
    int templateId = 101;
    std::string caption = "Settings";
    std::vector<DialogControl> controls = {
        {1000, ControlKind::Text, "&Name:", true, false},
        {1001, ControlKind::Edit, "", true, false},
        {1002, ControlKind::CheckBox, "&Remember", true, false},
        {IDOK, ControlKind::PushButton, "OK", true, false},
        {IDCANCEL, ControlKind::PushButton, "Cancel", true, false},
        {1003, ControlKind::PushButton, "&Apply", false, false},
    };
    int defaultId = IDOK;
    std::set<int> endingIds = {IDOK, IDCANCEL};
    std::vector<std::string> done;  // "set 1001 Backup", "press 1", ...
    bool ended = false;
    INT_PTR result = 0;

    int TemplateId() const override { return templateId; }
    std::string Caption() const override { return caption; }
    std::vector<DialogControl> VisibleControls() const override { return controls; }
    int DefaultButtonId() const override { return defaultId; }

    bool SetText(int id, const std::string& text) override {
        DialogControl* control = Find(id, ControlKind::Edit);
        if (!control) return false;
        control->text = text;
        done.push_back("set " + std::to_string(id) + " " + text);
        return true;
    }
    bool SetCheck(int id, bool checked) override {
        DialogControl* control = Find(id, ControlKind::CheckBox);
        if (!control) return false;
        control->checked = checked;
        done.push_back((checked ? "check " : "uncheck ") + std::to_string(id));
        return true;
    }
    bool SelectItem(int, const std::string&) override { return false; }
    bool Press(int id) override {
        DialogControl* control = Find(id, ControlKind::PushButton);
        if ((control && !control->enabled) || (!control && id != IDOK && id != IDCANCEL)) return false;
        done.push_back("press " + std::to_string(id));
        if (endingIds.count(id)) {
            ended = true;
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
    DialogControl* Find(int id, ControlKind kind) {
        for (DialogControl& control : controls)
            if (control.id == id && control.kind == kind) return &control;
        return nullptr;
    }
};

}  // namespace w95::ui
