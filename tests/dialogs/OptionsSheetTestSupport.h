#pragma once
// The Options sheet shown as the user sees it, with a recording prompter, a
// settings writer that records (or refuses) each group, and a font chooser
// that answers as the test says.

#include "../alarms/RecordingPrompter.h"

#include <gtest/gtest.h>

#include "COptionsPropSheet.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <optional>
#include <vector>

class OptionsSheetTest : public ::testing::Test {
protected:
    OptionsSheetTest() {
        services.prompter = &prompter;
        services.save = [this](const Brask::Options& options, Brask::OptionsGroup group) {
            if (refuse) return false;
            saved.push_back(group);
            stored = options;
            return true;
        };
        services.chooseFont = [this](const QFont& initial, QWidget*) {
            initialFonts.push_back(initial);
            return chosenFont;
        };
    }
    void Open(const Brask::Options& options = {}) {
        sheet = std::make_unique<COptionsPropSheet>(options, services);
        sheet->show();
    }
    template <typename W>
    W* Find(const char* name) const {
        W* widget = sheet->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Types into a field as a user does: all selected, then the keys.
    void Type(const char* name, const QString& text) {
        QWidget* field = sheet->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(field, nullptr) << name;
        QLineEdit* edit = qobject_cast<QLineEdit*>(field);
        if (!edit) edit = field->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr) << name;
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // QTest types ASCII only; other characters come as an input method would put them.
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(edit, text);
        else
            edit->insert(text);
    }
    void Ok() { QTest::mouseClick(Find<QWidget>("okButton"), Qt::LeftButton); }
    void Cancel() { QTest::mouseClick(Find<QWidget>("cancelButton"), Qt::LeftButton); }

    RecordingPrompter prompter;
    OptionsSheetServices services;
    std::vector<Brask::OptionsGroup> saved;
    Brask::Options stored;
    bool refuse = false;
    std::vector<QFont> initialFonts;
    std::optional<QFont> chosenFont;
    std::unique_ptr<COptionsPropSheet> sheet;
};
