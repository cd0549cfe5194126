// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: Qelvo developers
#pragma once

#include "spreadsheet/model/types.h"

#include <functional>
#include <memory>
#include <string>

// The automation interface of the spreadsheet server: exactly the operations the payslip run
// calls, as abstract classes, so that the run can be driven against the engine or against a
// recording fake. Member names follow the automation object model ("Workbooks", "Range",
// "Paste", ...); property setters are `setX`.
//
// Contract shared by every implementation:
// - Every failure is an ss::Error (or a subclass) with a message a user can read; an invalid
//   A1 address is an ss::AddressError that names the address.
// - Handles (ranges, workbooks, worksheets) are independent objects; they may outlive the call
//   that made them. A handle whose workbook was closed, or whose instance has quit, fails on
//   use with ss::Error; it never dangles.
// - Calls are made on one thread (the user-interface thread); nothing here is thread-safe.
namespace ss {

// A cell or a block of cells on one sheet, as named by an A1 address.
class ExcelRange {
public:
    virtual ~ExcelRange() = default;

    // The value of a one-cell range as text in the user's locale: "" for an empty cell or
    // empty text; text as stored (blanks kept); numbers with up to 15 significant digits and
    // the locale's decimal separator ("1234.5", "1E+21"); numbers in a date or time format as
    // "yyyy-mm-dd", "hh:mm:ss" or both; booleans "TRUE" / "FALSE". An error value, or a
    // range of more than one cell, has no text form and fails.
    virtual std::string valueAsText() const = 0;

    // The A1 address of the merged area that holds the range's top-left cell ("A1:H3"), or of
    // that cell alone ("B2") when it lies in none.
    virtual std::string MergeArea() const = 0;

    // Width of the range's column in character units. For a block, the width its columns
    // share; a block whose columns differ fails.
    virtual double ColumnWidth() const = 0;
    // Gives every column of the range this width (0 to 255 characters; anything else fails).
    virtual void setColumnWidth(double width) = 0;

    // Puts the block on the server's clipboard, which all instances of the process share:
    // values (a formula as its cached result), styles and the merged ranges lying wholly
    // inside the block. Column widths and row heights are not carried.
    virtual void Copy() = 0;
    // Makes the range the selection of its sheet; its top-left cell is where Paste goes.
    virtual void Select() = 0;
};

// One worksheet of a workbook.
class ExcelWorksheet {
public:
    virtual ~ExcelWorksheet() = default;

    // Inserts the clipboard's block with its top-left cell at the sheet's selection: cells of
    // the block's area are replaced (cells the block leaves empty are cleared), merges the
    // block holds are recreated and merges overlapping the area removed. Fails when the
    // clipboard is empty or the block would run past the sheet's last row or column.
    virtual void Paste() = 0;
};

// The worksheets of one workbook.
class ExcelWorksheets {
public:
    virtual ~ExcelWorksheets() = default;
    // The worksheet at `index`, counted from 1; any other number fails.
    virtual std::unique_ptr<ExcelWorksheet> Item(int index) = 0;
};

// One open workbook of an instance.
class ExcelWorkbook {
public:
    virtual ~ExcelWorkbook() = default;
    // The workbook's worksheets; the reference lives as long as this handle.
    virtual ExcelWorksheets& Worksheets() = 0;
};

// The open workbooks of an instance.
class ExcelWorkbooks {
public:
    virtual ~ExcelWorkbooks() = default;

    // Reads the workbook at `fileName` whole (the file is closed again and never written) and
    // makes it the active workbook; its own active sheet becomes the instance's active sheet.
    // A file that cannot be read fails with the reader's message.
    virtual void Open(const std::string& fileName) = 0;
    // A new workbook with one empty sheet "Sheet1"; it becomes the active workbook.
    virtual void Add() = 0;
    // Closes every workbook of the instance, discarding changes; nothing is saved or asked.
    virtual void Close() = 0;
    // The open workbook at `index`, counted from 1 in the order opened or added.
    virtual std::unique_ptr<ExcelWorkbook> Item(int index) = 0;
};

// One spreadsheet server instance: its own workbooks, active sheet, selections and settings.
class ExcelApplication {
public:
    virtual ~ExcelApplication() = default;

    // The instance's workbook collection; the reference lives as long as the instance object.
    virtual ExcelWorkbooks& Workbooks() = 0;

    // The cell or block at an A1 address ("A1", "ab12", "A1:Z1"; a reversed block such as
    // "Z1:A1" is read as "A1:Z1") on the active sheet of the active workbook. An invalid
    // address fails with ss::AddressError naming it; no open workbook fails with ss::Error.
    virtual std::unique_ptr<ExcelRange> Range(const std::string& address) = 0;

    // Whether closing asks questions. The engine never asks, so this is only kept.
    virtual void setDisplayAlerts(bool on) = 0;

    // Ends the instance: its workbooks close without saving (a workbook already handed to the
    // window stays there). Every later call on the instance or its handles fails with
    // ss::Error "the spreadsheet instance has quit"; a second Quit does nothing, so clean-up
    // code may call it without care.
    virtual void Quit() = 0;

    // true shows the active workbook to the user, the way the instance was made to show it
    // (once); from then on the workbook is the user's. false only records the setting.
    virtual void setVisible(bool on) = 0;
};

// "Create by ProgID": makes a new, separate, hidden instance of the server registered under
// `progId`, or throws ss::Error when there is none. The payslip run is handed one of these; the
// engine's own is ss::engineServers (engineapplication.h), tests hand in recording fakes.
using ServerFactory = std::function<std::unique_ptr<ExcelApplication>(const std::string& progId)>;

} // namespace ss
