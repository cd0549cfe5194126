// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "ZedivIRT/webbrowser.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QFile>
#include <QStackedLayout>
#include <QTimer>

#ifdef QELVO_HAVE_WEBENGINE
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#endif

#include <stdexcept>
#include <unistd.h>
#include <utility>

#ifndef QELVO_HELP_HOST
#define QELVO_HELP_HOST "localhost"
#endif

namespace {
bool g_engineDisabled = false;
QString g_helpServer;
// A help host that accepts the connection but sends nothing would otherwise keep the pane
// blank for minutes.
int g_answerTimeout = 15000;
} // namespace

int TWebBrowser::answerTimeout()
{
    return g_answerTimeout;
}

int TWebBrowser::setAnswerTimeout(int milliseconds)
{
    return std::exchange(g_answerTimeout, milliseconds);
}

QString TWebBrowser::offlineHelpHtml(const QUrl& url)
{
    QFile file(QStringLiteral(":/help/index.html"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll())
        .replace(QLatin1String("@HELP_URL@"), url.toString(QUrl::FullyEncoded).toHtmlEscaped());
}

QString setHelpServerForTesting(QString authority)
{
    return std::exchange(g_helpServer, std::move(authority));
}

QUrl helpPageUrl()
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    // A host, with a port where one is given.
    url.setAuthority(g_helpServer.isEmpty() ? QStringLiteral(QELVO_HELP_HOST) : g_helpServer);
    url.setPath(QStringLiteral("/duv.htm"));
    url.setQuery(QStringLiteral("f=duv"));
    return url;
}

void TWebBrowser::prepareProcess()
{
#ifdef QELVO_HAVE_WEBENGINE
    // The browser engine shares its GL context with the widgets.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Chromium's sandbox refuses to start for root; an ordinary user keeps it.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The help page needs none of the browser's own background traffic (updates, sync), which
    // only fails on machines without internet access.
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-background-networking --disable-component-update");
#endif
}

bool TWebBrowser::setEngineDisabled(bool disabled)
{
    return std::exchange(g_engineDisabled, disabled);
}

TWebBrowser::TWebBrowser(QWidget* parent)
    : QWidget(parent)
{
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_link = new QLabel(this);
    m_link->setAlignment(Qt::AlignCenter);
    m_link->setOpenExternalLinks(true);
    m_link->setTextFormat(Qt::RichText);
    m_link->setAutoFillBackground(true);
    m_stack->addWidget(m_link);

#ifdef QELVO_HAVE_WEBENGINE
    // The engine needs a real display server; offscreen and minimal platforms cannot host it.
    const QString platform = QGuiApplication::platformName();
    const bool usable = !g_engineDisabled && platform != QLatin1String("offscreen")
        && platform != QLatin1String("minimal");
    if (usable) {
        m_view = new QWebEngineView(this);
        m_stack->addWidget(m_view);
        m_stack->setCurrentWidget(m_view);
        connect(m_view, &QWebEngineView::loadFinished, this, &TWebBrowser::loadFinished);
        m_answerTimer = new QTimer(this);
        m_answerTimer->setSingleShot(true);
        connect(m_answerTimer, &QTimer::timeout, this, [this] {
            m_view->stop();
            if (!m_offline)
                showOfflineHelp();
        });
        connect(m_view->page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
            switch (info.status()) {
            case QWebEngineLoadingInfo::LoadStartedStatus:
                // Only the help page itself is timed: the guide and pages the clerk follows
                // from the help page are left to the browser.
                if (info.url().adjusted(QUrl::RemoveFragment) == m_url) {
                    m_offline = false;
                    m_answerTimer->start(g_answerTimeout);
                }
                break;
            case QWebEngineLoadingInfo::LoadSucceededStatus:
                onLoadEnded(info.url(), true);
                break;
            case QWebEngineLoadingInfo::LoadStoppedStatus:
            case QWebEngineLoadingInfo::LoadFailedStatus:
                onLoadEnded(info.url(), false);
                break;
            }
        });
        connect(m_view->page(), &QWebEnginePage::renderProcessTerminated, this,
                [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
                    if (status != QWebEnginePage::NormalTerminationStatus)
                        showFallback();
                });
    }
#endif
}

bool TWebBrowser::showsFallback() const
{
    return m_stack->currentWidget() == m_link;
}

void TWebBrowser::Navigate(const QUrl& url)
{
    if (!url.isValid())
        throw std::runtime_error("Invalid help address: " + url.toString().toStdString());
    m_url = url;
    const QString shown = url.toString().toHtmlEscaped();
    m_link->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(shown));
#ifdef QELVO_HAVE_WEBENGINE
    if (m_view) {
        m_view->load(url);
        return;
    }
#endif
    showFallback();
}

void TWebBrowser::showFallback()
{
    m_stack->setCurrentWidget(m_link);
}

void TWebBrowser::onLoadEnded(const QUrl& url, bool ok)
{
    if (url.adjusted(QUrl::RemoveFragment) != m_url)
        return;
    m_answerTimer->stop();
    // The guide may already stand in (the answer timer stopped this load).
    if (!ok && !m_offline)
        showOfflineHelp();
}

void TWebBrowser::showOfflineHelp()
{
#ifdef QELVO_HAVE_WEBENGINE
    if (!m_view)
        return;
    m_answerTimer->stop();
    m_offline = true;
    // Relative to the guide's own folder in the resources, so that its picture loads.
    m_view->setHtml(offlineHelpHtml(m_url), QUrl(QStringLiteral("qrc:/help/")));
#endif
}
