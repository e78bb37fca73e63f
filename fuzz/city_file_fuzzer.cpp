// The personal city file over any bytes: read and merged into region lists
// that already hold places of the library, then written back and read again.
// The rewrite loses nothing: the file read back holds the same kept lines and
// record lines, byte for byte, and merges into the same lists.
//
// The lists start from the first places of each region rather than all 1990:
// the merge and the sort meet real names either way, and an input is judged
// in a fraction of the time (copying and sorting the whole library per input
// held the fuzzer to a few inputs a second).
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/scripted_prompt.h"
#include "fuzz/fuzz_support.h"
#include "places/city_library.h"
#include "places/personal_city_file.h"

using namespace orvanto;

namespace {

constexpr std::size_t kLibraryPlacesPerRegion = 8;

RegionLists LibrarySample() {
    RegionLists sample = LoadLibraryRegions();
    for (RegionList& list : sample) list.resize(std::min(list.size(), kLibraryPlacesPerRegion));
    return sample;
}

bool SameLists(const RegionLists& a, const RegionLists& b) {
    for (std::size_t region = 0; region < a.size(); ++region) {
        if (!std::equal(a[region].begin(), a[region].end(), b[region].begin(), b[region].end(),
                        [](const CityEntry& x, const CityEntry& y) {
                            return x.name == y.name && x.latitude == y.latitude && x.longitude == y.longitude;
                        }))
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const RegionLists library = LibrarySample();
    static const auto folder = [] {
        const auto path = fuzz::ScratchFolder() / "cities";
        std::filesystem::create_directories(path);
        return path;
    }();
    fuzz::WriteBytes(folder / kPersonalCityFileName, fuzz::AsText(data, size));

    RegionLists lists = library;
    ScriptedPrompt prompt;
    const PersonalCityFile file = LoadPersonalCities(folder, lists, prompt);
    if (!file.readable) return 0;
    try {
        WritePersonalCityFile(folder, file);
    } catch (const ECityFileError&) {
        return 0;
    }
    RegionLists again = library;
    const PersonalCityFile reread = LoadPersonalCities(folder, again, prompt);
    if (reread.keptLines != file.keptLines || reread.recordLines != file.recordLines) std::abort();
    if (!SameLists(lists, again)) std::abort();
    return 0;
}
