// orvanto-cli cities [--region N] [--json]: the places of the city library, one
// line each: region, position within the region, name, latitude and longitude
// texts, separated by tabs, in library order; with --json an array of objects
// "region", "index", "name", "latitude" and "longitude" (decimal degrees, east
// and north positive, as numbers).
#include <cstdio>
#include <optional>

#include "cli/commands.h"
#include "cli/json_writer.h"
#include "places/city_library.h"
#include "places/decimal_text.h"

namespace orvanto::cli {

int RunCitiesCommand(const Args& arguments) {
    Args args = arguments;
    const bool json = TakeJsonOption(args);
    std::optional<int> onlyRegion;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--region" && i + 1 < args.size()) {
            const std::optional<int> region = ParseWholeNumber(args[++i]);
            if (!region || *region < 0 || *region >= kCityRegionCount) {
                return UsageError("cities", "--region takes a region index from 0 to 6");
            }
            onlyRegion = region;
        } else {
            return UsageError("cities",
                              "unexpected argument '" + args[i] + "' (usage: cities [--region N] [--json])");
        }
    }
    const RegionLists regions = LoadLibraryRegions();
    JsonWriter writer;
    writer.BeginArray();
    for (int region = 0; region < kCityRegionCount; ++region) {
        if (onlyRegion && *onlyRegion != region) continue;
        const RegionList& list = regions[region];
        for (std::size_t index = 0; index < list.size(); ++index) {
            if (json) {
                writer.BeginObject().Key("region").Integer(region).Key("index").Integer(
                    static_cast<long long>(index));
                writer.Key("name").String(list[index].name);
                writer.Key("latitude").Number(DecimalOrZero(list[index].latitude));
                writer.Key("longitude").Number(DecimalOrZero(list[index].longitude)).EndObject();
                continue;
            }
            std::printf("%d\t%zu\t%s\t%s\t%s\n", region, index, list[index].name.c_str(),
                        list[index].latitude.c_str(), list[index].longitude.c_str());
        }
    }
    if (json) writer.EndArray().Print();
    return 0;
}

}  // namespace orvanto::cli
