// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;
class QStackedLayout;
class QTimer;
class QWebEngineView;

// The help pane: an embedded web browser with one call, Navigate. It starts the load and
// returns; the page arrives while the event loop runs. When the page cannot be loaded (no
// network, the host refuses or does not answer within answerTimeout()), the pane shows the
// usage guide built into the program, with a line saying so and a link that tries the page
// again; it never retries by itself. Where the browser engine is missing or its renderer cannot
// run on this machine, the pane shows the address as a link instead, and the rest of the
// program carries on.
class TWebBrowser : public QWidget {
    Q_OBJECT
public:
    explicit TWebBrowser(QWidget* parent = nullptr);

    void Navigate(const QUrl& url);

    // The embedded browser, or null while the pane shows the link instead.
    QWebEngineView* view() const { return m_view; }
    bool showsFallback() const;
    // Whether the built-in guide stands in for a page that could not be loaded.
    bool showsOfflineHelp() const { return m_offline; }

    // The built-in guide as shown in the pane, its retry link pointing at `url`.
    static QString offlineHelpHtml(const QUrl& url);

    // How long a page may take to answer before the built-in guide is shown instead.
    static int answerTimeout();
    // Returns the timeout it replaces.
    static int setAnswerTimeout(int milliseconds);

    // Chooses the fallback for every pane created afterwards (tests on machines without a
    // display server, where the browser engine cannot start). Returns the choice it replaces.
    static bool setEngineDisabled(bool disabled);

    // Prepares the process for the browser engine; call before the application object exists.
    static void prepareProcess();

signals:
    // Forwarded from the browser: a load ended, with success or not.
    void loadFinished(bool ok);

private:
    void showFallback();
    void showOfflineHelp();
    void onLoadEnded(const QUrl& url, bool ok);

    QStackedLayout* m_stack = nullptr;
    QWebEngineView* m_view = nullptr;
    QLabel* m_link = nullptr;
    QUrl m_url;
    QTimer* m_answerTimer = nullptr;
    bool m_offline = false;
};

// The address of the online help page on the help server chosen at build time.
QUrl helpPageUrl();
// Points the help page at another server ("host:port"); empty restores the built-in one.
// Returns the server it replaces.
QString setHelpServerForTesting(QString authority);
