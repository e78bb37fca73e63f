// The wallpaper calendar: the bitmap equals the window, the desktop values of
// each mode, the previous wallpaper kept and given back, the position range,
// and the GNOME mapping through a stand-in gsettings program.
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include "core/scripted_prompt.h"
#include "platform/desktop_background.h"
#include "ui/main/wallpaper.h"
#include "ui/tests/ui_test_support.h"

namespace orvanto {
namespace {

// A desktop that remembers what it was given.
class RecordingDesktop : public DesktopBackground {
public:
    // Read hands back the stored values and succeeds unless readable is cleared. Write always
    // succeeds and counts each call, so a test can tell whether the desktop was touched at all.
    bool Read(WallpaperValues& values) const override {
        values = current;
        return readable;
    }
    bool Write(const WallpaperValues& values) override {
        current = values;
        ++writes;
        return true;
    }
    WallpaperValues current;
    bool readable = true;
    int writes = 0;
};

// The window has a fixed 356 by 444 size and a filled background with a label on it, so the
// grabbed image is not a single colour and a pixel comparison means something.
class PaintedWindow : public QWidget {
public:
    PaintedWindow() {
        setFixedSize(356, 444);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(40, 90, 160));
        setPalette(p);
        auto* label = new QLabel(QStringLiteral("February 2015"), this);
        label->setGeometry(20, 30, 200, 24);
    }
};

// Both images are converted to RGB888 before comparing, so differences in pixel format or alpha do
// not count, only the colours. The first two bytes "BM" show that the file was saved as a BMP
// whatever the reader accepts.
TEST(Wallpaper, GenerateOnlyWritesTheWindowAsItIsShownAndLeavesTheDesktopAlone) {
    test::Application();
    QTemporaryDir folder;
    PaintedWindow window;
    RecordingDesktop desktop;
    ASSERT_TRUE(
        GenerateWallpaper(window, {kWallpaperGenerateOnly, 0, 0}, folder.path().toStdString(), desktop));
    const QString file = folder.filePath(QStringLiteral("Orvanto.bmp"));
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.read(2), QByteArray("BM"));
    const QImage saved(file);
    ASSERT_EQ(saved.size(), QSize(356, 444));
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB888);
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB888), shown);
    EXPECT_EQ(desktop.writes, 0);
}

// Off returns success but creates no bitmap file.
TEST(Wallpaper, OffWritesNothing) {
    test::Application();
    QTemporaryDir folder;
    PaintedWindow window;
    RecordingDesktop desktop;
    EXPECT_TRUE(GenerateWallpaper(window, {kWallpaperOff, 0, 0}, folder.path().toStdString(), desktop));
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("Orvanto.bmp"))));
}

// Custom mode points the desktop at the bitmap path, with tile and style both "0", and uses the
// given position. Centred mode sets the origin to "0" even though the settings hold 100 and 50.
TEST(Wallpaper, CentredAndCustomModesSetTheDesktop) {
    test::Application();
    QTemporaryDir folder;
    PaintedWindow window;
    RecordingDesktop desktop;
    const std::string bitmap = WallpaperBitmapPath(folder.path().toStdString());
    ASSERT_TRUE(GenerateWallpaper(window, {kWallpaperCustom, 100, 50}, folder.path().toStdString(), desktop));
    EXPECT_EQ(desktop.current.path, bitmap);
    EXPECT_EQ(desktop.current.tile, "0");
    EXPECT_EQ(desktop.current.style, "0");
    EXPECT_EQ(desktop.current.originX, "100");
    EXPECT_EQ(desktop.current.originY, "50");
    ASSERT_TRUE(
        GenerateWallpaper(window, {kWallpaperCentred, 100, 50}, folder.path().toStdString(), desktop));
    EXPECT_EQ(desktop.current.originX, "0");
    EXPECT_EQ(desktop.current.style, "0");
}

// Mode 0 tiles, mode 2 sets style "2", and only mode 3 carries the given position through (7 and 9
// here). Mode 1 leaves everything at "0".
TEST(Wallpaper, DesktopValuesOfEachMode) {
    struct Case {
        int mode;
        const char* tile;
        const char* style;
        const char* x;
        const char* y;
    };
    for (const Case& c : {Case{0, "1", "0", "0", "0"}, Case{1, "0", "0", "0", "0"},
                          Case{2, "0", "2", "0", "0"}, Case{3, "0", "0", "7", "9"}}) {
        const WallpaperValues v = WallpaperValuesFor("/p/Orvanto.bmp", c.mode, 7, 9);
        EXPECT_EQ(v.path, "/p/Orvanto.bmp");
        EXPECT_EQ(v.tile, c.tile) << c.mode;
        EXPECT_EQ(v.style, c.style) << c.mode;
        EXPECT_EQ(v.originX, c.x) << c.mode;
        EXPECT_EQ(v.originY, c.y) << c.mode;
    }
}

TEST(Wallpaper, AnUnwritableBitmapIsReported) {
    test::Application();
    PaintedWindow window;
    RecordingDesktop desktop;
    // A failed bitmap write returns false and never reaches the desktop.
    EXPECT_FALSE(GenerateWallpaper(window, {kWallpaperCentred, 0, 0}, "/nonexistent/folder/below", desktop));
    EXPECT_EQ(desktop.writes, 0);

    // With the program's prompt (the first paint, a change of date): an error box.
    ScriptedPrompt prompt;
    // Each mode that writes a bitmap, generate only included, reports exactly one error naming the
    // full bitmap path when a prompt is given.
    for (int mode : {kWallpaperGenerateOnly, kWallpaperCentred, kWallpaperCustom}) {
        prompt.Clear();
        EXPECT_FALSE(GenerateWallpaper(window, {mode, 0, 0}, "/nonexistent/folder/below", desktop, &prompt));
        ASSERT_EQ(prompt.Log().size(), 1u) << mode;
        EXPECT_EQ(prompt.Log()[0].messageKind, MessageKind::Error);
        EXPECT_EQ(prompt.Log()[0].text, "Unable to write to /nonexistent/folder/below/Orvanto.bmp");
    }
}

// A desktop whose settings cannot be written.
class LockedDesktop : public DesktopBackground {
public:
    // Both calls report failure, so any mode that has to change the desktop fails at the write.
    bool Read(WallpaperValues&) const override { return false; }
    bool Write(const WallpaperValues&) override { return false; }
};

TEST(Wallpaper, DesktopSettingsThatCannotBeWrittenAreReported) {
    test::Application();
    PaintedWindow window;
    LockedDesktop desktop;
    QTemporaryDir folder;
    ScriptedPrompt prompt;
    EXPECT_TRUE(GenerateWallpaper(window, {kWallpaperGenerateOnly, 0, 0}, folder.path().toStdString(),
                                  desktop, &prompt));
    EXPECT_TRUE(prompt.Log().empty()) << "generate only never touches the desktop";
    // Only a mode that changes the desktop hits the locked settings. It returns false with exactly
    // one message.
    EXPECT_FALSE(
        GenerateWallpaper(window, {kWallpaperCentred, 0, 0}, folder.path().toStdString(), desktop, &prompt));
    EXPECT_EQ(prompt.Texts(), std::vector<std::string>{"Unable to write to the desktop wallpaper settings"});
}

TEST(Wallpaper, SwitchingOnKeepsTheUsersWallpaperButNeverTheCalendar) {
    test::SettingsFolder settings;
    IniFile ini = settings.Ini();
    RecordingDesktop desktop;
    desktop.current = {"/home/u/beach.jpg", "0", "0", "0", "0"};
    // The desktop's current picture and tile are kept under Settings, together with the mode (3
    // for custom) and the position.
    SwitchWallpaperOn(desktop, ini, {kWallpaperCustom, 12, 34});
    EXPECT_EQ(ini.ReadString("Settings", "OldWallpaper", ""), "/home/u/beach.jpg");
    EXPECT_EQ(ini.ReadString("Settings", "OldWallpaperTile", ""), "0");
    EXPECT_EQ(ini.ReadInteger("Settings", "Wallpaper", -1), 3);
    EXPECT_EQ(ini.ReadInteger("Settings", "WPX", -1), 12);
    EXPECT_EQ(ini.ReadInteger("Settings", "WPY", -1), 34);

    // The desktop already shows a file named Orvanto.bmp, so the earlier saved picture stays as it
    // was. The mode and position are still rewritten; centred stores WPX as 0.
    desktop.current = {"/opt/orvanto/Orvanto.bmp", "0", "0", "0", "0"};
    SwitchWallpaperOn(desktop, ini, {kWallpaperCentred, 12, 34});
    EXPECT_EQ(ini.ReadString("Settings", "OldWallpaper", ""), "/home/u/beach.jpg");
    EXPECT_EQ(ini.ReadInteger("Settings", "WPX", -1), 0);
}

TEST(Wallpaper, SwitchingOffGivesThePreviousWallpaperBackOnlyFromTheCalendar) {
    test::SettingsFolder settings;
    IniFile ini = settings.Ini();
    ini.WriteString("Settings", "OldWallpaper", "/home/u/beach.jpg");
    ini.WriteString("Settings", "OldWallpaperTile", "0");
    ini.WriteString("Settings", "OldWallpaperStyle", "0");
    RecordingDesktop desktop;
    desktop.current = {"/home/u/other.png", "1", "0", "0", "0"};
    // A picture other than the calendar bitmap on the desktop is left alone. The call still
    // returns true.
    ASSERT_TRUE(RestorePreviousWallpaper(desktop, ini));
    EXPECT_EQ(desktop.writes, 0) << "another picture is left alone";

    // The calendar bitmap is recognised by its file name regardless of case and folder. The
    // restored picture comes back with origin "0" even though the current values held 100 and 50.
    desktop.current = {"/opt/orvanto/orvanto.BMP", "0", "0", "100", "50"};
    ASSERT_TRUE(RestorePreviousWallpaper(desktop, ini));
    EXPECT_EQ(desktop.current.path, "/home/u/beach.jpg");
    EXPECT_EQ(desktop.current.tile, "0") << "centred comes back centred";
    EXPECT_EQ(desktop.current.style, "0");
    EXPECT_EQ(desktop.current.originX, "0");

    // An empty saved picture is still written back, which leaves the desktop with an empty path.
    ini.WriteString("Settings", "OldWallpaper", "");
    desktop.current = {"/opt/orvanto/Orvanto.bmp", "0", "0", "0", "0"};
    ASSERT_TRUE(RestorePreviousWallpaper(desktop, ini));
    EXPECT_EQ(desktop.current.path, "");
}

TEST(Wallpaper, CustomPositionRangeFromTheAvailableArea) {
    // The range starts at the area's top-left corner and ends at its right or bottom edge minus
    // the window size. For example, 30 + 738 = 768 gives maxY = 768 − 444 = 324.
    const WallpaperPositionRange top = CustomPositionRange(QRect(0, 30, 1024, 738), QSize(356, 444));
    EXPECT_EQ(top.minX, 0);
    EXPECT_EQ(top.minY, 30);
    EXPECT_EQ(top.maxX, 1024 - 356);
    EXPECT_EQ(top.maxY, 768 - 444);
    const WallpaperPositionRange left = CustomPositionRange(QRect(64, 0, 960, 768), QSize(356, 444));
    EXPECT_EQ(left.minX, 64);
    EXPECT_EQ(left.maxX, 1024 - 356);
    // When the window does not fit, the maximum does not go negative: 300 − 356 = −56 becomes 0.
    const WallpaperPositionRange tiny = CustomPositionRange(QRect(0, 0, 300, 300), QSize(356, 444));
    EXPECT_EQ(tiny.maxX, 0);
    EXPECT_EQ(tiny.maxY, 0);
}

TEST(DesktopBackground, OwnStoreKeepsWhatWasWritten) {
    QTemporaryDir folder;
    // The store's file sits in a subfolder that does not exist yet. Reading before any write
    // succeeds with an empty path, and writing creates the file.
    StoredDesktopBackground store(folder.filePath(QStringLiteral("sub/desktop.ini")).toStdString());
    WallpaperValues none;
    ASSERT_TRUE(store.Read(none));
    EXPECT_EQ(none.path, "");
    ASSERT_TRUE(store.Write(WallpaperValuesFor("/x/Orvanto.bmp", 3, 100, 50)));
    WallpaperValues back;
    ASSERT_TRUE(store.Read(back));
    EXPECT_EQ(back.path, "/x/Orvanto.bmp");
    EXPECT_EQ(back.originX, "100");
    EXPECT_EQ(back.originY, "50");
}

// A gsettings stand-in: logs its arguments and answers "get" from a file.
TEST(DesktopBackground, GnomeValuesThroughGsettings) {
    QTemporaryDir folder;
    const QString log = folder.filePath(QStringLiteral("calls.log"));
    const QString program = folder.filePath(QStringLiteral("gsettings"));
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // QString::arg fills only the lowest-numbered place marker. %1 becomes the log path, while
        // the %20 in the URI counts as marker 20 and is left untouched.
        script.write(
            QStringLiteral(
                "#!/bin/sh\necho \"$@\" >> '%1'\n"
                "case \"$1 $3\" in\n"
                "  'list-schemas ') echo org.gnome.desktop.interface; echo org.gnome.desktop.background ;;\n"
                "  'get picture-uri') echo \"'file:///home/u/my%20beach.jpg'\" ;;\n"
                "  'get picture-options') echo \"'wallpaper'\" ;;\n"
                "esac\n")
                .arg(log)
                .toUtf8());
        script.close();
        // The owner-execute permission is what lets the script be started as the gsettings
        // program.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    EXPECT_TRUE(GnomeDesktopBackground::SchemaAvailable(program.toStdString()));
    GnomeDesktopBackground gnome(program.toStdString(),
                                 folder.filePath(QStringLiteral("side.ini")).toStdString());
    WallpaperValues current;
    ASSERT_TRUE(gnome.Read(current));
    EXPECT_EQ(current.path, "/home/u/my beach.jpg");
    EXPECT_EQ(current.tile, "1");

    ASSERT_TRUE(gnome.Write(WallpaperValuesFor("/opt/o/Orvanto.bmp", 1, 0, 0)));
    QFile calls(log);
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    const QString all = QString::fromUtf8(calls.readAll());
    EXPECT_TRUE(all.contains(
        QStringLiteral("set org.gnome.desktop.background picture-uri file:///opt/o/Orvanto.bmp")))
        << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("set org.gnome.desktop.background picture-options centered")));
}

// The real gsettings program over a private key file in a temporary home: the
// user's wallpaper (light and dark pictures, a zoomed, scaled or spanned
// picture) comes back exactly as it was when the calendar wallpaper goes off.
class GnomeWallpaperTest : public testing::Test {
protected:
    GnomeWallpaperTest()
        : home_("HOME", folder_.path().toUtf8()),
          config_("XDG_CONFIG_HOME", folder_.filePath(QStringLiteral("config")).toUtf8()),
          data_("XDG_DATA_HOME", folder_.filePath(QStringLiteral("data")).toUtf8()),
          backend_("GSETTINGS_BACKEND", QByteArray("keyfile")) {}

    void SetUp() override {
        program_ = QStandardPaths::findExecutable(QStringLiteral("gsettings")).toStdString();
        // The skip covers both a missing program and a missing background schema.
        if (program_.empty() || !GnomeDesktopBackground::SchemaAvailable(program_))
            GTEST_SKIP() << "gsettings with org.gnome.desktop.background is not installed";
    }
    // The output keeps gsettings' own quoting, e.g. 'centered', which is why comparisons include
    // the quotes.
    std::string Get(const char* key) {
        QProcess process;
        process.start(QString::fromStdString(program_),
                      {QStringLiteral("get"), QStringLiteral("org.gnome.desktop.background"),
                       QString::fromLatin1(key)});
        EXPECT_TRUE(process.waitForFinished(10000));
        return process.readAllStandardOutput().trimmed().toStdString();
    }
    // A failed ASSERT here returns only from this helper, not from the test. The error output is
    // attached to the failure.
    void Set(const char* key, const QString& value) {
        QProcess process;
        process.start(QString::fromStdString(program_),
                      {QStringLiteral("set"), QStringLiteral("org.gnome.desktop.background"),
                       QString::fromLatin1(key), value});
        ASSERT_TRUE(process.waitForFinished(10000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

    QTemporaryDir folder_;
    test::ScopedVariable home_;
    test::ScopedVariable config_;
    test::ScopedVariable data_;
    test::ScopedVariable backend_;
    std::string program_;
};

TEST_F(GnomeWallpaperTest, TheUsersWallpaperComesBackAsItWas) {
    test::Application();
    // Every option is tried with a light and a dark picture, and all three keys are read back
    // before the switch so they can be compared exactly after the restore.
    for (const char* options : {"zoom", "scaled", "spanned", "wallpaper", "centered"}) {
        SCOPED_TRACE(options);
        Set("picture-uri", QStringLiteral("'file:///home/u/my%20beach.jpg'"));
        Set("picture-uri-dark", QStringLiteral("'file:///home/u/night.jpg'"));
        Set("picture-options", QStringLiteral("'%1'").arg(QString::fromLatin1(options)));
        const std::string before[] = {Get("picture-uri"), Get("picture-uri-dark"), Get("picture-options")};

        // Each round starts from new settings, so nothing saved in an earlier round affects the
        // next.
        test::SettingsFolder settings;
        IniFile ini = settings.Ini();
        GnomeDesktopBackground gnome(program_, folder_.filePath(QStringLiteral("side.ini")).toStdString());
        SwitchWallpaperOn(gnome, ini, {kWallpaperCentred, 0, 0});
        EXPECT_EQ(ini.ReadString("Settings", "OldWallpaper", ""), "/home/u/my beach.jpg");

        PaintedWindow window;
        ASSERT_TRUE(
            GenerateWallpaper(window, {kWallpaperCentred, 0, 0}, folder_.path().toStdString(), gnome));
        // The calendar sets both the light and the dark picture to its bitmap's file URI and shows
        // it centred.
        const std::string calendar =
            "'" + FileUriFromPath(WallpaperBitmapPath(folder_.path().toStdString())) + "'";
        EXPECT_EQ(Get("picture-uri"), calendar);
        EXPECT_EQ(Get("picture-uri-dark"), calendar);
        EXPECT_EQ(Get("picture-options"), "'centered'");

        ASSERT_TRUE(RestorePreviousWallpaper(gnome, ini));
        EXPECT_EQ(Get("picture-uri"), before[0]);
        EXPECT_EQ(Get("picture-uri-dark"), before[1]);
        EXPECT_EQ(Get("picture-options"), before[2]);
    }
    EXPECT_TRUE(QFile::exists(folder_.filePath(QStringLiteral("config/glib-2.0/settings/keyfile"))))
        << "the settings were those of the temporary home";
}

// A wallpaper kept by an earlier version (no desktop settings of its own)
// still comes back by its path, tile and style; desktop settings left from an
// earlier wallpaper never come back with a later one.
TEST(Wallpaper, OldFilesAndLaterWallpapers) {
    // Only the saved picture and tile are present here, and the restore brings both back.
    test::SettingsFolder settings;
    IniFile ini = settings.Ini();
    ini.WriteString("Settings", "OldWallpaper", "/home/u/beach.jpg");
    ini.WriteString("Settings", "OldWallpaperTile", "1");
    RecordingDesktop desktop;
    desktop.current = {"/opt/o/Orvanto.bmp", "0", "0", "0", "0"};
    ASSERT_TRUE(RestorePreviousWallpaper(desktop, ini));
    EXPECT_EQ(desktop.current.path, "/home/u/beach.jpg");
    EXPECT_EQ(desktop.current.tile, "1");

    // A section of desktop settings left over from an earlier wallpaper is emptied when switching
    // on with a desktop that keeps no settings of its own. The new picture is saved in its place.
    ini.WriteString("OldDesktopWallpaper", "picture-options", "'zoom'");
    desktop.current = {"/home/u/forest.jpg", "0", "0", "0", "0"};
    SwitchWallpaperOn(desktop, ini, {kWallpaperCentred, 0, 0});
    EXPECT_TRUE(ini.ReadSection("OldDesktopWallpaper").empty())
        << "this desktop keeps no settings of its own";
    EXPECT_EQ(ini.ReadString("Settings", "OldWallpaper", ""), "/home/u/forest.jpg");
}

}  // namespace
}  // namespace orvanto
