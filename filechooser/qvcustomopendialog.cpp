// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#include "filechooser/qvcustomopendialog.h"

#include "filechooser/opensaveform.h"
#include "filechooser/resourcetexts.h"

#include <QDialog>

TQvCustomOpenDialog::TQvCustomOpenDialog(QObject* owner)
    : TQvFileDialog(owner)
{
    // Set here, before any form exists, so setOptions only stores them.
    setOptions(kDefaultOpenOptions);
}

void TQvCustomOpenDialog::PrepareForm(OpenSaveFormInterface& form)
{
    // The base runs first so that the title and button caption set below come last.
    TQvFileDialog::PrepareForm(form);
    // An empty title() falls back to the resource caption.
    form.window().setWindowTitle(title().isEmpty() ? filechooser::resText(filechooser::ResText::Open) : title());
    form.setOpenButtonCaption(filechooser::resText(filechooser::ResText::OpenButton));
}
