// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "ZedivIRT/webbrowser.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QStackedLayout>

#ifdef QELVO_HAVE_WEBENGINE
#include <QWebEnginePage>
#include <QWebEngineView>
#endif

#include <stdexcept>
#include <unistd.h>

#ifndef QELVO_HELP_HOST
#define QELVO_HELP_HOST "localhost"
#endif

namespace {
bool g_engineDisabled = false;
QString g_helpServer;
} // namespace

void setHelpServerForTesting(const QString& authority)
{
    g_helpServer = authority;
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

void TWebBrowser::setEngineDisabled(bool disabled)
{
    g_engineDisabled = disabled;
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
