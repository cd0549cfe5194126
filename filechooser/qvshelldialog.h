// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "filechooser/formplacement.h"
#include "filechooser/qvdialogevents.h"
#include "filechooser/qvdialogstyling.h"

#include <QObject>
#include <QString>

// A non-visual component that shows a shell form for one modal use at a time: it keeps the
// form's remembered geometry (position mode, left, top, width, height, window state), its
// title, the styling settings and the hooks every shell form has, and guards Execute against
// running twice.
//
// Geometry: left and top are those of the form's frame and act only with poDesigned; width
// and height are the client area's and act whenever they are above 0; -1 means "as the form comes".
// Thread: the user-interface thread.
class TQvShellDialog : public QObject {
    Q_OBJECT
public:
    explicit TQvShellDialog(QObject* owner = nullptr);
    ~TQvShellDialog() override;

    // Shows the form modally; true when it closed with OK. Raises ChooserError with the class
    // name followed by " already executing" when called while it runs (from a hook of the
    // live form, say); the run flag is cleared on every way out.
    bool Execute();
    bool isExecuting() const { return m_running; }

    const QString& title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }

    TPosition formPosition() const { return m_formPosition; }
    void setFormPosition(TPosition position) { m_formPosition = position; }
    int formLeft() const { return m_formLeft; }
    void setFormLeft(int left) { m_formLeft = left; }
    int formTop() const { return m_formTop; }
    void setFormTop(int top) { m_formTop = top; }
    int formWidth() const { return m_formWidth; }
    void setFormWidth(int width) { m_formWidth = width; }
    int formHeight() const { return m_formHeight; }
    void setFormHeight(int height) { m_formHeight = height; }
    TWindowState formWindowState() const { return m_formWindowState; }
    void setFormWindowState(TWindowState state) { m_formWindowState = state; }

    const TQvShellDialogStyling& styling() const { return m_styling; }
    void setStyling(const TQvShellDialogStyling& styling) { m_styling = styling; }

    // Fired after the form is prepared, before it is shown, with the component as sender.
    const TNotifyEvent& onInitialized() const { return m_onInitialized; }
    void setOnInitialized(TNotifyEvent hook) { m_onInitialized = std::move(hook); }
    // Handed to the form, which fires them at the end of its showing and when it hides.
    const TNotifyEvent& onFormShow() const { return m_onFormShow; }
    void setOnFormShow(TNotifyEvent hook) { m_onFormShow = std::move(hook); }
    const TNotifyEvent& onFormClose() const { return m_onFormClose; }
    void setOnFormClose(TNotifyEvent hook) { m_onFormClose = std::move(hook); }

protected:
    // Steps of one use after the run guard: create the form, prepare it, show it, read it back
    // and destroy it.
    virtual bool ExecuteForm() = 0;

private:
    bool m_running = false;
    QString m_title;
    TPosition m_formPosition = poScreenCenter;
    int m_formLeft = -1;
    int m_formTop = -1;
    int m_formWidth = -1;
    int m_formHeight = -1;
    TWindowState m_formWindowState = wsNormal;
    TQvShellDialogStyling m_styling;
    TNotifyEvent m_onInitialized;
    TNotifyEvent m_onFormShow;
    TNotifyEvent m_onFormClose;
};
