// orvanto-cli calendar add, list and remove, and sync, run end to end with a
// settings file in a temporary folder. No test reaches a server beyond
// 127.0.0.1, and none reaches the user's keyring: the session bus named to
// the program is a socket that does not exist, so the secret store is out of
// reach and the commands say that the password is not kept.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli_run.h"

namespace {

namespace fs = std::filesystem;
using orvanto::test::CliRun;
using orvanto::test::TempFolder;

// Nothing listens on port 1 of the loopback address: every request there is
// refused at once.
constexpr const char* kUnreachable = "http://127.0.0.1:1/anna/calendar/";
// An https account URL with a path, used with a user and a password.
constexpr const char* kNextcloud = "https://cloud.example.com/remote.php/dav";
// A webcal address; as a subscription it takes no user and cannot be the default.
constexpr const char* kHolidays = "webcal://example.org/holidays.ics";

class CalendarCommandTest : public ::testing::Test {
protected:
    // Two password files: one whose second line must be ignored, and one whose first line is
    // empty.
    void SetUp() override {
        std::ofstream(dir_ / "password", std::ios::binary) << "s3cret\nsecond line\n";
        std::ofstream(dir_ / "empty", std::ios::binary) << "\n";
    }

    CliRun Run(const std::string& command, std::vector<std::string> args,
               const std::optional<std::string>& input = std::string()) const {
        // --settings goes after the command's own words, so every run in a test shares the one
        // CAL.INI in the temporary folder.
        args.push_back("--settings");
        args.push_back(settings_.string());
        return orvanto::test::RunCli(dir_, command, args, input, Environment());
    }

    std::string Environment() const {
        // LC_ALL=C fixes the locale, so the compared messages do not depend on the machine's
        // language settings.
        return "LC_ALL=C DBUS_SESSION_BUS_ADDRESS=unix:path=" + (dir_ / "no-bus").string();
    }

    // Runs the Python statements over `d`, the JSON document; "ok" when they hold.
    std::string CheckJson(const std::string& document, const std::string& check) const {
        // The document and the script go to files, and python3's output, errors included, goes to
        // py.out. A failed assertion therefore comes back as its traceback instead of 'ok'.
        std::ofstream(dir_ / "doc.json", std::ios::binary) << document;
        std::ofstream(dir_ / "check.py", std::ios::binary)
            << "import json, sys\nd = json.load(open(sys.argv[1], encoding='utf-8'))\n"
            << check << "\nprint('ok')\n";
        const std::string command = "python3 '" + (dir_ / "check.py").string() + "' '" +
                                    (dir_ / "doc.json").string() + "' >'" + (dir_ / "py.out").string() +
                                    "' 2>&1";
        // The exit status is ignored; only the printed text counts, and 'ok' is printed only after
        // every statement before it has passed.
        std::system(command.c_str());
        return orvanto::test::ReadFile(dir_ / "py.out");
    }

    // JSON checks are skipped, either alone or with the whole test, when python3 with its json
    // module cannot run.
    static bool HavePython() { return std::system("python3 -c 'import json' >/dev/null 2>&1") == 0; }

    TempFolder folder_{"orvanto-calendar"};
    fs::path dir_ = folder_.Path();
    // The settings file exists only after a command that stores something; the sync test relies on
    // it still being missing.
    fs::path settings_ = dir_ / "CAL.INI";
};

TEST_F(CalendarCommandTest, CalendarsAreAddedListedAndRemoved) {
    // --offline stores the calendar without asking the server, so these adds need no network.
    const CliRun account = Run("calendar", {"add", kNextcloud, "--user", "anna", "--password-file",
                                            (dir_ / "password").string(), "--offline"});
    ASSERT_EQ(account.status, 0) << account.err;
    // The columns are id, kind, URL, user or '-', a further '-', and 'default' on the default
    // calendar. The first CalDAV calendar becomes the default without --default.
    EXPECT_EQ(account.out, std::string("1\tcaldav\t") + kNextcloud + "\tanna\t-\tdefault\n");
    // With the keyring out of reach, the add still succeeds but warns that the password is not
    // kept and mentions --password-file.
    EXPECT_NE(account.err.find("the password is not kept"), std::string::npos) << account.err;
    EXPECT_NE(account.err.find("--password-file"), std::string::npos) << account.err;
    EXPECT_TRUE(fs::exists(settings_)) << "a missing settings file is made";
    EXPECT_EQ(orvanto::test::ReadFile(settings_).find("s3cret"), std::string::npos)
        << "a password never goes to a file of ours";

    // A subscription shows its --subscribe choice where a CalDAV calendar shows 'caldav', and it
    // has no user or default column.
    const CliRun holidays = Run("calendar", {"add", kHolidays, "--subscribe", "bookmarks", "--offline"});
    ASSERT_EQ(holidays.status, 0) << holidays.err;
    EXPECT_EQ(holidays.out, std::string("2\tbookmarks\t") + kHolidays + "\t-\t-\n");
    EXPECT_EQ(holidays.err, "") << "no password, nothing to keep";

    const CliRun local =
        Run("calendar", {"add", "http://127.0.0.1:5232/user/calendar/", "--default", "--offline"});
    ASSERT_EQ(local.status, 0) << local.err;
    EXPECT_EQ(local.out, "3\tcaldav\thttp://127.0.0.1:5232/user/calendar/\t-\t-\tdefault\n");
    EXPECT_EQ(local.err, "") << "plain http to a loopback address goes without a word";

    const CliRun list = Run("calendar", {"list"});
    ASSERT_EQ(list.status, 0) << list.err;
    // Calendar 1 no longer carries 'default': --default on calendar 3 took the mark from it.
    EXPECT_EQ(list.out, std::string("1\tcaldav\t") + kNextcloud + "\tanna\t-\n2\tbookmarks\t" + kHolidays +
                            "\t-\t-\n3\tcaldav\thttp://127.0.0.1:5232/user/calendar/\t-\t-\tdefault\n");

    // Only the JSON keys are checked here: a subscription's kind is 'subscription', showAs holds
    // the --subscribe choice, and unset fields are null.
    if (HavePython()) {
        const CliRun json = Run("calendar", {"list", "--json"});
        ASSERT_EQ(json.status, 0) << json.err;
        EXPECT_EQ(
            CheckJson(
                json.out,
                "assert [c['id'] for c in d] == [1, 2, 3]\n"
                "a, h, l = d\n"
                "assert a == {'id': 1, 'url': '" +
                    std::string(kNextcloud) +
                    "', 'kind': 'caldav', 'showAs': None, 'user': 'anna', 'collection': None, "
                    "'name': None, 'trustedCertificate': None, 'default': False}, a\n"
                    "assert (h['kind'], h['showAs'], h['user']) == ('subscription', 'bookmarks', None)\n"
                    "assert l['default'] is True and l['url'] == "
                    "'http://127.0.0.1:5232/user/calendar/'"),
            "ok\n")
            << json.out;
    }

    // The host is written in capitals and still matches calendar 1. The removed calendar is
    // printed and the status is 0, though standard error says something could not be removed.
    const CliRun removed = Run("calendar", {"remove", "https://CLOUD.example.com/remote.php/dav"});
    ASSERT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(removed.out, std::string("1\tcaldav\t") + kNextcloud + "\tanna\t-\n");
    EXPECT_NE(removed.err.find("could not be removed"), std::string::npos) << removed.err;
    // A bare number removes a calendar by its id.
    const CliRun byId = Run("calendar", {"remove", "2"});
    ASSERT_EQ(byId.status, 0) << byId.err;
    EXPECT_EQ(Run("calendar", {"list"}).out,
              "3\tcaldav\thttp://127.0.0.1:5232/user/calendar/\t-\t-\tdefault\n");

    // Removing the same URL again matches nothing, which is a usage error with status 2.
    const CliRun again = Run("calendar", {"remove", kNextcloud});
    EXPECT_EQ(again.status, 2);
    EXPECT_EQ(again.err,
              std::string("orvanto-cli calendar: no calendar has the URL or id '") + kNextcloud + "'\n");
}

TEST_F(CalendarCommandTest, APasswordIsReadFromStandardInputWithADash) {
    const CliRun run = Run(
        "calendar", {"add", kNextcloud, "--user", "anna", "--password-file", "-", "--offline"}, "s3cret\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, std::string("1\tcaldav\t") + kNextcloud + "\tanna\t-\tdefault\n");
}

TEST_F(CalendarCommandTest, PlainHttpToAnotherMachineIsWarnedOf) {
    const CliRun run = Run("calendar", {"add", "http://dav.example.org/cal/", "--offline"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(
        run.err,
        "orvanto-cli calendar: warning: http://dav.example.org/cal/ is plain http: the password and the "
        "events travel unencrypted (use https)\n");
}

TEST_F(CalendarCommandTest, RefusalsSayWhyAndStoreNothing) {
    struct Refusal {
        std::vector<std::string> args;
        int status;
        std::string message;  // a part of standard error
    };
    const std::string password = (dir_ / "password").string();
    // Usage errors give status 2; a server that cannot be reached gives status 1. Each message
    // need only appear somewhere in standard error.
    const std::vector<Refusal> refusals = {
        {{}, 2, "usage: calendar add URL"},
        {{"add"}, 2, "usage: calendar add URL"},
        {{"add", "ftp://example.org/cal"},
         2,
         "URL must be an http:, https: or webcal: address, not 'ftp://example.org/cal'"},
        {{"add", "example.org/cal"}, 2, "URL must be an http:, https: or webcal: address"},
        {{"add", "https:///cal"}, 2, "URL must be an http:, https: or webcal: address"},
        {{"add", kNextcloud, "--subscribe", "weekly"},
         2,
         "--subscribe takes holidays or bookmarks, not 'weekly'"},
        {{"add", kHolidays, "--default"}, 2, "--default: a subscription is read-only"},
        {{"add", kNextcloud, "--trust-certificate", "ab:cd"},
         2,
         "--trust-certificate takes the certificate's SHA-256"},
        {{"add", kNextcloud, "--user", "anna"},
         2,
         "a password is needed for anna: give --password-file FILE"},
        {{"add", kNextcloud, "--password-file", password}, 2, "--password-file needs --user"},
        {{"add", kNextcloud, "--user", "anna", "--password-file", (dir_ / "missing").string()},
         2,
         "--password-file: cannot read"},
        {{"add", kNextcloud, "--user", "anna", "--password-file", (dir_ / "empty").string()},
         2,
         "--password-file: no password in the first line"},
        {{"add", kNextcloud, "--colour", "red"}, 2, "unknown option '--colour'"},
        {{"list", "--offline"}, 2, "usage: calendar list [--json] [--settings FILE]"},
        {{"remove"}, 2, "usage: calendar remove URL|ID [--settings FILE]"},
        {{"rename", kNextcloud}, 2, "unknown sub-command 'rename'"},
        // The placeholder client and a real one alike cannot reach port 1.
        {{"add", kUnreachable},
         1,
         "nothing was stored (--offline stores the calendar without asking the server)"},
        {{"add", "webcal://127.0.0.1:1/holidays.ics"}, 1, "nothing was stored"},
    };
    for (const Refusal& refusal : refusals) {
        const CliRun run = Run("calendar", refusal.args);
        std::string shown;
        for (const std::string& arg : refusal.args) shown += arg + " ";
        EXPECT_EQ(run.status, refusal.status) << shown << run.err;
        EXPECT_NE(run.err.find("orvanto-cli calendar: "), std::string::npos) << shown << run.err;
        EXPECT_NE(run.err.find(refusal.message), std::string::npos) << shown << run.err;
        EXPECT_EQ(run.out, "") << shown;
        // The settings file is shared, so if any refusal stored a calendar, this list would fail
        // for that case and every later one.
        EXPECT_EQ(Run("calendar", {"list"}).out, "") << shown;
    }
}

TEST_F(CalendarCommandTest, AFingerprintIsTakenWithOrWithoutColons) {
    const std::string hex = "AB12cd34ef56ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12";
    std::string colons;
    // Builds the colon form 'AB:12:cd:…' from the 64 hex digits, two at a time: 32 pairs joined by
    // 31 colons.
    for (std::size_t i = 0; i < hex.size(); i += 2) colons += (i ? ":" : "") + hex.substr(i, 2);
    ASSERT_EQ(Run("calendar", {"add", kNextcloud, "--trust-certificate", colons, "--offline"}).status, 0);
    if (!HavePython()) GTEST_SKIP() << "python3 is missing";
    const CliRun json = Run("calendar", {"list", "--json"});
    // The fingerprint is stored in lower case without colons, whatever case and separators were
    // given.
    EXPECT_EQ(CheckJson(json.out,
                        "assert d[0]['trustedCertificate'] == "
                        "'ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12cd34ef56ab12', d"),
              "ok\n")
        << json.out;
}

// A server of its own on 127.0.0.1 whose certificate no authority signed:
// refused with the certificate's fingerprint and the option that trusts it;
// with that option given, the certificate is no more the reason.
TEST_F(CalendarCommandTest, ACertificateThatDoesNotVerifyIsRefusedWithItsFingerprint) {
    if (std::system("openssl version >/dev/null 2>&1") != 0 || !HavePython())
        GTEST_SKIP() << "openssl or python3 is missing";
    const std::string key = (dir_ / "key.pem").string();
    const std::string certificate = (dir_ / "cert.pem").string();
    ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1 -addext "
                           "subjectAltName=IP:127.0.0.1 -keyout '" +
                           key + "' -out '" + certificate + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    ASSERT_EQ(std::system(("openssl x509 -in '" + certificate + "' -noout -fingerprint -sha256 >'" +
                           (dir_ / "fingerprint").string() + "'")
                              .c_str()),
              0);
    std::string fingerprint;
    const std::string printed = orvanto::test::ReadFile(dir_ / "fingerprint");
    // Keeps only the hex digits after '=', lower-cased, so 32 colon-separated pairs become the 64
    // characters the command is expected to print.
    for (std::size_t i = printed.find('=') + 1; i < printed.size(); ++i)
        if (std::isxdigit(static_cast<unsigned char>(printed[i])))
            fingerprint += static_cast<char>(std::tolower(static_cast<unsigned char>(printed[i])));
    ASSERT_EQ(fingerprint.size(), 64u) << printed;

    // Answers every request with 404, and ends by itself within a minute.
    std::ofstream(dir_ / "server.py", std::ios::binary)
        << "import http.server, ssl, sys, threading\n"
           "class Handler(http.server.BaseHTTPRequestHandler):\n"
           "    def answer(self):\n"
           "        self.send_response(404)\n"
           "        self.send_header('Content-Length', '0')\n"
           "        self.end_headers()\n"
           "    do_GET = do_PROPFIND = do_OPTIONS = do_REPORT = answer\n"
           "    def log_message(self, *args):\n"
           "        pass\n"
           "server = http.server.HTTPServer(('127.0.0.1', 0), Handler)\n"
           "context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
           "context.load_cert_chain(sys.argv[1], sys.argv[2])\n"
           "server.socket = context.wrap_socket(server.socket, server_side=True)\n"
           "open(sys.argv[3] + '.new', 'w').write(str(server.server_address[1]))\n"
           "import os; os.rename(sys.argv[3] + '.new', sys.argv[3])\n"
           "threading.Timer(60, server.shutdown).start()\n"
           "server.serve_forever()\n";
    const fs::path portFile = dir_ / "port";
    // The server runs in the background under timeout 70, a second bound beyond its own 60-second
    // shutdown. Its process id goes to server.pid, and the port the system picked for port 0 goes
    // to the port file.
    ASSERT_EQ(std::system(("timeout 70 python3 '" + (dir_ / "server.py").string() + "' '" + certificate +
                           "' '" + key + "' '" + portFile.string() + "' >'" + (dir_ / "server.log").string() +
                           "' 2>&1 & echo $! >'" + (dir_ / "server.pid").string() + "'")
                              .c_str()),
              0);
    // Kills the server whenever the test ends, including an early return from a failed ASSERT;
    // only the first line of server.pid is used.
    struct StopServer {
        fs::path pidFile;
        ~StopServer() {
            const std::string pid = orvanto::test::ReadFile(pidFile);
            if (!pid.empty()) std::system(("kill " + pid.substr(0, pid.find('\n')) + " 2>/dev/null").c_str());
        }
    } stop{dir_ / "server.pid"};
    // Waits at most 100 times 0.05 seconds, five seconds in all. The script writes the port under
    // another name and then renames it, so once the file exists it holds the whole number.
    for (int wait = 0; wait < 100 && !fs::exists(portFile); ++wait) std::system("sleep 0.05");
    ASSERT_TRUE(fs::exists(portFile)) << orvanto::test::ReadFile(dir_ / "server.log");
    const std::string url = "https://127.0.0.1:" + orvanto::test::ReadFile(portFile) + "/dav/";

    // Without --trust-certificate the add fails with status 1 and shows the fingerprint together
    // with the option that would accept it.
    const CliRun refused = Run("calendar", {"add", url});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find(fingerprint), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("add the calendar again with --trust-certificate " + fingerprint),
              std::string::npos)
        << refused.err;

    // With the fingerprint trusted the connection goes through, but every request gets 404. The
    // add still fails, now without naming the certificate, and nothing is stored.
    const CliRun trusted = Run("calendar", {"add", url, "--trust-certificate", fingerprint});
    EXPECT_EQ(trusted.status, 1) << "the server is no calendar server";
    EXPECT_EQ(trusted.err.find("--trust-certificate"), std::string::npos) << trusted.err;
    EXPECT_NE(trusted.err.find("nothing was stored"), std::string::npos) << trusted.err;
    EXPECT_EQ(Run("calendar", {"list"}).out, "");
}

TEST_F(CalendarCommandTest, SyncWithNoCalendarHasNothingToDo) {
    // With no calendar, sync succeeds, prints a hint and creates no settings file.
    const CliRun text = Run("sync", {});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, "Nothing to sync: no calendar is set up (orvanto-cli calendar add URL adds one).\n");
    EXPECT_EQ(text.err, "");
    EXPECT_FALSE(fs::exists(settings_)) << "sync makes no settings file";
    // The JSON form of "nothing to do" is an empty array.
    const CliRun json = Run("sync", {"--json"});
    EXPECT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.out, "[]\n");
}

TEST_F(CalendarCommandTest, ACalendarOutOfReachFailsTheSyncWithItsReason) {
    // Port 1 refuses at once, so sync fails with status 1, yet its summary line with zero counts
    // still goes to standard output.
    ASSERT_EQ(Run("calendar", {"add", kUnreachable, "--offline"}).status, 0);
    const CliRun text = Run("sync", {});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.out, std::string(kUnreachable) + ": 0 downloaded, 0 uploaded, 0 deleted, 0 in conflict\n");
    // rfind with position 0 checks that standard error starts with the prefix and the URL.
    EXPECT_EQ(text.err.rfind(std::string("orvanto-cli sync: ") + kUnreachable + ": ", 0), 0u) << text.err;
    // The length must exceed prefix, URL and three characters, so after ': ' there is at least one
    // character of reason before the newline.
    EXPECT_GT(text.err.size(),
              std::string("orvanto-cli sync: ").size() + std::string(kUnreachable).size() + 3)
        << "the reason follows the URL";

    if (!HavePython()) GTEST_SKIP() << "python3 is missing";
    const CliRun json = Run("sync", {"--json"});
    EXPECT_EQ(json.status, 1);
    // The JSON entry marks the failure with ok set to false and a non-empty error string, keeps
    // all four counts at zero, and still carries the conflict list and a request count.
    EXPECT_EQ(CheckJson(json.out,
                        "assert len(d) == 1\n"
                        "c = d[0]\n"
                        "assert (c['id'], c['url'], c['ok']) == (1, '" +
                            std::string(kUnreachable) +
                            "', False), c\n"
                            "assert isinstance(c['error'], str) and c['error']\n"
                            "assert [c[k] for k in ('downloaded', 'uploaded', 'deleted', 'conflicts')] "
                            "== [0, 0, 0, 0]\n"
                            "assert c['conflictEvents'] == [] and isinstance(c['requests'], int)"),
              "ok\n")
        << json.out;
    EXPECT_NE(json.err.find(kUnreachable), std::string::npos) << json.err;
}

TEST_F(CalendarCommandTest, SyncRefusesBadArguments) {
    const CliRun unknown = Run("sync", {"--now"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("unexpected argument '--now'"), std::string::npos) << unknown.err;
    // A --password-file that cannot be read is a usage error for sync too.
    const CliRun missing = Run("sync", {"--password-file", (dir_ / "missing").string()});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("--password-file: cannot read"), std::string::npos) << missing.err;
}

}  // namespace
