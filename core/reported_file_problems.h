// ReportedFileProblems: which problems of the user's files (lines a window
// could not understand) were already reported in this run of the program. A
// window that reads such a file at every opening reports a problem once, and
// again only when the file's problem changed: other lines not understood, or
// the same ones back after the file was mended.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace orvanto {

class ReportedFileProblems {
public:
    // True when `problem` (the text of what was not understood) is not the
    // problem last reported for the file: the caller reports it now. Either
    // way it is remembered as the file's reported problem.
    bool IsNew(const std::filesystem::path& file, const std::string& problem);
    // The file was read without a problem: a later one is new again.
    void Clear(const std::filesystem::path& file);

    // The record of this process, shared by every window.
    static ReportedFileProblems& OfProcess();

private:
    static std::string KeyOf(const std::filesystem::path& file);

    std::mutex mutex_;
    std::map<std::string, std::size_t> reported_;  // file -> hash of its reported problem
};

}  // namespace orvanto
