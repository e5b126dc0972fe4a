#include "registry_view_dialog.h"

#include "resource_ids.h"
#include "viewer_dialog.h"

namespace {

class CRegistryViewDialog final : public CViewerDialog {
public:
    explicit CRegistryViewDialog(CRegChangeViewer& viewer) : CViewerDialog(IDD_VIEW_REGISTRY), m_viewer(viewer) {}

private:
    void Fill(HWND hDlg, const tagCOMP_DISPLAY_INFO&) override {
        HWND hList = GetDlgItem(hDlg, IDC_VIEW_LIST);
        SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
        // A walk that fails keeps the lines listed before it.
        m_viewer.FillList(hList);
        SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
        SendMessageA(hList, LB_SETCURSEL, 0, 0);
        SendMessageA(hList, LB_SETCARETINDEX, 0, 0);
    }

    // Its lines live in its pool, which outlives the dialog.
    CRegChangeViewer& m_viewer;
};

}  // namespace

INT_PTR RunRegistryViewDialog(HWND hwndParent, const tagCOMP_DISPLAY_INFO* pInfo, CRegChangeViewer* pViewer) {
    return CRegistryViewDialog(*pViewer).Run(hwndParent, *pInfo);
}
