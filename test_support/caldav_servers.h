// Real CalDAV servers for the sync tests: Radicale (with Basic
// authentication over a plain-text password file, optionally over TLS with a
// self-signed certificate) and Xandikos, each started on 127.0.0.1 and a free
// port with its storage in the test's temporary folder, waited for (bounded)
// until it accepts connections, and stopped when the test ends. A server
// whose program is missing leaves Running() false and says why in
// WhyNotRunning(), so the test can skip with that message.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "test_support/child_process.h"
#include "test_support/temp_folder.h"

namespace orvanto::test {

// Whether a program is found on the PATH.
inline bool ProgramOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string folders = path;
    std::size_t start = 0;
    while (start <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', start), folders.size());
        const std::filesystem::path candidate =
            std::filesystem::path(folders.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// A TCP port on 127.0.0.1 that was free a moment ago.
inline int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

inline bool AcceptsConnections(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

// A program run in the background, its output in a log file; stopped (TERM,
// then KILL after two seconds) when the object goes.
class BackgroundProgram {
public:
    BackgroundProgram() = default;
    BackgroundProgram(const std::vector<std::string>& argv, const std::string& logFile) {
        pid_ = ::fork();
        if (pid_ == 0) {
            const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (log >= 0) {
                ::dup2(log, STDOUT_FILENO);
                ::dup2(log, STDERR_FILENO);
                ::close(log);
            }
            std::vector<char*> args;
            for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
            args.push_back(nullptr);
            ::execvp(args[0], args.data());
            ::_exit(127);
        }
    }
    ~BackgroundProgram() { Stop(); }
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    bool Exited() {
        if (pid_ <= 0) return true;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
        exitedWithZero_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        pid_ = -1;
        return true;
    }
    bool ExitedWithZero() const { return exitedWithZero_; }

    void Stop() {
        StopChild(pid_, std::chrono::seconds(2));
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    bool exitedWithZero_ = false;
};

// Runs a program to its end (at most `limit`); true when it exited with 0.
inline bool RunProgram(const std::vector<std::string>& argv, const std::string& logFile,
                       std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    BackgroundProgram program(argv, logFile);
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (program.Exited()) return program.ExitedWithZero();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// A self-signed certificate for 127.0.0.1 made with openssl: its files, or
// empty paths when openssl is missing or failed.
struct SelfSignedCertificate {
    std::string certificateFile;
    std::string keyFile;
    bool Made() const { return !certificateFile.empty(); }
};

inline SelfSignedCertificate MakeSelfSignedCertificate(const TempFolder& folder) {
    if (!ProgramOnPath("openssl")) return {};
    const std::string certificate = folder.File("server-cert.pem");
    const std::string key = folder.File("server-key.pem");
    RunProgram({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                "-nodes", "-keyout", key, "-out", certificate, "-days", "2", "-subj", "/CN=127.0.0.1",
                "-addext", "subjectAltName=IP:127.0.0.1"},
               folder.File("openssl.log"));
    if (!std::filesystem::exists(certificate) || !std::filesystem::exists(key)) return {};
    return {certificate, key};
}

// One CalDAV server started for a test.
class CalDavTestServer {
public:
    virtual ~CalDavTestServer() = default;

    bool Running() const { return running_; }
    const std::string& WhyNotRunning() const { return whyNot_; }
    // "radicale", "xandikos".
    virtual std::string Name() const = 0;
    // http://127.0.0.1:<port> (https for TLS), without a trailing slash.
    const std::string& Origin() const { return origin_; }
    // The user and password the server asks for; empty user: no login.
    virtual std::string User() const { return {}; }
    virtual std::string Password() const { return {}; }
    // The path under which a test makes its calendars (ends with "/").
    virtual std::string CalendarHomePath() const = 0;
    // The path of the user's principal (ends with "/").
    virtual std::string PrincipalPath() const = 0;

protected:
    // Starts the program and waits until it accepts connections.
    void Start(const std::string& program, std::vector<std::string> argv, int port,
               const std::string& logFile, bool tls) {
        if (!ProgramOnPath(program)) {
            whyNot_ = program + " is not installed";
            return;
        }
        if (port == 0) {
            whyNot_ = "no free port on 127.0.0.1";
            return;
        }
        argv.insert(argv.begin(), program);
        process_ = std::make_unique<BackgroundProgram>(argv, logFile);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end) {
            if (AcceptsConnections(port)) {
                running_ = true;
                origin_ = std::string(tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port);
                return;
            }
            if (process_->Exited()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        whyNot_ = program + " did not start (see " + logFile + ")";
        process_.reset();
    }

private:
    std::unique_ptr<BackgroundProgram> process_;
    bool running_ = false;
    std::string whyNot_;
    std::string origin_;
};

// Radicale with one user "anna" (password "secret", kept in plain text so
// that Basic authentication is exercised), storage in the folder.
class RadicaleTestServer : public CalDavTestServer {
public:
    explicit RadicaleTestServer(const TempFolder& folder, const SelfSignedCertificate& tls = {}) {
        const std::string users = folder.File("radicale-users");
        WriteFileBytes(users, "anna:secret\n");
        const std::string config = folder.File("radicale-config");
        WriteFileBytes(config, "");
        const int port = FreeLoopbackPort();
        std::vector<std::string> argv = {"--config",
                                         config,
                                         "--server-hosts",
                                         "127.0.0.1:" + std::to_string(port),
                                         "--auth-type",
                                         "htpasswd",
                                         "--auth-htpasswd-filename",
                                         users,
                                         "--auth-htpasswd-encryption",
                                         "plain",
                                         "--auth-delay",
                                         "0",
                                         "--rights-type",
                                         "owner_only",
                                         "--storage-filesystem-folder",
                                         folder.File("radicale-storage"),
                                         "--web-type",
                                         "none",
                                         "--logging-level",
                                         "warning"};
        if (tls.Made()) {
            argv.insert(argv.end(),
                        {"--ssl", "True", "--certificate", tls.certificateFile, "--key", tls.keyFile});
        } else {
            argv.push_back("--no-ssl");
        }
        Start("radicale", argv, port, folder.File("radicale.log"), tls.Made());
    }
    std::string Name() const override { return "radicale"; }
    std::string User() const override { return "anna"; }
    std::string Password() const override { return "secret"; }
    std::string CalendarHomePath() const override { return "/anna/"; }
    std::string PrincipalPath() const override { return "/anna/"; }
};

// Xandikos with its default account: principal /user/, calendar home
// /user/calendars/ (holding a calendar "calendar" it makes itself). It has
// no login of its own.
class XandikosTestServer : public CalDavTestServer {
public:
    explicit XandikosTestServer(const TempFolder& folder) {
        const int port = FreeLoopbackPort();
        Start("xandikos",
              {"--defaults", "-d", folder.File("xandikos-storage"), "-l", "127.0.0.1", "-p",
               std::to_string(port)},
              port, folder.File("xandikos.log"), false);
    }
    std::string Name() const override { return "xandikos"; }
    std::string CalendarHomePath() const override { return "/user/calendars/"; }
    std::string PrincipalPath() const override { return "/user/"; }
};

}  // namespace orvanto::test
