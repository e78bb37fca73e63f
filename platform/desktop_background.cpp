// DesktopBackground: gsettings on GNOME, our own store elsewhere.
#include "platform/desktop_background.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QUrl>

#include <algorithm>
#include <iterator>

#include "core/ini_file.h"

namespace orvanto {

namespace {

constexpr const char* kSection = "Desktop";
constexpr const char* kSchema = "org.gnome.desktop.background";
// The keys Write changes; the dark style's picture first, as Write sets it.
constexpr const char* kGnomeKeys[] = {"picture-uri-dark", "picture-uri", "picture-options"};
// Each gsettings run gets this long, and a killed run as long again, so one hung run can hold the
// caller about ten seconds.
constexpr int kProgramWaitMs = 5000;

// Runs the program; its standard output, or nothing when it failed.
bool Run(const std::string& program, const QStringList& arguments, std::string* output = nullptr) {
    QProcess process;
    process.start(QString::fromStdString(program), arguments);
    // A run past the limit is killed and waited for, so the QProcess is not destroyed while still
    // running; it counts as failed.
    if (!process.waitForFinished(kProgramWaitMs)) {
        process.kill();
        process.waitForFinished(kProgramWaitMs);
        return false;
    }
    // A crash or a nonzero exit is a failure and leaves output untouched. The output is trimmed,
    // so the newline gsettings prints is gone before Unquote looks at the last character.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return false;
    if (output) *output = process.readAllStandardOutput().trimmed().toStdString();
    return true;
}

// gsettings prints strings quoted: 'text'.
std::string Unquote(std::string text) {
    // Only text quoted at both ends loses the quotes: "'zoom'" gives "zoom"; a lone "'" or an
    // unquoted value comes back as it is.
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
        return text.substr(1, text.size() - 2);
    return text;
}

std::string PictureOptions(const WallpaperValues& values) {
    // Tiling wins over style: tile "1" with style "2" still gives "wallpaper"; every style but "2"
    // is "centered".
    if (values.tile == "1") return "wallpaper";
    if (values.style == "2") return "stretched";
    return "centered";
}

void FromPictureOptions(const std::string& options, WallpaperValues& values) {
    // The reverse map loses detail: "zoom" and "scaled" read as style "2", while "spanned" or
    // "none" read as "0"; ReadOwn and WriteOwn give such values back exactly.
    values.tile = options == "wallpaper" ? "1" : "0";
    values.style = options == "stretched" || options == "zoom" || options == "scaled" ? "2" : "0";
}

}  // namespace

// Missing keys take the defaults given here; an exception from IniFile makes Read fail, possibly
// with some fields already changed.
bool StoredDesktopBackground::Read(WallpaperValues& values) const {
    try {
        IniFile ini(filePath_);
        values.path = ini.ReadString(kSection, "Wallpaper", "");
        values.tile = ini.ReadString(kSection, "TileWallpaper", "0");
        values.style = ini.ReadString(kSection, "WallpaperStyle", "0");
        values.originX = ini.ReadString(kSection, "WallpaperOriginX", "0");
        values.originY = ini.ReadString(kSection, "WallpaperOriginY", "0");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool StoredDesktopBackground::Write(const WallpaperValues& values) {
    try {
        // The store's folder is created first, since it may not exist on a first write.
        QDir().mkpath(QFileInfo(QString::fromStdString(filePath_)).absolutePath());
        IniFile ini(filePath_);
        ini.WriteString(kSection, "Wallpaper", values.path);
        ini.WriteString(kSection, "TileWallpaper", values.tile);
        ini.WriteString(kSection, "WallpaperStyle", values.style);
        ini.WriteString(kSection, "WallpaperOriginX", values.originX);
        ini.WriteString(kSection, "WallpaperOriginY", values.originY);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

GnomeDesktopBackground::GnomeDesktopBackground(std::string gsettingsProgram, std::string sideStorePath)
    : program_(std::move(gsettingsProgram)), side_(std::move(sideStorePath)) {}

bool GnomeDesktopBackground::Get(const std::string& key, std::string& value) const {
    std::string output;
    if (!Run(program_, {QStringLiteral("get"), QString::fromLatin1(kSchema), QString::fromStdString(key)},
             &output)) {
        return false;
    }
    value = Unquote(output);
    return true;
}

bool GnomeDesktopBackground::Set(const std::string& key, const std::string& value) const {
    return Run(program_, {QStringLiteral("set"), QString::fromLatin1(kSchema), QString::fromStdString(key),
                          QString::fromStdString(value)});
}

bool GnomeDesktopBackground::Read(WallpaperValues& values) const {
    std::string uri;
    std::string options;
    // Both keys must read or Read fails. picture-uri-dark is not consulted. A side store that
    // cannot be read leaves the origin at the default "0".
    if (!Get("picture-uri", uri) || !Get("picture-options", options)) return false;
    WallpaperValues origin;
    side_.Read(origin);
    values.path = PathFromFileUri(uri);
    FromPictureOptions(options, values);
    values.originX = origin.originX;
    values.originY = origin.originY;
    return true;
}

bool GnomeDesktopBackground::Write(const WallpaperValues& values) {
    const std::string uri = FileUriFromPath(values.path);
    // picture-uri-dark exists from GNOME 42 on; older desktops lack it.
    Set("picture-uri-dark", uri);
    // The dark key's result is not counted, so a desktop without it still succeeds. written needs
    // picture-uri and picture-options both, and an empty path sets "none". The side store gets
    // every value even when gsettings failed, and its result is ignored.
    const bool written = Set("picture-uri", uri) &&
                         Set("picture-options", values.path.empty() ? "none" : PictureOptions(values));
    side_.Write(values);
    return written;
}

DesktopSettings GnomeDesktopBackground::ReadOwn() const {
    DesktopSettings settings;
    for (const char* key : kGnomeKeys) {
        std::string output;
        // A key the desktop lacks (picture-uri-dark before GNOME 42) is left out.
        if (Run(program_, {QStringLiteral("get"), QString::fromLatin1(kSchema), QString::fromLatin1(key)},
                &output)) {
            // Values keep the quotes gsettings prints, so WriteOwn can pass them back to
            // "gsettings set" unchanged, in kGnomeKeys order.
            settings.emplace_back(key, output);
        }
    }
    return settings;
}

bool GnomeDesktopBackground::WriteOwn(const DesktopSettings& settings) {
    // An empty list counts as failure here, whereas the base class counts it as success.
    bool written = !settings.empty();
    for (const auto& [key, value] : settings) {
        // A key outside kGnomeKeys makes the result false and never reaches Set. Because written
        // comes last in the &&, every known key is still set after an earlier failure.
        const bool known = std::any_of(std::begin(kGnomeKeys), std::end(kGnomeKeys),
                                       [&key = key](const char* gnomeKey) { return key == gnomeKey; });
        // Only the keys the calendar changes go back; a stored value is never a
        // way to set anything else.
        written = known && Set(key, value) && written;
    }
    return written;
}

bool GnomeDesktopBackground::SchemaAvailable(const std::string& gsettingsProgram) {
    std::string schemas;
    if (!Run(gsettingsProgram, {QStringLiteral("list-schemas")}, &schemas)) return false;
    // The schema must be one whole line of "list-schemas" output; a failed run counts as no GNOME.
    return QString::fromStdString(schemas).split(QLatin1Char('\n')).contains(QString::fromLatin1(kSchema));
}

std::string FileUriFromPath(const std::string& path) {
    if (path.empty()) return std::string();
    return QUrl::fromLocalFile(QString::fromStdString(path)).toString(QUrl::FullyEncoded).toStdString();
}

std::string PathFromFileUri(const std::string& uri) {
    if (uri.empty()) return std::string();
    const QUrl url(QString::fromStdString(uri));
    // A URI that is not a local file comes back unchanged rather than empty.
    return url.isLocalFile() ? url.toLocalFile().toStdString() : uri;
}

std::unique_ptr<DesktopBackground> MakeDesktopBackground() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // Qt's writable configuration folder, or ~/.config/orvanto when Qt gives none, holds one file
    // that serves either as GNOME's side store or as the whole store. gsettings found without the
    // schema falls back to the store.
    const std::string store =
        QDir(folder.isEmpty() ? QDir::homePath() + QStringLiteral("/.config/orvanto") : folder)
            .filePath(QStringLiteral("desktop-background.ini"))
            .toStdString();
    const QString gsettings = QStandardPaths::findExecutable(QStringLiteral("gsettings"));
    if (!gsettings.isEmpty() && GnomeDesktopBackground::SchemaAvailable(gsettings.toStdString())) {
        return std::make_unique<GnomeDesktopBackground>(gsettings.toStdString(), store);
    }
    return std::make_unique<StoredDesktopBackground>(store);
}

}  // namespace orvanto
