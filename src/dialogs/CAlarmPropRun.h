#pragma once
// The Application page: what an alarm opens when its event occurs (a
// program, document, folder or web address, with an argument template that
// may hold text variables) and when. Test opens it at once with the page's
// current values, through the action gate like every launch. A dropped file
// becomes the application.

#include "AlarmPropPage.h"

#include <memory>

class QCheckBox;
class QDragEnterEvent;
class QDropEvent;

namespace Ui {
class CAlarmPropRun;
}

class CAlarmPropRun final : public AlarmPropPage {
    Q_OBJECT
public:
    explicit CAlarmPropRun(PropSheetContext& sheet, QWidget* parent = nullptr);
    ~CAlarmPropRun() override;

    SheetPage Page() const override { return SheetPage::Application; }
    QString Title() const override;

    void Load(const AlarmProperties& props) override;
    bool Leave(AlarmProperties& props) override;
    void Peek(AlarmProperties& props) const override;

    // Whether the application field is refused by the existence check: an
    // absolute path, or one in the home folder ("~/"), that does not exist.
    // Web addresses and names looked up on PATH are not checked here.
    static bool IsMissingPath(const QString& application);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnBrowse();
    void OnTest();
    void UpdateTest();
    void Show(int stringId, const QString& text) const;
    bool AnyOptionChecked() const;
    QString Application() const;

    std::unique_ptr<Ui::CAlarmPropRun> m_ui;
};
