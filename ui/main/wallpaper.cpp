// The wallpaper calendar: bitmap, desktop values, previous wallpaper.
#include "ui/main/wallpaper.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QSaveFile>
#include <QWidget>

namespace orvanto {

namespace {

constexpr const char* kSettings = "Settings";

}  // namespace

// Joins folder and bitmap name with QDir, so a folder with or without a trailing separator gives
// the same path.
std::string WallpaperBitmapPath(const std::string& programFolder) {
    return QDir(QString::fromStdString(programFolder))
        .filePath(QString::fromLatin1(kWallpaperFileName))
        .toStdString();
}

// Only mode 0 tiles and only mode 2 sets style 2; the origin is (x, y) in mode 3 and (0, 0)
// otherwise. Example: mode 3 at (40, 25) gives tile "0", style "0", origin "40", "25".
WallpaperValues WallpaperValuesFor(const std::string& path, int mode, int x, int y) {
    WallpaperValues values;
    values.path = path;
    values.tile = mode == 0 ? "1" : "0";
    values.style = mode == 2 ? "2" : "0";
    values.originX = mode == 3 ? std::to_string(x) : "0";
    values.originY = mode == 3 ? std::to_string(y) : "0";
    return values;
}

bool SetDesktopWallpaper(DesktopBackground& desktop, const std::string& path, int mode, int x, int y) {
    return desktop.Write(WallpaperValuesFor(path, mode, x, y));
}

bool SaveWindowBitmap(QWidget& window, const std::string& path) {
    // The grabbed picture is converted to 24-bit RGB, dropping any alpha channel, before it is
    // saved as BMP.
    const QImage image = window.grab().toImage().convertToFormat(QImage::Format_RGB888);
    // Written beside and moved into place, so that a failed write leaves the
    // previous picture whole.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) return false;
    // cancelWriting discards the temporary file, so commit never runs on a half-written image.
    if (!image.save(&file, "BMP")) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::string WallpaperWriteErrorText(const std::string& path) { return "Unable to write to " + path; }

bool GenerateWallpaper(QWidget& window, const WallpaperOptions& options, const std::string& programFolder,
                       DesktopBackground& desktop, Prompt* prompt) {
    // Modes 0 and below write nothing and count as success.
    if (options.mode <= kWallpaperOff) return true;
    const auto refuse = [prompt](const std::string& text) {
        if (prompt) prompt->ShowMessage(MessageKind::Error, kMessageTitle, text);
        return false;
    };
    const std::string path = WallpaperBitmapPath(programFolder);
    if (!SaveWindowBitmap(window, path)) return refuse(WallpaperWriteErrorText(path));
    bool set = true;
    // The option's numbers differ from WallpaperValuesFor's: option 2 (centred) passes mode 1,
    // option 3 passes mode 3 with the stored position, and option 1 only writes the bitmap,
    // leaving set true.
    if (options.mode == kWallpaperCentred) set = SetDesktopWallpaper(desktop, path, 1, 0, 0);
    if (options.mode == kWallpaperCustom) set = SetDesktopWallpaper(desktop, path, 3, options.x, options.y);
    // refuse, which shows the error box when a prompt exists, runs only when the desktop could not
    // be set.
    return set || refuse(kDesktopWallpaperErrorText);
}

bool IsCalendarWallpaper(const std::string& path) {
    // Only the file name is compared, so the calendar is recognised in any folder.
    return QFileInfo(QString::fromStdString(path))
               .fileName()
               .compare(QString::fromLatin1(kWallpaperFileName), Qt::CaseInsensitive) == 0;
}

void SwitchWallpaperOn(const DesktopBackground& desktop, IniFile& settings, const WallpaperOptions& options) {
    WallpaperValues current;
    // A failed read counts as no wallpaper.
    if (!desktop.Read(current)) current = WallpaperValues{};
    // The calendar's own bitmap is never kept as the old wallpaper, so switching on twice keeps
    // the user's wallpaper from before.
    if (QString::fromStdString(current.path).contains(QString::fromLatin1(kWallpaperFileName))) {
        current = WallpaperValues{};
    }
    // With no current path, the values kept earlier are left untouched.
    if (!current.path.empty()) {
        settings.WriteString(kSettings, "OldWallpaper", current.path);
        settings.WriteString(kSettings, "OldWallpaperTile", current.tile);
        settings.WriteString(kSettings, "OldWallpaperStyle", current.style);
        // The desktop's own settings go with them, or none: a section left
        // from an earlier wallpaper must not come back with this one.
        const DesktopSettings own = desktop.ReadOwn();
        if (own.empty()) {
            settings.EraseSection(kOldDesktopWallpaperSection);
        } else {
            settings.ReplaceSection(kOldDesktopWallpaperSection, own);
        }
    }
    // WPX and WPY are stored as 0 unless the mode is custom.
    settings.WriteInteger(kSettings, "Wallpaper", options.mode);
    settings.WriteInteger(kSettings, "WPX", options.mode == kWallpaperCustom ? options.x : 0);
    settings.WriteInteger(kSettings, "WPY", options.mode == kWallpaperCustom ? options.y : 0);
}

bool RestorePreviousWallpaper(DesktopBackground& desktop, const IniFile& settings) {
    WallpaperValues current;
    // Returns true without writing when the desktop cannot be read or shows another wallpaper, so
    // the user's own choice stays.
    if (!desktop.Read(current) || !IsCalendarWallpaper(current.path)) return true;
    const std::string old = settings.ReadString(kSettings, "OldWallpaper", "");
    // Nothing kept: the wallpaper is cleared with an empty path, centred.
    if (old.empty()) return SetDesktopWallpaper(desktop, std::string(), 1, 0, 0);
    const DesktopSettings own = settings.ReadSectionPairs(kOldDesktopWallpaperSection);
    // The kept desktop settings take precedence over path, tile and style and are written back
    // whole.
    if (!own.empty()) return desktop.WriteOwn(own);
    WallpaperValues previous;
    previous.path = old;
    previous.tile = settings.ReadString(kSettings, "OldWallpaperTile", "0");
    previous.style = settings.ReadString(kSettings, "OldWallpaperStyle", "0");
    return desktop.Write(previous);
}

WallpaperPositionRange CustomPositionRange(const QRect& availableArea, const QSize& windowSize) {
    WallpaperPositionRange range;
    range.minX = availableArea.left();
    range.minY = availableArea.top();
    // Example: an area from (0, 0), 1920 wide, and a window 600 wide give maxX 1320; a window
    // wider than the area gives maxX equal to minX, so the range never ends before it starts.
    range.maxX = std::max(range.minX, availableArea.left() + availableArea.width() - windowSize.width());
    range.maxY = std::max(range.minY, availableArea.top() + availableArea.height() - windowSize.height());
    return range;
}

}  // namespace orvanto
