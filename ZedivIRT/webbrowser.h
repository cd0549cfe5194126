// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include <QUrl>
#include <QWidget>

class QLabel;
class QStackedLayout;
class QWebEngineView;

// The help pane: an embedded web browser with one call, Navigate. It starts the load and
// returns; the page arrives while the event loop runs, and a page that cannot be loaded shows
// the browser's own error page. Where the browser engine is missing or its renderer cannot run
// on this machine, the pane shows the address as a link instead, and the rest of the program
// carries on.
class TWebBrowser : public QWidget {
    Q_OBJECT
public:
    explicit TWebBrowser(QWidget* parent = nullptr);

    void Navigate(const QUrl& url);

    // The embedded browser, or null while the pane shows the link instead.
    QWebEngineView* view() const { return m_view; }
    bool showsFallback() const;

    // Chooses the fallback for every pane created afterwards (tests on machines without a
    // display server, where the browser engine cannot start).
    static void setEngineDisabled(bool disabled);

    // Prepares the process for the browser engine; call before the application object exists.
    static void prepareProcess();

signals:
    // Forwarded from the browser: a load ended, with success or not.
    void loadFinished(bool ok);

private:
    void showFallback();

    QStackedLayout* m_stack = nullptr;
    QWebEngineView* m_view = nullptr;
    QLabel* m_link = nullptr;
    QUrl m_url;
};

// The address of the online help page on the help server chosen at build time.
QUrl helpPageUrl();
// Points the help page at another server ("host:port"); empty restores the built-in one.
void setHelpServerForTesting(const QString& authority);
