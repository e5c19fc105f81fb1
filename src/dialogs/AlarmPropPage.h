#pragma once
// One page of the alarm property sheet, and what a page sees of its sheet.
// A page loads its controls from the working copy, lends its current values
// unchecked for previews (Peek), and checks and stores them when the user
// leaves it or presses OK (Leave).

#include "AlarmProperties.h"

#include <QIcon>
#include <QString>
#include <QWidget>

struct PropSheetServices;

class PropSheetContext {
public:
    virtual ~PropSheetContext() = default;
    // Every page's current values, unchecked: what the previews work on.
    virtual AlarmProperties Current() const = 0;
    // The Repeat page's calendar picks the event date that the General page shows.
    virtual void SetEventDate(int year, int month, int day) = 0;
    // The Window page previews the event window's opacity on the sheet (1.0: opaque).
    virtual void PreviewOpacity(double opacity) = 0;
    virtual const PropSheetServices& Services() const = 0;
};

class AlarmPropPage : public QWidget {
    Q_OBJECT
public:
    explicit AlarmPropPage(PropSheetContext& sheet, QWidget* parent = nullptr)
        : QWidget(parent), m_sheet(sheet) {}

    virtual SheetPage Page() const = 0;
    // The navigation entry's text and 16-pixel icon.
    virtual QString Title() const = 0;
    virtual QIcon Icon() const;

    virtual void Load(const AlarmProperties& props) = 0;
    // Reads and checks the controls into props; false after showing the
    // message and putting the focus in the field at fault.
    virtual bool Leave(AlarmProperties& props) = 0;
    // The controls' current values into props, without checks or messages.
    virtual void Peek(AlarmProperties& props) const = 0;

    // The page became the current one: refresh what depends on other pages.
    virtual void Activated() {}
    // The page was left or the sheet is closing: stop what it plays.
    virtual void Deactivated() {}

signals:
    // A value the other pages' previews depend on changed.
    void Edited();

protected:
    PropSheetContext& Sheet() const { return m_sheet; }

private:
    PropSheetContext& m_sheet;
};
