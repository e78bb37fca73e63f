// IniFile: the profile-file service over the settings file and the other
// INI-layout files of the program.
//
// Each call opens and reads the file afresh (no cache shared between callers),
// so a write anywhere is seen by the next read anywhere. Every write rewrites
// the whole file through a temporary file renamed over the old one, so a crash
// or a full disk never leaves it half written. Lines the service does not
// understand are kept as they are, and existing lines keep their order. A
// write changes no byte of a line it did not rewrite: each line keeps its own
// end (LF or CRLF), new lines take the end of the file's first line, and a
// UTF-8 byte-order mark in front of the file is skipped by reads and kept.
// Every write holds the file's SettingsLock (core/settings_lock.h) from its
// read to its rename, so writers in other processes never interleave. A
// write never replaces a file whose mode bits forbid writing it, nor a
// symbolic link that leads to nothing: both raise EIniFileError.
#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orvanto {

// Raised by every write that fails: "Unable to write to <path>".
class EIniFileError : public std::runtime_error {
public:
    explicit EIniFileError(const std::string& path);

protected:
    // A failed write of path with a message of its own.
    EIniFileError(const std::string& path, const std::string& message);
};

// Raised by every write to a path that is a symbolic link whose target does
// not exist (a synced folder not mounted yet): writing there would replace
// the link, and the user's real file would never be used again.
class EDanglingLink : public EIniFileError {
public:
    explicit EDanglingLink(const std::string& path);
};

// Whether the path is a symbolic link (or a chain of them) that leads to
// nothing.
bool IsDanglingLink(const std::string& path);

// "<path> is a symbolic link to <target>, which does not exist."
std::string DanglingLinkText(const std::string& path);

// Whether the file's mode bits let this process write it: the owner's bit
// for its owner, the group's for a member of its group, the others' bit
// otherwise, and any write bit for root. A file the user made read-only
// (chmod 444) is not replaced, by root either.
bool ModeAllowsWriting(const std::string& path);

class IniFile {
public:
    explicit IniFile(std::string path);

    const std::string& FileName() const { return path_; }
    bool Exists() const;

    // Text values are cut at 1023 characters (never inside a UTF-8 character).
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& defaultValue) const;
    // Decimal, or "0x"/"0X" followed by hexadecimal digits; anything else
    // (or a missing key) gives the default.
    int ReadInteger(const std::string& section, const std::string& key, int defaultValue) const;
    // An integer read; any value other than 0 is true.
    bool ReadBool(const std::string& section, const std::string& key, bool defaultValue) const;

    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& key) const;
    // The names of the file's sections, in file order, in one read.
    std::vector<std::string> ReadSectionNames() const;

    // The key names of a section, in file order.
    std::vector<std::string> ReadSection(const std::string& section) const;
    // Every "key=value" line of a section, in file order (key and value
    // trimmed). Section reads give each value whole: the 1023-character cut
    // is a rule of single text reads, and a section read and written back
    // must lose nothing.
    std::vector<std::string> ReadSectionValues(const std::string& section) const;
    // The (key, value) pairs of a section, in file order.
    std::vector<std::pair<std::string, std::string>> ReadSectionPairs(const std::string& section) const;

    void EraseSection(const std::string& section);
    // Erase a section and write it again with these pairs, in one rewrite of
    // the file (the section keeps its place; a missing one is appended). A
    // pair that the section already holds keeps its line byte for byte; the
    // section's other lines (notes, blank lines) keep their places among the
    // pairs. A key that cannot be written as a key line of itself raises
    // EIniFileError, as every writer does, rather than becoming another kind
    // of line.
    void ReplaceSection(const std::string& section,
                        const std::vector<std::pair<std::string, std::string>>& pairs);
    // Several sections replaced as ReplaceSection does, all in one rewrite of
    // the file: sections that must agree with each other (the reminder
    // records and their sync links) are never written one without the other.
    using SectionContent = std::pair<std::string, std::vector<std::pair<std::string, std::string>>>;
    void ReplaceSections(const std::vector<SectionContent>& sections);
    void DeleteKey(const std::string& section, const std::string& key);

    // Raises the EIniFileError the next write would raise when the file
    // cannot be written (a link that leads nowhere, a read-only file, a
    // folder where no file can be made, a lock held too long), and writes
    // nothing lasting: a caller can refuse work whose outcome it could not
    // store before doing any of it.
    void CheckWritable() const;

    // Write the whole file with exactly this content (used for a new
    // settings file), through the same temporary-file-and-rename path.
    void WriteWholeFile(const std::string& content);

private:
    std::string path_;
};

}  // namespace orvanto
