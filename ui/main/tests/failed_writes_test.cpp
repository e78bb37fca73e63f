// Writes that fail, window by window: with a settings file the program may
// not write (made read-only, which stops root as well), each writer reports
// "Unable to write to ..." through the prompt, and the program goes on with
// nothing lost.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QPlainTextEdit>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "calendar/day_number.h"
#include "calendar/serial_date.h"
#include "core/scripted_prompt.h"
#include "test_support/temp_folder.h"
#include "ui/app/write_failure.h"
#include "ui/main/main_window.h"
#include "ui/reminders/add_rem_form.h"
#include "ui/tests/ui_test_support.h"

namespace orvanto {
namespace {

class FailedWritesTest : public ::testing::Test {
protected:
    FailedWritesTest() { test::Application(); }

    TForm1& OpenWindow() {
        clock_.SetLocal(EncodeDate(2026, 12, 11) + EncodeTime(10, 0, 0));
        context_.settingsPath = folder_.Path();
        context_.clock = &clock_;
        context_.prompt = &prompt_;
        context_.sound = &sound_;
        context_.timeZoneBias = [](bool) { return 0; };
        context_.events = &events_;
        window_ = std::make_unique<TForm1>(context_, launcher_, MainWindowStart{});
        MainWindowHooks hooks;
        hooks.chooseColor = [](const QColor&, const QString&) {
            return std::optional<QColor>(QColor(0, 128, 0));
        };
        window_->SetHooks(hooks);
        return *window_;
    }

    // The settings file made read-only: every write of it must fail.
    void MakeSettingsReadOnly() {
        before_ = test::ReadFileBytes(folder_.Path());
        ::chmod(folder_.Path().c_str(), 0444);
    }
    void MakeSettingsWritable() { ::chmod(folder_.Path().c_str(), 0644); }

    // The one message shown since the last look, and the file unchanged.
    void ExpectOneWriteFailureReported() {
        ASSERT_EQ(prompt_.Log().size(), 1u);
        EXPECT_EQ(prompt_.Log()[0].messageKind, MessageKind::Error);
        EXPECT_EQ(prompt_.Log()[0].text, "Unable to write to " + folder_.Path());
        EXPECT_EQ(test::ReadFileBytes(folder_.Path()), before_);
        prompt_.Clear();
    }

    QAction* Item(const char* name) {
        QAction* item = window_->ContextMenu()->findChild<QAction*>(QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << name;
        return item;
    }

    test::SettingsFolder folder_;
    AppEvents events_;
    AppContext context_;
    WindowLauncher launcher_{context_};
    FakeClock clock_;
    ScriptedPrompt prompt_;
    test::CountingSound sound_;
    std::unique_ptr<TForm1> window_;
    std::string before_;
};

// Every command of the main window that writes at once, and closing, which
// writes the position and the colours changed: each failure is reported
// once, the window goes on and shows what was chosen.
TEST_F(FailedWritesTest, MainWindowReportsEachFailedWriteAndGoesOn) {
    TForm1& w = OpenWindow();
    MakeSettingsReadOnly();
    const std::vector<std::pair<const char*, std::function<void()>>> writers = {
        {"a colour", [&] { Item("NormalColorItem")->trigger(); }},
        {"the today colour", [&] { Item("TodayColorItem")->trigger(); }},
        {"blink on", [&] { Item("BlinkItem")->trigger(); }},
        {"blink off", [&] { Item("BlinkItem")->trigger(); }},
    };
    for (const auto& [what, write] : writers) {
        SCOPED_TRACE(what);
        write();
        ExpectOneWriteFailureReported();
    }
    EXPECT_EQ(w.Settings().colours.normalColor, 32768) << "the colour chosen is shown all the same";

    // Closing writes the position and the changed colours: one report.
    QCloseEvent close;
    QApplication::sendEvent(&w, &close);
    EXPECT_TRUE(close.isAccepted());
    ExpectOneWriteFailureReported();

    // Once the file can be written again, the next choice is stored.
    MakeSettingsWritable();
    Item("SundayColorItem")->trigger();
    EXPECT_TRUE(prompt_.Log().empty());
    EXPECT_EQ(folder_.Ini().ReadInteger("Colors", "SundayColor", 0), 32768);
}

// The add dialog keeps what was typed after a failed write, so the user can
// try again; the next OK stores it and closes.
TEST_F(FailedWritesTest, AddDialogStaysOpenWithTheTextAfterAFailedWrite) {
    AddReminderContext context;
    context.settingsPath = folder_.Path();
    context.clock = &clock_;
    context.prompt = &prompt_;
    context.sound = &sound_;
    context.dateFormat = 1;
    clock_.SetLocal(EncodeDate(2026, 12, 11) + EncodeTime(10, 0, 0));
    TAddRemForm form(context, CivilDate{2026, 12, 24}, false);
    form.show();
    auto* memo = form.findChild<QPlainTextEdit*>(QStringLiteral("MessageMemo"));
    auto* ok = form.findChild<QAbstractButton*>(QStringLiteral("OKButton"));
    ASSERT_NE(memo, nullptr);
    ASSERT_NE(ok, nullptr);
    memo->setPlainText(QStringLiteral("Buy the goose"));

    MakeSettingsReadOnly();
    ok->click();
    ExpectOneWriteFailureReported();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.Stored());
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Buy the goose"));

    MakeSettingsWritable();
    ok->click();
    EXPECT_TRUE(prompt_.Log().empty());
    EXPECT_TRUE(form.Stored());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(folder_.Ini().ReadSectionValues("Reminders"),
              std::vector<std::string>{std::to_string(DayNumber(2026, 12, 24)) +
                                       "/0=10000,0,9999,00000000,Buy the goose"});
}

// The net beneath the command paths: a failed write that escapes an event
// handler is reported and the event counts as not handled; any other
// exception is not this net's to swallow.
TEST(WriteFailureNet, AFailedWriteIsReportedAndTheProgramGoesOn) {
    ScriptedPrompt prompt;
    const auto failingWrite = [] {
        IniFile ini("/proc/orvanto-no-such-folder/ORVANTO.INI");
        ini.WriteString("Settings", "Top", "1");
        return true;
    };
    EXPECT_FALSE(DeliverReportingWriteFailures(&prompt, failingWrite));
    EXPECT_TRUE(DeliverReportingWriteFailures(&prompt, [] { return true; }));
    EXPECT_FALSE(ReportWriteFailure(&prompt, [&] { failingWrite(); }));
    EXPECT_TRUE(ReportWriteFailure(&prompt, [] {}));
    EXPECT_EQ(prompt.Texts(),
              (std::vector<std::string>(2, "Unable to write to /proc/orvanto-no-such-folder/ORVANTO.INI")));
    EXPECT_THROW(DeliverReportingWriteFailures(&prompt, []() -> bool { throw std::logic_error("other"); }),
                 std::logic_error);
    // Without a prompt (before the first window) the failure is still caught.
    EXPECT_FALSE(ReportWriteFailure(nullptr, [&] { failingWrite(); }));
}

}  // namespace
}  // namespace orvanto
