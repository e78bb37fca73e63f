// The help window: every topic has a page of its own, links between pages.
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include "ui/help/help_window.h"
#include "ui/tests/ui_test_support.h"

namespace orvanto {
namespace {

// Each of the nine topics maps to its qrc:/help/ URL, and the resource behind it must open and
// hold more than 600 bytes.
TEST(HelpWindow, EveryTopicHasItsOwnPage) {
    test::Application();
    for (const char* topic :
         {"index.htm", "AddEvents.htm", "ViewAndEdit.htm", "AstroModule.htm", "CityDistance.htm",
          "Biorhythm.htm", "Configure.htm", "Printing.htm", "History.htm"}) {
        const QUrl url = HelpTopicUrl(topic);
        EXPECT_EQ(url, QUrl(QStringLiteral("qrc:/help/") + QString::fromLatin1(topic)));
        QFile page(QStringLiteral(":/help/") + QString::fromLatin1(topic));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << topic;
        // The size floor fails a topic whose resource exists but is nearly empty.
        EXPECT_GT(page.size(), 600) << topic << " is a real page";
    }
}

// Other spellings of a topic reduce to its file name, and anything that names no known page falls
// back to index.htm.
TEST(HelpWindow, TopicNamesInTheirOtherForms) {
    test::Application();
    // A compiled-help style prefix up to "::/" is dropped, leaving the page name.
    EXPECT_EQ(HelpTopicUrl("Orvanto.chm::/AddEvents.htm"), QUrl(QStringLiteral("qrc:/help/AddEvents.htm")));
    EXPECT_EQ(HelpTopicUrl("/Biorhythm.htm"), QUrl(QStringLiteral("qrc:/help/Biorhythm.htm")));
    EXPECT_EQ(HelpTopicUrl(""), QUrl(QStringLiteral("qrc:/help/index.htm")));
    EXPECT_EQ(HelpTopicUrl("NoSuchPage.htm"), QUrl(QStringLiteral("qrc:/help/index.htm")));
    // A path that climbs above the help folder also ends at the index page.
    EXPECT_EQ(HelpTopicUrl("../index.htm"), QUrl(QStringLiteral("qrc:/help/index.htm")));
}

TEST(HelpWindow, OneWindowOpensAtTheTopicAndFollowsLinks) {
    test::Application();
    // ShowHelpTopic opens the window; OpenHelpWindow returns it, or nullptr once none is open.
    ShowHelpTopic("AddEvents.htm");
    HelpWindow* window = OpenHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Browser()->source(), QUrl(QStringLiteral("qrc:/help/AddEvents.htm")));
    EXPECT_TRUE(window->Browser()->toPlainText().contains(QStringLiteral("Repeat On")));
    ShowHelpTopic("Configure.htm");
    // A second topic reuses the open window and retitles it from the new page.
    EXPECT_EQ(OpenHelpWindow(), window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Orvanto Help - Settings"));
    // The relative URL is resolved against the current page, as a link inside the page would be.
    window->Browser()->setSource(QUrl(QStringLiteral("index.htm")));
    EXPECT_EQ(window->Browser()->source().fileName(), QStringLiteral("index.htm"));
    // The browser history reaches back across ShowHelpTopic calls, so backward returns to
    // Configure.htm.
    window->Browser()->backward();
    EXPECT_EQ(window->Browser()->source().fileName(), QStringLiteral("Configure.htm"));
    CloseHelpWindows();
    // A closed window is only deleted later; running the deferred deletions here lets
    // OpenHelpWindow see that none is left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenHelpWindow(), nullptr);
}

// Escape closes the help window wherever the focus is in it, as it closes the
// program's other windows; the window opens wholly on the screen.
TEST(HelpWindow, EscapeClosesItAndItOpensOnTheScreen) {
    test::Application();
    ShowHelpTopic("Configure.htm");
    HelpWindow* window = OpenHelpWindow();
    ASSERT_NE(window, nullptr);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The whole window geometry must lie inside the primary screen's available area.
    EXPECT_TRUE(area.contains(window->geometry())) << window->geometry().x() << "," << window->geometry().y();
    // The key goes to the browser, the focused child, not to the window itself.
    QTest::keyClick(window->Browser(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenHelpWindow(), nullptr);
}

}  // namespace
}  // namespace orvanto
