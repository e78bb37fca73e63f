// TLogForm: the "History File Viewer".
#include "ui/reminders/log_form.h"

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>

#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "ui/help/help_window.h"
#include "ui/printing/print_painter.h"
#include "ui/printing/text_wrap.h"

namespace orvanto {

namespace {

// Starting size of the viewer window; the size grip enabled in the constructor lets the user
// resize it from there.
constexpr QSize kStartSize(640, 420);
// Point size of the viewer font, and also the size PrintFontOf falls back to when the view's font
// reports no positive point size (Qt gives -1 for a font sized in pixels).
constexpr int kViewerPointSize = 8;
constexpr const char* kHistoryPrintTitle = "Orvanto History File";
// Measured in the print font by LayoutHistory, so its width in device dots grows with the
// printer's resolution.
constexpr const char* kHistoryContinuationIndent = "    ";

// The fixed-pitch font standing in for the viewer's bitmap system font.
QFont ViewerFont() {
    // Asking the platform for its fixed-pitch font, with the Monospace hint as well, keeps a
    // substitute font fixed-pitch if the family is missing.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(kViewerPointSize);
    return font;
}

// Carries the view's font into the print layout: the face is always CourierNew, while family,
// size, bold and italic come from the font the user sees, so a font picked under "Set &Font" also
// sets the printed size.
PrintFont PrintFontOf(const QFont& font) {
    PrintFont print;
    print.face = PrintFace::CourierNew;
    print.family = font.family().toStdString();
    print.pointSize = font.pointSizeF() > 0 ? font.pointSizeF() : kViewerPointSize;
    print.bold = font.bold();
    print.italic = font.italic();
    return print;
}

}  // namespace

PrintedDocument LayoutHistory(const std::vector<std::string>& lines, const PrintFont& font,
                              const PageGeometry& geometry, const TextMeasure& measure) {
    PrintedDocument document;
    document.title = kHistoryPrintTitle;
    // One page exists before the loop, so pages.back() is valid for the first item and an empty
    // history still yields one blank page.
    document.pages.emplace_back();
    const int inch = geometry.dotsPerInch;
    // Left margin of three quarters of an inch; at 600 dots per inch that is 450 dots.
    const int left = inch * 3 / 4;
    // At least 1, so y always moves down even if the measure reports no height for the font.
    const int lineHeight = std::max(1, measure.Height("Ay", font));
    // A line wider than the paper goes on below, indented, within the same
    // margin on the right as on the left.
    const int indent = measure.Width(kHistoryContinuationIndent, font);
    // Every piece, the first one included, is wrapped to this one width. On an 8.5-inch page at
    // 600 dpi (5100 dots), with a 100-dot indent, that is 5100 - 900 - 100 = 4100 dots.
    const int width = geometry.width - 2 * left - indent;
    int y = inch;
    // Keeps the very first piece on the page created above, whatever y is.
    bool first = true;
    for (const std::string& line : lines) {
        // The number of pieces is the number of printed rows this history line takes.
        const std::vector<std::string> pieces = WrapToWidth(line, width, font, measure);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // The y > inch test means a fresh page always takes at least one row. With a 900-dot
            // page at 600 dpi, the bottom limit is 300; y = 600 is already past it, yet the row is
            // printed, and only the next row starts a new page.
            if (!first && y >= geometry.height - inch && y > inch) {
                document.pages.emplace_back();
                y = inch;
            }
            // Only continuation pieces, i > 0, are shifted right by the indent.
            const int x = i == 0 ? left : left + indent;
            document.pages.back().items.push_back(PrintText{x, y, pieces[i], font, kPrintBlack, {}});
            y += lineHeight;
            first = false;
        }
    }
    return document;
}

// These flags make a top-level window with a title, system menu, maximize and close buttons
// instead of the default dialog frame.
TLogForm::TLogForm(AppContext& context, const std::string& historyPath, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      context_(context),
      text_(new QPlainTextEdit(this)),
      menus_(new QMenuBar(this)) {
    // The object names let findChild locate the window and its parts by name.
    setObjectName(QStringLiteral("TLogForm"));
    setWindowTitle(QStringLiteral("History File Viewer"));
    setSizeGripEnabled(true);
    resize(kStartSize);

    text_->setObjectName(QStringLiteral("Memo1"));
    text_->setReadOnly(true);
    // Without wrapping, each history line stays on one row; the always-on scroll bars reach the
    // long ones.
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text_->setFont(ViewerFont());
    text_->setCursorWidth(0);  // no caret in a read-only view
    // If the file cannot be opened, the view simply stays empty; Open has already checked that the
    // path is a regular file.
    QFile file(QString::fromStdString(historyPath));
    if (file.open(QIODevice::ReadOnly)) {
        QString content = QString::fromUtf8(file.readAll());
        // Normalizing CRLF and dropping one final newline turns "a\r\nb\r\n" into "a\nb": two
        // blocks rather than two plus an empty third, so nothing blank is printed or scrolled to
        // at the end.
        content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (content.endsWith(QLatin1Char('\n'))) content.chop(1);
        text_->setPlainText(content);
    }
    // Puts the caret at the end of the text; showEvent then scrolls there once the window has its
    // size.
    text_->moveCursor(QTextCursor::End);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // setMenuBar places the menu bar above the text with no margins, like a main window menu.
    layout->setMenuBar(menus_);
    layout->addWidget(text_);
    BuildMenus();
    BindHelpKey(*this, kHistoryHelpTopic);
}

void TLogForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The last lines in view, from the start of the line, once the text is
    // laid out at the window's size.
    QTimer::singleShot(0, this, [this] {
        // Reset sideways as well, because moving the cursor to the end can scroll right to the end
        // of a long last line.
        text_->verticalScrollBar()->setValue(text_->verticalScrollBar()->maximum());
        text_->horizontalScrollBar()->setValue(0);
    });
}

TLogForm::~TLogForm() {
    // findDialog_ is a QPointer, so it is null if the user has already closed the find dialog and
    // WA_DeleteOnClose has deleted it.
    if (findDialog_) findDialog_->close();
}

void TLogForm::BuildMenus() {
    menus_->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = menus_->addMenu(QStringLiteral("&File"));
    QAction* print = file->addAction(QStringLiteral("&Print"), this, &TLogForm::Print);
    print->setObjectName(QStringLiteral("PrintItem"));
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    file->addSeparator();
    // Exit accepts the dialog, which ends the exec() in Open.
    file->addAction(QStringLiteral("E&xit"), this, &QDialog::accept)
        ->setObjectName(QStringLiteral("ExitItem"));

    QMenu* edit = menus_->addMenu(QStringLiteral("&Edit"));
    QAction* copy = edit->addAction(QStringLiteral("&Copy"), text_, &QPlainTextEdit::copy);
    copy->setObjectName(QStringLiteral("CopyItem"));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    edit->addAction(QStringLiteral("Select &All"), text_, &QPlainTextEdit::selectAll)
        ->setObjectName(QStringLiteral("SelectAllItem"));
    edit->addAction(QStringLiteral("Set &Font"), this, &TLogForm::ChooseFont)
        ->setObjectName(QStringLiteral("FontItem"));

    QMenu* search = menus_->addMenu(QStringLiteral("&Search"));
    // A lambda is used so the FindDialog* that OpenFindDialog returns can be dropped.
    QAction* find = search->addAction(QStringLiteral("&Find"), this, [this] { OpenFindDialog(); });
    find->setObjectName(QStringLiteral("FindItem"));
    find->setShortcut(QKeySequence(Qt::Key_F3));
    // These actions are also added to the window itself with a WindowShortcut context, so Ctrl+P,
    // Ctrl+C and F3 work while any widget of this window has focus.
    for (QAction* action : {print, copy, find}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
}

FindDialog* TLogForm::OpenFindDialog() {
    // A single dialog is reused while it is open; after it closes, WA_DeleteOnClose deletes it,
    // the QPointer becomes null, and the next call builds a new one.
    if (!findDialog_) {
        findDialog_ = new FindDialog(this);
        findDialog_->setAttribute(Qt::WA_DeleteOnClose);
        connect(findDialog_, &FindDialog::FindNext, this, &TLogForm::FindNext);
    }
    // Each opening starts searching from the top and counts from zero again, so the first miss
    // says "Could not find" rather than "no further".
    searches_ = 0;
    searchFrom_ = 0;
    findDialog_->show();
    findDialog_->raise();
    findDialog_->activateWindow();
    return findDialog_;
}

void TLogForm::FindNext(const QString& text, bool matchCase) {
    const QString content = text_->toPlainText();
    // A negative position is taken as no match at or after searchFrom_.
    const auto at = static_cast<int>(FindText(content, text, searchFrom_, matchCase));
    // True only for the first search since the dialog was opened; it picks the wording of the miss
    // message.
    const bool first = searches_++ == 0;
    if (at < 0) {
        const std::string quoted = "\"" + text.toStdString() + "\" in history file.";
        if (context_.prompt) {
            context_.prompt->ShowMessage(
                MessageKind::Error, kMessageTitle,
                first ? "Could not find " + quoted : "There are no further occurences of " + quoted);
        }
        // Hands the keyboard back to the find dialog so the user can change the text or search
        // again.
        if (findDialog_) findDialog_->TakeFocusBack();
        return;
    }
    // Selects the match. For "Gym" found at 12, the anchor is 12 and the position 15; the next
    // search then starts at 15.
    QTextCursor cursor(text_->document());
    cursor.setPosition(at);
    cursor.setPosition(at + static_cast<int>(text.size()), QTextCursor::KeepAnchor);
    text_->setTextCursor(cursor);
    text_->ensureCursorVisible();
    // Searching from past the match means a repeated search never finds the same match again, and
    // there is no wrap: once past the last match, every search misses until the dialog is
    // reopened.
    searchFrom_ = at + static_cast<int>(text.size());
}

// Changes only the view; printing reads the same font through PrintedText.
void TLogForm::SetTextFont(const QFont& font) { text_->setFont(font); }

void TLogForm::ChooseFont() {
    bool chosen = false;
    // Only monospaced fonts are offered; if the dialog is cancelled, chosen stays false and the
    // font is unchanged.
    const QFont font = QFontDialog::getFont(&chosen, text_->font(), this, QStringLiteral("Font"),
                                            QFontDialog::MonospacedFonts);
    if (chosen) SetTextFont(font);
}

PrintedDocument TLogForm::PrintedText(const PageGeometry& geometry, const TextMeasure& measure) const {
    std::vector<std::string> lines;
    // Each block is one line of the loaded text, because the view does not wrap; the lines arrive
    // already normalized by the constructor.
    for (QTextBlock block = text_->document()->begin(); block.isValid(); block = block.next()) {
        lines.push_back(block.text().toStdString());
    }
    return LayoutHistory(lines, PrintFontOf(text_->font()), geometry, measure);
}

void TLogForm::Print() {
    // HighResolution lays the page out in the printer's own dots, which GeometryOf and the device
    // measure then share.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowModality(Qt::WindowModal);
    // Cancelling the print dialog prints nothing and shows no message.
    if (dialog.exec() != QDialog::Accepted) return;
    // The wait cursor covers layout and printing, and it is restored before any error box appears.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const DeviceTextMeasure measure(&printer);
    const bool printed = PrintDocument(PrintedText(GeometryOf(printer), measure), printer);
    QApplication::restoreOverrideCursor();
    if (!printed && context_.prompt) {
        context_.prompt->ShowMessage(MessageKind::Error, kMessageTitle, "The printer could not be started.");
    }
}

// Takes the history path from the "HistoryFile" entry of the settings file, then runs the checks
// of the other overload.
void TLogForm::Open(AppContext& context, QWidget* parent) {
    const IniFile settings(context.settingsPath);
    Open(context, parent,
         ReadSettingText(settings, kSettingsSection, "HistoryFile", SettingsReader::MainWindow));
}

void TLogForm::Open(AppContext& context, QWidget* parent, const std::string& historyPath) {
    // With an error_code, is_regular_file does not throw; any error reads as false and gives
    // "History file not found."
    std::error_code error;
    if (historyPath.empty()) {
        if (context.prompt)
            context.prompt->ShowMessage(MessageKind::Warning, kMessageTitle, kHistoryNotDefined);
        return;
    }
    // A directory or a missing path both fail here.
    if (!std::filesystem::is_regular_file(historyPath, error)) {
        if (context.prompt)
            context.prompt->ShowMessage(MessageKind::Warning, kMessageTitle, kHistoryNotFound);
        return;
    }
    // The form lives on the stack: exec() blocks until it closes, modal to its parent window.
    TLogForm form(context, historyPath, parent);
    form.setWindowModality(Qt::WindowModal);
    form.exec();
}

}  // namespace orvanto
