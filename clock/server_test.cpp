/*
 * Rates a server's ping time and builds the settings dialog's test message; TestTimeServer pings
 * asynchronously and shows the result when the callback runs. A shared guard holds the busy
 * cursor: it turns the cursor on at creation and restores it when its last owner goes, whether the
 * answer comes or the callback is dropped unused.
 */
#include "clock/server_test.h"

#include <array>
#include <memory>

#include "clock/clock_status_texts.h"

namespace orvanto {

namespace {

struct RatingBand {
    int belowMs;
    std::string_view rating;
};

// Limits must ascend: the first band whose limit exceeds the time wins, so 450 ms fails 300 and is
// below 600, giving "Very good".
constexpr std::array<RatingBand, 4> kRatingBands = {{
    {300, "Excellent"},
    {600, "Very good"},
    {1000, "Good"},
    {1500, "Regular"},
}};
// Any time of 1500 ms or more, including very large values.
constexpr std::string_view kWorstRating = "Unusable";

}  // namespace

std::string_view ServerRating(int pingMs) {
    for (const RatingBand& band : kRatingBands) {
        if (pingMs < band.belowMs) return band.rating;
    }
    return kWorstRating;
}

ServerTestMessage ServerTestResult(const std::string& name, std::optional<int> pingMs) {
    using namespace clock_texts;
    // A failed ping carries only the server name, as a warning.
    if (!pingMs) return {MessageKind::Warning, std::string(kCannotConnectTo) + name};
    std::string text = std::string(kServerNamePrefix) + name + "\r\n\r\n";
    text +=
        std::string(kRoundtripPrefix) + std::to_string(*pingMs) + std::string(kMillisecondsSuffix) + "\r\n";
    text += std::string(kRatingPrefix) + std::string(ServerRating(*pingMs));
    return {MessageKind::Information, text};
}

void TestTimeServer(const std::string& name, Pinger& pinger, Prompt& prompt,
                    const std::function<void(bool busy)>& busyCursor, QObject* context) {
    using namespace clock_texts;
    if (name.empty()) {
        prompt.ShowMessage(MessageKind::Warning, std::string(kMessageTitle), std::string(kSelectServerFirst));
        return;
    }
    // The normal cursor comes back with the answer, or when the answer is
    // dropped (the pinger or the context went first).
    struct BusyWhileWaiting {
        std::function<void(bool busy)> busyCursor;
        explicit BusyWhileWaiting(std::function<void(bool busy)> cursor) : busyCursor(std::move(cursor)) {
            if (busyCursor) busyCursor(true);
        }
        ~BusyWhileWaiting() {
            if (busyCursor) busyCursor(false);
        }
    };
    // Shared so the guard lives inside the callback and any copies the pinger makes; the cursor
    // returns only when the last copy is gone.
    auto busy = std::make_shared<BusyWhileWaiting>(busyCursor);
    pinger.Ping(name, kPingLimitMs, context, [name, &prompt, busy](std::optional<int> pingMs) mutable {
        // Releases this callback's share of the guard before the message is shown, so the cursor
        // is normal while the prompt is open if no other copy holds it; the lambda is mutable to
        // allow this.
        busy.reset();
        const ServerTestMessage message = ServerTestResult(name, pingMs);
        prompt.ShowMessage(message.kind, std::string(kMessageTitle), message.text);
    });
}

}  // namespace orvanto
