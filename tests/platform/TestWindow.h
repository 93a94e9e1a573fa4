// TestWindow: a session with the test dialog open, the test standing in for its loop.
#pragma once

#include "TestDialog.h"
#include "TestResources.h"
#include "tests/support/HeadlessSession.h"

struct TestWindow {
    explicit TestWindow(CTestDialog::Keys keys = CTestDialog::Keys::DialogManager) : dialog(keys) {
        AfxGetApp()->m_pMainWnd = &dialog;
        dialog.BeginModal();
        session.Pump();
    }
    ~TestWindow() { AfxGetApp()->m_pMainWnd = nullptr; }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    CWnd* Item(int id) { return dialog.GetDlgItem(id); }
    // A control's rectangle in the dialog's client pixels.
    CRect ClientRectOf(int id) {
        CRect rect;
        Item(id)->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        return rect;
    }

    HeadlessSession session{{.resources = {&TestResources()}}};
    CTestDialog dialog;
};
