// A Firebird server of one test's own (scripts/fbserver.sh in a temporary folder), for tests that
// stop and start the server under a running program. Stopped when the object goes.
#pragma once

#include "Sandbox.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtDebug>
#include <optional>

class TVlastniServer {
public:
    TVlastniServer() = default;
    TVlastniServer(const TVlastniServer&) = delete;
    TVlastniServer& operator=(const TVlastniServer&) = delete;
    ~TVlastniServer() { Zastav(); }

    // Starts the server; after a stop it comes back on the same port with the same password.
    bool Spust() {
        if (!Skript(QStringLiteral("spust")))
            return false;
        m_server = TTestServer::Nacti(m_dir.path());
        return m_server.has_value();
    }
    bool Zastav() { return !m_server || Skript(QStringLiteral("zastav")); }

    const TTestServer& Server() const { return *m_server; }

private:
    bool Skript(const QString& prikaz) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), {QStringLiteral(KALMEDO_FBSERVER_SKRIPT), prikaz, m_dir.path()});
        const bool ok =
            p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok)
            qWarning().noquote() << "fbserver.sh" << prikaz << "failed:" << p.readAll();
        return ok;
    }

    QTemporaryDir m_dir;
    std::optional<TTestServer> m_server;
};
