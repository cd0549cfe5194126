// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "widgets/qvimageprovider.h"

// The process-wide icon list seen by the control set's views. The shell controls number their
// overlays from 0 (0 shared, 1 link) while the icon list numbers them from 1, hence the shift.
class ShellImageProvider : public TQvImageProvider {
public:
    // One provider for the process, like the icon list behind it.
    static ShellImageProvider& instance();

    QIcon image(int index) const override;
    QIcon overlay(int index) const override;
};
