#pragma once

#include <QNetworkAccessManager>
#include <QPointer>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>
#include <chrono>
#include <string>

class QNetworkReply;

// The upgrade's requests to the maker's web server, one at a time: HTTPS only with the
// server's certificate checked, redirects not followed, and a request that outlasts its
// deadline ends, as does a program transfer that stalls.
class UpgradeClient {
public:
    // What is fetched: the small descriptor, or the program.
    enum class Request { Descriptor, Program };

    UpgradeClient();

    // Tests give a loopback server, its certificate, a short stall, short deadlines and a
    // stand-in executable.
    void setServerAddress(const QString& address) { serverAddress = address; }
    void setSslConfiguration(const QSslConfiguration& configuration) { ssl = configuration; }
    void setStallTimeout(std::chrono::milliseconds timeout) { stallTimeout = timeout; }
    void setDeadlines(std::chrono::milliseconds descriptor, std::chrono::milliseconds program) {
        descriptorDeadline = descriptor;
        programDeadline = program;
    }
    void setExecutablePath(std::string path) { executable = std::move(path); }

    QUrl descriptorUrl() const;
    // The running program's file, which a verified download replaces.
    const std::string& executablePath() const { return executable; }

    bool running() const;
    // Starts a GET; nothing while another request runs or when the address is not https.
    QNetworkReply* get(const QUrl& url, Request request);

    // The request went through and the server answered 200 OK.
    static bool succeeded(const QNetworkReply& reply);
    // The request was ended by its deadline.
    static bool outOfTime(const QNetworkReply& reply);

private:
    QNetworkAccessManager manager;
    QString serverAddress;
    QSslConfiguration ssl;
    std::chrono::milliseconds stallTimeout{30000};
    // A whole request ends by then, however slowly its bytes keep coming. The descriptor is
    // small and has this one limit, which the check's failure text names as "a minute".
    std::chrono::milliseconds descriptorDeadline{60000};
    std::chrono::milliseconds programDeadline{1800000};
    std::string executable;
    QPointer<QNetworkReply> current;
};
