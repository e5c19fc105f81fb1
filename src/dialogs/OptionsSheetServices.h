#pragma once
// What the Options sheet uses of the program: the prompter, the font chooser
// (a seam tests replace), the settings store's writer, and the SMTP client
// the Mail page's Test uses.

#include "CMailSMTP.h"
#include "Options.h"
#include "PropSheetServices.h"
#include "Prompter.h"

#include <functional>
#include <memory>

struct OptionsSheetServices {
    Orrin::IPrompter* prompter = nullptr;
    FontChooser chooseFont; // none: QFontDialog
    // Writes one page's group; false when it did not reach the disk (the store has logged why).
    std::function<bool(const Brask::Options& options, Brask::OptionsGroup group)> save;
    // The client for a settings test; none: a CMailSMTP over the program's mail module.
    std::function<std::shared_ptr<Orrin::CMailSMTP>()> makeSmtp;
    // Message boxes sound as the options say while the sheet is open.
    bool messageBoxBeep = true;
};
