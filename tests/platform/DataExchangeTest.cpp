// Dialog data exchange and the default OK and Cancel: members to controls and back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TestWindow.h"

using ::testing::ElementsAre;

TEST(DataExchange, TextsAndRadioChoicesMakeTheRoundTrip) {
    TestWindow window;
    window.dialog.m_strName = CString("Вася");
    window.dialog.m_nChoice = 2;
    // UpdateData(FALSE) writes the members into the controls; m_nChoice counts from 0, so 2 checks
    // the third radio of the group.
    window.dialog.UpdateData(FALSE);
    EXPECT_EQ(window.Item(IDC_TEST_NAME)->GetWindowText(), CString("Вася"));
    const int radios[] = {IDC_TEST_FIRST_RADIO, IDC_TEST_SECOND_RADIO, IDC_TEST_THIRD_RADIO};
    for (int index = 0; index < 3; ++index) {
        // Only index 2 may be checked.
        EXPECT_EQ(static_cast<CButton*>(window.Item(radios[index]))->GetCheck(), index == 2 ? BST_CHECKED : BST_UNCHECKED);
    }

    // What the player does comes back into the members.
    window.session.Click(window.Item(IDC_TEST_FIRST_RADIO));
    window.session.Click(window.Item(IDC_TEST_NAME));
    // Ctrl+A selects all of Вася, so the typed text replaces it rather than appending to it.
    window.session.PressKey('A', BackendEvent::Control);
    window.session.Type("Петя");
    // UpdateData(TRUE) reads back: the clicked first radio gives index 0 and the edit gives the
    // new name.
    window.dialog.UpdateData(TRUE);
    EXPECT_EQ(window.dialog.m_strName, CString("Петя"));
    EXPECT_EQ(window.dialog.m_nChoice, 0);
    EXPECT_EQ(static_cast<CButton*>(window.Item(IDC_TEST_THIRD_RADIO))->GetCheck(), BST_UNCHECKED);

    // No checked button reads back as -1.
    static_cast<CButton*>(window.Item(IDC_TEST_FIRST_RADIO))->SetCheck(BST_UNCHECKED);
    // With every radio of the group unchecked, the read gives -1.
    window.dialog.UpdateData(TRUE);
    EXPECT_EQ(window.dialog.m_nChoice, -1);
}

TEST(DataExchange, WritingAnUnchangedTextLeavesTheCaretAlone) {
    TestWindow window;
    window.dialog.m_strName = CString("Вася");
    window.dialog.UpdateData(FALSE);
    window.dialog.m_editName.SetFocus();
    window.dialog.m_editName.SetSel(2, 2);
    // The second write carries the same text, so the caret that SetSel put at 2 must stay there.
    window.dialog.UpdateData(FALSE);
    int start = -1;
    int end = -1;
    window.dialog.m_editName.GetSel(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 2);
}

TEST(DataExchange, BoundMembersSeeTheirControlsMessagesFirst) {
    TestWindow window;
    // DDX_Control binds the members, so GetDlgItem returns the members themselves and their own
    // handlers, such as the one counting m_nPaints, see the controls' messages.
    EXPECT_EQ(window.Item(IDC_TEST_TILE), &window.dialog.m_btnTile);
    EXPECT_EQ(window.Item(IDC_TEST_PROGRESS), &window.dialog.m_progress);
    const int paintsBefore = window.dialog.m_progress.m_nPaints;
    window.dialog.m_progress.SetRange(0, 100);
    window.dialog.m_progress.SetPos(40);
    // SetRange and SetPos queue a repaint that the pump turns into exactly one paint.
    window.session.Pump();
    EXPECT_EQ(window.dialog.m_progress.m_nPaints, paintsBefore + 1);
    EXPECT_EQ(window.dialog.m_progress.GetPos(), 40);
    int lower = -1;
    int upper = -1;
    window.dialog.m_progress.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 100);
}

TEST(DataExchange, DefaultOkReadsTheControlsAndCloseCancels) {
    TestWindow window;
    CTestDialog prompt;
    // This handler runs inside the DoModal below and types into the prompt's own edit.
    window.session.WhenModal([](ModalWindow& dialog) {
        dialog.Click(dialog.Control(IDC_TEST_NAME));
        dialog.Type("Маша");
        dialog.PressKey(VK_RETURN);  // the focus is in the edit, so Enter presses the default button
    });
    // The default OK reads the controls into the members before the dialog ends.
    EXPECT_EQ(prompt.DoModal(), IDOK);
    EXPECT_EQ(prompt.m_strName, CString("Маша"));
    EXPECT_THAT(prompt.m_log, ElementsAre("OK"));

    prompt.m_log.clear();
    // Close sends SC_CLOSE, whose value 61536 the log shows, and the default handling turns it
    // into Cancel.
    window.session.WhenModal([](ModalWindow& dialog) { dialog.Close(); });
    EXPECT_EQ(prompt.DoModal(), IDCANCEL);
    EXPECT_THAT(prompt.m_log, ElementsAre("SysCommand 61536", "Cancel"));
    // The member kept what the first prompt read; the second showed it again.
    EXPECT_EQ(prompt.m_strName, CString("Маша"));
}
