// ReportedFileProblems: one hash of the reported problem per file.
#include "core/reported_file_problems.h"

#include <functional>
#include <system_error>

namespace orvanto {

bool ReportedFileProblems::IsNew(const std::filesystem::path& file, const std::string& problem) {
    const std::size_t hash = std::hash<std::string>{}(problem);
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto [entry, added] = reported_.try_emplace(KeyOf(file), hash);
    if (added) return true;
    if (entry->second == hash) return false;
    entry->second = hash;
    return true;
}

void ReportedFileProblems::Clear(const std::filesystem::path& file) {
    const std::lock_guard<std::mutex> lock(mutex_);
    reported_.erase(KeyOf(file));
}

ReportedFileProblems& ReportedFileProblems::OfProcess() {
    static ReportedFileProblems process;
    return process;
}

// The same file named two ways ("./CityData.txt", a path through a link) is
// one file.
std::string ReportedFileProblems::KeyOf(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path key = std::filesystem::weakly_canonical(file, error);
    if (error) key = file;
    return key.lexically_normal().string();
}

}  // namespace orvanto
