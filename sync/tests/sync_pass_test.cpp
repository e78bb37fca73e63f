#include "sync/sync_pass.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "sync/tests/sync_test_support.h"

namespace orvanto {
namespace {

using sync_test::At;
using sync_test::Device;
using sync_test::kToday;
using sync_test::ServerSummaries;

class SyncPassTest : public ::testing::Test {
protected:
    sync_test::ZoneScope zone_{"Europe/Madrid"};
    test::MemoryCalDavCollection server_;
};

TEST_F(SyncPassTest, ANewRecordGoesUpAndComesDownOnAnotherDevice) {
    Device phone(server_, "phone");
    Device laptop(server_, "laptop");
    phone.Add(At(kToday + 3, "10000,0,0930,00000000,Dentist"));
    const CalendarSyncOutcome up = phone.Sync();
    ASSERT_TRUE(up.ok) << up.error;
    EXPECT_EQ(up.counts.uploaded, 1);
    EXPECT_EQ(server_.members.size(), 1u);
    EXPECT_FALSE(phone.Links().begin()->second.edited);

    const CalendarSyncOutcome down = laptop.Sync();
    ASSERT_TRUE(down.ok) << down.error;
    EXPECT_EQ(down.counts.downloaded, 1);
    EXPECT_EQ(laptop.Records(), phone.Records());
    EXPECT_EQ(laptop.Links(), phone.Links());
}

TEST_F(SyncPassTest, APassThatFindsNothingNewIsOneRequestAndWritesNothing) {
    Device phone(server_);
    phone.Add(At(kToday + 3, "10000,0,0930,00000000,Dentist"));
    ASSERT_TRUE(phone.Sync().ok);
    // The token of the first pass was asked before its upload: the second
    // pass sees the upload as a change (its ETag known, nothing fetched).
    const CalendarSyncOutcome second = phone.Sync();
    EXPECT_EQ(second.requests, 1);
    EXPECT_EQ(server_.fetches, 0);
    const auto settingsTime = std::filesystem::last_write_time(phone.Settings().FileName());
    const auto stateTime = std::filesystem::last_write_time(phone.StatePath());
    const std::string settingsBytes = test::ReadFileBytes(phone.Settings().FileName());
    const std::string stateBytes = test::ReadFileBytes(phone.StatePath());

    const CalendarSyncOutcome again = phone.Sync();
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.requests, 1);
    EXPECT_TRUE(test::ReadFileBytes(phone.Settings().FileName()) == settingsBytes);
    EXPECT_TRUE(test::ReadFileBytes(phone.StatePath()) == stateBytes);
    EXPECT_EQ(std::filesystem::last_write_time(phone.Settings().FileName()), settingsTime);
    EXPECT_EQ(std::filesystem::last_write_time(phone.StatePath()), stateTime);
}

TEST_F(SyncPassTest, AnEditReachesTheServerAsAnUpdateOfTheSameEvent) {
    Device phone(server_);
    const std::string dentist = At(kToday + 3, "10000,0,0930,00000000,Dentist");
    phone.Add(dentist);
    ASSERT_TRUE(phone.Sync().ok);
    const std::string href = server_.members.begin()->first;
    const std::string uid = phone.Links().begin()->second.uid;

    phone.Edit(dentist, At(kToday + 4, "10000,0,1000,00000000,Dentist moved"));
    EXPECT_TRUE(phone.Links().begin()->second.edited);
    const CalendarSyncOutcome outcome = phone.Sync();
    ASSERT_TRUE(outcome.ok) << outcome.error;
    EXPECT_EQ(outcome.counts.uploaded, 1);
    ASSERT_EQ(server_.members.size(), 1u);
    EXPECT_EQ(server_.members.begin()->first, href);
    EXPECT_EQ(server_.updates, 1);
    EXPECT_NE(server_.members.begin()->second.text.find("UID:" + uid), std::string::npos);
    EXPECT_EQ(ServerSummaries(server_), std::vector<std::string>{"Dentist moved"});
    EXPECT_FALSE(phone.Links().begin()->second.edited);
}

}  // namespace
}  // namespace orvanto
