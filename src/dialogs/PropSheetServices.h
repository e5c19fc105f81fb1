#pragma once
// What the editing dialogs use of the program, handed in by the frame as the
// event window's services are: the prompter, the choosers (seams that tests
// replace), the event window's activities for the Play, Beep, Speak and Test
// buttons, and the display options.

#include "EventServices.h"
#include "Prompter.h"

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

// Font and colour dialogs: nothing when cancelled.
using FontChooser = std::function<std::optional<QFont>(const QFont& initial, QWidget* parent)>;
using ColorChooser = std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)>;
// Open-file dialog for one or more existing files; empty when cancelled.
using FilesChooser = std::function<QStringList(QWidget* parent, const QString& caption, const QString& startPath,
                                               const QString& filter, bool several)>;

struct PropSheetServices {
    Orrin::IPrompter* prompter = nullptr;
    FontChooser chooseFont;   // none: QFontDialog
    ColorChooser chooseColor; // none: QColorDialog
    FilesChooser chooseFiles; // none: QFileDialog
    // Media, speech, beep, launcher, mail sender, action gate, text variables.
    EventServices events;
    // The speech engine's voices; none or empty: no engine (the Speech page says so).
    std::function<std::vector<std::string>()> voices;
    bool useShortDateFormat = false;
    // The messages' icon and sound (the user's setting).
    bool messageBoxBeep = true;
    QLocale locale = QLocale();
    // Outgoing mail is set up in the options (the sheet's 1603 notice).
    bool mailConfigured = false;
};
