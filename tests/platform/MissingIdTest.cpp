// Programmers' errors stop the program and name what is missing.
#include <gtest/gtest.h>

#include "TestWindow.h"
#include "platform/classlib/DataExchange.h"
#include "platform/classlib/CMenu.h"

namespace {

// A dialog of the test template that binds a control the template does not have.
class CBrokenDialog : public CDialog {
public:
    // Uses the test template, which has no control 999.
    CBrokenDialog() : CDialog(IDD_TEST_DIALOG) {}

protected:
    // DoModal runs this exchange, and binding the missing id stops the program with a message
    // naming 999.
    void DoDataExchange(CDataExchange* exchange) override { DDX_Control(exchange, 999, m_missing); }

private:
    CButton m_missing;
};

}  // namespace

// Each EXPECT_DEATH runs its block in a child process; the threadsafe style starts that child
// afresh instead of forking the running test.
TEST(MissingIdDeathTest, AMissingTemplateControlOrTableIsNamed) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The resources hold no template 12345, so DoModal has to stop and name that id.
    EXPECT_DEATH(
        {
            HeadlessSession session({.resources = {&TestResources()}});
            CDialog dialog(12345);
            dialog.DoModal();
        },
        "dialog template 12345");
    EXPECT_DEATH(
        {
            TestWindow window;
            CBrokenDialog broken;
            broken.DoModal();
        },
        "no control 999");
    EXPECT_DEATH(
        {
            TestWindow window;
            CButton button;
            button.SubclassDlgItem(998, &window.dialog);
        },
        "no control 998");
    EXPECT_DEATH(
        {
            HeadlessSession session({.resources = {&TestResources()}});
            LoadAccelerators(777);
        },
        "accelerator table 777");
    EXPECT_DEATH(
        {
            HeadlessSession session({.resources = {&TestResources()}});
            CMenu menu;
            menu.LoadMenu(778);
        },
        "menu 778");
}
