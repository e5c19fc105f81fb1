#pragma once
// The Options sheet: four pages (General, Main Window, Events, Mail) with a
// navigation bar. Each page edits its own copy of the options; on OK every
// page the user opened is checked and written, in page order, as its group.
// A page that does not pass its check, or whose values cannot be written,
// keeps the sheet open on that page. Values of a page written before a later
// page failed are kept (Values() has them) even if the user then cancels.

#include "COptionsPage.h"
#include "Options.h"
#include "OptionsSheetServices.h"

#include <QDialog>

#include <memory>
#include <vector>

namespace Ui {
class COptionsPropSheet;
}

class COptionsPropSheet final : public QDialog {
    Q_OBJECT
public:
    COptionsPropSheet(const Brask::Options& options, OptionsSheetServices services, QWidget* parent = nullptr);
    ~COptionsPropSheet() override;

    // The options as written so far (the starting values until a page was applied).
    const Brask::Options& Values() const { return m_values; }
    // Shows page n (0 General ... 3 Mail), as a click in the navigation does.
    void SetActivePage(int n);
    int ActivePage() const;
    COptionsPage* Page(int n) const { return m_pages.at(static_cast<std::size_t>(n)); }

    void accept() override;
    void done(int result) override;

private:
    void OnPageChosen(int n);

    std::unique_ptr<Ui::COptionsPropSheet> m_ui;
    OptionsSheetServices m_services;
    Brask::Options m_values;
    std::vector<COptionsPage*> m_pages;
    std::vector<bool> m_opened;
};
