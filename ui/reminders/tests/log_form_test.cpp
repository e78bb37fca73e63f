// The "History File Viewer": opening checks, the text at its end, the find
// sequence and its messages, and the printed pages (laid out, and drawn into
// a PDF read back with pdftotext).
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>

#include <cstdlib>
#include <fstream>
#include <regex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/scripted_prompt.h"
#include "reminders/history.h"
#include "ui/printing/print_painter.h"
#include "ui/reminders/log_form.h"
#include "ui/tests/ui_test_support.h"

namespace orvanto {
namespace {

using ::testing::ElementsAre;

// Every text is 10 pixels wide per character and 20 high.
class FixedMeasure : public TextMeasure {
public:
    int Width(const std::string& text, const PrintFont&) const override {
        return 10 * static_cast<int>(text.size());
    }
    // Every line is 20 high, so consecutive lines laid out with this measure sit 20 apart (100,
    // 120, 140, ...).
    int Height(const std::string&, const PrintFont&) const override { return 20; }
};

// Each test gets a fresh settings folder, a ScriptedPrompt whose messages are read back with
// Texts() and Log(), and a history file holding a header plus three entries.
class LogFormTest : public ::testing::Test {
protected:
    // test::Application() runs before any widget is built, since Qt widgets need an application
    // object to exist first.
    LogFormTest() {
        test::Application();
        context_.settingsPath = folder_.Path();
        context_.prompt = &prompt_;
        history_ = folder_.Folder() + "/history.txt";
        // The file is written in binary mode so the \r\n endings reach it unchanged; two entries
        // hold "dentist" in different letter case, which the find test relies on.
        std::ofstream(history_, std::ios::binary) << kHistoryHeader << "\r\n"
                                                  << "03/05/2005  14:30   3  Dentist appointment\r\n"
                                                  << "03/06/2005  --:--   0  Gym\r\n"
                                                  << "03/07/2005  --:--   0  DENTIST again\r\n";
    }

    test::SettingsFolder folder_;
    ScriptedPrompt prompt_;
    AppContext context_;
    std::string history_;
};

// Three failing opens: no path, a path that does not exist, and a folder; the folder is reported
// with the same "not found" text as the missing file.
TEST_F(LogFormTest, OpeningWarnsWithoutAFile) {
    TLogForm::Open(context_, nullptr);
    TLogForm::Open(context_, nullptr, folder_.Folder() + "/missing.txt");
    TLogForm::Open(context_, nullptr, folder_.Folder());
    EXPECT_THAT(prompt_.Texts(), ElementsAre("History file not defined.", "History file not found.",
                                             "History file not found."));
    // Only the first message's kind is checked here.
    EXPECT_EQ(prompt_.Log()[0].messageKind, MessageKind::Warning);
}

TEST_F(LogFormTest, TheWholeFileReadOnlyAtItsEnd) {
    TLogForm form(context_, history_);
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("History File Viewer"));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    QPlainTextEdit* text = form.Text();
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->lineWrapMode(), QPlainTextEdit::NoWrap);
    // Four blocks means the header and the three entries, with no empty block after the final line
    // break.
    EXPECT_EQ(text->document()->blockCount(), 4);
    EXPECT_EQ(text->document()->firstBlock().text(), QString::fromLatin1(kHistoryHeader));
    // characterCount() includes the document's closing paragraph separator, so characterCount() -
    // 1 is the last position a caret can take.
    EXPECT_EQ(text->textCursor().position(), text->document()->characterCount() - 1)
        << "the caret at the end";
    // Every character as wide as the next, so the columns of the history
    // line up. (Measured rather than asked of the font: fontconfig does not
    // flag every monospaced family, Noto Sans Mono among them, as such.)
    const QFontMetrics metrics(text->font());
    // Ten narrow glyphs against ten wide ones: the two advances are equal only when every glyph
    // has the same width, and ten of each makes a small difference add up.
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiiiiiiiii")),
              metrics.horizontalAdvance(QStringLiteral("WWWWWWWWWW")))
        << QFontInfo(text->font()).family().toStdString();
    const QStringList items = {QStringLiteral("PrintItem"), QStringLiteral("ExitItem"),
                               QStringLiteral("CopyItem"),  QStringLiteral("SelectAllItem"),
                               QStringLiteral("FontItem"),  QStringLiteral("FindItem")};
    // Each of the six actions is looked up by its object name; a null result names the missing one
    // in the failure message.
    for (const QString& name : items)
        EXPECT_NE(form.findChild<QAction*>(name), nullptr) << name.toStdString();
    EXPECT_EQ(form.findChild<QAction*>(QStringLiteral("FindItem"))->shortcut(), QKeySequence(Qt::Key_F3));
    EXPECT_EQ(form.findChild<QAction*>(QStringLiteral("PrintItem"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_P));
}

TEST_F(LogFormTest, FindSelectsEachMatchThenSaysThereAreNoMore) {
    TLogForm form(context_, history_);
    FindDialog* dialog = form.OpenFindDialog();
    // The first search goes through the dialog's button; the later ones call FindNext directly
    // with matchCase false.
    dialog->Edit()->setText(QStringLiteral("dentist"));
    dialog->findChild<QPushButton*>(QStringLiteral("FindNextButton"))->click();
    EXPECT_EQ(form.Text()->textCursor().selectedText(), QStringLiteral("Dentist"))
        << "upper-cased comparison";
    form.FindNext(QStringLiteral("dentist"), false);
    EXPECT_EQ(form.Text()->textCursor().selectedText(), QStringLiteral("DENTIST"));
    // A third search past the last match reports "no further occurences" as an Error rather than
    // selecting anything.
    form.FindNext(QStringLiteral("dentist"), false);
    EXPECT_THAT(prompt_.Texts(),
                ElementsAre("There are no further occurences of \"dentist\" in history file."));
    EXPECT_EQ(prompt_.Log()[0].messageKind, MessageKind::Error);

    // After Clear, opening the dialog again starts a new search, so a search with no match there
    // reports "Could not find" instead of "no further".
    prompt_.Clear();
    form.OpenFindDialog();
    form.FindNext(QStringLiteral("dentist"), true);
    EXPECT_THAT(prompt_.Texts(), ElementsAre("Could not find \"dentist\" in history file."))
        << "match case: the first search finds nothing";
    prompt_.Clear();
    form.OpenFindDialog();
    // With match case on, "Gym" matches its exact spelling and no message is shown.
    form.FindNext(QStringLiteral("Gym"), true);
    EXPECT_EQ(form.Text()->textCursor().selectedText(), QStringLiteral("Gym"));
    EXPECT_TRUE(prompt_.Texts().empty());
}

TEST(LogFormLayout, MarginsLineHeightAndPageBreaks) {
    std::vector<std::string> lines;
    for (int i = 0; i < 25; ++i) lines.push_back("line " + std::to_string(i));
    // A page of 4 inches at 100 dots per inch: lines begin from 100 until 300.
    const PageGeometry page{800, 400, 100};
    const PrintedDocument document = LayoutHistory(lines, PrintFont{}, page, FixedMeasure());
    ASSERT_EQ(document.pages.size(), 3u);
    std::vector<int> ys;
    for (const PrintItem& item : document.pages[0].items) {
        const auto& text = std::get<PrintText>(item);
        // 75 is 0.75 inch at 100 dots per inch.
        EXPECT_EQ(text.x, 75) << "three quarters of an inch";
        ys.push_back(text.y);
    }
    EXPECT_THAT(ys, ElementsAre(100, 120, 140, 160, 180, 200, 220, 240, 260, 280));
    EXPECT_EQ(std::get<PrintText>(document.pages[1].items[0]).text, "line 10");
    EXPECT_EQ(std::get<PrintText>(document.pages[1].items[0]).y, 100);
    EXPECT_EQ(document.pages[2].items.size(), 5u) << "no empty page after the last line";
    // An empty history still yields one page, not zero.
    EXPECT_EQ(LayoutHistory({}, PrintFont{}, page, FixedMeasure()).pages.size(), 1u);
}

// A line wider than the paper goes on, indented, on the lines below it:
// nothing runs past the right margin, which is as wide as the left one.
TEST(LogFormLayout, LinesWiderThanThePaperAreWrapped) {
    // 105 characters are 1050 pixels. The expected pieces are 57 characters (570 pixels from x 75,
    // ending at 645) and 46 characters (460 pixels from x 115, ending at 575). The two blanks at
    // the break are not printed.
    const std::string wide =
        "12/05/2026 09:30   2  Dentist appointment with Dr. Miller  Every year  "
        "Start: 12/05/2024  Limit: No limit";  // wider than the 610 pixels left for it
    const PageGeometry page{800, 1100, 100};
    const PrintedDocument document =
        LayoutHistory({"first", wide, "last"}, PrintFont{}, page, FixedMeasure());
    ASSERT_EQ(document.pages.size(), 1u);
    std::vector<std::string> texts;
    std::vector<int> xs;
    std::vector<int> ys;
    for (const PrintItem& item : document.pages[0].items) {
        const auto& text = std::get<PrintText>(item);
        // 725 is the paper width of 800 less a right margin of 75, the same width as the left
        // margin.
        EXPECT_LE(text.x + FixedMeasure().Width(text.text, PrintFont{}), 800 - 75) << text.text;
        texts.push_back(text.text);
        xs.push_back(text.x);
        ys.push_back(text.y);
    }
    EXPECT_THAT(texts, ElementsAre("first", "12/05/2026 09:30   2  Dentist appointment with Dr. Miller",
                                   "Every year  Start: 12/05/2024  Limit: No limit", "last"));
    // 115 is 75 plus four blanks of 10 pixels each.
    EXPECT_THAT(xs, ElementsAre(75, 75, 115, 75)) << "continuations are indented by four blanks";
    // The continuation takes a line step of its own, so "last" moves down to 160.
    EXPECT_THAT(ys, ElementsAre(100, 120, 140, 160));
}

TEST_F(LogFormTest, PrintsInTheViewersFontIntoAPdf) {
    TLogForm form(context_, history_);
    const std::string pdf = folder_.Folder() + "/history.pdf";
    {
        PdfPrinter printer(pdf, PdfOptions{});
        // The layout uses the printer's own geometry and font measure, so the line breaks follow
        // the PDF's real metrics.
        printer.Paint(form.PrintedText(printer.Geometry(), printer.Measure()));
        // Finish runs inside the block, so the printer is destroyed and the file is complete
        // before pdftotext reads it.
        ASSERT_TRUE(printer.Finish());
    }
    // Needs pdftotext on the PATH; -layout keeps the column spacing, and std::system returns 0
    // when the command succeeds.
    const std::string command = "pdftotext -layout '" + pdf + "' '" + pdf + ".txt'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(pdf + ".txt");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The start of the header and the last entry both have to reach the extracted text.
    EXPECT_NE(text.find("-- DATE -- -TIME-"), std::string::npos) << text;
    EXPECT_NE(text.find("DENTIST again"), std::string::npos) << text;

    // The header line (151 characters) ends within the right margin of a
    // portrait A4 page (595 points wide): every word's box lies inside.
    const std::string boxes = pdf + ".html";
    // With -bbox, pdftotext writes HTML with one <word> element per word, giving its box in
    // points.
    ASSERT_EQ(std::system(("pdftotext -bbox '" + pdf + "' '" + boxes + "'").c_str()), 0);
    std::ifstream boxIn(boxes);
    const std::string html((std::istreambuf_iterator<char>(boxIn)), std::istreambuf_iterator<char>());
    // Captures xMin and xMax only; yMin is matched so that the pattern lines up with the
    // attributes.
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)")re");
    int words = 0;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
        ++words;
        // 54 points is 0.75 inch at 72 points per inch. The half-point tolerance absorbs rounding
        // in the reported boxes.
        EXPECT_GE(std::stod((*it)[1]), 54.0 - 0.5) << (*it).str();
        // 595.3 - 54.0 is the right margin's edge on a portrait A4 page.
        EXPECT_LE(std::stod((*it)[2]), 595.3 - 54.0 + 0.5) << (*it).str();
    }
    // More than 10 words ensures the margin checks above actually ran on real text.
    EXPECT_GT(words, 10);
    EXPECT_NE(html.find(">DETAILS<"), std::string::npos) << "the end of the header is printed too";
}

}  // namespace
}  // namespace orvanto
