// orvanto-cli phases --from YYYY-MM-DD --count N [--json]: the next N principal moon
// phases at or after 00:00 UTC of the date, one "YYYY-MM-DD HH:MM:SS<TAB>phase name"
// line each (UTC), or an array of objects "instant" (ISO 8601, +00:00), "phase" (the
// name) and "phaseIndex" (0 new moon .. 7).
#include <cstdio>
#include <exception>

#include "astronomy/phase_walk.h"
#include "cli/commands.h"
#include "cli/from_count_listing.h"
#include "cli/json_writer.h"

namespace orvanto::cli {

int RunPhasesCommand(const Args& arguments) {
    Args args = arguments;
    const bool json = TakeJsonOption(args);
    int status = 0;
    const auto request = ParseFromCount("phases", args, status);
    if (!request) return status;
    try {
        JsonWriter writer;
        writer.BeginArray();
        for (const astro::PhaseInstant& p : astro::PrincipalPhasesFrom(request->from, request->count)) {
            if (!json) {
                std::printf("%s\t%s\n", InstantText(p.date).c_str(), astro::MoonPhaseName(p.phase));
                continue;
            }
            writer.BeginObject().Key("instant").String(IsoInstant(InstantText(p.date), 0));
            writer.Key("phase").String(astro::MoonPhaseName(p.phase)).Key("phaseIndex").Integer(p.phase);
            writer.EndObject();
        }
        if (json) writer.EndArray().Print();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "orvanto-cli phases: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace orvanto::cli
