// HelpWindow: topic pages in a QTextBrowser.
#include "ui/help/help_window.h"

#include <algorithm>

#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

// The pages are compiled into the program's static library; their resource
// table has to be registered by name (Q_INIT_RESOURCE works outside any
// namespace only).
static void RegisterHelpPages() { Q_INIT_RESOURCE(resources); }

namespace orvanto {

namespace {

// Registers the help pages once per process: the static's initializer calls RegisterHelpPages on
// the first call only, and C++ runs a local static's initializer a single time even when threads
// race, so later calls do nothing.
void EnsureHelpPages() {
    static const bool registered = (RegisterHelpPages(), true);
    (void)registered;
}

// The page shown for an empty or unknown topic and by the Contents button.
constexpr const char* kMainPage = "index.htm";

// Holds the single program-wide help window. The QPointer turns null once that window is deleted,
// which happens on close because of WA_DeleteOnClose, so a null pointer means a new window must be
// built.
QPointer<HelpWindow>& TheHelpWindow() {
    static QPointer<HelpWindow> window;
    return window;
}

}  // namespace

// The pages must be registered before QFile::exists runs, or no resource path would be found.
// Example: "Orvanto.chm::/AddEvents.htm" drops everything up to "::", leaving "/AddEvents.htm",
// then loses its leading slash and gives "qrc:/help/AddEvents.htm" when that resource exists.
QUrl HelpTopicUrl(const std::string& topic) {
    EnsureHelpPages();
    QString page = QString::fromStdString(topic).trimmed();
    // Only the first "::" counts; any text before it is discarded.
    const int afterPrefix = page.indexOf(QStringLiteral("::"));
    if (afterPrefix >= 0) page = page.mid(afterPrefix + 2);
    while (page.startsWith(QLatin1Char('/'))) page.remove(0, 1);
    // A topic naming a subfolder, such as "sub/x.htm", or a page that is not among the resources
    // falls back to the main page.
    if (page.isEmpty() || page.contains(QLatin1Char('/')) ||
        !QFile::exists(QStringLiteral(":/help/") + page)) {
        page = QString::fromLatin1(kMainPage);
    }
    return QUrl(QStringLiteral("qrc:/help/") + page);
}

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window), browser_(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Orvanto Help"));
    resize(640, 520);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    // Links to outside addresses are not handed to the desktop's browser.
    browser_->setOpenExternalLinks(false);
    // Relative links inside a page resolve against the help resources.
    browser_->setSearchPaths({QStringLiteral(":/help")});

    auto* contents = new QPushButton(QStringLiteral("&Contents"), this);
    contents->setObjectName(QStringLiteral("ContentsButton"));
    auto* back = new QPushButton(QStringLiteral("&Back"), this);
    back->setObjectName(QStringLiteral("BackButton"));
    auto* forward = new QPushButton(QStringLiteral("&Forward"), this);
    forward->setObjectName(QStringLiteral("ForwardButton"));
    // Both start disabled because there is no history yet; the backwardAvailable and
    // forwardAvailable connections below enable them as history grows.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(contents, &QPushButton::clicked, this, [this] { ShowTopic(kMainPage); });
    connect(back, &QPushButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward, &QPushButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QWidget::setEnabled);
    // The title follows each page's own document title, or is the bare name when a page has none.
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Orvanto Help")
                                       : QStringLiteral("Orvanto Help - ") + title);
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contents);
    buttons->addWidget(back);
    buttons->addWidget(forward);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(browser_);
}

// Each call adds the page to the browser's history, so Back returns to the previous topic.
void HelpWindow::ShowTopic(const std::string& topic) { browser_->setSource(HelpTopicUrl(topic)); }

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    // Only a bare Escape closes the window; Escape with modifiers and all other keys go to the
    // base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MakeModalToItsParent(QWidget& dialog) { dialog.setWindowModality(Qt::WindowModal); }

void ShowHelpTopic(const std::string& topic) {
    QPointer<HelpWindow>& window = TheHelpWindow();
    if (window.isNull()) {
        // No parent: a dialog modal to the main window does not block it.
        window = new HelpWindow;
        // Closing deletes the window, which nulls the QPointer so the next call creates a fresh
        // one.
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Near the right edge of the screen, wholly on it: beside the centred
        // dialog it explains rather than where the window manager finds room.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // Keeps a 24-pixel margin from the right edge. With an area from 0 to 1919 and a width
            // of 640, x is 1919 - 640 - 24 = 1255, clamped so it never goes left of the area.
            const int x = std::max(area.left(), area.right() - window->width() - 24);
            const int y = std::max(area.top(), area.top() + (area.height() - window->height()) / 2);
            window->move(x, y);
        }
    }
    window->ShowTopic(topic);
    // Clears only the minimized flag and keeps any maximized state.
    window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

void BindHelpKey(QWidget& window, const std::string& topic) {
    // The shortcut is a child of the window and uses the default window context, so it fires
    // whichever control has focus and is deleted with the window.
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    // The topic is copied into the lambda. Giving &window as the context drops the connection when
    // that window goes away.
    QObject::connect(key, &QShortcut::activated, &window, [topic] { ShowHelpTopic(topic); });
}

void CloseHelpWindows() {
    // Closing triggers a deferred deletion through WA_DeleteOnClose rather than an immediate one.
    if (QPointer<HelpWindow>& window = TheHelpWindow(); !window.isNull()) window->close();
}

// Returns null when no window was ever opened or the last one has been deleted.
HelpWindow* OpenHelpWindow() { return TheHelpWindow().data(); }

}  // namespace orvanto
