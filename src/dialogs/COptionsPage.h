#pragma once
// One page of the Options sheet. A page edits its own copy of the options:
// Load fills the controls, Leave checks them and writes the page's values
// (and only those) into the options it is given.

#include "Options.h"
#include "OptionsSheetServices.h"

#include <QIcon>
#include <QString>
#include <QWidget>

class COptionsPage : public QWidget {
    Q_OBJECT
public:
    COptionsPage(const OptionsSheetServices& services, QWidget* parent) : QWidget(parent), m_services(services) {}

    virtual Brask::OptionsGroup Group() const = 0;
    virtual QString Title() const = 0;
    virtual QIcon Icon() const = 0;

    virtual void Load(const Brask::Options& options) = 0;
    // Checks the controls and writes the page's values into options; false
    // after showing the message and putting the focus in the field at fault.
    virtual bool Leave(Brask::Options& options) = 0;
    // The sheet is closing: stop what the page started.
    virtual void Closing() {}

protected:
    const OptionsSheetServices& Services() const { return m_services; }
    // A message box through the prompter, with the sound the options say.
    void Show(const UserMessage& message) const;
    // The box the .ui file holds a place for takes that place (its name, its
    // label's buddy) and the place goes.
    static void TakePlace(QWidget* place, QWidget* widget);

private:
    const OptionsSheetServices& m_services;
};
