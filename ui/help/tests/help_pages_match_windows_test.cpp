// Every help page speaks of the window it belongs to in that window's own
// words: each control name a page writes in bold is a text the window (or
// one of the windows the page describes) really shows, and the page names
// the window's main commands. The windows are opened offscreen and read at
// run time, so a caption changed in the code is a caption changed here.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPrinter>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "calendar/day_number.h"
#include "calendar/serial_date.h"
#include "core/scripted_prompt.h"
#include "reminders/reminder_popup.h"
#include "ui/app/window_launcher.h"
#include "ui/astronomy/moon_form.h"
#include "ui/biorhythm/bio_form.h"
#include "ui/help/help_window.h"
#include "ui/main/main_window.h"
#include "ui/places/distance_form.h"
#include "ui/places/region_form.h"
#include "ui/printing/print_box.h"
#include "ui/reminders/add_rem_form.h"
#include "ui/reminders/event_list_form.h"
#include "ui/reminders/list_form.h"
#include "ui/reminders/log_form.h"
#include "ui/reminders/remind_form.h"
#include "ui/settings/settings_form.h"
#include "ui/tests/ui_test_support.h"
#include "ui/widgets/ext_label.h"

namespace orvanto {
namespace {

// ---------------------------------------------------------------- names

// An entry of a list or a heading as a page names it: without the spaces of
// a line break or a group title's padding, and without a caption's closing
// colon.
QString ItemName(const QString& text) {
    QString name = text.simplified();
    if (name.endsWith(u':')) name.chop(1);
    return name.trimmed();
}

// A control's caption as a page names it: as an entry, and without the
// accelerator mark ("&&" is a plain "&").
QString ControlName(const QString& text) {
    QString name;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool mark = text[i] == u'&' && i + 1 < text.size();
        if (mark) ++i;  // "&x" is "x", "&&" is "&"
        name += text[i];
    }
    return ItemName(name);
}

// ---------------------------------------------------------------- the window

// A button is named by its caption; a picture button by its hint.
QString ButtonName(const QAbstractButton& button) {
    return button.text().isEmpty() ? button.toolTip() : button.text();
}

// A drop-down list longer than this holds data (cities, time servers), not
// choices a page names.
constexpr int kMostChoices = 40;

class ShownTexts {
public:
    explicit ShownTexts(const QWidget& window) { AddWidget(window); }

    const std::set<QString>& Names() const { return names_; }

private:
    // A control's caption, with its accelerator mark.
    void Add(const QString& text) { Insert(ControlName(text)); }
    // An entry of a list, a tree or a heading (an "&" there is a plain "&").
    void AddItem(const QString& text) { Insert(ItemName(text)); }
    void Insert(const QString& name) {
        if (!name.isEmpty()) names_.insert(name);
    }

    // A widget counts with its children unless it is hidden; the pages of a
    // tab control count although only one shows at a time.
    void AddWidget(const QWidget& widget) {
        AddOwnTexts(widget);
        for (const QAction* action : widget.actions()) AddAction(*action);
        const bool tabPages = qobject_cast<const QStackedWidget*>(&widget) != nullptr;
        for (QObject* child : widget.children()) {
            auto* childWidget = qobject_cast<QWidget*>(child);
            if (!childWidget) continue;
            if (auto* menu = qobject_cast<QMenu*>(childWidget)) {
                AddMenu(*menu);
                continue;
            }
            if (childWidget->isHidden() && !tabPages) continue;
            AddWidget(*childWidget);
        }
    }

    void AddOwnTexts(const QWidget& widget) {
        if (widget.isWindow()) Add(widget.windowTitle());
        if (auto* button = qobject_cast<const QAbstractButton*>(&widget)) Add(ButtonName(*button));
        if (auto* label = qobject_cast<const QLabel*>(&widget)) {
            Add(Qt::mightBeRichText(label->text())
                    ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                    : label->text());
        }
        if (auto* label = qobject_cast<const ExtLabel*>(&widget)) Add(label->Text());
        if (auto* group = qobject_cast<const QGroupBox*>(&widget)) Add(group->title());
        if (auto* tabs = qobject_cast<const QTabWidget*>(&widget)) {
            for (int i = 0; i < tabs->count(); ++i) Add(tabs->tabText(i));
        }
        if (auto* combo = qobject_cast<const QComboBox*>(&widget); combo && combo->count() <= kMostChoices) {
            for (int i = 0; i < combo->count(); ++i) AddItem(combo->itemText(i));
        }
        if (auto* tree = qobject_cast<const QTreeWidget*>(&widget)) AddTreeTop(*tree);
        if (auto* view = qobject_cast<const QAbstractItemView*>(&widget)) AddHeadings(*view);
    }

    void AddMenu(const QMenu& menu) {
        Add(menu.title());
        for (const QAction* action : menu.actions()) AddAction(*action);
    }

    void AddAction(const QAction& action) {
        if (action.isSeparator()) return;
        Add(action.text());
        if (action.menu()) AddMenu(*action.menu());
    }

    // The first two levels of a tree: the root and its branches (the places
    // under them are data, not controls).
    void AddTreeTop(const QTreeWidget& tree) {
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            const QTreeWidgetItem* top = tree.topLevelItem(i);
            AddItem(top->text(0));
            for (int j = 0; j < top->childCount(); ++j) AddItem(top->child(j)->text(0));
        }
    }

    void AddHeadings(const QAbstractItemView& view) {
        const auto* table = qobject_cast<const QTableView*>(&view);
        if (!table || !view.model() || table->horizontalHeader()->isHidden()) return;
        for (int column = 0; column < view.model()->columnCount(); ++column)
            AddItem(view.model()->headerData(column, Qt::Horizontal).toString());
    }

    std::set<QString> names_;
};

// The text of a main command found by its objectName: a button's caption, a
// menu entry, a tab page's title or a group's title; empty when missing.
QString CommandName(const QWidget& window, const char* objectName) {
    const QString name = QString::fromLatin1(objectName);
    for (QObject* object : window.findChildren<QObject*>(name)) {
        if (auto* button = qobject_cast<QAbstractButton*>(object)) return ControlName(ButtonName(*button));
        if (auto* action = qobject_cast<QAction*>(object)) return ControlName(action->text());
        if (auto* menu = qobject_cast<QMenu*>(object)) return ControlName(menu->title());
        if (auto* group = qobject_cast<QGroupBox*>(object)) return ControlName(group->title());
        auto* page = qobject_cast<QWidget*>(object);
        auto* stack = page ? qobject_cast<QStackedWidget*>(page->parentWidget()) : nullptr;
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs) return ControlName(tabs->tabText(tabs->indexOf(page)));
    }
    return QString();
}

// ---------------------------------------------------------------- the page

QString PageText(const char* topic) {
    QFile file(QStringLiteral(":/help/") + QString::fromLatin1(topic));
    HelpTopicUrl(topic);  // registers the pages
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

// What the page writes in bold: the control names it promises.
std::vector<QString> BoldNames(const QString& html) {
    static const QRegularExpression bold(
        QStringLiteral("<b>(.*?)</b>"),
        QRegularExpression::DotMatchesEverythingOption | QRegularExpression::CaseInsensitiveOption);
    std::vector<QString> names;
    for (const QRegularExpressionMatch& match : bold.globalMatch(html)) {
        const QString plain = QTextDocumentFragment::fromHtml(match.captured(1)).toPlainText();
        names.push_back(plain.simplified());
    }
    return names;
}

// ---------------------------------------------------------------- the cases

// The program's windows over a settings file of their own, each made as its
// opener makes it.
class Windows {
public:
    Windows() {
        clock_.SetLocal(EncodeDate(2026, 12, 9) + EncodeTime(12, 0, 0));
        context_.settingsPath = folder_.Path();
        context_.clock = &clock_;
        context_.prompt = &prompt_;
        context_.sound = &sound_;
        context_.timeZoneBias = [](bool) { return 0; };
        context_.events = &events_;
        context_.shownDay = CivilDate{2026, 12, 9};
    }

    std::unique_ptr<QWidget> Main() {
        return std::make_unique<TForm1>(context_, launcher_, MainWindowStart{});
    }
    std::unique_ptr<QWidget> AddEvent() {
        AddReminderContext add;
        add.settingsPath = folder_.Path();
        add.clock = &clock_;
        add.prompt = &prompt_;
        add.sound = &sound_;
        return std::make_unique<TAddRemForm>(add, CivilDate{2026, 12, 9}, false);
    }
    std::unique_ptr<QWidget> EventList() { return std::make_unique<TEditRem>(context_); }
    // The event list with its find box open.
    std::unique_ptr<QWidget> EventListFinding() {
        auto form = std::make_unique<TEditRem>(context_);
        form->show();
        if (auto* find = form->findChild<QAbstractButton*>(QStringLiteral("FindButton"))) find->click();
        return form;
    }
    std::unique_ptr<QWidget> PrintEventList() {
        return std::make_unique<TListForm>(context_, DayNumber(2026, 12, 9), context_.dateFormat, *printer_);
    }
    std::unique_ptr<QWidget> Astronomy() {
        return std::make_unique<TMoonForm>(context_, std::optional<CivilDate>());
    }
    std::unique_ptr<QWidget> Distances() { return std::make_unique<TDist1>(context_); }
    std::unique_ptr<QWidget> SelectRegion() { return std::make_unique<TRegionForm>(context_.themeIndex); }
    std::unique_ptr<QWidget> Biorhythm() { return std::make_unique<TBioForm>(context_); }
    std::unique_ptr<QWidget> PrintCalendars() { return std::make_unique<TPrintBox>(context_, 12, 2026); }
    // The history viewer with its find box open.
    std::unique_ptr<QWidget> HistoryFinding() {
        auto form = std::make_unique<TLogForm>(context_, folder_.Path() + ".log");
        form->show();
        form->OpenFindDialog();
        return form;
    }
    std::unique_ptr<QWidget> Settings() {
        return std::make_unique<TSettingsForm>(context_, SettingsDialogServices{});
    }
    // The reminder popup with the keep box as the reminder engine captions it.
    std::unique_ptr<QWidget> Reminder(const char* keepCaption) {
        ReminderPopupRequest request;
        request.captionLabel = "Reminder";
        request.memoText = "Dentist";
        request.keepCaption = keepCaption;
        return std::make_unique<TRemindForm>(request, context_.themeIndex);
    }

private:
    QApplication& application_ = test::Application();  // before any widget or printer
    test::SettingsFolder folder_;
    FakeClock clock_;
    ScriptedPrompt prompt_;
    test::CountingSound sound_;
    AppEvents events_;
    AppContext context_;
    WindowLauncher launcher_{context_};
    std::unique_ptr<QPrinter> printer_ = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
};

struct PageWindow {
    const char* page;
    const char* window;  // for the failure messages
    std::function<std::unique_ptr<QWidget>(Windows&)> open;
    // objectNames of the commands the page has to name.
    std::vector<const char*> mainCommands;
};

// Each page with the windows it describes. The main window's command that
// opens a window is among that window's main commands.
const std::vector<PageWindow>& Cases() {
    const auto reminder = [](const char* keepCaption) {
        return [keepCaption](Windows& w) { return w.Reminder(keepCaption); };
    };
    // clang-format off
    static const std::vector<PageWindow> cases = {
        {"index.htm", "main window", &Windows::Main,
         {"EventsItem", "AstroItem", "DistancesItem", "BiorhythmItem", "PrintItem", "SettingsItem", "HistoryItem",
          "HelpItem", "ExitItem", "TodayBut"}},
        {"index.htm", "reminder", reminder(kKeepReminderCaption), {"KeepBox", "WarnAgainBox", "OKButton"}},
        {"index.htm", "advance warning (repeating)", reminder(kRescheduleNowCaption), {"KeepBox"}},
        {"index.htm", "advance warning (one time)", reminder(kEraseNowCaption), {"KeepBox"}},
        {"index.htm", "settings", &Windows::Settings, {}},

        {"AddEvents.htm", "add event", &Windows::AddEvent,
         {"OKButton", "CancelButton2", "HelpButton", "GeneralPage", "AdvancedPage", "TimedBox"}},
        {"AddEvents.htm", "main window", &Windows::Main, {"TrayNewAlarmItem"}},
        {"AddEvents.htm", "settings", &Windows::Settings, {}},

        {"ViewAndEdit.htm", "event list", &Windows::EventListFinding,
         {"FindButton", "PrintListButton", "DeleteButton", "ImportButton", "ExportButton", "OKButton",
          "CancelButton2", "HelpButton", "GroupBox1"}},
        {"ViewAndEdit.htm", "main window", &Windows::Main, {"EventsItem", "EventsBut", "TrayEventsItem"}},

        {"AstroModule.htm", "astronomical data", &Windows::Astronomy,
         {"PrintBtn", "CloseBtn", "HelpBtn", "MoonPage", "SunPage", "SeasonsPage"}},
        {"AstroModule.htm", "main window", &Windows::Main, {"AstroItem", "MoonBut"}},
        {"AstroModule.htm", "settings", &Windows::Settings, {}},

        {"CityDistance.htm", "distance calculator", &Windows::Distances,
         {"FromGroup", "ToGroup", "UnitsGroup", "AltitudeGroup", "ResultGroup", "CalcBtn", "CloseBtn", "HelpBtn",
          "SelButton1"}},
        {"CityDistance.htm", "region chooser", &Windows::SelectRegion, {}},
        {"CityDistance.htm", "main window", &Windows::Main, {"DistancesItem", "DistBut"}},

        {"Biorhythm.htm", "biorhythm", &Windows::Biorhythm,
         {"AddButton", "DeleteButton", "RedrawButton", "CloseButton2", "HelpButton", "OptionsBox",
          "PrintSmallItem", "PrintLargeItem", "CopyItem", "SaveItem"}},
        {"Biorhythm.htm", "main window", &Windows::Main, {"BiorhythmItem", "BioBut"}},

        {"Printing.htm", "print calendars", &Windows::PrintCalendars,
         {"MonthBut", "YearBut", "CardBut", "OptionsGroup", "StartGroup", "RangeGroup", "PrintBut", "CancelBut",
          "SetupBut"}},
        {"Printing.htm", "print event list", &Windows::PrintEventList, {"PrintButton", "CancelButton2", "SetupButton"}},
        {"Printing.htm", "event list", &Windows::EventList, {"PrintListButton"}},
        {"Printing.htm", "main window", &Windows::Main, {"PrintItem"}},

        {"History.htm", "history viewer", &Windows::HistoryFinding,
         {"PrintItem", "ExitItem", "CopyItem", "SelectAllItem", "FontItem", "FindItem"}},
        {"History.htm", "settings", &Windows::Settings, {"EventsPage", "HistoryViewButton"}},
        {"History.htm", "main window", &Windows::Main, {"HistoryItem"}},

        {"Configure.htm", "settings", &Windows::Settings,
         {"GeneralPage", "StartupPage", "EventsPage", "InternationalPage", "LocationPage", "ClockPage", "OKButton",
          "CancelButton2", "HelpButton"}},
        {"Configure.htm", "main window", &Windows::Main, {"SettingsItem", "SettingsBut"}},
    };
    // clang-format on
    return cases;
}

// The texts of every window a page describes.
std::set<QString> TextsOfWindowsOf(const char* page, Windows& windows) {
    std::set<QString> texts;
    for (const PageWindow& c : Cases()) {
        if (std::string(c.page) != page) continue;
        const std::unique_ptr<QWidget> window = c.open(windows);
        const ShownTexts shown(*window);
        texts.insert(shown.Names().begin(), shown.Names().end());
        window->close();
    }
    return texts;
}

std::string Listed(const std::set<QString>& texts) {
    std::string list;
    for (const QString& text : texts) list += "\"" + text.toStdString() + "\" ";
    return list;
}

TEST(HelpPages, ControlNameMarkingIgnoresAcceleratorsPaddingAndColons) {
    const std::pair<const char*, const char*> cases[] = {
        {"&Help", "Help"},
        {" Color &Theme ", "Color Theme"},
        {"Date &of Birth:", "Date of Birth"},
        {"Show Easter && &Christmas", "Show Easter & Christmas"},
        {"Astro &Module", "Astro Module"},
        {"Import...", "Import..."},
    };
    for (const auto& [text, name] : cases) EXPECT_EQ(ControlName(QString::fromUtf8(text)), name) << text;
}

TEST(HelpPages, EveryBoldNameIsATextItsWindowsShow) {
    Windows windows;
    std::set<std::string> pages;
    for (const PageWindow& c : Cases()) pages.insert(c.page);
    for (const std::string& page : pages) {
        SCOPED_TRACE(page);
        const QString html = PageText(page.c_str());
        ASSERT_FALSE(html.isEmpty()) << "no page " << page;
        const std::set<QString> texts = TextsOfWindowsOf(page.c_str(), windows);
        for (const QString& name : BoldNames(html)) {
            EXPECT_TRUE(texts.count(name) != 0)
                << page << " names \"" << name.toStdString()
                << "\", which its windows do not show; they show: " << Listed(texts);
        }
    }
}

TEST(HelpPages, EveryPageNamesTheMainCommandsOfItsWindows) {
    Windows windows;
    for (const PageWindow& c : Cases()) {
        SCOPED_TRACE(std::string(c.page) + ", " + c.window);
        const std::vector<QString> bold = BoldNames(PageText(c.page));
        const std::unique_ptr<QWidget> window = c.open(windows);
        for (const char* command : c.mainCommands) {
            const QString name = CommandName(*window, command);
            ASSERT_FALSE(name.isEmpty()) << "the " << c.window << " has no command " << command;
            EXPECT_NE(std::find(bold.begin(), bold.end(), name), bold.end())
                << c.page << " does not name \"" << name.toStdString() << "\" (" << command << ") of the "
                << c.window;
        }
        window->close();
    }
}

}  // namespace
}  // namespace orvanto
