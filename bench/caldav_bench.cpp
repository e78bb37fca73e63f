// Benchmarks of the CalDAV client against a Radicale started on 127.0.0.1
// with a calendar of 2,000 events: the first listing and the fetch of every
// event (what a first sync downloads), and a listing from the latest token
// that finds nothing new. Skipped when Radicale is not installed.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_application.h"
#include "sync/caldav_client.h"
#include "test_support/caldav_servers.h"
#include "test_support/temp_folder.h"

namespace {

using namespace orvanto;

constexpr int kEvents = 2'000;

// Event number i; a later revision has another summary.
std::string EventText(int i, int revision = 0) {
    const std::string uid = "bench-" + std::to_string(i) + "@orvanto.test";
    const int day = 1 + i % 28;
    const std::string date = "2026" + std::string(i % 12 < 9 ? "0" : "") + std::to_string(1 + i % 12) +
                             (day < 10 ? "0" : "") + std::to_string(day);
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Orvanto bench//EN\r\nBEGIN:VEVENT\r\nUID:" + uid +
           "\r\nDTSTAMP:20261201T120000Z\r\nDTSTART;VALUE=DATE:" + date + "\r\nSUMMARY:Event number " +
           std::to_string(i) + (revision > 0 ? " revised " + std::to_string(revision) : std::string()) +
           "\r\nDESCRIPTION:A line of text so that the body is of an ordinary size.\r\n"
           "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// Radicale's file storage written before it starts: one folder per
// collection with its properties, one file per event.
void WriteCalendar(const test::TempFolder& folder) {
    const std::filesystem::path calendar =
        folder.Path() / "radicale-storage" / "collection-root" / "anna" / "work";
    std::filesystem::create_directories(calendar);
    test::WriteFileBytes(calendar / ".Radicale.props", R"({"D:displayname": "Work", "tag": "VCALENDAR"})");
    for (int i = 0; i < kEvents; ++i)
        test::WriteFileBytes(calendar / ("bench-" + std::to_string(i) + ".ics"), EventText(i));
}

struct BenchCalendar {
    BenchCalendar() {
        WriteCalendar(folder);
        server = std::make_unique<test::RadicaleTestServer>(folder);
        login.user = server->User();
        login.password = server->Password();
        // Radicale reads and caches every item on the first listing and the
        // first fetch; that warm-up is left out of the figures.
        login.timeLimit = std::chrono::minutes(10);
        if (!server->Running()) {
            problem = server->WhyNotRunning();
            return;
        }
        try {
            ListAndFetch(*OpenCalDavServer(Url(), login));
        } catch (const ESyncError& error) {
            problem = error.what();
        }
    }

    static std::size_t ListAndFetch(SyncServer& client) {
        const RemoteChanges changes = client.ChangesSince("");
        std::vector<std::string> hrefs;
        for (const RemoteMember& member : changes.changed) hrefs.push_back(member.href);
        return client.Fetch(hrefs).size();
    }
    std::string Url() const { return server->Origin() + "/anna/work/"; }

    test::TempFolder folder{"orvanto-caldav-bench"};
    std::unique_ptr<test::RadicaleTestServer> server;
    ServerLogin login;
    std::string problem;  // why the calendar cannot be benchmarked
};

BenchCalendar* Calendar(benchmark::State& state) {
    bench::Application();
    static BenchCalendar calendar;
    if (!calendar.problem.empty()) {
        state.SkipWithError(calendar.problem.c_str());
        return nullptr;
    }
    return &calendar;
}

// Runs a benchmark's body; a server fault ends the benchmark with its
// message rather than the program (which would leave Radicale running).
template <typename Body>
void Guarded(benchmark::State& state, Body body) {
    try {
        body();
    } catch (const ESyncError& error) {
        state.SkipWithError(error.what());
    }
}

void BM_CalDavListAndFetchTwoThousandEvents(benchmark::State& state) {
    BenchCalendar* calendar = Calendar(state);
    if (calendar == nullptr) return;
    Guarded(state, [&] {
        std::size_t fetched = 0;
        int requests = 0;
        for (auto _ : state) {
            const std::unique_ptr<SyncServer> client = OpenCalDavServer(calendar->Url(), calendar->login);
            fetched = BenchCalendar::ListAndFetch(*client);
            requests = client->RequestCount();
        }
        state.counters["events"] = static_cast<double>(fetched);
        state.counters["requests"] = requests;
    });
}
BENCHMARK(BM_CalDavListAndFetchTwoThousandEvents)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CalDavNothingNewSinceTheToken(benchmark::State& state) {
    BenchCalendar* calendar = Calendar(state);
    if (calendar == nullptr) return;
    Guarded(state, [&] {
        const std::string token =
            OpenCalDavServer(calendar->Url(), calendar->login)->ChangesSince("").newToken;
        int requests = 0;
        std::size_t changed = 0;
        for (auto _ : state) {
            const std::unique_ptr<SyncServer> client = OpenCalDavServer(calendar->Url(), calendar->login);
            changed = client->ChangesSince(token).changed.size();
            requests = client->RequestCount();
        }
        state.counters["changed"] = static_cast<double>(changed);
        state.counters["requests"] = requests;
    });
}
BENCHMARK(BM_CalDavNothingNewSinceTheToken)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ten events changed by another client among the 2,000: the listing from
// the token and the fetch of the ten (what a sync of ten changes downloads).
void BM_CalDavTenChangesAmongTwoThousandEvents(benchmark::State& state) {
    BenchCalendar* calendar = Calendar(state);
    if (calendar == nullptr) return;
    Guarded(state, [&] {
        const std::unique_ptr<SyncServer> otherClient = OpenCalDavServer(calendar->Url(), calendar->login);
        std::string token = otherClient->ChangesSince("").newToken;
        int round = 0;
        int requests = 0;
        std::size_t fetched = 0;
        for (auto _ : state) {
            state.PauseTiming();
            for (int i = 0; i < 10; ++i) {
                const int number = (round * 10 + i) % kEvents;
                const std::string href = "/anna/work/bench-" + std::to_string(number) + ".ics";
                const std::string etag = otherClient->Fetch({href}).at(0).etag;
                otherClient->Update(href, etag, EventText(number, round + 1));
            }
            ++round;
            state.ResumeTiming();
            const std::unique_ptr<SyncServer> client = OpenCalDavServer(calendar->Url(), calendar->login);
            const RemoteChanges changes = client->ChangesSince(token);
            std::vector<std::string> hrefs;
            for (const RemoteMember& member : changes.changed) hrefs.push_back(member.href);
            fetched = client->Fetch(hrefs).size();
            requests = client->RequestCount();
            token = changes.newToken;
        }
        state.counters["fetched"] = static_cast<double>(fetched);
        state.counters["requests"] = requests;
    });
}
BENCHMARK(BM_CalDavTenChangesAmongTwoThousandEvents)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
