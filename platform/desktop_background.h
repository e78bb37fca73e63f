// DesktopBackground: the desktop's wallpaper settings (picture path, tiling,
// style and origin, all as texts) and their reload. On a GNOME desktop they
// map onto org.gnome.desktop.background through gsettings; elsewhere a small
// settings file of our own keeps them, so that the values written can always
// be read back.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace orvanto {

struct WallpaperValues {
    std::string path;           // "Wallpaper": the picture, empty for none
    std::string tile = "0";     // "TileWallpaper": "1" tiled
    std::string style = "0";    // "WallpaperStyle": "0" centred or tiled, "2" stretched
    std::string originX = "0";  // "WallpaperOriginX"
    std::string originY = "0";  // "WallpaperOriginY"
};

// Settings of the desktop by its own names, each value in the desktop's own
// notation ("picture-options" = "'zoom'").
using DesktopSettings = std::vector<std::pair<std::string, std::string>>;

class DesktopBackground {
public:
    virtual ~DesktopBackground() = default;
    // The current values; false when they cannot be read.
    virtual bool Read(WallpaperValues& values) const = 0;
    // Stores the values and makes the desktop show them; false on failure.
    virtual bool Write(const WallpaperValues& values) = 0;

    // Every setting of the desktop's own that Write changes, as it stands:
    // what gives the user's wallpaper back exactly (a zoomed picture zoomed,
    // the dark style's picture as it was), where the values above say less
    // than the desktop keeps. Empty where they say it all.
    virtual DesktopSettings ReadOwn() const { return {}; }
    // Puts such settings back and makes the desktop show them; false on failure.
    virtual bool WriteOwn(const DesktopSettings& settings) { return settings.empty(); }
};

// The values in a settings file of our own (section "Desktop").
class StoredDesktopBackground : public DesktopBackground {
public:
    explicit StoredDesktopBackground(std::string filePath) : filePath_(std::move(filePath)) {}
    bool Read(WallpaperValues& values) const override;
    bool Write(const WallpaperValues& values) override;

private:
    std::string filePath_;
};

// GNOME's background through the gsettings program: "picture-uri" (and
// "picture-uri-dark") from the path, "picture-options" from tiling and style
// ("wallpaper" tiled, "stretched", else "centered"). GNOME has no origin, so
// the origin is kept in the side store beside it. GNOME's own values (a
// zoomed or spanned picture, another picture for the dark style) are read
// and written back whole by ReadOwn and WriteOwn.
class GnomeDesktopBackground : public DesktopBackground {
public:
    GnomeDesktopBackground(std::string gsettingsProgram, std::string sideStorePath);
    bool Read(WallpaperValues& values) const override;
    bool Write(const WallpaperValues& values) override;
    // "picture-uri", "picture-uri-dark" (where the desktop has it) and
    // "picture-options" as gsettings prints them.
    DesktopSettings ReadOwn() const override;
    bool WriteOwn(const DesktopSettings& settings) override;

    // Whether the program knows the org.gnome.desktop.background schema.
    static bool SchemaAvailable(const std::string& gsettingsProgram);

private:
    bool Get(const std::string& key, std::string& value) const;
    bool Set(const std::string& key, const std::string& value) const;

    std::string program_;
    StoredDesktopBackground side_;
};

// "file:///a/b.bmp" for "/a/b.bmp" and back; an empty path is an empty URI.
std::string FileUriFromPath(const std::string& path);
std::string PathFromFileUri(const std::string& uri);

// The desktop's own service: GNOME's where its schema exists, else the store
// "desktop-background.ini" in the user's configuration folder of the program.
std::unique_ptr<DesktopBackground> MakeDesktopBackground();

}  // namespace orvanto
