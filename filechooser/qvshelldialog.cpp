// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "filechooser/qvshelldialog.h"

#include "filechooser/choosererror.h"
#include "filechooser/resourcetexts.h"

TQvShellDialog::TQvShellDialog(QObject* owner)
    : QObject(owner)
{
    // Makes the first shell dialog created install the Chinese texts when the default locale is
    // Chinese, before any form asks for them.
    filechooser::ensureTranslation();
}

TQvShellDialog::~TQvShellDialog() = default;

bool TQvShellDialog::Execute()
{
    if (m_running)
        throw ChooserError(QString::fromLatin1(metaObject()->className()) + QStringLiteral(" already executing"));
    m_running = true;
    // Its destructor clears m_running both on return and when ExecuteForm throws.
    struct ClearRunFlag {
        bool& flag;
        ~ClearRunFlag() { flag = false; }
    } clear{m_running};
    return ExecuteForm();
}
