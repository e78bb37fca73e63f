// TMoonForm: the astronomical data window.
#include "ui/astronomy/moon_form.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "astronomy/julian_day.h"
#include "calendar/date_text.h"
#include "calendar/valid_date.h"
#include "core/ini_file.h"
#include "core/settings_keys.h"
#include "core/time_zone.h"
#include "ui/astronomy/astro_report_print.h"
#include "ui/help/help_window.h"
#include "ui/printing/print_painter.h"
#include "ui/widgets/fonts.h"

namespace orvanto {

namespace {

// The dialog's client area, handed to ThemedDialog.
constexpr QSize kClientSize(566, 378);
// The timer interval: every value is recomputed once a second.
constexpr int kRefreshMs = 1000;
// Rows of captions and values on the pages.
constexpr int kRow = 17;
// Values start at 10 + 132 + 4 = 146 px on the Moon and Sun pages.
constexpr int kCaptionWidth = 132;

// Degrees as the settings file writes them ("51.4667"), whatever the locale; 0 when the
// text is no number.
long double ParseDegrees(const std::string& text) {
    // Trims spaces only, then parses with from_chars, which ignores the locale. "  51.4667 " gives
    // 51.4667. "51,4667" stops at the comma and gives 0, and "inf" parses but fails isfinite and
    // also gives 0.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return 0;
    const auto last = text.find_last_not_of(' ');
    double value = 0;
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return 0;
    return value;
}

double SerialOf(const QDate& date) { return astro::EncodeSerialDate(date.year(), date.month(), date.day()); }

QDate DateOf(double serial) {
    const astro::CalendarDate d = astro::DecodeSerialDate(serial);
    return QDate(d.year, d.month, d.day);
}

}  // namespace

// A locale with OmitGroupSeparator set gets an empty group separator.
astro::TNumberFormat LocaleNumberFormat(const QLocale& locale) {
    astro::TNumberFormat format;
    format.groupSeparator = locale.numberOptions().testFlag(QLocale::OmitGroupSeparator)
                                ? std::string()
                                : locale.groupSeparator().toStdString();
    format.decimalPoint = locale.decimalPoint().toStdString();
    return format;
}

// Splits the serial into whole day and fraction and turns the fraction into milliseconds. For
// example, .5 gives 43,200,000 ms, shown as 12:00. The clamp to 86,399,999 keeps a fraction that
// rounds up to a full day inside the range QTime accepts.
std::string LocaleDateLine(double serial, const QLocale& locale) {
    constexpr double kMsPerDay = 86400000.0;
    const double day = std::floor(serial);
    const int ms = std::clamp(static_cast<int>(std::lround((serial - day) * kMsPerDay)), 0,
                              static_cast<int>(kMsPerDay) - 1);
    const QTime time = QTime::fromMSecsSinceStartOfDay(ms);
    return (locale.toString(DateOf(day), QLocale::LongFormat) + QStringLiteral(", ") +
            locale.toString(time, QLocale::ShortFormat))
        .toStdString();
}

// Latitude and longitude go through ParseDegrees, so an unreadable value becomes 0. Every read
// carries the same SettingsReader tag.
AstroWindowSettings ReadAstroWindowSettings(const std::string& settingsPath) {
    const IniFile ini(settingsPath);
    constexpr SettingsReader kReader = SettingsReader::AstronomicalWindow;
    AstroWindowSettings s;
    s.latitude = ParseDegrees(ReadSettingText(ini, kLocationSection, "Latitude", kReader));
    s.longitude = ParseDegrees(ReadSettingText(ini, kLocationSection, "Longitude", kReader));
    s.cityName = ReadSettingText(ini, kLocationSection, "CityName", kReader);
    s.dateFormat = ReadSettingInteger(ini, kSettingsSection, "DateFormat", kReader);
    s.minorPhases = ReadSettingBool(ini, kSettingsSection, "MinorPhases", kReader);
    s.dstCorrection = ReadSettingBool(ini, kSettingsSection, "DSTCorrection", kReader);
    return s;
}

// The order matters. Settings are read before BuildControls because the picker's format uses
// dateFormat. The date is set before Refresh because Refresh reads the picker. The title is set
// after Refresh because it comes from values_.
TMoonForm::TMoonForm(AppContext& context, std::optional<CivilDate> shownDate, QWidget* parent)
    : ThemedDialog(QStringLiteral("Astronomical Data"), kClientSize, parent), context_(context) {
    setObjectName(QStringLiteral("TMoonForm"));
    setFont(PixelFont(FontFace::Verdana, 11));
    settings_ = ReadAstroWindowSettings(context_.settingsPath);
    BuildControls();
    ApplyTheme(context_.themeIndex);

    const QDate today = DateOf(std::floor(context_.clock->LocalNow()));
    picker_->setDate(shownDate ? QDate(shownDate->year, shownDate->month, shownDate->day) : today);
    pages_->setCurrentIndex(0);
    // A negative latitude, south of the equator, turns the moon picture by 180°.
    if (settings_.latitude < 0) moon_->SetRotation(astro::rot_180);
    Refresh();
    Caption()->Title()->SetText(QString::fromStdString(values_.title));
    setWindowTitle(QString::fromStdString(values_.title));

    // The timer starts last, so the first Tick comes only after the window is fully built.
    timer_ = new QTimer(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(kRefreshMs);
    connect(timer_, &QTimer::timeout, this, &TMoonForm::Tick);
    timer_->start();
}

// The form lives on the stack and exec blocks until it closes. It is window-modal over a parent
// and application-modal without one.
void TMoonForm::Open(AppContext& context, QWidget* parent, std::optional<CivilDate> shownDate) {
    TMoonForm form(context, shownDate, parent);
    form.setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    form.exec();
}

QLabel* TMoonForm::CaptionLabel(const QString& text, const QRect& at, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(at);
    return label;
}

// A label given a member pointer is registered so Refresh copies that field into it. With nullptr
// the label is only placed and named, and Refresh fills it by index.
QLabel* TMoonForm::Value(const char* name, std::string astro::TAstroValues::*value, const QRect& at,
                         QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(at);
    if (value) valueLabels_.push_back({label, value});
    return label;
}

void TMoonForm::BuildControls() {
    CaptionLabel(QStringLiteral("Date:"), QRect(12, 36, 40, 18), this);
    picker_ = new QDateEdit(this);
    picker_->setObjectName(QStringLiteral("DateTimePicker1"));
    picker_->setCalendarPopup(true);
    picker_->setDisplayFormat(QString::fromStdString(DatePickerPattern(settings_.dateFormat)));
    picker_->setDateRange(QDate(kFirstCalendarYear, 1, 1), QDate(kLastCalendarYear, 12, 31));
    picker_->setGeometry(56, 32, 124, 24);
    CaptionLabel(QStringLiteral("Julian Date:"), QRect(206, 36, 90, 18), this);
    julianDate_ = Value("JulianDate", &astro::TAstroValues::julianDate, QRect(298, 36, 180, 18), this);

    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    pages_->setGeometry(6, 62, 554, 274);
    pages_->addTab(BuildMoonPage(), QStringLiteral("The Moon"));
    pages_->addTab(BuildSunPage(), QStringLiteral("The Sun"));
    pages_->addTab(BuildSeasonsPage(), QStringLiteral("The Seasons"));

    help_ = new BevelButton(this);
    help_->setObjectName(QStringLiteral("HelpBtn"));
    help_->setText(QStringLiteral("&Help"));
    help_->setGeometry(10, 342, 86, 28);
    print_ = new BevelButton(this);
    print_->setObjectName(QStringLiteral("PrintBtn"));
    print_->setText(QStringLiteral("&Print"));
    print_->setGeometry(376, 342, 86, 28);
    close_ = new BevelButton(this);
    close_->setObjectName(QStringLiteral("CloseBtn"));
    close_->setText(QStringLiteral("&Close"));
    close_->setGeometry(470, 342, 86, 28);
    connect(help_, &QAbstractButton::clicked, this, [] { ShowHelpTopic(kAstroModuleHelpTopic); });
    connect(print_, &QAbstractButton::clicked, this, &TMoonForm::PressPrint);
    connect(close_, &QAbstractButton::clicked, this, &QDialog::accept);
}

// Two columns above (the values on the left, the picture and the phases on the right) and
// the long values across the page below.
QWidget* TMoonForm::BuildMoonPage() {
    using V = astro::TAstroValues;
    // The left rows sit 19 px apart from y = 8, so the seventh row starts at 122. The rows below
    // start at 174 and sit 17 px apart.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("MoonPage"));
    const int valueX = 10 + kCaptionWidth + 4;
    // 380 − 146 = 234 px of value width, which ends the left column at x = 380, just before the
    // right column at 384.
    const int leftWidth = 380 - valueX;
    struct Row {
        const char* caption;
        const char* name;
        std::string V::*value;
    };
    const Row left[] = {
        {"Lit Fraction:", "LitFraction", &V::litFraction},
        {"Age of Moon:", "MoonAge", &V::moonAge},
        {"Lunation:", "Lunation", &V::lunation},
        {"Moon subtends:", "MoonSubtends", &V::moonSubtends},
        {"Moon rise:", "MoonRise", &V::moonRise},
        {"Moon transit:", "MoonTransit", &V::moonTransit},
        {"Moon set:", "MoonSet", &V::moonSet},
    };
    int y = 8;
    for (const Row& r : left) {
        CaptionLabel(QString::fromLatin1(r.caption), QRect(10, y, kCaptionWidth, kRow), page);
        Value(r.name, r.value, QRect(valueX, y, leftWidth, kRow), page);
        y += kRow + 2;
    }

    moon_ = new TMoon(page);
    moon_->move(434, 4);
    const int rightX = 384;
    // 548 − 384 − 4 = 160 px for the phase captions. Their values are indented by 8 px and are 8
    // px narrower.
    const int rightWidth = 548 - rightX - 4;
    CaptionLabel(QStringLiteral("Current moon phase:"), QRect(rightX, 72, rightWidth, kRow), page);
    Value("CurrentPhaseName", &V::currentPhaseName, QRect(rightX + 8, 72 + kRow, rightWidth - 8, kRow), page);
    Value("CurrentPhaseDate", &V::currentPhaseDate, QRect(rightX + 8, 72 + 2 * kRow, rightWidth - 8, kRow),
          page);
    CaptionLabel(QStringLiteral("Next moon phase:"), QRect(rightX, 128, rightWidth, kRow), page);
    Value("NextPhaseName", &V::nextPhaseName, QRect(rightX + 8, 128 + kRow, rightWidth - 8, kRow), page);
    Value("NextPhaseDate", &V::nextPhaseDate, QRect(rightX + 8, 128 + 2 * kRow, rightWidth - 8, kRow), page);

    const Row below[] = {
        {"Moon distance:", "MoonDistance", &V::moonDistance},
        {"Next Moon eclipse:", "NextMoonEclipse", &V::nextMoonEclipse},
        {"Next perigee:", "NextPerigee", &V::nextPerigee},
        {"Next apogee:", "NextApogee", &V::nextApogee},
    };
    y = 174;
    for (const Row& r : below) {
        CaptionLabel(QString::fromLatin1(r.caption), QRect(10, y, kCaptionWidth, kRow), page);
        Value(r.name, r.value, QRect(valueX, y, 540 - valueX, kRow), page);
        y += kRow;
    }
    return page;
}

QWidget* TMoonForm::BuildSunPage() {
    using V = astro::TAstroValues;
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SunPage"));
    const int valueX = 10 + kCaptionWidth + 4;
    // 344 − 146 = 198 px, which keeps the values clear of the Sun Position group at x = 348.
    const int valueWidth = 344 - valueX;
    struct Row {
        const char* caption;
        const char* name;
        std::string V::*value;
    };
    const Row rows[] = {
        {"Sun rise:", "SunRise", &V::sunRise},
        {"Sun transit:", "SunTransit", &V::sunTransit},
        {"Sun set:", "SunSet", &V::sunSet},
        {"Daylight:", "Daylight", &V::daylight},
        {"Sun distance:", "SunDistanceKm", &V::sunDistanceKm},
        {"", "SunDistanceMiles", &V::sunDistanceMiles},
        {"Sun subtends:", "SunSubtends", &V::sunSubtends},
        {"Next Sun eclipse:", "NextSunEclipseDate", &V::nextSunEclipseDate},
        {"", "NextSunEclipseKind", &V::nextSunEclipseKind},
    };
    int y = 6;
    for (const Row& r : rows) {
        // A row with an empty caption continues the value above it, such as the distance in miles
        // under the distance in km. Rows here are 16 px apart.
        if (*r.caption) CaptionLabel(QString::fromLatin1(r.caption), QRect(10, y, kCaptionWidth, kRow), page);
        Value(r.name, r.value, QRect(valueX, y, valueWidth, kRow), page);
        y += kRow - 1;
    }

    auto* position = new QGroupBox(QStringLiteral(" Sun Position "), page);
    position->setObjectName(QStringLiteral("SunPositionGroup"));
    position->setGeometry(348, 4, 196, 94);
    CaptionLabel(QStringLiteral("Elevation:"), QRect(8, 22, 74, kRow), position);
    Value("Elevation", &V::elevation, QRect(84, 22, 106, kRow), position);
    CaptionLabel(QStringLiteral("Azimuth:"), QRect(8, 42, 74, kRow), position);
    Value("Azimuth", &V::azimuth, QRect(84, 42, 106, kRow), position);
    Value("PositionNote", &V::positionNote, QRect(84, 62, 106, kRow), position);

    auto* twilight = new QGroupBox(QStringLiteral(" Twilight Start/End "), page);
    twilight->setObjectName(QStringLiteral("TwilightGroup"));
    twilight->setGeometry(6, 154, 538, 88);
    struct TwilightRow {
        const char* caption;
        const char* start;
        std::string V::*startValue;
        const char* end;
        std::string V::*endValue;
    };
    const TwilightRow twilights[] = {
        {"Civil:", "CivilStart", &V::civilStart, "CivilEnd", &V::civilEnd},
        {"Nautical:", "NauticalStart", &V::nauticalStart, "NauticalEnd", &V::nauticalEnd},
        {"Astronomical:", "AstronomicalStart", &V::astronomicalStart, "AstronomicalEnd", &V::astronomicalEnd},
    };
    // The three twilight rows sit 21 px apart inside the group, each with a start column and an
    // end column.
    y = 22;
    for (const TwilightRow& r : twilights) {
        CaptionLabel(QString::fromLatin1(r.caption), QRect(10, y, 120, kRow), twilight);
        Value(r.start, r.startValue, QRect(140, y, 170, kRow), twilight);
        Value(r.end, r.endValue, QRect(320, y, 170, kRow), twilight);
        y += kRow + 4;
    }
    return page;
}

QWidget* TMoonForm::BuildSeasonsPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("SeasonsPage"));
    for (int i = 0; i < 4; ++i) {
        const int y = 14 + i * 28;
        // The temporary QByteArray lives until the end of the full expression, so its constData
        // stays valid while Value copies it into the object name.
        seasonCaptions_[i] = Value(QStringLiteral("SeasonCaption%1").arg(i + 1).toLatin1().constData(),
                                   nullptr, QRect(10, y, 150, kRow), page);
        seasonThisYear_[i] = Value(QStringLiteral("SeasonThisYear%1").arg(i + 1).toLatin1().constData(),
                                   nullptr, QRect(166, y, 186, kRow), page);
        seasonNextYear_[i] = Value(QStringLiteral("SeasonNextYear%1").arg(i + 1).toLatin1().constData(),
                                   nullptr, QRect(356, y, 186, kRow), page);
    }
    return page;
}

// The null checks let this run before BuildControls has created the buttons.
void TMoonForm::ApplyTheme(int themeIndex) {
    ThemedDialog::ApplyTheme(themeIndex);
    const Theme& theme = Theme::ByIndex(themeIndex);
    for (BevelButton* button : {help_, close_, print_})
        if (button) button->SetColors(theme.Buttons(ButtonFamily::Day));
}

// universalHours is the fraction of the UTC serial times 24; for example, .25 gives 6 hours. With
// no timeZoneBias function set, the bias is 0, and the sign of TimeZoneBiasHours is inverted for
// zoneHours.
astro::TAstroReportInput TMoonForm::ReportInput() const {
    astro::TAstroReportInput in;
    in.windowDate = windowDate_;
    const double utc = context_.clock->UtcNow();
    in.universalHours = (utc - std::floor(utc)) * 24;
    in.latitude = settings_.latitude;
    in.longitude = settings_.longitude;
    const int bias = context_.timeZoneBias ? context_.timeZoneBias(settings_.dstCorrection) : 0;
    in.zoneHours = -TimeZoneBiasHours(bias);
    in.dateFormat = settings_.dateFormat;
    in.twelveHour = context_.timeStyle.twelveHour;
    in.minorPhases = settings_.minorPhases;
    in.cityName = settings_.cityName;
    in.numberFormat = LocaleNumberFormat(QLocale());
    return in;
}

// The picked day plus the current local time of day gives windowDate_, so a past date keeps
// today's clock time. Value labels are set only when their text changes, so a once-a-second tick
// leaves unchanged labels alone. The four season rows are always rewritten.
void TMoonForm::Refresh() {
    const double local = context_.clock->LocalNow();
    windowDate_ = SerialOf(picker_->date()) + (local - std::floor(local));
    values_ = report_.Compute(ReportInput());
    values_.dateLine = LocaleDateLine(windowDate_, QLocale());
    moon_->SetDate(windowDate_);
    moon_->setToolTip(QString::fromStdString(values_.currentPhaseName));
    for (const ValueLabel& v : valueLabels_) {
        const QString text = QString::fromStdString(values_.*(v.value));
        if (v.label->text() != text) v.label->setText(text);
    }
    for (int i = 0; i < 4; ++i) {
        seasonCaptions_[i]->setText(QString::fromStdString(values_.seasons[i].caption));
        seasonThisYear_[i]->setText(QString::fromStdString(values_.seasons[i].thisYear));
        seasonNextYear_[i]->setText(QString::fromStdString(values_.seasons[i].nextYear));
    }
}

void TMoonForm::Tick() { Refresh(); }

// Text is measured on the printer device, so the layout follows the printer's resolution rather
// than the screen's.
bool TMoonForm::PrintReport(QPrinter& printer) {
    const DeviceTextMeasure measure(&printer);
    return PrintDocument(AstroReportDocument(values_, measure), printer);
}

void TMoonForm::PressPrint() {
    // With the timer stopped, values_ cannot change while the print dialog is open or the report
    // is printing. The timer restarts whether the dialog was accepted or not.
    timer_->stop();
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setWindowModality(Qt::WindowModal);
    if (dialog.exec() == QDialog::Accepted) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        PrintReport(printer);
        QApplication::restoreOverrideCursor();
    }
    timer_->start();
}

void TMoonForm::keyPressEvent(QKeyEvent* event) {
    // F1 opens help only without modifiers; every other key goes to ThemedDialog.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        ShowHelpTopic(kAstroModuleHelpTopic);
        return;
    }
    ThemedDialog::keyPressEvent(event);
}

void TMoonForm::showEvent(QShowEvent* event) {
    ThemedDialog::showEvent(event);
    // Once the window is shown, focus starts on the tab bar rather than on the date picker.
    pages_->setFocus();
}

}  // namespace orvanto
