// F1 in the windows that have no Help button: the print dialogs, the history
// viewer and the region chooser each open the help at their own topic,
// whichever of their controls has the focus.
#include <QApplication>
#include <QPrinter>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "calendar/day_number.h"
#include "ui/help/help_window.h"
#include "ui/places/region_form.h"
#include "ui/printing/print_box.h"
#include "ui/reminders/list_form.h"
#include "ui/reminders/log_form.h"
#include "ui/tests/ui_test_support.h"

namespace orvanto {
namespace {

void ExpectF1OpensTopic(QWidget& window, const char* topic) {
    window.show();
    window.activateWindow();
    // A window shortcut fires only in the active window, so this processes events up to 50 times
    // until activation arrives.
    for (int i = 0; i < 50 && QApplication::activeWindow() != &window; ++i) QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &window);
    // Sends F1 to whichever control has focus, showing that the key works from inside the window
    // and not only on the window itself.
    QWidget* focus = window.focusWidget() ? window.focusWidget() : &window;
    QTest::keyClick(focus, Qt::Key_F1);
    HelpWindow* help = OpenHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->Browser()->source(), QUrl(QStringLiteral("qrc:/help/") + QString::fromLatin1(topic)));
    EXPECT_TRUE(window.isVisible()) << "F1 leaves the window open";
    CloseHelpWindows();
    // Runs the pending deleteLater from the close so the help window is really gone. The next case
    // then builds a new one and checks its own source.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window.close();
}

TEST(HelpKey, WindowsWithoutAHelpButtonOpenTheirTopicOnF1) {
    test::Application();
    test::SettingsFolder folder;
    AppContext context;
    context.settingsPath = folder.Path();
    // The event-list print form needs a printer; screen resolution avoids a real device.
    QPrinter printer(QPrinter::ScreenResolution);

    // Each window is built from its factory only inside the loop, so one window exists at a time
    // and is destroyed before the next is made.
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> windows[] = {
        {kPrintingHelpTopic, [&] { return std::make_unique<TPrintBox>(context, 12, 2026); }},
        {kPrintingHelpTopic,
         [&] { return std::make_unique<TListForm>(context, DayNumber(2026, 12, 13), 1, printer); }},
        {kHistoryHelpTopic, [&] { return std::make_unique<TLogForm>(context, folder.Path() + ".log"); }},
        {"CityDistance.htm", [] { return std::make_unique<TRegionForm>(0); }},
    };
    for (const auto& [topic, make] : windows) {
        const std::unique_ptr<QWidget> window = make();
        // Failure messages name the window by its objectName.
        SCOPED_TRACE(window->objectName().toStdString());
        ExpectF1OpensTopic(*window, topic);
    }
}

}  // namespace
}  // namespace orvanto
