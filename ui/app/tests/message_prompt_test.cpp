// The message boxes of the program, shown for real (offscreen) and answered
// by a timer that reads each box and presses one of its buttons.
#include "ui/app/message_prompt.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QTimer>

#include <string>
#include <vector>

#include "ui/tests/box_answerer.h"

namespace orvanto {
namespace {

using test::BoxAnswerer;

TEST(MessagePromptTest, MessageBoxHasTheKindsIconTitleTextAndOk) {
    BoxAnswerer answerer;
    MessagePrompt prompt;
    prompt.ShowMessage(MessageKind::Error, "Orvanto 32", "Invalid parameter: /X");
    prompt.ShowMessage(MessageKind::Information, "Orvanto", "line one\nline two");
    prompt.ShowMessage(MessageKind::Warning, "Orvanto", "<b>not markup</b>");
    ASSERT_EQ(answerer.Seen().size(), 3u);
    EXPECT_EQ(answerer.Seen()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(answerer.Seen()[0].title, "Orvanto 32");
    EXPECT_EQ(answerer.Seen()[0].text, "Invalid parameter: /X");
    EXPECT_EQ(answerer.Seen()[0].buttons, std::vector<QMessageBox::StandardButton>{QMessageBox::Ok});
    EXPECT_EQ(answerer.Seen()[1].icon, QMessageBox::Information);
    EXPECT_EQ(answerer.Seen()[1].text, "line one\nline two");
    EXPECT_EQ(answerer.Seen()[2].icon, QMessageBox::Warning);
    EXPECT_EQ(answerer.Seen()[2].text, "<b>not markup</b>");
}

TEST(MessagePromptTest, RefusalBoxHasOnlyACancelButton) {
    BoxAnswerer answerer({QMessageBox::Cancel});
    MessagePrompt prompt;
    prompt.ShowCancelMessage(MessageKind::Error, "Orvanto reminder",
                             "There are too many reminders for this day.");
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].icon, QMessageBox::Critical);
    EXPECT_EQ(answerer.Seen()[0].buttons, std::vector<QMessageBox::StandardButton>{QMessageBox::Cancel});
}

TEST(MessagePromptTest, QuestionIsTrueForOkAndFalseForCancel) {
    BoxAnswerer answerer({QMessageBox::Ok, QMessageBox::Cancel});
    MessagePrompt prompt;
    EXPECT_TRUE(prompt.Ask(MessageKind::Warning, "Orvanto", "Exit?"));
    EXPECT_FALSE(prompt.Ask(MessageKind::Warning, "Orvanto", "Exit?"));
    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(answerer.Seen()[0].buttons.size(), 2u);
}

// Each question shows the buttons it names; Enter is OK or Yes, and Escape
// gives the answer that does nothing and loses nothing.
TEST(MessagePromptTest, AQuestionShowsItsButtonsAndEscapeGivesTheSafeAnswer) {
    using ::testing::UnorderedElementsAreArray;
    using B = QMessageBox::StandardButton;
    struct Case {
        QuestionButtons buttons;
        std::vector<B> shown;
        B pressed;
        QuestionAnswer answer;
    };
    const Case cases[] = {
        {QuestionButtons::OkCancel, {B::Ok, B::Cancel}, B::Ok, QuestionAnswer::Ok},
        {QuestionButtons::OkCancel, {B::Ok, B::Cancel}, test::kPressEscape, QuestionAnswer::Cancel},
        {QuestionButtons::YesNo, {B::Yes, B::No}, B::Yes, QuestionAnswer::Yes},
        {QuestionButtons::YesNo, {B::Yes, B::No}, B::No, QuestionAnswer::No},
        {QuestionButtons::YesNo, {B::Yes, B::No}, test::kPressEscape, QuestionAnswer::No},
        {QuestionButtons::YesNoCancel, {B::Yes, B::No, B::Cancel}, B::Yes, QuestionAnswer::Yes},
        {QuestionButtons::YesNoCancel, {B::Yes, B::No, B::Cancel}, B::No, QuestionAnswer::No},
        {QuestionButtons::YesNoCancel, {B::Yes, B::No, B::Cancel}, B::Cancel, QuestionAnswer::Cancel},
        {QuestionButtons::YesNoCancel,
         {B::Yes, B::No, B::Cancel},
         test::kPressEscape,
         QuestionAnswer::Cancel},
    };
    for (const Case& c : cases) {
        BoxAnswerer answerer({c.pressed});
        MessagePrompt prompt;
        EXPECT_EQ(prompt.Ask(MessageKind::Warning, "Orvanto", "Save?", c.buttons), c.answer)
            << static_cast<int>(c.buttons) << " " << c.pressed;
        ASSERT_EQ(answerer.Seen().size(), 1u);
        EXPECT_THAT(answerer.Seen()[0].buttons, UnorderedElementsAreArray(c.shown));
        EXPECT_EQ(answerer.Seen()[0].defaultButton, c.shown.front()) << "Enter goes ahead";
    }
}

// A window manager writes the box's title in its caption bar beside an icon
// and three buttons (minimize, maximize, close), each about as wide as the bar
// is high: the box is wide enough for all of them, so that a short message
// never shows its title cut to "Or…nto".
TEST(MessagePromptTest, TheBoxLeavesRoomForItsTitleInTheCaptionBar) {
    test::Application();
    QFont captionFont = QApplication::font();
    captionFont.setBold(true);
    const QFontMetrics metrics(captionFont);
    const int button = 2 * metrics.height();
    const char* const titles[] = {"Orvanto", "Orvanto reminder", "Orvanto City Distance Calculator"};
    const char* const texts[] = {"Saved.", "Invalid Date",
                                 "Some favourites could not be read and were skipped."};
    for (const char* title : titles) {
        for (const char* text : texts) {
            BoxAnswerer answerer;
            MessagePrompt prompt;
            prompt.ShowMessage(MessageKind::Information, title, text);
            ASSERT_EQ(answerer.Seen().size(), 1u);
            const int needed = metrics.horizontalAdvance(QString::fromLatin1(title)) + 4 * button;
            EXPECT_GE(answerer.Seen()[0].width, needed) << title << " / " << text;
        }
    }
}

// A box asked for while a dialog runs over the main window belongs to that
// dialog: it comes over it and gets the keys (over the blocked main window it
// would get none).
TEST(MessagePromptTest, ABoxWhileADialogRunsBelongsToTheDialog) {
    test::Application();
    QWidget main;
    main.setObjectName(QStringLiteral("MainStandIn"));
    main.show();
    MessagePrompt prompt(&main);
    QDialog dialog(&main);
    dialog.setObjectName(QStringLiteral("RunningDialog"));
    dialog.setWindowModality(Qt::WindowModal);
    // Reads the owner of the box that comes up and closes it; gives up after
    // a few seconds, so the test cannot hang on a box.
    QString owner;
    QTimer probe;
    probe.setInterval(10);
    int ticks = 0;
    QObject::connect(&probe, &QTimer::timeout, &main, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            owner =
                box->parentWidget() ? box->parentWidget()->window()->objectName() : QStringLiteral("<none>");
            box->accept();
        }
        if (!owner.isEmpty() || ++ticks > 300) probe.stop();
    });
    QTimer::singleShot(0, &dialog, [&] {
        probe.start();
        prompt.ShowMessage(MessageKind::Warning, "Orvanto", "Invalid Date");
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(owner, QStringLiteral("RunningDialog"));
    // Without a dialog the box belongs to the main window.
    owner.clear();
    ticks = 0;
    probe.start();
    prompt.ShowMessage(MessageKind::Warning, "Orvanto", "Invalid Date");
    EXPECT_EQ(owner, QStringLiteral("MainStandIn"));
}

}  // namespace
}  // namespace orvanto
