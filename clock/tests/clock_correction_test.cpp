// The correction service with fakes for the clock setter, the pinger, the
// connection state and the name lookup; exchanges go to a fake peer on
// 127.0.0.1.
#include "clock/clock_correction.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "clock/clock_status_texts.h"
#include "clock/tests/sntp_test_support.h"
#include "core/clock.h"
#include "core/ini_file.h"
#include "platform/clock_setter.h"
#include "platform/connection_state.h"
#include "platform/host_lookup.h"
#include "platform/pinger.h"
#include "platform/time_service_probe.h"

namespace orvanto {
namespace {

using test::Bytes;
using test::FakeSntpPeer;
using test::NtpTimestampOf;
using test::ReplyTo;
using test::SpinUntil;

// Multiplying a difference of serial dates by this gives milliseconds.
constexpr double kMsPerDay = 86400000.0;
constexpr double kDay = 46367.0;  // 11 December 2026

// Whole days plus a fraction of a day, so At(12, 0) is kDay + 0.5 and At(23, 30) is kDay + 84600 /
// 86400.
double At(int hour, int minute, int second = 0, double day = kDay) {
    return day + (hour * 3600 + minute * 60 + second) / 86400.0;
}

// A fixed server on loopback, where the fake peer listens, with automatic choice off and a
// correction every 60 minutes.
const char* const kFixedServer =
    "[SNTP]\nTimeCorrection=1\nAutoServer=0\nTimeServer=127.0.0.1\nCorrectEvery=60\n";

class ClockCorrectionTest : public ::testing::Test {
protected:
    // The clock starts at noon on kDay and the machine's own address is 192.0.2.10. The client is
    // pointed at the fake peer's port once, and every service made later reuses this same client.
    ClockCorrectionTest() : clock_(At(12, 0)), lookup_({"192.0.2.10"}), client_(clock_, lookup_) {
        client_.SetHostPort(peer_.PortText());
    }

    // Writes the settings before building the service, then installs hooks that record the
    // hourglass, window refreshes and clock changes.
    void Make(const std::string& settings) {
        std::ofstream(path_) << settings;
        service_.reset();  // unbinds the client's events from the previous service
        service_ = std::make_unique<ClockCorrection>(
            ini_, client_, ClockCorrectionServices{clock_, setter_, pinger_, connection_, lookup_, probe_});
        service_->OnBusyCursor = [this](bool busy) { busy_.push_back(busy); };
        service_->OnStatusWindowChanged = [this] { ++windowChanges_; };
        service_->OnTimeChanged = [this] { ++timeChanges_; };
        // Fixed date and time texts make status lines such as "Clock corrected at 12/11/26,
        // 12:00:05" exact, whatever the fake clock reads.
        service_->ShortDateText = [](double) { return std::string("12/11/26"); };
        service_->LongTimeText = [](double) { return std::string("12:00:05"); };
        service_->Start();
    }

    // Exchanges started so far (each resolves the server name once).
    std::size_t Queries() const { return lookup_.Resolved().size(); }

    // The peer answers with a good reply whose transmit time is the clock's
    // UTC minus the given milliseconds.
    void AnswerBehindBy(double ms, std::uint8_t stratum = 2) {
        // Captures ms by value, so the answer keeps working after the call returns. The receive
        // and transmit times are equal, so the server appears to have held the request for no time
        // at all.
        peer_.SetAnswer([=, this](const FakeSntpPeer::Request& request) {
            const double serverTime = clock_.UtcNow() - ms / kMsPerDay;
            SntpPacket reply = ReplyTo(FakeSntpPeer::Packet(request), NtpTimestampOf(serverTime),
                                       NtpTimestampOf(serverTime));
            // Byte 1 is the stratum; the default 2 passes the reply checks, while 0 makes the
            // reply invalid.
            reply[1] = stratum;
            return Bytes(reply);
        });
    }

    // Records the request count and status line first, so that an earlier outcome cannot end the
    // wait at once; it waits for either a clock setting or a new first status line, which covers
    // both success and failure.
    void CorrectNow() {
        const std::size_t before = setter_.Requests().size();
        const std::string line = service_->StatusLine1();
        service_->MainTimerTick();
        // A failed ASSERT here returns only from CorrectNow; the calling test goes on to its own
        // checks.
        ASSERT_TRUE(
            SpinUntil([&] { return setter_.Requests().size() > before || service_->StatusLine1() != line; }));
    }

    test::TempFolder folder_;
    // Members are built in declaration order: path_ needs folder_, ini_ needs path_, and client_
    // needs clock_ and lookup_.
    std::string path_ = folder_.File("ORVANTO.INI");
    IniFile ini_{path_};
    FakeClock clock_;
    FakeClockSetter setter_;
    FakePinger pinger_;
    FakeConnectionState connection_{true};
    FakeTimeServiceProbe probe_;
    FakeHostLookup lookup_;
    FakeSntpPeer peer_;
    TSNTPClient client_;
    // Declared after the client and the fakes it refers to, so it is destroyed before them.
    std::unique_ptr<ClockCorrection> service_;
    std::vector<bool> busy_;
    int windowChanges_ = 0;
    int timeChanges_ = 0;
};

TEST_F(ClockCorrectionTest, TheFirstCorrectionStartsOnTheFirstTickAfterAConnection) {
    Make(kFixedServer);
    EXPECT_TRUE(service_->Connected());
    EXPECT_EQ(service_->ServerInUse(), "127.0.0.1");
    // At 12:00 the first tick already starts an exchange; LastCorrectionMinute is the minute of
    // day, 12 * 60 = 720, and the service sets a 2000 ms timeout on the client.
    service_->MainTimerTick();
    EXPECT_EQ(Queries(), 1u);
    EXPECT_EQ(client_.Timeout(), 2000);
    EXPECT_EQ(client_.HostAddr(), "127.0.0.1");
    EXPECT_EQ(service_->LastCorrectionMinute(), 12 * 60);
}

TEST_F(ClockCorrectionTest, CorrectionsRepeatEveryCorrectEveryMinutesAcrossMidnight) {
    Make(kFixedServer);
    // The first exchange at 23:30 starts the count; the next one falls due 60 minutes later at
    // 0:30 the next day, so the minute count has to carry over midnight.
    clock_.SetLocal(At(23, 30));
    service_->MainTimerTick();
    ASSERT_EQ(Queries(), 1u);
    struct Step {
        double when;
        std::size_t queries;
    };
    const Step steps[] = {
        {At(23, 31), 1},
        {At(23, 59, 59), 1},
        {At(0, 0, 0, kDay + 1), 1},
        {At(0, 29, 59, kDay + 1), 1},
        {At(0, 30, 0, kDay + 1), 2},
        {At(0, 30, 30, kDay + 1), 2},
    };
    for (const Step& step : steps) {
        clock_.SetLocal(step.when);
        service_->MainTimerTick();
        EXPECT_EQ(Queries(), step.queries) << step.when;
    }
}

TEST_F(ClockCorrectionTest, CorrectTimeNowStartsAnExchangeOnTheNextTick) {
    Make(kFixedServer);
    service_->MainTimerTick();
    clock_.SetLocal(At(12, 1));
    service_->MainTimerTick();
    ASSERT_EQ(Queries(), 1u);

    service_->OpenStatusWindow(false);
    // Asking by hand clears the last correction minute to -1 and turns the hourglass on, so the
    // very next tick, even within the same minute, starts an exchange.
    service_->CorrectTimeNow();
    EXPECT_EQ(service_->LastCorrectionMinute(), -1);
    EXPECT_EQ(busy_.back(), true);
    EXPECT_TRUE(service_->StatusWindow().statusLine1.empty());
    clock_.SetLocal(At(12, 1, 1));
    service_->MainTimerTick();
    EXPECT_EQ(Queries(), 2u);
}

TEST_F(ClockCorrectionTest, NothingIsAttemptedWithoutConnectionServerOrCorrection) {
    struct Case {
        const char* what;
        std::string settings;
        bool available;
        std::vector<std::string> own;
    };
    // Each case builds a new service, but the lookup is shared, so a query made in any case would
    // also make every later case fail.
    const Case cases[] = {
        {"time correction off", "[SNTP]\nTimeCorrection=0\nTimeServer=127.0.0.1\n", true, {"192.0.2.10"}},
        {"no Internet connection", kFixedServer, false, {"192.0.2.10"}},
        {"only the loopback address", kFixedServer, true, {"127.0.0.1"}},
        {"no server", "[SNTP]\nTimeCorrection=1\nAutoServer=0\nTimeServer=\n", true, {"192.0.2.10"}},
    };
    for (const Case& c : cases) {
        connection_.SetAvailable(c.available);
        lookup_.SetOwnAddresses(c.own);
        Make(c.settings);
        for (int second = 0; second < 3; ++second) {
            clock_.SetLocal(At(12, 0, second));
            service_->MonitorTick();
            // ScheduleTick is driven here next to MonitorTick for three seconds; the other tests
            // use MainTimerTick.
            service_->ScheduleTick();
        }
        EXPECT_EQ(Queries(), 0u) << c.what;
        EXPECT_TRUE(service_->StatusLine1().empty()) << c.what;
    }
    // With correction off the monitor does not even ask for the connection.
    connection_ = FakeConnectionState(true);
    Make("[SNTP]\nTimeCorrection=0\nTimeServer=127.0.0.1\n");
    for (int second = 0; second < 5; ++second) service_->MonitorTick();
    EXPECT_EQ(connection_.Queries(), 0);
}

TEST_F(ClockCorrectionTest, TheMachineAddressIsTheLastOfItsOwn) {
    // With two own addresses, the machine address shown is the later of the two, 198.51.100.7.
    lookup_.SetOwnAddresses({"192.0.2.10", "198.51.100.7"});
    Make(kFixedServer);
    service_->MonitorTick();
    EXPECT_EQ(service_->MachineAddress(), "198.51.100.7");
    service_->OpenStatusWindow(false);
    EXPECT_EQ(service_->StatusWindow().connectionLine, "Connected  -  IP address: 198.51.100.7");
}

TEST_F(ClockCorrectionTest, AReplySetsTheClockAndTellsTheOffset) {
    Make(kFixedServer);
    service_->MonitorTick();
    service_->OpenStatusWindow(false);
    // A reply 2015 ms behind is shown as "Offset: 2 sec. 15 ms."; the fake tick does not move, so
    // the roundtrip is 0 ms.
    AnswerBehindBy(2015.0);
    CorrectNow();

    ASSERT_EQ(setter_.Requests().size(), 1u);
    // Roundtrip 0 (the fake tick stands still) and T2 = T3: NetTime is T3.
    EXPECT_NEAR((clock_.UtcNow() - setter_.Requests()[0]) * kMsPerDay, 2015.0, 0.01);
    EXPECT_EQ(service_->StatusLine1(), "Clock corrected at 12/11/26,  12:00:05");
    EXPECT_EQ(service_->StatusLine2(), "Offset: 2 sec. 15 ms.");
    EXPECT_EQ(service_->ServerAddress(), "127.0.0.1");
    EXPECT_EQ(timeChanges_, 1);
    EXPECT_EQ(busy_.back(), false);

    const ClockStatusView& window = service_->StatusWindow();
    EXPECT_EQ(window.connectionLine, "Connected  -  IP address: 192.0.2.10");
    EXPECT_EQ(window.roundtripLine, "Roundtrip delay: 0 ms.");
    // The window shows the server name and, in brackets, the address it was reached at; here both
    // are 127.0.0.1.
    EXPECT_EQ(window.serverLine, "127.0.0.1  (127.0.0.1)");
    EXPECT_EQ(window.statusLine1, service_->StatusLine1());
    EXPECT_EQ(window.statusLine2, service_->StatusLine2());
    EXPECT_GE(windowChanges_, 1);
}

TEST_F(ClockCorrectionTest, AClockThatCannotBeSetSaysSo) {
    struct Case {
        SetClockResult answer;
        std::string line1;
        std::string line2;
    };
    const Case cases[] = {
        {SetClockResult::NoPrivilege, "You do not have enough privileges",
         "to modify system time on this computer."},
        {SetClockResult::Failed, "The system clock could not be set", ""},
    };
    // Each case makes a new service, so timeChanges_ is checked per service and no clock change is
    // reported when setting fails.
    for (const Case& c : cases) {
        Make(kFixedServer);
        setter_.SetAnswer(c.answer);
        AnswerBehindBy(500.0);
        CorrectNow();
        EXPECT_EQ(service_->StatusLine1(), c.line1);
        EXPECT_EQ(service_->StatusLine2(), c.line2);
        EXPECT_EQ(timeChanges_, 0);
    }
}

TEST_F(ClockCorrectionTest, AnInvalidReplyNeverSetsTheClock) {
    Make(kFixedServer);
    // Stratum 0 is rejected even though the time differs by a whole hour.
    AnswerBehindBy(3600000.0, 0);  // stratum 0, an hour behind
    CorrectNow();
    EXPECT_TRUE(setter_.Requests().empty());
    EXPECT_EQ(service_->StatusLine1(), "Invalid server response");
    EXPECT_EQ(service_->StatusLine2(), "");
}

TEST_F(ClockCorrectionTest, FailuresAreRecordedInTheStatusLinesOnly) {
    struct Case {
        void (ClockCorrection::*handler)();
        const char* line1;
    };
    // The handlers are called directly through member pointers, with no exchange behind them; they
    // only change the status lines and end the hourglass.
    const Case cases[] = {
        {&ClockCorrection::SNTPClient1ReceiveError, "Invalid server response"},
        {&ClockCorrection::SNTPClient1ResolveError, "Cannot resolve server address"},
        {&ClockCorrection::SNTPClient1Timeout, "Timeout"},
        {&ClockCorrection::SNTPClient1WinsockError, "Cannot connect"},
    };
    for (const Case& c : cases) {
        Make(kFixedServer);
        service_->MonitorTick();
        service_->OpenStatusWindow(false);
        service_->CorrectTimeNow();
        const int changes = windowChanges_;
        (service_.get()->*c.handler)();
        EXPECT_EQ(service_->StatusLine1(), c.line1);
        EXPECT_EQ(service_->StatusLine2(), "");
        EXPECT_EQ(busy_.back(), false);
        // The open window is not refreshed; reopening it shows the outcome.
        EXPECT_EQ(windowChanges_, changes);
        EXPECT_EQ(service_->StatusWindow().statusLine1, "");
        service_->CloseStatusWindow();
        EXPECT_EQ(service_->OpenStatusWindow(false).statusLine1, c.line1);
    }
}

TEST_F(ClockCorrectionTest, ATimeoutFromTheClientReachesTheStatusLines) {
    Make(kFixedServer);
    // Querying the client directly, with no answer set on the peer, ends after 100 ms in a timeout
    // that the service still receives.
    client_.SetTimeout(100);
    client_.SetHostAddr("127.0.0.1");
    client_.Query();  // the peer stays silent
    ASSERT_TRUE(SpinUntil([&] { return !service_->StatusLine1().empty(); }));
    EXPECT_EQ(service_->StatusLine1(), "Timeout");
}

TEST_F(ClockCorrectionTest, TheStatusWindowOnOpening) {
    connection_.SetAvailable(false);
    Make(kFixedServer);
    // The argument true adds " [DST]" to the title; without a connection "Correct time now" is
    // disabled and the server line reads "None".
    ClockStatusView window = service_->OpenStatusWindow(true);
    EXPECT_EQ(window.title, "Clock correction status [DST]");
    EXPECT_FALSE(window.correctNowEnabled);
    EXPECT_EQ(window.connectionLine, "Not connected");
    EXPECT_EQ(window.serverLine, "None");
    EXPECT_EQ(window.roundtripLine, "Roundtrip delay: Not available");
    service_->CloseStatusWindow();

    connection_.SetAvailable(true);
    service_->MonitorTick();
    window = service_->OpenStatusWindow(false);
    EXPECT_EQ(window.title, "Clock correction status");
    EXPECT_TRUE(window.correctNowEnabled);
    EXPECT_EQ(window.connectionLine, "Connected  -  IP address: 192.0.2.10");
    EXPECT_EQ(window.serverLine, "127.0.0.1");
}

TEST_F(ClockCorrectionTest, LosingTheConnectionShowsInTheOpenWindow) {
    Make(kFixedServer);
    service_->MonitorTick();
    service_->OpenStatusWindow(false);
    // Losing the connection is noticed on the next monitor tick, which clears the machine address
    // and refreshes the open window.
    connection_.SetAvailable(false);
    service_->MonitorTick();
    EXPECT_FALSE(service_->Connected());
    EXPECT_EQ(service_->MachineAddress(), "");
    EXPECT_EQ(service_->StatusWindow().connectionLine, "Not connected");
    EXPECT_EQ(service_->StatusWindow().serverLine, "None");
    EXPECT_GE(windowChanges_, 1);
}

// Automatic choice is on, so the TimeServer entry is ignored until a choice is made.
const char* const kAutomatic = "[SNTP]\nTimeCorrection=1\nAutoServer=1\nTimeServer=127.0.0.1\n";

class ServerChoiceTest : public ClockCorrectionTest {
protected:
    void MakeChoosing(const std::string& settings) {
        Make(settings);
        service_->SetServerList({"a.test", "b.test", "c.test", "d.test", "e.test"});
        // Picks cycle through picks_ in order, repeating once they run out.
        service_->RandomPick = [this](std::size_t) { return picks_[nextPick_++ % picks_.size()]; };
        // All five names resolve to loopback, so whichever is chosen reaches the fake peer.
        for (const char* name : {"a.test", "b.test", "c.test", "d.test", "e.test"})
            lookup_.AddName(name, "127.0.0.1");
    }
    std::vector<std::size_t> picks_{0, 1, 2, 3, 4};
    std::size_t nextPick_ = 0;
};

TEST_F(ServerChoiceTest, TheBestOfFivePingsIsChosenAfterTwoMinutes) {
    MakeChoosing(kAutomatic);
    pinger_.SetTime("a.test", 300);
    pinger_.SetTime("b.test", 120);
    pinger_.SetTime("c.test", 120);
    // d.test has no time set, so its ping fails and it cannot win.
    pinger_.SetTime("e.test", 500);  // d.test fails

    EXPECT_EQ(service_->ServerInUse(), "");  // the configured server is ignored
    for (int second = 1; second <= 120; second += 7) {
        clock_.SetLocal(At(12, 0, second));
        service_->MonitorTick();
        service_->MainTimerTick();
    }
    // The service started at 12:00:00; at 12:02:00 nothing is pinged yet, and the choice starts on
    // the first tick after that.
    clock_.SetLocal(At(12, 2, 0));
    service_->MainTimerTick();
    EXPECT_TRUE(pinger_.Asked().empty());
    EXPECT_EQ(Queries(), 0u);

    clock_.SetLocal(At(12, 2, 1));
    service_->MainTimerTick();
    EXPECT_EQ(pinger_.Asked(), (std::vector<std::string>{"a.test", "b.test", "c.test", "d.test", "e.test"}));
    // Each of the five pings is allowed 3000 ms.
    EXPECT_EQ(pinger_.Limits(), std::vector<int>(5, 3000));
    EXPECT_EQ(service_->ChosenServer(), "b.test");  // equal to c.test, picked earlier
    EXPECT_EQ(busy_, (std::vector<bool>{true, false}));

    // The choice is taken into use on the next monitor tick, and only after that does a scheduled
    // exchange go to it.
    service_->MonitorTick();
    EXPECT_TRUE(service_->Adopted());
    EXPECT_EQ(service_->ServerInUse(), "b.test");
    clock_.SetLocal(At(12, 2, 2));
    service_->MainTimerTick();
    EXPECT_EQ(Queries(), 1u);
    EXPECT_EQ(client_.HostAddr(), "b.test");

    // Once per run.
    clock_.SetLocal(At(12, 10, 0));
    service_->MainTimerTick();
    EXPECT_EQ(pinger_.Asked().size(), 5u);
}

// The pings of the choice wait on the event loop, one after another: the
// loop keeps running (a timer keeps firing) until the last answer, and the
// hourglass stays on until then.
TEST_F(ServerChoiceTest, TheEventLoopRunsWhileThePingsWait) {
    MakeChoosing(kAutomatic);
    pinger_.SetTime("b.test", 120);
    // Each ping answers after 100 ms, so five pings keep the choice waiting for about 500 ms; a 20
    // ms timer should fire at least 15 times in that span if the loop keeps running.
    pinger_.SetAnswerDelay(100);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(20);
    clock_.SetLocal(At(12, 3));
    service_->MainTimerTick();
    EXPECT_EQ(pinger_.Asked(), std::vector<std::string>{"a.test"}) << "one ping at a time";
    EXPECT_EQ(service_->ChosenServer(), "");
    EXPECT_EQ(busy_, std::vector<bool>{true});
    // A tick while the pings still wait must not start a second choice.
    service_->MainTimerTick();  // the next second: no second choice starts
    ASSERT_TRUE(test::SpinUntil([&] { return !service_->ChosenServer().empty(); }, 3000));
    EXPECT_EQ(service_->ChosenServer(), "b.test");
    EXPECT_EQ(pinger_.Asked().size(), 5u);
    EXPECT_EQ(busy_, (std::vector<bool>{true, false}));
    EXPECT_GE(ticks, 15) << "the timer fired while the pings waited";
}

// A choice still waiting on its pings when the correction goes ends quietly.
TEST_F(ServerChoiceTest, APendingChoiceEndsWithTheCorrection) {
    MakeChoosing(kAutomatic);
    pinger_.SetAnswerDelay(100);
    clock_.SetLocal(At(12, 3));
    service_->MainTimerTick();
    ASSERT_EQ(pinger_.Pending(), 1);
    // Destroying the service while one ping is pending must stop the remaining picks.
    service_.reset();
    test::SpinFor(300);
    EXPECT_EQ(pinger_.Asked().size(), 1u) << "no further pick after the end";
}

TEST_F(ServerChoiceTest, WhenEveryPingFailsTheFirstPickWins) {
    // With every ping failing, the first pick, index 3, wins: d.test.
    picks_ = {3, 1, 4, 1, 0};
    MakeChoosing(kAutomatic);
    clock_.SetLocal(At(12, 3));
    service_->MainTimerTick();
    EXPECT_EQ(service_->ChosenServer(), "d.test");
}

TEST_F(ServerChoiceTest, TheSameNameMayBePickedAgain) {
    // Index 2 is picked four times and pinged each time; a.test, the only name with a time, wins.
    picks_ = {2, 2, 2, 0, 2};
    MakeChoosing(kAutomatic);
    pinger_.SetTime("a.test", 50);
    clock_.SetLocal(At(12, 3));
    service_->MainTimerTick();
    EXPECT_EQ(pinger_.Asked(), (std::vector<std::string>{"c.test", "c.test", "c.test", "a.test", "c.test"}));
    EXPECT_EQ(service_->ChosenServer(), "a.test");
}

// No server is contacted that the user did not ask to be contacted: with
// time correction off the automatic choice never pings, however long the
// program runs; once it is turned on the choice follows.
TEST_F(ServerChoiceTest, TheChoiceNeverStartsWhileTimeCorrectionIsOff) {
    // Days of ticks with correction off send no ping; turning it on and reloading the settings
    // starts the choice on the very next tick.
    MakeChoosing("[SNTP]\nTimeCorrection=0\nAutoServer=1\n");
    for (const double when : {At(12, 5), At(13, 0), At(0, 0, 0, kDay + 1), At(12, 0, 0, kDay + 3)}) {
        clock_.SetLocal(when);
        service_->MonitorTick();
        service_->MainTimerTick();
    }
    EXPECT_TRUE(pinger_.Asked().empty());
    EXPECT_EQ(service_->ChosenServer(), "");
    EXPECT_TRUE(busy_.empty());
    EXPECT_EQ(Queries(), 0u);

    std::ofstream(path_) << "[SNTP]\nTimeCorrection=1\nAutoServer=1\n";
    service_->ReloadSettings();
    service_->MainTimerTick();
    EXPECT_EQ(pinger_.Asked().size(), 5u);
}

TEST_F(ServerChoiceTest, AfterTheSettingsDialogTheChoiceIsTakenUpAgainAtOnce) {
    MakeChoosing(kAutomatic);
    pinger_.SetTime("c.test", 10);
    clock_.SetLocal(At(12, 3));
    service_->MainTimerTick();
    service_->MonitorTick();
    ASSERT_EQ(service_->ServerInUse(), "c.test");

    // Reloading clears the server in use, and the next monitor tick takes up the earlier choice
    // again without pinging.
    service_->ReloadSettings();
    EXPECT_EQ(service_->ServerInUse(), "");
    service_->MonitorTick();
    EXPECT_EQ(service_->ServerInUse(), "c.test");
    EXPECT_EQ(pinger_.Asked().size(), 5u);  // no second choice
}

TEST_F(ServerChoiceTest, TurningAutomaticChoiceOnMakesAChoice) {
    // Starting on a fixed server, then switching to automatic, makes a choice that is then
    // adopted: e.test, the only one that answers.
    MakeChoosing(kFixedServer);
    service_->MonitorTick();
    ASSERT_EQ(service_->ServerInUse(), "127.0.0.1");
    std::ofstream(path_) << kAutomatic;
    service_->ReloadSettings();
    EXPECT_EQ(service_->ChosenServer(), "");
    pinger_.SetTime("e.test", 10);
    clock_.SetLocal(At(12, 3));
    service_->MainTimerTick();
    service_->MonitorTick();
    EXPECT_EQ(pinger_.Asked().size(), 5u);
    EXPECT_EQ(service_->ServerInUse(), "e.test");
}

TEST_F(ClockCorrectionTest, TheWindowTitleFollowsThisMachinesZone) {
    Make(kFixedServer);
    // Without an argument the title starts as the plain one; whether " [DST]" is added depends on
    // this machine's zone.
    const std::string title = service_->OpenStatusWindow().title;
    EXPECT_EQ(title.rfind("Clock correction status", 0), 0u);
}

TEST_F(ServerChoiceTest, AFixedServerNeedsNoChoice) {
    MakeChoosing(kFixedServer);
    clock_.SetLocal(At(12, 5));
    service_->MainTimerTick();
    EXPECT_TRUE(pinger_.Asked().empty());
}

TEST_F(ClockCorrectionTest, SettingsAreReadWithTheirReadersDefaults) {
    // The first read takes AutoServer as off, pool.ntp.org as the server, and a CorrectEvery of 0
    // as 60; after a reload a missing AutoServer reads as on and no server is in use until a
    // choice is made.
    Make("[SNTP]\nTimeCorrection=1\nCorrectEvery=0\n");
    EXPECT_FALSE(service_->AutoServer());
    EXPECT_EQ(service_->ServerInUse(), "pool.ntp.org");
    EXPECT_EQ(service_->CorrectEvery(), 60);  // 0 would ask every second

    // After the settings dialog a missing "AutoServer" reads as on.
    service_->ReloadSettings();
    EXPECT_TRUE(service_->AutoServer());
    EXPECT_EQ(service_->ServerInUse(), "");

    std::ofstream(path_) << "[SNTP]\nTimeCorrection=1\nAutoServer=0\nTimeServer=127.0.0.1\nCorrectEvery=15\n";
    service_->ReloadSettings();
    EXPECT_EQ(service_->ServerInUse(), "127.0.0.1");
    // With a fixed server, the chosen server is that same server.
    EXPECT_EQ(service_->ChosenServer(), "127.0.0.1");
    EXPECT_EQ(service_->CorrectEvery(), 15);
}

// A reflected client request (mode 3) carries a plausible time but is no
// server's answer: it never sets the clock.
TEST_F(ClockCorrectionTest, AClientRequestReflectedBackNeverSetsTheClock) {
    Make(kFixedServer);
    peer_.SetAnswer([this](const FakeSntpPeer::Request& request) {
        const double serverTime = clock_.UtcNow() - 3600000.0 / kMsPerDay;
        SntpPacket reply =
            ReplyTo(FakeSntpPeer::Packet(request), NtpTimestampOf(serverTime), NtpTimestampOf(serverTime));
        // 0x23 gives leap 0, version 4 and mode 3; only the mode rules the reply out.
        reply[0] = 0x23;  // version 4, mode 3
        return Bytes(reply);
    });
    CorrectNow();
    EXPECT_TRUE(setter_.Requests().empty());
    EXPECT_EQ(service_->StatusLine1(), "Invalid server response");
    EXPECT_EQ(timeChanges_, 0);
}

// Another time service keeps the clock: the schedule asks no server and the
// status lines name the service; "Correct time now" asks and shows the
// offset, and the clock is never set.
TEST_F(ClockCorrectionTest, WhileAnotherServiceKeepsTheClockOnlyTheOffsetIsShown) {
    // The keeper is set before Make, so the service sees it from the first tick; a scheduled tick
    // then asks no server and names the keeper instead.
    probe_.SetKeeper("chronyd");
    Make(kFixedServer);
    service_->MonitorTick();
    service_->OpenStatusWindow(false);
    service_->MainTimerTick();
    EXPECT_EQ(Queries(), 0u);
    EXPECT_EQ(service_->ClockKeeper(), "chronyd");
    EXPECT_EQ(service_->StatusLine1(), "Clock kept by chronyd");
    EXPECT_EQ(service_->StatusLine2(), "\"Correct time now\" only shows the offset");
    EXPECT_EQ(service_->StatusWindow().statusLine1, "Clock kept by chronyd");

    // Later scheduled times ask no server either.
    clock_.SetLocal(At(13, 0));
    service_->MainTimerTick();
    EXPECT_EQ(Queries(), 0u);

    AnswerBehindBy(2015.0);
    // A correction asked for by hand still queries and shows the offset, but leaves the setter
    // untouched.
    service_->CorrectTimeNow();
    service_->MainTimerTick();
    EXPECT_EQ(Queries(), 1u);
    ASSERT_TRUE(SpinUntil([&] { return service_->StatusLine2().rfind("Offset: ", 0) == 0; }));
    EXPECT_EQ(service_->StatusLine1(), "Clock kept by chronyd (not set here)");
    EXPECT_EQ(service_->StatusLine2(), "Offset: 2 sec. 15 ms.");
    EXPECT_EQ(service_->StatusWindow().statusLine2, "Offset: 2 sec. 15 ms.");
    EXPECT_TRUE(setter_.Requests().empty());
    EXPECT_EQ(timeChanges_, 0);
    EXPECT_EQ(busy_.back(), false);

    // The service went away: the next scheduled correction sets the clock.
    probe_.SetKeeper(std::nullopt);
    clock_.SetLocal(At(14, 0));
    service_->MainTimerTick();
    ASSERT_TRUE(SpinUntil([&] { return !setter_.Requests().empty(); }));
    EXPECT_EQ(service_->StatusLine1().rfind("Clock corrected at ", 0), 0u);
}

TEST_F(ClockCorrectionTest, TurningCorrectionOffStopsItBeforeTheMonitorsNextTick) {
    Make(kFixedServer);
    service_->MonitorTick();
    ASSERT_TRUE(service_->Connected());
    std::ofstream(path_) << "[SNTP]\nTimeCorrection=0\nAutoServer=0\nTimeServer=127.0.0.1\n";
    // Turning correction off takes effect at the reload itself, without waiting for a monitor
    // tick.
    service_->ReloadSettings();
    service_->MainTimerTick();
    EXPECT_EQ(Queries(), 0u);
}

TEST_F(ClockCorrectionTest, CorrectTimeNowWithoutAServerEndsTheHourglass) {
    // Automatic choice is on, but no choice has been made yet, so there is no server to ask; the
    // next tick ends the hourglass without any query.
    Make("[SNTP]\nTimeCorrection=1\nAutoServer=1\n");  // no server chosen yet
    service_->MonitorTick();
    service_->OpenStatusWindow(false);
    service_->CorrectTimeNow();
    EXPECT_EQ(busy_, (std::vector<bool>{true}));
    service_->MainTimerTick();
    EXPECT_EQ(busy_, (std::vector<bool>{true, false}));
    EXPECT_EQ(Queries(), 0u);
}

TEST_F(ClockCorrectionTest, TheProbeIsAskedOnlyWhenAnExchangeIsDue) {
    Make(kFixedServer);
    EXPECT_EQ(probe_.Asked(), 0);
    service_->MainTimerTick();
    EXPECT_EQ(probe_.Asked(), 1);
    // The rest of the minute asks the probe no more, because no exchange falls due.
    for (int second = 1; second < 60; ++second) {
        clock_.SetLocal(At(12, 0, second));
        service_->MainTimerTick();
    }
    EXPECT_EQ(probe_.Asked(), 1);
}

TEST_F(ClockCorrectionTest, WithoutASettingsFileCorrectionIsOff) {
    // No Make, so the settings file is never written, and correction and the connection check both
    // read as off.
    service_ = std::make_unique<ClockCorrection>(
        ini_, client_, ClockCorrectionServices{clock_, setter_, pinger_, connection_, lookup_, probe_});
    service_->Start();
    EXPECT_FALSE(service_->TimeCorrection());
    EXPECT_FALSE(service_->ConnectionCheck());
}

}  // namespace
}  // namespace orvanto
