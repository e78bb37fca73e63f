// A private chronyd for tests: in the foreground on 127.0.0.1 at a free
// high port, serving this machine's time at stratum 8 with a configuration
// that never touches the clock (-x, test_support/chronyd.h). It is stopped
// when the object goes.
//
// The constructor waits until chronyd answers an SNTP request or has ended:
// a started chronyd may still refuse to run (it needs root even with -x),
// and a test must skip then, not wait for answers that never come.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QUdpSocket>

#include <cstring>
#include <fstream>
#include <string>

#include "clock/tests/sntp_test_support.h"
#include "test_support/chronyd.h"

namespace orvanto::test {

class LocalChronyd {
public:
    LocalChronyd() {
        TestApplication();
        const QString program = QString::fromStdString(ChronydProgram());
        if (program.isEmpty()) {
            problem_ = "chronyd is not installed";
            return;
        }
        port_ = FreeLoopbackPort();
        const std::string config = folder_.File("chrony.conf");
        std::ofstream(config) << ChronydConfig(port_, folder_.File(""));
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(program, {"-x", "-d", "-f", QString::fromStdString(config)});
        if (!process_.waitForStarted(5000)) {
            problem_ = "chronyd cannot be started";
            return;
        }
        // One that runs but stays silent is left to the tests to fail on.
        if (!WaitUntilServing(kReadyLimitMs) && !Running()) problem_ = "chronyd stopped at once: " + Output();
    }
    ~LocalChronyd() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(2000);
        }
    }
    LocalChronyd(const LocalChronyd&) = delete;
    LocalChronyd& operator=(const LocalChronyd&) = delete;

    // Why no test can use this server ("" when it serves).
    const std::string& Problem() const { return problem_; }
    bool Running() const { return process_.state() == QProcess::Running; }
    std::string Port() const { return std::to_string(port_); }
    std::string Output() { return process_.readAll().toStdString(); }

private:
    static constexpr int kReadyLimitMs = 10000;

    // Asks chronyd for the time until it answers, ends or the limit passes;
    // true when it answered.
    bool WaitUntilServing(int limitMs) {
        QUdpSocket probe;
        if (!probe.bind(QHostAddress(QHostAddress::LocalHost), 0)) return false;
        char request[48] = {};
        request[0] = 0x23;  // version 4, client
        QDeadlineTimer deadline(limitMs);
        while (!deadline.hasExpired()) {
            if (process_.state() != QProcess::Running || process_.waitForFinished(0)) return false;
            probe.writeDatagram(request, sizeof request, QHostAddress(QHostAddress::LocalHost), port_);
            if (probe.waitForReadyRead(200)) return true;
        }
        return false;
    }

    TempFolder folder_;
    QProcess process_;
    quint16 port_ = 0;
    std::string problem_;
};

}  // namespace orvanto::test
